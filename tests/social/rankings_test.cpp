// The two ranking pages: what an answer does to the rows and the held version, rank badges, the co-op
// order, unknown heroes, and a reopened page starting at its top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/data/HeroSD.h"
#include "engine/ui/rect_transform.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "tests/ui/ui_fixture.h"
#include "ui/common/Menupage.h"

namespace {

// Gives answers straight to OnAnswer of the two pages, without the network, and inspects the rows
// they build. Both pages follow one rule: an unchanged answer leaves the rows alone, while a new
// list, even an empty one, replaces them. SetUp hides both pages, so a page that is shown later
// was shown by the test or by its answer. Positions are compared through world corners, which
// makes rows and view comparable although they have different parents.
class RankingsTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Only heroes 1 to 3 exist, so the id 9 in players() is a hero the table lacks.
        for (int id : {1, 2, 3}) heroes.records.emplace_back().id = id;
        versus = kept("Rankinglist")->add_component<Rankinglist>();
        coop = kept("RankListPve")->add_component<RankListPve>();
        page::hide(versus);
        page::hide(coop);
        step();
    }

    // Every player gets the same five heroes, as pairs of id and level. The score falls from 1000,
    // so p1 has 999.
    static pvp_rank_req::res players(uint32_t version, size_t n) {
        pvp_rank_req::res res;
        res.version = version;
        for (size_t i = 0; i < n; ++i) res.players.push_back({uint32_t(1000 - i), "p" + std::to_string(i), {{{1, 3}, {2, 4}, {3, 5}, {9, 1}, {1, 2}}}});
        res.pn = uint32_t(n);
        return res;
    }
    // A null component counts as off, so EXPECT_FALSE(on(...)) also passes for a widget that was
    // never set.
    static bool on(const engine::Component* c) { return c && c->game_object()->active_self(); }

    HeroSD heroes;
    Rankinglist* versus = nullptr;
    RankListPve* coop = nullptr;
};

TEST_F(RankingsTest, AVersusAnswerRebuildsTheRowsUnlessUnchanged) {
    versus->OnAnswer(players(7, 5));
    step();
    EXPECT_TRUE(page::shown(versus));
    ASSERT_EQ(versus->Groups.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const RangkinglistGroup* g = versus->Groups[i];
        // Ranks 1 to 3 show the image and the rest the number, but the number's text is set on
        // every row, hidden or not.
        EXPECT_EQ(on(g->badge.mPMimage), i < 3) << "rank " << i + 1;
        EXPECT_EQ(on(g->badge.number), i >= 3) << "rank " << i + 1;
        EXPECT_EQ(g->badge.number->text(), std::to_string(i + 1));
    }
    // Heroes the table lacks are not shown; the others carry their level.
    const RangkinglistGroup* first = versus->Groups[0];
    // Slot 2 is hero 3 at level 5. Slot 3 holds the unknown hero 9 and is switched off in place,
    // without moving the others up.
    EXPECT_TRUE(on(first->mSlots[2]));
    EXPECT_EQ(first->mSlots[2]->heroLvl->text(), "Lv.5");
    EXPECT_FALSE(on(first->mSlots[3]));

    // Unchanged: the rows and the held version stay, and the page is still shown.
    page::hide(versus);
    // This answer has version 0 and no players: read as a list, it would drop all five rows.
    versus->OnAnswer({pvp_rank_req::res::unchanged, 0, 0, {}});
    EXPECT_TRUE(page::shown(versus));
    EXPECT_EQ(versus->Groups.size(), 5u);
}

TEST_F(RankingsTest, TheCoopListRanksTheLastPairFirst) {
    pve_rank_req::res res;
    res.version = 3;
    for (const char* name : {"A", "B", "C"}) {
        pve_rank_req::team t;
        t.p1.nick = name;
        t.p2.nick = std::string(name) + "2";
        // The rounds are equal, so the order below comes from the place in the answer alone: A, B,
        // C turns into C, B, A.
        t.rounds = 5;
        res.teams.push_back(t);
    }
    coop->OnAnswer(res);
    step();
    ASSERT_EQ(coop->mGroups.size(), 3u);
    EXPECT_EQ(coop->mGroups[0]->mName[0]->text(), "C");
    EXPECT_EQ(coop->mGroups[2]->mName[0]->text(), "A");
    EXPECT_EQ(coop->mGroups[0]->mName[1]->text(), "C2");
    // Unchanged keeps them; an empty list clears them.
    coop->OnAnswer({pve_rank_req::res::unchanged, 0, {}});
    EXPECT_EQ(coop->mGroups.size(), 3u);
    coop->OnAnswer({0, 4, {}});
    EXPECT_TRUE(coop->mGroups.empty());
}

