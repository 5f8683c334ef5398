/*
 * Masks banned words in player text. The text is stripped first, so a word split by spaces or
 * symbols is still matched, and the typed text comes back when nothing was masked.
 */
#include "core/text/FilterText.h"

#include "core/data/SensitivewordSD.h"

namespace {

constexpr std::string_view kStrippedAscii = "!@#$%^&*()~ ";
constexpr std::string_view kFullWidthExclamation = "\xEF\xBC\x81";  // U+FF01

}  // namespace

std::string StripFilterChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Compares all three bytes at once; near the end substr is merely shorter and cannot
        // match.
        if (text.substr(i, kFullWidthExclamation.size()) == kFullWidthExclamation) {
            i += kFullWidthExclamation.size();
            continue;
        }
        // ASCII bytes never occur inside a multi-byte UTF-8 character, so they can be dropped one by one.
        if (kStrippedAscii.find(text[i]) == std::string_view::npos) out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string FilterText(std::string_view text, const SensitivewordSD* table) {
    std::string filtered = StripFilterChars(text);
    if (table) filtered = table->Replace(filtered);
    // Stripping removed any typed "*", so one found here comes from the table's masking.
    if (filtered.find('*') != std::string::npos) return filtered;
    return std::string(text);
}

std::string FilterText(std::string_view text) { return FilterText(text, SensitivewordSD::inst); }
