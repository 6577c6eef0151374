#pragma once

// Makes the store's files outlast the program. The desktop's folder needs nothing beyond the
// store's own flush and rename; the browser keeps files in memory, over IndexedDB (mounted and
// read back by the page before main runs), so each write is followed by a sync to it.
class StoreSync {
public:
    // Hooks the sync into the store's writes; call once before the first write.
    static void Install();
};
