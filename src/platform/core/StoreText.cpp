/*
 * Converts between the store's text and a map of integers. Parse cuts the text into lines, trims
 * each one, and takes it as a header, an entry or a dropped line. Format writes the header and
 * then the entries in key order, so equal maps give equal text. Keys given to Format must satisfy
 * ValidKey, because Parse drops a line whose key holds a blank.
 */
#include "platform/core/StoreText.h"

#include <charconv>

namespace {

constexpr std::string_view kHeaderWord = "tank-battle-store";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedLength = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    // The carriage return of a Windows line end goes too, or it would stick to the value and fail
    // the number parse.
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits "a b" at its blanks; false unless there are exactly two words.
bool TwoWords(std::string_view line, std::string_view& first, std::string_view& second) {
    const std::size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos)
        return false;
    first = line.substr(0, gap);
    // Trimming allows several blanks between the words; "a 1 2" leaves "1 2", whose inner blank
    // fails the test below.
    second = Trim(line.substr(gap));
    return !first.empty() && second.find_first_of(" \t") == std::string_view::npos;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word must be used up, so "12x" fails, as does a number too large for T.
    return ec == std::errc() && ptr == end && !text.empty();
}

// A printable excerpt of a dropped line for the log.
std::string Quote(std::string_view line) {
    std::string out;
    for (char c : line.substr(0, kQuotedLength)) {
        // Where char is signed, bytes above 0x7F would be negative and pass for control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (line.size() > kQuotedLength)
        out += "...";
    return "'" + out + "'";
}

}  // namespace

bool StoreText::ValidKey(std::string_view key) {
    if (key.empty())
        return false;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

StoreText::Parsed StoreText::Parse(std::string_view text, bool cutShort) {
    Parsed parsed;
    // With no line end at all, rfind gives npos, which plus 1 wraps to 0 and leaves nothing.
    if (cutShort)
        text = text.substr(0, text.rfind('\n') + 1);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank lines count too, so reported numbers match the file.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty())
            continue;
        std::string_view first, second;
        const bool words = TwoWords(line, first, second);
        int version = 0;
        // A header is accepted on any line and is not required.
        if (words && first == kHeaderWord && ParseNumber(second, version)) {
            parsed.newerVersion = parsed.newerVersion || version > kVersion;
            continue;
        }
        int value = 0;
        if (words && ValidKey(first) && ParseNumber(second, value)) {
            // A repeated key keeps its last value.
            parsed.values[std::string(first)] = value;
            continue;
        }
        parsed.dropped.push_back("line " + std::to_string(number) + ": " + Quote(line));
    }
    return parsed;
}

std::string StoreText::Format(const std::map<std::string, int>& values) {
    std::string text = std::string(kHeaderWord) + " " + std::to_string(kVersion) + "\n";
    for (const auto& [key, value] : values)
        text += key + " " + std::to_string(value) + "\n";
    return text;
}
