/*
 * Builds one modal box in awake, wires its buttons in start and then switches that box between
 * modes. A mode call first closes whatever is open, then records its title in shown_, and only
 * then turns on the parts it needs. The dismissing buttons, the loading timer and the matchmaking
 * cancel answer end a mode through hide_box. Calls that reach into other pages go through the
 * pages seam, which is tested for null at each use.
 */
#include "ui/common/TipsAlert.h"

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/AccountLvl.h"
#include "core/data/TipsSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/Record.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

// Title of the open mode, empty when closed. It answers shown() when there is no live box, and
// hide_box uses it to tell an open box from a closed one.
std::string TipsAlert::shown_;
engine::Seam<TipsAlert::Pages> TipsAlert::pages("TipsAlert pages (TipsAlert::Pages)");

namespace {

constexpr int kTipsSortOrder = 100;
constexpr float kSpinDegreesPerSecond = 360;
// Where the tip line and the spinner sit in the panel: in the matchmaking box the spinner is between the
// tip line and the cancel button; in a busy box it is alone under the title.
constexpr float kPipeiBgY = 90;
// Measured from the panel's middle, with parts placed by their centres: the 250-high level
// background at 90 ends at -35, the tip line covers -48 to -112, the spinner at -170 covers -130
// to -210, and the buttons begin at -230.
constexpr float kTipLineY = -80;
constexpr float kSpinnerSize = 80;
constexpr float kSpinnerAloneY = -40;
// The panel's height: a busy box holds only its title and the spinner.
constexpr float kTallPanel = 720;
constexpr float kBusyPanel = 420;
constexpr float kSpinnerUnderTipY = -170;

// A null or destroyed object is skipped, so callers can pass a field untested.
void set_shown(engine::GameObject* object, bool shown) {
    if (object && object->alive()) object->set_active(shown);
}

// Switches the whole object that carries the component, not just the component.
void set_shown(engine::Component* component, bool shown) {
    if (component && component->alive()) set_shown(component->game_object(), shown);
}

engine::GameObject* object_of(engine::Component* component) {
    return component && component->alive() ? component->game_object() : nullptr;
}

void place_spinner(TipsAlert& t, float y) {
    if (!t.mRotationflower || !t.mRotationflower->alive()) return;
    if (auto* r = t.mRotationflower->get_component<engine::ui::RectTransform>()) r->set_anchored_position({0, y});
}

// The width is fixed at 860; only the height differs between modes.
void size_panel(engine::GameObject* panel, float height) {
    if (!panel || !panel->alive()) return;
    if (auto* r = panel->get_component<engine::ui::RectTransform>()) r->set_size_delta({860, height});
}

// The text shown in the tips table's record at a random position; empty without records.
std::string random_tip(engine::World& world) {
    const TipsSD* table = TipsSD::inst;
    if (!table || table->Count() == 0) return {};
    const int n = world.service<engine::Platform>().random().range(0, static_cast<int>(table->Count()));
    return LocalLanguage::L(table->get(n));
}

}  // namespace

// A hidden box still counts as live: the test is whether the instance and its box exist, not
// whether they are visible.
TipsAlert* TipsAlert::live() {
    TipsAlert* t = inst;
    return t && t->alive() && t->box && t->box->alive() ? t : nullptr;
}

