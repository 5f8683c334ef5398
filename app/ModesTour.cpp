/*
 * Plays a scripted visit through the game's pages. The constructor fills steps_ with named steps,
 * and frame() works on the one at at_: go presses what a player would, done is tested on every
 * frame, and report writes the log line, often closing the page or noting values as well. A go
 * often looks at which page is up and makes the next move, so repeating it walks through several
 * pages. The order of the list matters: steps start from the page an earlier one left and compare
 * with the score, entries, coins or tries it stored.
 */
#include "app/ModesTour.h"

#include <algorithm>

#include "app/Login_bg.h"
#include "app/TourActions.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "engine/ui/input_field.h"
#include "match/AlertFightType.h"
#include "match/BattleReview.h"
#include "match/BuyAlert1.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "progression/RecRewards.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "social/ActivityTabPage.h"
#include "social/EmojiPage.h"
#include "social/PveSecondPage.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "social/UIBattleRandFight.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/Menupage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

using namespace tour;

// Takes a pointer to member, so the button is read from the menu at the press and not when the
// step list is built. With the menu closed it presses the tab bar's menu button, and the entry
// gets its press on a later go.
void from_menu(engine::ui::Button* Menupage::*entry) {
    if (Menupage* menu = Menupage::inst; page::shown(menu)) press(menu->*entry);
    else if (UIselectbtns* bar = UIselectbtns::inst) press(bar->btnMenu);
}

// The HUD alone is not enough: GameMain's battle routine must have ended and no tip text may be
// up, or a battle step would end while the battle was still being set up.
bool battle_up() {
    const GameMain* game = GameMain::inst;
    return scenesManager::inst && page::shown(UIatking::inst) && game && !game->battle_routine_running() &&
           TipsAlert::shown().empty();
}

// Takes two goes or more: one presses the HUD's exit, a later one finds the box's button shown and
// presses that. The box is tested first, or the exit would be pressed again while the question
// waits.
void exit_battle() {
    if (TipsAlert* tips = TipsAlert::inst; tips && shown(tips->mBtnTips1)) press(tips->mBtnTips1);
    else if (UIatking* hud = UIatking::inst) {
        press(hud->btnExit.get());
        press(hud->Mask_btnexit.get());  // a replay's
    }
}

// Presses the first shown button of the four and returns, so one go answers one page. A page with
// no instance puts a null in the list; when nothing is shown the call does nothing.
void leave_settlement() {
    for (engine::ui::Button* b : {UIjiesuan::inst ? UIjiesuan::inst->btnFirst : nullptr,
                                  UIjiesuandashi::inst ? UIjiesuandashi::inst->btnFirst : nullptr,
                                  UIjiesuanxietong::inst ? UIjiesuanxietong::inst->btnFirst : nullptr,
                                  UIVictory::inst ? UIVictory::inst->btnSure : nullptr})
        if (shown(b)) {
            press(b);
            return;
        }
}

UIdashiMain* master() { return UIdashiMain::inst; }

AlertFight* coop_dialog() { return AlertFightType::inst ? AlertFightType::inst->Dialog(1) : nullptr; }

// The line of the chat list's bubble i (its box's first child).
std::string bubble_text(const engine::GameObject* list, size_t i) {
    const engine::GameObject* row = list->child(i);
    if (!row->alive() || row->child_count() == 0 || row->child(0)->child_count() == 0) return {};
    const auto* text = row->child(0)->child(0)->get_component<engine::ui::Text>();
    return text ? text->text() : std::string{};
}

bool chat_line_shown(const std::string& line) {
    const engine::GameObject* list = UIatking::inst ? UIatking::inst->mScrollView.get() : nullptr;
    if (!list) return false;
    for (size_t i = 0; i < list->child_count(); ++i)
        if (bubble_text(list, i) == line) return true;
    return false;
}

