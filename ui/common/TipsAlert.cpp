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

std::string TipsAlert::shown_;
TipsAlert::Hooks TipsAlert::hooks;

namespace {

constexpr int kTipsSortOrder = 100;
constexpr float kSpinDegreesPerSecond = 360;

void set_shown(engine::GameObject* object, bool shown) {
    if (object && object->alive()) object->set_active(shown);
}

void set_shown(engine::Component* component, bool shown) {
    if (component && component->alive()) set_shown(component->game_object(), shown);
}

engine::GameObject* object_of(engine::Component* component) {
    return component && component->alive() ? component->game_object() : nullptr;
}

// The text shown in the tips table's record at a random position; empty without records.
std::string random_tip(engine::World& world) {
    const TipsSD* table = TipsSD::inst;
    if (!table || table->Count() == 0) return {};
    const int n = world.service<engine::Platform>().random().range(0, static_cast<int>(table->Count()));
    return LocalLanguage::L(table->get(n));
}

}  // namespace

TipsAlert* TipsAlert::live() {
    TipsAlert* t = inst;
    return t && t->alive() && t->box && t->box->alive() ? t : nullptr;
}

void TipsAlert::awake() {
    engine::SingleInstance<TipsAlert>::awake();
    widgets::ensure_canvas(game_object(), kTipsSortOrder);

    // The box dims and blocks the whole screen behind its panel.
    box = widgets::stretch(game_object(), "box");
    box->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.5f});
    engine::GameObject* panel = widgets::image(box, "panel", {860, 660}, {}, {0.15f, 0.18f, 0.22f, 1})->game_object();

    mTitleText = widgets::text(panel, "mTitleText", "", {800, 70}, {0, 270}, 44);
    mShow_tips = widgets::text(panel, "mShow_tips", "", {780, 260}, {0, 60});

    mPipeiBg = widgets::rect(panel, "mPipeiBg", {780, 320}, {0, 50});
    widgets::image(mPipeiBg, "bg", {780, 320})->set_raycast_target(false);
    icon_Fight = widgets::image(mPipeiBg, "icon_Fight", {120, 120}, {-300, 80})->game_object();
    icon_Xietong = widgets::image(mPipeiBg, "icon_Xietong", {120, 120}, {-300, 80})->game_object();
    mShow = widgets::text(mPipeiBg, "mShow", "", {740, 80}, {0, -120}, 30);

    auto* flower = widgets::image(panel, "mRotationflower", {100, 100}, {0, -70});
    flower->set_sprite(world().service<engine::Resources>().load<engine::Sprite>("ui/common/loading"));
    mRotationflower = flower->game_object();

    mBtnTips1 = widgets::button(panel, "mBtnTips1", "确定", {260, 90}, {-180, -260});
    mBtnTips2 = widgets::button(panel, "mBtnTips2", "取消", {260, 90}, {180, -260});
    mBtnPipeiCancle = widgets::button(panel, "mBtnPipeiCancle", "取消", {260, 90}, {0, -260});

    engine::GameObject* field = widgets::image(panel, "mChangenameText", {520, 80}, {0, -150})->game_object();
    mChangenameText = field->add_component<engine::ui::InputField>();
    mChangenameText->set_text_component(widgets::text(field, "Text", "", {500, 70}));
    field->set_active(false);  // no mode shows the rename field
    mBtnChangename = widgets::button(panel, "mBtnChangename", "改名", {200, 80}, {0, -250});

    mFiveStarsPage = widgets::rect(panel, "mFiveStarsPage", {800, 560}, {0, -30});
    mFiveStarBtn = widgets::button(mFiveStarsPage, "mFiveStarBtn", "去评价", {300, 90}, {-180, -230});
    mFiveStar_canclebtn = widgets::button(mFiveStarsPage, "mFiveStar_canclebtn", "以后再说", {300, 90}, {180, -230});
    mFIveStar_closebtn = widgets::button(mFiveStarsPage, "mFIveStar_closebtn", "", {80, 80}, {380, 300});

    mQuitgameObj = widgets::rect(panel, "mQuitgameObj", {800, 560}, {0, -30});
    mQuitBtn = widgets::button(mQuitgameObj, "mQuitBtn", "退出游戏", {300, 90}, {0, -230});

    exitGame = widgets::rect(panel, "exitGame", {800, 560}, {0, -30});
    e_btn_sure = widgets::button(exitGame, "e_btn_sure", "确定", {260, 90}, {-180, -230});
    e_btn_cancle = widgets::button(exitGame, "e_btn_cancle", "取消", {260, 90}, {180, -230});

    // Level backgrounds: files under ui/dengjibg/ when the assets have them, else plain stand-ins.
    auto& resources = world().service<engine::Resources>();
    mDengjiBg.clear();
    for (int i = 1; i <= kLevelBackgrounds; ++i) {
        const std::string path = "ui/dengjibg/" + std::to_string(i);
        SpriteRef sprite = resources.load<engine::Sprite>(path);
        if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{std::to_string(i), path, {780, 320}, {}});
        mDengjiBg.push_back(std::move(sprite));
    }

    NetSession::On<Protocal::battle_enter_cancel_response>(&TipsAlert::OnCancelAnswer);

    // Built closed.
    hide_parts(*this);
    shown_.clear();
}

