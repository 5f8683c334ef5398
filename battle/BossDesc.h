// The boss panel of the battle HUD: the coming boss's name, picture, icon and description. A click on
// the panel hides it; the HUD shows it when its boss timer is clicked.
#pragma once

#include <cstdint>

#include "engine/single_instance.h"
#include "core/protocol/BattleEntryMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class BossDesc : public engine::SingleInstance<BossDesc> {
public:
    engine::Handle<engine::ui::Image> image_Bg, image_icon;
    engine::Handle<engine::ui::Text> text_Desc, text_Name;

    // Shows the record of monster kind sid (nothing for an unknown kind).
    void SetBossDesc(uint32_t sid);
    // The boss of a rejoined battle (nothing without a boss warning).
    void RestoreReq(const Protocal::battle_restore_req::res& res);

protected:
    void start() override;
};
