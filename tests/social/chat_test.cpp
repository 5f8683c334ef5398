// The world and guild chats, the invitations, the marquee: the rules of a line on their own, then the
// pages of a logged-in client fed with pushes and pressed as a player would.
#include <gtest/gtest.h>

#include "core/data/AccountLvl.h"
#include "core/protocol/ServerMsg.h"
#include "heroes/UIHeroSlot.h"
#include "engine/ui/text.h"
#include "social/ChatLines.h"
#include "social/ConversationPage.h"
#include "social/GuildChat.h"
#include "social/GuildPage.h"
#include "social/HorseraceLamp.h"
#include "tests/match/match_fixture.h"

namespace {

using match_test::MatchTest;

// ---- the rules of a line ----

struct TypedCase {
    const char* input;
    bool privileged;
    uint32_t type;
    const char* text;
};

// A line becomes an admin one only if the writer is privileged and all three characters of /GM are
// there. The prefix is cut off and the rest is kept untouched, so a space after it stays and "/GM"
// alone gives an empty admin line.
TEST(ChatLines, TypedLinesAreAdminOnlyForThePrivilegedPrefix) {
    const TypedCase cases[] = {
        {"/GMhello", true, chatmsg::line_admin, "hello"},
        {"/GM hello", true, chatmsg::line_admin, " hello"},
        {"/GM", true, chatmsg::line_admin, ""},
        {"/G", true, chatmsg::line_text, "/G"},
        {"/", true, chatmsg::line_text, "/"},
        {"/GMhello", false, chatmsg::line_text, "/GMhello"},
        {"!! ~ ！", false, chatmsg::line_text, "!! ~ ！"},  // only dropped characters: sent as typed
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.input);
        const chat::Typed t = chat::typed_line(c.input, c.privileged);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.text, c.text);
    }
}

