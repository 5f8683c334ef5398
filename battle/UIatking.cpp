/*
 * Drives the battle HUD: both decks' cards, names and rank icons, the boss and master countdowns,
 * round banners, replay speed and chat. Server notices arrive in static handlers, which do nothing
 * without a board and pass their data to the live instance. Pvp_Pve stores the mode that
 * SetNextBoss_nt reads later, so it has to run before the first boss notice. Prices live in the
 * label texts: CreatHeroBtn and RefreshCardsGray parse them back and compare them with the points
 * in SpCollect, so changing a label also changes what can be pressed. on_enable and on_disable
 * reset what a battle leaves behind.
 */
#include "battle/UIatking.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "battle/BossDesc.h"
#include "battle/RoundShow.h"
#include "battle/SpCollect.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/Record.h"
#include "core/text/LocalLanguage.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "engine/ui/canvas.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"

using engine::GameObject;
using engine::Log;

// The uses in this code test get() for null, so the HUD also runs when no pages are installed.
engine::Seam<UIatking::Pages> UIatking::pages("battle HUD pages (UIatking::Pages)");

namespace {

// The repeating timers are started and cancelled by these names, so both sides must use the same
// constant.
constexpr const char* kOntime = "Ontime";
constexpr const char* kDashiOntime = "DashiOntime";
constexpr int kResyncSlack = 4;  // seconds the local master countdown may be off before it is reset
constexpr const char* kShakeClip = "SPshake";

engine::ui::Image* ImageOf(GameObject* o) { return o ? o->get_component<engine::ui::Image>() : nullptr; }

void SetText(const engine::Handle<engine::ui::Text>& text, std::string_view s) {
    if (engine::ui::Text* t = text.get()) t->set_text(std::string(s));
}

void SetShown(const engine::Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->set_active(shown);
}

void Click() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
}

