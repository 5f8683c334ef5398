// The social part of a stand-in account: chat rights and the guild. A guild lives in its president's
// account (the members are the accounts whose gid names it; its id is the president's player id).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace server {

struct GuildRecord {
    std::string nick;
    std::string desc;
    uint32_t iconid = 1;
    uint32_t type = 0;  // 0 free join, 1 by approval
    uint32_t least_exp = 0;
    std::vector<uint64_t> applicants;  // in the order they applied

    friend bool operator==(const GuildRecord&, const GuildRecord&) = default;
};

struct SocialState {
    uint32_t typeAtl = 0;      // 1: may post admin lines
    uint64_t muted_until = 0;  // UTC seconds; muted before then
    uint64_t gid = 0;          // the guild the player is in, 0 for none
    std::optional<GuildRecord> guild;  // the guild the player presides

    friend bool operator==(const SocialState&, const SocialState&) = default;
};

nlohmann::json social_to_json(const SocialState& s);
// Throws json exceptions on a value of the wrong shape.
SocialState social_from_json(const nlohmann::json& j);

}  // namespace server
