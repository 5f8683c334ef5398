#include "match/Settlement.h"

#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/UIselectbtns.h"

namespace settlement {

void ReturnToLobby() {
    if (engine::World* w = engine::World::current()) w->service<engine::Scenes>().load_scene_async(kEmptyScene);
    if (GameMain* game = GameMain::inst) game->PlayGameFromTo();
    page::show(UIselectbtns::inst);
    page::hide(UIatking::inst);
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayCommonBGMusic();
    page::show(BgItemMove::inst);
    engine::Log::info("settlement: back to the lobby");
}

std::string WinRate(uint32_t wins, uint32_t battles) {
    if (battles == 0) return "0%";
    const float rate = static_cast<float>(wins) * 100.0f / static_cast<float>(battles);
    return std::to_string(static_cast<int64_t>(rate)) + "%";
}

void CopyRankIcons(engine::ui::Image* mine, engine::ui::Image* enemy) {
    const UIatking* hud = UIatking::inst;
    if (!hud) return;
    if (mine)
        if (const engine::ui::Image* from = hud->mExpIcon.get()) mine->set_sprite(from->sprite());
    if (enemy)
        if (const engine::ui::Image* from = hud->eExpIcon.get()) enemy->set_sprite(from->sprite());
}

}  // namespace settlement
