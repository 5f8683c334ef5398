// The stand-in server's players: name rules, rename, the login answer, the refusal switches, and the state
// file that a restarted server reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/Accounts.h"
#include "server/ServerOptions.h"
#include "server/StandIn.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using server::Accounts;

// Reads in binary mode, so the text can be compared byte for byte. A file that cannot be opened
// gives an empty string and no error.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AccountsTest : public testing::Test {
protected:
    Accounts::Options options(bool with_file = true) {
        Accounts::Options o;
        // With no path set, the accounts live in memory alone, which suits tests that are not
        // about saving.
        if (with_file) o.state_file = dir.path() / "players.json";
        o.data_dir = dbconfig::DefaultDir();
        // The clock reads the fixture's member on each call, so a test moves time by assigning
        // now, even after Accounts was built. The captured this means that Accounts must not
        // outlive the fixture.
        o.utc_now = [this] { return now; };
        return o;
    }

    engine::LogCapture log;
    engine_test::TempDir dir;
    // One hour into UTC day 20000. Adding multiples of 86400 therefore moves exactly that many
    // calendar days.
    uint64_t now = 20000ull * 86400 + 3600;
};

TEST_F(AccountsTest, AccountCreationNameRules) {
    Accounts accounts(options(false));
    ASSERT_TRUE(accounts.load());
    // The rows build on each other, so their order matters: "小豆芽" is taken for u2 because u1 got
    // it first. Error 1 covers an empty or overlong name and a missing user id, error 2 a name
    // that is taken or banned.
    struct Case {
        const char* uid;
        std::string nick;
        uint32_t error;
    } cases[] = {
        {"u1", "小豆芽", 0},
        {"u2", "小豆芽", 2},                 // taken
        {"u3", "一二三四五六七", 1},         // 21 bytes
        {"u4", std::string(20, 'a'), 0},     // 20 bytes
        {"u5", "", 1},
        {"u6", "大笨蛋", 2},                 // banned word
        {"u7", "笨!蛋", 2},                  // banned once the stripped characters are gone
        {"u8", "a*b", 2},
        {"", "无名", 1},                     // no user id
        {"u1", "另一个名字", 0},             // the user id has its account already
    };
    for (const Case& c : cases) EXPECT_EQ(accounts.create(c.uid, c.nick), c.error) << c.uid << " " << c.nick;
    // Just u1 and u4 were added. The second request of u1 is answered with 0 but adds nothing, and
    // the next check shows that it keeps its first name.
    EXPECT_EQ(accounts.size(), 2u);
    ASSERT_NE(accounts.find("u1"), nullptr);
    EXPECT_EQ(accounts.find("u1")->nick, "小豆芽");
    EXPECT_NE(accounts.find("u1")->pid, accounts.find("u4")->pid);
}

TEST_F(AccountsTest, RenameAnswers) {
    Accounts accounts(options(false));
    ASSERT_EQ(accounts.create("u1", "甲"), 0u);
    ASSERT_EQ(accounts.create("u2", "乙"), 0u);
    const uint64_t pid = accounts.find("u1")->pid;
    // A rename costs 50 of the starting 200 diamonds, so four succeed and the fifth is refused
    // with 4. Error 1 is a bad length, 2 the player's own present name, 3 a name that is taken or
    // banned. Refusals cost nothing.
    struct Case {
        std::string nick;
        uint32_t error;
        uint32_t diamonds;  // after the answer
    } cases[] = {
        {"", 1, 200},
        {"一二三四五六七", 1, 200},
        {"甲", 2, 200},
        {"乙", 3, 200},
        {"傻瓜蛋", 3, 200},
        {"丙", 0, 150},
        {"丁", 0, 100},
        {"戊", 0, 50},
        {"己", 0, 0},
        {"庚", 4, 0},
    };
    for (const Case& c : cases) {
        const auto res = accounts.rename(pid, c.nick);
        EXPECT_EQ(res.error, c.error) << c.nick;
        EXPECT_EQ(accounts.find(pid)->diamond, c.diamonds) << c.nick;
        if (res.error == 0) {
            EXPECT_EQ(res.nick, c.nick);
            EXPECT_EQ(res.cur_daimonds, c.diamonds);
            EXPECT_EQ(accounts.find(pid)->nick, c.nick);
        }
    }
    // A pid without a player shares error 1 with names of a bad length.
    EXPECT_EQ(accounts.rename(99, "辛").error, 1u);  // no such player
}