// Two-digit minutes and seconds: "0" before minutes of 9 or less, ":0" before seconds of 9 or less.
std::string Clock(int min, int s) {
    // Clock(3, 7) gives "03:07" and Clock(12, 45) gives "12:45".
    std::string out = min <= 9 ? "0" : "";
    out += std::to_string(min);
    out += s > 9 ? ":" : ":0";
    out += std::to_string(s);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void UIatking::awake() {
    engine::SingleInstance<UIatking>::awake();
    mItems.clear();
    NetSession::On<Protocal::battle_hero_lvlup_req::res>(&OnLvlUpAnswer);
    NetSession::On<battle_boss_warning_nt>(&OnBossWarning);
    NetSession::On<battle_great_pvp_rtime>(&OnMasterTime);
    NetSession::On<battle_great_pvp_records_self>(
        [](NetSession*, const battle_great_pvp_records_self& m) { OnMasterScore(true, m.score); });
    NetSession::On<battle_great_pvp_records_other>(
        [](NetSession*, const battle_great_pvp_records_other& m) { OnMasterScore(false, m.score); });
    NetSession::On<Protocal::battle_start_round_nt>(&OnRoundStart);
}

void UIatking::start() {
    // A negative table value is cut to 0 before the cast; -1 would otherwise become 4294967295
    // points. The counter and its shown twin start equal.
    SpCollect::SetCurSp(uint32_t(std::max(0, Ctt::spcount_battle_init())));
    SpCollect::SetCurTextSp(uint32_t(std::max(0, Ctt::spcount_battle_init())));
    // CreatHeroBtn reads the summon price from this label; if none was assigned, the button's
    // first child is taken.
    if (!mBtnCreatHeroSptext)
        if (GameObject* btn = btnCreatHero.get(); btn && btn->child_count() > 0)
            mBtnCreatHeroSptext = btn->child(0)->get_component<engine::ui::Text>();
    // Should start run again, this keeps the listeners from being added twice, which would send
    // two requests for one press.
    if (wired_) return;
    wired_ = true;
    if (GameObject* btn = btnCreatHero.get())
        if (auto* b = btn->get_component<engine::ui::Button>()) b->on_click().add_listener([this] { CreatHeroBtn(); });
    if (engine::ui::Button* b = btnConversation.get())
        b->on_click().add_listener([] {
            Click();
            if (Pages* p = pages.get()) p->OpenEmotes();
        });
    // The listeners copy i, so each card and detail button keeps its own deck index after the loop
    // has ended.
    for (size_t i = 0; i < myHeroSlot.size(); ++i) {
        if (GameObject* card = myHeroSlot[i].get())
            if (TouchDownEL* touch = TouchDownEL::get(card)) touch->onClick = [this, i] { OnCardPress(i); };
        if (engine::ui::Button* b = HeroMes[i].get()) b->on_click().add_listener([this, i] { OnHeroMes(i); });
    }
    if (engine::ui::Button* b = btnExit.get()) b->on_click().add_listener([this] { OnExit(); });
    if (engine::ui::Button* b = Mask_btnexit.get()) b->on_click().add_listener([this] { OnReplayExit(); });
    if (GameObject* bg = timeBg.get())
        if (TouchDownEL* touch = TouchDownEL::get(bg))
            touch->onClick = [] {
                Click();
                if (BossDesc* desc = BossDesc::inst) page::show(desc);
            };
    if (engine::ui::Button* b = Mask_fastForward.get()) b->on_click().add_listener([this] { Mask_fastForwardClick(); });
    if (engine::ui::Button* b = mBtn_conversation_sec.get()) b->on_click().add_listener([this] { OpenConversation(); });
    if (engine::ui::Button* b = mConv_closebtn.get()) b->on_click().add_listener([this] { CloseConversation(); });
    if (GameObject* send = mBtn_send.get())
        if (auto* b = send->get_component<engine::ui::Button>()) b->on_click().add_listener([this] { SendConversation(); });
}

void UIatking::on_enable() {
    SetText(dashidfjf, "0");
    SetText(dashiwfjf, "0");
    if (Pages* p = pages.get()) p->HideLobby();
    // LoseBlood only switches hearts off, so a new battle has to switch them back on here.
    for (const auto& h : mybloodHeart) SetShown(h, true);
    for (const auto& h : enemybloodHeart) SetShown(h, true);
    // With both flags clear the next press gives double speed, which is why the label is set to
    // X2.
    mask_Fast_fir = mask_Fast_sec = false;
    if (engine::ui::Button* fast = Mask_fastForward.get(); fast && fast->game_object()->child_count() > 0)
        if (auto* label = fast->game_object()->child(0)->get_component<engine::ui::Text>()) label->set_text("X2");
    SetShown(mEffect_bosstip, false);
    if (engine::ui::Text* text = NextBossText.get()) text->set_color(gray);
    if (BossDesc* desc = BossDesc::inst) page::hide(desc);
    SetShown(mConversationPage, false);
    SetShown(mEnemyAlert, false);
}

void UIatking::on_disable() {
    // The clock belongs to the world, so a replay left at speed 2 or 4 would otherwise go on
    // speeding up what follows.
    world().clock().set_time_scale(1);
    // OnHeroMes lifts the detail page above the HUD; its usual order is put back here.
    if (UIHeroDetail* detail = UIHeroDetail::inst)
        if (auto* canvas = detail->game_object()->get_component<engine::ui::Canvas>())
            canvas->set_sort_order(UIHeroDetail::kBaseOrder);
    cancel_invoke(kOntime);
    cancel_invoke(kDashiOntime);
    // The chat bubbles were made by SetConversation and are destroyed with the battle; a handle
    // whose object is already gone is skipped.
    for (const auto& item : mItems)
        if (GameObject* g = item.get()) world().destroy(g);
    mItems.clear();
}

void UIatking::update() {
    // Time since the last summon request; CreatHeroBtn compares it with kSummonGap and sets it
    // back to 0.
    t += float(world().clock().delta_time());
    RefreshCardsGray();
}

// ---------------------------------------------------------------- layouts and decks

void UIatking::Pvp_Pve(int type) {
    mType = type;
    SetShown(mBtn_send, type == 2);
    // One call sets the whole layout, so a panel shown by an earlier mode cannot stay behind. An
    // unknown type changes mType and the send button but leaves these panels as they are.
    auto layout = [&](bool dashi, bool round, bool hearts, bool exit, bool timer) {
        SetShown(dashiObj, dashi);
        SetShown(Pve_round_jf, round);
        SetShown(mBloodObj1, hearts);
        SetShown(mBloodObj2, hearts);
        if (engine::ui::Button* b = btnExit.get()) b->game_object()->set_active(exit);
        SetShown(timeBg, timer);
    };
    switch (type) {
        case 1: layout(false, false, true, true, true); break;
        case 2: layout(false, true, false, false, true); break;
        case 3:
            layout(true, false, false, false, false);
            // Zero minutes and seconds also mean "not running" to DashiResync, so the next time
            // notice starts the countdown.
            dashiMin = dashiS = 0;
            SetText(dashiTime, Clock(0, 0));
            break;
        default: break;
    }
}

void UIatking::ShowKind(GameObject* card, uint32_t sid) {
    UIHeroSlot* slot = CardSlot(card);
    if (!slot) return;
    // The id is capped before the cast, since a large unsigned value would turn negative in the
    // int lookup.
    const HeroSD_Record* rec = HeroSD::inst ? HeroSD::inst->find(int(std::min<uint32_t>(sid, INT32_MAX))) : nullptr;
    if (rec) slot->SetData(*rec);
    else slot->heroStaticDatas.reset();
}

// shown can only switch the objects on; false leaves their active state alone. It is needed
// because ApplyLvlUp hides the cost label at the maximum level and a new battle must bring it
// back. enabled acts on the text and icon components, not on their objects.
void UIatking::SetCost(const DeckCard& card, const std::string& text, bool enabled, bool shown) {
    if (engine::ui::Text* t = card.cost.get()) {
        if (shown) t->game_object()->set_active(true);
        t->set_text(text);
        t->set_enabled(enabled);
    }
    if (engine::ui::Image* icon = card.costIcon.get()) {
        if (shown) icon->game_object()->set_active(true);
        icon->set_enabled(enabled);
    }
}

void UIatking::SetRankIcon(const ImageHandle& icon, uint32_t exp) {
    engine::ui::Image* image = icon.get();
    if (!image || !GameMain::inst) return;
    image->set_sprite(GameMain::inst->GetLvlIconByExp(int(std::min<uint32_t>(exp, INT32_MAX))));
}

void UIatking::SetMySlotData(const DataRes& res) {
    SetText(mName, res.data.nick);
    for (size_t i = 0; i < myHeroSlot.size(); ++i) {
        const DeckCard& card = myHeroSlot[i];
        if (!card.get()) continue;
        // A card beyond the end of the deck passes sid 0, which clears it unless the table has a
        // hero 0.
        ShowKind(card.get(), i < res.data.heros.size() ? res.data.heros[i].sid : 0);
        if (engine::ui::Text* lvl = card.lvl.get()) lvl->set_text(LvlLabel(1, false));
        // Cards start at level 1, so the price shown is that of level 2.
        SetCost(card, std::to_string(Ctt::sp_battle_lvlup(2)), true, true);
    }
}

void UIatking::SetEnemySlotData(const EnterRes& res) {
    SetText(eName, res.o_nick);
    // Stops at the shorter of the two lists; further cards are left as they were.
    for (size_t i = 0; i < res.o_heros.size() && i < enemyHeroSlot.size(); ++i) {
        const DeckCard& card = enemyHeroSlot[i];
        if (!card.get()) continue;
        if (engine::ui::Text* lvl = card.lvl.get()) lvl->set_text(LvlLabel(1, false));
        ShowKind(card.get(), res.o_heros[i].sid);
    }
    SetRankIcon(mExpIcon, res.pvpexp);
    SetRankIcon(eExpIcon, res.o_pvpexp);
}

void UIatking::SetEnemySlotData(const RestoreRes& res) {
    const uint64_t own = UILogin::loginRes.pid;
    auto other_cards = [&](const RestoreRes::player& other) {
        for (size_t i = 0; i < other.heros.size() && i < enemyHeroSlot.size(); ++i)
            ShowKind(enemyHeroSlot[i].get(), other.heros[i].sid);
    };
    const bool first = res.player1.pid == own;
    const bool second = !first && res.player2.pid == own;
    // The own side is found by pid. If neither pid matches, player1 is shown as the own side.
    const RestoreRes::player& mine = second ? res.player2 : res.player1;
    const RestoreRes::player& other = second ? res.player1 : res.player2;
    SetText(mName, mine.nick);
    SetText(eName, other.nick);
    SetRankIcon(mExpIcon, mine.exp);
    SetRankIcon(eExpIcon, other.exp);
    other_cards(other);
    // Runs after the names and icons and fills the own cards, which nothing above has touched, and
    // the levels of both decks.
    CheckHero_lvlmax(mine, other);
}

void UIatking::CheckHero_lvlmax(const RestoreRes::player& mine, const RestoreRes::player& other) {
    for (size_t j = 0; j < size_t(kDeck); ++j) {
        if (const DeckCard& card = myHeroSlot[j]; card.get() && j < mine.heros.size()) {
            ShowKind(card.get(), mine.heros[j].sid);
            const uint32_t b = mine.heros[j].blvl;
            engine::ui::Text* lvl = card.lvl.get();
            // The price belongs to the next level: below the maximum, a blvl of 2 shows "+ 2" and
            // the cost of level 3. A level above kMaxLvl matches neither branch and leaves label
            // and cost alone.
            if (b < uint32_t(kMaxLvl)) {
                if (lvl) lvl->set_text(LvlLabel(int(b), true));
                SetCost(card, std::to_string(Ctt::sp_battle_lvlup(int(b) + 1)), true, false);
            } else if (b == uint32_t(kMaxLvl)) {
                if (lvl) lvl->set_text(LvlLabel(kMaxLvl, true));
                // Cost "0" at the maximum level is read back by RefreshCardsGray as "no price", so
                // the card does not turn gray.
                SetCost(card, "0", false, false);
            }
        }
        if (const DeckCard& card = enemyHeroSlot[j]; card.get() && j < other.heros.size()) {
            const uint32_t c = other.heros[j].blvl;
            if (c <= uint32_t(kMaxLvl))
                if (engine::ui::Text* lvl = card.lvl.get()) lvl->set_text(LvlLabel(int(c), true));
        }
    }
}

void UIatking::RestoreReq(const RestoreRes& res) {
    // Sid 0 means that no boss is announced, so timer and icon stay untouched.
    if (res.warning_boss_sid == 0) return;
    // Passing false leaves the boss effect as it is.
    SetNextBoss_nt(res.warning_boss_sid, res.boss_cd, false);
}

// ---------------------------------------------------------------- board calls

void UIatking::LoseBlood(int life, const std::vector<GoHandle>& hearts) {
    // Hearts from index life onwards go off: with three hearts and life 2, only the third. A
    // negative life hides them all, and a life beyond the list hides none.
    const size_t from = life < 0 ? 0 : size_t(life);
    for (size_t i = from; i < hearts.size(); ++i)
        if (GameObject* h = hearts[i].get()) h->set_active(false);
}

// Works as a toggle: the first call shows the tip and schedules this same method, which then finds
// the tip active and hides it.
void UIatking::BossTip() {
    if (GameObject* eff = mEffect_bosstip.get()) eff->set_active(false);
    GameObject* tip = mBossTip.get();
    if (!tip) return;
    if (tip->active_self()) {
        tip->set_active(false);
        return;
    }
    tip->set_active(true);
    invoke("BossTip", kBossTipSeconds, [this] { BossTip(); });
}

// Stops the boss countdown; the master countdown has its own timer and is not touched here.
void UIatking::Result_nt() { cancel_invoke(kOntime); }

void UIatking::SetCreatHeroCost(uint32_t cost) {
    GameObject* btn = btnCreatHero.get();
    GameObject* label = btn ? btn->find("Text") : nullptr;
    if (auto* text = label ? label->get_component<engine::ui::Text>() : nullptr) text->set_text(std::to_string(cost));
}

// ---------------------------------------------------------------- boss timer

void UIatking::SetNextBoss_nt(uint32_t boss_sid, uint32_t cd, bool hideEffect) {
    // In this mode cd is a round number, not seconds, so the ticking stops and the text stays as
    // set.
    if (mType == 2) {
        cancel_invoke(kOntime);
        SetText(NextBossText, "Round" + std::to_string(cd));
    } else if (mType == 1) {
        TimeCutdown(int(std::min<uint32_t>(cd, INT32_MAX)));
        // Cancelled before the restart, or a second notice would leave two timers and the clock
        // would run twice as fast. The direct call takes the first second at once: a cd of 90
        // shows "01:29" straight away.
        cancel_invoke(kOntime);
        Ontime();
        invoke_repeating(kOntime, 1.0, 1.0, [this] { Ontime(); });
    }
    if (hideEffect) SetShown(mEffect_bosstip, false);
    if (engine::ui::Image* icon = NextBossIcon.get()) {
        const MonsterSD_Record* rec = MonsterSD::inst ? MonsterSD::inst->find(int(std::min<uint32_t>(boss_sid, INT32_MAX))) : nullptr;
        // An unknown boss keeps the icon shown before.
        if (rec) icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(rec->bossicon));
    }
}

