// The emote page: the picker's cells after a login, its opening rhythm, the two displays with their 3 s,
// the battle's end, and the answers that show nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/data/EmojiSD.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/utf8.h"
#include "social/EmojiPage.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Feeds server answers into an EmojiPage and checks which cells, displays and emotes result. The
// arrive helper writes a record into a 512-byte buffer, then hands just the written part to the
// handler that NetSession::mMsgL holds for its id, so an answer is decoded without a socket. Taps
// go the other way and are read back from the bytes in wire->sent. The cooldown and the displays
// depend on time, which the tests move with run.
template <typename R>
void arrive(const R& record) {
    std::vector<uint8_t> body(512);
    ByteStream out(body.data(), int(body.size()));
    proto::write(out, record);
    ByteStream in(body.data(), out.mSeek);
    NetSession::mMsgL[R::id](nullptr, in, R::id);
}

class EmojiPageTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // This static flag outlives the fixture and one test closes it, so each test starts by
        // opening it.
        GameMain::ctrl_restart = true;
        for (int id : {1, 2, 5, 6, 7}) {
            auto& r = emojis.records.emplace_back();
            r.id = id;
            // A price of 0 makes an emote free: 1 and 2 get a picker cell without being owned, 5
            // to 7 only when the login lists them.
            r.price = id <= 2 ? 0 : 200;
            r.icon = "ui/emoji/smile";
            r.anipath = "emoji/test" + std::to_string(id);
        }
        connect();
        page = kept("EmojiPage")->add_component<EmojiPage>();
        step();
    }

    // Counts the emotes in a display through its first child, the slot whose mEmojiPoint they hang
    // under. A hidden display can still hold some, so this is checked apart from shown.
    int instances(engine::GameObject* display) const {
        return int(display->child(0)->get_component<EmojiSlot>()->mEmojiPoint->child_count());
    }
    bool shown(const engine::GameObject* o) const { return o->active_self(); }

    EmojiSD emojis;
    EmojiPage* page = nullptr;
};

// Free emotes come first in table order, then the owned ids in login order, with duplicates kept:
// owned {1} gives 1, 2, 1.
TEST_F(EmojiPageTest, APickerCellForEachFreeAndEachOwnedEmote) {
    struct Case {
        const char* what;
        std::vector<uint32_t> owned;
        std::vector<int> cells;
    } cases[] = {
        {"two free, three owned", {5, 6, 7}, {1, 2, 5, 6, 7}},
        {"an owned free one twice", {1}, {1, 2, 1}},
        {"an id the table lacks gets none", {99, 6}, {1, 2, 6}},
    };
    for (const Case& c : cases) {
        Protocal::login::res login;
        login.emojis = c.owned;
        // Logged in twice: the cells of the first login do not stay.
        page->LoginSetFiveSlots(login);
        page->LoginSetFiveSlots(login);
        step();
        std::vector<int> ids;
        for (EmojiSlot* cell : page->mAllEmojis) ids.push_back(cell->mEmoji_sid);
        EXPECT_EQ(ids, c.cells) << c.what;
        // Counts the objects too, since cells of the first login could remain on screen while
        // mAllEmojis is already right.
        EXPECT_EQ(page->mPutPoint->child_count(), c.cells.size()) << c.what;
    }
    emojis.records.clear();
    page->LoginSetFiveSlots({});
    EXPECT_TRUE(page->mAllEmojis.empty());
}

// The second counts from the opening, not the closing: opened at 0, closed and refused at 0.5,
// accepted at 1.1, which is only 0.6 s after it closed.
TEST_F(EmojiPageTest, ThePickerReopensNoSoonerThanASecondAfterItOpened) {
    page->OpenSelectPage();
    EXPECT_TRUE(shown(page->mOpenPage));
    EXPECT_TRUE(shown(page->Bg));
    run(0.5);
    page->OpenSelectPage();  // shown: closes
    EXPECT_FALSE(shown(page->mOpenPage));
    page->OpenSelectPage();  // too soon
    EXPECT_FALSE(shown(page->mOpenPage));
    run(0.6);
    page->OpenSelectPage();
    EXPECT_TRUE(shown(page->mOpenPage));
    // A tap on the backdrop closes it too.
    driver.tap(page->Bg);
    step();
    EXPECT_FALSE(shown(page->mOpenPage));
}

