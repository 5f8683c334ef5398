// The activity tab page, the arena's pick page and the arena page.
#include <algorithm>
#include <charconv>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/data/Ctt.h"
#include "core/data/RandomHeroSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIheromainpage.h"
#include "social/ActivityTabPage.h"
#include "social/UIBattleRandFight.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;

namespace {

void Click() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
}
void Toast(const char* text) { MessageAlert::Show(LocalLanguage::L(text)); }
// Null and destroyed objects are skipped, so callers can pass a child or a panel without checking
// it first.
void SetShown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}
// Looked up afresh at each use and never kept, because the channel object can be missing or
// already destroyed; callers treat null as "no ads and no remote config".
channel* bridge() { return channel::inst && channel::inst->alive() ? channel::inst : nullptr; }

// Null when the hero table is not loaded or has no such id. The pages treat that result like an
// empty slot.
const HeroSD::Record* hero(uint32_t sid) { return HeroSD::inst ? HeroSD::inst->find(int(sid)) : nullptr; }

// A constant's value in its shortest decimal form (20, 2.5).
std::string Constant(int id) {
    const float v = Ctt::Get(id);
    char buf[32];
    // With no precision given, to_chars picks the shortest text that reads back as the same float,
    // so 20.0 gives "20" without a trailing ".0". It writes no terminating zero, which is why the
    // string is cut at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Types other than 1 and 2 share the card picture, so the hero rewards (3 to 6 in OnClaim) need no
// case of their own.
std::string RewardIcon(int rt) { return kit::icon_path(rt == 1 ? "coin" : rt == 2 ? "gem" : "cards"); }

// A tile of the activity page: a picture with its name, scaled a little while pressed.
GameObject* Tile(GameObject* parent, const char* name, const char* icon, const char* label, engine::Vec2 pos) {
    engine::ui::Image* frame = widgets::image(parent, name, {880, 300}, pos, {1, 0.95f, 0.82f, 1});
    GameObject* tile = frame->game_object();
    widgets::image(tile, "icon", {220, 220}, {-280, 0})->set_sprite(
        tile->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(icon)));
    kit::label(tile, "label", label, {500, 90}, {140, 0}, kit::kTitleSize)->set_color(kit::palette::kInk);
    // Only the press and release handlers are set here. onClick stays free for the page, which
    // fetches the same TouchDownEL from the tile and adds its own action.
    TouchDownEL* touch = TouchDownEL::get(tile);
    touch->onDown = [tile] { tile->set_local_scale({UIspecialMainpage::kPressScale, UIspecialMainpage::kPressScale, 1}); };
    touch->onUp = [tile] { tile->set_local_scale({1, 1, 1}); };
    return tile;
}

}  // namespace

// ---- the activity page ----