// 3725 seconds become 1 hour, 2 minutes and 5 seconds.
void UIatking::TimeCutdown(int s) {
    mHour = s / 3600;
    mMin = (s % 3600) / 60;
    mS = s % 60;
}

void UIatking::Ontime() {
    // The tick after zero stops its own timer; the text keeps its last value.
    if (mHour == 0 && mMin == 0 && mS == 0) {
        cancel_invoke(kOntime);
        return;
    }
    if (mS > 0) {
        --mS;
    } else if (mMin > 0) {
        --mMin;
        mS = 59;
    } else {
        // Borrows from the hour: 1:00:00 becomes 0:59:59. Nothing needs drawing, since 59 minutes
        // is above the display limit below.
        --mHour;
        mMin = 59;
        mS = 59;
        return;
    }
    // Above 9 minutes the label is left alone; counting down from 10:00, the first text drawn is
    // "09:59".
    if (mMin > 9) return;
    SetText(NextBossText, Clock(mMin, mS));
    // Tested for equality, so the warning starts once in a countdown, at 00:05. The countdown must
    // begin at 6 seconds or more to get here, because the first second is taken at once.
    if (mMin == 0 && mS == 5) {
        if (engine::ui::Text* text = NextBossText.get())
            if (auto* anim = text->game_object()->get_component<engine::Animation>()) anim->play("bosstext");
        SetShown(mEffect_bosstip, true);
    }
}

