// A game played with the mouse in a window on a virtual display (Xvfb): the whole client in-process against
// the stand-in servers on loopback. Mouse buttons and keys go into SDL's queue as the desktop sends them,
// at the window pixels of what a player would press; the stand-in's log shows the requests arrive.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/StartScenes.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "engine/single_instance.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render/backend.h"
#include "engine/scene.h"
#include "engine/ui/driver.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "progression/AchievementPage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/QiandaoPage.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/Menupage.h"
#include "ui/common/SetPage.h"
#include "ui/common/UIselectbtns.h"
#include "match/AlertFightType.h"
#include "match/Manhua.h"
#include "match/UIVictory.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "match/ZhiwuTVpage.h"
#include "progression/baoxiangpage.h"
#include "shop/BuyAlert.h"
#include "shop/UIshopmainpage.h"
#include "ui/common/UIselectbtns.h"
#include "match/Combatlog.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "progression/RecRewards.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/DjrewardsTip.h"
#include "progression/TaskPage.h"
#include "shop/AdTask.h"
#include "server/StandIn.h"
#include "shop/FirstPayPage.h"
#include "shop/CumelativePay.h"
#include "shop/buy_active.h"
#include "progression/Duihuanma.h"
#include "progression/JueseInfromation.h"
#include "social/Notice.h"
#include "social/ActivityTabPage.h"
#include "social/ConversationPage.h"
#include "social/ConversationSelectRoom.h"
#include "social/GuildChat.h"
#include "social/GuildPage.h"
#include "social/PveSecondPage.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "social/UIsuijiCheckHero.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/temp_dir.h"
#include "tests/render/virtual_display.h"
#include "ui/common/TipsAlert.h"

namespace {

using render_test::VirtualDisplay;

constexpr const char* kUid = "mouse-1";

class Bridge : public channel {
public:
    explicit Bridge(int port) : port_(port) {}
    int exits = 0;

    int getServerPort() override { return port_; }
    void init() override { mbInitCmpt = true; }
    void login() override { uid(kUid); }
    void exit_game() override { ++exits; }

private:
    int port_;
};

class MousePlay : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::installed()) GTEST_SKIP() << VirtualDisplay::kMissing;
        display_ = std::make_unique<VirtualDisplay>("800x1000x24");
        ASSERT_FALSE(display_->display().empty()) << "Xvfb did not start";
        app_test::reset_statics();
        previous_sink_ = engine::Log::set_sink([this](engine::LogLevel, std::string_view text) { lines_.emplace_back(text); });

        server::StandInOptions o;
        o.port = 0;
        o.state_file = dir_.path() / "players.json";
        o.match.seed = 42;
        o.match.match_wait = 0;
        o.guild_peers = guild_peers_;
        server_ = std::make_unique<server::StandIn>(o);
        ASSERT_TRUE(server_->start());
        // A player who has played the first battle's tutorial already.
        ASSERT_EQ(server_->accounts().create(kUid, "试玩者"), 0u);
        server_->accounts().update(server_->accounts().find(kUid)->pid, [](server::Account& a) { a.novice_guild = 1; });

        world_ = std::make_unique<engine::World>();
        world_->service<engine::Platform>().random().seed(1);
        // The app's data folder: preferences, the battle history and the replays.
        std::filesystem::create_directories(dir_.path() / "data");
        world_->prefs().open(dir_.path() / "data" / engine::Prefs::kFileName);
        // As the app starts in a window: the splash scene with the bridge, then the main scene, whose pages
        // are built after its first picture.
        const int port = server_->logic().port();
        StartScenes::Register(
            *world_,
            [this, port](engine::GameObject& o) {
                bridge_ = o.add_component<Bridge>(port);
                bridge_->cur_config.serversHost = "127.0.0.1";
            },
            [this](std::function<void()> build_pages) { pages_ = std::move(build_pages); });
        world_->service<engine::Scenes>().load_scene_async(StartScenes::kSplash);
        window_ = engine::render::Window::open(*world_, {540, 960, "mouse play", true});
        ASSERT_NE(window_, nullptr);
        world_->service<engine::Platform>().set_paused(false);
    }
    void TearDown() override {
        window_.reset();
        if (world_) {
            world_->destroy_scene_objects();
            world_->step(0);
            world_.reset();
        }
        server_.reset();
        if (HasFailure())
            for (const auto& l : lines_) std::fprintf(stderr, "  | %s\n", l.c_str());
        engine::Log::set_sink(std::move(previous_sink_));  // also when there was none: this one dies with the test
        app_test::reset_statics();
        display_.reset();
    }

    // One frame of both sides: the stand-in's sockets and clock, the window's events, the world, the picture.
    void frame() {
        server_->poll();
        server_->advance(1.0 / 45);
        window_->pump();
        world_->step(1.0 / 45);
        window_->present();
        if (pages_) std::exchange(pages_, nullptr)();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    bool run_until(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool logged(std::string_view text) const {
        for (const auto& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The stand-in logs every request it receives as "received <name> (<id>) from connection <n>".
    bool received(uint32_t id) const { return logged(" (" + std::to_string(id) + ") from connection "); }

    // The window pixel (origin at the top-left) of an object's centre on the screen.
    std::optional<SDL_Point> pixel_of(const engine::GameObject* object) const {
        const auto centre = engine::ui::Driver::center_of(object);
        if (!centre) return std::nullopt;
        return SDL_Point{int(centre->x), window_->height() - int(centre->y)};
    }
    void mouse(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x, e.motion.y = p.y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = p.x, e.button.y = p.y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
        frame();
    }
    // With TD_WINDOW_SHOTS=DIR, the window's last picture as DIR/<name>.png, to look at.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("TD_WINDOW_SHOTS"); dir && *dir) window_->save_png(std::string(dir) + "/" + name + ".png");
    }
    // Left button down and up on the object, a frame apart.
    void click(const engine::GameObject* object, const char* what) {
        const auto p = pixel_of(object);
        ASSERT_TRUE(p) << what << " has no rectangle";
        mouse(SDL_MOUSEBUTTONDOWN, *p);
        mouse(SDL_MOUSEBUTTONUP, *p);
    }
    void key(SDL_Keycode code) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            frame();
        }
    }

    // From the lobby into a versus battle against the bot, with the mouse: the first click takes the login
    // screen away ("tap the screen to enter the game"), the fight button opens the versus dialog, whose
    // quick match asks for the fight data (48), whose answer goes into the battle entry (22).
    // Today's sign-in opens by itself over the lobby shortly after the login: its close button, as a
    // player would.
    void close_sign_in() {
        if (!run_until([] { return page::shown(QiandaoPage::inst); }, 45)) return;
        click(QiandaoPage::inst->Close_btn->game_object(), "the sign-in page's close");
        run_until([] { return false; }, 5);
        EXPECT_FALSE(page::shown(QiandaoPage::inst));
    }
    void enter_battle() {
        ASSERT_TRUE(GameMain::inst->Login_bg->active_in_hierarchy());
        click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
        run_until([] { return false; }, 5);
        EXPECT_FALSE(GameMain::inst->Login_bg->active_in_hierarchy());
        EXPECT_FALSE(page::shown(AlertFightType::inst->Dialog(0))) << "the click went through the login screen";
        close_sign_in();

        click(UIfightmainpage::inst->fightBtn->game_object(), "the fight button");
        AlertFight* dialog = AlertFightType::inst->Dialog(0);
        ASSERT_TRUE(run_until([&] { return page::shown(dialog) && dialog->PipeiBtn->game_object()->active_in_hierarchy(); }, 100));
        click(dialog->PipeiBtn->game_object(), "quick match");
        ASSERT_TRUE(run_until([this] { return received(Protocal::fight_enter_data_req::id); }, 200)) << "no fight data request";
        ASSERT_TRUE(run_until([this] { return received(Protocal::battle_enter_req::id); }, 200)) << "no battle entry";
        ASSERT_TRUE(run_until([] {
            return scenesManager::inst && page::shown(UIatking::inst) && !GameMain::inst->battle_routine_running();
        }));
        run_until([] { return false; }, 20);
    }
    bool in_lobby() const { return UILogin::LoginCmpt && page::shown(UIfightmainpage::inst) && TipsAlert::shown().empty(); }

    // Text typed on the keyboard into the focused field (at most 31 bytes an event).
    void type_text(std::string_view text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        text.copy(e.text.text, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
        frame();
    }
    // A click into a field, then the text.
    void type_into(const engine::GameObject* field, std::string_view text, const char* what) {
        click(field, what);
        type_text(text);
    }

    // The window pixel of a point of the battle world, through the battle camera.
    std::optional<SDL_Point> pixel_of_world(engine::Vec3 p) const {
        for (const engine::Camera* c : engine::Camera::all(*world_))
            if (!c->orthographic) {
                const engine::Vec3 s = c->world_to_screen_point(p);
                return SDL_Point{int(s.x), window_->height() - int(s.y)};
            }
        return std::nullopt;
    }
    // Two own heroes that can merge: the same kind and stars.
    static std::optional<std::pair<scenesManager::Hero*, scenesManager::Hero*>> equal_pair() {
        std::vector<scenesManager::Hero*> own;
        for (const auto& e : scenesManager::inst->mAllEntities)
            if (e->IsHero() && e->teamIdx == 0 && !e->death && e->go) own.push_back(static_cast<scenesManager::Hero*>(e.get()));
        for (size_t i = 0; i < own.size(); ++i)
            for (size_t j = i + 1; j < own.size(); ++j)
                if (own[i]->sid == own[j]->sid && own[i]->stars == own[j]->stars) return std::pair{own[i], own[j]};
        return std::nullopt;
    }

    bool guild_peers_ = false;  // the stand-in's guild peers (set by a fixture's constructor)
    engine_test::TempDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<server::StandIn> server_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::render::Window> window_;
    Bridge* bridge_ = nullptr;
    std::function<void()> pages_;  // the main scene's pages, built after the frame's picture
    std::vector<std::string> lines_;
    engine::Log::Sink previous_sink_;
    const engine::VerboseScope verbose_;  // the stand-in's request lines are read
};

// A player who taps the login screen from its first picture on, where the lobby's fight button lies
// under it: the taps before the login answer do nothing, and one after it takes the login screen away
// onto the lobby, without reaching the button.
TEST_F(MousePlay, TappingTheLoginScreenFromItsFirstPictureOnEntersTheLobby) {
    auto& scenes = world_->service<engine::Scenes>();
    ASSERT_TRUE(run_until([&] { return scenes.active_scene() == StartScenes::kMain; }, 100));
    ASSERT_NE(GameMain::inst, nullptr);  // built after that first picture, before the next frame
    engine::GameObject* login = GameMain::inst->Login_bg;
    int taps = 0;
    for (; taps < 300 && login->active_in_hierarchy(); ++taps) click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    EXPECT_FALSE(login->active_in_hierarchy()) << "after " << taps << " taps";
    EXPECT_GT(taps, 1) << "the first tap came before the login answer";
    EXPECT_TRUE(UILogin::LoginCmpt);
    EXPECT_TRUE(page::shown(UIfightmainpage::inst));
    EXPECT_FALSE(page::shown(AlertFightType::inst->Dialog(0))) << "a tap went through the login screen";
}

TEST_F(MousePlay, EscapeInTheLobbyThenAQuickMatchAndLeavingTheBattle) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));

    // Escape is the back key: in the lobby it asks the platform to leave the app.
    key(SDLK_ESCAPE);
    EXPECT_EQ(bridge_->exits, 1);

    ASSERT_NO_FATAL_FAILURE(enter_battle());

    // The HUD's exit button and the confirmation leave the battle.
    ASSERT_TRUE(UIatking::inst->btnExit);
    click(UIatking::inst->btnExit->game_object(), "the exit button");
    ASSERT_TRUE(run_until([] { return TipsAlert::inst && TipsAlert::inst->mBtnTips1->game_object()->active_in_hierarchy(); }, 100));
    click(TipsAlert::inst->mBtnTips1->game_object(), "the exit confirmation");
    EXPECT_TRUE(run_until([this] { return logged("leaves the battle"); }, 300));
}

