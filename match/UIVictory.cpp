/*
 * Fills the player's own block and the reward table from server answers, and leads back to the
 * lobby on OK. awake builds all widgets; the SetData overloads then write names, heroes and
 * amounts, whichever message arrives. The chest takes two steps: GetBox records it and places its
 * model, and SetTBoxShow later decides from mShowTbox and baseExp which chest block appears. A
 * result must therefore be set before SetTBoxShow is called, since it supplies baseExp and hides
 * both blocks. Disabling the panel clears mShowTbox and removes the model.
 */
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
#include "ui/kit/Kit.h"

using engine::Log;

namespace {

// Accepts a null or already destroyed object, so callers need not check.
void set_shown(engine::GameObject* o, bool shown) {
    if (o && o->alive()) o->set_active(shown);
}

using settlement::set_text;

}  // namespace

void UIVictory::awake() {
    engine::SingleInstance<UIVictory>::awake();
    engine::GameObject* root = game_object();
    // The own block: name, rank icon (the settlement page's), trophy line, win rate, the five heroes.
    mOwn = settlement::player_block(root, "mOwnData", {0, 450});
    // The own fields are further pointers to the widgets of mOwn; the settlement helpers and this
    // class write to the same texts.
    mName = mOwn.name;
    mExp = mOwn.trophies;
    mJingdu = mOwn.line;
    for (size_t i = 0; i < Slot.size(); ++i) {
        Slot[i] = mOwn.cards[i];
        SlotLvl[i] = Slot[i]->heroLvl.get();  // the card's third child
    }
    // The reward breakdown: one row per currency, its base, streak and ad parts and the total.
    kit::Panel middle = kit::panel(root, "mMidleData", "奖励", {1000, 700}, {0, -200}, {.closable = false});
    mMidleData = middle.root;
    engine::GameObject* table = middle.content;
    constexpr float kColumns[] = {-150, 30, 210, 380};
    const char* headings[] = {"基础", "连胜", "广告", "总计"};
    for (size_t c = 0; c < 4; ++c)
        kit::label(table, std::string("heading") + std::to_string(c), headings[c], {170, 50}, {kColumns[c], 220}, kit::kSmallSize);
    // Builds one table row and stores its cells through the reference parameters, straight into
    // the members. A null all means the row has no total cell.
    auto row = [&](const char* name, const char* icon, float y, engine::ui::Text*& base, engine::ui::Text*& keep,
                   engine::ui::Text*& ad, engine::ui::Text** all) {
        kit::ListRow line = kit::list_row(table, name, {900, 90}, {0, y}, name, icon);
        auto cell = [&](const char* part, size_t c) {
            return kit::label(line.root, std::string(name) + part, "", {170, 70}, {kColumns[c], 0}, kit::kBodySize, false);
        };
        base = cell("_base", 0);
        keep = cell("_keep", 1);
        ad = cell("_ad", 2);
        if (all) *all = cell("_all", 3);
    };
    row("奖杯", "trophy", 130, mExp_base, mExp_keep, mExp_ad, &mAllExp);
    row("金币", "coin", 30, mCoin_base, mCoin_keep, mCoin_ad, &mAllcoins);
    engine::ui::Text* no_streak = nullptr;
    // Diamonds have no streak part and no total. The row still creates a streak cell, which goes
    // to a local pointer and is hidden at once.
    row("钻石", "gem", -70, mDiamond, no_streak, mDiamond_ad, nullptr);
    if (no_streak) no_streak->game_object()->set_active(false);
    kit::label(table, "streakLabel", "连胜", {170, 50}, {-360, -150}, kit::kSmallSize);
    mlnum = kit::label(table, "mlnum", "", {120, 50}, {-230, -150}, kit::kBodySize, false);
    // The chest won: its name first, then where its model goes; or the block of a win without one.
    mBaoxiang = widgets::rect(table, "mBaoxiang", {500, 160}, {180, -190});
    // Creation order matters here: GetBox finds the name as child 0 and the model's parent as
    // child 1.
    kit::label(mBaoxiang, "name", "", {300, 60}, {80, 0}, kit::kBodySize, false);
    widgets::rect(mBaoxiang, "model", {140, 140}, {-170, 0});
    mBaoxiangNull = widgets::rect(table, "mBaoxiangNull", {500, 160}, {180, -190});
    kit::label(mBaoxiangNull, "text", "未获得宝箱", {480, 60}, {}, kit::kBodySize);
    btnSure = kit::labelled_button(root, "btnSure", "确定", {380, 130}, {0, -700}).button;
    mBaoxiang->set_active(false);
    mBaoxiangNull->set_active(false);
    // The handler captures no pointer to this panel and looks up inst when a message arrives. An
    // error of 0 withdraws the chest, so SetTBoxShow will then choose the no-chest block.
    NetSession::On<Protocal::res_err>([](NetSession*, const Protocal::res_err& res) {
        if (res.error == 0 && UIVictory::inst) UIVictory::inst->mShowTbox = false;
    });
}

void UIVictory::start() {
    set_shown(mMidleData, false);
    set_shown(btnSure ? btnSure->game_object() : nullptr, false);
    btnSure->on_click().add_listener([this] { OnSure(); });
}

// Each time the panel opens, the table, the OK button and the chest stay hidden until other code
// shows them.
void UIVictory::on_enable() {
    set_shown(mMidleData, false);
    set_shown(btnSure ? btnSure->game_object() : nullptr, false);
    set_shown(mBaoxiang, false);
}

