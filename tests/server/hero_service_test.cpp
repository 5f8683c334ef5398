// The stand-in server's hero requests: the level-up priced from the shipped table, the team change and
// the active team, all kept in the account.
#include <gtest/gtest.h>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/Accounts.h"
#include "server/HeroService.h"
#include "tests/engine/temp_dir.h"

namespace {

using Protocal::hero_pd;

// Each test runs on a fresh fixture with its own temp directory and one account, so cards and
// coins from one test can't leak into another. The service works on the same Accounts object that
// account() reads, which is how the tests see what a request changed.
class HeroServiceTest : public testing::Test {
protected:
    void SetUp() override {
        server::Accounts::Options o;
        o.state_file = dir.path() / "state.json";
        o.data_dir = dbconfig::DefaultDir();
        accounts = std::make_unique<server::Accounts>(o);
        // The state file does not exist yet at this point, and load() must still succeed. A fatal
        // failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(accounts->load());
        ASSERT_EQ(accounts->create("u1", "player"), 0u);
        pid = accounts->find("u1")->pid;
        service = std::make_unique<server::HeroService>(*accounts, dbconfig::DefaultDir());
    }

    // Hero 1 (quality 1): level 1 -> 2 costs 2 cards and 5 coins in the shipped table.
    void Give(std::vector<hero_pd> heros, uint32_t coins) {
        // The whole hero list is replaced, so heros[0] is the hero just given, whatever the
        // account held before.
        accounts->update(pid, [&](server::Account& a) {
            a.heros = std::move(heros);
            a.coin = coins;
        });
    }
    // Looks the account up by pid on each call and dereferences the result unchecked, so pid must
    // belong to a created account.
    const server::Account& account() const { return *accounts->find(pid); }

    engine::LogCapture quiet;
    engine_test::TempDir dir;
    std::unique_ptr<server::Accounts> accounts;
    std::unique_ptr<server::HeroService> service;
    uint64_t pid = 0;
};

TEST_F(HeroServiceTest, LevelUpWithEnoughOrTooFewCardsOrCoinsAndAtTheTop) {
    struct Case {
        const char* what;
        hero_pd hero;
        uint32_t coins;
        uint32_t error;
        hero_pd after;
        uint32_t coins_after;
    };
    // The hero fields are id, level and cards. Case one: 3 cards minus 2 leaves 1, 10 coins minus
    // 5 leaves 5, level 1 becomes 2. A refused request must leave both hero and coins as they
    // were.
    const Case cases[] = {
        {"enough", {1, 1, 3}, 10, 0, {1, 2, 1}, 5},
        {"cards exactly, coins exactly", {1, 1, 2}, 5, 0, {1, 2, 0}, 0},
        {"too few cards", {1, 1, 1}, 10, 2, {1, 1, 1}, 10},
        {"too few coins", {1, 1, 3}, 4, 1, {1, 1, 3}, 4},
        {"at the top level", {1, 18, 9999}, 999999, 4, {1, 18, 9999}, 999999},
        {"a hero not owned", {2, 1, 3}, 10, 3, {2, 1, 3}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Give({c.hero}, c.coins);
        // The request names hero 1 in each case, so the last case, whose account holds just hero
        // 2, gets error 3.
        const auto res = service->level_up(pid, 1);
        EXPECT_EQ(res.error, c.error);
        EXPECT_EQ(account().heros[0], c.after);
        EXPECT_EQ(account().coin, c.coins_after);
        if (c.error == 0) {
            EXPECT_EQ(res, (Protocal::game_hero_lvlup_req::response{0, 1, c.after.lvl, c.after.cards, c.coins_after}));
        }
    }
    // Kept across a restart of the server.
    Give({{1, 1, 2}}, 5);
    service->level_up(pid, 1);
    server::Accounts::Options o;
    o.state_file = dir.path() / "state.json";
    o.data_dir = dbconfig::DefaultDir();
    // A second Accounts reads the file while the first is still alive, so the level-up must have
    // reached the disk without waiting for a destructor.
    server::Accounts again(o);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.find(pid)->heros[0], (hero_pd{1, 2, 0}));
}

TEST_F(HeroServiceTest, TeamChangeAndTheActiveTeam) {
    // Hero 5 is owned but outside the team set below, which makes it the valid newcomer; heroes 6
    // and 9 are not owned.
    Give({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 3, 0}, {5, 1, 0}}, 0);
    accounts->update(pid, [](server::Account& a) { a.teams[1] = {1, 2, 3, 4, 7}; });
    struct Case {
        const char* what;
        uint32_t team, from, to, error;
        std::array<uint32_t, 5> after;
    };
    // from is the hero coming in and to the one leaving. The team carries over from case to case,
    // so the accepted change has to stand last: 2 goes out, the rest close up and 5 is appended.
    const Case cases[] = {
        {"a bad team", 3, 5, 2, 1, {1, 2, 3, 4, 7}},
        {"no such member", 1, 5, 6, 2, {1, 2, 3, 4, 7}},
        {"already in the team", 1, 3, 2, 3, {1, 2, 3, 4, 7}},
        {"not owned", 1, 9, 2, 4, {1, 2, 3, 4, 7}},
        {"accepted: the incoming hero last", 1, 5, 2, 0, {1, 3, 4, 7, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Protocal::set_enter_fight_hero_req req;
        req.team = c.team;
        req.from_sid = c.from;
        req.to_sid = c.to;
        const auto res = service->change_team(pid, req);
        EXPECT_EQ(res.error, c.error);
        EXPECT_EQ(res.team, c.team);
        EXPECT_EQ(res.add_sid, c.from);
        EXPECT_EQ(res.rmv_sid, c.to);
        EXPECT_EQ(account().teams[1], c.after);
    }
    service->choose_team(pid, 2);
    EXPECT_EQ(account().plantTeam_id, 2u);
    // Team 3 is out of range, so the choice of 2 made before must stay.
    service->choose_team(pid, 3);
    EXPECT_EQ(account().plantTeam_id, 2u);
}

}  // namespace