// The co-op ranking's row of the player's own pair, whose replay the stand-in keeps.
PveRankListGroup* own_coop_row() {
    // Null means that the page is missing or has no row with the player's pid yet. The replay step
    // then presses nothing and looks again on its next go.
    const RankListPve* page = RankListPve::inst;
    if (!page) return nullptr;
    for (PveRankListGroup* g : page->mGroups)
        if (g && g->alive() && g->video_pid == UILogin::loginRes.pid) return g;
    return nullptr;
}

// Counts from 1: index 0 is rank 1, index 4 is rank 5. The page must exist and the row must come
// from its mGroups, since a row not found would give the size plus one.
int rank_of(const PveRankListGroup* row) {
    const auto& rows = RankListPve::inst->mGroups;
    return int(std::find(rows.begin(), rows.end(), row) - rows.begin()) + 1;
}

// Finds the player by the name the tab bar shows. 0 means no rank: the page or the bar is missing,
// or the name is not in currentData.
int own_rank() {
    const UIdashiMain* m = master();
    if (!m || !UIselectbtns::inst) return 0;
    for (size_t i = 0; i < m->currentData.size(); ++i)
        if (m->currentData[i].actorName == UIselectbtns::inst->mNameShown) return int(i + 1);
    return 0;
}

std::string record_line() {
    const UIdashiMain* m = master();
    return "score " + std::to_string(m->m_score) + ", rank " + std::to_string(own_rank()) + ", entries " +
           std::to_string(m->has_enter) + "/" + std::to_string(m->remain_enter);
}

}  // namespace

