// The master tournament page: rankings of 2, 10 and then 5 rows, empty and unchanged answers, crit and
// level icons, the own row, the schedule's countdown by status, the entries, and the VIP card's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/Record.h"
#include "engine/ui/rect_transform.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Sends encoded records to the handlers in NetSession::mMsgL and then reads the widgets of a
// UIdashiMain. body_of encodes a record and cuts the buffer to the bytes written; the two arrive
// overloads dispatch either a record or a ready body. The page keeps its ranking between answers,
// so the order of arrive calls within a test matters: the held version decides whether the next
// ranking is drawn. Time and price texts are static functions and are tested without a page.
template <typename R>
std::vector<uint8_t> body_of(const R& record) {
    std::vector<uint8_t> body(4096);
    ByteStream out(body.data(), int(body.size()));
    proto::write(out, record);
    body.resize(size_t(out.mSeek));
    return body;
}

void arrive(uint32_t id, std::vector<uint8_t> body) {
    ByteStream in(body.data(), int(body.size()));
    NetSession::mMsgL[id](nullptr, in, id);
}

template <typename R>
void arrive(const R& record) {
    arrive(R::id, body_of(record));
}

class MasterPageTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        connect();
        master = kept("UIdashiMain")->add_component<UIdashiMain>();
        page::hide(master);
        step();
        master->Init();
    }

    // Builds n rows named p0, p1 and so on, each with crit 0.25. Keep n at 100 or less, as the
    // first value is 100 - i in unsigned arithmetic.
    static Protocal::dashi_range::rank ranking(uint32_t version, size_t n) {
        Protocal::dashi_range::rank r;
        r.g_rank_version = version;
        for (size_t i = 0; i < n; ++i) r.ranks.push_back({uint32_t(100 - i), 60, 3, 0.25f, "p" + std::to_string(i), i + 1});
        return r;
    }
    // Counts active widgets instead of the list's size, because a shorter ranking hides the spare
    // widgets and keeps them.
    size_t rows_shown() const {
        size_t n = 0;
        for (auto* item : master->itemListData) n += item->game_object()->active_self() ? 1 : 0;
        return n;
    }
    float list_height() const { return master->listObj->get_component<engine::ui::RectTransform>()->size_delta().y; }
    bool top_shown(size_t i) const { return master->topobj[i]->active_self(); }

    UIdashiMain* master = nullptr;
};