TEST_F(EmojiPageTest, ACellTapSendsItsEmoteWhileTheClickGateIsOpen) {
    Protocal::login::res login;
    page->LoginSetFiveSlots(login);
    page->OpenSelectPage();
    step();
    wire->sent.clear();
    // Index 1 is emote 2, as the free ones fill the first cells; hence the single body byte 2
    // below.
    EmojiSlot* cell = page->mAllEmojis.at(1);
    GameMain::ctrl_restart = false;
    cell->OnTap();
    step();
    EXPECT_TRUE(sent_ids().empty()) << "the gate is closed";
    GameMain::ctrl_restart = true;
    cell->OnTap();
    step();
    ASSERT_EQ(sent_ids(), std::vector<uint32_t>{battle_emoji_req::id});
    EXPECT_EQ(net_test::split_frames(wire->sent).at(0).body, (std::vector<uint8_t>{2}));
    // A display cell never sends.
    wire->sent.clear();
    page->mShowPage->child(0)->get_component<EmojiSlot>()->OnTap();
    step();
    EXPECT_TRUE(sent_ids().empty());
}

// Each emote has its own 3 s, but the display hides at the first end: they arrive at 0 and 1 s,
// the display goes at 3 s and the second emote at 4 s.
TEST_F(EmojiPageTest, TwoEmotesWithinThreeSecondsShareTheDisplay) {
    page->OpenSelectPage();
    arrive(battle_emoji_req::res{0, 1});
    EXPECT_TRUE(shown(page->mShowPage));
    EXPECT_FALSE(shown(page->mOpenPage)) << "the answer closes the picker";
    EXPECT_EQ(instances(page->mShowPage), 1);
    run(1);
    arrive(battle_emoji_req::res{0, 2});
    EXPECT_EQ(instances(page->mShowPage), 2);
    // The first one's 3 s end: it goes, and the display hides with the second still in it.
    run(2.1);
    EXPECT_FALSE(shown(page->mShowPage));
    EXPECT_EQ(instances(page->mShowPage), 1);
    run(1);
    EXPECT_EQ(instances(page->mShowPage), 0);
    // The opponent's display works the same way.
    arrive(battle_emoji_req::nt{2});
    EXPECT_TRUE(shown(page->eShowPage));
    run(3.1);
    EXPECT_FALSE(shown(page->eShowPage));
}

TEST_F(EmojiPageTest, TheBattleEndClearsEveryEmoteAtOnce) {
    page->OpenSelectPage();
    arrive(battle_emoji_req::res{0, 1});
    arrive(battle_emoji_req::res{0, 2});
    arrive(battle_emoji_req::nt{1});
    arrive(battle_emoji_req::nt{2});
    page->OpenSelectPage();
    page->result_nt();
    // Hiding alone is not enough: an emote still inside would come back into view with the next
    // one to arrive.
    for (engine::GameObject* d : {page->mShowPage, page->eShowPage}) {
        EXPECT_FALSE(shown(d));
        EXPECT_EQ(instances(d), 0) << "no instance is left to show again";
    }
    EXPECT_FALSE(shown(page->mOpenPage));
    EXPECT_FALSE(shown(page->Bg));
    // The routines were stopped: nothing shows up later.
    run(3.5);
    EXPECT_FALSE(shown(page->eShowPage));
}

TEST_F(EmojiPageTest, RefusedAndUnknownEmotesShowNothing) {
    page->OpenSelectPage();
    arrive(battle_emoji_req::res{3, 0});
    EXPECT_FALSE(shown(page->mShowPage));
    EXPECT_TRUE(shown(page->mOpenPage)) << "a refusal leaves the picker open";
    // The result 0 accepts, unlike the 3 above, but the table has no record 99, so there is
    // nothing to show on either side.
    arrive(battle_emoji_req::res{0, 99});
    arrive(battle_emoji_req::nt{99});
    EXPECT_FALSE(shown(page->mShowPage));
    EXPECT_FALSE(shown(page->eShowPage));
}

TEST(EmojiChatLine, LongLinesAreCutAtACharacter) {
    std::string sixty_one;
    // Each 守 takes three bytes, so this is 183 bytes for 61 characters; a limit of 60 bytes would
    // keep only 20.
    for (int i = 0; i < 61; ++i) sixty_one += "守";
    struct Case {
        std::string in;
        size_t chars;
    } cases[] = {{"", 0}, {"你好", 2}, {std::string(60, 'a'), 60}, {std::string(200, 'a'), 60}, {sixty_one, 60}};
    for (const Case& c : cases) EXPECT_EQ(engine::utf8::length(EmojiPage::ChatLine(c.in)), c.chars) << c.in;
}

}  // namespace