// The rows go down from the top of the list's view, one under the other, and the empty line shows only
// over an empty list.
TEST_F(RankingsTest, RowsStartAtTheTopOfTheListAndGoDown) {
    // Corners are indexed from the bottom left clockwise, with y pointing up: 0 is bottom left, 1
    // top left and 2 top right.
    auto top = [](const engine::GameObject* o) {
        return o->get_component<engine::ui::RectTransform>()->world_corners()[1].y;
    };
    auto bottom = [](const engine::GameObject* o) {
        return o->get_component<engine::ui::RectTransform>()->world_corners()[0].y;
    };
    page::show(versus);
    versus->OnAnswer(players(7, 3));
    page::show(coop);
    pve_rank_req::res pairs;
    pairs.version = 2;
    pairs.teams.resize(2);
    coop->OnAnswer(pairs);
    step();
    const engine::GameObject* view = versus->mContent->parent();
    std::vector<const engine::GameObject*> rows;
    for (const RangkinglistGroup* g : versus->Groups) rows.push_back(g->game_object());
    ASSERT_EQ(rows.size(), 3u);
    // The row's top has to lie within one row height of the view's top; the next check keeps it
    // from sticking out above by more than half a unit.
    EXPECT_NEAR(top(rows[0]), top(view), Rankinglist::kRowHeight) << "the first row under the view's top";
    EXPECT_LT(top(rows[0]), top(view) + 0.5f);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(top(rows[i]), bottom(rows[i - 1]) + 0.5f) << "row " << i;
    EXPECT_EQ(versus->Groups[1]->mName->text(), "p1");
    EXPECT_EQ(versus->Groups[1]->mJiangbeiCounts->text(), "999");
    EXPECT_FALSE(on(versus->mEmpty));

    ASSERT_EQ(coop->mGroups.size(), 2u);
    EXPECT_NEAR(top(coop->mGroups[0]->game_object()), top(coop->mContent->parent()), RankListPve::kRowHeight);
    EXPECT_FALSE(on(coop->mEmpty));
    // Every row inside the list's width.
    for (const RangkinglistGroup* g : versus->Groups)
        for (const UIHeroSlot* card : g->mSlots)
            EXPECT_LE(card->game_object()->get_component<engine::ui::RectTransform>()->world_corners()[2].x,
                      g->game_object()->get_component<engine::ui::RectTransform>()->world_corners()[2].x + 0.5f);

    versus->OnAnswer(players(8, 0));
    coop->OnAnswer({0, 4, {}});
    step();
    EXPECT_TRUE(on(versus->mEmpty));
    EXPECT_TRUE(on(coop->mEmpty));
}

TEST_F(RankingsTest, AReopenedPageStartsAtTheTop) {
    page::show(versus);
    versus->OnAnswer(players(7, 20));
    step();
    auto* content = versus->mContent->get_component<engine::ui::RectTransform>();
    const engine::Vec3 top = versus->mContent->local_position();
    versus->mContent->set_local_position({top.x, top.y + 900, 0});
    page::hide(versus);
    page::show(versus);
    // No step runs after the hide and show, so the position has to be reset within those calls and
    // not a frame later.
    EXPECT_EQ(content->anchored_position().y, 0) << "the list's top at the view's top";
    EXPECT_EQ(versus->mContent->local_position().y, top.y);
}

TEST_F(RankingsTest, TheBackKeyHidesEitherPage) {
    // The casts give the braced list a single element type. The pages take turns because they
    // share GameMain::mSecPage, which the first has to clear before the second is shown.
    for (engine::Component* p : {static_cast<engine::Component*>(versus), static_cast<engine::Component*>(coop)}) {
        page::show(p);
        step();
        EXPECT_TRUE(GameMain::mSecPage);
        driver.back();
        step();
        step();
        EXPECT_FALSE(page::shown(p)) << p->game_object()->name();
        EXPECT_FALSE(GameMain::mSecPage);
    }
}

}  // namespace
