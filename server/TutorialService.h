// The stand-in logic server's side of the first-battle tutorial beside the accounts (which keep its end,
// 338, as novice_guild): the new-or-returning answer 319 is logged with its player.
#pragma once

#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class TutorialService {
public:
    explicit TutorialService(const Accounts& accounts) : accounts_(accounts) {}
    void install(Server& logic);

private:
    const Accounts& accounts_;
};

}  // namespace server
