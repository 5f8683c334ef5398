// The hero and team model: the login fill, the crit value, the lookups, merges, team switches and the reset.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/protocol/HeroMsg.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopup2.h"
#include "tests/heroes/hero_fixture.h"

namespace heroes_test {
namespace {

using Teams = std::array<std::array<uint32_t, 5>, 3>;

// ---- login fill ----

struct LoginCase {
    // One row of the login table: the login answer that goes in, then the lists expected from it.
    // Owned heroes split into the active team and group2; group3 holds the heroes of the table
    // that the answer lacks.
    const char* name;
    HeroList heros;
    Teams teams;
    // A 2 makes the third team active, while a 3 leaves the index as it was, 0 on a new page. The
    // first two cases differ in just this value.
    uint32_t plantTeam_id;
    int index;                       // the active team after the fill
    // The list is compacted: slots that are 0 or name an unknown sid leave no gap. Slots {1, 0, 3,
    // 99, 7} give {1, 3, 7}.
    std::vector<uint32_t> team;      // the active team list
    std::vector<uint32_t> group2;    // owned outside the active team
    std::vector<uint32_t> group3;    // not owned, ids descending
    // Expected only when group3 ends up empty, as nothing is then left to stand under the title.
    bool titleDestroyed;
};

// googletest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the raw bytes.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

// The expected lists assume that the table's heroes below 100 are 1 to 7. In the first case the
// answer owns all but 6, so group3 is {6}; the active team has no 5, so group2 is {5}. The second
// case has the same heroes with team {5, 2, 3, 4, 7} active, which leaves 1 outside.
const LoginCase kLoginCases[] = {
    {"TeamIdThreeKeepsTheIndex",
     {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 3, 0}},
     {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 5}, {5, 2, 3, 4, 7}}},
     3, 0, {1, 2, 3, 4, 7}, {5}, {6}, false},
    {"TeamIdTwoSelectsTheThirdTeam",
     {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 3, 0}},
     {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 5}, {5, 2, 3, 4, 7}}},
     2, 2, {5, 2, 3, 4, 7}, {1}, {6}, false},
    {"AllOwnedInTheActiveTeam",
     {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}},
     {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}}},
     0, 0, {1, 2, 3, 4, 7}, {}, {6, 5}, false},
    {"EveryHeroBelowHundredOwned",
     {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 3, 0}, {6, 5, 0}, {7, 1, 0}},
     {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}}},
     0, 0, {1, 2, 3, 4, 7}, {5, 6}, {}, true},
    {"EmptySlotsAndUnknownSidsAreSkipped",
     {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {0, 1, 0}},
     {{{1, 0, 3, 99, 7}, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}}},
     0, 0, {1, 3, 7}, {2, 4}, {6, 5}, false},
};

class LoginFill : public HeroTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginFill, FillsTheListsOnce) {
    const LoginCase& c = GetParam();
    // The rows come before the login because the fill also draws the team cards, which the loop
    // below reads back through TeamCard.
    BuildTeamRows();
    SetLogin(c.heros, c.teams, c.plantTeam_id);
    page->RefreshUIHerosLogin();

    EXPECT_EQ(page->mHeroTeamsIndex, c.index);
    EXPECT_EQ(sids(*page->GetCurTeam()), c.team);
    EXPECT_EQ(sids(page->mHeroGroup2), c.group2);
    EXPECT_EQ(sids(page->mHeroGroup3), c.group3);
    // An entry that is not owned is made from the table and so starts with no cards.
    for (const hero_pd& h : page->mHeroGroup3) EXPECT_EQ(h.cards, 0u);
    // The view is handed the same two lists in the same order; the model does no separate sorting
    // for it.
    EXPECT_EQ(sids(view.owned), c.group2);
    EXPECT_EQ(sids(view.notOwned), c.group3);
    EXPECT_TRUE(view.called("CreateNotGetTitle"));
    // The title is created in every case, even with nothing to put under it, and then destroyed
    // again when group3 is empty.
    EXPECT_EQ(view.called("DestroyNotGetTitle"), c.titleDestroyed);
    // Order matters at both ends: the old rows are given back before anything new is drawn, and
    // the red point is worked out last, from the finished lists.
    EXPECT_EQ(view.calls.front(), "ReturnAllRows");
    EXPECT_EQ(view.calls.back(), "RefreshRedPoint");
    EXPECT_TRUE(page->CompleteGetdata);
    // The last case sends a hero with sid 0, which must not reach the master list.
    for (const hero_pd& h : page->mHeros) EXPECT_NE(h.sid, 0u);