void UIspecialMainpage::awake() {
    engine::SingleInstance<UIspecialMainpage>::awake();
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 10);
    kit::Panel panel = kit::panel(root, "panel", "活动", {960, 1300}, {0, 60}, {.closable = false});
    GameObject* c = panel.content;
    RandFightPage = Tile(c, "RandFightPage", "arena", "随机竞技场", {0, 380});
    kit::label(RandFightPage, "reset", "重置", {140, 50}, {-10, -100}, kit::kSmallSize)->set_color(kit::palette::kSoil);
    mTime_hour = kit::counter(RandFightPage, "mTime_hour", "timer", {150, 50}, {140, -100}).value;
    kit::label(RandFightPage, "h", "小时", {90, 50}, {250, -100}, kit::kSmallSize)->set_color(kit::palette::kSoil);
    mTime_minutes = kit::label(RandFightPage, "mTime_minutes", "", {70, 50}, {320, -100}, kit::kSmallSize, false);
    mTime_minutes->set_color(kit::palette::kInk);
    kit::label(RandFightPage, "m", "分钟", {90, 50}, {390, -100}, kit::kSmallSize)->set_color(kit::palette::kSoil);
    RandFightShuoming_btn = kit::icon_button(RandFightPage, "RandFightShuoming_btn", "notice", {80, 80}, {390, 100}).button;
    mNewhandRewards = Tile(c, "mNewhandRewards", "signin", "每日签到", {0, 40});
    // No onClick is ever set for this tile: it shrinks under the finger like the others but leads
    // nowhere.
    mPlantsSpace = Tile(c, "mPlantsSpace", "events", "敬请期待", {0, -300});
    // The close button does not hide this panel by itself. The listener on RF_btn_close does it,
    // so that the panel and GameMain::mSecPage change together.
    kit::Panel rules = kit::panel(root, "RandFightShuoming", "随机竞技场规则", {900, 900}, {}, {.close_hides = false});
    RandFightShuoming = rules.root;
    RF_btn_close = rules.close;
    kit::label(rules.content, "text", "从三名随机英雄中挑选五名组成队伍，最多进行九场战斗。每胜一场解锁一份奖励，失败后可复活继续，竞技场到时重置。",
               {800, 600})->set_color(kit::palette::kInk);
    RandFightShuoming->set_active(false);

    TouchDownEL::get(RandFightPage)->onClick = [this] {
        Click();
        OpenArena();
    };
    TouchDownEL::get(mNewhandRewards)->onClick = [] {
        Click();
        // pages is empty until someone installs the page hooks; a tap before that only makes the
        // click sound.
        if (UIBattleRandFight::Pages* p = UIBattleRandFight::pages.get()) p->show_signin();
    };
    RandFightShuoming_btn->on_click().add_listener([this] {
        // The flag stays set while the rules are open. The close button and the back key in
        // update() each clear it together with hiding the panel.
        GameMain::mSecPage = true;
        RandFightShuoming->set_active(true);
    });
    RF_btn_close->on_click().add_listener([this] {
        GameMain::mSecPage = false;
        RandFightShuoming->set_active(false);
    });
    // The handler captures nothing and goes through inst, because the registration belongs to the
    // session and not to this object. An answer that comes when there is no page is dropped.
    NetSession::On<get_rand_arena_datas_req::res>([](NetSession*, const get_rand_arena_datas_req::res& state) {
        if (inst) inst->OnState(state);
    });
}

void UIspecialMainpage::on_enable() {
    // Asked a frame later: a page shown only on the way to the arena page (which asks itself) asks nothing.
    invoke("Ask", 0, [] { Servers::SendMsg<get_rand_arena_datas_req>(); });
    SetShown(RandFightShuoming, false);
}

void UIspecialMainpage::on_disable() {
    // Pairs with the delayed call in on_enable: when the page is hidden again before that call
    // runs, no request goes out.
    cancel_invoke("Ask");
    SetShown(RandFightShuoming, false);
}

void UIspecialMainpage::update() {
    // With the rules closed the back key is left alone here, so this page never hides itself on
    // it.
    if (!RandFightShuoming || !RandFightShuoming->active_self()) return;
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    RandFightShuoming->set_active(false);
    GameMain::mSecPage = false;
}

// Splits whole minutes into the two texts without padding: 135 shows 2 and 15, 125 shows 2 and 5.
void UIspecialMainpage::SetResetTime(int minutes) {
    mTime_hour->set_text(std::to_string(minutes / 60));
    mTime_minutes->set_text(std::to_string(minutes % 60));
}

void UIspecialMainpage::OpenArena() {
    // The choice rests on the pick page's slots, which OnState fills even while that page is
    // hidden. Before the state has arrived, it reflects whatever the slots hold.
    const UIsuijiCheckHero* pick = UIsuijiCheckHero::inst;
    if (pick && pick->AllPicked()) page::show(UIBattleRandFight::inst);
    else page::show(UIsuijiCheckHero::inst);
    // Hiding this page runs on_disable, which also cancels a state request still waiting for its
    // frame.
    page::hide(this);
}

void UIspecialMainpage::OnState(const get_rand_arena_datas_req::res& state) {
    // Despite its name, reset_cd_h is used as minutes: a value of 150 shows as 2 hours 30 minutes.
    SetResetTime(int(state.reset_cd_h));
    // Both pages are filled from one answer, shown or not, so that OpenArena can decide at once
    // and the page it opens already has its content.
    if (UIsuijiCheckHero* pick = UIsuijiCheckHero::inst) pick->SetData(state);
    if (UIBattleRandFight* arena = UIBattleRandFight::inst) arena->SetData(state);
    engine::Log::info("arena: ", state.wt, " wins, fail ", state.fail, ", rewards ", state.ra_rewards, ", picked ",
                      std::count_if(state.heros.begin(), state.heros.end(), [](uint32_t h) { return h != 0; }));
}