void UIatking::DashiResync(uint32_t cd) {
    // One second is taken off, so a cd of 100 gives 99, while 0 stays 0 instead of wrapping
    // around. The cap keeps the int arithmetic below from overflowing.
    const int c = int(std::min<uint32_t>(cd > 0 ? cd - 1 : 0, INT32_MAX / 2));
    const bool running = dashiMin != 0 || dashiS != 0;
    // Small differences are ignored so the clock does not jump. At 01:30, a cd of 93 gives 92,
    // which is 2 off, and is skipped; a cd of 95 gives 94, which is 4 off, and is taken over.
    if (running && std::abs(dashiMin * 60 + dashiS - c) < kResyncSlack) return;
    // A running countdown keeps its timer and just gets new values; a second timer would make it
    // tick twice a second.
    if (!running) invoke_repeating(kDashiOntime, 1.0, 1.0, [this] { DashiOntime(); });
    dashiMin = c / 60;
    dashiS = c % 60;
}

void UIatking::DashiOntime() {
    if (dashiMin > 0) {
        // Borrows from the minute: 02:00 becomes 01:59.
        if (dashiS == 0) {
            --dashiMin;
            dashiS = 59;
        } else {
            --dashiS;
        }
    } else if (dashiS == 0) {
        SetText(dashiTime, Clock(0, 0));
        cancel_invoke(kDashiOntime);
        return;
    } else {
        --dashiS;
    }
    SetText(dashiTime, Clock(dashiMin, dashiS));
}

