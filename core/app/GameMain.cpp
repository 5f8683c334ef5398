/*
 * Starts the client's main object and carries the helpers that pages share: click gate, back key,
 * level icons, clean-up, reports and the battle routines. Work inside the pages goes through the
 * pages seam, which is fetched at each use and skipped when empty. Each frame, update handles the
 * back key and then records what was open for the next frame. Battle entry and restore share one
 * running flag, so they exclude each other.
 */
#include "core/app/GameMain.h"

#include <initializer_list>
#include <utility>

#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/AccountLvl.h"
#include "core/platform/channel.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/ServerMsg.h"
#include "engine/log.h"
#include "engine/seam.h"
#include "engine/platform.h"
#include "engine/ui/input.h"
#include "engine/ui/slider.h"
#include "engine/world.h"

using engine::Log;

bool GameMain::ctrl_restart = true;
bool GameMain::IsFromLanuch = false;
bool GameMain::mSecPage = false;
engine::Seam<GameMain::Pages> GameMain::pages("GameMain pages (GameMain::Pages)");

void GameMain::start() {
    engine::World& w = world();
    w.service<engine::Platform>().set_target_frame_rate(kFrameRate);

    auto& resources = w.service<engine::Resources>();
    for (auto [path, kept] : {std::pair{kDbconfig, &mDbconfig}, std::pair{kCommonEff, &mCommonEff}}) {
        engine::GameObject* instance = resources.instantiate(path);
        // A missing template leaves its handle empty and the start-up goes on.
        if (instance == nullptr) continue;  // logged by the resources
        w.keep_across_loads(instance);
        *kept = instance;
    }

    w.service<engine::Platform>().set_screen_never_sleeps(true);
    // Every seam the layers above must fill: a missing one is an error in the log.
    engine::Seams::Check();
    // starting() must run before Servers is added and started() after it, so the seam is called on
    // both sides of that line.
    if (Pages* p = pages.get()) p->starting();
    game_object()->add_component<Servers>();
    if (Pages* p = pages.get()) p->started();
}

void GameMain::on_destroy() { UIcamera = nullptr; }

// ---- click gate ----

bool GameMain::PassClickGate() {
    if (!ctrl_restart) return false;
    // Without a main object nothing would open the gate again: the press acts and the gate stays open.
    if (!inst || !inst->alive()) return true;
    // Closed before the reopening is scheduled: a press at game time 10.0 shuts out further ones
    // until 10.5.
    ctrl_restart = false;
    inst->set_btn_recover();
    return true;
}

void GameMain::set_btn_recover() { invoke("Set_btn", kClickGateSeconds, [this] { Set_btn(); }); }

void GameMain::Set_btn() { ctrl_restart = true; }

// ---- back key ----

int GameMain::BackKeyExit(bool loginCmpt, bool secPage, bool menuShown, bool randomArenaShown, uint32_t channelId) {
    if (!loginCmpt || secPage || menuShown || randomArenaShown) return 0;
    // Channel 2 asks for exit panel 1, the other channels for panel 2.
    return channelId == 2 ? 1 : 2;
}

void GameMain::OnBackKey() {
    Pages* p = pages.get();
    // A page that takes the back key hides itself in the same frame, before or after this runs: what was
    // open at the end of the last frame counts as open too, so that its back key does not also quit.
    const int exit = BackKeyExit(UILogin::LoginCmpt, mSecPage || back_taken_.sec_page,
                                 back_taken_.menu || (p && p->menu_shown()),
                                 back_taken_.random_arena || (p && p->random_arena_shown()), channel::channelId);
    if (exit != 0 && p) p->exit_game(exit);
}

// ---- page helpers ----

void GameMain::PlayGameFromTo() {
    if (Pages* p = pages.get()) p->show_page(FromPageTo);
}

void GameMain::ClosePage() {
    if (Pages* p = pages.get()) p->close_pages();
}

GameMain::SpriteRef GameMain::GetLvlIconByExp(int exp) const {
    const AccountLvl::Record* record = AccountLvl::GetRecordByExp(exp);
    return record ? LvlIcon(record->lvl) : nullptr;
}

GameMain::SpriteRef GameMain::LvlIcon(int lvl) const {
    if (mAllExpLvlIcon.empty() || lvl < 1) return nullptr;
    const size_t index = static_cast<size_t>(lvl - 1);
    // With 20 icons, level 1 takes index 0 and level 20 index 19; level 21 takes the last. With
    // only 5 icons, level 6 already falls back to the last.
    if (lvl > kTopIconLevel || index >= mAllExpLvlIcon.size()) return mAllExpLvlIcon.back();
    return mAllExpLvlIcon[index];
}

// ---- clean-up ----

void GameMain::CleanData() {
    if (Pages* p = pages.get()) p->clean_pages();
    Log::info("lobby cleaned");
}

void GameMain::ClearDataLogin() {
    CleanData();
    if (Pages* p = pages.get()) p->clear_login_pages();
    if (UILogin::inst) UILogin::inst->LoginOnce = 0;
    // Static, so it is reset even without a login controller; from here BackKeyExit returns 0
    // until a login completes.
    UILogin::LoginCmpt = false;
    Log::info("login data cleared");
}

// ---- reports ----