TEST_F(AccountsTest, LoginAnswers) {
    Accounts accounts(options(false));
    EXPECT_EQ(accounts.login("nobody").error, 2u);
    ASSERT_EQ(accounts.create("u1", "甲"), 0u);
    const auto res = accounts.login("u1");
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.pid, accounts.find("u1")->pid);
    EXPECT_EQ(res.nick, "甲");
    EXPECT_EQ(res.coin, Accounts::kStartCoins);
    EXPECT_EQ(res.diamond, Accounts::kStartDiamonds);
    // A starting collection from the hero table, and three full teams of owned heroes.
    ASSERT_GE(res.heros.size(), 5u);
    std::set<uint32_t> owned;
    for (const auto& h : res.heros) {
        EXPECT_LT(h.sid, 100u);
        EXPECT_GE(h.lvl, 1u);
        owned.insert(h.sid);
    }
    // The set drops duplicates, so equal sizes mean that no hero is listed twice.
    EXPECT_EQ(owned.size(), res.heros.size());
    for (const auto& team : res.teams) {
        std::set<uint32_t> members(team.begin(), team.end());
        // Again by way of a set: five distinct members, not just five entries.
        EXPECT_EQ(members.size(), 5u);
        for (uint32_t sid : team) EXPECT_TRUE(owned.count(sid)) << sid;
    }
    EXPECT_EQ(res.tboxs.size(), Accounts::kChestSlots);
    EXPECT_EQ(res.maxcount, Accounts::kCoopPerDay);
    EXPECT_GT(res.season_end_time, now);
    EXPECT_GT(res.mc_buy, 30u);  // no month card
    // An index into the three teams, so 2 is the highest valid value.
    EXPECT_LE(res.plantTeam_id, 2u);
    EXPECT_NE(res.token, proto::Token{});
}

TEST_F(AccountsTest, StartingHeroesWithoutTheHeroTable) {
    auto o = options(false);
    // The folder exists but holds neither the hero table nor the word list. Both have to be
    // optional: the starters come from a built-in list, and the word check lets everything
    // through.
    o.data_dir = dir.path();  // no tables here
    Accounts accounts(o);
    EXPECT_EQ(accounts.starters(), std::vector<uint32_t>(Accounts::kFallbackStarters.begin(), Accounts::kFallbackStarters.end()));
    // The refusal must not leave an account behind. If it did, the next call would be answered as
    // an existing user id and say nothing about the word list.
    ASSERT_EQ(accounts.create("u1", "a*b"), 2u);  // a star is refused without the word list too
    ASSERT_EQ(accounts.create("u1", "笨蛋"), 0u);  // but no word is banned
}

TEST_F(AccountsTest, ConsecutiveLoginDays) {
    Accounts accounts(options(false));
    ASSERT_EQ(accounts.create("u1", "甲"), 0u);
    // The days count from the start of the test, not from the row before. A repeated day leaves
    // the count alone, the next day adds one, and a gap starts again at 1: day 3 is skipped, so
    // day 4 gives 1 and day 5 gives 2.
    struct Step {
        int64_t days_later;
        uint64_t logindays;
    } steps[] = {{0, 1}, {0, 1}, {1, 2}, {2, 3}, {2, 3}, {4, 1}, {5, 2}};
    const uint64_t start = now;
    for (const Step& s : steps) {
        now = start + uint64_t(s.days_later) * 86400;
        EXPECT_EQ(accounts.login("u1").logindays, s.logindays) << s.days_later;
    }
}

// Only a login that moves the login days writes the state file: a second one on the same day is answered
// without waiting for the disk.
TEST_F(AccountsTest, LoginWritesTheStateFileOnlyWhenTheLoginDaysMove) {
    const auto file = dir.path() / "players.json";
    Accounts accounts(options());
    ASSERT_TRUE(accounts.load());
    ASSERT_EQ(accounts.create("u1", "甲"), 0u);
    // Day 3 comes after a missed day 2, so the count falls back to 1. That is a change too and has
    // to be written.
    struct Step {
        int64_t days_later;
        bool written;
    } steps[] = {{0, true}, {0, false}, {1, true}, {1, false}, {3, true}};
    const uint64_t start = now;
    for (const Step& s : steps) {
        // Creating the account and earlier logins write the same file. Removing it first makes its
        // presence afterwards proof that this very login wrote it.
        std::filesystem::remove(file);
        now = start + uint64_t(s.days_later) * 86400;
        EXPECT_EQ(accounts.login("u1").error, 0u);
        EXPECT_EQ(std::filesystem::exists(file), s.written) << s.days_later;
    }
    // Everything read here comes from the file of the last login, since the earlier ones were
    // removed.
    Accounts again(options());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.find("u1")->logindays, 1u);  // day 3 broke the run
}