void UIatking::OnBossWarning(NetSession*, const battle_boss_warning_nt& nt) {
    if (!scenesManager::inst) return;
    if (UIatking* hud = inst) hud->SetNextBoss_nt(nt.boss_sid, nt.cd);
    // The boss panel takes the new boss even when no HUD is live.
    if (BossDesc* desc = BossDesc::inst) desc->SetBossDesc(nt.boss_sid);
}

void UIatking::OnRoundStart(NetSession*, const Protocal::battle_start_round_nt& nt) {
    if (!scenesManager::inst) return;
    if (UIatking* hud = inst) hud->RoundStart(nt);
}

void UIatking::RoundStart(const Protocal::battle_start_round_nt& nt) {
    RoundShow* banner = RoundShow::inst;
    // This reads mCurrentGametype, not mType, and the numbers differ: the round and points mode is
    // 1 here, while its panel is shown for mType 2.
    switch (mCurrentGametype) {
        case 0:
        case 2:
            if (banner) banner->OpenRoundShow(0);
            break;
        case 1:
            if (banner) {
                banner->SetPveTitle(nt.rounds);
                banner->OpenRoundShow(1);
            }
            // Kept outside the banner test, so round and points are updated even without a banner.
            SetText(Pve_round_text, "Round " + std::to_string(nt.rounds));
            SetText(Pve_jf_text, std::to_string(nt.pvepoints));
            break;
        default: break;
    }
}

