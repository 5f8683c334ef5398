// The main object: start-up, click gate, back key, page helpers, level icons, clean-up and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UIatking.h"
#include "engine/single_instance.h"
#include "app/StartScenes.h"
#include "core/data/AccountLvl.h"
#include "core/net/ByteStream.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/driver.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIheromainpage.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/RecRewards.h"
#include "progression/TaskPage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/GuildPage.h"
#include "social/UIBattleRandFight.h"
#include "social/UIdashiMain.h"
#include "social/ActivityTabPage.h"
#include "social/UIsuijiCheckHero.h"
#include "tests/app/app_fixture.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/Menupage.h"
#include "ui/common/SetPage.h"
#include "ui/common/UIselectbtns.h"

namespace app_test {
namespace {

using engine::GameObject;
using engine::Handle;

// ---- start-up ----

TEST_F(AppTest, StartUpRunsItsStepsInOrderAndKeepsTheTemplates) {
    std::vector<std::string> events;
    auto& resources = world.service<engine::Resources>();
    auto& platform = world.service<engine::Platform>();
    // Starting from 60 means that a template which sees 45 can only have been built after the
    // start-up set the rate.
    platform.set_target_frame_rate(60);
    // Each template notes what the start-up had done when it was built.
    for (const char* path : {GameMain::kDbconfig, GameMain::kCommonEff}) {
        // The path is captured by value because the loop variable is gone by the time the template
        // is built. The rest is captured by reference and lives as long as the test.
        resources.register_template(path, [&, path](GameObject& root) {
            // Each suffix appears only if that step was already done. The expected "dbconfig after
            // the frame rate" therefore also proves that neither the awake screen nor the server
            // manager was there yet when the template was built.
            events.push_back(std::string(path) + (platform.target_frame_rate() == 45 ? " after the frame rate" : "") +
                             (platform.screen_never_sleeps() ? ", awake screen" : "") +
                             (Servers::inst ? ", servers" : ""));
            world.create("table", &root);
        });
    }
    // A handler registered for 240 before the start-up is replaced.
    bool old_mail_handler = false;
    NetSession::RegisterMsg(240, [&](NetSession*, ByteStream&, uint32_t) { old_mail_handler = true; });

    GameMain* main = build_main_scene();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(events.empty()) << "started before the scene was complete";
    // Building the scene registers no handlers. They appear with the first step, when the main
    // object starts.
    EXPECT_FALSE(NetSession::mMsgL[160]);
    step();

    EXPECT_EQ(events, (std::vector<std::string>{"dbconfig after the frame rate", "CommonEff after the frame rate"}));
    EXPECT_EQ(world.clock().target_frame_rate(), 45);
    EXPECT_TRUE(platform.screen_never_sleeps());
    EXPECT_TRUE(NetSession::mMsgL[160]);
    EXPECT_TRUE(NetSession::mMsgL[240]);
    ASSERT_NE(Servers::inst, nullptr);
    // The manager is a component of the main object itself and so shares its lifetime across scene
    // loads.
    EXPECT_EQ(Servers::inst->game_object(), main->game_object());
    EXPECT_TRUE(log.contains("tips: 服务器连接中..."));  // the manager's connect routine runs
    EXPECT_EQ(SetPage::inst->applied, 1);
    EXPECT_EQ(main->FromPageTo, 3);

    // The template instances sit at the root and are kept, like the main object, across scene loads.
    ASSERT_TRUE(main->mDbconfig);
    ASSERT_TRUE(main->mCommonEff);
    EXPECT_EQ(main->mDbconfig->name(), "dbconfig");
    EXPECT_EQ(main->mCommonEff->name(), "CommonEff");
    auto& scenes = world.service<engine::Scenes>();
    scenes.register_scene("pvpmap", [](engine::World& w) { w.create("board"); });
    const auto load = scenes.load_scene_async("pvpmap");
    // At most five frames, so a load that never finishes fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 5 && !load->is_done(); ++i) step();
    ASSERT_TRUE(load->is_done());
    // These are handles that turn false once their object is destroyed, so they show that the
    // instances outlived the load.
    EXPECT_TRUE(main->mDbconfig);
    EXPECT_TRUE(main->mCommonEff);
    EXPECT_EQ(GameMain::inst, main);
    EXPECT_TRUE(world.find("GameMain/UIfightmainpage"));

    // 160 and 240 reach the task page and the mail page.
    NetSession* session = Servers::inst->game_object()->add_component<NetSession>();
    // Both frames go in as one buffer, and a single dispatch has to handle both: the 7 in 160
    // becomes the task page's red points, and the empty 240 sets the mail flag.
    const auto frames = net_test::concat({net_test::frame(160, {7}), net_test::frame(240)});
    session->Feed(frames.data(), frames.size());
    session->DispatchMsg();
    EXPECT_EQ(TaskPage::inst->mRedPoints, 7u);
    EXPECT_TRUE(Mail::inst->mNewMail);
    EXPECT_FALSE(old_mail_handler);
}

// A missing template is logged and leaves its handle empty but does not stop the start-up, which
// still reaches the server manager. With no pages in the world, 160 gets no handler.
TEST_F(AppTest, StartUpWithoutTemplatesOrPagesStillAddsTheServerManager) {
    auto* main = world.create("main")->add_component<GameMain>();
    step();
    EXPECT_FALSE(main->mDbconfig);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "instantiate: no template 'dbconfig'"));
    EXPECT_NE(main->game_object()->get_component<Servers>(), nullptr);
    EXPECT_FALSE(NetSession::mMsgL[160]);
}

