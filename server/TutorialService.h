// The stand-in logic server's side of the first-battle tutorial beside the accounts (which keep its end,
// 338, as novice_guild): the new-or-returning answer 319 is logged with its player; and the hero that the
// tutorial's second chain puts into the team and levels up (the hero table's record at index 5), which a
// new account owns outside its team with the cards of its first level-up.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

// The tutorial's hero for a new account whose starting heroes are starters, from the tables in data_dir;
// none when the hero table is shorter, the hero is special (id 100 up) or a starter already.
std::optional<Protocal::hero_pd> tutorial_hero(const std::filesystem::path& data_dir,
                                               const std::vector<Protocal::hero_pd>& starters);

class TutorialService {
public:
    explicit TutorialService(const Accounts& accounts) : accounts_(accounts) {}
    void install(Server& logic);

private:
    const Accounts& accounts_;
};

}  // namespace server
