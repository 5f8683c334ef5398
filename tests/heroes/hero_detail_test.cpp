// The hero detail page (stats per level and quality, skill kinds, the growth preview, the level-up answer)
// and the level-up panel.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/GameMain.h"
#include "core/data/SkillsSD.h"
#include "engine/ui/canvas.h"
#include "engine/ui/driver.h"
#include "engine/ui/rect_transform.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/UIHeroDetail.h"
#include "tests/heroes/hero_fixture.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"

namespace heroes_test {
namespace {

using LevelUp = Protocal::game_hero_lvlup_req::response;

// Skills: 11 flat (kind 1), 12 percentage (kind 2), 13 one part, 14 of type 0, 15 missing its numbers,
// 16 flat with a negative per-level gain.
struct SkillDef {
    int id, type;
    // Parts split by a bar: kind, value at level 1, gain per level, and the gain shown in the
    // growth preview.
    const char* ashow;
};
// Skill 11 at level 3 gives 50 + 2 * 5 = 60, and skill 12 gives 0.1 + 2 * 0.05 = 0.2, shown as
// 20%.
constexpr SkillDef kSkills[] = {{11, 1, "1|50|5|2"},      {12, 1, "2|0.1|0.05|0.01"}, {13, 1, "passive"},
                                {14, 0, "1|1|1|1"},       {15, 1, "2|0.1"},           {16, 1, "1|10|-0.5|-1"}};

class HeroDetail : public HeroTest {
protected:
    // The base set-up comes first because it resets the shared statics and creates the hero
    // tables. Both pages are made on hidden objects, so a test decides when they are shown.
    void SetUp() override {
        HeroTest::SetUp();
        // The flag is static and outlives a test, so it is cleared here and again in TearDown().
        GameMain::mSecPage = false;
        auto* skills = world.create("SkillsSD")->add_component<SkillsSD>();
        for (const SkillDef& d : kSkills) {
            SkillsSD::Record r;
            r.id = d.id;
            r.type = d.type;
            r.name = "skill" + std::to_string(d.id);
            r.ashow = d.ashow;
            skills->records.push_back(r);
        }
        world.create("MessageAlert")->add_component<MessageAlert>();
        bar = world.create("UIselectbtns")->add_component<UIselectbtns>();
        panel = HiddenPage<HeroLvlupPage>("HeroLvlupPage");
        detail = HiddenPage<UIHeroDetail>("UIHeroDetail");
    }
    // Clears the statics that the base class's ResetStatics() does not cover, then lets the base
    // do the rest.
    void TearDown() override {
        GameMain::mSecPage = false;
        Playerdata::Keys = 0;
        HeroTest::TearDown();
    }


    // Copies the table's row and overrides its numbers, leaving the table unchanged until Store()
    // is called. The id must be in the table, since the result of find() is dereferenced directly.
    // By default attack grows by 10 a level and the interval shrinks by 0.05.
    HeroSD::Record Hero(int id, std::vector<int32_t> skills, float atk_lf = 10, float atki_lf = 0.05f) {
        HeroSD::Record r = *heroTable->find(id);
        r.atk = 100;
        r.atk_lf = atk_lf;
        r.atk_ff = 3;
        r.atki = 1.5f;
        r.atki_lf = atki_lf;
        r.skills = std::move(skills);
        r.targetType = 2;
        return r;
    }
    // Makes the record the table's, for the pages that look it up.
    void Store(const HeroSD::Record& r) {
        // Replaces the row with the same id; an id the table lacks changes nothing.
        for (HeroSD::Record& t : heroTable->records)
            if (t.id == r.id) t = r;
    }

    static std::string T(const engine::ui::Text* t) { return t->text(); }
    // Looks at the object's own flag, not its parents', so a part of the page can count as shown
    // while the page itself is hidden.
    static bool Shown(const engine::Component* c) { return c->game_object()->active_self(); }


