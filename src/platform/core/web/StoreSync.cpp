#include "platform/core/StoreSync.h"

#include <emscripten.h>

#include "platform/core/IntStore.h"

void StoreSync::Install() {
    IntStore::SetAfterWrite([](const std::filesystem::path&) {
        // Asynchronous: the page's copy is current at once, IndexedDB's a moment later.
        EM_ASM({
            FS.syncfs(false, function(err) {
                if (err)
                    console.error('store: saving to IndexedDB failed: ' + err);
            });
        });
    });
}