void TipsAlert::awake() {
    engine::SingleInstance<TipsAlert>::awake();
    widgets::ensure_canvas(game_object(), kTipsSortOrder);

    // The box dims and blocks the whole screen behind its panel.
    box = widgets::stretch(game_object(), "box");
    box->add_component<engine::ui::Image>()->set_color(kit::palette::kDim);
    // The panel, top to bottom: the title, the level background with the mode's icon, the tip line, the
    // spinner, the buttons; the notice body takes the middle. Nothing of one overlaps another.
    kit::PanelOptions options;
    options.closable = false;
    // Translation is off here because set_title decides for each mode whether the title is bound
    // to a language text or written literally.
    options.translate_title = false;
    kit::Panel frame = kit::panel(box, "panel", " ", {860, kTallPanel}, {}, options);
    engine::GameObject* panel = frame.root;
    panel_ = panel;
    mTitleText = frame.title;
    mTitleText->game_object()->set_name("mTitleText");
    mShow_tips = kit::label(panel, "mShow_tips", "", {760, 300}, {0, 50}, kit::kBodySize, false);

    mPipeiBg = widgets::rect(panel, "mPipeiBg", {780, 250}, {0, kPipeiBgY});
    // Has to stay the first child of mPipeiBg, since RefreshMiddleBgIcon finds it by child(0).
    widgets::image(mPipeiBg, "bg", {780, 250})->set_raycast_target(false);
    icon_Fight = widgets::image(mPipeiBg, "icon_Fight", {130, 130}, {-290, 0})->game_object();
    icon_Fight->get_component<engine::ui::Image>()->set_sprite(
        world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("arena")));
    icon_Xietong = widgets::image(mPipeiBg, "icon_Xietong", {130, 130}, {-290, 0})->game_object();
    icon_Xietong->get_component<engine::ui::Image>()->set_sprite(
        world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("coop")));
    // The tip line below the level background, over nothing else.
    mShow = kit::label(mPipeiBg, "mShow", "", {760, 64}, {0, kTipLineY - kPipeiBgY}, kit::kSmallSize, false);

    // The box turns the spinner itself (see update).
    mRotationflower = kit::busy_spinner(panel, "mRotationflower", kSpinnerSize, {0, kSpinnerAloneY}, false).root;

    mBtnTips1 = kit::labelled_button(panel, "mBtnTips1", "确定", {280, 100}, {-170, -280}).button;
    mBtnTips2 = kit::labelled_button(panel, "mBtnTips2", "取消", {280, 100}, {170, -280}, kit::Tone::Info).button;
    mBtnPipeiCancle = kit::labelled_button(panel, "mBtnPipeiCancle", "取消", {280, 100}, {0, -280}, kit::Tone::Info).button;

    engine::GameObject* field = widgets::image(panel, "mChangenameText", {520, 80}, {0, -150})->game_object();
    mChangenameText = field->add_component<engine::ui::InputField>();
    mChangenameText->set_text_component(widgets::text(field, "Text", "", {500, 70}));
    field->set_active(false);  // no mode shows the rename field
    mBtnChangename = widgets::button(panel, "mBtnChangename", "改名", {200, 80}, {0, -250});

    // The rate-us, quit and exit panels fill the panel under the title; their buttons sit at the bottom.
    mFiveStarsPage = widgets::rect(panel, "mFiveStarsPage", {800, 560}, {0, -30});
    // The page is centred at -30, so a button at -250 inside it lands at -280 in the panel, level
    // with the ordinary confirm and cancel row.
    mFiveStarBtn = kit::labelled_button(mFiveStarsPage, "mFiveStarBtn", "去评价", {300, 100}, {-170, -250}, kit::Tone::Reward).button;
    mFiveStar_canclebtn =
        kit::labelled_button(mFiveStarsPage, "mFiveStar_canclebtn", "以后再说", {300, 100}, {170, -250}, kit::Tone::Info).button;
    {
        kit::IconButton x = kit::icon_button(mFiveStarsPage, "mFIveStar_closebtn", "", {90, 90}, {360, 312});
        x.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kClose));
        mFIveStar_closebtn = x.button;
    }

    mQuitgameObj = widgets::rect(panel, "mQuitgameObj", {800, 560}, {0, -30});
    mQuitBtn = kit::labelled_button(mQuitgameObj, "mQuitBtn", "退出游戏", {340, 100}, {0, -250}).button;

    exitGame = widgets::rect(panel, "exitGame", {800, 560}, {0, -30});
    e_btn_sure = kit::labelled_button(exitGame, "e_btn_sure", "确定", {280, 100}, {-170, -250}).button;
    e_btn_cancle = kit::labelled_button(exitGame, "e_btn_cancle", "取消", {280, 100}, {170, -250}, kit::Tone::Info).button;

    // Level backgrounds: files under ui/dengjibg/ when the assets have them, else plain stand-ins.
    auto& resources = world().service<engine::Resources>();
    mDengjiBg.clear();
    for (int i = 1; i <= kLevelBackgrounds; ++i) {
        const std::string path = "ui/dengjibg/" + std::to_string(i);
        SpriteRef sprite = resources.load<engine::Sprite>(path);
        if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{std::to_string(i), path, {780, 320}, {}});
        mDengjiBg.push_back(std::move(sprite));
    }

    // The handler is static and looks up the live box itself, so the registration holds no pointer
    // to this object.
    NetSession::On<Protocal::battle_enter_cancel_response>(&TipsAlert::OnCancelAnswer);

    // Built closed.
    hide_parts(*this);
    // shown_ is static and may still hold a title recorded before this box existed; clearing it
    // matches the box just built closed.
    shown_.clear();
}