TEST(ChatLines, MuteTimesReadInMinutesHoursOrDays) {
    // Each unit runs on one step past the next one's size, and the division drops the rest.
    // Minutes last up to 3659 s (60 minutes), hours start at 3660 s and last up to 89999 s (24
    // hours), and days start at 90000 s, which is 25 hours.
    const struct {
        uint64_t seconds;
        const char* amount;
    } cases[] = {{59, "0分钟后解禁"}, {3659, "60分钟后解禁"}, {3660, "1小时后解禁"}, {89999, "24小时后解禁"}, {90000, "1天后解禁"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(chat::mute_text(c.seconds), std::string("您的账号已经被禁言，") + c.amount);
        // Code 2 carries the mute time in the record, so the second argument, the countdown, plays
        // no part in it.
        EXPECT_EQ(chat::refusal_text(senderror{2, c.seconds}, 0), chat::mute_text(c.seconds));
    }
    // For code 1 the text depends on the countdown: at 0 it names the interval, otherwise the
    // seconds left. A code without a text, such as 4, gives an empty string.
    EXPECT_EQ(chat::refusal_text(senderror{1, 0}, 0), "发言间隔1秒");
    EXPECT_EQ(chat::refusal_text(senderror{1, 0}, 6), "发言时间剩余6秒");
    EXPECT_EQ(chat::refusal_text(senderror{3, 0}, 0), "达到300奖杯可以聊天发言");
    EXPECT_EQ(chat::refusal_text(senderror{4, 0}, 0), "");
}

TEST(ChatLines, TalkBubblesSizeFromTheTextUpTo550) {
    // Below 550 the bubble is the text width plus 140, so 549 gives 689, and the height is 144.
    // From 550 on the text width is fixed and the size stays 550 by 120 however long the text is.
    const struct {
        float w;
        bool fixed;
        float width, height;
    } cases[] = {{0, false, 140, 144}, {549, false, 689, 144}, {550, true, 550, 120}, {900, true, 550, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const chat::TalkSize s = chat::talk_size(c.w);
        EXPECT_EQ(s.text_fixed, c.fixed);
        EXPECT_FLOAT_EQ(s.width, c.width);
        EXPECT_FLOAT_EQ(s.height, c.height);
    }
}

TEST(ChatLines, KindsAndClipping) {
    EXPECT_EQ(chat::kind_of(1, true), chat::own_talk);
    EXPECT_EQ(chat::kind_of(4, false), chat::other_coop);
    // Type 5, the admin line, has no bubble kind even for its own sender, just like an unknown
    // type.
    EXPECT_EQ(chat::kind_of(5, true), chat::none);
    EXPECT_EQ(chat::kind_of(6, false), chat::none);
    // The limit counts characters, not bytes: two of these take six bytes in UTF-8, and a cut must
    // not fall inside one.
    EXPECT_EQ(chat::clip_chars("一二三四", 2), "一二");
    EXPECT_EQ(chat::clip_chars("ab", 5), "ab");
    EXPECT_EQ(chat::ticker_line(chat::other_talk, "禾", "嗨"), "禾:嗨");
    // A shared line has no words of its own in the ticker; a fixed sentence follows the name.
    EXPECT_EQ(chat::ticker_line(chat::own_versus, "禾", ""), "禾 : 分享了一个1v1对战");
}

TEST(Marquee, EscapedTextShowsAsTyped) {
    // The samples hold a tag that is never closed, a lone closing tag that could end the colour
    // around it, an unknown tag and a complete pair.
    for (const char* typed : {"<color=red>阿叶", "</color>", "a<b>c", "<color=#FF0000>x</color>", "plain"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(engine::ui::strip_rich_text(HorseraceLamp::Escape(typed)), typed);
        const auto runs = engine::ui::parse_rich_text("<color=#35CDFF>" + HorseraceLamp::Escape(typed) + "</color>");
        std::string shown;
        for (const auto& r : runs) {
            shown += r.text;
            // The outer colour #35CDFF has red near 0.21 and green near 0.80. A typed red tag that
            // took effect would give a run with red at 1 and fail here.
            EXPECT_TRUE(!r.color || (r.color->r < 0.3f && r.color->g > 0.7f) || r.text.empty()) << r.text;
        }
        EXPECT_EQ(shown, typed);
    }
}

// The flag means down when true, and a step is 100. Going down stops at 0, also from a negative
// text, and going up stops at the largest int: 2147483600 + 100 would pass it. A text that is no
// number, or one too large to hold, gives nullopt instead of a guess.
TEST(GuildRules, SteppersSaturateAndReadWholeNumbersOnly) {
    EXPECT_EQ(guild::step_exp("50", true), 0);
    EXPECT_EQ(guild::step_exp("100", true), 0);
    EXPECT_EQ(guild::step_exp("250", true), 150);
    EXPECT_EQ(guild::step_exp("-5", true), 0);
    EXPECT_EQ(guild::step_exp("0", false), 100);
    EXPECT_EQ(guild::step_exp("2147483600", false), 2147483647);
    EXPECT_EQ(guild::step_exp("abc", false), std::nullopt);
    EXPECT_EQ(guild::step_exp("99999999999", false), std::nullopt);
    // An empty field counts as 0. The range is that of uint32_t, so 4294967295 is still read,
    // while one more or a minus sign gives nullopt.
    EXPECT_EQ(guild::exp_value(""), 0u);
    EXPECT_EQ(guild::exp_value("4294967295"), 4294967295u);
    EXPECT_EQ(guild::exp_value("4294967296"), std::nullopt);
    EXPECT_EQ(guild::exp_value("-1"), std::nullopt);
}

TEST(GuildRules, AnswerCodesHaveTheirTexts) {
    // The type decides the text only when the error is 0: 1 is an application sent, 0 a direct
    // entry, and 2 says nothing. Codes outside the known ones give an empty text.
    const struct {
        uint32_t error, type;
        const char* text;
    } applies[] = {{0, 1, "申请发送成功"}, {0, 0, "您已成功加入"}, {0, 2, ""}, {1, 0, "公会已解散"}, {2, 0, "公会人数已满"},
                   {3, 0, "请先退出当前公会"}, {4, 0, "此公会申请列表已满"}, {5, 0, "请勿重复申请"}, {6, 0, "经验未达要求"}, {7, 0, ""}};
    for (const auto& c : applies) {
        apply_guild::res res;
        res.error = c.error;
        res.type = c.type;
        EXPECT_EQ(guild::apply_text(res), c.text) << c.error << "/" << c.type;
    }
    // Codes 3 and 6 have no text here; as answers to an accept they make the pages ask for fresh
    // data instead.
    const struct {
        uint32_t error;
        const char* text;
    } results[] = {{0, ""}, {1, "权限不够"}, {2, "公会不存在"}, {3, ""}, {6, ""}, {7, "请勿重复添加"}, {8, "对方已加入其他公会"}, {9, "公会人数已满"}, {10, ""}};
    for (const auto& c : results) EXPECT_EQ(guild::result_text(c.error), c.text) << c.error;
    EXPECT_EQ(guild::medal_of(0), 0u);
    EXPECT_EQ(guild::medal_of(2), 2u);
    // From 3 upwards the medal stays 3, however large the number.
    EXPECT_EQ(guild::medal_of(3), 3u);
    EXPECT_EQ(guild::medal_of(40), 3u);
    EXPECT_FALSE(guild::may_kick(true, 7, 7));   // the president's own row
    EXPECT_FALSE(guild::may_kick(false, 8, 7));  // a member who does not preside
    EXPECT_TRUE(guild::may_kick(true, 8, 7));
}

// ---- the pages ----

class ChatPageTest : public MatchTest {
protected:
    ConversationPage* chat() { return ConversationPage::inst; }

    // A line as the server would push it. The player's own pid brings the player's name, any other
    // pid a stranger's, and own or foreign bubbles follow from that pid. Types 2 to 4, the shared
    // team and the two invitations, also need five heroes and a win text; herocount has to agree
    // with the list.
    chatmsg::rec line(uint32_t type, uint64_t pid, std::string text = {}, uint32_t channel = chatmsg::channel_world) {
        chatmsg::rec r;
        r.channel = channel;
        r.pid = pid;
        r.type = type;
        r.name = pid == UILogin::loginRes.pid ? "小豆芽" : "别人";
        r.talk_text = std::move(text);
        r.exp = 500;
        if (type >= 2 && type <= 4) {
            r.herocount = 5;
            r.heros = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 1}};
            r.wintext = "12%";
        }
        return r;
    }
    void push(const chatmsg::rec& r) { receive_record(chatmsg::rec::id, r); }
    // Frames of 1/45 s for that many seconds.
    void run(double seconds) { step(int(seconds * 45)); }
    AlertFight* dialog(int mode) { return mode == 0 ? versus() : coop(); }

    // What went out as 173, decoded.
    std::vector<chatmsg> lines_sent() const {
        std::vector<chatmsg> out;
        for (const auto& s : sent_of(chatmsg::id)) {
            // The stream takes a mutable pointer, hence the cast on the recorded body.
            ByteStream body(const_cast<uint8_t*>(s.body.data()), int(s.body.size()));
            out.push_back(proto::read<chatmsg>(body));
        }
        return out;
    }
    // Calls the page's send directly; the step lets the line go out before a test counts what was
    // sent.
    void write_and_send(const std::string& text) {
        chat()->mWriteText->set_text(text);
        chat()->Send_msg();
        step();
    }
};

TEST_F(ChatPageTest, ARepeatedLineIsRefusedUntilAnotherWasSent) {
    page::show(chat());
    step();
    // Only the last line sent is compared, not the whole history, so the first text may go out
    // again once another has been sent in between. An empty text is refused with a message of its
    // own.
    const struct {
        const char* text;
        bool sent;
    } steps[] = {{"早上好", true}, {"早上好", false}, {"晚上好", true}, {"早上好", true}, {"", false}};
    size_t expected = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        // Clears the last message, so that a refusal left from an earlier round cannot satisfy the
        // check below.
        MessageAlert::Show("");
        write_and_send(s.text);
        expected += s.sent ? 1 : 0;
        ASSERT_EQ(lines_sent().size(), expected);
        if (!s.sent) {
            EXPECT_EQ(MessageAlert::shown(), *s.text ? "请勿重复发送" : "输入内容不能为空");
        }
    }
    const chatmsg last = lines_sent().back();
    EXPECT_EQ(last.channel, chatmsg::channel_world);
    EXPECT_EQ(last.pid, UILogin::loginRes.pid);
    EXPECT_EQ(last.type, chatmsg::line_text);
    // A line the server refused still counts as the last one sent.
    receive_record(senderror::id, senderror{3, 0});
    EXPECT_EQ(MessageAlert::shown(), "达到300奖杯可以聊天发言");
    write_and_send("早上好");
    EXPECT_EQ(lines_sent().size(), expected);
}

