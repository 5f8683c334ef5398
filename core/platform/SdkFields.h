// The comma-joined strings that cross the SDK bridge (role reports, payment orders).
//
// Each field is escaped before it is joined so that a field holding "," cannot shift the fields after
// it: "%" becomes "%25" and "," becomes "%2C". A field without either character goes out unchanged.
// The activity side splits at "," and unescapes each field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/channel.h"

namespace sdk {

std::string escape_field(std::string_view field);
// Undoes escape_field; any other "%" sequence is kept as it is.
std::string unescape_field(std::string_view field);

std::string join_fields(const std::vector<std::string>& fields);
// Splits at every "," and unescapes each field; an empty text is one empty field.
std::vector<std::string> split_fields(std::string_view text);

// roleid, rolename, rolelevel, serverid, servername, viplevel, coin, power.
std::vector<std::string> role_fields(const channel::roleinfo& info);
std::string role_string(const channel::roleinfo& info);

constexpr size_t kRoleFields = 8;
// The payment's role part (the role fields without power) and the eleven order fields.
constexpr size_t kPayRoleFields = 7;
constexpr size_t kPayFields = kPayRoleFields + 11;

}  // namespace sdk
