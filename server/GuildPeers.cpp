/*
 * Sets up three accounts with a guild and co-op results, and lets one of them apply to guilds
 * founded later. seed has to succeed before founded does anything, since founded needs the
 * applicant's pid that seed stores. Each step of seed first looks whether its result is already
 * there, which is what makes a second run harmless to the saved state.
 */
#include "server/GuildPeers.h"

#include <array>
#include <string>

#include "engine/log.h"

namespace server {

using engine::Log;

uint64_t GuildPeers::player(const char* uid, const char* nick, uint32_t exp) {
    // An account that exists is returned as it is; exp is set just on a new one, so later progress
    // is not reset.
    if (const Account* a = accounts_.find(std::string_view(uid))) return a->pid;
    if (accounts_.create(uid, nick) != 0) return 0;
    const Account* a = accounts_.find(std::string_view(uid));
    if (!a) return 0;
    // As after some battles; the tutorial was played.
    accounts_.update(a->pid, [exp](Account& acc) {
        acc.exp = exp;
        acc.exp_max = exp;
        acc.novice_guild = 1;
    });
    return a->pid;
}

void GuildPeers::coop(uint64_t pid, uint64_t partner, uint32_t rounds) {
    const Account* other = accounts_.find(partner);
    if (!other) return;
    // The team of five with levels, as the battle recorded it.
    auto team = [](const Account& a) {
        std::array<std::array<uint32_t, 2>, 5> out{};
        // A team number out of range falls back to team 0. Each filled place becomes {kind,
        // level}, with level 1 when the account has no such hero; places beyond the team stay {0,
        // 0}.
        const auto& kinds = a.teams.at(a.plantTeam_id < a.teams.size() ? a.plantTeam_id : 0);
        for (size_t i = 0; i < out.size() && i < kinds.size(); ++i) {
            out[i] = {kinds[i], 1};
            for (const auto& h : a.heros)
                if (h.sid == kinds[i]) out[i][1] = h.lvl;
        }
        return out;
    };
    // Taken before the update, so the lambda works on copies and does not read the partner's
    // account.
    const auto partner_team = team(*other);
    const std::string nick = other->nick;
    const uint32_t exp = other->exp;
    accounts_.update(pid, [&](Account& a) {
        ModesState& m = a.modes;
        if (m.coop_rounds > 0) return;
        m.coop_rounds = rounds;
        m.coop_points = rounds * 10;
        m.coop_fight_times = ++a.fight_all_times;
        m.coop_partner_pid = partner;
        m.coop_partner_nick = nick;
        m.coop_partner_exp = exp;
        m.coop_partner_heros = partner_team;
        m.coop_heros = team(a);
    });
}

bool GuildPeers::seed() {
    president_ = player("guild-peer-1", "青藤", 1260);
    member_ = player("guild-peer-2", "阿竹", 640);
    applicant_ = player("guild-peer-3", "小苗", 380);
    if (!president_ || !member_ || !applicant_) {
        Log::error("guild peers: the accounts cannot be made");
        return false;
    }
    if (accounts_.find(president_)->social.gid == 0) {
        create_guild_req req;
        req.nick = kGuild;
        req.iconid = 5;
        req.desc = "一起种花，一起打团";
        req.type = 0;
        // The member's 640 is above this, and type 0 lets him join at once, so the apply below
        // needs no answer from the president.
        req.least_exp = 300;
        if (const auto res = guilds_.create(president_, req); res.error != 0) {
            Log::error("guild peers: ", kGuild, " cannot be founded (", res.error, ")");
            return false;
        }
    }
    if (accounts_.find(member_)->social.gid == 0) guilds_.apply(member_, president_);
    coop(president_, member_, 24);
    coop(member_, president_, 24);
    coop(applicant_, president_, 11);
    Log::info("guild peers: ", kGuild, " of ", president_, ", applicant ", applicant_);
    return true;
}

void GuildPeers::founded(uint64_t gid) {
    const Account* a = applicant_ ? accounts_.find(applicant_) : nullptr;
    // A guild's id is its founder's pid, so comparing gid with president_ recognises the peers'
    // own guild.
    if (!a || a->social.gid != 0 || gid == president_) return;
    const auto res = guilds_.apply(applicant_, gid);
    Log::info("guild peers: ", a->nick, " applied to guild ", gid, " (", res.error, ")");
}

}  // namespace server