// Drops the chest's model and the mShowTbox flag, so the next settlement does not start with the
// last chest. mHasBox and mBoxSid keep their values.
void UIVictory::on_disable() {
    mShowTbox = false;
    if (engine::GameObject* model = BaoxiangModel.get()) world().destroy(model);
    BaoxiangModel.reset();
}

void UIVictory::ShowTeam(const std::array<Protocal::fight_enter_datas::hero_s, 5>& heros) {
    for (size_t i = 0; i < mSlotsData.size(); ++i) {
        // The hero kind and level are stored for each slot even when the hero table has no record
        // for it; the last value stays 0.
        mSlotsData[i] = {heros[i].sid, heros[i].lvl, 0};
        if (Slot[i]) {
            if (const HeroSD::Record* record = HeroSD::inst ? HeroSD::inst->find(static_cast<int>(heros[i].sid)) : nullptr)
                Slot[i]->SetData(*record);
        }
        // Written after the card's own SetData, so this text is the one that stays.
        set_text(SlotLvl[i], "Lv." + std::to_string(heros[i].lvl));
    }
}

// Sets just the name and the team; the win rate and trophy line come with the battle result.
void UIVictory::SetData(const Protocal::fight_enter_data_req::res& res) {
    set_text(mName, res.data.nick);
    ShowTeam(res.data.heros);
}

void UIVictory::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        // The battle has two players, and only the record whose pid is the logged-in one is used.
        // If neither matches, the panel stays as it was.
        if (player->pid != UILogin::loginRes.pid) continue;
        mSelf = *player;
        set_text(mName, player->nick);
        std::array<Protocal::fight_enter_datas::hero_s, 5> heros{};
        // Stops at the shorter of the two lists; with three heroes sent, slots 3 and 4 stay zero
        // and reach ShowTeam with sid 0.
        for (size_t i = 0; i < heros.size() && i < player->heros.size(); ++i)
            heros[i] = {player->heros[i].sid, player->heros[i].lvl};
        ShowTeam(heros);
    }
}

void UIVictory::SetData(const Protocal::battle_result_nt& res) {
    // Kept before the check below, so mResult holds the result even when its fail value leaves the
    // texts untouched.
    mResult = res;
    // 0 is a win and 1 a loss; any other value changes no text.
    if (res.fail != 0 && res.fail != 1) return;
    set_text(mJingdu, settlement::WinRate(res.sd.fight_win_times, res.sd.fight_times));
    if (res.fail == 1) {
        // A loss shows the new total and the amount lost, such as "1200(-30)", and leaves the
        // reward table alone.
        set_text(mExp, std::to_string(res.sd.cur_exp) + "(-" + std::to_string(res.fail_exp) + ")");
        return;
    }
    // Kept for SetTBoxShow, which shows no chest block when the base trophies are 0.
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
    // The total is the sum of the three parts: base 20, streak 10 and ad 5 give 35, and the trophy
    // line then ends in "(+35)".
    allExp = static_cast<int>(res.reward_exp_base + res.reward_exp_keep + res.reward_exp_ad);
    set_text(mAllcoins, std::to_string(allCoins));
    set_text(mAllExp, std::to_string(allExp));
    set_text(mExp, std::to_string(res.sd.cur_exp) + "(+" + std::to_string(allExp) + ")");
    // Derives the streak number from the streak trophies at five per step, in whole numbers: 15
    // gives 3, and 14 gives 2.
    set_text(mlnum, std::to_string(res.reward_exp_keep / 5));
    // Both blocks are hidden here until SetTBoxShow picks one, so an earlier choice cannot show
    // beside new rewards.
    set_shown(mBaoxiang, false);
    set_shown(mBaoxiangNull, false);
    Log::info("settlement rewards: trophies +", allExp, ", coins +", allCoins, ", diamonds +", res.reward_diamond);
}

void UIVictory::GetBox(const Protocal::fight_result_save::res& res) {
    // The flags and the kind are set before the table lookup, so a chest without a record still
    // counts as won; it just gets no new name or model.
    OpenTBox = true;
    mShowTbox = true;
    mHasBox = true;
    mBoxSid = res.sid;
    const TboxSD::Record* record = TboxSD::inst ? TboxSD::inst->find(static_cast<int>(res.sid)) : nullptr;
    if (!record || !mBaoxiang) return;
    if (mBaoxiang->child_count() > 0)
        if (auto* name = mBaoxiang->child(0)->get_component<engine::ui::Text>()) name->set_text(LocalLanguage::L(record->name));
    // The previous model goes first, otherwise a second chest would stand in the same place as the
    // old one.
    if (engine::GameObject* old = BaoxiangModel.get()) world().destroy(old);
    // Falls back to the block itself when it has no second child to hold the model.
    engine::GameObject* parent = mBaoxiang->child_count() > 1 ? mBaoxiang->child(1) : mBaoxiang;
    BaoxiangModel = world().service<engine::Resources>().instantiate(record->model, parent);
    Log::info("settlement: chest ", res.sid, " won");
}

// Three outcomes: with baseExp 0 neither block shows; otherwise mShowTbox picks the chest or the
// "no chest" text, never both.
void UIVictory::SetTBoxShow() {
    if (baseExp == 0) {
        set_shown(mBaoxiang, false);
        set_shown(mBaoxiangNull, false);
        return;
    }
    set_shown(mBaoxiang, mShowTbox);
    set_shown(mBaoxiangNull, !mShowTbox);
}

// The lobby is brought back before the settlement page and this panel are hidden. The steps after
// that act on the lobby: coins fly unless a replay was shown, and the tutorial, main page and
// level-up tip are told if they exist.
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