    UIselectbtns* bar = nullptr;
    HeroLvlupPage* panel = nullptr;
    UIHeroDetail* detail = nullptr;
};

TEST_F(HeroDetail, StatsPerLevelAndQuality) {
    struct Case {
        int hero;
        uint32_t lvl;
        const char* attack;
        const char* interval;
        const char* quality;
    };
    for (const Case& c : {Case{1, 1, "100", "1.5s", "普通"}, Case{3, 3, "120", "1.4s", "稀有"}, Case{6, 5, "140", "1.3s", "传说"}}) {
        SCOPED_TRACE(c.hero);
        // Growth counts from level 1: hero 3 at level 3 has attack 100 + 2 * 10 = 120 and interval
        // 1.5 - 2 * 0.05 = 1.4. Hero 6 has base level 5 in the table, yet its attack at level 5 is
        // 140, four gains above 100.
        detail->SetData(hero_pd{uint32_t(c.hero), c.lvl, 0}, Hero(c.hero, {11}));
        EXPECT_EQ(T(detail->heroAttack), c.attack);
        EXPECT_EQ(T(detail->heroAtkSpeed), c.interval);
        EXPECT_EQ(T(detail->heroQuality), c.quality);
        EXPECT_EQ(T(detail->heroAtk_lf), "+10");
        EXPECT_EQ(T(detail->heroAtki_lf), "-0.05s");
        EXPECT_EQ(T(detail->heroTargetType), "随机");
    }
    // Without growth data: level-1 numbers.
    detail->SetData(std::nullopt, Hero(3, {11}));
    EXPECT_EQ(T(detail->heroAttack), "100");
    // No attack gain: the neutral background and no gain text.
    detail->SetData(hero_pd{1, 2, 0}, Hero(1, {11}, 0));
    EXPECT_FALSE(Shown(detail->heroAtk_lf));
    EXPECT_EQ(detail->heroAtkBg->sprite(), detail->BlueBg);
}

TEST_F(HeroDetail, SkillRowsByKind) {
    struct Case {
        const char* what;
        std::vector<int32_t> skills;
        uint32_t lvl;
        bool row1, row2;  // full
        // A null text means that the value is not compared in this row.
        const char* value1;
        const char* add1;
        const char* value2;
    };
    // A first skill of type 0 is passed over: {14, 11, 12} puts 11 and 12 in the two rows, while
    // {14, 11} fills only the first. The negative gain gives 10 - 2 * 0.5 = 9 and keeps its own
    // sign, without a plus.
    const Case cases[] = {
        {"flat and percentage", {11, 12}, 3, true, true, "60", "+5", "20%"},
        {"one part: no numbers", {13}, 3, true, false, nullptr, nullptr, nullptr},
        {"first of type 0, three skills", {14, 11, 12}, 3, true, true, "60", "+5", "20%"},
        {"first of type 0, two skills", {14, 11}, 3, true, false, "60", "+5", nullptr},
        {"negative per-level gain", {16}, 3, true, false, "9", "-0.5", nullptr},
        {"no skills", {}, 3, false, false, nullptr, nullptr, nullptr},
        {"a rule missing its numbers", {15, 12}, 3, true, true, nullptr, nullptr, "20%"},
        {"a skill the table lacks", {99, 98}, 3, false, false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        detail->SetData(hero_pd{1, c.lvl, 0}, Hero(1, c.skills));
        EXPECT_EQ(detail->mSkill1.name->enabled(), c.row1);
        if (c.value1) {
            EXPECT_EQ(T(detail->mSkill1.value), c.value1);
            EXPECT_EQ(T(detail->mSkill1.add), c.add1);
        }
        if (c.row2) {
            EXPECT_TRUE(detail->mSkill2.name->enabled());
        }
        if (c.value2) {
            EXPECT_EQ(T(detail->mSkill2.value), c.value2);
        }
        // The preview never reads past a rule.
        detail->OnPress();
        detail->OnRelease();
    }
    detail->SetData(hero_pd{1, 3, 0}, Hero(1, {11, 12}));
    // A percentage gain is scaled like its value: 0.05 becomes +5%.
    EXPECT_EQ(T(detail->mSkill2.add), "+5%");
}

TEST_F(HeroDetail, HoldingTheStatsShowsTheGrowthPreviewUntilRelease) {
    detail->SetData(hero_pd{1, 3, 0}, Hero(1, {11, 12}));
    // Marks the lower page as open, so the press has something to hide and the release something
    // to bring back.
    detail->OpenDownPage = true;
    detail->OnPress();
    EXPECT_EQ(T(detail->heroAtk_lf), "+3") << "atk_ff";
    EXPECT_EQ(detail->heroAtkBg->sprite(), detail->PurpleBg);
    // The preview takes the fourth part of each rule: 2 for skill 11, and 0.01 for skill 12, shown
    // as +1%.
    EXPECT_EQ(T(detail->mSkill1.add), "+2");
    EXPECT_EQ(T(detail->mSkill2.add), "+1%");
    EXPECT_TRUE(detail->mTiptext->active_self());
    EXPECT_FALSE(detail->downPage->active_self());
    detail->OnRelease();
    EXPECT_EQ(T(detail->heroAtk_lf), "+10");
    EXPECT_FALSE(detail->mTiptext->active_self());
    EXPECT_TRUE(detail->downPage->active_self());
    // Three skills whose first has type 0: the preview empties row 2.
    detail->SetData(hero_pd{1, 3, 0}, Hero(1, {14, 11, 12}));
    // Row 2 shows skill 12 before the press, so the release must restore it as well as the
    // numbers.
    detail->OnPress();
    EXPECT_FALSE(detail->mSkill2.name->enabled());
    detail->OnRelease();
    EXPECT_TRUE(detail->mSkill2.name->enabled());
}

TEST_F(HeroDetail, TheLevelUpButtonFollowsTheCardsAndTheCritGainTheNextLevel) {
    struct Case {
        // The gain belongs to the level after this one: level 2 shows the 0.1 of level 3, and
        // level 6 the 0.7 of level 7. Level 18 is the last in the tables, so its text is empty and
        // 100 cards do not bring up the button.
        uint32_t lvl, cards;
        bool button;
        const char* gain;
    };
    // Level 3 needs 10 cards; the crit table has 0.1 at level 3, 0.7 at level 7 and 0 around them.
    for (const Case& c : {Case{3, 10, true, nullptr}, Case{3, 9, false, nullptr}, Case{2, 4, true, "+10%"},
                          Case{6, 0, false, "+70%"}, Case{18, 100, false, ""}}) {
        detail->SetData(hero_pd{1, c.lvl, c.cards}, Hero(1, {11}));
        // Coins play no part: the fixture sets them to 0, and the button is still expected at
        // level 3 with 10 cards although the price is 200 coins.
        EXPECT_EQ(Shown(detail->btnUpgrade), c.button) << c.lvl << " " << c.cards;
        if (c.gain) {
            EXPECT_EQ(T(detail->ShengjiJiangli), c.gain) << c.lvl;
        }
    }
}

// A server answer with its expected effect. The first number of res is the result code, with 0 for
// success; in the accepted row hero 1 reaches level 4 and the last number is the new coin total.
struct AnswerCase {
    const char* what;
    LevelUp res;
    const char* toast;
    bool applied;
};

// HeroDetail is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelUpAnswers : public HeroDetail, public testing::WithParamInterface<AnswerCase> {};

TEST_P(LevelUpAnswers, ChangeThePagesOnlyWhenAccepted) {
    const AnswerCase& c = GetParam();
    const HeroSD::Record hero = Hero(1, {11, 12});
    // The answer carries no hero record, so the table must hold the same numbers as the page for
    // the values after the level-up to match.
    Store(hero);
    SetLogin({{1, 3, 10}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}}, {{{1, 2, 3, 4, 7}}});
    page->RefreshUIHerosLogin();
    // Gives the bar a known text, so a refused answer can be seen to leave 500 in place.
    bar->RefreshCoins(wallet::Set{500});
    // Stands for the card from which the detail page was opened. It has its own copy of the growth
    // data, which must follow the level-up too.
    UIHeroSlot* opener = MakeCard(nullptr, UIHeroSlot::kTeam);
    opener->SetData(hero_pd{1, 3, 10});
    detail->mtSlot->get_component<UIHeroSlot>()->SetData(hero_pd{1, 3, 10});
    detail->mCurrentSlot = opener;
    detail->SetData(hero_pd{1, 3, 10}, hero);
    page::show(detail);
    // Runs the registered handler directly, so the effects can be checked without stepping the
    // world.
    Deliver(c.res);
    EXPECT_EQ(MessageAlert::shown(), c.toast);
    EXPECT_EQ(page->FindHeroLvl(1), c.applied ? 4u : 3u);
    EXPECT_EQ(opener->heroGrowupDatas->lvl, c.applied ? 4u : 3u);
    EXPECT_EQ(page::shown(panel), c.applied);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so passing it through a
    // signed int would not give this text.
    EXPECT_EQ(bar->mCoinsShown, c.applied ? "3000000000" : "500");
    // A refused answer ends here, as the remaining checks describe the new level and the opened
    // panel.
    if (!c.applied) return;
    // Level 4 is three gains above level 1: 100 + 3 * 10 = 130. The panel below still starts from
    // level 3, with 120.
    EXPECT_EQ(T(detail->heroAttack), "130") << "the page shows the new level";
    EXPECT_EQ(T(detail->needGradeupCoins), "200") << "the price of level 4";
    // The panel: the values before the level-up with the gains.
    EXPECT_EQ(T(panel->mFir_num), "120");
    EXPECT_EQ(T(panel->mFir_num_add), "+10");
    EXPECT_EQ(T(panel->mSec_num), "20%");
    EXPECT_EQ(T(panel->mSec_num_add), "+5%");
    EXPECT_EQ(T(panel->mThird_num), "1.4s");
    EXPECT_EQ(T(panel->mThird_num_add), "-0.05s");
}

const AnswerCase kAnswers[] = {
    {"too few coins", {1, 0, 0, 0, 0}, "金币不够", false},
    {"too few cards", {2, 0, 0, 0, 0}, "英雄卡不够", false},
    {"no such hero", {3, 0, 0, 0, 0}, "找不到英雄", false},
    {"at the top level", {4, 0, 0, 0, 0}, "已到满级", false},
    {"another error", {7, 0, 0, 0, 0}, "", false},
    {"levelled up, coins above the signed range", {0, 1, 4, 0, 3000000000u}, "", true},
};
// Named by index because the what texts contain spaces, which GoogleTest does not accept in test
// names.
INSTANTIATE_TEST_SUITE_P(Codes, LevelUpAnswers, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HeroDetail, TheLevelUpPanelRows) {
    struct Case {
        const char* what;
        std::vector<int32_t> skills;
        float atk_lf;
        bool first, second;
        const char* num1;
        const char* add1;
    };
    // With level 3 reached, the numbers are those of level 2: attack 100 + 10 = 110. Without an
    // attack gain the first row falls back to the first skill, 50 + 5 = 55, or 10 - 0.5 = 9.5 for
    // skill 16. A skill whose rule lacks its numbers leaves its row hidden.
    const Case cases[] = {
        {"attack gain", {11, 12}, 10, true, true, "110", "+10"},
        {"no attack gain: the first skill's numbers", {11, 12}, 0, true, true, "55", "+5"},
        {"a second skill of one part", {11, 13}, 10, true, false, "110", "+10"},
        {"a first skill missing its per-level gain", {15}, 0, false, false, nullptr, nullptr},
        {"a negative per-level text as written", {16}, 0, true, false, "9.5", "-0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Hero(1, c.skills, c.atk_lf));
        // The panel is reused between cases, so the group is hidden first; if it is active
        // afterwards, Set() showed it for this case.
        panel->mFirstGroup->set_active(false);
        panel->Set(hero_pd{1, 3, 0});  // the values of level 2 with the gains
        EXPECT_TRUE(page::shown(panel));
        EXPECT_EQ(panel->mFirstGroup->active_self(), c.first);
        EXPECT_EQ(panel->mSecondGroup->active_self(), c.second);
        if (c.num1) {
            EXPECT_EQ(T(panel->mFir_num), c.num1);
            EXPECT_EQ(T(panel->mFir_num_add), c.add1);
        }
    }
}

// The panel is a popup over the detail page: drawn and hit above it, and each of its three ways out (the
// dim behind, the X, the main action) hides it, leaving the detail page open.
TEST_F(HeroDetail, LevelUpPanelSitsAboveTheDetailAndClosesEachWay) {
    engine::ui::Driver driver{world};
    Store(Hero(1, {11, 12}));
    page::show(detail);
    step();
    engine::GameObject* body = panel->game_object()->find("panel");
    // Later lines dereference body, so a missing child must end the test here.
    ASSERT_NE(body, nullptr);
    struct Way {
        const char* what;
        // Tells whether the tap could be made. The tap on a bare point returns true by itself, so
        // that way is judged by the panel being hidden afterwards.
        std::function<bool()> tap;
    };
    const Way ways[] = {
        {"the dim behind", [&] { driver.tap(engine::Vec2{5, 5}); return true; }},
        {"the X", [&] { return driver.tap(body->find("close")); }},
        {"the main action", [&] { return driver.tap(panel->CloseBtn->game_object()); }},
    };
    // The vertical extent of a direct child of the panel's body, in the body's coordinates.
    auto extent = [](const engine::GameObject* o) {
        // Takes the position as the vertical centre, so it suits children with a centred pivot and
        // a common anchor height. At y = -100 with height 40 the result is -120 to -80.
        const auto* r = o->get_component<engine::ui::RectTransform>();
        const float y = r->anchored_position().y;
        return std::pair{y - r->height() / 2, y + r->height() / 2};
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way closes the panel, so each round opens it again, and the step that follows comes
        // before positions are read.
        panel->Set(hero_pd{1, 3, 0});
        step();
        ASSERT_TRUE(page::shown(panel));
        // The card, the shown rows and the main action, top to bottom, none over another.
        std::vector<const engine::GameObject*> order{panel->mSlot->game_object()};
        // Hidden rows are left out, so the check compares neighbours that are really on screen.
        for (const engine::GameObject* g : {panel->mFirstGroup, panel->mSecondGroup, panel->mThirdGroup})
            if (g->active_self()) order.push_back(g);
        order.push_back(panel->CloseBtn->game_object());
        // The top of each item may touch the bottom of the one before it but not pass it. Counting
        // starts at 1 because the card has nothing above it.
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LE(extent(order[i]).second, extent(order[i - 1]).first) << order[i]->name() << " under " << order[i - 1]->name();
        // Strictly greater, since equal orders would not by themselves put the panel on top.
        EXPECT_GT(engine::ui::canvas_of(panel->game_object())->sort_order(),
                  engine::ui::canvas_of(detail->game_object())->sort_order());
        ASSERT_TRUE(way.tap());
        step();
        EXPECT_FALSE(page::shown(panel));
        EXPECT_TRUE(page::shown(detail));
    }
}

TEST_F(HeroDetail, ShowingSetsTheSecondaryPageFlagAndHidesThePanel) {
    // The panel is shown first so that showing the detail page has something to hide.
    page::show(panel);
    page::show(detail);
    EXPECT_TRUE(GameMain::mSecPage);
    EXPECT_FALSE(page::shown(panel));
    page::hide(detail);
    EXPECT_FALSE(GameMain::mSecPage);
}

}  // namespace
}  // namespace heroes_test
