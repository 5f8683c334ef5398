/*
 * Carries a battle from the server's answer to a running scene, both for a fresh entry and for one
 * restored after a launch or reconnect. Both routines hand the answer to the battle pages, pause
 * the battle session, choose a map from the account record, load its scene, resume the session,
 * instantiate the map's template and initialise it with the same answer. They are coroutines, so
 * page and scene pointers are read from their instances and can be null at several points. A
 * battle that cannot be built ends in the lobby, and a restore of a finished battle only tidies
 * up.
 */
#include "match/BattleRoutines.h"

#include <algorithm>
#include <memory>

#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/platform/DataReport.h"
#include "core/protocol/LoginMsg.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "match/AlertFightType.h"
#include "match/Loading.h"
#include "match/Settlement.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "social/ConversationPage.h"
#include "social/GuildPage.h"
#include "social/UIBattleRandFight.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace BattleRoutines {

namespace {

constexpr const char* kMapPrefix = "levelmap/";

// The battle session, paused while the map loads; resumed by whichever way the routine ends.
class SessionPause {
public:
    // With no battle session, or one that is not alive, session_ stays empty and both Resume and
    // the destructor do nothing.
    SessionPause() {
        NetSession* s = Servers::inst ? Servers::inst->getCurrentBattleServer() : nullptr;
        if (!s || !s->alive()) return;
        session_ = s;
        s->set_enabled(false);
        Log::info("battle session paused while the map loads");
    }
    ~SessionPause() { Resume(); }
    SessionPause(const SessionPause&) = delete;
    SessionPause& operator=(const SessionPause&) = delete;

    // May be called repeatedly: the reset empties the handle, so the destructor running after an
    // explicit Resume does not enable the session a second time.
    void Resume() {
        if (NetSession* s = session_.get()) {
            s->set_enabled(true);
            Log::info("battle session resumed");
        }
        session_.reset();
    }

private:
    engine::Handle<NetSession> session_;
};

engine::World* world() { return engine::World::current(); }

void play(Music music) {
    AudioMgr* audio = AudioMgr::inst;
    if (!audio) return;
    if (music == Music::pvp) audio->PlayPvpBGMusic();
    else audio->PlayPveBGMusic();
}

// Back to the lobby when a battle cannot be built.
void AbortToLobby(const std::string& why) {
    Log::error("battle start: ", why, "; back to the lobby");
    page::hide(Loading::inst);
    page::hide(UIatking::inst);
    page::show(UIfightmainpage::inst);
    page::show(UIselectbtns::inst);
    page::show(BgItemMove::inst);
    TipsAlert::Close();
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayCommonBGMusic();
}

// The map's template instantiated with its battle scene, or null (logged) with the instance destroyed.
scenesManager* CreateScene(const std::string& map) {
    engine::World* w = world();
    if (!w) return nullptr;
    // One map name serves twice: LoadMap loads the scene called map, while the template
    // instantiated into it is found under the prefix, so "m1" gives the scene "m1" and the
    // template "levelmap/m1".
    const std::string path = kMapPrefix + map;
    engine::GameObject* root = w->service<engine::Resources>().instantiate(path);
    if (!root) {
        Log::error("battle map template '", path, "' is missing");
        return nullptr;
    }
    scenesManager* scene = root->get_component_in_children<scenesManager>(true);
    if (!scene) {
        Log::error("battle map template '", path, "' carries no battle scene");
        w->destroy(root);
        return nullptr;
    }
    return scene;
}

// Loads the map's scene with activation held back, showing the load on the loading page each frame.
engine::Routine LoadMap(std::string map, int look) {
    engine::World* w = world();
    if (!w) co_return;
    auto& scenes = w->service<engine::Scenes>();
    std::shared_ptr<engine::SceneLoad> load = scenes.load_scene_async(map);
    load->allow_scene_activation = false;
    Log::info("battle map '", map, "' loading");
    while (!load->is_done()) {
        if (Loading* page = Loading::inst) page->ShowPage(look, ShownLoadValue(load->progress()));
        // Activation is held only until the loading page, if there is one, has been given its
        // first value; later passes just set the flag again.
        load->allow_scene_activation = true;
        co_await engine::next_frame();
    }
}

void HideEntryPages() {
    page::hide(UIBattleRandFight::inst);
    page::hide(BgItemMove::inst);
    page::hide(ConversationPage::inst);
    page::hide(UIsuijiCheckHero::inst);
    page::hide(GuildPage::inst);
}

// Without the AlertFightType page the mode is 0, which callers cannot tell from a real mode 0.
uint32_t EntryMode() { return AlertFightType::inst ? AlertFightType::inst->edatas.data.type : 0; }

}  // namespace