TEST_F(AppTest, MainObjectDestroyedClearsTheCameraAndTheInstance) {
    GameMain* main = build_main_scene();
    step();
    ASSERT_NE(main->UIcamera, nullptr);
    world.destroy(main->game_object());
    EXPECT_EQ(GameMain::inst, main);  // freed at the end of the frame
    step();
    EXPECT_EQ(GameMain::inst, nullptr);
}

// ---- click gate ----

TEST_F(AppTest, ClickGateOpensAgainAfterHalfASecondOfGameTime) {
    // One press of a sequence. The scale is set before the wait is stepped, so it also governs the
    // time that leads up to this press.
    struct Press {
        double scale;  // time scale from this press on
        double wait;   // seconds of real time stepped before the press
        bool acts;
    };
    // Refused presses do not restart the wait: in the first case 0.25 + 0.2 + 0.05 makes 0.5 s
    // since the press that acted. At scale 2, 0.25 s of real time counts as 0.5 s. In the last
    // case the 5 s at scale 0 add nothing, and the two waits of 0.25 s at scale 1 open the gate.
    const struct Case {
        const char* what;
        std::vector<Press> presses;
    } cases[] = {
        {"second press within 0.5 s", {{1, 0, true}, {1, 0.25, false}, {1, 0.2, false}, {1, 0.05, true}}},
        {"presses 0.5 s apart", {{1, 0, true}, {1, 0.5, true}, {1, 0.5, true}}},
        {"time scale 2 halves the wait", {{2, 0, true}, {2, 0.25, true}}},
        {"time scale 0 keeps the gate shut", {{0, 0, true}, {0, 5, false}, {1, 0.25, false}, {1, 0.25, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so neither game time nor a running wait carries over from
        // the case before.
        engine::World w;
        auto* main = w.create("main")->add_component<GameMain>();
        (void)main;
        // The gate is static and a new world does not open it, so each case opens it by hand.
        GameMain::ctrl_restart = true;
        int press = 0;
        for (const Press& p : c.presses) {
            SCOPED_TRACE(press++);
            w.clock().set_time_scale(p.scale);
            // Steps of 0.05 s make a wait of 0.25 s five frames. The small margin keeps rounding
            // in the sum from adding a sixth.
            for (double t = 0; t < p.wait - 1e-9; t += 0.05) w.step(0.05);
            EXPECT_EQ(GameMain::PassClickGate(), p.acts);
            // The gate is shut after each press: one that acts has just closed it, and one that is
            // refused found it closed.
            EXPECT_FALSE(GameMain::ctrl_restart);
        }
    }
}

// ---- back key ----

// A bridge that counts the exits it is asked for.
class ExitBridge : public channel {
public:
    void exit_game() override { ++exits; }
    int exits = 0;
};

TEST_F(AppTest, BackKeyAsksForTheExitOnlyInTheLobbyAfterLogin) {
    // With the login done and nothing open, channel 2 gets the game's own panel while 1 and 3 get
    // the platform's exit. A missing login, a secondary page, the menu or the random arena each
    // turn the answer to 0, whatever the channel.
    const struct Case {
        bool login, sec_page, menu, random_arena;
        uint32_t channel_id;
        int expected;  // 0 nothing, 1 the in-game exit panel, 2 the platform's exit
    } cases[] = {
        {true, false, false, false, 1, 2},  {true, false, false, false, 2, 1},  {true, false, false, false, 3, 2},
        {false, false, false, false, 1, 0}, {false, false, false, false, 2, 0}, {true, true, false, false, 1, 0},
        {true, false, true, false, 1, 0},   {true, false, false, true, 2, 0},   {true, true, true, true, 2, 0},
    };
    GameMain* main = build_main_scene();
    auto* bridge = world.create("channel")->add_component<ExitBridge>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "login " << c.login << ", secondary page " << c.sec_page << ", menu "
                                        << c.menu << ", random arena " << c.random_arena << ", channel "
                                        << c.channel_id);
        // The decision is checked first from plain arguments. The same state is then set in the
        // statics and pages, and the key handler must come to the same result.
        EXPECT_EQ(GameMain::BackKeyExit(c.login, c.sec_page, c.menu, c.random_arena, c.channel_id), c.expected);

        UILogin::LoginCmpt = c.login;
        GameMain::mSecPage = c.sec_page;
        page::set_shown(Menupage::inst, c.menu);
        page::set_shown(UIBattleRandFight::inst, c.random_arena);
        channel::channelId = c.channel_id;
        // Both traces of an exit are wiped, so a panel or a count from the previous case cannot
        // pass for this one's.
        TipsAlert::Close();
        bridge->exits = 0;
        main->OnBackKey();
        // Each outcome excludes the other: the panel shows only for 1 and the bridge is asked only
        // for 2, so a 0 leaves both untouched.
        EXPECT_EQ(TipsAlert::shown(), c.expected == 1 ? "提示" : "");
        EXPECT_EQ(bridge->exits, c.expected == 2 ? 1 : 0);
    }

    // The key itself, pressed for one frame. The server manager's connect routine would show its own tips
    // as real time passes, so it is stopped first.
    step();
    ASSERT_NE(Servers::inst, nullptr);
    Servers::inst->stop_all_routines();
    engine::ui::Driver ui(world);
    for (const bool sec_page : {false, true}) {
        SCOPED_TRACE(sec_page ? "over a secondary page" : "in the lobby");
        UILogin::LoginCmpt = true;
        GameMain::mSecPage = sec_page;
        page::hide(Menupage::inst);
        page::hide(UIBattleRandFight::inst);
        channel::channelId = 2;
        TipsAlert::Close();
        step();  // the state as it stands when the key comes: a page open at the last frame's end counts too
        ui.back();
        step(3);
        EXPECT_EQ(TipsAlert::shown(), sec_page ? "" : "提示");
    }
    // A secondary page that hides itself on the key in the same frame, before the main object sees it:
    // the key was the page's, nothing asks to quit.
    GameMain::mSecPage = true;
    // This frame ends with the secondary page open, and the main object remembers that state for
    // the next key.
    step();
    GameMain::mSecPage = false;
    TipsAlert::Close();
    // Called directly, with no frame in between: the flag is already false, and only the state
    // remembered from the last frame keeps the panel away.
    main->OnBackKey();
    EXPECT_EQ(TipsAlert::shown(), "");
}

// ---- page helpers ----

TEST_F(AppTest, PlayGameFromToShowsOnlyTheRememberedTab) {
    GameMain* main = build_main_scene();
    step();
    // The order matters: FromPageTo counts from 1, so 3 stands for the third entry,
    // UIfightmainpage.
    const std::vector<engine::Component*> tabs = {UIshopmainpage::inst, UIheromainpage::instance,
                                                 UIfightmainpage::inst, UIspecialMainpage::inst, GuildPage::inst};
    // 0 and 6 lie just outside the five tabs and must show none of them.
    for (int from = 0; from <= 6; ++from) {
        SCOPED_TRACE(from);
        // All tabs start hidden, so one that is visible afterwards was shown by the call.
        for (auto* tab : tabs) page::hide(tab);
        page::show(UIdashiMain::inst);  // another page stays as it is
        main->FromPageTo = from;
        main->PlayGameFromTo();
        for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(page::shown(tabs[i]), int(i) + 1 == from) << "tab " << i + 1;
        EXPECT_TRUE(page::shown(UIdashiMain::inst));
    }
}

TEST_F(AppTest, ClosePageHidesTheMainPages) {
    GameMain* main = build_main_scene();
    const std::vector<engine::Component*> closed = {
        UIdashiMain::inst, UIfightmainpage::inst, UIselectbtns::inst,      UIshopmainpage::inst,     UIHeroPopup::inst,
        UIHeroPopup2::inst, BgItemMove::inst,     UIheromainpage::instance, UIspecialMainpage::inst,
    };
    for (auto* p : closed) page::show(p);
    // The guild page is a tab too, but ClosePage does not include it, so it has to stay visible.
    page::show(GuildPage::inst);
    main->ClosePage();
    for (auto* p : closed) EXPECT_FALSE(page::shown(p)) << p->game_object()->name();
    EXPECT_TRUE(page::shown(GuildPage::inst));
}

TEST_F(AppTest, LevelIconIsTheLevelsElementUpToTwentyThenTheLast) {
    GameMain* main = build_main_scene();
    step();  // the data tables come with the "dbconfig" instance
    // The test's own list replaces the current one. Each icon is named after its index, so a name
    // tells which element was picked.
    main->mAllExpLvlIcon.clear();
    for (int i = 0; i < 25; ++i)
        main->mAllExpLvlIcon.push_back(std::make_shared<const engine::Sprite>(engine::Sprite{std::to_string(i), "", {}, {}}));
    // With 25 icons the last element differs from the one after level 20: level 20 gives index 19,
    // while level 21 gives "24" and not "20".
    const struct Case {
        int lvl;
        const char* icon;  // name of the expected element
    } cases[] = {{1, "0"}, {2, "1"}, {19, "18"}, {20, "19"}, {21, "24"}, {22, "24"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        // The experience comes from the level table rather than from fixed numbers. The check
        // below makes sure that this amount maps back to the same level before any icon is
        // compared.
        const int exp = AccountLvl::GetNeedExpByLvl(c.lvl);
        ASSERT_EQ(AccountLvl::GetRecordByExp(exp)->lvl, c.lvl) << "the level table has no level " << c.lvl;
        // Both the exact threshold and one point above it must give the level's icon, which
        // catches a comparison that is off by one.
        for (const int e : {exp, exp + 1}) {
            const auto icon = main->GetLvlIconByExp(e);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->name, c.icon);
        }
    }
    // LvlIcon takes the level itself: far above 20 it still gives the last icon, and zero or a
    // negative level gives none.
    EXPECT_EQ(main->LvlIcon(99)->name, "24");
    EXPECT_EQ(main->LvlIcon(0), nullptr);
    EXPECT_EQ(main->LvlIcon(-1), nullptr);

    // A short list never reads past its end; no list gives no icon.
    main->mAllExpLvlIcon.resize(3);
    // Level 10 would be index 9, but only three icons are left, so the last one, "2", is returned.
    EXPECT_EQ(main->LvlIcon(10)->name, "2");
    main->mAllExpLvlIcon.clear();
    EXPECT_EQ(main->LvlIcon(1), nullptr);
    EXPECT_EQ(main->GetLvlIconByExp(0), nullptr);
}

TEST_F(AppTest, ScrollHelpersHideTheRowPartsForThreeFramesThenScroll) {
    // The two helpers differ in what they hide: SetScrollBarPos takes the first two children of
    // the row's grandparent, SetScrollBarPos_mine the row's own first child. Without a row nothing
    // is hidden, but the scrolling still takes place.
    const struct Case {
        const char* what;
        bool mine;
        bool with_row;
        bool row_destroyed;                  // while waiting
        std::vector<std::string> hidden;     // while waiting
    } cases[] = {
        {"the grandparent's first two children", false, true, false, {"c0", "c1"}},
        {"the row's first child", true, true, false, {"d0"}},
        {"no row", false, false, false, {}},
        {"no row, mine", true, false, false, {}},
        {"row gone while waiting", false, true, true, {"c0", "c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World w;
        GameObject* view = w.create("view");
        auto* sr = view->add_component<engine::ui::ScrollRect>();
        auto* content = w.create("content", view)->add_component<engine::ui::RectTransform>();
        // The content has a height of its own, which gives the view something to scroll through.
        content->set_size_delta({100, 1000});
        sr->set_content(content);
        sr->set_horizontal(false);
        auto* bar = w.create("bar")->add_component<engine::ui::Scrollbar>();
        sr->set_vertical_scrollbar(bar);
        // The bar starts at 1, so the later 0.25 can only come from the routine.
        sr->set_vertical_normalized_position(1);

        // grandparent -> c0 (-> row -> d0, d1), c1, c2
        GameObject* grandparent = w.create("grandparent", content->game_object());
        // Handles and not pointers, because one case destroys these objects while the routine
        // waits.
        std::vector<Handle<GameObject>> parts;
        for (const char* name : {"c0", "c1", "c2"}) parts.emplace_back(w.create(name, grandparent));
        GameObject* row = w.create("row", parts[0].get());
        for (const char* name : {"d0", "d1"}) parts.emplace_back(w.create(name, row));
        // Lists the parts that are switched off themselves. A child under a hidden parent does not
        // count, so d0 is absent when only c0 and c1 are hidden. Destroyed parts drop out as well.
        auto hidden_now = [&] {
            std::vector<std::string> out;
            for (const auto& p : parts)
                if (p && !p->active_self()) out.push_back(p->name());
            return out;
        };

        // An empty component whose only job is to own the routine. It sits outside the
        // grandparent, so destroying the row does not end the routine with it.
        struct Chat : engine::Component {};
        auto* chat = w.create("chat")->add_component<Chat>();
        GameObject* dataobj = c.with_row ? row : nullptr;
        chat->start_routine(c.mine ? GameMain::SetScrollBarPos_mine(sr, 0.25f, dataobj)
                                   : GameMain::SetScrollBarPos(sr, 0.25f, dataobj));
        // No frame has passed yet: the routine runs up to its first wait as soon as it is started,
        // so the parts are hidden at once.
        EXPECT_EQ(hidden_now(), c.hidden);
        // Destroying the grandparent takes the row and all the listed parts with it. The routine
        // must get through its remaining frames without them.
        if (c.row_destroyed) w.destroy(grandparent);
        const auto waiting = c.row_destroyed ? std::vector<std::string>{} : c.hidden;
        // For two frames the parts stay hidden and the bar does not move. The third step, after
        // this loop, both scrolls and brings the parts back.
        for (int frame = 1; frame <= 2; ++frame) {
            w.step(0.02);
            EXPECT_EQ(hidden_now(), waiting);
            EXPECT_FLOAT_EQ(bar->value(), 1.0f);
        }
        w.step(0.02);
        EXPECT_FLOAT_EQ(bar->value(), 0.25f);
        // The view's position is worked out from the content's placement, so it is compared with a
        // tolerance, while the bar's value is compared as a float.
        EXPECT_NEAR(sr->vertical_normalized_position(), 0.25f, 1e-4);
        EXPECT_TRUE(hidden_now().empty());
    }
}

// ---- clean-up ----

TEST_F(AppTest, CleanDataEmptiesTheLobbyWithOrWithoutAChestDialog) {
    for (const bool with_dialog : {true, false}) {
        SCOPED_TRACE(with_dialog ? "with the chest dialog" : "without a chest dialog");
        engine::World w;
        // The templates have to be registered before the first step, because the start-up
        // instantiates them then.
        StartScenes::RegisterTemplates(w.service<engine::Resources>());
        StartScenes::BuildMainScene(w);
        w.step(0.02);
        GameMain* main = GameMain::inst;
        ASSERT_NE(main, nullptr);

        // Chests in the four slots, each with a model and something under its chest point.
        std::vector<Handle<GameObject>> leftovers;
        // Each slot gets a value in every field the clean-up resets, and two objects in different
        // places: the glow under the chest point, and the model directly under the box, which only
        // mBoxModel points to as the chest.
        for (GameObject* box : UIfightmainpage::inst->mTboxs) {
            auto* slot = box->get_component<BaoxiangSlot>();
            slot->sid = 2001;
            slot->mStartTime = 1700000000;
            leftovers.emplace_back(w.create("glow", slot->mBoxPoint));
            GameObject* model = w.create("chest model", box);
            slot->mBoxModel = model;
            leftovers.emplace_back(model);
        }
        if (with_dialog) {
            page::show(BaoxiangAlert::inst);
        } else {
            w.destroy(BaoxiangAlert::inst->game_object());
            // Destruction takes effect at the end of a frame, so this step is what makes the
            // instance null before CleanData runs.
            w.step(0.02);
            ASSERT_EQ(BaoxiangAlert::inst, nullptr);
        }
        // These pages must end up hidden and the ones in the next list shown. Each is first put in
        // the opposite state, so a page that the clean-up does not touch fails the test.
        const std::vector<engine::Component*> hidden = {
            UIshopmainpage::inst, RecRewards::inst,   UIjiesuan::inst, buy_active::inst,    UIBattleRandFight::inst,
            UIsuijiCheckHero::inst, GrowthplanPage::inst, FirstPayPage::inst, AdTask::inst, CumelativePay::inst,
            flower_page::inst};
        for (auto* p : hidden) page::show(p);
        const std::vector<engine::Component*> shown = {BgItemMove::inst, UIselectbtns::inst, UIfightmainpage::inst};
        for (auto* p : shown) page::hide(p);
        // The toggles are set the wrong way round as well: the clean-up has to return the
        // selection to the fight tab.
        UIselectbtns::inst->UIActiveToggle->set_is_on(true);
        UIselectbtns::inst->UIfightToggle->set_is_on(false);

        main->CleanData();
        // The clean-up destroys the chest objects, and they are gone only after this frame.
        // Without it the handles and child counts below would still find them.
        w.step(0.02);

        for (GameObject* box : UIfightmainpage::inst->mTboxs) {
            const auto* slot = box->get_component<BaoxiangSlot>();
            EXPECT_EQ(slot->sid, 0u);
            EXPECT_EQ(slot->mStartTime, 0u);
            EXPECT_EQ(slot->mBoxPoint->child_count(), 0u);
            EXPECT_FALSE(slot->mBoxModel);
        }
        // Both the glows and the models are really destroyed, not merely detached from their
        // slots.
        for (const auto& h : leftovers) EXPECT_FALSE(h);
        for (auto* p : shown) EXPECT_TRUE(page::shown(p)) << p->game_object()->name();
        for (auto* p : hidden) EXPECT_FALSE(page::shown(p)) << p->game_object()->name();
        if (with_dialog) {
            EXPECT_FALSE(page::shown(BaoxiangAlert::inst));
        }
        // Exactly one reconnect of the hero page for each clean-up, with the dialog or without it.
        EXPECT_EQ(UIheromainpage::instance->reconnects, 1);
        EXPECT_FALSE(UIselectbtns::inst->UIActiveToggle->is_on());
        EXPECT_TRUE(UIselectbtns::inst->UIfightToggle->is_on());
        // The page instances are static, so they are reset while this pass's world still exists,
        // before the next pass builds its own scene.
        reset_statics();
    }
}

TEST_F(AppTest, ClearDataLoginAlsoResetsTheLoginAndTheShopVersion) {
    GameMain* main = build_main_scene();
    step();
    auto* login = main->game_object()->get_component<UILogin>();
    // The login is looked up on the main object first and added only if it is absent, so there are
    // never two of them there.
    if (!login) login = main->game_object()->add_component<UILogin>();
    // The login count, the login flag, the shop version and the battle page all get values that
    // differ from the expected result.
    login->LoginOnce = 3;
    UILogin::LoginCmpt = true;
    UIshopmainpage::inst->version = 17;
    page::show(UIatking::inst);
    main->ClearDataLogin();
    EXPECT_EQ(login->LoginOnce, 0);
    EXPECT_FALSE(UILogin::LoginCmpt);
    EXPECT_EQ(UIshopmainpage::inst->version, 0u);
    EXPECT_FALSE(page::shown(UIatking::inst));
    EXPECT_TRUE(page::shown(UIfightmainpage::inst));  // CleanData ran first
}

// ---- reports ----

TEST_F(AppTest, AdReportsGoOutOnChannelTwoOnlyAndTheBindingOnEveryChannel) {
    connect_logic_session();
    auto* main = world.create("main")->add_component<GameMain>();
    // Builds the expected body with the same stream class, writing the texts one after another.
    // Only the bytes up to mSeek have been written, so the rest of the buffer is left out.
    auto string_body = [](std::initializer_list<std::string_view> texts) {
        ByteStream s(256);
        for (const auto t : texts) s.write(t);
        return net_test::Bytes(s.mBuff, s.mBuff + s.mSeek);
    };
    for (const uint32_t id : {1u, 2u, 3u}) {
        SCOPED_TRACE(id);
        channel::channelId = id;
        // Wire and log are emptied for each channel, so the message ids below belong to this
        // channel's three calls alone.
        wire->sent.clear();
        log.clear();
        main->ReportAd("激励视频", "10 keys", "成功");
        GameMain::ReportAdStart("激励视频");
        GameMain::Bundled_account();
        const auto frames = sent();
        if (id == 2) {
            // The ids follow the order of the calls: ReportAd sends 225 with its three texts,
            // ReportAdStart sends 232 with one, and Bundled_account sends 245 with an empty body.
            ASSERT_EQ(sent_ids(), (std::vector<uint32_t>{225, 232, 245}));
            EXPECT_EQ(frames[0].body, string_body({"激励视频", "10 keys", "成功"}));
            EXPECT_EQ(frames[1].body, string_body({"激励视频"}));
            EXPECT_TRUE(frames[2].body.empty());
            EXPECT_TRUE(log.contains("ad_end_report"));
            EXPECT_TRUE(log.contains("ad_start_report"));
        } else {
            // On channels 1 and 3 both ad reports stop before the log line as well as before the
            // wire, and only the binding goes out.
            EXPECT_EQ(sent_ids(), std::vector<uint32_t>{245});
            EXPECT_FALSE(log.contains("ad_end_report"));
            EXPECT_FALSE(log.contains("ad_start_report"));
        }
    }
}

}  // namespace
}  // namespace app_test
