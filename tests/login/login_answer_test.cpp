// The login answer 21: its refusals, the success path in its fixed order, the per-player data of the
// device, the online-time counter, the login-day reports and the resume of a battle at launch.
#include <filesystem>
#include <fstream>

#include "app/OpenAppstoreTip.h"
#include "engine/single_instance.h"
#include "core/app/Playerdata.h"
#include "app/UIChangeName.h"
#include "core/protocol/BattleEntryMsg.h"
#include "heroes/UIheromainpage.h"
#include "match/BattleReview.h"
#include "match/Combatlog.h"
#include "match/Manhua.h"
#include "match/UIfightmainpage.h"
#include "match/XSYD.h"
#include "progression/BaoxiangSlot.h"
#include "progression/JueseInfromation.h"
#include "social/Notice.h"
#include "tests/engine/temp_dir.h"
#include "tests/login/login_fixture.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

namespace login_test {
namespace {

using Refused = Protocal::login::refused;

engine::GameObject* login_bg() { return GameMain::inst->Login_bg; }

// ---- refusals ----

struct RefusalCase {
    const char* name;
    uint32_t channel_id;
    uint32_t error;
    std::optional<Refused> tail;
    std::string tip;  // what the tips box shows afterwards
    bool notice = false;
    bool creation = false;
    bool appstore = false;
    bool socket_closed = false;
};

class RefusalTest : public LoginTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ShowsWhyAndLeavesTheLoginOpen) {
    const RefusalCase& c = GetParam();
    channel::channelId = c.channel_id;
    TipsAlert::TipsText("登陆中...", true);
    login_bg()->child(0)->set_active(false);
    page::show(UIheromainpage::instance);

    Protocal::login::res res;
    res.error = c.error;
    if (c.tail)
        answer(res, *c.tail);
    else
        answer(res);