// ---- the pick page ----

void UIsuijiCheckHero::awake() {
    engine::SingleInstance<UIsuijiCheckHero>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 31);
    // The panel does not hide itself on close, since leaving this page also has to bring the
    // activity page back; the listener on close does both.
    kit::Panel panel = kit::panel(root, "panel", "挑选英雄", {1000, 1400}, {}, {.close_hides = false});
    close = panel.close;
    GameObject* c = panel.content;
    kit::label(c, "team", "我的队伍", {400, 60}, {0, 560})->set_color(kit::palette::kSoil);
    // Five slots 180 apart and centred on the panel: index 0 lies at x -360, index 2 at 0, index 4
    // at 360.
    for (size_t i = 0; i < 5; ++i)
        mAllSelectRightHeros[i] = UIHeroSlot::Make(c, "pick" + std::to_string(i), {160, 160}, {-360 + 180.0f * float(i), 420}, 0, 0);
    kit::label(c, "choose", "选择一名英雄", {500, 60}, {0, 230})->set_color(kit::palette::kSoil);
    for (size_t i = 0; i < 3; ++i) {
        const float x = -300 + 300.0f * float(i);
        mSelectHeros[i] = UIHeroSlot::Make(c, "cand" + std::to_string(i), {240, 240}, {x, 40}, 0, 0);
        // A clear cover over the card takes its taps (the card's own taps belong to its type).
        mSelectheroObj[i] = widgets::image(mSelectHeros[i]->game_object(), "pick", {240, 240}, {}, {1, 1, 1, 0})->game_object();
        TouchDownEL::get(mSelectheroObj[i])->onClick = [i] {
            Click();
            rand_arena_select_hero_req req;
            // The server gets the candidate's place (0 to 2), not the hero's id, so the cards must
            // stay in the order of heros_for_rand.
            req.idx_selected = uint32_t(i);
            Servers::SendMsg(req);
        };
        btn_HeroInformation[i] = kit::labelled_button(c, "info" + std::to_string(i), "详情", {200, 80}, {x, -150}, kit::Tone::Info, "detail").button;
        btn_HeroInformation[i]->on_click().add_listener([this, i] { ShowInformation(i); });
        // A card stays hidden until a state or an answer names a hero for it.
        mSelectHeros[i]->game_object()->set_active(false);
    }
    // Data version 2 sells the refresh for diamonds, with constant 25 as the price on the button;
    // other versions offer an ad. The click handler below tests the same version, so the label and
    // the action agree.
    const bool diamonds = Ctt::data_version() == 2;
    kit::LabelButton refresh = kit::labelled_button(c, "btn_refresh", diamonds ? Constant(25) : "看广告刷新", {360, 110},
                                                    {-200, -400}, kit::Tone::Info, diamonds ? "gem" : "ad");
    btn_refresh = refresh.button;
    btn_adRefresh = kit::labelled_button(c, "btn_adRefresh", "看广告刷新", {360, 110}, {200, -400}, kit::Tone::Info, "ad").button;
    btn_adRefresh->game_object()->add_component<randherobtn>();
    btn_refresh->on_click().add_listener([] {
        if (Ctt::data_version() == 2) {
            // The same request type under a second message id. Both forms are answered by
            // ad_refresh_select_heros_req::res and end in OnRefresh.
            Servers::SendMsg<ad_refresh_select_heros_req, ad_refresh_select_heros_req::diamond_id>();
        } else if (channel* b = bridge()) {
            // The request is sent from the callback given to ShowAd, not by the tap itself.
            // Without a live channel nothing is sent.
            b->ShowAd([] { Servers::SendMsg<ad_refresh_select_heros_req>(); }, "", "");
        }
    });
    btn_adRefresh->on_click().add_listener([] {
        if (channel* b = bridge()) b->ShowAd([] { Servers::SendMsg<ad_refresh_select_heros_req>(); }, "随机竞技场", "刷新英雄");
        GameMain::ReportAdStart("随机竞技场刷新英雄");
    });
    close->on_click().add_listener([this] {
        Click();
        page::hide(this);
        page::show(UIspecialMainpage::inst);
    });
    NetSession::On<rand_arena_select_hero_req::res>([](NetSession*, const rand_arena_select_hero_req::res& res) {
        if (inst) inst->OnPick(res);
    });
    NetSession::On<ad_refresh_select_heros_req::res>([](NetSession*, const ad_refresh_select_heros_req::res& res) {
        if (inst) inst->OnRefresh(res);
    });
}

