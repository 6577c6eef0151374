// The store's parser: whatever a file holds, the entries it keeps write back to a text that
// reads as exactly those entries, with nothing dropped; and that text cut anywhere (a read that
// hit the size limit) reads as some of those entries, none of them changed.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/StoreText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StoreText::Parsed first = StoreText::Parse(text);
    for (const auto& [key, value] : first.values)
        FUZZ_CHECK(StoreText::ValidKey(key));
    const std::string written = StoreText::Format(first.values);
    const StoreText::Parsed again = StoreText::Parse(written);
    FUZZ_CHECK(again.values == first.values);
    FUZZ_CHECK(again.dropped.empty());
    FUZZ_CHECK(!again.newerVersion);
    const StoreText::Parsed cut =
        StoreText::Parse(std::string_view(written).substr(0, size % (written.size() + 1)), true);
    for (const auto& [key, value] : cut.values) {
        const auto stored = first.values.find(key);
        FUZZ_CHECK(stored != first.values.end() && stored->second == value);
    }
    FUZZ_CHECK(cut.dropped.empty());
    return 0;
}
