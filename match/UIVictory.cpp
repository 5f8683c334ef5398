#include "match/UIVictory.h"

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/HeroSD.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/LoginMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "match/Settlement.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/XSYD.h"
#include "progression/LvlUp_tip.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

void set_shown(engine::GameObject* o, bool shown) {
    if (o && o->alive()) o->set_active(shown);
}

void set_text(engine::ui::Text* t, const std::string& value) {
    if (t && t->alive()) t->set_text(value);
}

}  // namespace

void UIVictory::awake() {
    engine::SingleInstance<UIVictory>::awake();
    engine::GameObject* root = game_object();
    mName = widgets::text(root, "mName", "", {600, 70}, {0, 400});
    mJingdu = widgets::text(root, "mJingdu", "", {300, 60}, {250, 320});
    mExp = widgets::text(root, "mExp", "", {400, 60}, {-250, 320});
    for (size_t i = 0; i < Slot.size(); ++i) {
        engine::GameObject* card = widgets::rect(root, "Slot" + std::to_string(i), {160, 200}, {-360.0f + 180.0f * float(i), 170});
        Slot[i] = card->add_component<UIHeroSlot>();
        widgets::rect(card, "c0", {1, 1});
        widgets::rect(card, "c1", {1, 1});
        SlotLvl[i] = widgets::text(card, "lvl", "", {150, 40}, {0, -90}, 26);
    }
    mMidleData = widgets::rect(root, "mMidleData", {1000, 400}, {0, -120});
    auto row = [this](const char* label, float y, engine::ui::Text*& base, engine::ui::Text*& keep, engine::ui::Text*& ad,
                      engine::ui::Text** all) {
        widgets::text(mMidleData, std::string(label) + "_label", label, {200, 50}, {-400, y}, 28);
        base = widgets::text(mMidleData, std::string(label) + "_base", "", {150, 50}, {-200, y}, 28);
        keep = widgets::text(mMidleData, std::string(label) + "_keep", "", {150, 50}, {-50, y}, 28);
        ad = widgets::text(mMidleData, std::string(label) + "_ad", "", {150, 50}, {100, y}, 28);
        if (all) *all = widgets::text(mMidleData, std::string(label) + "_all", "", {150, 50}, {300, y}, 28);
    };
    row("奖杯", 120, mExp_base, mExp_keep, mExp_ad, &mAllExp);
    row("金币", 40, mCoin_base, mCoin_keep, mCoin_ad, &mAllcoins);
    engine::ui::Text* unused = nullptr;
    row("钻石", -40, mDiamond, unused, mDiamond_ad, nullptr);
    if (unused) unused->game_object()->set_active(false);
    mlnum = widgets::text(mMidleData, "mlnum", "", {150, 50}, {400, -120}, 28);
    mBaoxiang = widgets::rect(root, "mBaoxiang", {400, 300}, {0, -300});
    widgets::text(mBaoxiang, "name", "", {380, 50}, {0, 120});
    widgets::rect(mBaoxiang, "model", {300, 220}, {0, -30});
    mBaoxiangNull = widgets::rect(root, "mBaoxiangNull", {400, 300}, {0, -300});
    btnSure = widgets::button(root, "btnSure", "确定", {360, 120}, {0, -480});
    mBaoxiang->set_active(false);
    mBaoxiangNull->set_active(false);
    NetSession::On<Protocal::res_err>([](NetSession*, const Protocal::res_err& res) {
        if (res.error == 0 && UIVictory::inst) UIVictory::inst->mShowTbox = false;
    });
}

void UIVictory::start() {
    set_shown(mMidleData, false);
    set_shown(btnSure ? btnSure->game_object() : nullptr, false);
    btnSure->on_click().add_listener([this] { OnSure(); });
}

void UIVictory::on_enable() {
    set_shown(mMidleData, false);
    set_shown(btnSure ? btnSure->game_object() : nullptr, false);
    set_shown(mBaoxiang, false);
}

void UIVictory::on_disable() {
    mShowTbox = false;
    if (engine::GameObject* model = BaoxiangModel.get()) world().destroy(model);
    BaoxiangModel.reset();
}

void UIVictory::ShowTeam(const std::array<Protocal::fight_enter_datas::hero_s, 5>& heros) {
    for (size_t i = 0; i < mSlotsData.size(); ++i) {
        mSlotsData[i] = {heros[i].sid, heros[i].lvl, 0};
        if (Slot[i]) {
            if (const HeroSD::Record* record = HeroSD::inst ? HeroSD::inst->find(static_cast<int>(heros[i].sid)) : nullptr)
                Slot[i]->SetData(*record);
        }
        set_text(SlotLvl[i], "Lv." + std::to_string(heros[i].lvl));
    }
}