// The lobby's progression pages open with a click on their buttons and close with one on their X.
TEST_F(MousePlay, TheProgressionPagesOpenAndCloseByClicks) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    UIfightmainpage* lobby = UIfightmainpage::inst;
    click(lobby->fightBtn->game_object(), "the login screen");
    ASSERT_TRUE(run_until([] { return page::shown(QiandaoPage::inst); }, 100)) << "today's sign-in";
    close_sign_in();
    struct Walk {
        const char* what;
        engine::ui::Button* open;
        engine::Component* page;
        std::function<engine::ui::Button*()> close;
    };
    const Walk walks[] = {
        {"achievements", lobby->mAchevement, AchievementPage::inst, [] { return AchievementPage::inst->btn_Close; }},
        {"growth plan", lobby->mGrowplan_btn, GrowthplanPage::inst, [] { return GrowthplanPage::inst->mClose_btn; }},
        {"wheel", lobby->turntable_btn, flower_page::inst, [] { return flower_page::inst->btn_close; }},
    };
    for (const Walk& w : walks) {
        ASSERT_TRUE(run_until([&] { return w.open->game_object()->active_in_hierarchy(); }, 200)) << w.what;
        click(w.open->game_object(), w.what);
        ASSERT_TRUE(run_until([&] { return page::shown(w.page); }, 50)) << w.what;
        click(w.close()->game_object(), w.what);
        EXPECT_TRUE(run_until([&] { return !page::shown(w.page); }, 50)) << w.what;
    }
    click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->mail_btn->game_object(), "the mail button");
    ASSERT_TRUE(run_until([] { return page::shown(Mail::inst) && !Mail::inst->all_mails.empty(); }, 100)) << "the welcome mail";
    click(Mail::inst->all_mails[0]->find("row"), "the newest mail");
    ASSERT_TRUE(run_until([] { return page::shown(MailDetail::inst); }, 50));
    click(Mail::inst->mbtn_Detailclose->game_object(), "the detail's close");
    ASSERT_TRUE(run_until([] { return !page::shown(MailDetail::inst); }, 50));
    click(Mail::inst->mbtn_close->game_object(), "the mail's close");
    EXPECT_TRUE(run_until([] { return !page::shown(Mail::inst); }, 50));
}