TEST_F(MasterPageTest, RankingsFillTheTopThreeThenRowsOf144) {
    arrive(ranking(5, 2));
    EXPECT_TRUE(top_shown(0));
    EXPECT_TRUE(top_shown(1));
    EXPECT_FALSE(top_shown(2));
    EXPECT_EQ(rows_shown(), 0u);
    EXPECT_EQ(master->ranklist_v, 5u);
    EXPECT_EQ(master->currentData[0].crit, 125) << "crit 0.25";
    EXPECT_EQ(master->top[0]->crit->text(), "125%");

    arrive(ranking(6, 10));
    EXPECT_EQ(rows_shown(), 7u);
    // The top three have places of their own: 432 is three rows of 144, which leaves 7 * 144 =
    // 1008.
    EXPECT_EQ(list_height(), 10 * 144 - 432);
    arrive(ranking(7, 5));
    EXPECT_EQ(rows_shown(), 2u);
    EXPECT_EQ(master->itemListData.size(), 7u) << "the widgets stay for later";

    // The same version changes nothing; an empty list is drawn empty.
    arrive(Protocal::dashi_range::rank::id, body_of(ranking(7, 0)));  // the version alone
    // Version 7 is already held, so the empty list is ignored and all five entries stay, the top
    // three included. Version 8 below does clear them.
    EXPECT_EQ(master->currentData.size(), 5u);
    arrive(ranking(8, 0));
    EXPECT_TRUE(master->currentData.empty());
    EXPECT_EQ(rows_shown(), 0u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(top_shown(i)) << "no old row stays on screen";
}

TEST_F(MasterPageTest, CritAndLevelIconsOfEdgeValues) {
    struct Case {
        float crit;
        int shown;
    } cases[] = {{0.25f, 125}, {0, 100}, {1.999f, 299}};
    // The value is (1 + crit) * 100 with the fraction dropped: 1.999 gives 299.9 and shows 299.
    for (const Case& c : cases) EXPECT_EQ(dashiData::FromEntry(1, {0, 0, 0, c.crit, "x", 1}).crit, c.shown) << c.crit;
    struct Level {
        int level;
        size_t icon;
    } levels[] = {{0, 0}, {1, 0}, {2, 1}, {21, 20}, {22, 0}};
    // With 21 icons, level n takes index n - 1; levels 0 and 22 fall back to index 0, so 22 does
    // not read past the last icon.
    for (const Level& l : levels) {
        dashiData row;
        row.level = l.level;
        EXPECT_EQ(row.levelIconIndex(21), l.icon) << l.level;
    }
}

TEST_F(MasterPageTest, TheOwnRowIsFoundByNameAndShowsTheEntries) {
    arrive(ranking(5, 4));
    Protocal::records_req rec;
    rec.score = 30;
    rec.time = 3725;
    rec.has_enter = 2;
    rec.remain_enter = 3;
    arrive(rec);
    // has_enter and remain_enter are printed as sent; the second number is not their sum.
    EXPECT_EQ(master->startTxt->text(), "(2/3)");
    EXPECT_EQ(master->myItem->totalTime->text(), "01时02分05秒");
    EXPECT_TRUE(master->myItem->wsb->game_object()->active_self()) << "not in the ranking";
    EXPECT_FALSE(master->myItem->rangeobj->active_self());
}

TEST_F(MasterPageTest, TheScheduleCountsDownWhileThePageIsShown) {
    page::show(master);
    step();
    struct Case {
        uint32_t status, total;
        std::string first, after_one;
        bool open, not_yet;
    } cases[] = {
        {1, 3661, "01:01:00", "01:00:59", true, false},
        {0, 59, "00:58", "00:57", false, true},
    };
    for (const Case& c : cases) {
        arrive(Protocal::dashi_time::ret{c.status, c.total});
        step();
        // One step already takes the text a second below the total: 3661 s is 01:01:01 but reads
        // 01:01:00. Under an hour the hours are left out.
        EXPECT_EQ(master->remainTime->text(), c.first) << c.total;
        run(1.0);
        EXPECT_EQ(master->remainTime->text(), c.after_one) << c.total;
        EXPECT_EQ(master->kaiqiobj->active_self(), c.open);
        EXPECT_EQ(master->jiesuobj->active_self(), c.not_yet);
    }
    run(60);
    EXPECT_EQ(master->remainTime->text(), "00:00") << "it stops at zero";
    arrive(Protocal::dashi_time::ret{3, 0});
    EXPECT_FALSE(master->kaiqiobj->active_self());
    EXPECT_FALSE(master->jiesuobj->active_self());
    EXPECT_EQ(master->remainTime->text(), "今日比赛已结束");
    arrive(Protocal::dashi_time::ret{7, 10});
    EXPECT_EQ(master->remainTime->text(), "今日比赛已结束") << "an unknown status changes nothing";
}

TEST(MasterTexts, TimesAndPrices) {
    EXPECT_EQ(UIdashiMain::GetTimeByDesc(0, 1, 4), "01:04");
    EXPECT_EQ(UIdashiMain::GetTimeByDesc(1, 2, 5), "01:02:05");
    EXPECT_EQ(UIdashiMain::GetTime(65), "01分05秒");
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second; the text drops the seconds.
    EXPECT_EQ(UIDashiCard::getData(90061), "1天01小时01分钟");
    struct Price {
        int rmb;
        const char* shown;
    } prices[] = {{2999, "29.99"}, {3000, "30"}, {5, "0.05"}, {0, "0"}};
    // Prices are in hundredths: whole amounts lose their decimals, so 3000 gives 30, while others
    // keep two places, so 5 gives 0.05.
    for (const Price& p : prices) EXPECT_EQ(UIDashiCard::Price(p.rmb), p.shown) << p.rmb;
}

TEST(MasterRewards, TheTableIsBuiltOnce) {
    engine::World world;
    auto* reward = world.create("UIdashiReward")->add_component<UIdashiReward>();
    world.step(0.02);
    reward->show();
    reward->show();
    // Counts both columns together; a second show that built the table again would leave 52.
    EXPECT_EQ(reward->leftlistObj->child_count() + reward->rightlistObj->child_count(), 26u);
}

}  // namespace
