/*
 * Keeps typed values in a map and turns that map into JSON text and back. Loading goes from open()
 * through parse() to a Reader, which walks the text with one cursor and fills a fresh map that is
 * used only when the whole text is accepted. Saving goes from save() through serialize() to
 * write_file_atomically(). Setters and deletions change memory alone and raise dirty_; open() and
 * a successful save() lower it, and the destructor saves if it is still up and a file is named.
 */
#include "engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace engine {
namespace {

// serialize() writes this number and the Reader accepts no other, so raising it makes files saved
// earlier count as damaged and load as empty.
constexpr int kVersion = 1;
// A larger file is not ours: read as damaged rather than loaded whole.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// Writer

void write_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the c < 0x20
        // test below, so the comparison is made on the unsigned value.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;  // UTF-8 (or any other byte) as it is
                }
        }
    }
    out += '"';
}

void write_float(std::string& out, float value) {
    // JSON has no number for NaN or the infinities, so they are written as quoted words, which
    // Reader::floating() turns back into the same values.
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
        char buf[64];
        const auto result = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
        out.append(buf, result.ptr);
    }
}

// Reader: the one shape the writer produces, any JSON whitespace, nothing else.

class Reader {
public:
    // Holds a view, not a copy: the text must outlive the Reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // Sections may come in any order and may repeat, and the version may stand last. A key met
    // twice keeps its later value, even across sections: "a" under "int" and then under "string"
    // ends as a string. On failure values may be partly filled, so the caller must drop it.
    bool parse(Prefs::Values& values) {
        bool version_seen = false;
        if (!object([&](const std::string& section) {
                if (section == "version") {
                    long long v;
                    if (!integer(v)) return false;
                    if (v != kVersion) return fail("unsupported version " + std::to_string(v));
                    version_seen = true;
                    return true;
                }
                if (section == "int") return object([&](const std::string& key) {
                    long long v;
                    if (!integer(v)) return false;
                    // integer() reads a long long so that a number just past int, such as
                    // 2147483648, is seen here and refused instead of being cut down by the cast.
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                        return fail("int out of range");
                    values[key] = static_cast<int>(v);
                    return true;
                });
                if (section == "float") return object([&](const std::string& key) {
                    float v;
                    if (!floating(v)) return false;
                    values[key] = v;
                    return true;
                });
                if (section == "string") return object([&](const std::string& key) {
                    std::string v;
                    if (!string(v)) return false;
                    values[key] = std::move(v);
                    return true;
                });
                return fail("unknown section \"" + section + "\"");
            }))
            return false;
        skip_space();
        if (pos_ != text_.size()) return fail("text after the end");
        if (!version_seen) return fail("no version");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string what) {
        // Only the first failure is recorded, with the cursor where it happened. It returns false
        // so that callers can write return fail(...) and pass the failure straight up.
        if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
        return false;
    }

    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool expect(char c) {
        skip_space();
        if (pos_ >= text_.size() || text_[pos_] != c) return fail(std::string("expected '") + c + "'");
        ++pos_;
        return true;
    }

    // Skips whitespace but leaves the character itself unread, and unlike expect() records no
    // error when it is absent.
    bool peek(char c) {
        skip_space();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    // { "key": <member(key)>, ... }
    template <typename Member>
    bool object(Member&& member) {
        // The cursor is on the first character of the value when member runs, and member must
        // consume exactly that value. Nesting goes no deeper than the sections, since only parse()
        // calls this, so the input cannot drive the recursion.
        if (!expect('{')) return false;
        if (peek('}')) return ++pos_, true;
        while (true) {
            std::string key;
            skip_space();
            if (!string(key) || !expect(':')) return false;
            skip_space();
            if (!member(key)) return false;
            if (peek(',')) {
                // After a comma the loop demands another key, so {"a":1,} fails with "expected a
                // string".
                ++pos_;
                continue;
            }
            return expect('}');
        }
    }

    bool hex4(uint32_t& out) {
        // pos_ never passes the end of the text, so this unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < 4) return fail("short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }


    // Appends to out, which callers pass in empty, and does not skip whitespace, so the cursor
    // must already be on the opening quote. Bytes from 0x80 up are taken as they are, without a
    // UTF-8 check.
    bool string(std::string& out) {
        if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a string");
        ++pos_;
        while (true) {
            if (pos_ >= text_.size()) return fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return fail("unterminated escape");
            switch (text_[pos_++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!hex4(cp)) return false;
                    // UTF-16 escapes write characters above U+FFFF as a high and a low half, in
                    // that order. A half without its partner is no character and fails the whole
                    // text.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low;
                        if (text_.substr(pos_, 2) != "\\u") return fail("lone high surrogate");
                        pos_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("bad low surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8::append(out, static_cast<char32_t>(cp));
                    break;
                }
                default: return fail("bad escape");
            }
        }
    }

    // The characters of a JSON number.
    std::string_view number_text() {
        // Gathers characters loosely, so "1-2" or "1.2.3" is taken whole; the callers refuse it
        // because from_chars stops before its end. The result is empty when no number starts here.
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
                                       text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' ||
                                       text_[pos_] == '-'))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    bool integer(long long& out) {
        const size_t start = pos_;
        const std::string_view digits = number_text();
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        // The whole run must be used up: "1.5" stops at the point and is refused, as is a number
        // too big for long long. The cursor goes back so that the error names the start of the
        // number.
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            pos_ = start;
            return fail("expected an integer");
        }
        return true;
    }

