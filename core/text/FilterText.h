// The word filter of player-written text (account names, chat lines, battle invitations).
#pragma once

#include <string>
#include <string_view>

class SensitivewordSD;

// The text to use: when the text, stripped of the characters ! @ # $ % ^ & * ( ) ~, the space and the
// full-width "！", holds a banned word of the live SensitivewordSD table, the stripped text with every banned
// word masked by one "*"; otherwise the text exactly as typed. A name is refused when the result contains
// "*". Without a loaded table no word is banned.
std::string FilterText(std::string_view text);
// The same over a given table (none: no banned words).
std::string FilterText(std::string_view text, const SensitivewordSD* table);

// The text without the thirteen stripped characters.
std::string StripFilterChars(std::string_view text);