void UIVictory::SetData(const Protocal::fight_enter_data_req::res& res) {
    set_text(mName, res.data.nick);
    ShowTeam(res.data.heros);
}

void UIVictory::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        if (player->pid != UILogin::loginRes.pid) continue;
        mSelf = *player;
        set_text(mName, player->nick);
        std::array<Protocal::fight_enter_datas::hero_s, 5> heros{};
        for (size_t i = 0; i < heros.size() && i < player->heros.size(); ++i)
            heros[i] = {player->heros[i].sid, player->heros[i].lvl};
        ShowTeam(heros);
    }
}

void UIVictory::SetData(const Protocal::battle_result_nt& res) {
    mResult = res;
    if (res.fail != 0 && res.fail != 1) return;
    set_text(mJingdu, settlement::WinRate(res.sd.fight_win_times, res.sd.fight_times));
    if (res.fail == 1) {
        set_text(mExp, std::to_string(res.sd.cur_exp) + "(-" + std::to_string(res.fail_exp) + ")");
        return;
    }
    baseExp = static_cast<int>(res.reward_exp_base);
    set_text(mExp_base, std::to_string(res.reward_exp_base));
    set_text(mExp_keep, std::to_string(res.reward_exp_keep));
    set_text(mExp_ad, std::to_string(res.reward_exp_ad));
    set_text(mCoin_base, std::to_string(res.reward_coin_base));
    set_text(mCoin_keep, std::to_string(res.reward_coin_keep));
    set_text(mCoin_ad, std::to_string(res.reward_coin_ad));
    set_text(mDiamond, std::to_string(res.reward_diamond));
    set_text(mDiamond_ad, std::to_string(res.reward_d_ad));
    allCoins = static_cast<int>(res.reward_coin_base + res.reward_coin_keep + res.reward_coin_ad);
    allExp = static_cast<int>(res.reward_exp_base + res.reward_exp_keep + res.reward_exp_ad);
    set_text(mAllcoins, std::to_string(allCoins));
    set_text(mAllExp, std::to_string(allExp));
    set_text(mExp, std::to_string(res.sd.cur_exp) + "(+" + std::to_string(allExp) + ")");
    set_text(mlnum, std::to_string(res.reward_exp_keep / 5));
    set_shown(mBaoxiang, false);
    set_shown(mBaoxiangNull, false);
    Log::info("settlement rewards: trophies +", allExp, ", coins +", allCoins, ", diamonds +", res.reward_diamond);
}

void UIVictory::GetBox(const Protocal::fight_result_save::res& res) {
    OpenTBox = true;
    mShowTbox = true;
    mHasBox = true;
    mBoxSid = res.sid;
    const TboxSD::Record* record = TboxSD::inst ? TboxSD::inst->find(static_cast<int>(res.sid)) : nullptr;
    if (!record || !mBaoxiang) return;
    if (mBaoxiang->child_count() > 0)
        if (auto* name = mBaoxiang->child(0)->get_component<engine::ui::Text>()) name->set_text(LocalLanguage::L(record->name));
    if (engine::GameObject* old = BaoxiangModel.get()) world().destroy(old);
    engine::GameObject* parent = mBaoxiang->child_count() > 1 ? mBaoxiang->child(1) : mBaoxiang;
    BaoxiangModel = world().service<engine::Resources>().instantiate(record->model, parent);
    Log::info("settlement: chest ", res.sid, " won");
}

void UIVictory::SetTBoxShow() {
    if (baseExp == 0) {
        set_shown(mBaoxiang, false);
        set_shown(mBaoxiangNull, false);
        return;
    }
    set_shown(mBaoxiang, mShowTbox);
    set_shown(mBaoxiangNull, !mShowTbox);
}

void UIVictory::OnSure() {
    OpenTBox = false;
    AudioMgr* audio = AudioMgr::inst;
    if (audio) audio->PlayUIBtnDownSound();
    settlement::ReturnToLobby();
    page::hide(UIjiesuan::inst);
    if (audio) audio->StopSplayerMusic();
    page::hide(this);
    if (!Looking_LG) FlyCoinKey::OpenFly(6, nullptr, 5);
    if (XSYD::inst) XSYD::inst->ReturnMainPage_nt();
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
    if (LvlUp_tip::inst) LvlUp_tip::inst->Show(Playerdata::Exp);
    Log::info("settlement: OK");
}
