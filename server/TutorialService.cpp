#include "server/TutorialService.h"

#include "core/protocol/LoginMsg.h"
#include "engine/log.h"

namespace server {

void TutorialService::install(Server& logic) {
    logic.on<xsyd_look_report>([this](Connection& conn, const xsyd_look_report& report) {
        engine::Log::info("tutorial: player ", accounts_.player_of(conn.id()), " new to the game: ", report.result);
    });
}

}  // namespace server
