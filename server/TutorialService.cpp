/*
 * Chooses the extra hero a new account owns for the tutorial and prices its first level-up, and
 * logs what players report at the start. The hero choice is a free function that reads its tables
 * afresh from disk on each call; the service itself adds one message handler to the logic server.
 */
#include "server/TutorialService.h"

#include <algorithm>

#include "core/data/HeroSD.h"
#include "core/data/HeroUpSD.h"
#include "core/data/dbtable.h"
#include "core/protocol/LoginMsg.h"
#include "engine/log.h"

namespace server {

std::optional<Protocal::hero_pd> tutorial_hero(const std::filesystem::path& data_dir,
                                               const std::vector<Protocal::hero_pd>& starters) {
    constexpr size_t kIndex = 5;  // the client's second chain takes this record of the table
    std::vector<HeroSD::Record> heroes;
    dbdata::LoadRecords<HeroSD>(data_dir / "HeroSD.json", heroes);
    // At least six records are needed, so a table that loaded nothing also ends here.
    if (heroes.size() <= kIndex) return std::nullopt;
    const HeroSD::Record& h = heroes[kIndex];
    if (h.id <= 0 || h.id >= HeroSD::kSpecialIdFrom) return std::nullopt;
    const uint32_t sid = uint32_t(h.id);
    if (std::any_of(starters.begin(), starters.end(), [sid](const Protocal::hero_pd& s) { return s.sid == sid; }))
        return std::nullopt;
    const uint32_t lvl = uint32_t(std::max(1, h.olevel));
    // The table would make itself the client's live one; this copy is read here only.
    HeroUpSD* live = HeroUpSD::inst;
    uint32_t cards = 0, coins = 0;
    {
        HeroUpSD prices;
        HeroUpSD::inst = live;
        dbdata::LoadRecords<HeroUpSD>(data_dir / "HeroUpSD.json", prices.records);
        prices.GetLevelUpConsume(uint32_t(std::max(h.quality, 0)), lvl, cards, coins);
    }
    // Set again after prices is destroyed, so the client's table stays the live one whatever that
    // destructor did.
    HeroUpSD::inst = live;
    return Protocal::hero_pd{sid, lvl, cards};
}

void TutorialService::install(Server& logic) {
    // The handler keeps this, so the service must live as long as the server can call it.
    logic.on<xsyd_look_report>([this](Connection& conn, const xsyd_look_report& report) {
        engine::Log::info("tutorial: player ", accounts_.player_of(conn.id()), " new to the game: ", report.result);
    });
}

}  // namespace server