// The rest of the lobby's buttons that open a page, each opened by a click and closed by its own close:
// both battle dialogs, the paid-activity pages, the profile from the top bar's name, the notice and the
// redeem code from the menu; the top bar's plus buttons go to the shop tab, and the fight tab comes back.
TEST_F(MousePlay, TheLobbysOtherPagesOpenByTheirButtonsAndCloseByTheirClose) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    UIfightmainpage* lobby = UIfightmainpage::inst;
    click(lobby->fightBtn->game_object(), "the login screen");
    close_sign_in();
    // Of the two newcomer buttons the stand-in's account shows one.
    ASSERT_TRUE(run_until([lobby] {
        return lobby->mNewLeigou_btn->game_object()->active_in_hierarchy() ||
               lobby->mNewLeichong_btn->game_object()->active_in_hierarchy();
    }, 200)) << "neither newcomer button";
    const bool deal = lobby->mNewLeigou_btn->game_object()->active_in_hierarchy();
    struct Walk {
        const char* what;
        std::function<engine::GameObject*()> open;
        std::function<bool()> shown;
        std::function<engine::ui::Button*()> close;
    };
    const auto button = [](engine::ui::Button* b) { return [b] { return b->game_object(); }; };
    const auto menu = [this](engine::ui::Button* Menupage::*b) {
        return [this, b] {
            click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
            EXPECT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50)) << "the menu";
            return (Menupage::inst->*b)->game_object();
        };
    };
    const Walk walks[] = {
        {"the versus dialog", button(lobby->fightBtn), [] { return page::shown(AlertFightType::inst->Dialog(0)); },
         [] { return AlertFightType::inst->Dialog(0)->CloseBtn; }},
        {"the co-op dialog", button(lobby->xietongBtn), [] { return page::shown(AlertFightType::inst->Dialog(1)); },
         [] { return AlertFightType::inst->Dialog(1)->CloseBtn; }},
        {"the cumulative purchases", button(lobby->leijiPay_btn), [] { return page::shown(CumelativePay::inst); },
         [] { return CumelativePay::inst->mClose_btn; }},
        deal ? Walk{"the newcomer deal", button(lobby->mNewLeigou_btn), [] { return page::shown(New_buy_active::inst); },
                    [] { return New_buy_active::inst->btn_close; }}
             : Walk{"the newcomer purchases", button(lobby->mNewLeichong_btn),
                    [] { return page::shown(New_CumelativePay::inst); }, [] { return New_CumelativePay::inst->mClose_btn; }},
        {"the profile", [] { return UIselectbtns::inst->mName->game_object(); },
         [] { return page::shown(JueseInfromation::inst); }, [] { return JueseInfromation::inst->mPanel.close; }},
        {"the notice", menu(&Menupage::Qiandao_btn), [] { return page::shown(Notice::inst); },
         [] { return Notice::inst->mBtn_close; }},
        {"the redeem code", menu(&Menupage::duihuanma_btn), [] { return page::shown(Duihuanma::inst); },
         [] { return Duihuanma::inst->btn_Close; }},
    };
    for (const Walk& w : walks) {
        engine::GameObject* open = w.open();
        ASSERT_TRUE(run_until([open] { return open->active_in_hierarchy(); }, 200)) << w.what;
        click(open, w.what);
        ASSERT_TRUE(run_until(w.shown, 100)) << w.what;
        click(w.close()->game_object(), w.what);
        EXPECT_TRUE(run_until([&] { return !w.shown(); }, 50)) << w.what;
        EXPECT_TRUE(run_until([lobby] { return page::shown(lobby); }, 50)) << "the lobby after " << w.what;
    }
    for (engine::ui::Button* plus : {UIselectbtns::inst->mCoinAddIcon, UIselectbtns::inst->mDaimondAddIcon}) {
        click(plus->game_object(), "a plus of the top bar");
        EXPECT_TRUE(run_until([] { return UIselectbtns::inst->UIshopToggle->is_on(); }, 50)) << "not the shop tab";
        click(UIselectbtns::inst->TabToggle(UIselectbtns::kFight)->game_object(), "the fight tab");
        EXPECT_TRUE(run_until([lobby] { return page::shown(lobby); }, 100)) << "not back in the lobby";
    }
}

// The hero tab, a team card's popup, its detail page and a level-up paid with the hero's cards; then the
// settings and the language list from the menu, and back to the lobby.
TEST_F(MousePlay, AHeroLevelUpFromTheHeroTabThenTheSettingsAndTheLanguageList) {
    server_->accounts().update(server_->accounts().find(kUid)->pid, [](server::Account& a) {
        for (auto& h : a.heros) h.cards = 20;
    });
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    run_until([] { return false; }, 5);
    close_sign_in();

    click(UIselectbtns::inst->TabToggle(UIselectbtns::kHero)->game_object(), "the hero tab");
    UIheromainpage* heroes = UIheromainpage::instance;
    ASSERT_TRUE(run_until([heroes] { return page::shown(heroes); }, 100));
    run_until([] { return false; }, 30);  // the tab's slide
    click(heroes->TeamCard(heroes->mHeroTeamsIndex, 0)->game_object(), "the first team card");
    ASSERT_TRUE(run_until([] { return page::shown(UIHeroPopup::inst); }, 100)) << "no popup";
    run_until([] { return false; }, 10);
    // A hero with the cards for its next level: the popup offers the upgrade, which opens the detail page.
    ASSERT_TRUE(UIHeroPopup::inst->btnShengji->game_object()->active_in_hierarchy());
    click(UIHeroPopup::inst->btnShengji->game_object(), "the popup's upgrade button");
    ASSERT_TRUE(run_until([] { return page::shown(UIHeroDetail::inst); }, 100)) << "no detail page";
    run_until([] { return false; }, 10);
    ASSERT_TRUE(UIHeroDetail::inst->btnUpgrade->game_object()->active_in_hierarchy()) << "no level-up offered";
    click(UIHeroDetail::inst->btnUpgrade->game_object(), "the upgrade button");
    ASSERT_TRUE(run_until([] { return page::shown(HeroLvlupPage::inst); }, 200)) << "no level-up panel";
    shot("hero_levelup");
    click(HeroLvlupPage::inst->CloseBtn->game_object(), "the level-up panel's close");
    ASSERT_TRUE(run_until([] { return !page::shown(HeroLvlupPage::inst); }, 50));
    click(UIHeroDetail::inst->btnClose->game_object(), "the detail page's close");
    ASSERT_TRUE(run_until([] { return !page::shown(UIHeroDetail::inst); }, 50));

    click(UIselectbtns::inst->TabToggle(UIselectbtns::kFight)->game_object(), "the lobby tab");
    ASSERT_TRUE(run_until([this] { return in_lobby(); }, 100));
    run_until([] { return false; }, 30);
    click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->Set_btn->game_object(), "the settings button");
    SetPage* set = SetPage::inst;
    ASSERT_TRUE(run_until([set] { return page::shown(set) && set->mSetPage->active_in_hierarchy(); }, 50));
    click(set->S_btnLanguage->game_object(), "the language button");
    ASSERT_TRUE(run_until([set] { return set->mLanguagePage->active_in_hierarchy(); }, 50));
    shot("languages");
    click(set->L_btnClose->game_object(), "the language list's close");
    ASSERT_TRUE(run_until([set] { return !set->mLanguagePage->active_in_hierarchy(); }, 50));
    click(set->S_btnClose->game_object(), "the settings' close");
    EXPECT_TRUE(run_until([this, set] { return !page::shown(set) && in_lobby(); }, 50));
}

