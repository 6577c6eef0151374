#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The store's file format: a header line, then one "key value" line per entry.
// Reading keeps every entry that parses and reports each line it had to drop, so one bad line
// (or a byte-order mark, Windows line ends, a newer header) never costs the other values.
struct StoreText {
    static constexpr int kVersion = 1;

    struct Parsed {
        std::map<std::string, int> values;
        // One short description a dropped line, e.g. "line 3: 'score twelve'".
        std::vector<std::string> dropped;
        // The header names a later format than this one.
        bool newerVersion = false;
    };

    // `cutShort`: the text was cut at a size limit, so a last line without its line end is not an
    // entry ("score 98765" cut to "score 98" is no score of 98).
    static Parsed Parse(std::string_view text, bool cutShort = false);
    static std::string Format(const std::map<std::string, int>& values);
    // Keys are single words: no blanks, no line breaks, no control characters.
    static bool ValidKey(std::string_view key);
};