// The repeat rule belongs to the world chat; here the same words twice in a row give two lines on
// the guild channel.
TEST_F(ChatPageTest, AGuildLineMayRepeat) {
    gh_conversation* guild = gh_conversation::inst;
    for (int i = 0; i < 2; ++i) {
        guild->mWriteText->set_text("集合");
        guild->Send_msg();
        step();
    }
    const auto sent = lines_sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].channel, chatmsg::channel_guild);
    EXPECT_EQ(sent[1].talk_text, "集合");
}

TEST_F(ChatPageTest, AFilterWordIsMaskedAndTheLineNotDrawnUntilItComesBack) {
    page::show(chat());
    // The spaces and the exclamation mark are dropped, and the two characters of the filtered word
    // become a single star.
    write_and_send("你 是 傻瓜!");
    ASSERT_EQ(lines_sent().size(), 1u);
    EXPECT_EQ(lines_sent()[0].talk_text, "你是*");
    // Sending adds no bubble. The page draws the line only when the server pushes it back, so what
    // the player sees is the text that everybody gets.
    EXPECT_TRUE(chat()->mAllMessages.empty());
    push(line(1, UILogin::loginRes.pid, "你是*"));
    ASSERT_EQ(chat()->mAllMessages.size(), 1u);
    EXPECT_EQ(chat()->mAllMessages[0]->kind, chat::own_talk);
    EXPECT_EQ(chat()->mWriteText->text(), "");
}