void UIatking::OnMasterTime(NetSession*, const battle_great_pvp_rtime& nt) {
    if (!scenesManager::inst) return;
    if (UIatking* hud = inst) hud->DashiResync(nt.cd);
}

void UIatking::OnMasterScore(bool own, uint32_t score) {
    if (!scenesManager::inst) return;
    // The two label names differ by one letter: dashiwfjf takes the own score, dashidfjf the other
    // side's.
    if (UIatking* hud = inst) SetText(own ? hud->dashiwfjf : hud->dashidfjf, std::to_string(score));
}

// ---------------------------------------------------------------- replay speed and chat

void UIatking::Mask_fastForwardClick() {
    Click();
    // The two flags step through the speeds 1, 2, 4 and back to 1. The label names the speed that
    // the next press will give, so at speed 2 it reads X4.
    double scale = 1;
    const char* next = "X2";
    if (!mask_Fast_fir) {
        mask_Fast_fir = true;
        scale = 2;
        next = "X4";
    } else if (!mask_Fast_sec) {
        mask_Fast_sec = true;
        scale = 4;
        next = "X1";
    } else {
        mask_Fast_fir = mask_Fast_sec = false;
    }
    world().clock().set_time_scale(scale);
    if (engine::ui::Button* fast = Mask_fastForward.get(); fast && fast->game_object()->child_count() > 0)
        if (auto* label = fast->game_object()->child(0)->get_component<engine::ui::Text>()) label->set_text(next);
}

// Type 2 is an own line and type 1 one from the other side, which also opens the short alert;
// other types are ignored.
void UIatking::SetConversation(int type, const std::string& content) {
    if (type != 1 && type != 2) return;
    GameObject* list = mScrollView.get();
    GameObject* bubble = list ? world().service<engine::Resources>().instantiate(type == 2 ? talk_mine : talk_other, list) : nullptr;
    if (bubble) {
        // Remembered so that on_disable can destroy the bubble.
        mItems.emplace_back(bubble);
        if (bubble->child_count() > 0 && bubble->child(0)->child_count() > 0)
            if (auto* text = bubble->child(0)->child(0)->get_component<engine::ui::Text>()) text->set_text(content);
    }
    if (type != 1) return;
    GameObject* alert = mEnemyAlert.get();
    if (!alert) return;
    if (alert->child_count() > 0)
        if (auto* text = alert->child(0)->get_component<engine::ui::Text>()) text->set_text(content);
    alert->set_active(true);
    // A second message inside the display time would otherwise be hidden early by the first one's
    // timer.
    cancel_invoke("HideAlert");
    invoke("HideAlert", kEnemyAlertSeconds, [this] { HideAlert(); });
}

void UIatking::HideAlert() { SetShown(mEnemyAlert, false); }

void UIatking::OpenConversation() {
    Click();
    // Emptied on opening, so a draft left when the page was closed does not come back.
    if (engine::ui::InputField* input = mConv_text.get()) input->set_text("");
    SetShown(mConversationPage, true);
}

void UIatking::CloseConversation() {
    Click();
    SetShown(mConversationPage, false);
}

void UIatking::SendConversation() {
    engine::ui::InputField* input = mConv_text.get();
    if (!input) return;
    // Empty text is not sent. No bubble is added here; SetConversation does that.
    if (!input->text().empty()) {
        battle_conv_req req;
        req.content = input->text();
        Servers::SendMsg(req);
    }
    input->set_text("");
}

// ---------------------------------------------------------------- buttons

