/*
 * Shows the end of a battle: the opponent, the outcome, an optional ad offer and the way back. The
 * battle entry or restore answer fills in the opponent; the result overload of SetData then stores
 * mRes, on which the Continue button and the ad bonus base their choices, so it has to run before
 * either. A loss or an arena win closes the page, while a versus win keeps it open and slides the
 * reward panel in. A watched ad sends Over_ad, and its answer comes back to OnAdBonus, which
 * rewrites the figures. on_enable undoes the changes the last battle left behind.
 */
#include "match/UIjiesuan.h"

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/RankMsg.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "match/Settlement.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/XSYD.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/JueseInfromation.h"
#include "social/UIBattleRandFight.h"
#include "social/ActivityTabPage.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::Log;

namespace {

// Skips destroyed objects as well as null ones, so callers can pass their fields without checking
// them.
void set_shown(engine::GameObject* o, bool shown) {
    if (o && o->alive()) o->set_active(shown);
}

void set_shown(engine::Component* c, bool shown) {
    if (c && c->alive()) set_shown(c->game_object(), shown);
}

using settlement::set_text;

}  // namespace

void UIjiesuan::awake() {
    engine::SingleInstance<UIjiesuan>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 60);
    settlement::backdrop(root);
    // The opponent's block above the versus badge.
    settlement::PlayerBlock enemy = settlement::player_block(root, "mEnemyData", {0, 560});
    mEnemyData = enemy.root;
    mEnemyName = enemy.name;
    eExpIcon = enemy.rank;
    mEnemyExp = enemy.trophies;
    mEnemyJindu = enemy.line;
    mEnemyslot = enemy.cards;
    mEnemyWinIcon = enemy.win;
    mEnemyLoseIcon = enemy.lose;
    mVSicon = settlement::versus_badge(root, {0, 200});
    // The reward panel sits inside the page; its own block carries the page's own rank icon and marks.
    panel_ = widgets::rect(root, "UIVictory", {1000, 1300}, {0, -650});
    // UIVictory must have filled mOwn by the time add_component returns, because the pointers are
    // copied right here. From then on this page switches win and lose marks that live inside the
    // reward panel.
    const settlement::PlayerBlock& own = panel_->add_component<UIVictory>()->mOwn;
    mExpIcon = own.rank;
    mMineWinIcon = own.win;
    mMineLoseIcon = own.lose;
    btnFirst = kit::labelled_button(root, "btnFirst", "继续", {380, 130}, n_adPos).button;
    // The ad button: its caption, its icon and the mark shown after a loss.
    kit::LabelButton ad = kit::labelled_button(root, "btn_ad", "", {460, 130}, {252, -730}, kit::Tone::Reward, "ad");
    btn_ad = ad.button;
    btn_ad->game_object()->add_component<fightbtn1>();
    btn_adCaption = ad.label;
    // The button is built with an empty label and gets one of two long captions in SetData. The
    // cap holds the fitted text to the small size.
    if (auto* fit = btn_adCaption->game_object()->get_component<kit::FitText>()) fit->max_size = kit::kSmallSize;
    btn_adMark = kit::red_point(btn_ad->game_object(), "failmark", 44).root;
    btn_adMark->set_active(false);
    // The ad button's look after a win and after a loss.
    auto& resources = world().service<engine::Resources>();
    // ChangeAdbtn swaps between these two pictures: the first after a win, the second after a
    // loss.
    scuccessSprite = resources.load<engine::Sprite>(kit::button_picture(kit::Tone::Reward));
    failsprite = resources.load<engine::Sprite>(kit::button_picture(kit::Tone::Info));
    // Has to be read before any slide: OnContinue moves the panel to y 0, and on_enable uses this
    // position to bring it back down.
    UIVictoryorgins = panel_->position();
    // Over_ad serves both as the request OnAdButton sends and as the server's answer handled here.
    NetSession::On<Over_ad>([](NetSession*, const Over_ad& res) {
        if (UIjiesuan* page = UIjiesuan::inst) page->OnAdBonus(res);
    });
}