void UIsuijiCheckHero::on_enable() {
    GameMain::mSecPage = true;
    // Config value 1 takes the ad button away. ShowRefresh respects the same setting and brings
    // the button back only for value 0 or when there is no channel.
    if (channel* b = bridge(); b && b->cur_config.adBtn == 1) SetShown(btn_adRefresh->game_object(), false);
}

void UIsuijiCheckHero::on_disable() { GameMain::mSecPage = false; }

void UIsuijiCheckHero::update() {
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    page::hide(this);
    page::show(UIspecialMainpage::inst);
}

// A slot counts as picked when its own object is active; SetData and RefreshMyheros switch each
// slot by whether its hero was found. The slot's own flag is read, so the answer does not depend
// on this page being shown.
bool UIsuijiCheckHero::AllPicked() const {
    return std::all_of(mAllSelectRightHeros.begin(), mAllSelectRightHeros.end(),
                       [](const UIHeroSlot* s) { return s && s->game_object()->active_self(); });
}

void UIsuijiCheckHero::ShowRefresh(uint32_t ad_times) {
    // Three refreshes still leave the buttons up; a count of 4 or more hides both.
    if (ad_times > 3) {
        SetShown(btn_refresh->game_object(), false);
        SetShown(btn_adRefresh->game_object(), false);
        return;
    }
    SetShown(btn_refresh->game_object(), true);
    if (channel* b = bridge(); !b || b->cur_config.adBtn == 0) SetShown(btn_adRefresh->game_object(), true);
}

void UIsuijiCheckHero::SetData(const get_rand_arena_datas_req::res& state) {
    for (size_t i = 0; i < 5; ++i) {
        // Id 0 means an empty place. An id without a record ends the same way: the slot goes
        // inactive and AllPicked stays false.
        const HeroSD::Record* r = state.heros[i] ? hero(state.heros[i]) : nullptr;
        if (r) mAllSelectRightHeros[i]->SetData(*r);
        mAllSelectRightHeros[i]->game_object()->set_active(r != nullptr);
    }
    for (size_t i = 0; i < 3; ++i) {
        const HeroSD::Record* r = state.heros_for_rand[i] ? hero(state.heros_for_rand[i]) : nullptr;
        // An empty candidate is skipped, not cleared, so the card keeps the hero and the
        // visibility it had.
        if (!r) continue;
        mSelectHeros[i]->SetData(*r);
        // The card needs both halves, the static record and this growth data; ShowInformation does
        // nothing when either is missing. The level is the record's olevel but at least 1, so an
        // olevel of 0 gives level 1.
        mSelectHeros[i]->SetData(Protocal::hero_pd{state.heros_for_rand[i], uint32_t(std::max(r->olevel, 1)), 1});
        mSelectHeros[i]->game_object()->set_active(true);
    }
    ShowRefresh(state.ad_times);
}

// Takes the whole team after a pick, not just the new hero, so the slots match the server even if
// an earlier answer was lost.
void UIsuijiCheckHero::RefreshMyheros(const std::array<uint32_t, 5>& ids) {
    for (size_t i = 0; i < 5; ++i) {
        const HeroSD::Record* r = ids[i] ? hero(ids[i]) : nullptr;
        if (r) {
            mAllSelectRightHeros[i]->SetData(*r);
            mAllSelectRightHeros[i]->SetData(Protocal::hero_pd{ids[i], kCandidateLevel, 1});
        }
        mAllSelectRightHeros[i]->game_object()->set_active(r != nullptr);
    }
}

