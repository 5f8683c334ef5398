// The stand-in logic server's hero and team requests, answered from the stored accounts: the team change
// (120/121), the hero level-up (122/123) with its price from the level-up table, and the active team (339).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/data/HeroSD.h"
#include "core/protocol/HeroMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

class HeroUpSD;

namespace server {

class HeroService {
public:
    HeroService(Accounts& accounts, const std::filesystem::path& data_dir);
    ~HeroService();
    HeroService(const HeroService&) = delete;
    HeroService& operator=(const HeroService&) = delete;

    void install(Server& logic);

    // The answers for the player pid.
    Protocal::set_enter_fight_hero_req::res change_team(uint64_t pid, const Protocal::set_enter_fight_hero_req& req);
    Protocal::game_hero_lvlup_req::response level_up(uint64_t pid, uint32_t sid);
    void choose_team(uint64_t pid, uint32_t index);

private:
    const HeroSD::Record* hero(uint32_t sid) const;

    Accounts& accounts_;
    std::vector<HeroSD::Record> heroes_;
    std::unique_ptr<HeroUpSD> prices_;
};

}  // namespace server
