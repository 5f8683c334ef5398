// The replay TV page: its label and index kept within the catalogue's 0 to 20, the battles' ages, the
// arrows at both ends, rows with unknown heroes, and a download that fails.
#include "core/app/Playerdata.h"
#include "core/app/Util.h"
#include "match/ZhiwuTVpage.h"
#include "tests/match/match_fixture.h"
#include "ui/common/Menupage.h"
#include "ui/common/TipsAlert.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/TouchDownEL.h"

namespace match_test {
namespace {

class ReplayTvTest : public MatchTest {
protected:
    ZhiwuTVpage& tv() { return *ZhiwuTVpage::inst; }
    // An answer of the server with version 7, which a later test looks for on the page. A nonzero
    // error stands for a failed request and is sent without teams.
    static on_plant_tv_req::res page(uint32_t error, std::vector<on_plant_tv_req::team> teams = {}) {
        on_plant_tv_req::res res;
        res.error = error;
        res.mpage.version = 7;
        res.mpage.teams = std::move(teams);
        return res;
    }
    // Only the first player's first hero can be chosen, so a test can put an unknown id there and
    // still check that its neighbours are drawn.
    static on_plant_tv_req::team battle(uint64_t fight_time, uint32_t first_hero = 1) {
        on_plant_tv_req::team t;
        t.p1.nick = "甲";
        t.p1.exp = 120;
        t.p1.heros = {{{first_hero, 3}, {2, 3}, {3, 3}, {4, 3}, {7, 3}}};
        t.p2.nick = "乙";
        t.p2.exp = 0;
        t.video_pid = 2002;
        t.video_fight_times = 5;
        t.fight_time = fight_time;
        return t;
    }
    // The page index of each request since the last clear_sent(), oldest first. The const_cast
    // only satisfies the stream's constructor; the body is read, not changed.
    std::vector<uint32_t> asked() {
        std::vector<uint32_t> out;
        for (const auto& s : sent_of(on_plant_tv_req::id)) {
            ByteStream body(const_cast<uint8_t*>(s.body.data()), int(s.body.size()));
            out.push_back(proto::read<on_plant_tv_req>(body).pageidx);
        }
        return out;
    }
};

TEST_F(ReplayTvTest, LabelsAndAgesReadAsThePageAndTheClockSay) {
    struct Label {
        int index;
        const char* text;
    };
    // The label is the index plus one and stops at 20, so the indexes 19, 20 and 21 all read the
    // same.
    for (const Label& l : {Label{0, "1阶竞技场"}, Label{19, "20阶竞技场"}, Label{20, "20阶竞技场"}, Label{21, "20阶竞技场"}})
        EXPECT_EQ(ZhiwuTVpage::ArenaLabel(l.index), l.text) << l.index;
    const uint64_t now = 1'700'000'000;
    struct Age {
        uint64_t fight_time;
        const char* text;
    };
    // From 60 minutes on the age is in whole hours, rounded down: 61 minutes read as 1 hour. There
    // is no unit for days, so 25 hours stay hours. A time ahead of the clock counts as 0 minutes
    // and must not wrap, as both values are unsigned.
    for (const Age& a : {Age{now - 59 * 60, "59分钟前"}, Age{now - 61 * 60, "1小时前"}, Age{now - 25 * 3600, "25小时前"},
                         Age{now + 3600, "0分钟前"}})
        EXPECT_EQ(ZhiwuTVpage::AgeText(ZhiwuTVpage::AgeMinutes(now, a.fight_time)), a.text) << a.text;
    EXPECT_EQ(ZhiwuTVpage::IndexOfLevel(0), 0);
    EXPECT_EQ(ZhiwuTVpage::IndexOfLevel(22), 20);
}

TEST_F(ReplayTvTest, TheMenuAsksForAClampedIndexAndTheArrowsStopAtBothEnds) {
    Playerdata::Exp = 9600;  // account level 22
    page::show(Menupage::inst);
    Menupage::inst->ZhiwuTV_btn->on_click().invoke();
    step();
    ASSERT_TRUE(page::shown(&tv()));
    EXPECT_EQ(asked(), (std::vector<uint32_t>{20}));
    EXPECT_EQ(tv().mPageIndex, 20);
    // At the upper end the click sends nothing, so the count stays at the one request made on
    // opening.
    tv().btn_Right->on_click().invoke();
    EXPECT_EQ(asked().size(), 1u) << "no page above 20";
    // The left arrow is driven through its TouchDownEL component, unlike the right one, which is
    // clicked as a button.
    tv().btn_Left->get_component<TouchDownEL>()->onClick();
    step();
    EXPECT_EQ(asked(), (std::vector<uint32_t>{20, 19}));

    clear_sent();
    // Opening at level 1 already asks for index 0, which is the single entry expected below. The
    // arrow must add nothing to it.
    tv().Open(1);
    tv().btn_Left->get_component<TouchDownEL>()->onClick();
    step();
    EXPECT_EQ(asked(), (std::vector<uint32_t>{0})) << "no page below 0";
}

TEST_F(ReplayTvTest, AnAnswerRedrawsTheRowsAndAFailedAnswerLeavesThem) {
    tv().Open(22);
    // This value is out of range, and the answer has to bring it back to 20 as well as draw the
    // rows.
    tv().mPageIndex = 21;  // as an older client would have asked
    const uint64_t now = Util::GetUTCTimeStamp();
    receive_record(on_plant_tv_req::res::id, page(0, {battle(now - 120), battle(now + 600, 99999)}));
    step();
    EXPECT_EQ(tv().mPageIndex, 20);
    EXPECT_EQ(tv().mDownPageNum->text(), "20阶竞技场");
    EXPECT_EQ(tv().mVersion, 7u);
    ASSERT_EQ(tv().AllGroup.size(), 2u);
    const ZhiwuTVgroup& first = *tv().AllGroup[0];
    EXPECT_EQ(first.mName_text->text(), "甲");
    EXPECT_EQ(first.mTime_text->text(), "2分钟前");
    EXPECT_EQ(first.mSlots[0]->HeroId(), 1);
    EXPECT_EQ(first.video_pid, 2002u);
    const ZhiwuTVgroup& second = *tv().AllGroup[1];
    EXPECT_EQ(second.mTime_text->text(), "0分钟前") << "a battle ahead of the clock";
    EXPECT_EQ(second.mSlots[0]->HeroId(), 0) << "an unknown hero leaves its card empty";
    EXPECT_EQ(second.mSlots[1]->HeroId(), 2);
    // The rank icon may be hidden, or shown with a picture, but never shown empty.
    EXPECT_FALSE(second.eIconduanwei->game_object()->active_self() && second.eIconduanwei->sprite() == nullptr);

    // An answer with an error carries no teams. Drawing it would clear the list, so the two rows
    // must still be there.
    receive_record(on_plant_tv_req::res::id, page(3));
    step();
    EXPECT_EQ(tv().AllGroup.size(), 2u);
}

TEST_F(ReplayTvTest, AFailedDownloadShowsItsTextForOneAndAHalfSeconds) {
    tv().Open(1);
    receive_record(on_plant_tv_req::res::id, page(0, {battle(Util::GetUTCTimeStamp())}));
    step();
    ASSERT_EQ(tv().AllGroup.size(), 1u);
    ZhiwuTVgroup& row = *tv().AllGroup[0];
    row.OnPlayResult(2);
    step();
    EXPECT_NE(TipsAlert::shown().find("视频加载失败"), std::string::npos) << TipsAlert::shown();
    // Steps are frames at 45 a second. The text must still be up after about 1.4 seconds and be
    // gone after about 1.6, which brackets the one and a half.
    step(int(1.4 * 45));
    EXPECT_FALSE(TipsAlert::shown().empty());
    step(int(0.2 * 45));
    EXPECT_TRUE(TipsAlert::shown().empty());
    row.OnPlayResult(0);
    step();
    EXPECT_TRUE(TipsAlert::shown().empty()) << "a replay that plays shows nothing";
}

}  // namespace
}  // namespace match_test