TEST_F(AccountsTest, StateFileSurvivesARestart) {
    uint64_t first_pid = 0;
    {
        // The inner scope ends the first server's life before the second reads the file, so
        // nothing can be shared between them in memory.
        Accounts accounts(options());
        ASSERT_TRUE(accounts.load());
        ASSERT_EQ(accounts.create("u1", "甲"), 0u);
        first_pid = accounts.find("u1")->pid;
        ASSERT_EQ(accounts.rename(first_pid, "乙").error, 0u);
        accounts.login("u1");
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "players.json"));
    // No temporary file may be left next to the finished state file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "players.json.tmp"));

    Accounts again(options());
    ASSERT_TRUE(again.load());
    ASSERT_NE(again.find("u1"), nullptr);
    EXPECT_EQ(again.find("u1")->pid, first_pid);
    EXPECT_EQ(again.find("u1")->nick, "乙");
    // One rename was paid for before the restart, and the price must not be given back or charged
    // again by the reload.
    EXPECT_EQ(again.find("u1")->diamond, Accounts::kStartDiamonds - Accounts::kRenameCost);
    EXPECT_EQ(again.find("u1")->logindays, 1u);
    // The check for taken names has to know the loaded players as well, not just those created
    // since the start.
    EXPECT_EQ(again.create("u2", "乙"), 2u);  // the name is still taken
    ASSERT_EQ(again.create("u2", "丙"), 0u);
    // The next id is kept across the restart. Starting the count afresh would give two players the
    // same pid.
    EXPECT_GT(again.find("u2")->pid, first_pid);  // ids are not handed out twice
}

// A peer's user id or name that is not UTF-8 cannot go into the state file: it is refused, and the
// players the file keeps are still saved.
TEST_F(AccountsTest, UserIdsAndNamesThatAreNotUtf8AreRefused) {
    {
        Accounts accounts(options());
        ASSERT_TRUE(accounts.load());
        ASSERT_EQ(accounts.create("u1", "甲"), 0u);
        // The bad input gets the error that its field already has: 2 for a name, as for a banned
        // one, and 1 for a user id, as for a missing one. 0xFF cannot occur in UTF-8 at all.
        const struct Case {
            std::string uid;
            std::string nick;
            uint32_t error;
        } cases[] = {
            {"u2", "\xff", 2},
            {"u2", "a\xc3", 2},         // cut short
            {"u2", "\xc0\xaf", 2},      // overlong
            {"u2", "\xed\xa0\x80", 2},  // a surrogate
            {"\xfe\xff", "乙", 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.uid + " " + c.nick);
            EXPECT_EQ(accounts.create(c.uid, c.nick), c.error);
        }
        // The rename path needs the same check, or a bad name could reach the file through an
        // existing player. It answers 3, as for a banned name.
        EXPECT_EQ(accounts.rename(accounts.find("u1")->pid, "\xff").error, 3u);
        EXPECT_EQ(accounts.size(), 1u);
        // A valid player after the refusals shows that saving still works; the reload below must
        // find both u1 and u3.
        ASSERT_EQ(accounts.create("u3", "丙"), 0u);
    }
    Accounts again(options());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.size(), 2u);
    ASSERT_NE(again.find("u3"), nullptr);
    EXPECT_EQ(again.find("u1")->nick, "甲");
}