// The listeners are added here and not in on_enable, which runs on each show and would add them
// again, making one tap act several times.
void UIjiesuan::start() {
    set_shown(btnFirst, true);
    set_shown(mVSicon, true);
    set_shown(mEnemyData, true);
    btnFirst->on_click().add_listener([this] { OnContinue(); });
    btn_ad->on_click().add_listener([this] { OnAdButton(); });
}

// The last versus win may have hidden the Continue button, the opponent and the badge and moved
// the panel up, so they are restored on each show. The ad button is left out because SetData
// decides on it for each result.
void UIjiesuan::on_enable() {
    if (AudioMgr* audio = AudioMgr::inst) audio->StopBgMusic();
    set_shown(btnFirst, true);
    set_shown(mEnemyData, true);
    set_shown(mVSicon, true);
    if (panel_) {
        panel_->set_active(true);
        panel_->set_position(UIVictoryorgins);
    }
}

// Callers pass n_adPos when the ad button is hidden and h_adPos when both buttons share the row.
void UIjiesuan::place_continue(engine::Vec2 pos) {
    if (!btnFirst) return;
    if (auto* rt = btnFirst->game_object()->get_component<engine::ui::RectTransform>()) rt->set_anchored_position(pos);
}

// Reads one o_heros entry for each slot without a length check, so the answer must hold at least
// as many as eSlotsData. The restore overload has to handle shorter teams.
void UIjiesuan::SetData(const Protocal::battle_enter_req::res& res) {
    eName = res.o_nick;
    set_text(mEnemyName, res.o_nick);
    for (size_t i = 0; i < eSlotsData.size(); ++i) {
        eSlotsData[i] = {res.o_heros[i].sid, res.o_heros[i].lvl, 0};
        if (mEnemyslot[i]) mEnemyslot[i]->SetData(std::optional<Protocal::hero_pd>(eSlotsData[i]));
    }
}

void UIjiesuan::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        // The restore answer lists both players in no assumed order; the one whose pid is not the
        // logged-in account's is the opponent. loginRes must therefore be filled before this runs.
        if (player->pid == UILogin::loginRes.pid) continue;
        eName = player->nick;
        set_text(mEnemyName, player->nick);
        for (size_t i = 0; i < eSlotsData.size(); ++i) {
            // Places past the end of the team get a default entry. With three heroes, index 3
            // onward is overwritten, so no card from an earlier opponent stays.
            eSlotsData[i] = i < player->heros.size() ? Protocal::hero_pd{player->heros[i].sid, player->heros[i].lvl, 0}
                                                     : Protocal::hero_pd{};
            if (mEnemyslot[i]) mEnemyslot[i]->SetData(std::optional<Protocal::hero_pd>(eSlotsData[i]));
        }
    }
}

std::string UIjiesuan::WinRate(uint32_t wins, uint32_t battles) { return settlement::WinRate(wins, battles); }

// Up to kAdAlwaysUpToExp the draw does not matter. Above it, a draw of 49 shows the button and 50
// does not. Taking the draw as an argument keeps the rule free of randomness.
bool UIjiesuan::AdButtonShown(int exp, int draw) { return exp <= kAdAlwaysUpToExp || draw < 50; }