TEST_F(ChatPageTest, TheListKeeps51BubblesTheOldestGoing) {
    for (int i = 0; i < 52; ++i) push(line(1, 77, "第" + std::to_string(i) + "句"));
    ASSERT_EQ(chat()->mAllMessages.size(), chat::kMaxBubbles);
    EXPECT_EQ(chat()->mAllMessages.front()->mTalk_text->text(), "第1句");
    EXPECT_EQ(chat()->mAllMessages.back()->mTalk_text->text(), "第51句");
    EXPECT_EQ(chat()->mAllMessages.back()->mNmae->text(), "别人");
}

TEST_F(ChatPageTest, LinesGoWhereTheirChannelAndTypeSay) {
    // An admin line of the world channel goes to the marquee only, also the sender's own.
    push(line(5, UILogin::loginRes.pid, "维护通知"));
    EXPECT_TRUE(chat()->mAllMessages.empty());
    EXPECT_TRUE(HorseraceLamp::inst->mCurHaveMsg);
    EXPECT_EQ(HorseraceLamp::inst->mShowtext->plain_text(), "维护通知");
    // Guild lines go to the guild chat; its admin lines nowhere.
    push(line(1, 77, "公会里", chatmsg::channel_guild));
    push(line(5, 77, "公会公告", chatmsg::channel_guild));
    EXPECT_TRUE(chat()->mAllMessages.empty());
    ASSERT_EQ(gh_conversation::inst->mAllMessages.size(), 1u);
    EXPECT_EQ(gh_conversation::inst->mAllMessages[0]->mTalk_text->text(), "公会里");
    // Unknown types are dropped.
    push(line(9, 77, "?"));
    EXPECT_TRUE(chat()->mAllMessages.empty());
}

