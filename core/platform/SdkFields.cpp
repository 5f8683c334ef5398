/*
 * Packs lists of texts into one comma-separated string and unpacks them again. Escaping happens
 * per field before joining and unescaping after splitting, so the commas left in the joined text
 * are separators only.
 */
#include "core/platform/SdkFields.h"

namespace sdk {

std::string escape_field(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        // "%" must be escaped too, or a field that literally contains "%2C" would come back as a
        // comma. "a,b%" becomes "a%2Cb%25".
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

std::string unescape_field(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Needs two characters after the "%". Skipping past them keeps decoding to one pass:
        // "%252C" gives "%2C", not ",".
        if (field[i] == '%' && i + 2 < field.size()) {
            const std::string_view code = field.substr(i + 1, 2);
            if (code == "25") {
                out += '%';
                i += 2;
                continue;
            }
            if (code == "2C" || code == "2c") {
                out += ',';
                i += 2;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::string join_fields(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += escape_field(fields[i]);
    }
    return out;
}

std::vector<std::string> split_fields(std::string_view text) {
    std::vector<std::string> out;
    for (;;) {
        const size_t comma = text.find(',');
        // With no comma left, substr(0, npos) takes the rest, so "a," yields "a" and an empty
        // field.
        out.push_back(unescape_field(text.substr(0, comma)));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// The order is part of the format: readers index by position, and the count must equal
// kRoleFields.
std::vector<std::string> role_fields(const channel::roleinfo& info) {
    return {std::to_string(info.roleid), info.rolename,  std::to_string(info.rolelevel),
            info.serverid,               info.servername, std::to_string(info.viplevel),
            std::to_string(info.coin),   std::to_string(info.power)};
}

std::string role_string(const channel::roleinfo& info) { return join_fields(role_fields(info)); }

}  // namespace sdk