void UIsuijiCheckHero::RefreshSelectHeros(const std::array<uint32_t, 3>& ids) {
    for (size_t i = 0; i < 3; ++i) {
        const HeroSD::Record* r = ids[i] ? hero(ids[i]) : nullptr;
        if (!r) continue;
        mSelectHeros[i]->SetData(*r);
        mSelectHeros[i]->SetData(Protocal::hero_pd{ids[i], kCandidateLevel, 1});
        mSelectHeros[i]->game_object()->set_active(true);
    }
}

void UIsuijiCheckHero::OnPick(const rand_arena_select_hero_req::res& res) {
    // Error 2 skips the refresh of the cards and goes straight on to the arena with the team this
    // page already holds.
    if (res.err == 2) {
        GoToArena();
        return;
    }
    if (res.err == 1) Toast("候选英雄为空");
    if (res.err != 0) return;
    // Takes over the server's count, from which OnRefresh goes on counting.
    refresh_count = res.ad_times;
    RefreshMyheros(res.herosid);
    RefreshSelectHeros(res.heros_for_rand);
    ShowRefresh(res.ad_times);
    engine::Log::info("arena: picked hero ", *std::find_if(res.herosid.rbegin(), res.herosid.rend(), [](uint32_t h) { return h != 0; }));
    // The fifth place being filled marks the team as complete. This must come after
    // RefreshMyheros, because GoToArena lets the arena copy its heroes from these slots.
    if (res.herosid[4] != 0) GoToArena();
}

void UIsuijiCheckHero::OnRefresh(const ad_refresh_select_heros_req::res& res) {
    if (res.err == 1) Toast("钻石不够");
    if (res.err != 0) return;
    RefreshSelectHeros(res.heros_for_rand);
    // An unchanged diamond balance means the refresh was paid with an ad, so only then is a
    // successful ad reported. The comparison comes before the bar receives the new balance;
    // afterwards the two numbers could no longer be told apart.
    if (int(res.diamond) == Playerdata::Keys)
        if (GameMain* main = GameMain::inst) main->ReportAd("随机竞技场", "刷新英雄", "成功");
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Set{int(res.diamond)});
    // This answer is not used for a count, so the page adds one itself for each accepted refresh
    // and hides both buttons once kRefreshes is reached.
    if (++refresh_count >= kRefreshes) {
        SetShown(btn_refresh->game_object(), false);
        SetShown(btn_adRefresh->game_object(), false);
    }
}

void UIsuijiCheckHero::GoToArena() {
    // Hidden before the arena is shown: on_disable here clears GameMain::mSecPage and the arena's
    // on_enable sets it, so the other order could leave the flag false under an open arena.
    page::hide(this);
    page::show(UIBattleRandFight::inst);
    // No state comes with a pick answer, so the arena is filled from this page's slots by the
    // SetData without arguments.
    if (UIBattleRandFight* arena = UIBattleRandFight::inst) arena->SetData();
}

void UIsuijiCheckHero::ShowInformation(size_t i) {
    UIHeroSlot* card = mSelectHeros[i];
    // A card that has not yet received both its record and its growth data has nothing to show.
    if (!card->heroGrowupDatas || !card->heroStaticDatas) return;
    UIHeroDetail* detail = UIHeroDetail::inst;
    if (!detail) return;
    detail->SetData(*card->heroGrowupDatas, *card->heroStaticDatas);
    page::show(detail);
    if (GameObject* own = detail->mtSlot.get())
        if (auto* slot = own->get_component<UIHeroSlot>()) slot->SetData(card->heroGrowupDatas);
    if (GameObject* down = detail->downPage.get()) down->set_active(false);
    detail->ChangeDownPageHideorShow(false);
}

// ---- the arena page ----

