// Players of the stand-in's own, so that the guild pages can be shown and walked with one client
// (td-server --guild-peers, for the gallery and the tests): 青藤, who presides 青藤会 (free join), 阿竹,
// who joined it, and 小苗, who has no guild and applies to every guild another player founds. 青藤 and
// 阿竹 played a co-op battle together, 小苗 one with 青藤, so that the co-op ranking has pairs. They are
// made and act through the accounts and the guild service as a logged-in player would, so what they did
// is in the state file like anyone's; seeding again finds them there and changes nothing.
#pragma once

#include <cstdint>

#include "server/Accounts.h"
#include "server/GuildService.h"

namespace server {

class GuildPeers {
public:
    static constexpr const char* kGuild = "青藤会";

    GuildPeers(Accounts& accounts, GuildService& guilds) : accounts_(accounts), guilds_(guilds) {}

    // Makes the three accounts and 青藤会 when they are missing; false (logged) when one cannot be made.
    bool seed();
    // A guild was founded: the applicant applies to it, unless it is 青藤会 or he is in a guild already.
    void founded(uint64_t gid);

    uint64_t president() const { return president_; }
    uint64_t member() const { return member_; }
    uint64_t applicant() const { return applicant_; }

private:
    // The account of that user id, made with that name and trophies when missing; 0 when it cannot be.
    uint64_t player(const char* uid, const char* nick, uint32_t exp);
    // pid's best co-op battle, played with partner, when pid has none yet (for the co-op ranking).
    void coop(uint64_t pid, uint64_t partner, uint32_t rounds);

    Accounts& accounts_;
    GuildService& guilds_;
    uint64_t president_ = 0;
    uint64_t member_ = 0;
    uint64_t applicant_ = 0;
};

}  // namespace server