// A versus battle left by its exit button: the settlement with both sides, back to the lobby, the battle
// history with that battle's row, and its replay played to its end.
TEST_F(MousePlay, TheSettlementOfALeftBattleThenItsHistoryRowAndItsReplay) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    ASSERT_NO_FATAL_FAILURE(enter_battle());
    click(UIatking::inst->btnExit->game_object(), "the exit button");
    ASSERT_TRUE(run_until([] { return TipsAlert::inst && TipsAlert::inst->mBtnTips1->game_object()->active_in_hierarchy(); }, 100));
    click(TipsAlert::inst->mBtnTips1->game_object(), "the exit confirmation");
    UIjiesuan* settlement = UIjiesuan::inst;
    ASSERT_TRUE(run_until([settlement] { return page::shown(settlement); }, 45 * 20)) << "no settlement";
    run_until([] { return false; }, 20);
    EXPECT_TRUE(settlement->mMineLoseIcon->active_in_hierarchy()) << "the player left: a loss";
    EXPECT_TRUE(settlement->mEnemyData->active_in_hierarchy()) << "the other side";
    EXPECT_FALSE(settlement->mEnemyName->text().empty());
    // Both sides with their names and their five cards.
    const UIVictory* own = UIVictory::inst;
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->mOwn.root->active_in_hierarchy()) << "the player's own side";
    EXPECT_FALSE(own->mOwn.name->text().empty()) << "the player's own name";
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(settlement->mEnemyslot[i]->heroStaticDatas.has_value()) << "the other side's card " << i;
        EXPECT_TRUE(own->mOwn.cards[i]->heroStaticDatas.has_value()) << "the player's card " << i;
    }
    shot("settlement");
    click(settlement->btnFirst->game_object(), "the settlement's continue");
    ASSERT_TRUE(run_until([this] { return in_lobby(); }, 200));
    run_until([] { return false; }, 20);

    click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->ZhandouJL_btn->game_object(), "the battle history button");
    Combatlog* history = Combatlog::inst;
    ASSERT_TRUE(run_until([history] { return page::shown(history) && !history->mAllGroups.empty(); }, 100)) << "no row";
    run_until([] { return false; }, 10);
    shot("history");
    click(history->mAllGroups[0]->ReviewBtn->game_object(), "the row's replay button");
    ASSERT_TRUE(run_until([] { return GameMain::inst->mPlaymovie && scenesManager::inst && page::shown(UIatking::inst); }, 45 * 10))
        << "the replay did not start";
    // The battle was left at once: its replay soon ends in the same settlement, and continue leaves it.
    ASSERT_TRUE(run_until([settlement] { return page::shown(settlement); }, 45 * 20)) << "the replay has no end";
    run_until([] { return false; }, 20);
    EXPECT_TRUE(settlement->mMineLoseIcon->active_in_hierarchy());
    click(settlement->btnFirst->game_object(), "the replayed settlement's continue");
    // (The replay flag stays set until the next live battle's entry data.)
    EXPECT_TRUE(run_until([] { return page::shown(UIfightmainpage::inst) && !page::shown(UIatking::inst); }, 200))
        << "not back in the lobby";
}

TEST_F(MousePlay, SummonsUntilTwoEqualHeroesStandThenDragsOneOntoTheOther) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    ASSERT_NO_FATAL_FAILURE(enter_battle());

    // The summon button while the shown SP covers its cost, until two own heroes of one kind and stars stand.
    engine::GameObject* summon = UIatking::inst->btnCreatHero.get();
    ASSERT_NE(summon, nullptr);
    const auto cost = [summon]() -> uint32_t {
        const engine::GameObject* label = summon->find("Text");
        const auto* text = label ? label->get_component<engine::ui::Text>() : nullptr;
        return text ? uint32_t(std::strtoul(text->text().c_str(), nullptr, 10)) : 0;
    };
    int summons = 0;
    ASSERT_TRUE(run_until([&] {
        if (equal_pair()) return true;
        if (cost() > 0 && SpCollect::CurTextSp() >= cost()) {
            click(summon, "the summon button");
            ++summons;
            run_until([] { return false; }, 12);
        }
        return false;
    }, 45 * 90)) << summons << " summons";
    EXPECT_TRUE(received(Protocal::battle_rand_hero_req::id));

    // Press on one, move over the other, release there: the merge request (46) reaches the stand-in.
    const auto [from, to] = *equal_pair();
    const uint32_t from_eid = from->id, to_eid = to->id;
    const auto a = pixel_of_world(from->go->position()), b = pixel_of_world(to->go->position());
    ASSERT_TRUE(a && b);
    mouse(SDL_MOUSEBUTTONDOWN, *a);
    for (int i = 1; i <= 4; ++i)
        mouse(SDL_MOUSEMOTION, {a->x + (b->x - a->x) * i / 4, a->y + (b->y - a->y) * i / 4});
    // While the button is held the arrow runs from the dragged hero to the pointer, as long as the way.
    {
        engine::GameObject* arrow = scenesManager::inst->mArraw.get();
        ASSERT_NE(arrow, nullptr) << "no drag arrow";
        engine::Vec3 way = to->go->position() - from->go->position(), forward = arrow->forward();
        way.y = forward.y = 0;
        EXPECT_GT(engine::Vec3::dot(way.normalized(), forward.normalized()), 0.95f) << "the arrow points away from the pointer";
        EXPECT_NEAR(arrow->local_scale().z * 2.5f, way.magnitude(), way.magnitude() * 0.3f) << "the arrow's length";
        shot("drag");
    }
    mouse(SDL_MOUSEBUTTONUP, *b);
    EXPECT_EQ(scenesManager::inst->mArraw.get(), nullptr) << "the arrow stays after the release";
    ASSERT_TRUE(run_until([this] { return received(Protocal::battle_hero_merge_req::id); }, 100)) << "no merge request";
    // The answer (47) takes both away and puts the merged hero on the board.
    EXPECT_TRUE(run_until([&] {
        return !scenesManager::inst->findEntity(from_eid) && !scenesManager::inst->findEntity(to_eid);
    }, 100));
}

TEST_F(MousePlay, LosingTheWindowsFocusInABattlePausesTheAppAndRegainingItResumes) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    ASSERT_NO_FATAL_FAILURE(enter_battle());

    auto& platform = world_->service<engine::Platform>();
    const auto focus = [this](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = 0;
        SDL_PushEvent(&e);
        frame();
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(platform.paused());
    EXPECT_TRUE(logged("app paused"));
    // The frames go on while the app is away: 3 s of them.
    const double away = world_->clock().time();
    run_until([&] { return world_->clock().time() - away >= 3; }, 45 * 5);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(platform.paused());
    // Away for more than 2 s in a live battle: its session is broken, and the battle restored.
    EXPECT_TRUE(logged("app resumed after "));
    EXPECT_TRUE(logged("pause: the battle session is broken"));
    EXPECT_TRUE(run_until([this] { return logged("reconnected: battle restore requested"); }, 45 * 10));
    EXPECT_TRUE(run_until([this] { return received(Protocal::battle_restore_req::id); }, 45 * 10));
    EXPECT_TRUE(run_until([] { return scenesManager::inst && page::shown(UIatking::inst) && !GameMain::inst->battle_routine_running(); }));
}