    // Card s of team row t shows slot s of the answer's team t.
    for (int t = 0; t < 3; ++t)
        for (size_t s = 0; s < 5; ++s) {
            const UIHeroSlot* card = page->TeamCard(t, s);
            const uint32_t sid = c.teams[size_t(t)][s];
            // Unlike the compacted team list, the cards keep their slot. With slots {1, 0, 3, 99,
            // 7} cards 0, 2 and 4 show a hero and cards 1 and 3 stay empty.
            const bool owned = sid != 0 && std::any_of(c.heros.begin(), c.heros.end(), [&](auto& h) { return h.sid == sid; });
            // Has to be an ASSERT, since the next check reads through the optional.
            ASSERT_EQ(card->heroGrowupDatas.has_value(), owned) << t << "/" << s;
            if (owned) {
                EXPECT_EQ(card->heroGrowupDatas->sid, sid);
            }
        }

    // The model is filled once per login.
    UILogin::loginRes.heros.clear();
    // A second fill from the emptied answer would leave group2 empty, so an unchanged list shows
    // that the call did nothing. CompleteGetdata is what blocks it until ReConnect clears the
    // flag.
    page->RefreshUIHerosLogin();
    EXPECT_EQ(sids(page->mHeroGroup2), c.group2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginFill, testing::ValuesIn(kLoginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hero 1 is the only one owned, so group3 is the rest of the table below 100, highest id first.
TEST_F(HeroTest, HeroesFromHundredUpAreNeverNotOwned) {
    SetLogin({{1, 1, 0}}, {});
    page->RefreshUIHerosLogin();
    for (const hero_pd& h : page->mHeroGroup3) EXPECT_LT(h.sid, 100u);
    EXPECT_EQ(sids(page->mHeroGroup3), (std::vector<uint32_t>{7, 6, 5, 4, 3, 2}));
    // Each with its base level.
    EXPECT_EQ(page->mHeroGroup3[1].lvl, 5u);
    // Index 1 is hero 6 with base level 5, and index 2 is hero 5 with base level 3.
    EXPECT_EQ(page->mHeroGroup3[2].lvl, 3u);
}

// ---- crit value ----

struct CritCase {
    const char* name;
    HeroList heros;
    // The percentage is 100 plus the truncated sum of each hero's gain over its base level, times
    // 100.1. Hero 5 at level 7 gains 0.7 - 0.1, so 60.06 becomes 60 and the total 160; a factor of
    // plain 100 would truncate to 59.
    int expected;
    // Matched as a part of the log, so it needs no exact wording around it.
    const char* logged;  // a line the sum logs, or ""
};

void PrintTo(const CritCase& c, std::ostream* os) { *os << c.name; }

// Heroes at their base level add nothing, hence 100 in the first case. In the last case level 0
// lies below the base level of hero 5, so the gain is negative: -10.01 truncates toward zero to
// -10 and the total is 90.
const CritCase kCritCases[] = {
    {"AllAtBaseLevel", {{1, 1, 0}, {5, 3, 0}, {6, 5, 0}}, 100, ""},
    // 0.7f - 0.1f is slightly below 0.6; times 100.1 gives 60.06.
    {"PointOneToPointSeven", {{5, 7, 0}}, 160, ""},
    {"LevelAboveEighteenCountsAsEighteen", {{1, 25, 0}}, 200, "hero lvl outsid , herosid 1"},
    {"SidZeroIsSkipped", {{0, 7, 0}, {5, 7, 0}}, 160, "sid == 0"},
    {"UnknownSidIsSkipped", {{77, 7, 0}, {5, 7, 0}}, 160, "herosid 77"},
    {"LevelZeroReadsTheFirstRow", {{5, 0, 0}}, 100 + int(-0.1f * 100.1f), ""},
};

class Crits : public HeroTest, public testing::WithParamInterface<CritCase> {};

TEST_P(Crits, OfTheLoginAnswer) {
    const CritCase& c = GetParam();
    auto* text = world.create("crits")->add_component<engine::ui::Text>();
    page->GlobalCrits = text;
    // The answer is passed in directly and the model stays unfilled, so the sum can only come from
    // the answer's own list.
    Protocal::login::res answer;
    answer.heros = c.heros;
    // The same number has to arrive in three places: the return value, the stored field and the
    // label with its percent sign.
    EXPECT_EQ(page->UpdateGlobalCrits(answer), c.expected);
    EXPECT_EQ(page->GlobalCritsNum, c.expected);
    EXPECT_EQ(text->text(), std::to_string(c.expected) + "%");
    // The logged length counts the entries before any are skipped, so {0, 7, 0} with {5, 7, 0}
    // logs 2.
    EXPECT_TRUE(log.contains("hero.len" + std::to_string(c.heros.size())));
    // An empty string starts with the terminator, which reads as false and turns this check off.
    if (*c.logged) {
        EXPECT_TRUE(log.contains(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Crits, testing::ValuesIn(kCritCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, CritsOfTheModelCapTheLevelWithoutLogs) {
    // Level 30 is capped to 18, worth 1.0, and hero 5 adds 0.6. The sum 1.6 times 100.1 is 160.16,
    // which gives 260.
    page->mHeros = {{1, 30, 0}, {5, 7, 0}};
    // Drops what the set-up logged, so that the empty log below speaks for this sum alone.
    log.clear();
    EXPECT_EQ(page->UpdateGlobalCrits(), 100 + int((1.0f + (0.7f - 0.1f)) * 100.1f));
    EXPECT_TRUE(log.lines().empty());
}

// ---- lookups ----

class Lookups : public HeroTest {
protected:
    // Heroes 1 and 5 are given levels other than their base levels, 4 against 1 and 6 against 3,
    // so a lookup that fell back to the table would return a wrong number.
    void SetUp() override {
        HeroTest::SetUp();
        // Team 0: 1 2 3 4 7; team 1 has 5 in place of 7; 5 is outside team 0.
        SetLogin({{1, 4, 3}, {2, 2, 0}, {3, 1, 0}, {4, 1, 0}, {7, 9, 8}, {5, 6, 12}},
                 {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}});
        page->RefreshUIHerosLogin();
    }
};

TEST_F(Lookups, LevelsCardsAndOwnership) {
    struct Case {
        uint32_t sid, lvl, cards;
        bool notOwned;
    };
    const Case cases[] = {
        {1, 4, 3, false},   // active team
        {5, 6, 12, false},  // outside the active team
        {6, 5, 0, true},    // not owned: base level
        {77, 1, 0, true},   // not in the table: level 1
        {0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid);
        EXPECT_EQ(page->FindHeroLvl(c.sid), c.lvl);
        EXPECT_EQ(page->FindHeroCards(c.sid), c.cards);
        // Jiance is true for a hero that is not owned. That includes sids the table does not know,
        // and 0.
        EXPECT_EQ(page->Jiance(c.sid), c.notOwned);
    }
}

TEST_F(Lookups, GroupDataOutsideTheTeamsIsLogged) {
    // The argument counts from 0 while the list names count from 1, so index 1 is mHeroGroup1_2.
    EXPECT_EQ(page->GetGroupData(1), &page->mHeroGroup1_2);
    EXPECT_EQ(page->GetGroupData(3), nullptr);
    EXPECT_EQ(page->GetGroupData(-1), nullptr);
    EXPECT_EQ(log.count("miss group in Three group data"), 2u);
    // Written straight into the field, because SetHeroTeamsIndex refuses an index outside 0 to 2
    // and this state could not be reached through it.
    page->mHeroTeamsIndex = 5;
    EXPECT_EQ(page->GetCurTeam(), nullptr);
    EXPECT_EQ(page->GetCurTeamObj(), nullptr);
    for (const auto& h : page->ReturnCurrentHeros()) EXPECT_FALSE(h);
}

// ---- merge ----

TEST_F(HeroTest, MergeOfAnInactiveTeamHeroUpdatesItsListAndCard) {
    BuildTeamRows();
    SetLogin({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 3, 0}},
             {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}});
    page->RefreshUIHerosLogin();
    // Hero 5 sits in the lists of teams 1 and 2, in group2 and in the master list. Each holds its
    // own copy by value, so the merge has to reach all of them, or a later team switch would show
    // old numbers.
    page->RefreshUIHeros({{5, 4, 2}});
    EXPECT_EQ(page->mHeroGroup1_2[4], (hero_pd{5, 4, 2}));
    EXPECT_EQ(page->mHeroGroup1_3[4], (hero_pd{5, 4, 2}));
    // The card of a hidden row is redrawn too, not just the row of the active team.
    EXPECT_EQ(page->TeamCard(1, 4)->heroGrowupDatas, (hero_pd{5, 4, 2}));
    EXPECT_EQ(page->mHeroGroup2, (HeroList{{5, 4, 2}}));
    // Hero 5 came last in the login answer, and the master list keeps that order.
    EXPECT_EQ(page->mHeros.back(), (hero_pd{5, 4, 2}));
    EXPECT_EQ(page->FindHeroLvl(5), 4u);
}

TEST_F(HeroTest, MergeOfANotOwnedHeroMovesItOnce) {
    // No team rows and no view: the model alone.
    page->mView = nullptr;
    SetLogin({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}}, {{{1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}}});
    page->RefreshUIHerosLogin();
    ASSERT_EQ(sids(page->mHeroGroup3), (std::vector<uint32_t>{6, 5}));
    // The same hero twice and a sid of 0. The second entry finds hero 6 already owned and updates
    // it to 2 cards instead of adding it again; the last one is dropped.
    HeroList granted = {{6, 5, 1}, {6, 5, 2}, {0, 3, 3}};
    page->RefreshUIHeros(granted);
    granted[0].cards = 99;  // the model kept its own copies
    EXPECT_EQ(page->mHeroGroup2, (HeroList{{6, 5, 2}}));
    EXPECT_EQ(sids(page->mHeroGroup3), (std::vector<uint32_t>{5}));
    EXPECT_EQ(std::count_if(page->mHeros.begin(), page->mHeros.end(), [](auto& h) { return h.sid == 6; }), 1);
    EXPECT_EQ(page->FindHeroCards(6), 2u);
    for (const hero_pd& h : page->mHeros) EXPECT_NE(h.sid, 0u);
}

TEST_F(HeroTest, OriginalCardCountOfTheTeamAndTheOwnedList) {
    SetLogin({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 3, 0}}, {{{1, 2, 3, 4, 7}}});
    page->RefreshUIHerosLogin();
    view.calls.clear();
    page->RefreshOriginalHero(1, 9);
    page->RefreshOriginalHero(5, 4);
    // The lookup reads the group lists and not the master list, which is why it gives 9 here while
    // mHeros still has 0.
    EXPECT_EQ(page->FindHeroCards(1), 9u);
    EXPECT_EQ(page->FindHeroCards(5), 4u);
    EXPECT_EQ(page->mHeros[0].cards, 0u);  // the master list keeps its count
    // Each change refreshes the red point and asks for no redraw of the grids.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RefreshRedPoint", "RefreshRedPoint"}));
}

// ---- team switch ----

class TeamSwitch : public HeroTest {
protected:
    // The answer lists hero 7 first and hero 5 last, so mHeros[0] and mHeros[5] are the two heroes
    // that teams 0 and 1 do not share. Clearing the calls leaves each test with its own.
    void SetUp() override {
        HeroTest::SetUp();
        BuildTeamRows();
        SetLogin({{7, 2, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 3, 0}},
                 {{{1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {1, 2, 3, 4, 7}}});
        page->RefreshUIHerosLogin();
        view.calls.clear();
    }
};

TEST_F(TeamSwitch, ChangePageRecomputesTheOwnedListAndRedrawsTheRow) {
    page->mHeros[0] = {7, 6, 5};  // the master list is ahead of team 1's copies
    page->mHeros[5] = {5, 8, 1};
    // Set directly, so the owned list still belongs to team 0 and ChangePage has to do the whole
    // recompute.
    page->mHeroTeamsIndex = 1;
    page->ChangePage(1);
    EXPECT_EQ(sids(page->mHeroGroup2), (std::vector<uint32_t>{7}));
    // Both the owned list and the team list take their values from the master list, so a change
    // made there shows after the switch.
    EXPECT_EQ(page->mHeroGroup2[0], (hero_pd{7, 6, 5}));
    EXPECT_EQ(page->mHeroGroup1_2[0], (hero_pd{5, 8, 1}));
    EXPECT_EQ(page->TeamCard(1, 0)->heroGrowupDatas, (hero_pd{5, 8, 1}));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RefreshTwoGroupHeros"}));
    // A wrong index changes nothing.
    page->ChangePage(3);
    EXPECT_EQ(sids(page->mHeroGroup2), (std::vector<uint32_t>{7}));
}

TEST_F(TeamSwitch, SettingTheIndexRecomputesTheOwnedList) {
    ASSERT_EQ(sids(page->mHeroGroup2), (std::vector<uint32_t>{5}));
    page->SetHeroTeamsIndex(1);
    EXPECT_EQ(page->mHeroTeamsIndex, 1);
    EXPECT_EQ(sids(page->mHeroGroup2), (std::vector<uint32_t>{7}));
    // Hero 7 has left the active team, so its level now has to be found in the recomputed owned
    // list.
    EXPECT_EQ(page->FindHeroLvl(7), 2u);
    EXPECT_TRUE(page->Jiance(6));
    // An index of 4 is refused and the earlier choice stays.
    page->SetHeroTeamsIndex(4);
    EXPECT_EQ(page->mHeroTeamsIndex, 1);
}

TEST_F(TeamSwitch, TogglesAndTheTeamChoice) {
    // The view gets two calls from these four lines. ChangeTeam passes 2 on and drops 3,
    // SetHeroTeamsIndex tells the view nothing, and refreshHeroTeam sets the toggle of the active
    // index, 1.
    page->ChangeTeam(2);
    page->ChangeTeam(3);
    page->SetHeroTeamsIndex(1);
    page->refreshHeroTeam();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"SetTeamToggle 2", "SetTeamToggle 1"}));
    page->ChooseTeamId();
    const auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 339u);
    team_id expected;
    expected.id = 1;
    EXPECT_EQ(sent[0].body, encode(expected));
}