// An unknown mode, such as 4, yields no look, and the caller gives up the battle start instead of
// picking a map.
std::optional<Look> EntryLook(const AccountLvl::Record& record, uint32_t mode) {
    switch (mode) {
        case 0: return Look{record.pvpmap, Loading::kVersusLook, Music::pvp, 1};
        case 1: return Look{record.pvemap, Loading::kCoopLook, Music::pve, 2};
        case 2: return Look{record.ramap, Loading::kVersusLook, Music::pvp, 1};
        case 3: return Look{record.gpvpmap, Loading::kVersusLook, Music::pvp, 3};
        default: return std::nullopt;
    }
}

// Differs from EntryLook in two cases. Type 3 keeps gpvpmap and the value 3 but takes the coop
// page and pve music, and an unknown type falls back to the values of type 1, so callers need to
// test only for an empty map.
Look RestoreLook(const AccountLvl::Record& record, uint32_t type) {
    switch (type) {
        case 0: return Look{record.pvpmap, Loading::kVersusLook, Music::pvp, 1};
        case 1: return Look{record.pvemap, Loading::kCoopLook, Music::pve, 2};
        case 2: return Look{record.ramap, Loading::kVersusLook, Music::pvp, 1};
        case 3: return Look{record.gpvpmap, Loading::kCoopLook, Music::pve, 3};
        default: return Look{record.pvemap, Loading::kCoopLook, Music::pve, 2};
    }
}

// Progress below the threshold is shown as it is; from kLoadedProgress on the page shows a full
// 1.0, although the load may not be done yet.
float ShownLoadValue(float progress) { return progress < engine::Scenes::kLoadedProgress ? progress : 1.0f; }

// The answer is taken by value so that the coroutine frame owns it: it is still needed by
// scene->Init, many frames after the caller has returned.
engine::Routine OnEnterBattleSuccessfull(NetSession* from, Protocal::battle_enter_req::res res) {
    (void)from;
    // Read once, before the first wait, so the map, the report and the closing of the dialog all
    // agree even if the page's data changes during the load.
    const uint32_t mode = EntryMode();
    Log::info("battle starts: mode ", mode, " against ", res.o_nick);
    if (UIjiesuanxietong::inst) UIjiesuanxietong::inst->SetData(res);
    if (UIjiesuandashi::inst) UIjiesuandashi::inst->SetData(res);
    if (UIjiesuan::inst) UIjiesuan::inst->SetData(res);
    UIatking* hud = UIatking::inst;
    if (hud) {
        hud->SetEnemySlotData(res);
        hud->SetCreatHeroCost(res.rand_hero_spneed);
    }
    if (GameMain::inst) GameMain::inst->ClosePage();
    page::show(hud);

    // Lives in the coroutine frame, so leaving by any co_return, or destroying the suspended
    // routine, resumes the session through the destructor.
    SessionPause pause;
    // The higher experience of the two sides selects the record. With 120 and 300 the lookup uses
    // 300 whichever side holds it, so swapping the sides does not change the map.
    const AccountLvl::Record* record = AccountLvl::GetRecordByExp(static_cast<int>(std::max(res.pvpexp, res.o_pvpexp)));
    if (hud) hud->mCurrentGametype = static_cast<int>(mode);
    TipsAlert::Close();
    const std::optional<Look> look = EntryLook(*record, mode);
    if (!look || look->map.empty()) {
        pause.Resume();
        AbortToLobby("no battle map for mode " + std::to_string(mode));
        co_return;
    }
    if (hud) hud->Pvp_Pve(look->pvp_pve);
    co_await LoadMap(look->map, look->loading);
    co_await engine::wait_frames(2);

    page::hide(Loading::inst);
    // There is no wait between this and scene->Init, so the routine does not give up a frame with
    // the session running and the scene not yet initialised.
    pause.Resume();
    scenesManager* scene = CreateScene(look->map);
    if (!scene) {
        AbortToLobby("the battle scene of '" + look->map + "' cannot be made");
        co_return;
    }
    play(look->music);
    scene->Init(res);
    if (mode == 0 && XSYD::inst) XSYD::inst->StartThirdStep();
    DataReport::StartPlay report;
    if (mode == 0) report.play_type = "对战模式";
    else if (mode == 1) report.play_type = "协同模式";
    else if (mode == 2) report.play_type = "随机竞技场";
    // Mode 3 has no play type set above and sends no report.
    if (mode <= 2) report.Report();
    SpCollect::SetCurSp(res.sp);
    SpCollect::SetCurTextSp(res.sp);
    // Only modes 0 and 1 look up a dialog to close; the pages hidden by HideEntryPages are closed
    // for every mode.
    if (mode <= 1)
        if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(mode) : nullptr) page::hide(dialog);
    HideEntryPages();
    Log::info("battle scene '", look->map, "' ready: sp ", res.sp);
}