TEST_F(MousePlay, APurchaseActivityCellAndItsTopChestThenTheFirstPurchasePage) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    run_until([] { return false; }, 5);
    close_sign_in();
    click(UIfightmainpage::inst->btn_buy_active->game_object(), "the daily deal button");
    buy_active* deal = buy_active::inst;
    ASSERT_TRUE(run_until([deal] { return page::shown(deal); }, 100));
    run_until([] { return false; }, 5);
    click(deal->left_group[0]->game_object(), "the first cell");
    ASSERT_TRUE(run_until([deal] { return deal->left_group[0]->Isbuy; }, 300)) << "the cell was not sold";
    while (page::shown(RecRewards::inst)) {
        click(RecRewards::inst->mBtn->game_object(), "the popup's OK");
        run_until([] { return false; }, 5);
    }
    click(deal->ZX_tbox_1->game_object(), "row 1's top chest");
    ASSERT_TRUE(run_until([deal] { return page::shown(deal->alert); }, 100));
    run_until([] { return false; }, 5);
    click(deal->alert->view.pre_pos->child(0), "a hero card of the dialog");
    EXPECT_NE(deal->alert->cur_sid, 0);
    click(deal->alert->view.btn_open.button->game_object(), "open");
    EXPECT_TRUE(run_until([this] { return logged("buy_active: top chest 0"); }, 200));
    EXPECT_TRUE(run_until([deal] { return !page::shown(deal->alert); }, 200)) << "the claim was not granted";
    while (page::shown(RecRewards::inst)) {
        click(RecRewards::inst->mBtn->game_object(), "the popup's OK");
        run_until([] { return false; }, 5);
    }
    click(deal->btn_close->game_object(), "the page's close");
    ASSERT_TRUE(run_until([deal] { return !page::shown(deal); }, 50));
    click(UIfightmainpage::inst->mFirstPayPage_btn->game_object(), "the first purchase button");
    ASSERT_TRUE(run_until([] { return page::shown(FirstPayPage::inst); }, 100));
    EXPECT_TRUE(run_until([] { return FirstPayPage::inst->day_1 == 0; }, 200)) << "the paid cell opened tier 1";
    click(FirstPayPage::inst->close_btn->game_object(), "the first purchase page's close");
    EXPECT_TRUE(run_until([] { return !page::shown(FirstPayPage::inst); }, 50));
}

TEST_F(MousePlay, TheTrophyRoadTheTasksAndTheAdTasksOpenAndCloseByClicks) {
    ASSERT_TRUE(run_until([this] { return in_lobby() && DengjiBaoxiang::inst->isOk; }));
    UIfightmainpage& lobby = *UIfightmainpage::inst;
    // The road is ready a while after the login: the sign-in page may have opened over the login screen.
    close_sign_in();
    click(lobby.mMiddleIcon->game_object(), "the login screen");
    run_until([] { return false; }, 5);
    close_sign_in();

    click(lobby.mMiddleIcon->game_object(), "the trophy-road icon");
    ASSERT_TRUE(run_until([] { return page::shown(DengjiBaoxiang::inst); }, 100));
    // The first row with two rewards, by its trophy label (not a reward button): the row popup.
    const DengjijiangliGroup* row = nullptr;
    for (const auto& r : DengjiBaoxiang::inst->mAllRows)
        if (r.mBg_S_groupbtn && r.rt.size() >= 2) {
            row = &r;
            break;
        }
    ASSERT_NE(row, nullptr);
    click(row->root->find("mpvp_exp"), "a reward row's trophy label");
    ASSERT_TRUE(run_until([] { return page::shown(DjrewardsTip::inst); }, 100)) << "the row popup";
    click(DjrewardsTip::inst->mPanel.close->game_object(), "the row popup's close");
    ASSERT_TRUE(run_until([] { return !page::shown(DjrewardsTip::inst); }, 100));
    click(DengjiBaoxiang::inst->mPanel.close->game_object(), "the road's close button");
    ASSERT_TRUE(run_until([] { return !page::shown(DengjiBaoxiang::inst) && page::shown(UIfightmainpage::inst); }, 100));

    click(lobby.mTask->game_object(), "the task button");
    TaskPage& tasks = *TaskPage::inst;
    ASSERT_TRUE(run_until([&] { return page::shown(&tasks) && !tasks.mAllGroup.empty(); }, 300));
    click(tasks.mGiftBtns[0].button->game_object(), "the coin gift");
    ASSERT_TRUE(run_until([&] { return tasks.mGiftTip.root->active_self(); }, 100));
    click(tasks.mGiftTip.mRecive.button->game_object(), "the gift's take button");
    ASSERT_TRUE(run_until([&] { return !tasks.mGiftTip.root->active_self() && !tasks.mGiftOpen[0]; }, 300));
    click(tasks.mPanel.close->game_object(), "the task page's close button");
    ASSERT_TRUE(run_until([&] { return !page::shown(&tasks); }, 100));

    click(lobby.ad_btn->game_object(), "the ad button");
    ASSERT_TRUE(run_until([] { return page::shown(AdTask::inst); }, 100));
    click(AdTask::inst->mPanel.close->game_object(), "the ad-task page's close button");
    EXPECT_TRUE(run_until([] { return !page::shown(AdTask::inst); }, 100));
}

TEST_F(MousePlay, ASlotChestUnlockedAndSpedUpThenTheSeedChestRevealedByClicks) {
    server_->accounts().update(server_->accounts().find(kUid)->pid, [](server::Account& a) {
        a.diamond = 200;
        a.pve_points = 45;
        a.tboxs.resize(4);
        a.tboxs[0] = {1, 0};  // a wooden chest, not started
    });
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    UIfightmainpage& lobby = *UIfightmainpage::inst;
    BaoxiangSlot* slot = lobby.Slot(0);
    ASSERT_NE(slot, nullptr);
    click(slot->game_object(), "the login screen");
    run_until([] { return false; }, 5);
    close_sign_in();

    // The slot's dialog starts the unlock, then the diamonds shorten it.
    click(slot->game_object(), "slot 0's chest");
    baoxiangpage* dialog = baoxiangpage::inst;
    ASSERT_TRUE(run_until([dialog] { return page::shown(dialog) && dialog->mStartOnclickBtn.button->game_object()->active_in_hierarchy(); }, 100));
    click(dialog->mStartOnclickBtn.button->game_object(), "start unlocking");
    ASSERT_TRUE(run_until([dialog] { return dialog->mDaojishiPage->active_in_hierarchy(); }, 200)) << "no unlock answer";
    const std::string before = dialog->mTimeDaojishi->text();
    click(dialog->mEndOnclickBtn.button->game_object(), "the diamond speed-up");
    ASSERT_TRUE(run_until([dialog] { return dialog->mBuytippage->active_in_hierarchy(); }, 20));
    click(dialog->btn_Buy->game_object(), "the speed-up's buy");
    EXPECT_TRUE(run_until([this] { return logged("sped up"); }, 200)) << "the stand-in took the speed-up";
    EXPECT_TRUE(run_until([dialog, before] { return dialog->mTimeDaojishi->text() != before; }, 200)) << "the clock moved on";
    click(dialog->mBtnclose->game_object(), "the dialog's close");
    ASSERT_TRUE(run_until([dialog] { return !page::shown(dialog); }, 20));

    // The seed chest opens from its dialog; the reveal is clicked through item by item back to the lobby.
    click(lobby.mZhongzibaoxiang->game_object(), "the seed chest");
    ASSERT_TRUE(run_until([dialog] { return page::shown(dialog) && dialog->mZhongziBtn->active_in_hierarchy(); }, 100));
    click(dialog->mZhongziBtn, "the seed chest's open");
    BaoxiangAlert* reveal = BaoxiangAlert::inst;
    ASSERT_TRUE(run_until([reveal] { return page::shown(reveal); }, 200)) << "no reveal";
    EXPECT_FALSE(page::shown(&lobby)) << "the reveal takes the screen";
    for (int taps = 0; taps < 12 && page::shown(reveal); ++taps) {
        run_until([reveal] { return reveal->t > BaoxiangAlert::kTapGap; }, 100);
        click(reveal->mBg, "the reveal");
    }
    EXPECT_FALSE(page::shown(reveal));
    EXPECT_TRUE(page::shown(&lobby)) << "back in the lobby";
    EXPECT_EQ(lobby.mCurrentpve_jifen, 5);
}