void TipsAlert::start() {
    // playView, set by the last OpenTips, picks the path: a replay is left locally, while a battle
    // sends battle_exit_req and awaits battle_result_nt. The notice closes in both cases without
    // waiting for that result.
    mBtnTips1->on_click().add_listener([this] {
        AudioMgr::Click();
        if (playView) {
            leave_replay();
        } else {
            Servers::SendMsg<Protocal::battle_exit_req>();
            Servers::Await<Protocal::battle_exit_req, Protocal::battle_result_nt>("battle result");
        }
        hide_box();
    });
    mBtnTips2->on_click().add_listener([] {
        AudioMgr::Click();
        hide_box();
    });
    mBtnPipeiCancle->on_click().add_listener([] {
        AudioMgr::Click();
        // The box stays until the answer 62.
        Pages* p = pages.get();
        if (p && p->tutorial_running()) return;
        // Only asks for the cancel; OnCancelAnswer reads the reply and decides whether the box
        // closes.
        Servers::SendMsg(static_cast<int>(Protocal::battle_enter_cancel_id));
        Servers::Await(static_cast<int>(Protocal::battle_enter_cancel_id), Protocal::battle_enter_cancel_response::id,
                       "matchmaking cancel answer");
    });
    mFiveStarBtn->on_click().add_listener([] {
        // The store opens on channel 2 only; elsewhere the button just closes the prompt.
        if (channel::channelId == 2) openAPPinMarket(kAppId);
        hide_box();
    });
    mFIveStar_closebtn->on_click().add_listener([] { hide_box(); });
    mFiveStar_canclebtn->on_click().add_listener([] {
        AudioMgr::Click();
        hide_box();
    });
    mQuitBtn->on_click().add_listener([this] { world().service<engine::Platform>().quit(); });
    e_btn_sure->on_click().add_listener([this] { world().service<engine::Platform>().quit(); });
    e_btn_cancle->on_click().add_listener([] { hide_box(); });
}

// The spinner turns by elapsed time, so its speed does not depend on the frame rate: at 360
// degrees a second, a step of 0.25 s turns it by 90.
void TipsAlert::update() {
    const double dt = world().clock().delta_time();
    if (mRotationflower && mRotationflower->active_in_hierarchy()) {
        mRotationflower->set_local_rotation(mRotationflower->local_rotation() *
                                            engine::Quat::axis_angle({0, 0, 1}, -kSpinDegreesPerSecond * float(dt)));
    }
    // The countdown adds up the same clock delta. LoadingLG drops when the limit is reached, so
    // one LGTipsText call hides the box once.
    if (!LoadingLG) return;
    time_ += dt;
    if (time_ >= kLoadingSeconds) {
        LoadingLG = false;
        hide_box();
    }
}

// With follow, text must be the source text and not a translation, because ModifyLanguage does the
// lookup.
void TipsAlert::set_title(std::string_view text, bool follow) {
    engine::GameObject* title = object_of(mTitleText);
    if (!title) return;
    if (follow) {
        ModifyLanguage::get(title)->SetLG(text);
        return;
    }
    // A text shown as it is must not be replaced by an earlier binding at the next language change.
    if (ModifyLanguage* bound = title->get_component<ModifyLanguage>()) world().destroy(bound);
    mTitleText->set_text(std::string(text));
}

void TipsAlert::log_shown(std::string_view body) {
    if (body.empty()) engine::Log::info("tips: ", shown_);
    else engine::Log::info("tips: ", shown_, " | ", body);
}

// Hides only the box object; the parts inside keep their own state until the next Close. An empty
// shown_ means nothing was open, so a repeated call logs nothing.
void TipsAlert::hide_box() {
    if (TipsAlert* t = live()) t->box->set_active(false);
    if (shown_.empty()) return;
    shown_.clear();
    engine::Log::info("tips closed");
}

// The tip line mShow is not listed because it is a child of mPipeiBg and disappears with it. The
// height is reset because the busy modes shrink the panel from 720 to 420: its lower edge is then
// at -210, and the next mode's buttons at -280 would hang below it.
void TipsAlert::hide_parts(TipsAlert& t) {
    size_panel(t.panel_, kTallPanel);
    set_shown(t.mPipeiBg, false);
    set_shown(t.mBtnPipeiCancle, false);
    set_shown(t.mBtnTips1, false);
    set_shown(t.mBtnTips2, false);
    set_shown(t.mBtnChangename, false);
    set_shown(t.mRotationflower, false);
    set_shown(t.box, false);
    set_shown(t.icon_Fight, false);
    set_shown(t.icon_Xietong, false);
    set_shown(t.mShow_tips, false);
    set_shown(t.mFiveStarsPage, false);
    set_shown(t.mFIveStar_closebtn, false);
    set_shown(t.mQuitgameObj, false);
    set_shown(t.exitGame, false);
}