    EXPECT_FALSE(UILogin::LoginCmpt);
    EXPECT_EQ(TipsAlert::shown(), c.tip);
    EXPECT_FALSE(page::shown(UIheromainpage::instance));
    EXPECT_TRUE(login_bg()->child(0)->active_self());
    EXPECT_EQ(page::shown(Notice::inst), c.notice);
    if (c.notice) {
        EXPECT_EQ(Notice::inst->mTitle, c.tail->title);
        EXPECT_EQ(Notice::inst->mContent, "正文");
        EXPECT_EQ(Notice::inst->mSpecial, "红字");
    }
    EXPECT_EQ(page::shown(UIChangeName::inst), c.creation);
    if (c.creation) {
        EXPECT_FALSE(UIChangeName::inst->renaming());
    }
    EXPECT_EQ(login->isCreateAccount, c.creation);
    EXPECT_EQ(page::shown(OpenAppstoreTip::inst), c.appstore);
    NetSession* logic = Servers::inst->logicServer();
    EXPECT_EQ(logic->mSocket == nullptr, c.socket_closed);
    EXPECT_EQ(logic->mStat, NetSession::NetStat::allright);  // so no reconnect starts
    EXPECT_EQ(sent_count(20), 0u);
}

Refused tail(uint32_t code, std::string text = {}) { return Refused{code, "停服通知", "正文|红字", std::move(text)}; }

INSTANTIATE_TEST_SUITE_P(
    Answers, RefusalTest,
    testing::Values(RefusalCase{"too_old", 1, 1, {}, "当前版本过低，请及时更新"},
                    RefusalCase{"too_old_channel2", 2, 1, {}, "", false, false, true},
                    RefusalCase{"no_account", 1, 2, {}, "登陆中...", false, true},
                    RefusalCase{"refused_with_text", 1, 3, tail(1, "请更新到新版本"), "请更新到新版本", true},
                    RefusalCase{"refused_1001", 1, 3, tail(1001), "登录服务器验证失败！", true},
                    RefusalCase{"refused_1002", 1, 3, tail(1002), "服务器维护中，请稍后再试！", true},
                    RefusalCase{"refused_1003", 1, 3, tail(1003), "您的账号已封禁！", true},
                    RefusalCase{"refused_other_code", 1, 3, tail(42), "登陆中...", true},
                    RefusalCase{"forced_off", 1, 4, {}, "您的账号已经被强制下线", false, false, false, true},
                    RefusalCase{"elsewhere", 1, 5, {}, "您的账号在别处登陆，请重试", false, false, false, true}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(LoginTest, RefusalWithoutItsTailIsReportedAndChangesNothing) {
    Protocal::login::res res;
    res.error = 3;
    answer(res);  // the tail is missing
    EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "msg id=21"));
    EXPECT_FALSE(UILogin::LoginCmpt);
    EXPECT_FALSE(page::shown(Notice::inst));
}

// ---- the success path ----

TEST_F(LoginTest, SuccessHandsTheAnswerToThePagesInOrder) {
    answer(ok_answer());
    ASSERT_TRUE(UILogin::LoginCmpt);
    EXPECT_EQ(login->LoginOnce, 1);

    // The steps that log, in their order.
    size_t at = 0;
    for (const char* step : {"rec login res", "res.error=0", "giftcode_open 5", "hero.len6", "DengjiBaoxiang:",
                             "XSYD: first step", "Combatlog: 0 battles of 1001", "buy_active_cmpt", "close tipsAlert",
                             "QiandaoPage:", "loginCmpt == true", "连续登陆1"}) {
        at = line_of(step, at);
        ASSERT_NE(at, std::string::npos) << step;
    }
    // The requests of the pages, in the order the pages take the answer (the shop asks for its free
    // diamond tries, 194, before the tab bar asks for its list).
    EXPECT_EQ(sent_ids(), (std::vector<uint32_t>{588, 593, 592, 194, 187, 134, 246, 272, 326, 281, 284, 299}));
    step(10);  // the first-purchase page asks 0.2 s later
    EXPECT_EQ(sent_count(254), 1u);

    // What the pages took.
    EXPECT_EQ(UILogin::loginRes, ok_answer());
    EXPECT_EQ(Playerdata::Coins, 777);
    EXPECT_EQ(Playerdata::Keys, 55);
    EXPECT_EQ(Playerdata::Exp, 120);
    EXPECT_EQ(UIselectbtns::inst->mNameShown, "小豆芽");
    EXPECT_EQ(JueseInfromation::inst->mId, "ID :1001");
    UIfightmainpage* lobby = UIfightmainpage::inst;
    EXPECT_EQ(lobby->mPveCountText, "7/10");
    EXPECT_EQ(lobby->mTboxs[0]->get_component<BaoxiangSlot>()->sid, 1u);
    EXPECT_EQ(lobby->mTboxs[1]->get_component<BaoxiangSlot>()->sid, 0u);
    EXPECT_EQ(lobby->mTboxs[2]->get_component<BaoxiangSlot>()->mStartTime, 1700000000u);
    ASSERT_TRUE(lobby->mTeamShown[4].has_value());
    EXPECT_EQ(lobby->mTeamShown[4]->sid, 7u);
    EXPECT_EQ(UIheromainpage::instance->mHeroGroup2.size(), 1u);  // hero 8 is outside the team
    EXPECT_EQ(TipsAlert::shown(), "");
    // The SDK hears of it; the crit value goes with the role report.
    EXPECT_EQ(bridge->reports, (std::vector<std::string>{"ClientLoginSucceed 1001 9 小豆芽", "login_data"}));
    EXPECT_EQ(bridge->last_power, UIheromainpage::instance->GlobalCritsNum);
    EXPECT_EQ(bridge->sid, 9u);
    EXPECT_EQ(bridge->cur_config.gift_code, 0);  // 5 leaves it
}

TEST_F(LoginTest, GiftCodeFlagOfTheAnswer) {
    struct Step {
        uint32_t giftcode_open;
        int gift_code;  // the bridge's config afterwards
    } steps[] = {{1, 1}, {7, 1}, {0, 0}, {2, 0}, {1, 1}};
    for (const Step& st : steps) {
        auto res = ok_answer();
        res.giftcode_open = st.giftcode_open;
        answer(res);
        EXPECT_EQ(bridge->cur_config.gift_code, st.gift_code) << st.giftcode_open;
    }
}

TEST_F(LoginTest, LaterLoginsRunTheFanOutAgainAchievementsIncluded) {
    answer(ok_answer());
    EXPECT_TRUE(NetSession::mMsgL[188]);
    NetSession::RegisterMsg(188, nullptr);
    NetSession::RegisterMsg(300, nullptr);
    clear_sent();
    answer(ok_answer());
    EXPECT_EQ(login->LoginOnce, 2);
    EXPECT_TRUE(NetSession::mMsgL[188]);  // the achievements register at every login too
    EXPECT_EQ(sent_count(187), 1u);
    EXPECT_TRUE(NetSession::mMsgL[300]);   // the guild page registers again
    EXPECT_EQ(sent_count(299), 1u);
}

TEST_F(LoginTest, AccountCreationIsReportedOnceWithItsLogin) {
    Protocal::login::res none;
    none.error = 2;
    answer(none);
    EXPECT_TRUE(login->isCreateAccount);
    answer(ok_answer());
    answer(ok_answer());
    EXPECT_EQ(bridge->count("createrole_data"), 1u);
    EXPECT_EQ(bridge->count("login_data"), 2u);
    EXPECT_FALSE(login->isCreateAccount);
}

// ---- the login background ----

TEST_F(LoginTest, TapOnTheLoginBackground) {
    answer(ok_answer());
    TouchDownEL* touch = login_bg()->get_component<TouchDownEL>();
    ASSERT_TRUE(touch && touch->onClick);

    login->LogOut();
    EXPECT_FALSE(login_bg()->child(0)->active_self());
    touch->onClick();
    EXPECT_TRUE(log.contains("点击失败  logOut=True"));
    EXPECT_TRUE(login_bg()->active_self());

    login->ReLogin();
    EXPECT_TRUE(login_bg()->child(0)->active_self());
    const int played = Manhua::live() ? Manhua::live()->played : -1;
    touch->onClick();
    EXPECT_FALSE(login_bg()->active_self());
    ASSERT_NE(Manhua::live(), nullptr);
    EXPECT_EQ(Manhua::live()->played, played + 1);
}

TEST_F(LoginTest, FinishedTutorialRemovesTheComicAndEndsTheTutorial) {
    auto res = ok_answer();
    res.novice_guild = 1;
    answer(res);
    EXPECT_EQ(Manhua::live(), nullptr);
    EXPECT_FALSE(XSYD::running());
    EXPECT_EQ(sent_count(338), 1u);
}

// ---- the player of the device ----

struct PlayerCase {
    const char* name;
    std::optional<std::string> stored;  // "cur_player_pid" before the login of 1001
    bool cleared;                       // the previous player's data goes
};

class PlayerChangeTest : public LoginTest, public testing::WithParamInterface<PlayerCase> {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        prefs().open(dir.path() / "prefs.json");
        std::filesystem::create_directories(BattleReview::ReplayDir() / "cache");
        for (auto file : {BattleReview::ReplayDir() / "2002_1.brv", BattleReview::ReplayDir() / "cache" / "9_4.brv"})
            std::ofstream(file) << "x";
    }
    engine_test::TempDir dir;
};