void UIBattleRandFight::awake() {
    engine::SingleInstance<UIBattleRandFight>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 31);
    kit::Panel panel = kit::panel(root, "panel", "随机竞技场", {1000, 1500}, {}, {.close_hides = false});
    btn_return = panel.close;
    GameObject* c = panel.content;
    for (size_t i = 0; i < 5; ++i)
        mHeroGroup[i] = UIHeroSlot::Make(c, "hero" + std::to_string(i), {160, 160}, {-360 + 180.0f * float(i), 540}, 0, 0);
    kit::label(c, "wins", "胜场", {160, 60}, {-360, 360})->set_color(kit::palette::kSoil);
    mWinNum = kit::counter(c, "mWinNum", "trophy", {180, 64}, {-200, 360}).value;
    kit::ProgressBar bar = kit::progress_bar(c, "mSlider", {600, 44}, {0, 270}, false);
    mSliderFill = bar.fill;
    mWinTip = kit::label(c, "mWinTip", "", {140, 50}, {380, 270}, kit::kBodySize, false);
    mWinTip->set_color(kit::palette::kInk);
    auto& resources = world().service<engine::Resources>();
    for (int i = 0; i < kRewards; ++i) {
        // Five tiles to a row: index 6 falls in column 1 of the second row, at x -180 and y -140.
        const float x = -360 + 180.0f * float(i % 5), y = 100 - 240.0f * float(i / 5);
        GameObject* r = widgets::image(c, "reward" + std::to_string(i), {160, 200}, {x, y}, {1, 1, 1, 0.9f})->game_object();
        const RandomHeroSD::Record* rec = RandomHeroSD::inst && size_t(i) < RandomHeroSD::inst->records.size()
                                              ? &RandomHeroSD::inst->records[size_t(i)] : nullptr;
        // Without a reward record the coin picture stands in, so the page can be built before the
        // table is loaded.
        widgets::image(r, "icon", {110, 110}, {0, 20})->set_sprite(resources.load<engine::Sprite>(RewardIcon(rec ? rec->rt : 1)));
        // The order of creation matters: SetData and OnClaim reach "taken" as child 1 and SetData
        // reaches the lock as child 2, with the icon as child 0. A new child belongs after these.
        kit::label(r, "taken", "已领取", {150, 50}, {0, -60}, kit::kSmallSize)->set_color(kit::palette::kLeaf);
        GameObject* lock = widgets::image(r, "lock", {160, 200}, {}, kit::palette::kDim)->game_object();
        kit::label(lock, "wins", std::to_string(i + 1) + "胜", {150, 50}, {0, -60}, kit::kSmallSize, false);
        TouchDownEL::get(r)->onClick = [this, i] { OnRewardTap(i); };
        mRewards[size_t(i)] = r;
    }
    mTipAlert = widgets::image(c, "mTipAlert", {240, 90}, {0, -380}, kit::palette::kToast)->game_object();
    // SetTipAlert finds the picture as child 0 and the count as child 1, so these two keep their
    // order.
    widgets::image(mTipAlert, "icon", {64, 64}, {-70, 0});
    kit::label(mTipAlert, "count", "", {130, 60}, {40, 0}, kit::kBodySize, false);
    mTipAlert->set_active(false);
    btn_Start = kit::labelled_button(c, "btn_Start", "开始战斗", {480, 130}, {0, -560}, kit::Tone::Action, "arena").button;
    const bool diamonds = Ctt::data_version() == 2;
    // Lies exactly where btn_Start does, so the two must not be shown together; SetData and
    // OnRetry switch them as a pair.
    btn_LookLG = kit::labelled_button(c, "btn_LookLG", diamonds ? Constant(24) : "看广告刷新", {480, 130}, {0, -560},
                                      kit::Tone::Reward, diamonds ? "gem" : "ad").button;
    btn_LookLG->game_object()->set_active(false);
    btn_LookLG->game_object()->add_component<randfightbtn>();
    btn_Start->on_click().add_listener([] {
        Click();
        TipsAlert::Pipei(2);
        if (Pages* p = pages.get()) p->start_battle();
    });
    btn_return->on_click().add_listener([this] {
        Click();
        page::show(UIspecialMainpage::inst);
        page::hide(this);
    });
    btn_LookLG->on_click().add_listener([this] { Retry(); });
    NetSession::On<ra_recv_reward_req::res>([](NetSession*, const ra_recv_reward_req::res& res) {
        if (inst) inst->OnClaim(res);
    });
    NetSession::On<ad_re_fight_req::res>([](NetSession*, const ad_re_fight_req::res& res) {
        if (inst) inst->OnRetry(res);
    });
}

void UIBattleRandFight::on_enable() { GameMain::mSecPage = true; }

void UIBattleRandFight::on_disable() {
    SetShown(mTipAlert, false);
    GameMain::mSecPage = false;
}