TEST_F(AccountsTest, BattleRecordSurvivesARestartAndOlderFilesHaveNone) {
    {
        Accounts accounts(options());
        ASSERT_TRUE(accounts.load());
        ASSERT_EQ(accounts.create("u1", "甲"), 0u);
        // update changes the account in place and saves it: the second Accounts reads these values
        // without any other call being made. For a pid that does not exist it returns false.
        EXPECT_TRUE(accounts.update(accounts.find("u1")->pid, [](server::Account& a) {
            a.exp = 130;
            a.fight_times = 4;
            a.fight_win_times = 3;
            a.fight_keep_win = 2;
            a.pve_points = 50;
        }));
        EXPECT_FALSE(accounts.update(999, [](server::Account&) {}));
    }
    Accounts again(options());
    ASSERT_TRUE(again.load());
    const auto res = again.login("u1");
    EXPECT_EQ(res.exp, 130u);
    // The callback did not set exp_max. It follows exp upwards, so the highest value is 130 as
    // well.
    EXPECT_EQ(res.exp_max, 130u);
    EXPECT_EQ(res.fight_times, 4u);
    EXPECT_EQ(res.fight_win_times, 3u);
    EXPECT_EQ(res.fight_keep_win, 2u);
    EXPECT_EQ(res.pve_points, 50u);
    EXPECT_TRUE(again.token_ok(res.pid, res.token));
    auto other = res.token;
    // Flipping a single bit is enough to make the token differ, so the whole token has to match
    // and not just its length or its later bytes.
    other[0] ^= 1;
    EXPECT_FALSE(again.token_ok(res.pid, other));

    // A file written before the battle record existed.
    std::string text = read_file(dir.path() / "players.json");
    for (const char* key : {"fight_times", "fight_win_times", "fight_keep_win", "fight_all_times", "exp_max",
                            "pve_points", "pvp_rounds_max", "pve_day_times", "pve_day"}) {
        // The search includes both quotes, so "pve_day" is not found inside "pve_day_times". It
        // takes the first match, which is enough with one account in the file.
        const size_t at = text.find(std::string("\"") + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        // The value is a plain number and ends at the next comma or brace. A comma is erased with
        // it, so "fight_times":4,"x":1 becomes "x":1; a closing brace is kept.
        const size_t end = text.find_first_of(",}", at);
        text.erase(at, end - at + (text[end] == ',' ? 1 : 0));
    }
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Accounts opens it on the next lines.
    std::ofstream(dir.path() / "players.json", std::ios::binary | std::ios::trunc) << text;
    Accounts old(options());
    ASSERT_TRUE(old.load());
    ASSERT_NE(old.find("u1"), nullptr);
    EXPECT_EQ(old.find("u1")->exp, 130u);
    // A field that is missing from the file reads as zero, while exp, which was left in, keeps its
    // value.
    EXPECT_EQ(old.find("u1")->fight_times, 0u);
}

TEST_F(AccountsTest, DamagedStateFileIsRefusedAndKept) {
    const auto file = dir.path() / "players.json";
    // Three kinds of damage: text that is not JSON, an account that lacks most of its fields, and
    // a version number that is not accepted.
    for (const std::string text : {"{not json", R"({"version":1,"next_pid":5,"accounts":[{"uid":"u"}]})",
                                   R"({"version":9,"next_pid":5,"accounts":[]})"}) {
        std::ofstream(file, std::ios::trunc) << text;
        Accounts accounts(options());
        EXPECT_FALSE(accounts.load()) << text;
        // load must not overwrite what it cannot read, so the players in the file can still be
        // recovered by hand.
        EXPECT_EQ(read_file(file), text);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "damaged state file"));
    }
    // The stand-in does not start on it.
    server::StandInOptions o;
    // Port 0 lets the system pick a free port, so a port in use is not what makes the start fail.
    o.port = 0;
    o.state_file = file;
    server::StandIn stand_in(o);
    EXPECT_FALSE(stand_in.start());
}

TEST_F(AccountsTest, UnwritableStateFileKeepsThePlayersInMemory) {
    auto o = options();
    // The folder does not exist. Loading still succeeds, because a missing file just means that
    // there are no players yet, but each write fails.
    o.state_file = dir.path() / "missing-folder" / "players.json";
    Accounts accounts(o);
    ASSERT_TRUE(accounts.load());
    // The player gets a normal answer although saving failed; the failure shows in the log alone.
    EXPECT_EQ(accounts.create("u1", "甲"), 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "accounts: cannot write"));
    EXPECT_NE(accounts.find("u1"), nullptr);
}