TEST_F(TeamSwitch, CurrentHerosAreWhatTheActiveRowShows) {
    page->SetHeroTeamsIndex(1);
    const auto shown = page->ReturnCurrentHeros();
    std::vector<uint32_t> got;
    // A 0 marks an empty card, so a gap would show at its own place in the comparison.
    for (const auto& h : shown) got.push_back(h ? h->sid : 0);
    EXPECT_EQ(got, (std::vector<uint32_t>{5, 1, 2, 3, 4}));
    // An empty card gives nothing at its place.
    page->TeamCard(1, 2)->SetData(std::nullopt);
    EXPECT_FALSE(page->ReturnCurrentHeros()[2]);
    EXPECT_EQ(page->GetCurTeamObj(), page->mHeroTeams[1].get());
}

TEST_F(TeamSwitch, ChangeHeroAsksToPutThePopupsHeroInPlaceOfTheTarget) {
    auto* popup = world.create("UIHeroPopup2")->add_component<UIHeroPopup2>();
    UIHeroSlot* incoming = MakeCard(nullptr, UIHeroSlot::kOwned);
    incoming->SetData(hero_pd{5, 3, 0});
    popup->mCurrentSlot = incoming;
    bool ran = false;
    // The incoming hero is taken from the popup's current card, here 5, and the outgoing one from
    // the card passed in, slot 1 of team 0, which is hero 2.
    page->ChangeHero(page->TeamCard(0, 1), [&] { ran = true; });
    ExpectTeamChangeSent(5, 2);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(page->mChm);
    // The callback is kept until the server answers. Calling it here stands for that answer.
    page->mChm();
    EXPECT_TRUE(ran);
}

