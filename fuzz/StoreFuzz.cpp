// The store's parser: whatever a file holds, the entries it keeps write back to a text that
// reads as exactly those entries, with nothing dropped.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/StoreText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StoreText::Parsed first = StoreText::Parse(text);
    for (const auto& [key, value] : first.values)
        FUZZ_CHECK(StoreText::ValidKey(key));
    const StoreText::Parsed again = StoreText::Parse(StoreText::Format(first.values));
    FUZZ_CHECK(again.values == first.values);
    FUZZ_CHECK(again.dropped.empty());
    FUZZ_CHECK(!again.newerVersion);
    return 0;
}