// Stores the result first, since the buttons act on it later. A fail of 1 is a loss and 0 a win;
// any other value changes neither the marks, the caption nor the sound.
void UIjiesuan::SetData(const Protocal::battle_result_nt& tRes, bool Review) {
    mRes = tRes;
    mResult = tRes;
    mReview = Review;
    set_text(mEnemyExp, std::to_string(tRes.sd.o_exp));
    set_text(mEnemyJindu, WinRate(tRes.o_win_times, tRes.o_fight_times));
    settlement::CopyRankIcons(mExpIcon, eExpIcon);
    const bool adBtn = channel::inst && channel::inst->cur_config.adBtn == 1;
    // Type 2 is an arena battle, which OnContinue treats separately and which gets no ad offer.
    // Note the sense of the setting: an adBtn of 1 turns the offer off.
    if (tRes.sd.type == 2 || adBtn) {
        set_shown(btn_ad, false);
        place_continue(n_adPos);
    } else {
        ShowAdBtn();
    }
    AudioMgr* audio = AudioMgr::inst;
    if (tRes.fail == 1) {
        ChangeAdbtn(true);
        if (audio) audio->PlayLoseSound();
        // The four marks are set together because the objects are reused between battles; one left
        // out would still show the previous outcome.
        set_shown(mEnemyWinIcon, true);
        set_shown(mMineLoseIcon, true);
        set_shown(mEnemyLoseIcon, false);
        set_shown(mMineWinIcon, false);
        if (btn_adCaption) ModifyLanguage::get(btn_adCaption->game_object())->SetLG("观看广告不扣除奖杯");
    } else if (tRes.fail == 0) {
        ChangeAdbtn(false);
        if (audio) audio->PlayWinSound();
        set_shown(mEnemyLoseIcon, true);
        set_shown(mMineWinIcon, true);
        set_shown(mEnemyWinIcon, false);
        set_shown(mMineLoseIcon, false);
        if (btn_adCaption) ModifyLanguage::get(btn_adCaption->game_object())->SetLG("观看广告加高额奖励");
    }
    // A replay carries the balance from the time of its battle. As Set replaces the shown amount,
    // applying it would overwrite the current diamonds with an old figure.
    if (!Review && UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Set{tRes.sd.cur_diamond});
    Log::info("settlement: ", tRes.fail == 0 ? "won" : tRes.fail == 1 ? "lost" : "no outcome", ", trophies ",
              tRes.sd.cur_exp, Review ? " (replay)" : "");
}

// Both branches also move the Continue button, so its place always matches whether the ad button
// is there.
void UIjiesuan::ShowAdBtn() {
    const int draw = world().service<engine::Platform>().random().range(0, 100);
    if (AdButtonShown(Playerdata::Exp, draw)) {
        set_shown(btn_ad, true);
        place_continue(h_adPos);
    } else {
        set_shown(btn_ad, false);
        place_continue(n_adPos);
    }
}

void UIjiesuan::ChangeAdbtn(bool fail) {
    if (!btn_ad) return;
    set_shown(btn_adMark, fail);
    if (auto* image = btn_ad->game_object()->get_component<engine::ui::Image>())
        image->set_sprite(fail ? failsprite : scuccessSprite);
}

void UIjiesuan::NameEnenmy(const std::string& a) { set_text(mEnemyName, a); }

// Shared by both kinds of loss. An arena win calls ReturnToLobby and setAlerttip itself and leaves
// out the XSYD step.
void UIjiesuan::BackToLobby() {
    settlement::ReturnToLobby();
    if (XSYD::inst) XSYD::inst->ReturnMainPage_nt();
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
}

// Called after the return to the lobby, because it puts the arena page on top of that state and
// selects the matching tab.
void UIjiesuan::ShowArena() {
    if (UIselectbtns* tabs = UIselectbtns::inst; tabs && tabs->UIActiveToggle) tabs->UIActiveToggle->set_is_on(true);
    page::hide(UIspecialMainpage::inst);
    page::show(UIBattleRandFight::inst);
}