// The competitive modes' pages open by clicks from where a player finds them and close by their X or the
// back key: the master page with its shop and reward table, both rankings, the arena's pick page from the
// activity tab, and the co-op daily page.
TEST_F(MousePlay, TheModesPagesOpenAndCloseByClicksAndTheBackKey) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    UIfightmainpage* lobby = UIfightmainpage::inst;
    click(lobby->fightBtn->game_object(), "the login screen");
    close_sign_in();

    click(lobby->dashiBtn->game_object(), "the master button");
    UIdashiMain* master = UIdashiMain::inst;
    ASSERT_TRUE(run_until([master] { return page::shown(master); }, 100));
    click(master->shopBtn->game_object(), "the master shop button");
    ASSERT_TRUE(run_until([] { return page::shown(UIdashiShop::inst); }, 50));
    click(UIdashiShop::inst->close->game_object(), "the master shop's close");
    ASSERT_TRUE(run_until([] { return !page::shown(UIdashiShop::inst); }, 50));
    click(master->reward->game_object(), "the reward table button");
    ASSERT_TRUE(run_until([] { return page::shown(UIdashiReward::inst); }, 50));
    click(UIdashiReward::inst->close->game_object(), "the reward table's close");
    ASSERT_TRUE(run_until([] { return !page::shown(UIdashiReward::inst); }, 50));
    click(master->close->game_object(), "the master page's close");
    ASSERT_TRUE(run_until([this] { return in_lobby(); }, 50));

    // The rankings from the menu: the versus one leaves by the back key, the co-op one by its X.
    click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->DuizhanPM_btn->game_object(), "the versus ranking");
    ASSERT_TRUE(run_until([] { return page::shown(Rankinglist::inst) && !Rankinglist::inst->Groups.empty(); }, 100));
    key(SDLK_ESCAPE);
    ASSERT_TRUE(run_until([] { return !page::shown(Rankinglist::inst); }, 20));
    EXPECT_EQ(bridge_->exits, 0) << "the back key was the page's";
    if (!page::shown(Menupage::inst)) click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->XietongPM_btn->game_object(), "the co-op ranking");
    ASSERT_TRUE(run_until([] { return page::shown(RankListPve::inst); }, 100));
    click(RankListPve::inst->mClosebtn->game_object(), "the co-op ranking's close");
    ASSERT_TRUE(run_until([] { return !page::shown(RankListPve::inst); }, 50));
    if (page::shown(Menupage::inst)) key(SDLK_ESCAPE);
    ASSERT_TRUE(run_until([this] { return in_lobby(); }, 50));

    // The activity tab's arena tile opens the pick page; the back key goes back to the tab.
    click(UIselectbtns::inst->TabToggle(UIselectbtns::kActive)->game_object(), "the activity tab");
    ASSERT_TRUE(run_until([] { return page::shown(UIspecialMainpage::inst); }, 50));
    click(UIspecialMainpage::inst->RandFightPage, "the arena tile");
    ASSERT_TRUE(run_until([] { return page::shown(UIsuijiCheckHero::inst); }, 50));
    key(SDLK_ESCAPE);
    ASSERT_TRUE(run_until([] { return !page::shown(UIsuijiCheckHero::inst) && page::shown(UIspecialMainpage::inst); }, 20));
    click(UIselectbtns::inst->TabToggle(UIselectbtns::kFight)->game_object(), "the fight tab");
    ASSERT_TRUE(run_until([this] { return in_lobby(); }, 50));

    click(lobby->mPve_gift->game_object(), "the co-op daily button");
    ASSERT_TRUE(run_until([] { return page::shown(PveSecondPage::inst) && !PveSecondPage::inst->mAllCount->text().empty(); }, 100));
    click(PveSecondPage::inst->btn_Close->game_object(), "the co-op daily page's close");
    EXPECT_TRUE(run_until([] { return !page::shown(PveSecondPage::inst); }, 50));
}

TEST_F(MousePlay, TheShopTabItsSlotsAndARealMoneyTile) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    engine::GameObject* tab = UIselectbtns::inst->UIshopToggle->game_object();
    click(tab, "the login screen");
    run_until([] { return false; }, 5);
    close_sign_in();
    click(tab, "the shop tab");
    UIshopmainpage* shop = UIshopmainpage::inst;
    ASSERT_TRUE(run_until([shop] { return page::shown(shop) && shop->version != 0 && shop->mSlots[0]->count != 0; }, 300));

    // A slot opens the purchase dialog with what it sells.
    click(shop->mSlots[0]->mButton->game_object(), "slot 0");
    EXPECT_TRUE(run_until([this] { return logged("shop: purchase dialog mode 1 slot 0"); }, 50));
    ASSERT_TRUE(page::shown(BuyAlert::inst));
    click(BuyAlert::inst->btn_Close->game_object(), "the purchase dialog's close");
    EXPECT_TRUE(run_until([] { return !page::shown(BuyAlert::inst); }, 20));
    // Scrolled to the offers, the first-purchase pack asks the server, which answers with a pay order.
    shop->mContent->set_local_position({0, 600, 0});
    frame();
    click(shop->mShouchongPrice.button->game_object(), "the first-purchase price");
    EXPECT_TRUE(run_until([this] { return logged("frame received msgid=210 "); }, 200));
    EXPECT_TRUE(run_until([shop] { return !shop->mShouchongObj->active_self(); }, 100)) << "the pack's tile gives way";
}

