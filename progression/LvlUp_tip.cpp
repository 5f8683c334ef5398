/*
 * Builds the level popup and decides, for the experience passed to Show(), whether it stands for a
 * level above the remembered one. Login() sets that baseline and must run before the first Show(),
 * otherwise mCurLvl is still 1 and a level reached long ago is announced as new.
 */
#include "progression/LvlUp_tip.h"

#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "progression/BaoxiangSlot.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

void LvlUp_tip::awake() {
    engine::SingleInstance<LvlUp_tip>::awake();
    engine::GameObject* root = game_object();
    kit::make_popup(root, 60);
    mPanel = kit::panel(root, "panel", "恭喜", {760, 820}, {}, {.close_hides = false});
    mIcon = widgets::image(mPanel.content, "mIcon", {260, 260}, {0, 150});
    mIcon->set_raycast_target(false);
    mDesc = kit::label(mPanel.content, "mDesc", "", {640, 90}, {0, -40}, kit::kTitleSize, false);
    mDesc->set_color(kit::palette::kInk);
    mExp = kit::counter(mPanel.content, "mExp", "trophy", {300, 70}, {0, -140});
    mClose_btn = kit::labelled_button(mPanel.content, "mClose_btn", "确定", {360, 110}, {0, -290}).button;
    auto close = [this] {
        // Both close buttons share this handler; the hide waits kCloseSeconds so the closing
        // animation can finish.
        AudioMgr::Click();
        invoke("InvokeClose", kCloseSeconds, [this] { page::hide(this); });
    };
    mClose_btn->on_click().add_listener(close);
    mPanel.close->on_click().add_listener(close);
}

void LvlUp_tip::Login(const Protocal::login::res& answer) {
    mCurLvl = AccountLvl::GetRecordByExp(static_cast<int>(answer.exp))->lvl;
}

void LvlUp_tip::Show(int exp) {
    if (channel* bridge = channel::inst) bridge->roleupgrade_data(bridge->getinfo());
    const int lvl = AccountLvl::GetRecordByExp(exp)->lvl;
    // Sent before the comparison below, so these reports do not depend on whether the popup
    // appears.
    if (lvl == 4 || lvl == 6 || lvl == 8) {
        if (channel* bridge = channel::inst) bridge->lvl_four_six_eight(lvl);
        engine::Log::info("Lvl_up in Game");
    }
    // With 4 remembered, level 4 or 3 ends here and the 4 is kept, so regaining a lost level is
    // not announced again. A jump from 4 to 6 gives one popup, for 6.
    if (mCurLvl >= lvl) return;
    if (mIcon && GameMain::inst) mIcon->set_sprite(GameMain::inst->GetLvlIconByExp(exp));
    if (mExp.root) mExp.set(AccountLvl::GetNeedExpByLvl(lvl));
    if (mDesc) mDesc->set_text(LocalLanguage::L(std::to_string(lvl) + "阶竞技场"));
    page::show(this);
    if (AudioMgr::inst) AudioMgr::inst->PlayLevelUpSound();
    mCurLvl = lvl;
    if (Tboxes::inst) Tboxes::inst->RefreshBoxText();
}