void TipsAlert::start() {
    mBtnTips1->on_click().add_listener([this] {
        AudioMgr::Click();
        if (playView) leave_replay();
        else Servers::SendMsg<Protocal::battle_exit_req>();
        hide_box();
    });
    mBtnTips2->on_click().add_listener([] {
        AudioMgr::Click();
        hide_box();
    });
    mBtnPipeiCancle->on_click().add_listener([] {
        AudioMgr::Click();
        // The box stays until the answer 62.
        if (!(hooks.tutorial_running && hooks.tutorial_running())) Servers::SendMsg(static_cast<int>(Protocal::battle_enter_cancel_id));
    });
    mFiveStarBtn->on_click().add_listener([] {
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

void TipsAlert::update() {
    const double dt = world().clock().delta_time();
    if (mRotationflower && mRotationflower->active_in_hierarchy()) {
        mRotationflower->set_local_rotation(mRotationflower->local_rotation() *
                                            engine::Quat::axis_angle({0, 0, 1}, -kSpinDegreesPerSecond * float(dt)));
    }
    if (!LoadingLG) return;
    time_ += dt;
    if (time_ >= kLoadingSeconds) {
        LoadingLG = false;
        hide_box();
    }
}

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

void TipsAlert::hide_box() {
    if (TipsAlert* t = live()) t->box->set_active(false);
    if (shown_.empty()) return;
    shown_.clear();
    engine::Log::info("tips closed");
}

void TipsAlert::hide_parts(TipsAlert& t) {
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

void TipsAlert::Close() {
    if (TipsAlert* t = live()) hide_parts(*t);
    hide_box();
}

void TipsAlert::OpenTips(std::string_view text, bool View) {
    Close();
    const std::string body = LocalLanguage::L(text);
    shown_ = LocalLanguage::L("通知");
    if (TipsAlert* t = live()) {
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
        set_shown(t->mRotationflower, true);
        set_shown(t->mBtnPipeiCancle, true);
        tip = random_tip(t->world());
        t->mShow->set_text(tip);
    }
    log_shown(tip);
}

void TipsAlert::TipsText(std::string_view text, bool noF) {
    Close();
    shown_ = noF ? LocalLanguage::L(text) : std::string(text);
    if (TipsAlert* t = live()) {
        set_shown(t->mShow_tips, false);
        set_shown(t->box, true);
        t->set_title(text, noF);
        set_shown(t->mRotationflower, true);
    }
    log_shown();
}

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
        set_shown(t->mRotationflower, true);
    }
    log_shown();
}

TipsAlert::SpriteRef TipsAlert::LevelBackground(int level) const {
    if (mDengjiBg.empty()) return nullptr;
    if (level > kTopBgLevel) return mDengjiBg.back();
    const size_t index = level < 1 ? 0 : static_cast<size_t>(level - 1);
    return index < mDengjiBg.size() ? mDengjiBg[index] : mDengjiBg.back();
}

TipsAlert::SpriteRef TipsAlert::LevelBackgroundByExp(int exp) const {
    return LevelBackground(AccountLvl::GetRecordByExp(exp)->lvl);
}

void TipsAlert::RefreshMiddleBgIcon() {
    if (TipsAlert* t = live()) {
        engine::GameObject* bg = t->mPipeiBg && t->mPipeiBg->child_count() > 0 ? t->mPipeiBg->child(0) : nullptr;
        engine::ui::Image* image = bg ? bg->get_component<engine::ui::Image>() : nullptr;
        if (image) {
            if (SpriteRef sprite = t->LevelBackgroundByExp(Playerdata::Exp)) image->set_sprite(std::move(sprite));
        }
    }
    if (hooks.refresh_entry_dialogs) hooks.refresh_entry_dialogs();
}

void TipsAlert::FiveStars() {
    Close();
    shown_ = LocalLanguage::L("评价我们");
    if (TipsAlert* t = live()) {
        set_shown(t->mFiveStarsPage, true);
        set_shown(t->box, true);
        t->set_title("评价我们", true);
    }
    if (engine::World* world = inst && inst->alive() ? &inst->world() : engine::World::current()) {
        engine::Prefs& prefs = world->prefs();
        prefs.set_int(std::string(kRateKey) + std::to_string(UILogin::loginRes.pid), 0);
        if (!prefs.file().empty()) prefs.save();
    }
    log_shown();
}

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

void TipsAlert::openAPPinMarket(std::string_view appid) {
    engine::World* world = inst && inst->alive() ? &inst->world() : engine::World::current();
    if (!world) return;
    world->service<engine::Platform>().open_url(std::string(kMarketUrl) + std::string(appid));
}

std::string TipsAlert::shown() {
    if (TipsAlert* t = live()) return t->box->active_in_hierarchy() && t->mTitleText ? t->mTitleText->text() : "";
    return shown_;
}

void TipsAlert::leave_replay() {
    world().clock().set_time_scale(1);
    if (hooks.stop_review) hooks.stop_review();
    world().service<engine::Scenes>().load_scene_async("empty");
    if (GameMain::inst && GameMain::inst->alive()) GameMain::inst->PlayGameFromTo();
    page::show(UIselectbtns::inst);
    page::show(BgItemMove::inst);
    if (hooks.close_battle_pages) hooks.close_battle_pages();
    if (AudioMgr::inst && AudioMgr::inst->alive()) AudioMgr::inst->PlayCommonBGMusic();
}

void TipsAlert::OnCancelAnswer(NetSession*, const Protocal::battle_enter_cancel_response& res) {
    if (hooks.cancel_wait_page) hooks.cancel_wait_page();
    switch (res.stat) {
        case 0: hide_box(); break;
        case 1:
            MessageAlert::Show(LocalLanguage::L("不在房间了"));
            hide_box();
            break;
        case 2: MessageAlert::Show(LocalLanguage::L("战斗已经开始")); break;
        default: break;
    }
}