// Must run before a mode assigns shown_, as hide_box clears that text and logs the end of the
// former mode.
void TipsAlert::Close() {
    if (TipsAlert* t = live()) hide_parts(*t);
    hide_box();
}

// The body is translated once, here, and keeps that language while the notice is open; the title
// is bound and follows a language change.
void TipsAlert::OpenTips(std::string_view text, bool View) {
    Close();
    const std::string body = LocalLanguage::L(text);
    shown_ = LocalLanguage::L("通知");
    if (TipsAlert* t = live()) {
        // Kept for the confirm button, which reads it at the click.
        t->playView = View;
        t->set_title("通知", true);
        set_shown(t->box, true);
        t->mShow_tips->set_text(body);
        set_shown(t->mShow_tips, true);
        set_shown(t->mShow, true);
        set_shown(t->mBtnTips1, true);
        set_shown(t->mBtnTips2, true);
    }
    log_shown(body);
}

// A new tip is drawn on each call, and only for a live box; otherwise the log line carries the
// title alone. The spinner is shared with the busy boxes, so it has to be moved back under the tip
// line.
void TipsAlert::Pipei(unsigned type) {
    Close();
    shown_ = LocalLanguage::L("匹配中");
    std::string tip;
    if (TipsAlert* t = live()) {
        if (type == 1) set_shown(t->icon_Xietong, true);
        else if (type == 0) set_shown(t->icon_Fight, true);
        set_shown(t->mPipeiBg, true);
        set_shown(t->box, true);
        t->set_title("匹配中", true);
        place_spinner(*t, kSpinnerUnderTipY);
        set_shown(t->mRotationflower, true);
        set_shown(t->mBtnPipeiCancle, true);
        tip = random_tip(t->world());
        t->mShow->set_text(tip);
    }
    log_shown(tip);
}

// With noF, text is a source text: shown_ keeps its translation while the title receives the
// source for binding. Without it both take text literally, which suits a text that is already
// translated or composed.
void TipsAlert::TipsText(std::string_view text, bool noF) {
    Close();
    shown_ = noF ? LocalLanguage::L(text) : std::string(text);
    if (TipsAlert* t = live()) {
        set_shown(t->mShow_tips, false);
        set_shown(t->box, true);
        t->set_title(text, noF);
        place_spinner(*t, kSpinnerAloneY);
        size_panel(t->panel_, kBusyPanel);
        set_shown(t->mRotationflower, true);
    }
    log_shown();
}

// t is taken before Close and stays usable, since closing hides the box and does not destroy it.
// Each call restarts the countdown: a second one 10 s after the first leaves the box up for
// another 15 s, not 5.
void TipsAlert::LGTipsText(std::string_view text) {
    TipsAlert* t = live();
    if (t) {
        t->LoadingLG = true;
        t->time_ = 0;
    }
    Close();
    shown_ = LocalLanguage::L(text);
    if (t) {
        set_shown(t->mShow_tips, false);
        set_shown(t->box, true);
        t->set_title(text, true);
        place_spinner(*t, kSpinnerAloneY);
        size_panel(t->panel_, kBusyPanel);
        set_shown(t->mRotationflower, true);
    }
    log_shown();
}

// Level 1 gives index 0, level 20 gives 19, and 21 or more gives the last entry. Levels below 1
// are caught before the cast, as a negative number turned into size_t would become huge.
TipsAlert::SpriteRef TipsAlert::LevelBackground(int level) const {
    if (mDengjiBg.empty()) return nullptr;
    if (level > kTopBgLevel) return mDengjiBg.back();
    const size_t index = level < 1 ? 0 : static_cast<size_t>(level - 1);
    return index < mDengjiBg.size() ? mDengjiBg[index] : mDengjiBg.back();
}

TipsAlert::SpriteRef TipsAlert::LevelBackgroundByExp(int exp) const {
    return LevelBackground(AccountLvl::GetRecordByExp(exp)->lvl);
}

// The box's own background changes only when the box is live and a sprite is found; the entry
// dialogs are asked to refresh in either case.
void TipsAlert::RefreshMiddleBgIcon() {
    if (TipsAlert* t = live()) {
        engine::GameObject* bg = t->mPipeiBg && t->mPipeiBg->child_count() > 0 ? t->mPipeiBg->child(0) : nullptr;
        engine::ui::Image* image = bg ? bg->get_component<engine::ui::Image>() : nullptr;
        if (image) {
            if (SpriteRef sprite = t->LevelBackgroundByExp(Playerdata::Exp)) image->set_sprite(std::move(sprite));
        }
    }
    if (Pages* p = pages.get()) p->refresh_entry_dialogs();
}