void GameMain::ReportAd(const std::string& type, const std::string& rewards, const std::string& result) {
    // Reports on other channels are dropped silently, without a log line.
    if (channel::channelId != 2) return;
    ad_report msg;
    msg.ad_type = type;
    msg.ad_rewards = rewards;
    msg.ad_result = result;
    Servers::SendMsg(msg);
    Log::info("ad_end_report");
}

void GameMain::ReportAdStart(const std::string& type) {
    if (channel::channelId != 2) return;
    ad_start_report msg;
    msg.ad_type = type;
    Servers::SendMsg(msg);
    Log::info("ad_start_report");
}

void GameMain::Bundled_account() { Servers::SendMsg<bind_account>(); }

// ---- routines ----

namespace {

// Hides (or shows again) the children of object at these indices that exist.
void set_children_shown(const engine::Handle<engine::GameObject>& object, std::initializer_list<size_t> indices,
                        bool shown) {
    // The handle gives null once the object is destroyed, so a late call after the wait does
    // nothing.
    engine::GameObject* o = object.get();
    if (o == nullptr) return;
    for (size_t i : indices)
        if (i < o->child_count()) o->child(i)->set_active(shown);
}

void set_scroll_value(const engine::Handle<engine::ui::ScrollRect>& sr, float pos) {
    engine::ui::ScrollRect* view = sr.get();
    if (view == nullptr) return;
    if (engine::ui::Scrollbar* bar = view->vertical_scrollbar())
        bar->set_value(pos);
    else
        view->set_vertical_normalized_position(pos);
}

}  // namespace

engine::Routine GameMain::SetScrollBarPos(engine::ui::ScrollRect* sr, float pos, engine::GameObject* dataobj) {
    // The view may be destroyed during the three frames. Past the wait only handles are used,
    // never the raw sr or dataobj.
    const engine::Handle<engine::ui::ScrollRect> view(sr);
    engine::Handle<engine::GameObject> rows;
    // With no parent or grandparent the handle stays empty: nothing is hidden, but the scroll
    // position is still set.
    if (dataobj != nullptr && dataobj->parent() != nullptr) rows = dataobj->parent()->parent();
    set_children_shown(rows, {1, 0}, false);
    co_await engine::wait_frames(3);
    set_scroll_value(view, pos);
    set_children_shown(rows, {1, 0}, true);
}

engine::Routine GameMain::SetScrollBarPos_mine(engine::ui::ScrollRect* sr, float pos, engine::GameObject* dataobj) {
    const engine::Handle<engine::ui::ScrollRect> view(sr);
    const engine::Handle<engine::GameObject> row(dataobj);
    set_children_shown(row, {0}, false);
    co_await engine::wait_frames(3);
    set_scroll_value(view, pos);
    set_children_shown(row, {0}, true);
}

// func is taken by value, so the routine's frame owns it throughout the wait.
engine::Routine GameMain::DelayCall(double t, std::function<void()> func) {
    co_await engine::wait_seconds(t);
    if (func) func();
}

namespace {

// Marks a battle routine as running for as long as the routine's frame lives.
struct RoutineMark {
    // The destructor also runs when a suspended routine is destroyed, so a battle start that is
    // cut short does not leave the flag set and block later ones.
    bool& flag;
    explicit RoutineMark(bool& f) : flag(f) { flag = true; }
    ~RoutineMark() { flag = false; }
    RoutineMark(const RoutineMark&) = delete;
    RoutineMark& operator=(const RoutineMark&) = delete;
};

}  // namespace

engine::Routine GameMain::OnEnterBattleSuccessfull(NetSession* from, Protocal::battle_enter_req::res res) {
    if (mBattleRoutine) {
        Log::info("battle start ignored: a battle map is loading");
        co_return;
    }
    if (!mEnterBattle) {
        Log::error("battle start: no battle routine installed");
        co_return;
    }
    // Placed after the early returns on purpose: a rejected second answer must not clear the flag
    // that the first routine still holds.
    RoutineMark mark(mBattleRoutine);
    // Kept as a local so that the inner routine lives in this frame while it is awaited.
    engine::Routine body = mEnterBattle(from, std::move(res));
    co_await body;
}

engine::Routine GameMain::OnAutoRestoreReq(Protocal::battle_restore_req::res res) {
    Log::info("battle restore answer: result ", res.result);
    if (mBattleRoutine) {
        Log::info("battle restore ignored: a battle map is loading");
        co_return;
    }
    if (!mRestoreBattle) {
        Log::error("battle restore: no restore routine installed");
        co_return;
    }
    // The same flag as for a battle start: a restore is refused while an entry loads, and the
    // reverse.
    RoutineMark mark(mBattleRoutine);
    engine::Routine body = mRestoreBattle(std::move(res));
    co_await body;
}

void GameMain::update() {
    if (world().service<engine::ui::Input>().back_pressed()) OnBackKey();
    Pages* p = pages.get();
    // Recorded after the key is handled, so OnBackKey compares with the previous frame. A page
    // open at the end of frame 7 that closes itself on the key in frame 8 still blocks the exit in
    // frame 8.
    back_taken_ = {mSecPage, p && p->menu_shown(), p && p->random_arena_shown()};
}