TEST(LoginRefusalOption, Parses) {
    // Errors 1 to 5 are accepted, and just 3 may be followed by a colon and a code, so "1:1001"
    // fails while "3:1002" works. A colon with nothing or no number after it is refused too.
    struct Case {
        const char* text;
        std::optional<server::LoginRefusal> refusal;
    } cases[] = {
        {"1", server::LoginRefusal{1}},    {"5", server::LoginRefusal{5}},
        {"3", server::LoginRefusal{3}},    {"3:1002", server::LoginRefusal{3, 1002}},
        {"3:1", server::LoginRefusal{3, 1}}, {"0", std::nullopt},
        {"6", std::nullopt},               {"x", std::nullopt},
        {"", std::nullopt},                {"1:1001", std::nullopt},
        {"3:", std::nullopt},              {"3:x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto r = server::parse_login_refusal(c.text, error);
        EXPECT_EQ(r, c.refusal) << c.text;
        // An error text and a result exclude each other: exactly one of them has to be there after
        // each call.
        EXPECT_EQ(error.empty(), c.refusal.has_value()) << c.text;
    }
    // Through the command line, with the state file.
    const std::vector<std::string_view> args = {"--state", "/tmp/p.json", "--refuse-login", "3:1003"};
    std::string error;
    const auto options = server::parse_server_options(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->state_file, "/tmp/p.json");
    ASSERT_TRUE(options->refuse_login);
    EXPECT_EQ(options->refuse_login->code, 1003u);
    // An option at the end of the line without its value, an empty path and an error outside the
    // range all have to stop the parsing with a message.
    for (std::vector<std::string_view> bad : {std::vector<std::string_view>{"--state"}, {"--state", ""},
                                              {"--refuse-login"}, {"--refuse-login", "9"}}) {
        EXPECT_FALSE(server::parse_server_options(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// ---- on the wire ----

class StandInLoginTest : public testing::Test {
protected:
    // A login of uid on a raw connection; the answer's body.
    testsupport::Bytes login(server::StandIn& s, const std::string& uid) {
        testsupport::RawClient client(s.logic().port());
        EXPECT_TRUE(client.connected());
        Protocal::login req;
        req.an = uid;
        // 20 is the login request and 21, checked below, its answer. The frame is built by hand,
        // so the client's own network code plays no part.
        client.write(testsupport::frame(20, testsupport::encode([&](ByteStream& out) { proto::write(out, req); })));
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            // Server and client run on this one thread. The server handles nothing unless it is
            // polled here, so both ends take turns until a frame arrives or the time is up.
            s.poll();
            client.drain();
            if (auto f = client.next_frame()) {
                EXPECT_EQ(f->first, 21);
                return f->second;
            }
            // Waits briefly for network activity, so the loop does not spin at full speed while
            // nothing arrives.
            s.logic().wait(1);
        }
        // A non-fatal failure, because the ASSERT macros need a function that returns void.
        ADD_FAILURE() << "no answer";
        return {};
    }

    engine::LogCapture log;
};

TEST_F(StandInLoginTest, RefusalSwitches) {
    struct Case {
        server::LoginRefusal refusal;
        // Just error 3 is followed by a second record with a code and texts. For the others the
        // body ends after the plain answer.
        bool tail;
    } cases[] = {{{1}, false}, {{2}, false}, {{3, 1001}, true}, {{3, 1}, true}, {{4}, false}, {{5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.error);
        server::StandInOptions o;
        o.port = 0;
        o.refuse_login = c.refusal;
        server::StandIn s(o);
        ASSERT_TRUE(s.start());
        // The account exists, so a login would otherwise succeed and the refusal can come from the
        // switch alone.
        ASSERT_EQ(s.accounts().create("u1", "甲"), 0u);
        testsupport::Bytes body = login(s, "u1");
        ByteStream in(body);
        const auto res = proto::read<Protocal::login::res>(in);
        EXPECT_EQ(res.error, c.refusal.error);
        if (c.tail) {
            const auto tail = proto::read<Protocal::login::refused>(in);
            EXPECT_EQ(tail.code, c.refusal.code);
            EXPECT_EQ(tail.title, c.refusal.title);
            EXPECT_EQ(tail.content, c.refusal.content);
            // The free text goes out just with code 1; with 1001 the field is there but empty.
            EXPECT_EQ(tail.text, c.refusal.code == 1 ? c.refusal.text : "");
        }
        // The read position has reached the end of the body. Any field too many in the answer
        // would leave bytes unread.
        EXPECT_EQ(in.mSeek, in.mCapacity);  // nothing else in the body
    }
}

TEST_F(StandInLoginTest, UnknownPlayerThenAFullAnswer) {
    server::StandInOptions o;
    o.port = 0;
    server::StandIn s(o);
    ASSERT_TRUE(s.start());
    {
        // The same server is asked twice: first without the account, which gives error 2, then
        // after its creation. This shows that a login does not create a player by itself.
        testsupport::Bytes body = login(s, "u1");
        ByteStream in(body);
        EXPECT_EQ(proto::read<Protocal::login::res>(in).error, 2u);
    }
    ASSERT_EQ(s.accounts().create("u1", "甲"), 0u);
    testsupport::Bytes body = login(s, "u1");
    ByteStream in(body);
    const auto res = proto::read<Protocal::login::res>(in);
    EXPECT_EQ(res.error, 0u);
    EXPECT_EQ(res.nick, "甲");
    EXPECT_EQ(in.mSeek, in.mCapacity);  // the whole answer and nothing more
}

}  // namespace