TEST_F(MousePlay, TheWorldChatAndTheGuildPagesOpenAndCloseByClicks) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    UIfightmainpage* lobby = UIfightmainpage::inst;
    click(lobby->fightBtn->game_object(), "the login screen");
    close_sign_in();

    click(lobby->mConversationBtn->game_object(), "the chat ticker");
    ASSERT_TRUE(run_until([] { return page::shown(ConversationPage::inst); }, 50)) << "the world chat";
    ConversationPage* chat = ConversationPage::inst;
    click(chat->btn_CreateRoom->game_object(), "create a room");
    ASSERT_TRUE(run_until([&] { return page::shown(chat->mConversationSelectRoom); }, 50));
    click(chat->mConversationSelectRoom->btn_Duizhan->game_object(), "versus");
    ASSERT_TRUE(run_until([&] { return chat->mConversationSelectRoom->SetLvlPage->active_in_hierarchy(); }, 50));
    click(chat->mConversationSelectRoom->btn_close->game_object(), "the level step's back");
    ASSERT_TRUE(run_until([&] { return !chat->mConversationSelectRoom->SetLvlPage->active_in_hierarchy(); }, 50));
    click(chat->mConversationSelectRoom->btn_Close->game_object(), "the room dialog's close");
    ASSERT_TRUE(run_until([&] { return !page::shown(chat->mConversationSelectRoom); }, 50));
    click(chat->btn_Close->game_object(), "the chat's close");
    ASSERT_TRUE(run_until([] { return !page::shown(ConversationPage::inst); }, 50));

    click(UIselectbtns::inst->UITeamToggle->game_object(), "the guild tab");
    ASSERT_TRUE(run_until([] { return page::shown(gh_list::inst); }, 50)) << "the guild list";
    click(gh_list::inst->btn_Create->game_object(), "found a guild");
    ASSERT_TRUE(run_until([] { return page::shown(gh_create::inst); }, 50));
    gh_create* create = gh_create::inst;
    click(create->btn_SelectIcon->game_object(), "pick an icon");
    ASSERT_TRUE(run_until([] { return page::shown(gh_selecticon::inst); }, 50));
    click(gh_selecticon::inst->items.at(2)->game_object(), "the third icon");
    ASSERT_TRUE(run_until([] { return !page::shown(gh_selecticon::inst); }, 50));
    EXPECT_EQ(create->mIconId, 3u);
    click(create->btn_typeR->game_object(), "by approval");
    run_until([] { return false; }, 3);
    EXPECT_EQ(create->mtype, 1u);
    click(create->panel.close->game_object(), "the creation's close");
    EXPECT_TRUE(run_until([] { return !page::shown(gh_create::inst); }, 50));
}

TEST_F(MousePlay, AGuildFoundedByClicksItsNoticeEditedAndLeft) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    close_sign_in();
    click(UIselectbtns::inst->UITeamToggle->game_object(), "the guild tab");
    ASSERT_TRUE(run_until([] { return page::shown(gh_list::inst); }, 50)) << "the guild list";
    click(gh_list::inst->btn_Create->game_object(), "found a guild");
    ASSERT_TRUE(run_until([] { return page::shown(gh_create::inst); }, 50));
    gh_create* create = gh_create::inst;
    type_into(create->mName->game_object(), "绿叶会", "the name field");
    type_into(create->mDesc->game_object(), "种花的人", "the notice field");
    ASSERT_EQ(create->mName->text(), "绿叶会");
    click(create->btn_Create->game_object(), "found");
    ASSERT_TRUE(run_until([] { return page::shown(gh_conversation::inst); }, 200)) << "the guild home";
    EXPECT_EQ(gh_conversation::inst->mNick->text(), "绿叶会");

    click(gh_conversation::inst->mTopObj, "the guild header");
    ASSERT_TRUE(run_until([] { return page::shown(gh_data::inst) && gh_data::inst->mDesc->text() == "种花的人"; }, 200));
    gh_data* data = gh_data::inst;
    click(data->btn_set->game_object(), "the settings");
    ASSERT_TRUE(run_until([] { return page::shown(gh_mgr::inst); }, 50));
    EXPECT_EQ(gh_mgr::inst->mDesc->text(), "种花的人") << "the settings open filled";
    click(gh_mgr::inst->panel.close->game_object(), "the settings' close");
    ASSERT_TRUE(run_until([] { return !page::shown(gh_mgr::inst); }, 50));

    click(data->btn_ModifyDesc->game_object(), "edit the notice");
    ASSERT_TRUE(run_until([] { return page::shown(gh_notice::inst); }, 50));
    type_into(gh_notice::inst->mInput->game_object(), "明天一起打团", "the notice editor");
    click(gh_notice::inst->btn_sure->game_object(), "the notice's OK");
    ASSERT_TRUE(run_until([&] { return !page::shown(gh_notice::inst) && data->mDesc->text() == "明天一起打团"; }, 200));

    click(data->btn_exit->game_object(), "leave the guild");
    ASSERT_TRUE(run_until([&] { return data->mTip->active_in_hierarchy(); }, 50));
    click(data->btn_tip_Sure->game_object(), "the leave confirmation");
    EXPECT_TRUE(run_until([] { return page::shown(gh_list::inst) && !page::shown(gh_conversation::inst); }, 200))
        << "back to the guild list";
}

// With the stand-in's guild peers: a guild of two to look at and an applicant to every guild founded.
class MouseGuildPlay : public MousePlay {
protected:
    MouseGuildPlay() { guild_peers_ = true; }
};

// Another guild's page from the list, a guild founded by approval, its applicant accepted from the
// application list and removed through the popup on his row, then the search page and a guild found by it.
TEST_F(MouseGuildPlay, AnotherGuildAnApplicantAcceptedAndRemovedThenASearchByClicks) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    close_sign_in();
    click(UIselectbtns::inst->UITeamToggle->game_object(), "the guild tab");
    ASSERT_TRUE(run_until([] { return page::shown(gh_list::inst) && gh_list::inst->rows.shown() == 1; }, 100))
        << "the guild list with the peers' guild";
    gh_list* list = gh_list::inst;
    EXPECT_EQ(list->rows.items[0]->row.title->text(), "青藤会");
    click(list->rows.items[0]->game_object(), "the peers' guild");
    gh_data_second* other = gh_data_second::inst;
    ASSERT_TRUE(run_until([&] { return page::shown(other) && other->itemData.size() == 2; }, 100)) << "its page";
    EXPECT_EQ(other->mNick->text(), "青藤会");
    EXPECT_TRUE(other->btn_join->game_object()->active_in_hierarchy()) << "one without a guild may apply";
    click(other->panel.close->game_object(), "its close");
    ASSERT_TRUE(run_until([&] { return !page::shown(other); }, 50));

    click(list->btn_Create->game_object(), "found a guild");
    ASSERT_TRUE(run_until([] { return page::shown(gh_create::inst); }, 50));
    gh_create* create = gh_create::inst;
    type_into(create->mName->game_object(), "绿叶会", "the name field");
    type_into(create->mDesc->game_object(), "种花的人", "the notice field");
    click(create->btn_typeR->game_object(), "by approval");
    click(create->btn_Create->game_object(), "found");
    ASSERT_TRUE(run_until([] { return page::shown(gh_conversation::inst); }, 200)) << "the guild home";
    gh_conversation* home = gh_conversation::inst;
    ASSERT_TRUE(run_until([&] { return home->redPoint2.shown(); }, 200)) << "the peers' applicant applied";

    click(home->mTopObj, "the guild header");
    gh_data* data = gh_data::inst;
    ASSERT_TRUE(run_until([&] { return page::shown(data) && data->itemData.size() == 1; }, 200));
    click(data->btn_joinList->game_object(), "the application list");
    gh_applyfor* applications = gh_applyfor::inst;
    ASSERT_TRUE(run_until([&] { return page::shown(applications) && applications->mObjs.size() == 1; }, 200));
    click(applications->mObjs[0]->find("trailing/btn_right"), "accept");
    ASSERT_TRUE(run_until([this] { return logged(" accepted"); }, 200));
    click(applications->game_object()->find("panel/close"), "the list's close");
    ASSERT_TRUE(run_until([&] { return !page::shown(applications); }, 50));

    // The page shows the new member once it is opened again.
    click(data->panel.close->game_object(), "the guild page's close");
    ASSERT_TRUE(run_until([&] { return !page::shown(data); }, 50));
    click(home->mTopObj, "the guild header");
    ASSERT_TRUE(run_until([&] { return page::shown(data) && data->itemData.size() == 2; }, 200)) << "a member of two";
    click(data->itemData[1]->game_object(), "the new member's row");
    ASSERT_TRUE(run_until([&] { return data->mTipExit->active_in_hierarchy(); }, 50)) << "the remove-member popup";
    EXPECT_EQ(data->mKickPid, data->itemData[1]->mItem.pid);
    click(data->btn_kick->game_object(), "remove");
    ASSERT_TRUE(run_until([this] { return logged(" removed"); }, 200));
    EXPECT_TRUE(run_until([&] { return data->itemData.size() == 1 && !data->mTipExit->active_in_hierarchy(); }, 200));

    click(data->btn_sousuo->game_object(), "find guilds");
    gh_seek* seek = gh_seek::inst;
    ASSERT_TRUE(run_until([&] { return page::shown(seek) && seek->rows.shown() == 1; }, 200)) << "the other guilds";
    type_into(seek->mSeekGuild->game_object(), "会", "the search field");
    click(seek->btn_Seek->game_object(), "search");
    ASSERT_TRUE(run_until([&] { return seek->rows.shown() == 2; }, 200)) << "both guilds found";
    click(seek->rows.items[0]->game_object(), "the peers' guild");
    ASSERT_TRUE(run_until([&] { return page::shown(other); }, 100));
    EXPECT_FALSE(other->btn_join->game_object()->active_in_hierarchy()) << "a member applies nowhere";
    click(other->panel.close->game_object(), "its close");
    EXPECT_TRUE(run_until([&] { return !page::shown(other); }, 50));
}

}  // namespace