TEST_F(ChatPageTest, ASharedTeamWithoutHeroesHidesTheCardsAndUnknownHeroesShowEmpty) {
    chatmsg::rec none = line(2, 77);
    // The count and the list are emptied together so that the record stays consistent.
    none.herocount = 0;
    none.heros.clear();
    push(none);
    chatmsg::rec odd = line(2, 77);
    // No hero has the id 9999. Only that card stays without data; the five cards are still there
    // and the first one is filled.
    odd.heros[1].hero_sid = 9999;
    push(odd);
    ASSERT_EQ(chat()->mAllMessages.size(), 2u);
    for (UIHeroSlot* card : chat()->mAllMessages[0]->Slots) EXPECT_FALSE(card->game_object()->active_self());
    const auto& cards = chat()->mAllMessages[1]->Slots;
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_TRUE(cards[0]->heroStaticDatas.has_value());
    EXPECT_FALSE(cards[1]->heroStaticDatas.has_value());
}

TEST_F(ChatPageTest, TheSendCountdownTellsHowLongToWait) {
    // No own line has come back yet, so there is no countdown and the plain interval is named.
    receive_record(senderror::id, senderror{1, 0});
    EXPECT_EQ(MessageAlert::shown(), "发言间隔1秒");
    // The player's own line coming back starts the countdown; nothing was sent in this test. After
    // 3 s the text reads 6 s left, and after 11 s the countdown has run out and the interval text
    // returns.
    push(line(1, UILogin::loginRes.pid, "hi"));
    run(3.0);
    receive_record(senderror::id, senderror{1, 0});
    EXPECT_EQ(MessageAlert::shown(), "发言时间剩余6秒");
    run(8.0);
    receive_record(senderror::id, senderror{1, 0});
    EXPECT_EQ(MessageAlert::shown(), "发言间隔1秒");
}

TEST_F(ChatPageTest, TheLevelStepsStayWithin1And20) {
    page::show(chat());
    ConversationSelectRoom* d = chat()->mConversationSelectRoom;
    // The level starts at 1, so the steps down change nothing, and 25 steps up would reach 26
    // without the upper limit.
    for (int i = 0; i < 3; ++i) d->StepLvl(false);
    EXPECT_EQ(d->Setlvl, 1);
    for (int i = 0; i < 25; ++i) d->StepLvl(true);
    EXPECT_EQ(d->Setlvl, 20);
    EXPECT_EQ(d->Lvl_text->text(), "Lv.20");
    // Leaves 19, which is neither the starting level nor a limit, so finding it after reopening
    // proves that it was kept.
    d->StepLvl(false);
    // Kept when the dialog closes and opens again; the words are emptied.
    d->InputText->set_text("来");
    d->game_object()->set_active(false);
    d->Open(chat()->game_object());
    EXPECT_EQ(d->Setlvl, 19);
    EXPECT_EQ(d->InputText->text(), "");
}