// Stores functions and presses nothing: the page singletons are looked up when frame() runs a
// step, since the pages need not exist yet here. Steps such as the VIP card use master() unchecked
// because the step before them has waited for that page.
ModesTour::ModesTour(engine::World& world) : world_(world) {
    steps_ = {
        {"login",
         [] {
             if (UILogin::LoginCmpt && UILogin::inst && page::shown(Login_bg::inst)) UILogin::inst->OnLoginBgClick();
         },
         lobby_up,
         [] { return "master coins " + std::to_string(UIdashiShop::inst ? UIdashiShop::inst->mycoin : 0); }},
        {"versus ranking", [] { from_menu(&Menupage::DuizhanPM_btn); },
         [] { return page::shown(Rankinglist::inst) && !Rankinglist::inst->Groups.empty(); },
         [] {
             const auto& rows = Rankinglist::inst->Groups;
             // rows[0] exists because done waited for a filled list. The line is put together
             // before the close button is pressed, while the page still has its rows up.
             const std::string line = "versus ranking: " + std::to_string(rows.size()) + " rows, first " + rows[0]->mName->text();
             press(Rankinglist::inst->mClosebtn);
             return line;
         }},
        {"co-op ranking", [] { from_menu(&Menupage::XietongPM_btn); },
         [] { return page::shown(RankListPve::inst) && !RankListPve::inst->mGroups.empty(); },
         [] {
             const auto& rows = RankListPve::inst->mGroups;
             const std::string line = "co-op ranking: " + std::to_string(rows.size()) + " rows, first " + rows[0]->mName[0]->text();
             press(RankListPve::inst->mClosebtn);
             return line;
         }},
        {"master page", [] { if (lobby_up()) press(UIfightmainpage::inst->dashiBtn); },
         [] { return page::shown(master()) && !master()->startTxt->text().empty(); },
         [this] {
             score_before_ = master()->m_score;
             entries_before_ = master()->has_enter;
             return "master page: " + record_line();
         }},
        {"VIP card",
         [] {
             if (!page::shown(UIDashiCard::inst)) press(master()->dashicardbtn);
             else press(UIDashiCard::inst->buy);
         },
         [] { return master()->vipstatus == 2; },
         [] {
             page::hide(UIDashiCard::inst);
             return "VIP card active, " + master()->startTxt->text() + " entries";
         }},
        {"reward table", [] { press(master()->reward); }, [] { return page::shown(UIdashiReward::inst); },
         [] {
             const UIdashiReward* r = UIdashiReward::inst;
             const size_t rows = r->leftlistObj->child_count() + r->rightlistObj->child_count();
             press(r->close);
             return "reward table: " + std::to_string(rows) + " rows";
         }},
        {"master shop",
         [this] {
             // Takes at least four goes: open the shop, note the coins, tap the item with id 23,
             // press buy in the alert. coins_before_ stays -1 until a go finds the shop open and
             // reads mycoin, and done refuses negative values, so the purchase is measured from a
             // balance the shop has shown. With 500 noted, 400 ends the step.
             UIdashiShop* shop = UIdashiShop::inst;
             if (!page::shown(shop)) {
                 press(master()->shopBtn);
                 coins_before_ = -1;
             } else if (coins_before_ < 0) {
                 coins_before_ = shop->mycoin;
             } else if (!page::shown(BuyAlert1::inst)) {
                 for (DashiCardShopItem* item : shop->items)
                     if (item->itemid == 23) tap(item->game_object());
             } else {
                 press(BuyAlert1::inst->btn_Buy.button);
             }
         },
         [this] { return page::shown(UIdashiShop::inst) && coins_before_ >= 0 && UIdashiShop::inst->mycoin < coins_before_; },
         [this] {
             const std::string line = "master shop: card pack bought, coins " + std::to_string(coins_before_) + " -> " +
                                      std::to_string(UIdashiShop::inst->mycoin);
             press(UIdashiShop::inst->close);
             return line;
         }},
        // While the matching box is up it covers the page: start is pressed again only once it has closed.
        {"master battle", [] { if (TipsAlert::shown().empty()) press(master()->start); }, battle_up, [] { return std::string("master battle started"); }},
        {"emote",
         [] {
             EmojiPage* e = EmojiPage::inst;
             if (!shown(e->mOpenPage)) press(UIatking::inst->btnConversation.get());
             else if (!e->mAllEmojis.empty()) e->mAllEmojis.front()->OnTap();
         },
         [] { return shown(EmojiPage::inst->mShowPage); },
         [] { return "own emote " + std::to_string(EmojiPage::inst->mShowPage->child(0)->get_component<EmojiSlot>()->mEmoji_sid) + " shown"; }},
        {"bot emote", nullptr, [] { return shown(EmojiPage::inst->eShowPage); },
         [] { return "bot's emote " + std::to_string(EmojiPage::inst->eShowPage->child(0)->get_component<EmojiSlot>()->mEmoji_sid) + " shown"; }},
        {"master settlement", exit_battle, [] { return page::shown(UIjiesuandashi::inst); },
         [] { return std::string("master battle over"); }},
        {"master again",
         [] {
             // Until the lobby is up the settlement's button is pressed; a later go opens the
             // master page. done also wants has_enter above the stored count: with 2 before the
             // battle the page must show 3 or more, so an old record does not end the step.
             if (!lobby_up()) leave_settlement();
             else press(UIfightmainpage::inst->dashiBtn);
         },
         [this] { return page::shown(master()) && master()->has_enter > entries_before_; },
         [this] {
             const std::string line = "master page after the battle: " + record_line() + " (score was " + std::to_string(score_before_) + ")";
             press(master()->close);
             return line;
         }},
        {"arena picks",
         [] {
             // Tests the innermost page first, so a go moves one page further in: tab, arena, hero
             // choice. The first hero offered is then tapped on each go until the arena shows its
             // start button.
             UIsuijiCheckHero* pick = UIsuijiCheckHero::inst;
             if (page::shown(pick)) tap(pick->mSelectheroObj[0]);
             else if (page::shown(UIspecialMainpage::inst)) tap(UIspecialMainpage::inst->RandFightPage);
             else if (lobby_up()) tab(UIselectbtns::kActive);
         },
         [] { return page::shown(UIBattleRandFight::inst) && shown(UIBattleRandFight::inst->btn_Start); },
         [] { return std::string("arena: five heroes picked"); }},
        {"arena battle", [] { if (TipsAlert::shown().empty()) press(UIBattleRandFight::inst->btn_Start); }, battle_up, [] { return std::string("arena battle started"); }},
        {"arena loss", exit_battle, [] { return page::shown(UIjiesuan::inst); }, [] { return std::string("arena battle lost"); }},
        {"arena retry offered",
         [] {
             if (page::shown(UIjiesuan::inst) || page::shown(UIVictory::inst)) leave_settlement();
             else if (page::shown(UIspecialMainpage::inst)) tap(UIspecialMainpage::inst->RandFightPage);
             else if (lobby_up() || page::shown(UIselectbtns::inst)) tab(UIselectbtns::kActive);
         },
         [] { return page::shown(UIBattleRandFight::inst) && shown(UIBattleRandFight::inst->btn_LookLG); },
         [this] {
             // A reward not yet earned shows its tip.
             UIBattleRandFight* arena = UIBattleRandFight::inst;
             // The tip is read right after the tap, so it has to come up within the tap to be
             // logged as shown; the step passes either way. The coins noted here are the starting
             // point of the claim step.
             tap(arena->mRewards[1]);
             coins_before_ = Playerdata::Coins;
             return "arena: retry offered, " + arena->mWinTip->text() + " wins, reward tip " + (shown(arena->mTipAlert) ? "shown" : "hidden");
         }},
        // The run's first win (from an earlier day) earned the first reward.
        {"arena claim",
         [] {
             // An open popup gets its button pressed before the reward is tapped again. done wants
             // both the reward's second child shown and more coins than noted, so the mark without
             // the payment is not enough.
             if (RecRewards* popup = RecRewards::inst; page::shown(popup)) press(popup->mBtn);
             else tap(UIBattleRandFight::inst->mRewards[0]);
         },
         [this] { return shown(UIBattleRandFight::inst->mRewards[0]->child(1)) && Playerdata::Coins > coins_before_; },
         [this] {
             if (RecRewards* popup = RecRewards::inst; page::shown(popup)) press(popup->mBtn);
             return "arena: first reward claimed, coins " + std::to_string(coins_before_) + " -> " + std::to_string(Playerdata::Coins);
         }},
        {"arena retry", [] { GameMain::ctrl_restart = true; press(UIBattleRandFight::inst->btn_LookLG); },
         [] { return shown(UIBattleRandFight::inst->btn_Start); },
         [] {
             press(UIBattleRandFight::inst->btn_return);
             return std::string("arena: retry bought, start offered");
         }},
        {"co-op daily",
         [] {
             if (page::shown(UIspecialMainpage::inst)) tab(UIselectbtns::kFight);
             else if (lobby_up()) press(UIfightmainpage::inst->mPve_gift);
         },
         [] { return page::shown(PveSecondPage::inst) && !PveSecondPage::inst->mAllCount->text().empty(); },
         [this] {
             tries_before_ = int(PveSecondPage::inst->counts);
             return "co-op daily: " + PveSecondPage::inst->mAllCount->text();
         }},
        {"co-op extra try", [] { press(PveSecondPage::inst->btn_ad_times); },
         [this] { return int(PveSecondPage::inst->counts) > tries_before_; },
         [this] {
             // Moves the mark up to the new count, or the sweep would be judged against the old
             // one. From 2 tries the extra one gives 3 and the sweep is done at 2; against the old
             // mark it would have to reach 1.
             tries_before_ = int(PveSecondPage::inst->counts);
             return "co-op daily: extra try, " + PveSecondPage::inst->mAllCount->text();
         }},
        {"co-op sweep", [] { press(PveSecondPage::inst->btn_rec); },
         [this] { return int(PveSecondPage::inst->counts) < tries_before_; },
         [] {
             press(PveSecondPage::inst->btn_Close);
             return "co-op daily: swept, " + PveSecondPage::inst->mAllCount->text();
         }},
        // A co-op battle with the bot as partner, for the chat lines; its replay is played from the ranking.
        {"co-op battle",
         [] {
             // Nothing is pressed while a tip text is up, so a request under way is not made
             // twice. The open dialog is tested before the lobby, because its button is the one
             // that leads on to the battle.
             if (!TipsAlert::shown().empty()) return;
             if (AlertFight* d = coop_dialog(); d && page::shown(d)) press(d->PipeiBtn);
             else if (lobby_up()) press(UIfightmainpage::inst->xietongBtn);
         },
         battle_up, [] { return std::string("co-op battle started"); }},
        {"chat line",
         [this] {
             UIatking* hud = UIatking::inst;
             // go is repeated until the bubble appears, so without this flag the same line would
             // be sent again about every 0.4 seconds in the meantime.
             if (chat_sent_) return;
             if (!shown(hud->mConversationPage.get())) {
                 press(hud->mBtn_conversation_sec.get());
                 return;
             }
             engine::ui::InputField* input = hud->mConv_text.get();
             engine::GameObject* send = hud->mBtn_send.get();
             if (!input || !shown(send)) return;
             input->set_text(kChatLine);
             press(send->get_component<engine::ui::Button>());
             chat_sent_ = true;
         },
         [] { return chat_line_shown(kChatLine); }, [] { return "own chat line shown: " + std::string(kChatLine); }},
        {"bot chat line", nullptr, [] { return shown(UIatking::inst->mEnemyAlert.get()); },
         [] {
             const engine::GameObject* alert = UIatking::inst->mEnemyAlert.get();
             const auto* text = alert->child(0)->get_component<engine::ui::Text>();
             return "bot's chat line: " + (text ? text->text() : std::string{});
         }},
        {"co-op settlement", [] { press(UIatking::inst->mConv_closebtn.get()); },
         [] { return page::shown(UIjiesuanxietong::inst); }, [] { return std::string("co-op battle over"); }},
        {"co-op replay",
         [this] {
             // The replay is asked for once; later goes return here while it starts. Before that,
             // successive goes leave the settlement, open the ranking through the menu and wait
             // for the player's own row.
             if (replay_asked_) return;
             if (!lobby_up() && !page::shown(RankListPve::inst)) {
                 leave_settlement();
             } else if (!page::shown(RankListPve::inst)) {
                 from_menu(&Menupage::XietongPM_btn);
             } else if (PveRankListGroup* row = own_coop_row()) {
                 Log::info("modes tour: co-op ranking: own pair at rank ", rank_of(row), " of ", RankListPve::inst->mGroups.size());
                 replay_asked_ = true;
                 press(row->mReviewbtn);
             }
         },
         [] {
             const BattleReview* review = BattleReview::inst;
             const GameMain* game = GameMain::inst;
             return review && review->bplaying && scenesManager::inst && page::shown(UIatking::inst) && game &&
                    !game->battle_routine_running();
         },
         [] { return std::string("co-op replay from the ranking playing"); }},
        {"replay left", exit_battle, [] { return lobby_up() && !BattleReview::inst->bplaying; },
         [] { return std::string("back in the lobby after the replay"); }},
    };
}

