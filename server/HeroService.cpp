/*
 * Applies hero requests to the stored accounts. The handlers set up by install take the player
 * from the connection, call change_team, level_up or choose_team, and send the reply where there
 * is one. The first two check and change the account inside one accounts_.update callback that
 * also fills the reply, so a refusal leaves the account as it was and carries an error code.
 * Heroes and prices come from tables read in the constructor.
 */
#include "server/HeroService.h"

#include <algorithm>

#include "core/data/HeroUpSD.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"

namespace server {

using engine::Log;
using Protocal::hero_pd;

namespace {

constexpr uint32_t kMaxLvl = 18;

// The pointer leads into the account's own list, so writing through it changes the account; it
// must not outlive the update callback.
hero_pd* owned(Account& a, uint32_t sid) {
    const auto it = std::find_if(a.heros.begin(), a.heros.end(), [sid](const hero_pd& h) { return h.sid == sid; });
    return it == a.heros.end() ? nullptr : &*it;
}

}  // namespace

HeroService::HeroService(Accounts& accounts, const std::filesystem::path& data_dir) : accounts_(accounts) {
    dbdata::LoadRecords<HeroSD>(data_dir / "HeroSD.json", heroes_);
    // The table would make itself the client's live one; this copy is the server's own.
    HeroUpSD* live = HeroUpSD::inst;
    prices_ = std::make_unique<HeroUpSD>();
    HeroUpSD::inst = live;
    if (!dbdata::LoadRecords<HeroUpSD>(data_dir / "HeroUpSD.json", prices_->records))
        Log::error("heroes: no level-up table, every level-up is refused");
}

// Defined here because the header only forward-declares HeroUpSD, and unique_ptr needs the full
// type to delete it.
HeroService::~HeroService() = default;

// Table ids are signed; negative ones are skipped so that their cast to uint32_t cannot match a
// large sid.
const HeroSD::Record* HeroService::hero(uint32_t sid) const {
    const auto it = std::find_if(heroes_.begin(), heroes_.end(), [sid](const HeroSD::Record& r) { return r.id >= 0 && uint32_t(r.id) == sid; });
    return it == heroes_.end() ? nullptr : &*it;
}

Protocal::set_enter_fight_hero_req::res HeroService::change_team(uint64_t pid,
                                                                 const Protocal::set_enter_fight_hero_req& req) {
    Protocal::set_enter_fight_hero_req::res res;
    res.team = req.team;
    res.add_sid = req.from_sid;
    res.rmv_sid = req.to_sid;
    if (req.team >= Protocal::enter_war_teams) {
        res.error = 1;
        return res;
    }
    accounts_.update(pid, [&](Account& a) {
        auto& team = a.teams[req.team];
        if (!owned(a, req.from_sid)) {
            res.error = 4;
            return;
        }
        // A hero may stand in a team once; adding it again is refused.
        if (std::find(team.begin(), team.end(), req.from_sid) != team.end()) {
            res.error = 3;
            return;
        }
        const auto at = std::find(team.begin(), team.end(), req.to_sid);
        // Zero would match an empty slot, so it is refused even when found.
        if (req.to_sid == 0 || at == team.end()) {
            res.error = 2;
            return;
        }
        // The client keeps the incoming hero last; so does the stored team.
        std::rotate(at, at + 1, team.end());
        // With team 1 2 3 4 5, replacing 2 by 9 first rotates to 1 3 4 5 2, then overwrites the 2:
        // 1 3 4 5 9.
        team.back() = req.from_sid;
    });
    return res;
}

Protocal::game_hero_lvlup_req::response HeroService::level_up(uint64_t pid, uint32_t sid) {
    Protocal::game_hero_lvlup_req::response res;
    accounts_.update(pid, [&](Account& a) {
        hero_pd* h = owned(a, sid);
        const HeroSD::Record* record = hero(sid);
        if (!h || !record) {
            res.error = 3;
            return;
        }
        if (h->lvl >= kMaxLvl) {
            res.error = 4;
            return;
        }
        uint32_t cards = 0, coins = 0;
        // The price goes by quality and the level before the increase; a negative quality counts
        // as 0.
        if (!prices_->GetLevelUpConsume(uint32_t(std::max(record->quality, 0)), h->lvl, cards, coins)) {
            res.error = 3;
            return;
        }
        if (h->cards < cards) {
            res.error = 2;
            return;
        }
        if (a.coin < coins) {
            res.error = 1;
            return;
        }
        // All checks are done by now, so cards, coins and level change together or not at all, and
        // neither subtraction can pass below zero.
        h->cards -= cards;
        a.coin -= coins;
        ++h->lvl;
        res.h_sid = sid;
        res.lvl = h->lvl;
        res.cards = h->cards;
        res.coins = a.coin;
    });
    return res;
}

void HeroService::choose_team(uint64_t pid, uint32_t index) {
    // An index out of range is dropped silently, as this request has no answer.
    if (index >= Protocal::enter_war_teams) return;
    accounts_.update(pid, [index](Account& a) { a.plantTeam_id = index; });
}

void HeroService::install(Server& logic) {
    logic.on<Protocal::set_enter_fight_hero_req>([this, &logic](Connection& conn, const Protocal::set_enter_fight_hero_req& req) {
        const uint64_t pid = accounts_.player_of(conn.id());
        if (pid == 0) return;
        const auto res = change_team(pid, req);
        Log::info("heroes: team ", req.team, " of ", pid, ": ", req.to_sid, " -> ", req.from_sid, ", error ", res.error);
        logic.send(conn, res);
    });
    logic.on<Protocal::game_hero_lvlup_req>([this, &logic](Connection& conn, const Protocal::game_hero_lvlup_req& req) {
        const uint64_t pid = accounts_.player_of(conn.id());
        if (pid == 0) return;
        const auto res = level_up(pid, req.h_sid);
        Log::info("heroes: level-up of ", req.h_sid, " for ", pid, ": error ", res.error, ", level ", res.lvl);
        logic.send(conn, res);
    });
    logic.on<team_id>([this](Connection& conn, const team_id& req) {
        if (const uint64_t pid = accounts_.player_of(conn.id())) choose_team(pid, req.id);
    });
}

}  // namespace server