engine::Routine OnAutoRestoreReq(Protocal::battle_restore_req::res res) {
    engine::World* w = world();
    // Result 2 is the one value that means the battle still runs; any other takes the clean-up
    // path, which never builds a scene.
    if (res.result != 2) {
        Log::info("battle restore: the battle is over (result ", res.result, ")");
        if (GameMain::IsFromLanuch) {
            // A restore played from a replay reports nothing to the server.
            const bool replayed = GameMain::inst && GameMain::inst->mPlaymovie;
            // Only result 0 on the first restore after a launch is reported. The flag is cleared
            // in either case, so a later restore does not report again.
            if (res.result == 0 && !replayed) {
                fight_break_id report;
                report.type = res.type;
                Servers::SendMsg(report);
            }
            GameMain::IsFromLanuch = false;
        }
        TipsAlert::Close();
        // No battle runs any more: a later launch does not ask for it again.
        if (w && w->prefs().has(UILogin::kFighting)) {
            w->prefs().set_int(UILogin::kFighting, 1);
            if (!w->prefs().file().empty()) w->prefs().save();
        }
        // Unless this is a reconnect in the running game, the pages and the scene are left
        // untouched.
        if (!Servers::GameMainReConnet) co_return;
        page::show(UIfightmainpage::inst);
        page::show(BgItemMove::inst);
        page::show(UIselectbtns::inst);
        page::hide(UIatking::inst);
        // This load is not awaited. The result pages are hidden one frame later, and the tip
        // closes a frame after that.
        if (w) w->service<engine::Scenes>().load_scene_async(settlement::kEmptyScene);
        TipsAlert::TipsText("战斗结束", true);
        co_await engine::next_frame();
        page::hide(UIjiesuan::inst);
        page::hide(UIjiesuanxietong::inst);
        page::hide(UIjiesuandashi::inst);
        co_await engine::next_frame();
        TipsAlert::Close();
        if (w && w->prefs().has(UILogin::kFighting)) w->prefs().set_int(UILogin::kFighting, 1);
        co_return;
    }

    Log::info("battle restore: the battle of type ", res.type, " runs");
    SessionPause pause;
    // A battle scene still alive is replaced by the empty scene first, and the wait keeps the old
    // one from overlapping the new map's load.
    if (scenesManager::inst && w) {
        std::shared_ptr<engine::SceneLoad> empty = w->service<engine::Scenes>().load_scene_async(settlement::kEmptyScene);
        // The lambda holds its own shared pointer, so the load object lives as long as the wait
        // polls it.
        auto loaded = engine::wait_until([empty] { return empty->is_done(); });
        co_await loaded;
    }
    if (UIjiesuanxietong::inst) UIjiesuanxietong::inst->SetData(res);
    if (UIjiesuan::inst) UIjiesuan::inst->SetData(res);
    if (UIjiesuandashi::inst) UIjiesuandashi::inst->SetData(res);
    if (UIVictory::inst) UIVictory::inst->SetData(res);
    UIatking* hud = UIatking::inst;
    if (hud) hud->SetEnemySlotData(res);
    if (GameMain::inst) GameMain::inst->ClosePage();
    TipsAlert::Close();
    page::show(hud);

    const AccountLvl::Record* record =
        AccountLvl::GetRecordByExp(static_cast<int>(std::max(res.player1.exp, res.player2.exp)));
    const Look look = RestoreLook(*record, res.type);
    // RestoreLook always returns a look, so an empty map name in the account record is the only
    // failure to catch here.
    if (look.map.empty()) {
        pause.Resume();
        AbortToLobby("no battle map for type " + std::to_string(res.type));
        co_return;
    }
    co_await LoadMap(look.map, look.loading);

    page::hide(Loading::inst);
    pause.Resume();
    scenesManager* scene = CreateScene(look.map);
    if (!scene) {
        AbortToLobby("the battle scene of '" + look.map + "' cannot be made");
        co_return;
    }
    if (hud) {
        hud->mCurrentGametype = static_cast<int>(res.type);
        hud->Pvp_Pve(look.pvp_pve);
    }
    play(look.music);
    if (hud) hud->RestoreReq(res);
    scene->Init(res);
    page::hide(BgItemMove::inst);
    SpCollect::SetCurSp(res.player1.sp);
    SpCollect::SetCurTextSp(res.player1.sp);
    GameMain::IsFromLanuch = false;
    // The entry page's mode, not res.type, decides which page is closed here. Without that page
    // the mode is 0 and the dialog lookup gives null, so nothing is hidden.
    const uint32_t mode = EntryMode();
    if (mode == 2) page::hide(UIBattleRandFight::inst);
    else if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(mode) : nullptr) page::hide(dialog);
    Log::info("battle restored on '", look.map, "': sp ", res.player1.sp);
}

// The handlers capture nothing, so they do not depend on the lifetime of any object here; each
// moves its answer into the coroutine it starts.
void Install(GameMain& game) {
    game.mEnterBattle = [](NetSession* from, Protocal::battle_enter_req::res res) {
        return OnEnterBattleSuccessfull(from, std::move(res));
    };
    game.mRestoreBattle = [](Protocal::battle_restore_req::res res) { return OnAutoRestoreReq(std::move(res)); };
}

}  // namespace BattleRoutines