    bool floating(float& out) {
        // The quoted words are those write_float() produces. Any other string fails, even one
        // holding digits.
        if (peek('"')) {
            std::string word;
            if (!string(word)) return false;
            if (word == "nan")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (word == "inf")
                out = std::numeric_limits<float>::infinity();
            else if (word == "-inf")
                out = -std::numeric_limits<float>::infinity();
            else
                return fail("expected a number");
            return true;
        }
        const size_t start = pos_;
        const std::string_view digits = number_text();
        // from_chars takes no leading '+' and no 'inf'/'nan' here: the number scan above excludes letters.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            pos_ = start;
            return fail("expected a number");
        }
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

Prefs::Prefs(std::filesystem::path file) { open(std::move(file)); }

Prefs::~Prefs() {
    // Values kept only in memory have no file, and save() would log an error for them. A save that
    // fails here is logged and the changes are lost.
    if (dirty_ && !file_.empty()) save();
}

bool Prefs::open(std::filesystem::path file) {
    file_ = std::move(file);
    // Old values and unsaved changes are dropped before the file is looked at, so every return
    // below that takes nothing from it leaves the preferences empty and not dirty.
    values_.clear();
    dirty_ = false;

    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    // Tested before ec, because a missing file can set ec as well, and a first run must not be
    // logged as an error.
    if (status.type() == std::filesystem::file_type::not_found) return true;  // nothing saved yet
    if (ec) {
        Log::error("Prefs: cannot read ", file_.string(), ": ", ec.message());
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Log::error("Prefs: ", file_.string(), " is not a file; starting empty");
        return false;
    }
    const auto size = std::filesystem::file_size(file_, ec);
    // The limit is 16 MiB, inclusive. As with text that does not parse, this returns true: file_
    // stays set, and the damaged file is left alone until a later save replaces it.
    if (ec || size > kMaxFileSize) {
        Log::error("Prefs: ", file_.string(), " is damaged (size); starting empty");
        return true;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        Log::error("Prefs: cannot read ", file_.string());
        return false;
    }
    std::string error;
    if (auto values = parse(text.str(), &error)) {
        values_ = std::move(*values);
    } else {
        Log::error("Prefs: ", file_.string(), " is damaged (", error, "); starting empty");
    }
    return true;
}

std::optional<Prefs::Values> Prefs::parse(std::string_view text, std::string* error) {
    // Filled locally so that a text failing halfway yields nullopt and none of its values. error
    // is written only on failure.
    Values values;
    Reader reader(text);
    if (!reader.parse(values)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return values;
}

std::string Prefs::serialize(const Values& values) {
    std::string out = "{\"version\":" + std::to_string(kVersion);
    // Indexed by value.index(), so the order must match the alternatives of Value: int 0, float 1,
    // string 2.
    const char* names[] = {"int", "float", "string"};
    for (size_t type = 0; type < 3; ++type) {
        out += ",\n\"";
        out += names[type];
        out += "\":{";
        bool first = true;
        for (const auto& [key, value] : values) {
            // The map is walked once per type, which gives each section its keys in sorted order.
            // The section tells the type when reading: a float 1 is written as 1 and still comes
            // back as a float.
            if (value.index() != type) continue;
            out += first ? "\n" : ",\n";
            first = false;
            write_string(out, key);
            out += ':';
            if (const int* i = std::get_if<int>(&value))
                out += std::to_string(*i);
            else if (const float* f = std::get_if<float>(&value))
                write_float(out, *f);
            else
                write_string(out, std::get<std::string>(value));
        }
        out += '}';
    }
    out += "}\n";
    return out;
}

int Prefs::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for another stored type, so nothing is converted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Prefs::get_float(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Replaces a value of another type too, so a key has one type at a time. dirty_ goes up even when
// the new value equals the old.
void Prefs::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
}

void Prefs::set_int(std::string_view key, int value) { set(key, value); }
void Prefs::set_float(std::string_view key, float value) { set(key, value); }
void Prefs::set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool Prefs::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::delete_key(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing and must not cause a save.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::delete_all() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Prefs::save() {
    if (file_.empty()) {
        Log::error("Prefs: no file to save to");
        return false;
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    if (ec) error = "cannot create " + file_.parent_path().string() + ": " + ec.message();
    // When the directory could not be made the write is not tried, and error keeps that message.
    if (ec || !write_file_atomically(file_, serialize(values_), error)) {
        Log::error("Prefs: ", error);
        return false;
    }
    // Cleared only after the write succeeded, so after a failure the destructor tries again.
    dirty_ = false;
    return true;
}

}  // namespace engine