TEST_P(PlayerChangeTest, AnotherPlayerTakesThePreviousPlayersDataAway) {
    const PlayerCase& c = GetParam();
    Combatlog::Information battle;
    battle.name = {"甲", "乙"};
    Combatlog::Store(prefs(), 2002, 0, battle);
    Combatlog::Store(prefs(), 2002, 1, battle);
    Combatlog::Store(prefs(), 1001, 0, battle);
    prefs().set_int(UILogin::kFighting, 1);
    if (c.stored) prefs().set_string(UILogin::kCurPlayer, *c.stored);

    answer(ok_answer(1001));

    EXPECT_TRUE(UILogin::LoginCmpt);
    EXPECT_EQ(prefs().get_string(UILogin::kCurPlayer), "1001");
    const bool previous_gone = Combatlog::Load(prefs(), 2002).empty();
    EXPECT_EQ(previous_gone, c.stored == std::optional<std::string>("2002"));
    EXPECT_EQ(prefs().has(Combatlog::Keys(2002, 1)[20]), !previous_gone);
    EXPECT_EQ(prefs().has(UILogin::kFighting), !c.cleared);
    EXPECT_EQ(std::filesystem::exists(BattleReview::ReplayDir() / "2002_1.brv"), !c.cleared);
    EXPECT_EQ(std::filesystem::exists(BattleReview::ReplayDir() / "cache" / "9_4.brv"), !c.cleared);
    EXPECT_TRUE(std::filesystem::is_directory(BattleReview::ReplayDir() / "cache"));
    // The player's own history stays and is loaded.
    EXPECT_EQ(Combatlog::inst->mAllInformations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stored, PlayerChangeTest,
                         testing::Values(PlayerCase{"first_login", std::nullopt, false},
                                         PlayerCase{"same_player", "1001", false},
                                         PlayerCase{"other_player", "2002", true},
                                         PlayerCase{"unreadable", "10x01", true},
                                         PlayerCase{"empty", "", true}),
                         [](const testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

// ---- online time ----

TEST_F(LoginTest, OnlineTimeCountsOncePerRunAndReportsAnHour) {
    const std::string key = "1001" + std::string(UILogin::kRunTime);
    auto minutes = [&] { return prefs().get_int(key); };
    auto run = [&](double seconds) {
        for (; seconds >= 50; seconds -= 50) world.step(50);
        if (seconds > 0) world.step(seconds);
    };
    answer(ok_answer());
    answer(ok_answer());  // a second login keeps the counter that runs
    run(599);
    EXPECT_FALSE(prefs().has(key));
    run(10);
    EXPECT_EQ(minutes(), 10);
    run(600 * 2);
    EXPECT_EQ(minutes(), 30);
    answer(ok_answer());
    run(600 * 3);
    EXPECT_EQ(minutes(), 60);
    EXPECT_EQ(bridge->count("sixty_online"), 1u);
    EXPECT_EQ(prefs().get_int("1001" + std::string(UILogin::kSixtyOnline)), 1);
    run(600 * 3);  // the counter stopped
    EXPECT_EQ(minutes(), 60);
    answer(ok_answer());  // and no later login starts it again
    run(600 * 2);
    EXPECT_EQ(minutes(), 60);
    EXPECT_EQ(bridge->count("sixty_online"), 1u);
}

TEST_F(LoginTest, OnlineTimeAddsUpOverRuns) {
    prefs().set_int("1001" + std::string(UILogin::kRunTime), 50);
    answer(ok_answer());
    for (int i = 0; i < 13; ++i) world.step(50);
    EXPECT_EQ(prefs().get_int("1001" + std::string(UILogin::kRunTime)), 60);
    EXPECT_EQ(bridge->count("sixty_online"), 1u);
}

// ---- login-day reports ----

TEST_F(LoginTest, LoginDayReportsAreMadeOncePerPlayerAndDevice) {
    struct Case {
        uint64_t pid;
        uint64_t logindays;
        uint32_t exp;  // level 7 from 600, level 8 from 850
        std::vector<std::string> reports;
    } cases[] = {
        {1, 7, 600, {"login_seven"}},
        {2, 7, 850, {"login_seven_eight", "login_seven"}},
        {3, 2, 850, {"login_two"}},
        {4, 3, 850, {}},
        {5, 1, 5000, {}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << "player " << c.pid << " round " << round);
            auto res = ok_answer(c.pid);
            res.logindays = c.logindays;
            res.exp = c.exp;
            bridge->reports.clear();
            answer(res);
            std::vector<std::string> day_reports;
            for (const auto& r : bridge->reports)
                if (r.rfind("login_", 0) == 0 && r != "login_data") day_reports.push_back(r);
            EXPECT_EQ(day_reports, round == 0 ? c.reports : std::vector<std::string>{});
        }
    }
    // A level-7 player reaching level 8 on a later seventh day still gets the level-gated report alone.
    auto res = ok_answer(1);
    res.logindays = 7;
    res.exp = 900;
    bridge->reports.clear();
    answer(res);
    EXPECT_EQ(std::count(bridge->reports.begin(), bridge->reports.end(), "login_seven_eight"), 1);
    EXPECT_EQ(std::count(bridge->reports.begin(), bridge->reports.end(), "login_seven"), 0);
}

// ---- the battle that ran when the app stopped ----

struct RestoreCase {
    const char* name;
    std::optional<int> fighting;  // nothing: the key is missing
    bool sent;
    bool launch;
};

class RestoreTest : public LoginTest, public testing::WithParamInterface<RestoreCase> {
protected:
    // The stored preferences on a file, so that the recorder has a replay folder to record into.
    void SetUp() override {
        LoginTest::SetUp();
        prefs().open(dir.path() / "prefs.json");
    }
    engine_test::TempDir dir;
};

TEST_P(RestoreTest, FirstLoginAsksTheBattleServerToRestore) {
    const RestoreCase& c = GetParam();
    if (c.fighting)
        prefs().set_int(UILogin::kFighting, *c.fighting);
    else
        prefs().delete_key(UILogin::kFighting);
    prefs().set_int(UILogin::kBattleServerId, 7);
    Servers::mBattleServers = std::vector<Servers::battle_info>{{"127.0.0.1", 1, "b", 7, 200, Servers::inst->logicServer()}};

    auto res = ok_answer();
    res.token[0] = 0xAB;
    answer(res);
    step(3);
    std::vector<AppTest::Sent> restores;
    for (const auto& s : sent())
        if (s.id == 30) restores.push_back(s);
    ASSERT_EQ(restores.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(GameMain::IsFromLanuch, c.launch);
    if (c.sent) {
        net_test::Bytes body = restores[0].body;
        ByteStream in(body);
        const auto req = proto::read<Protocal::battle_restore_req>(in);
        EXPECT_EQ(req.lead.value, 1u);
        EXPECT_EQ(req.pid, 1001u);
        EXPECT_EQ(req.token[0], 0xAB);
        ASSERT_NE(BattleReview::inst, nullptr);
        EXPECT_TRUE(BattleReview::inst->recording());
    }
    // Later logins of the run never restore.
    clear_sent();
    GameMain::IsFromLanuch = false;
    answer(ok_answer());
    step(3);
    EXPECT_EQ(sent_count(30), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fighting, RestoreTest,
                         testing::Values(RestoreCase{"missing", std::nullopt, false, false},
                                         RestoreCase{"idle", 1, false, false},
                                         RestoreCase{"versus", 2, true, true},
                                         RestoreCase{"coop", 3, true, false},
                                         RestoreCase{"random_arena", 4, true, true},
                                         RestoreCase{"master", 5, true, false},
                                         RestoreCase{"unknown", 6, false, false}),
                         [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

TEST_F(LoginTest, AnAccountChangeCancelsTheRestore) {
    prefs().set_string(UILogin::kCurPlayer, "2002");
    prefs().set_int(UILogin::kFighting, 2);
    answer(ok_answer(1001));
    step(3);
    EXPECT_EQ(sent_count(30), 0u);
    EXPECT_FALSE(GameMain::IsFromLanuch);
}

}  // namespace
}  // namespace login_test