void TipsAlert::FiveStars() {
    Close();
    shown_ = LocalLanguage::L("评价我们");
    if (TipsAlert* t = live()) {
        set_shown(t->mFiveStarsPage, true);
        set_shown(t->box, true);
        t->set_title("评价我们", true);
    }
    // The mark is written even without a live box, through the current world when the instance is
    // gone.
    if (engine::World* world = inst && inst->alive() ? &inst->world() : engine::World::current()) {
        engine::Prefs& prefs = world->prefs();
        // One key per player: pid 42 is stored under IOS_PopupWindow42.
        prefs.set_int(std::string(kRateKey) + std::to_string(UILogin::loginRes.pid), 0);
        if (!prefs.file().empty()) prefs.save();
    }
    log_shown();
}

// This panel offers the quit button alone, while the one opened by ExitGame also has a cancel
// button.
void TipsAlert::QuitGame() {
    Close();
    shown_ = LocalLanguage::L("提示");
    if (TipsAlert* t = live()) {
        set_shown(t->box, true);
        t->set_title("提示", true);
        set_shown(t->mQuitgameObj, true);
    }
    log_shown("quit");
}

void TipsAlert::ExitGame(int id) {
    // Returns before Close, so a box that is already open stays as it is while the platform
    // handles the exit.
    if (id == 2) {
        engine::Log::info("tips: exit through the platform");
        if (channel::inst && channel::inst->alive()) channel::inst->exit_game();
        return;
    }
    Close();
    shown_ = LocalLanguage::L("提示");
    if (TipsAlert* t = live()) {
        set_shown(t->box, true);
        t->set_title("提示", true);
        set_shown(t->exitGame, true);
    }
    log_shown("exit");
}

// Works without a box by falling back to the current world; with no world at all it does nothing.
void TipsAlert::openAPPinMarket(std::string_view appid) {
    engine::World* world = inst && inst->alive() ? &inst->world() : engine::World::current();
    if (!world) return;
    world->service<engine::Platform>().open_url(std::string(kMarketUrl) + std::string(appid));
}

std::string TipsAlert::shown() {
    // The title itself is read rather than shown_, because a bound title may have changed language
    // since the box opened. A box hidden through a parent also reports empty.
    if (TipsAlert* t = live()) return t->box->active_in_hierarchy() && t->mTitleText ? t->mTitleText->text() : "";
    return shown_;
}

// Runs from the confirm button of a notice opened with View. The time scale returns to 1 first, so
// a changed playback speed does not carry over. The review stops before the scene is replaced, and
// the battle pages close after the menu pages are shown again.
void TipsAlert::leave_replay() {
    world().clock().set_time_scale(1);
    if (Pages* p = pages.get()) p->stop_review();
    world().service<engine::Scenes>().load_scene_async("empty");
    if (GameMain::inst && GameMain::inst->alive()) GameMain::inst->PlayGameFromTo();
    page::show(UIselectbtns::inst);
    page::show(BgItemMove::inst);
    if (Pages* p = pages.get()) p->close_battle_pages();
    if (AudioMgr::inst && AudioMgr::inst->alive()) AudioMgr::inst->PlayCommonBGMusic();
}

// The wait page is cancelled whatever the answer says. Then stat decides about the box: 0 closes
// it, 1 closes it with a message, 2 leaves it open while a restore is considered, and another
// value leaves it untouched.
void TipsAlert::OnCancelAnswer(NetSession*, const Protocal::battle_enter_cancel_response& res) {
    if (Pages* p = pages.get()) p->cancel_wait_page();
    switch (res.stat) {
        case 0: hide_box(); break;
        case 1:
            MessageAlert::Show(LocalLanguage::L("不在房间了"));
            hide_box();
            break;
        case 2:
            MessageAlert::Show(LocalLanguage::L("战斗已经开始"));
            RestoreUnstartedBattle();
            break;
        default: break;
    }
}

void TipsAlert::RestoreUnstartedBattle() {
    // This local is the Servers seam and hides TipsAlert::pages inside the function.
    Servers::Pages* pages = Servers::pages.get();
    const bool scene = pages && pages->battle_scene();
    const bool starting = GameMain::inst && GameMain::inst->battle_routine_running();
    // A loaded battle scene or a running start routine means the battle is already here or on its
    // way, so a restore is requested only when neither holds and a Servers instance exists.
    if (scene || starting || !Servers::inst) return;
    // The battle began on the battle server but the answer that starts it here never came: without
    // this the box would wait for good. It is restored as a battle still running at entry is.
    engine::Log::error("matchmaking: the battle began without its start answer; restoring it");
    Servers::AskRestore();
}