void UIatking::CreatHeroBtn() {
    const bool replay = GameMain::inst && GameMain::inst->mPlaymovie;
    // Too few shown points or a running replay end the call without a request or a click sound. A
    // label that is no number counts as price 0 and does not hold the press back.
    if (int(SpCollect::CurTextSp()) < LabelValue(mBtnCreatHeroSptext.get()) || replay) return;
    // Limits how often requests go out; a press that comes too soon still clicks but sends
    // nothing.
    if (t > kSummonGap) {
        Protocal::battle_rand_hero_req req;
        Servers::SendMsg(req);
        t = 0;
    }
    Click();
}

void UIatking::OnCardPress(size_t i) {
    if (i >= myHeroSlot.size()) return;
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayHeroFLevelUpSound();
    Protocal::battle_hero_lvlup_req req;
    // The price is not checked here: RefreshCardsGray stops a gray card's image from taking
    // touches, and the answer can still report a shortage as error 1. A card without a slot sends
    // 0.
    req.hero_sid = uint32_t(std::max(0, CardKind(myHeroSlot[i].get())));
    Servers::SendMsg(req);
}

void UIatking::OnHeroMes(size_t i) {
    Click();
    if (i >= myHeroSlot.size()) return;
    const int kind = CardKind(myHeroSlot[i].get());
    const HeroSD_Record* rec = HeroSD::inst ? HeroSD::inst->find(kind) : nullptr;
    UIHeroDetail* detail = UIHeroDetail::inst;
    if (!rec || !detail) return;
    // The page needs a hero entry, so one is built from the card's kind; cards and level come from
    // the heroes page and keep their defaults when that page does not exist.
    Protocal::hero_pd pd;
    pd.sid = uint32_t(kind);
    if (UIheromainpage* heroes = UIheromainpage::instance) {
        pd.cards = heroes->FindHeroCards(pd.sid);
        pd.lvl = heroes->FindHeroLvl(pd.sid);
    }
    detail->SetData(pd, *rec);
    // Over the HUD, its round banners and the boss panel, so nothing of the battle covers the page.
    if (auto* canvas = detail->game_object()->get_component<engine::ui::Canvas>()) canvas->set_sort_order(kDetailOrder);
    page::show(detail);
    if (GameObject* slot = detail->mtSlot.get())
        if (auto* widget = slot->get_component<UIHeroSlot>()) widget->SetData(std::optional<Protocal::hero_pd>(pd));
    // The lower page is closed together with its flag, so that the two agree when the page is used
    // again.
    if (GameObject* down = detail->downPage.get()) down->set_active(false);
    detail->OpenDownPage = false;
}

void UIatking::OnExit() {
    Click();
    TipsAlert::OpenTips(LocalLanguage::L("是否退出？"), false);
}

void UIatking::OnReplayExit() {
    Click();
    // The flag tells the two questions apart: true for leaving a replay, false for leaving a
    // battle.
    TipsAlert::OpenTips(LocalLanguage::L("是否退出当前视频？"), true);
}

// ---------------------------------------------------------------- cards

void UIatking::RefreshCardsGray() {
    const int sp = int(std::min<uint32_t>(SpCollect::CurSp(), INT32_MAX));
    for (const auto& handle : myHeroSlot) {
        GameObject* card = handle.get();
        if (!card) continue;
        const int cost = LabelValue(handle.cost.get());
        // Cost 0 stands for "no price" and does not gray the card. Equal points are enough: with
        // cost 40, 39 points gray the card and 40 do not.
        const bool gray = cost != 0 && sp < cost;
        engine::ui::Image* image = ImageOf(card);
        engine::ui::Image* first = handle.picture.get();
        for (engine::ui::Image* img : {image, first}) {
            if (!img) continue;
            // This runs on each update, so the material is set only on a change. Going back
            // removes just the gray material and leaves another one in place.
            const bool has = img->material() == mBlackWhiteMaterial;
            if (gray && !has && mBlackWhiteMaterial) img->set_material(mBlackWhiteMaterial);
            if (!gray && has) img->set_material(nullptr);
        }
        // A gray card's image takes no touches, which keeps OnCardPress from sending a request
        // that cannot be paid.
        if (image) image->set_raycast_target(!gray);
    }
}