namespace {

// The replay TV from the more-menu: the arrows page it by arena level, its X closes it.
TEST_F(MousePlay, TheReplayTvPagesByItsArrowsAndClosesByItsX) {
    ASSERT_TRUE(run_until([this] { return in_lobby(); }));
    click(UIfightmainpage::inst->fightBtn->game_object(), "the login screen");
    close_sign_in();
    click(UIselectbtns::inst->btnMenu->game_object(), "the menu");
    ASSERT_TRUE(run_until([] { return page::shown(Menupage::inst); }, 50));
    click(Menupage::inst->ZhiwuTV_btn->game_object(), "the TV button");
    ASSERT_TRUE(run_until([this] { return page::shown(ZhiwuTVpage::inst) && logged("replay TV: page 0"); }, 100));
    ZhiwuTVpage& tv = *ZhiwuTVpage::inst;
    EXPECT_EQ(tv.mPageIndex, 0) << "a new account's arena level 1";
    click(tv.btn_Left, "the left arrow at level 1");
    run_until([] { return false; }, 5);
    EXPECT_EQ(tv.mPageIndex, 0);
    click(tv.btn_Right->game_object(), "the right arrow");
    ASSERT_TRUE(run_until([this] { return logged("replay TV: page 1"); }, 100)) << "the next level asked for";
    EXPECT_EQ(tv.mPageIndex, 1);
    click(tv.btn_Close->game_object(), "the TV's X");
    EXPECT_TRUE(run_until([] { return !page::shown(ZhiwuTVpage::inst); }, 50));
}

}  // namespace

namespace {

// A new player follows the whole tutorial with the mouse: the comic, the question, the first battle's steps
// and summons, then the second chain through the hero tab and a co-op battle to the seed chest.
TEST_F(MousePlay, ANewPlayerClicksThroughTheWholeTutorial) {
    server_->accounts().update(server_->accounts().find(kUid)->pid, [](server::Account& a) { a.novice_guild = 0; });
    ASSERT_TRUE(run_until([this] { return in_lobby() && XSYD::running(); }));
    click(GameMain::inst->Login_bg, "the login screen");
    // The comic plays; once its closing tip is up a click closes it.
    ASSERT_TRUE(run_until([] { return Manhua::live() && Manhua::live()->mEnd; }, 1200)) << "the comic's closing tip";
    click(Manhua::live()->game_object()->child(0), "the comic");
    ASSERT_TRUE(run_until([] { return !Manhua::live(); }, 50));
    XSYD& guide = *XSYD::inst;
    auto click_when_shown = [&](engine::ui::Button* b, const char* what, int frames = 300) {
        ASSERT_TRUE(run_until([b] { return b->game_object()->active_in_hierarchy(); }, frames)) << what;
        run_until([] { return false; }, 3);  // the button settles on its control
        click(b->game_object(), what);
    };
    click_when_shown(guide.btn_new, "new player");
    click_when_shown(guide.mBtn_first_step, "step 1");
    click_when_shown(guide.mBtn_second_step, "step 2");
    ASSERT_TRUE(run_until([this] { return received(Protocal::battle_enter_req::id); }, 300)) << "no battle entry";
    for (int i = 0; i < 4; ++i) {
        click_when_shown(guide.mBtn_third_step, "summon", 600);
        run_until([] { return false; }, 30);  // past the half second between summons
    }
    EXPECT_EQ(guide.mCurrentOnclickCount, XSYD::OnclickCount::forth);
    click(UIatking::inst->btnExit->game_object(), "the exit button");
    ASSERT_TRUE(run_until([] { return TipsAlert::inst && TipsAlert::inst->mBtnTips1->game_object()->active_in_hierarchy(); }, 100));
    click(TipsAlert::inst->mBtnTips1->game_object(), "the exit confirmation");
    ASSERT_TRUE(run_until([] { return page::shown(UIjiesuan::inst) && UIjiesuan::inst->btnFirst->game_object()->active_in_hierarchy(); }, 600));
    click(UIjiesuan::inst->btnFirst->game_object(), "continue");
    if (run_until([] { return UIVictory::inst && UIVictory::inst->btnSure->game_object()->active_in_hierarchy(); }, 60))
        click(UIVictory::inst->btnSure->game_object(), "OK");

    // The second chain.
    for (const auto& [button, what] : std::vector<std::pair<engine::ui::Button*, const char*>>{
             {guide.mBtn_seventh_step, "step 7"}, {guide.mBtn_eighth_step, "step 8"}, {guide.mBtn_nighth_step, "step 9"},
             {guide.mBtn_tenth_step, "step 10"}, {guide.mBtn_eleven_step, "step 11"}, {guide.mBtn_twelve_step, "step 12"},
             {guide.mBtn_thirtween_step, "step 13"}, {guide.mBtn_fiftween_step, "step 15"},
             {guide.mBtn_sistween_step, "step 16"}, {guide.mBtn_seventween_step, "step 17"}})
        ASSERT_NO_FATAL_FAILURE(click_when_shown(button, what, 900));
    EXPECT_TRUE(logged("heroes: level-up of ")) << "step 13's level-up";
    ASSERT_TRUE(run_until([] { return page::shown(UIatking::inst); }, 600)) << "the co-op battle";
    ASSERT_TRUE(run_until([] { return XSYD::inst->mEightween_step->active_self(); }, 200));
    if (run_until([] { return page::shown(UIjiesuanxietong::inst); }, 3000))
        click(UIjiesuanxietong::inst->btnFirst->game_object(), "the co-op OK");
    ASSERT_NO_FATAL_FAILURE(click_when_shown(guide.mBtn_twenty_step, "step 20", 2000));
    ASSERT_TRUE(run_until([] { return !XSYD::running(); }, 10));
    EXPECT_TRUE(page::shown(baoxiangpage::inst));
    EXPECT_EQ(baoxiangpage::inst->curTboxId, 5);
}

}  // namespace
