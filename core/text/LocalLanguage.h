// Translation of shown texts, keyed by their Chinese source text.
#pragma once

#include <string>
#include <string_view>

class LocalLanguage {
public:
    // The text for the current language. The translation table comes with the static data; until it is
    // loaded every text stays as it is.
    static std::string L(std::string_view source) { return std::string(source); }
};