// Moves on by at most one step per call and returns after a report, so the presses made in it have
// a frame to act before the next step is looked at.
void ModesTour::frame() {
    if (at_ >= steps_.size()) return;
    const Step& step = steps_[at_];
    if (since_ < 0) since_ = now();
    // Tested before the time limit and before go, so a goal already reached passes without a
    // press, and one reached on the last frame still counts. A step with no go, such as the bot's
    // emote, just waits here.
    if (step.done && step.done()) {
        Log::info("modes tour: ", step.report ? step.report() : std::string(step.name));
        ++at_;
        // Back to -1, so the next step gets its full 120 seconds and its first go does not wait
        // for the 0.4 second gap.
        since_ = last_go_ = -1;
        gate_.reset();
        if (at_ == steps_.size()) Log::info("modes tour: done");
        return;
    }
    if (now() - since_ > kStepSeconds) {
        Log::error("modes tour: stuck at ", step.name);
        // Jumping to the end stops the tour for good, since the later steps build on this one; the
        // closing "done" line is then not logged.
        at_ = steps_.size();
        return;
    }
    // Again only once what the last go asked has been answered.
    if (step.go && (last_go_ < 0 || now() - last_go_ >= kStepGap) && gate_.open(now())) {
        last_go_ = now();
        gate_.run(step.go, now());
    }
}