void UIatking::OnLvlUpAnswer(NetSession*, const Protocal::battle_hero_lvlup_req::res& res) {
    if (!scenesManager::inst) return;
    if (UIatking* hud = inst) {
        hud->ApplyLvlUp(res);
    } else if (res.error != 0) {
        if (const std::string text = LvlUpErrorText(res.error); !text.empty()) MessageAlert::Show(LocalLanguage::L(text));
    }
}

void UIatking::ApplyLvlUp(const Protocal::battle_hero_lvlup_req::res& res) {
    if (res.error != 0) {
        if (const std::string text = LvlUpErrorText(res.error); !text.empty()) MessageAlert::Show(LocalLanguage::L(text));
        return;
    }
    if (res.who != 0 && res.who != 1) return;
    const int kind = int(std::min<uint32_t>(res.hero_sid, INT32_MAX));
    const int lvl = int(std::min<uint32_t>(res.lvl, INT32_MAX));
    const bool max = res.lvl == uint32_t(kMaxLvl);
    if (res.who == 1) {
        for (const auto& handle : myHeroSlot) {
            GameObject* card = handle.get();
            // The loop goes on after a match, so each card that holds this kind is updated.
            if (!card || CardKind(card) != kind) continue;
            if (engine::ui::Text* label = handle.lvl.get()) label->set_text(LvlLabel(lvl, false));
            if (max) {
                if (engine::ui::Text* cost = handle.cost.get()) {
                    // The whole label object is hidden, not just its text; SetMySlotData switches
                    // it on again for the next battle.
                    cost->game_object()->set_active(false);
                    cost->set_text("0");
                }
            } else if (engine::ui::Text* cost = handle.cost.get()) {
                // The new price is that of the level after the one just reached: level 3 shows the
                // cost of level 4.
                cost->set_text(std::to_string(Ctt::sp_battle_lvlup(lvl + 1)));
            }
            if (auto* anim = card->get_component<engine::Animation>()) anim->play(kShakeClip);
        }
        // The answer carries the points left, so both counters are replaced, not reduced by the
        // cost.
        SpCollect::SetCurSp(res.sp);
        SpCollect::SetCurTextSp(res.sp);
    } else {
        for (const auto& handle : enemyHeroSlot) {
            GameObject* card = handle.get();
            if (!card || CardKind(card) != kind) continue;
            if (engine::ui::Text* label = handle.lvl.get()) label->set_text(LvlLabel(lvl, false));
        }
    }
    // Runs for both sides, even when no card matched, so the board shows the level-up on its own.
    if (scenesManager* sm = scenesManager::inst) sm->LvlUpeff(kind, int(res.who));
}

// An unknown code gives an empty text, and the callers then show no message. The callers also pass
// the text through LocalLanguage::L.
std::string UIatking::LvlUpErrorText(uint32_t error) {
    switch (error) {
        case 1: return "能量不足";
        case 2: return "玩家不在房间中";
        case 3: return "找不到英雄";
        case 4: return "等级已达上限";
        default: return {};
    }
}

// ---------------------------------------------------------------- helpers

UIHeroSlot* UIatking::CardSlot(const GameObject* card) {
    if (!card) return nullptr;
    // The card's own component wins over one found in its children.
    if (auto* slot = card->get_component<UIHeroSlot>()) return slot;
    return card->get_component_in_children<UIHeroSlot>(true);
}

int UIatking::CardKind(const GameObject* card) {
    const UIHeroSlot* slot = CardSlot(card);
    // A card without a slot counts as kind 0.
    return slot ? slot->HeroId() : 0;
}

std::string UIatking::LvlLabel(int lvl, bool restored) {
    if (lvl == kMaxLvl) return "MAX";
    // Below the maximum, level 2 reads "+2" during play and "+ 2" after a restore.
    return (restored ? "+ " : "+") + std::to_string(lvl);
}

int UIatking::LabelValue(const engine::ui::Text* text) {
    if (!text) return 0;
    const std::string& s = text->text();
    int v = 0;
    // Reads the leading digits: "12a" gives 12. Empty text, a leading space or plus sign, and a
    // number too large for int give 0, which RefreshCardsGray takes as "no price".
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    (void)ptr;
    return ec == std::errc{} ? v : 0;
}
