#include "core/data/dbtable.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace dbdata {
namespace {

// An integral JSON number within [lo, hi] (integral floats such as 3.0 count too).
template <typename T>
std::optional<T> integral(const json& v) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < static_cast<int64_t>(lo) || i > static_cast<int64_t>(hi)) return std::nullopt;
        return static_cast<T>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

std::optional<float> number(const json& v) {
    if (!v.is_number()) return std::nullopt;
    return static_cast<float>(v.get<double>());
}

std::optional<std::string> text(const json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

}  // namespace

const json* RowReader::get(const char* key) const {
    if (!ok()) return nullptr;
    const auto it = row_.find(key);
    return it == row_.end() ? nullptr : &*it;
}

void RowReader::fail(const char* key, const char* expected) {
    if (ok()) error_ = "field '" + prefix_ + key + "' is not " + expected;
}

// One scalar field, or an array of them, read with conv.
#define TD_READ_SCALAR(T, conv, what, whats)                                       \
    void RowReader::operator()(const char* key, T& v) {                     \
        const json* value = get(key);                                       \
        if (!value) return;                                                 \
        const auto got = conv(*value);                                      \
        if (!got) return fail(key, what);                                   \
        v = *got;                                                           \
    }                                                                       \
    void RowReader::operator()(const char* key, std::vector<T>& v) {        \
        const json* value = get(key);                                       \
        if (!value) return;                                                 \
        if (!value->is_array()) return fail(key, whats);                     \
        std::vector<T> out;                                                 \
        out.reserve(value->size());                                         \
        for (const json& e : *value) {                                      \
            const auto got = conv(e);                                       \
            if (!got) return fail(key, whats);                              \
            out.push_back(*got);                                            \
        }                                                                   \
        v = std::move(out);                                                 \
    }

TD_READ_SCALAR(int32_t, integral<int32_t>, "a 32-bit integer", "an array of 32-bit integers")
TD_READ_SCALAR(uint32_t, integral<uint32_t>, "an unsigned 32-bit integer", "an array of unsigned 32-bit integers")
TD_READ_SCALAR(float, number, "a number", "an array of numbers")
TD_READ_SCALAR(std::string, text, "a text", "an array of texts")

#undef TD_READ_SCALAR

std::optional<json> ReadJsonFile(const std::filesystem::path& file, std::string_view table) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::error(table, ": missing data file '", file.string(), "'");
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    json doc = json::parse(bytes.str(), nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::error(table, ": data file '", file.string(), "' is not valid JSON");
        return std::nullopt;
    }
    return doc;
}

std::optional<int32_t> RowId(const json& row) {
    const auto it = row.find("id");
    if (it == row.end()) return std::nullopt;
    return integral<int32_t>(*it);
}

}  // namespace dbdata