void UIBattleRandFight::update() {
    // Runs before the back key test, whose early return would otherwise stop the bar in nearly
    // every frame.
    MoveSlider();
    // Over the hero details the back key is theirs.
    if (!world().service<engine::ui::Input>().back_pressed() || page::shown(UIHeroDetail::inst)) return;
    page::show(UIspecialMainpage::inst);
    page::hide(this);
}

void UIBattleRandFight::SetData(const get_rand_arena_datas_req::res& s) {
    Wintimes = int(s.wt);
    mWinNum->set_text(std::to_string(s.wt));
    // Only the last win animates; after a reset (0 wins) the bar starts again from empty.
    if (s.wt == 0 || winLasttimes < float(s.wt) - 1) winLasttimes = float(int64_t(s.wt) - 1);
    mWinTip->set_text(std::to_string(s.wt) + "/9");
    // A place whose hero is empty or unknown keeps the card it had.
    for (size_t i = 0; i < 5; ++i)
        if (const HeroSD::Record* r = s.heros[i] ? hero(s.heros[i]) : nullptr) mHeroGroup[i]->SetData(*r);
    for (int i = 0; i < kRewards; ++i) {
        // ra_rewards has one bit per reward, set once it is claimed: a value of 5 marks rewards 0
        // and 2 as taken.
        SetShown(mRewards[size_t(i)]->child(1), (s.ra_rewards >> i) & 1u);
        // Reward i opens at i + 1 wins. With 3 wins, tiles 0 to 2 lose their lock and tile 3 keeps
        // it.
        SetShown(mRewards[size_t(i)]->child(2), uint32_t(i) >= s.wt);
    }
    if (s.fail == 1) {
        SetShown(btn_Start->game_object(), false);
        SetShown(btn_LookLG->game_object(), true);
    } else {
        // A fail value other than 0 and 1 leaves the retry button as it is. The start button goes
        // away at nine wins, when no battle is left.
        if (s.fail == 0) SetShown(btn_LookLG->game_object(), false);
        SetShown(btn_Start->game_object(), s.wt < 9);
    }
}

// Fills the page for a team just completed on the pick page: the heroes come from its slots and
// the run is taken as ready to start. Wins, rewards and the bar stay as the last server state left
// them.
void UIBattleRandFight::SetData() {
    if (const UIsuijiCheckHero* pick = UIsuijiCheckHero::inst)
        for (size_t i = 0; i < 5; ++i)
            if (pick->mAllSelectRightHeros[i]->heroStaticDatas) mHeroGroup[i]->SetData(*pick->mAllSelectRightHeros[i]->heroStaticDatas);
    SetShown(btn_Start->game_object(), true);
    SetShown(btn_LookLG->game_object(), false);
}

void UIBattleRandFight::MoveSlider() {
    // winLasttimes trails Wintimes and moves by 0.1 a frame, so one win takes about ten frames.
    // Going from 2 to 3 wins, the first step sets the fill to 2.1 / 9, about 0.23. Once it has
    // caught up, nothing is touched.
    if (winLasttimes >= float(Wintimes)) return;
    winLasttimes += 0.1f;
    if (winLasttimes < float(Wintimes)) {
        // After a reset the count starts at -1; the negative part is clamped to 0, so the bar
        // empties on the first step.
        mSlider = std::max(winLasttimes, 0.0f) / 9;
    } else {
        winLasttimes = float(Wintimes);
        // Sets the fill to exactly 1 at nine wins, so a full bar does not depend on the sum of the
        // float steps.
        if (Wintimes == 9) mSlider = 1;
    }
    if (mSliderFill) mSliderFill->set_fill_amount(mSlider);
}

void UIBattleRandFight::OnRewardTap(int i) {
    Click();
    // A tap on another tile moves the tip or claims that tile's reward; a tap on the tile the tip
    // belongs to closes it.
    if (mTipIndex != i) {
        SetTipAlert(i);
        return;
    }
    SetShown(mTipAlert, false);
    mTipIndex = -1;
}