TEST_F(ChatPageTest, InvitationsGoOutOnTheChatShownCoopOnesAfter250) {
    // The channel follows the page that is shown, 0 for the world and 11 for the guild, and the
    // dialog's mode decides the type. Only the co-op invitation has to announce its room to the
    // server first.
    const struct {
        const char* name;
        bool guild_shown;
        int mode;
        uint32_t channel, type;
        bool pve_first;
    } cases[] = {
        {"versus from the world chat", false, 0, 0, chatmsg::line_versus_invite, false},
        {"co-op from the world chat", false, 1, 0, chatmsg::line_coop_invite, true},
        {"versus from the guild home", true, 0, 11, chatmsg::line_versus_invite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_sent();
        page::show(chat());
        // The world chat is shown in every case, so the guild case also checks that the guild
        // pages win over it. Both are set each time, because the earlier case would otherwise
        // decide the channel.
        page::set_shown(GuildPage::inst, c.guild_shown);
        page::set_shown(gh_conversation::inst, c.guild_shown);
        // An invitation takes its words from the dialog of its chat. Both fields are emptied, so
        // the empty text expected below does not depend on which one is read.
        chat()->mConversationSelectRoom->InputText->set_text("");
        gh_conversation::inst->mConversationSelectRoom->InputText->set_text("");
        dialog(c.mode)->Announce(0x00010007);
        const auto ids = sent_ids();
        ASSERT_EQ(lines_sent().size(), 1u);
        const chatmsg inv = lines_sent()[0];
        EXPECT_EQ(inv.channel, c.channel);
        EXPECT_EQ(inv.type, c.type);
        EXPECT_EQ(inv.roomNum, 0x00010007u);
        EXPECT_EQ(inv.setlvl, 1u);
        EXPECT_EQ(inv.talk_text, "");
        EXPECT_EQ(inv.herocount, 5u);
        const auto pve = std::find(ids.begin(), ids.end(), pve_room_created::id);
        const auto line_at = std::find(ids.begin(), ids.end(), chatmsg::id);
        EXPECT_EQ(pve != ids.end(), c.pve_first);
        if (c.pve_first) {
            // Both are positions in the same list of sent ids, so the smaller one went out
            // earlier.
            EXPECT_LT(pve, line_at);
        }
    }
}

TEST_F(ChatPageTest, InvitationBubblesCarryTheirWordsAndJoinAtTheLevel) {
    page::show(chat());
    push(line(3, UILogin::loginRes.pid));
    push(line(4, 77));
    ASSERT_EQ(chat()->mAllMessages.size(), 2u);
    EXPECT_EQ(chat()->mAllMessages[0]->mTalk_text->text(), "一起来玩呀~~");
    EXPECT_TRUE(chat()->WaitOhterPage->active_self());
    ConversationGroup* other = chat()->mAllMessages[1];
    EXPECT_EQ(other->mTalk_text->text(), "一起来玩呀~");
    // The join type is 1 for the co-op invitation, line type 4.
    EXPECT_EQ(other->mJoinType, 1);
    // The player's level against the invitation's lowest level.
    const int lvl = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl;
    clear_sent();
    MessageAlert::Show("");
    // One level too low is refused on the client, with a message and without any request.
    ConversationPage::JoinInvitation(5, 0, lvl + 1);
    EXPECT_EQ(MessageAlert::shown(), "不符合组队要求");
    EXPECT_EQ(sent_count(48), 0u);
    // The lowest level itself is enough, so the comparison is inclusive.
    ConversationPage::JoinInvitation(5, 0, lvl);
    step();
    EXPECT_EQ(sent_count(48), 1u) << "the join asks for the entry data";
}

TEST_F(ChatPageTest, TheMarqueeQueues50AndDropsMore) {
    HorseraceLamp* lamp = HorseraceLamp::inst;
    for (int i = 0; i < 51; ++i) lamp->AdminSet("第" + std::to_string(i) + "条");
    lamp->AdminSet("多余");
    EXPECT_EQ(lamp->mShowtext->plain_text(), "第0条");
    ASSERT_EQ(lamp->msges.size(), HorseraceLamp::kMaxWaiting);
    EXPECT_EQ(lamp->msges.back(), "第50条");
    // Each line scrolls to its end, then the next starts from the start.
    run(30.0);
    EXPECT_NE(lamp->mShowtext->plain_text(), "第0条");
    EXPECT_LT(lamp->msges.size(), HorseraceLamp::kMaxWaiting);
}

TEST_F(ChatPageTest, MarqueePushesNameTheirSourceOrShowNothing) {
    rec_horseracelamp push;
    push.type = 5;
    push.sid = 1;
    push.pname = "<b>阿";
    push.boxid = 3;
    const std::string line = HorseraceLamp::LineOf(push);
    EXPECT_NE(line.find("<color=#FF9600></color>"), std::string::npos) << "an empty source: " << line;
    // The name starts right behind the greeting with its tag still readable, so a player's name
    // cannot format the line.
    EXPECT_EQ(engine::ui::strip_rich_text(line).find("<b>阿"), std::string("恭喜 ").size());
    // An id without a record makes the whole line empty rather than leaving a gap in it.
    push.sid = 9999;
    EXPECT_EQ(HorseraceLamp::LineOf(push), "");
    // The sid is valid again, so the empty line below comes from the unknown box that type 1 looks
    // up.
    push.sid = 1;
    push.type = 1;
    push.boxid = 9999;
    EXPECT_EQ(HorseraceLamp::LineOf(push), "");
}

// ---- guild pages ----

class GuildPageTest : public ChatPageTest {
protected:
    // The lists run in parallel: entry i of each describes the same guild. Guild i has the id 100
    // + i and i members, so a row's text tells which entry it shows.
    static rand_get_guilds guilds(uint32_t n) {
        rand_get_guilds r;
        for (uint32_t i = 0; i < n; ++i) {
            r.gids.push_back(100 + i);
            r.iconids.push_back(i % 10);  // 0 and 9 are no icon
            r.nick.push_back("会" + std::to_string(i));
            r.pcount.push_back(i);
        }
        r.len = n;
        return r;
    }
    // The player is member 0 and the others get 500 + i, so rows 1 and 2 are the pids 501 and 502.
    // The flag only sets whether the player presides; the members stay the same.
    guild_normal_data::res own_guild(bool president, size_t members = 3) {
        guild_normal_data::res res;
        res.g_id = 42;
        res.guild_index = 1;
        res.haveguild = 1;
        res.nick = "绿叶会";
        res.desc = "一起种花";
        res.iconid = 3;
        res.president = president ? 1 : 0;
        res.need_exp = 250;
        for (size_t i = 0; i < members; ++i) {
            res.p_nick.push_back("员" + std::to_string(i));
            res.p_crit.push_back(5);
            res.p_exp.push_back(uint32_t(100 * i));
            res.isonline.push_back(i % 2);
            res.pids.push_back(i == 0 ? UILogin::loginRes.pid : 500 + i);
        }
        return res;
    }
};

TEST_F(GuildPageTest, ListsFillTheirFirstTenRows) {
    page::show(GuildPage::inst);
    // The list is wanted here, not the guild's home.
    GuildPage::inst->ShowHome(false);
    step();
    gh_list* list = gh_list::inst;
    // The order matters: 3 and 0 after a full list prove that rows from the answer before are
    // hidden, and 11 exceeds the rows there are and must be cut to ten.
    for (uint32_t n : {10u, 3u, 0u, 11u}) {
        SCOPED_TRACE(n);
        receive_record(rand_get_guilds::id, guilds(n));
        const size_t shown = std::min<size_t>(n, guild::kListRows);
        EXPECT_EQ(list->rows.shown(), shown);
        if (shown) {
            EXPECT_EQ(list->rows.items[shown - 1]->row.detail->text(), std::to_string(shown - 1) + "/50");
            EXPECT_EQ(list->rows.items[0]->Cur_gid, 100u);
            EXPECT_FALSE(list->rows.items[0]->fSrite->game_object()->active_self()) << "icon id 0 has no picture";
        }
    }
}

TEST_F(GuildPageTest, ThePresidentRemovesOthersOnly) {
    page::show(GuildPage::inst);
    receive_record(guild_normal_data::res::id, own_guild(true));
    gh_data* d = gh_data::inst;
    // The pushed data alone opens this page; no button is pressed.
    ASSERT_TRUE(page::shown(d));
    ASSERT_EQ(d->itemData.size(), 3u);
    EXPECT_EQ(d->mOnlineP->text(), "3/50");
    EXPECT_TRUE(d->btn_set->game_object()->active_self());
    d->OnRowTap(d->itemData[0]);  // the own row
    EXPECT_FALSE(d->mTipExit->active_self());
    d->OnRowTap(d->itemData[1]);
    EXPECT_TRUE(d->mTipExit->active_self());
    // The pid is remembered with the tip, and it has to follow when the tip moves to another row,
    // or the wrong member would be removed.
    EXPECT_EQ(d->mKickPid, 501u);
    d->OnRowTap(d->itemData[2]);  // another row moves it
    EXPECT_TRUE(d->mTipExit->active_self());
    EXPECT_EQ(d->mKickPid, 502u);
    d->OnRowTap(d->itemData[2]);  // the same row again closes it
    EXPECT_FALSE(d->mTipExit->active_self());
    // A member who does not preside cannot open it on any row.
    receive_record(guild_normal_data::res::id, own_guild(false));
    EXPECT_FALSE(d->btn_set->game_object()->active_self());
    // The tip was closed just before, so its staying hidden shows that this tap had no effect.
    d->OnRowTap(d->itemData[1]);
    EXPECT_FALSE(d->mTipExit->active_self());
}

TEST_F(GuildPageTest, SettingsOpenWithTheGuildsLastData) {
    page::show(GuildPage::inst);
    receive_record(guild_normal_data::res::id, own_guild(true));
    // The settings page fills its fields from the last guild data received, with no new answer
    // from the server in between.
    gh_data::inst->btn_set->on_click().invoke();
    step();
    gh_mgr* m = gh_mgr::inst;
    ASSERT_TRUE(page::shown(m));
    EXPECT_EQ(m->mGuildName->text(), "绿叶会");
    EXPECT_EQ(m->mDesc->text(), "一起种花");
    EXPECT_EQ(m->mInputExp->text(), "250");
    EXPECT_EQ(m->mIconId, 3u);
    clear_sent();
    // One step up turns 250 into 350. The icon and the description are not touched and must go out
    // as they were, since the request carries all three.
    m->btn_ExpR->on_click().invoke();
    m->OnSave();
    const auto saves = sent_of(mgr_req::id);
    ASSERT_EQ(saves.size(), 1u);
    ByteStream body(const_cast<uint8_t*>(saves[0].body.data()), int(saves[0].body.size()));
    const mgr_req req = proto::read<mgr_req>(body);
    EXPECT_EQ(req.icon_id, 3u);
    EXPECT_EQ(req.desc, "一起种花");
    EXPECT_EQ(req.least_exp, 350u);
}

TEST_F(GuildPageTest, AcceptAnswersThreeToSixRefreshBothPages) {
    // The values lie on both sides of each end of the range 3 to 6, so a limit moved by one would
    // show.
    for (uint32_t error : {0u, 1u, 3u, 6u, 7u}) {
        SCOPED_TRACE(error);
        clear_sent();
        receive_record(apply_result::res::id, apply_result::res{error});
        const bool refresh = error >= 3 && error <= 6;
        EXPECT_EQ(sent_count(guild_normal_data::id), refresh ? 1u : 0u);
        EXPECT_EQ(sent_count(get_applylist_req::id), refresh ? 1u : 0u);
    }
}

TEST_F(GuildPageTest, LeavingOrBeingRemovedEmptiesTheGuildChat) {
    push(line(1, 77, "公会里", chatmsg::channel_guild));
    ASSERT_EQ(gh_conversation::inst->mAllMessages.size(), 1u);
    // The line pushed before makes the emptied chat a real change. The notice has no body, so the
    // message and the single guild login request follow from its id alone.
    receive(guild_removed_nt::id, {});
    EXPECT_TRUE(gh_conversation::inst->mAllMessages.empty());
    EXPECT_EQ(MessageAlert::shown(), "已被公会踢出");
    EXPECT_EQ(sent_count(login_guild::id), 1u);
}

}  // namespace