// Branches on the stored outcome: a versus loss goes to the lobby, an arena battle goes on to the
// arena page, and a versus win stays here for the rewards.
void UIjiesuan::OnContinue() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    set_shown(btn_ad, false);
    const bool arena = mRes.sd.type == 2;
    Log::info("settlement: continue");
    if (mRes.fail == 1) {
        if (!arena) {
            BackToLobby();
            page::hide(this);
            return;
        }
        BackToLobby();
        ShowArena();
        page::hide(this);
        // The arena page is shown first and its data requested afterwards, so it opens without
        // waiting for the server.
        Servers::SendMsg<get_rand_arena_datas_req>();
        return;
    }
    if (mRes.fail != 0) return;
    if (arena) {
        page::hide(this);
        settlement::ReturnToLobby();
        ShowArena();
        Servers::SendMsg<get_rand_arena_datas_req>();
        if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
        return;
    }
    // A versus win turns into the reward view.
    UIVictory* victory = UIVictory::inst;
    // The reward part is filled before the slide below begins, so the panel does not arrive empty.
    // Without a UIVictory the slide still runs, but there is no btnSure to show.
    if (victory) {
        set_shown(victory->mMidleData, true);
        victory->SetTBoxShow();
    }
    set_shown(btnFirst, false);
    set_shown(mVSicon, false);
    set_shown(mEnemyData, false);
    // Slides the panel to y 0 in 0.6 seconds, into the space freed by hiding the badge and the
    // opponent.
    if (panel_) engine::local_move_y_to(panel_, 0, 0.6f);
    if (victory) set_shown(victory->btnSure, true);
}

void UIjiesuan::OnAdButton() {
    GameMain::ReportAdStart("对战模式");
    if (!channel::inst) return;
    // The request goes out only from the ad's callback, so showing an ad earns nothing by itself.
    // The callback captures nothing and does not need this page to exist any more.
    channel::inst->ShowAd([] { Servers::SendMsg<Over_ad>(); }, "战斗结束", cur_adbtn_content);
}

// The answer holds new totals, not gains, so coins are replaced through Set and the experience
// goes to the lobby as a total. Those updates run for any outcome; the reward texts depend on
// mRes.fail and on a UIVictory being there.
void UIjiesuan::OnAdBonus(const Over_ad& res) {
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Set{res.cur_coin});
    if (UIfightmainpage::inst) UIfightmainpage::inst->OnExpUpdate(static_cast<int>(res.cur_exp));
    if (JueseInfromation::inst) JueseInfromation::inst->RefreshExp_on_AdResult(res.cur_exp);
    if (DengjiBaoxiang::inst) DengjiBaoxiang::inst->refreshCanOpenRewards();
    // Hiding the button once the bonus has arrived keeps the same result from offering a second
    // ad.
    set_shown(btn_ad, false);
    place_continue(n_adPos);
    std::string bonus;
    UIVictory* victory = UIVictory::inst;
    if (mRes.fail == 1) {
        // After a loss the ad cancels the trophy deduction, so a total of 1200 reads "1200(-0)".
        if (victory) set_text(victory->mExp, std::to_string(res.cur_exp) + "(-0)");
        bonus = "不扣奖杯";
    } else if (mRes.fail == 0) {
        if (victory) {
            set_text(victory->mExp_ad, "+" + std::to_string(kAdBonus));
            set_text(victory->mCoin_ad, "+" + std::to_string(kAdBonus));
            // The bonus is added for the text only; allCoins and allExp keep their values.
            set_text(victory->mAllcoins, "+" + std::to_string(victory->allCoins + kAdBonus));
            set_text(victory->mAllExp, "+" + std::to_string(victory->allExp + kAdBonus));
            // Casting the first term makes the whole left-to-right sum 64-bit. Base 30, keep 5 and
            // ad 0 give 35 plus kAdBonus, shown as the gain behind the total.
            const uint64_t all = uint64_t(mRes.reward_exp_base) + mRes.reward_exp_keep + mRes.reward_exp_ad + kAdBonus;
            set_text(victory->mExp, std::to_string(res.cur_exp) + "(+" + std::to_string(all) + ")");
        }
        bonus = "双倍奖杯";
    }
    // Kept for the next ShowAd call, which passes it along. With no outcome the bonus is empty,
    // and the former text is retained.
    if (mRes.fail == 0 || mRes.fail == 1) cur_adbtn_content = bonus;
    if (GameMain* game = GameMain::inst) game->ReportAd("对战模式", bonus, "成功");
    Log::info("settlement: ad bonus ", bonus);
}
