#include "match/Manhua.h"

#include "engine/log.h"
#include "engine/world.h"

void Manhua::Login(const Protocal::login::res& answer) {
    if (answer.novice_guild == 1) world().destroy(game_object());
}

void Manhua::Play() {
    ++played;
    engine::Log::info("Manhua: play manhua");
}
