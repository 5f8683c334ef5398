// Stored preferences: int, float and string values by key, kept in one file.
//
// Values set are readable at once; save() writes them all. Each key holds one value of one type, and a
// getter of another type returns its default (get_int on a key stored as a string gives the default,
// and so does get_float on an int). The file is JSON:
//   {"version":1,"int":{"key":1},"float":{"key":0.5},"string":{"key":"text"}}
// Saving writes a temporary file beside it, flushes it to disk and renames it over the old one, so a crash
// leaves either the old file or the new one. A damaged file is logged with Log::error and read as empty.
// Unsaved changes are saved when the preferences are destroyed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    // In memory only: save() fails until open() names a file.
    Prefs() = default;
    // Same as open(file).
    explicit Prefs(std::filesystem::path file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Replaces the values with those of file (none when it is missing or damaged); later saves go there.
    // False when the file existed but could not be read.
    bool open(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    bool has(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();
    size_t size() const { return values_.size(); }
    // Unsaved changes since open() or the last save().
    bool dirty() const { return dirty_; }

    // Writes every value atomically; false (logged) on failure, the previous file then stays as it was.
    bool save();

    // The file text of the current values, and its reader (nullopt for a damaged text).
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    static std::string serialize(const Values& values);
    static std::optional<Values> parse(std::string_view text, std::string* error = nullptr);

private:
    void set(std::string_view key, Value value);

    std::filesystem::path file_;
    Values values_;
    bool dirty_ = false;
};

}  // namespace engine