// ---- reset ----

TEST_F(TeamSwitch, ReConnectEmptiesTheModelAndTheNextLoginFillsIt) {
    auto* overlay = world.create("UIChangeHero")->add_component<UIChangeHero>();
    GameObject* row = page->GetCurTeamObj();
    // Moves the first and last cards off their places, as an interrupted swap could leave them.
    // The reset has to bring them back to x 0 and x 400.
    row->child(0)->set_local_position({400, 0, 0});
    row->child(4)->set_local_position({0, 7, 0});
    page->ReConnect();
    EXPECT_FALSE(page->CompleteGetdata);
    EXPECT_TRUE(page->mHeroGroup1_1.empty() && page->mHeroGroup1_2.empty() && page->mHeroGroup1_3.empty());
    EXPECT_TRUE(page->mHeroGroup2.empty() && page->mHeroGroup3.empty());
    EXPECT_EQ(row->child(0)->local_position(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(row->child(4)->local_position(), (engine::Vec3{400, 0, 0}));
    EXPECT_FALSE(overlay->game_object()->active_self());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ResetView"}));

    // ReConnect cleared CompleteGetdata, so the fill that runs once per login is allowed again and
    // reads the same stored answer.
    page->RefreshUIHerosLogin();
    EXPECT_TRUE(page->CompleteGetdata);
    EXPECT_EQ(sids(page->mHeroGroup1_1), (std::vector<uint32_t>{1, 2, 3, 4, 7}));
}

}  // namespace
}  // namespace heroes_test