void UIBattleRandFight::SetTipAlert(int i) {
    // Index i needs i + 1 wins: tile 2 is claimed from 3 wins on, and below that it only shows its
    // tip. Whether it was claimed before is left to the server, which answers error 2.
    if (Wintimes >= i + 1) {
        // OnClaim marks the tile from this field, so it is set before the request goes out.
        mRewardIndex = i;
        SetShown(mTipAlert, false);
        ra_recv_reward_req req;
        req.recv_index = uint32_t(i);
        Servers::SendMsg(req);
        return;
    }
    const RandomHeroSD::Record* rec = RandomHeroSD::inst && size_t(i) < RandomHeroSD::inst->records.size()
                                          ? &RandomHeroSD::inst->records[size_t(i)] : nullptr;
    mTipIndex = i;
    mTipAlert->set_active(true);
    // A later tip replaces the pending hide; the hide leaves mTipIndex as it is.
    cancel_invoke("HideTip");
    invoke("HideTip", kTipSeconds, [this] { SetShown(mTipAlert, false); });
    // Only x follows the tapped tile; the tip keeps its own height, whichever row the tile is in.
    mTipAlert->set_local_position({mRewards[size_t(i)]->local_position().x, mTipAlert->local_position().y, 0});
    mTipAlert->child(0)->get_component<engine::ui::Image>()->set_sprite(
        world().service<engine::Resources>().load<engine::Sprite>(RewardIcon(rec ? rec->rt : 1)));
    mTipAlert->child(1)->get_component<engine::ui::Text>()->set_text("X" + std::to_string(rec ? rec->rc : 0));
}

void UIBattleRandFight::OnClaim(const ra_recv_reward_req::res& res) {
    if (res.error == 2) Toast("已经领取过了");
    if (res.error == 1) Toast("未达成胜利次数");
    // On an error neither the wallet nor the tile changes.
    if (res.error != 0) return;
    Pages* p = pages.get();
    if (res.rt == 1 || res.rt == 2) {
        if (UIselectbtns* bar = UIselectbtns::inst) {
            // rc is the amount won, so it is added to the wallet. The diamond answers in OnRefresh
            // and OnRetry carry the new balance instead and use Set.
            if (res.rt == 1) bar->RefreshCoins(wallet::Add{int(res.rc)});
            else bar->RefreshDiamonds(wallet::Add{int(res.rc)});
        }
        if (p) p->reward_resource(int(res.rt), int(res.rc));
    } else if (res.rt >= 3 && res.rt <= 6 && p) {
        const UIheromainpage* heroes = UIheromainpage::instance;
        // The popup gets the hero with the total number of cards, and the gain apart: 10 cards
        // held and 5 won pass 15 and 5. Without the heroes page, level 1 and no cards held are
        // assumed.
        p->reward_hero({res.sid, heroes ? heroes->FindHeroLvl(res.sid) : 1, (heroes ? heroes->FindHeroCards(res.sid) : 0) + res.rc},
                       int(res.rc));
    }
    // The range test keeps an index that names no reward from reaching into the array.
    if (mRewardIndex >= 0 && mRewardIndex < kRewards) SetShown(mRewards[size_t(mRewardIndex)]->child(1), true);
    engine::Log::info("arena: reward ", mRewardIndex, " claimed: type ", res.rt, " x", res.rc);
}

void UIBattleRandFight::Retry() {
    const int variant = Ctt::data_version();
    if (variant == 1) {
        if (channel* b = bridge()) b->ShowAd([] { Servers::SendMsg<ad_re_fight_req>(); }, "", "");
    } else if (variant == 2) {
        // ctrl_restart lets a single paid request through. It is cleared right after, so further
        // taps send nothing until it is set again elsewhere, and a double tap does not ask for two
        // retries.
        if (GameMain::ctrl_restart) Servers::SendMsg<ad_re_fight_req, ad_re_fight_req::diamond_id>();
        GameMain::ctrl_restart = false;
        if (GameMain* main = GameMain::inst) main->set_btn_recover();
    }
}

void UIBattleRandFight::OnRetry(const ad_re_fight_req::res& res) {
    if (res.err == 1) Toast("钻石不够");
    // A refused retry leaves the retry button up, so the player can try again.
    if (res.err != 0) return;
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Set{int(res.diamond)});
    // The lost battle is lifted, so the start button takes its place back without waiting for a
    // new arena state.
    SetShown(btn_LookLG->game_object(), false);
    SetShown(btn_Start->game_object(), true);
    engine::Log::info("arena: retry bought");
}
