// The whole client (main scene, start-up, server manager, login) against the stand-in servers in-process on
// loopback, with the frame clock stepped by hand: a first run creates an account and logs in again, a
// restarted server still knows the player, a refusal reaches the screen, and a battle that ran when the app
// stopped is restored at launch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "core/app/GameMain.h"
#include "app/StartScenes.h"
#include "app/UIChangeName.h"
#include "core/app/UILogin.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "server/StandIn.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/temp_dir.h"
#include "ui/common/TipsAlert.h"

namespace {

class Bridge : public channel {
public:
    Bridge(int port, std::string user) : port_(port), user_(std::move(user)) {}
    int createrole_reports = 0;

    int getServerPort() override { return port_; }
    void init() override { mbInitCmpt = true; }
    void login() override { uid(user_); }
    void createrole_data(roleinfo) override { ++createrole_reports; }

private:
    int port_;
    std::string user_;
};

class FirstRunTest : public testing::Test {
protected:
    void SetUp() override {
        app_test::reset_statics();
        previous_sink_ = engine::Log::set_sink([this](engine::LogLevel, std::string_view text) { lines_.emplace_back(text); });
    }
    void TearDown() override {
        stop_client();
        if (HasFailure())
            for (const auto& l : lines_) std::fprintf(stderr, "  | %s\n", l.c_str());
        engine::Log::set_sink(std::move(previous_sink_));
        app_test::reset_statics();
    }

    server::StandIn& start_server(server::StandInOptions o = {}) {
        o.port = 0;
        if (!o.state_file) o.state_file = dir.path() / "players.json";
        server_ = std::make_unique<server::StandIn>(std::move(o));
        EXPECT_TRUE(server_->start());
        return *server_;
    }
    void stop_server() { server_.reset(); }

    // The client as the app starts: the bridge, then the main scene, whose main object connects.
    void start_client(const std::string& user, const std::function<void(engine::Prefs&)>& prefs = {}) {
        app_test::reset_statics();
        UILogin::loginRes = {};
        world_ = std::make_unique<engine::World>();
        if (prefs) prefs(world_->prefs());
        StartScenes::RegisterTemplates(world_->service<engine::Resources>());
        bridge_ = world_->create("channel")->add_component<Bridge>(server_->logic().port(), user);
        bridge_->cur_config.serversHost = "127.0.0.1";
        StartScenes::BuildMainScene(*world_);
    }
    void stop_client() {
        if (!world_) return;
        world_->destroy_scene_objects();
        world_->step(0);
        world_.reset();
    }

    void step() {
        if (server_) server_->poll();
        world_->step(1.0 / 45);
    }
    bool run_until(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    bool logged(std::string_view text) const {
        for (const auto& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    size_t count(std::string_view text) const {
        size_t n = 0;
        for (const auto& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }

    engine_test::TempDir dir;
    std::unique_ptr<server::StandIn> server_;
    std::unique_ptr<engine::World> world_;
    Bridge* bridge_ = nullptr;
    std::vector<std::string> lines_;
    engine::Log::Sink previous_sink_;
};

TEST_F(FirstRunTest, FirstRunCreatesAnAccountAndLogsInAgain) {
    server::StandIn& s = start_server();
    start_client("player-1");
    ASSERT_TRUE(run_until([] { return page::shown(UIChangeName::inst); }));
    EXPECT_FALSE(UILogin::LoginCmpt);
    EXPECT_FALSE(UIChangeName::inst->renaming());
    const std::string proposed = UIChangeName::inst->mInputName->text();
    ASSERT_FALSE(proposed.empty());  // a random name from the robot names

    step();
    UIChangeName::inst->OnSure();
    ASSERT_TRUE(run_until([] { return UILogin::LoginCmpt; }));

    EXPECT_EQ(UILogin::loginRes.nick, proposed);
    const server::Account* account = s.accounts().find("player-1");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UILogin::loginRes.pid, account->pid);
    EXPECT_EQ(UILogin::loginRes.heros.size(), account->heros.size());
    EXPECT_FALSE(page::shown(UIChangeName::inst));
    EXPECT_EQ(bridge_->createrole_reports, 1);
    EXPECT_TRUE(world_->prefs().has("player-1CreateRoleUTCtime"));
    EXPECT_EQ(world_->prefs().get_string("cur_player_pid"), std::to_string(account->pid));
    ASSERT_TRUE(run_until([] { return TipsAlert::shown().empty(); }, 10));
    EXPECT_EQ(count("rec login res"), 2u);
}

TEST_F(FirstRunTest, ARestartedServerStillKnowsThePlayer) {
    server::StandIn& first = start_server();
    ASSERT_EQ(first.accounts().create("player-2", "老玩家"), 0u);
    const uint64_t pid = first.accounts().find("player-2")->pid;
    stop_server();

    start_server();
    start_client("player-2");
    ASSERT_TRUE(run_until([] { return UILogin::LoginCmpt; }));
    EXPECT_EQ(UILogin::loginRes.pid, pid);
    EXPECT_EQ(UILogin::loginRes.nick, "老玩家");
    EXPECT_FALSE(page::shown(UIChangeName::inst));
    EXPECT_EQ(bridge_->createrole_reports, 0);
}

TEST_F(FirstRunTest, ARefusalReachesTheScreen) {
    server::StandInOptions o;
    o.refuse_login = server::LoginRefusal{3, 1002};
    server::StandIn& s = start_server(o);
    ASSERT_EQ(s.accounts().create("player-3", "维护期"), 0u);
    start_client("player-3");
    ASSERT_TRUE(run_until([] { return TipsAlert::shown() == "服务器维护中，请稍后再试！"; }));
    for (int i = 0; i < 50; ++i) step();
    EXPECT_FALSE(UILogin::LoginCmpt);
    EXPECT_EQ(TipsAlert::shown(), "服务器维护中，请稍后再试！");
}

TEST_F(FirstRunTest, ABattleThatRanIsRestoredAtLaunch) {
    const engine::VerboseScope verbose;  // the server's request lines
    server::StandIn& s = start_server();
    ASSERT_EQ(s.accounts().create("player-4", "战斗中"), 0u);
    start_client("player-4", [](engine::Prefs& prefs) {
        prefs.set_int("fighting", 2);
        prefs.set_int("CurrentBattleSeversID", 1);  // the stand-in's first battle server
    });
    ASSERT_TRUE(run_until([] { return UILogin::LoginCmpt; }));
    ASSERT_TRUE(run_until([this] { return logged("received Protocal.battle_restore_req (30)"); }));
    EXPECT_EQ(count("received Protocal.battle_restore_req (30)"), 1u);
    EXPECT_TRUE(logged("restore the battle of mode 0 on battle server 1"));
    // The stand-in has no battle for this player: its answer ends the launch restore.
    ASSERT_TRUE(run_until([this] { return logged("battle restore answer: result 1"); }));
    EXPECT_FALSE(GameMain::IsFromLanuch);
}

}  // namespace
