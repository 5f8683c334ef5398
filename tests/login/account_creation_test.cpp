// The nickname page: its name rules, the confirm of both modes, the answers to the account creation and
// the answers to a rename.
#include "app/UIChangeName.h"
#include "core/data/RobotnameSD.h"
#include "engine/platform.h"
#include "engine/ui/driver.h"
#include "progression/JueseInfromation.h"
#include "tests/login/login_fixture.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"

namespace login_test {
namespace {

class NicknameTest : public LoginTest {
protected:
    // This method does not get in the way of page::shown and page::hide: a name in front of :: is
    // looked up among namespaces and types, so functions are skipped there.
    UIChangeName& page() { return *UIChangeName::inst; }

    // Opens the page in a mode, then types name over the proposed one.
    void open(bool rename, const std::string& name) {
        if (rename)
            page().ChangeNameSet();
        else
            page().SetName();
        // The frame runs before the typing, so the name proposed on opening is already in the
        // field and gets replaced.
        step();
        page().mInputName->set_text(name);
    }

    template <typename T>
    std::vector<T> sent_records(uint32_t id) const {
        std::vector<T> out;
        for (const auto& s : sent())
            if (s.id == id) {
                // The stream reads a local copy, which leaves the recorded frames whole. The same
                // records can then be decoded or counted again.
                net_test::Bytes body = s.body;
                ByteStream in(body);
                out.push_back(proto::read<T>(in));
            }
        return out;
    }
};

TEST_F(NicknameTest, WordFilterTest) {
    // The check strips certain characters first and then looks for banned words: "笨 !蛋" becomes
    // "笨蛋" and fails. The hyphen is not stripped, so "笨-蛋" passes. An empty name is accepted here;
    // refusing it is up to the confirm of the creation mode.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"小豆芽", true},
        {"", true},
        {"!!!", true},        // only stripped characters
        {"a*b", false},       // a star fails even where the filter finds nothing
        {"大笨蛋", false},    // a banned word
        {"笨 !蛋", false},    // found once the stripped characters are gone
        {"笨\xEF\xBC\x81蛋", false},  // the full-width "！" is stripped too
        {"笨-蛋", true},
    };
    for (const Case& c : cases) EXPECT_EQ(UIChangeName::checkString(c.name), c.ok) << c.name;
}

TEST_F(NicknameTest, RemainingLengthCountsBytes) {
    // The number is 20 minus the length in bytes, held at 0. Each Chinese character here takes 3
    // bytes in UTF-8, so six leave 20 - 18 = 2, and seven would give -1 but show 0.
    struct Case {
        std::string text;
        std::string line;
    } cases[] = {
        {"", "剩下20字符"},
        {"abc", "剩下17字符"},
        {"一二三四五六", "剩下2字符"},
        {"一二三四五六七", "剩下0字符"},  // 21 bytes
        {std::string(20, 'x'), "剩下0字符"},
        {std::string(40, 'x'), "剩下0字符"},
    };
    for (const Case& c : cases) EXPECT_EQ(UIChangeName::TipsLine(c.text), c.line) << c.text;
    // The page shows the line of what is typed, every frame.
    open(false, "abc");
    step();
    EXPECT_EQ(page().mTiptext->text(), "剩下17字符");
}

TEST_F(NicknameTest, ConfirmInCreationMode) {
    // The two checks have separate messages, and empty input has its own. Stripping serves the
    // word check alone: "!!!" is sent unchanged even though nothing is left of it after stripping.
    struct Case {
        std::string name;
        bool sent;
        std::string toast;
    } cases[] = {
        {"", false, "请输入名字"},
        {"傻瓜", false, "名称含有敏感词汇"},
        {"x*", false, "名称含有敏感词汇"},
        {"!!!", true, ""},                 // sent as typed
        {"一二三四五六七", true, ""},      // too long, but the server says so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_sent();
        // The toast and the busy box are shared static state. Both are reset so that a case cannot
        // pass on what the previous one left behind.
        MessageAlert::Show("");
        TipsAlert::Close();
        open(false, c.name);
        page().OnSure();
        const auto requests = sent_records<create_account>(224);
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(MessageAlert::shown(), c.toast);
        // In creation mode the page closes as soon as the request is sent, and stays open when the
        // name is refused locally.
        EXPECT_EQ(page::shown(&page()), !c.sent);
        if (c.sent) {
            EXPECT_EQ(requests[0].nick, c.name);
            EXPECT_EQ(requests[0].account, "u-1");
            EXPECT_EQ(requests[0].package, "GP");
            EXPECT_EQ(requests[0].ad_vid, bridge->get_ad_id());
            EXPECT_EQ(TipsAlert::shown(), "账号创建中...");
        }
    }
}

TEST_F(NicknameTest, ConfirmInRenameMode) {
    // An empty name is sent in this mode, while creation refuses it. Banned words are stopped
    // locally in both modes.
    struct Case {
        std::string name;
        bool sent;
    } cases[] = {{"", true}, {"新名字", true}, {"外挂王", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_sent();
        MessageAlert::Show("");
        open(true, c.name);
        page().OnSure();
        const auto requests = sent_records<account_rn>(168);
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(requests[0].nick, c.name);
        }
        EXPECT_EQ(MessageAlert::shown(), c.sent ? "" : "名称含有敏感词汇");
        EXPECT_TRUE(page::shown(&page()));  // it waits for the answer
        // 224 is the creation request. It must stay unsent, or a rename would also try to create
        // an account.
        EXPECT_EQ(sent_count(224), 0u);
    }
}

TEST_F(NicknameTest, ButtonsOfThePage) {
    engine::ui::Driver ui(world);
    open(false, "芽芽");
    EXPECT_FALSE(page().btn_Close->game_object()->active_self());  // creation mode cannot be closed
    ASSERT_TRUE(ui.tap(page().btn_Sure->game_object()));
    step();
    EXPECT_EQ(sent_count(224), 1u);
    EXPECT_FALSE(page::shown(&page()));

    EXPECT_EQ(TipsAlert::shown(), "账号创建中...");

    TipsAlert::Close();  // the busy box would take the taps
    open(true, "芽芽");
    ASSERT_TRUE(ui.tap(page().btn_Close->game_object()));
    step();
    EXPECT_FALSE(page::shown(&page()));
    EXPECT_EQ(sent_count(168), 0u);
}

TEST_F(NicknameTest, RandomNamesComeFromTheRobotNames) {
    ASSERT_NE(RobotnameSD::inst, nullptr);
    const auto& records = RobotnameSD::inst->records;
    ASSERT_FALSE(records.empty());
    // A fixed seed makes the 20 names the same on each run, so a failure can be repeated.
    world.service<engine::Platform>().random().seed(7);
    for (int i = 0; i < 20; ++i) {
        page().RandName();
        const std::string name = page().mInputName->text();
        bool matched = false;
        // A name is a first part, one letter, a second part and one digit. The split point is not
        // known from the outside, so each pair of records is tried.
        for (const auto& a : records)
            for (const auto& b : records) {
                // The 2 extra bytes are the letter and the digit. Testing the length first also
                // keeps the index a.name1.size() below inside the string.
                if (name.size() != a.name1.size() + 1 + b.name2.size() + 1) continue;
                if (name.compare(0, a.name1.size(), a.name1) != 0) continue;
                if (name.compare(a.name1.size() + 1, b.name2.size(), b.name2) != 0) continue;
                // The cast is needed because isalpha and isdigit are undefined for negative
                // values, which bytes of Chinese text can be where char is signed.
                matched = matched || (std::isalpha(static_cast<unsigned char>(name[a.name1.size()])) &&
                                      std::isdigit(static_cast<unsigned char>(name.back())));
            }
        EXPECT_TRUE(matched) << name;
    }
    // Each show proposes a name; without robot names the field stays empty.
    open(false, "typed");
    page::hide(&page());
    RobotnameSD::inst->records.clear();
    page().SetName();
    EXPECT_EQ(page().mInputName->text(), "");
}

TEST_F(NicknameTest, CreationAnswers) {
    // Fixes the clock, so the creation time stored in the preferences is a known value.
    world.service<engine::Platform>().set_utc_time(1700000123);
    struct Case {
        uint32_t error;
        bool logs_in;
        bool shown;
        std::string toast;
    } cases[] = {
        {0, true, false, ""},
        {1, false, true, "昵称超过20个字符"},
        {2, false, true, "昵称已经存在"},
        {7, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        clear_sent();
        MessageAlert::Show("");
        // Clears the creation time written by the successful first case; the later cases expect
        // the key to be absent.
        prefs().delete_all();
        // Hidden before each answer, so a shown page means that the answer reopened it. That
        // happens for errors 1 and 2, where another name can help, but not for the unknown error
        // 7.
        page::hide(&page());
        create_account::res res;
        res.error = c.error;
        receive(162, encode(res));
        // A successful creation goes straight on to a login request, with no further input from
        // the player.
        const auto logins = sent_records<Protocal::login>(20);
        ASSERT_EQ(logins.size(), c.logs_in ? 1u : 0u);
        EXPECT_EQ(page::shown(&page()), c.shown);
        EXPECT_EQ(MessageAlert::shown(), c.toast);
        EXPECT_EQ(prefs().has("u-1CreateRoleUTCtime"), c.logs_in);
        if (c.logs_in) {
            EXPECT_EQ(logins[0].an, "u-1");
            EXPECT_EQ(logins[0].version, 36u);
            EXPECT_EQ(prefs().get_string("u-1CreateRoleUTCtime"), "1700000123");
        }
        if (c.shown) {
            EXPECT_FALSE(page().renaming());
        }
    }
}

TEST_F(NicknameTest, RenameAnswers) {
    // Logs in first, which provides the old nickname and the 55 diamonds that a refused rename
    // must leave alone.
    answer(ok_answer());
    // Success comes last because it changes the nickname and the diamonds that the refused cases
    // expect to find unchanged.
    struct Case {
        uint32_t error;
        std::string toast;
        bool renamed;
    } cases[] = {
        {1, "名字长度有问题", false}, {2, "名称和以前的一样", false}, {3, "名称重复", false},
        {4, "钻石不够", false},       {9, "", false},                 {0, "改名成功", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MessageAlert::Show("");
        page().ChangeNameSet();
        account_rn::res res;
        res.error = c.error;
        // Refused answers carry the new name and diamond count too, so a handler that applied them
        // without looking at the error would be caught.
        res.nick = "新芽";
        res.cur_daimonds = 5;
        receive(169, encode(res));
        EXPECT_EQ(MessageAlert::shown(), c.toast);
        EXPECT_EQ(page::shown(&page()), !c.renamed);
        EXPECT_EQ(UILogin::loginRes.nick, c.renamed ? "新芽" : "小豆芽");
        EXPECT_EQ(UIselectbtns::inst->mNameShown, c.renamed ? "新芽" : "小豆芽");
        EXPECT_EQ(JueseInfromation::inst->mNick, c.renamed ? "新芽" : "小豆芽");
        // Keys holds the diamond count here: 55 from the login, replaced by the answer's 5 on
        // success.
        EXPECT_EQ(Playerdata::Keys, c.renamed ? 5 : 55);
    }
}

TEST_F(NicknameTest, ProfileButtonOpensTheRenameMode) {
    page::show(JueseInfromation::inst);
    step();
    ASSERT_NE(JueseInfromation::inst->mRename_btn, nullptr);
    GameMain::inst->Login_bg->set_active(false);  // the login screen covers the pages until it is tapped
    engine::ui::Driver ui(world);
    ASSERT_TRUE(ui.tap(JueseInfromation::inst->mRename_btn->game_object()));
    step();
    EXPECT_TRUE(page::shown(&page()));
    EXPECT_TRUE(page().renaming());
}

TEST(Profile, WinRate) {
    // At most two decimals, rounded, with trailing zeros dropped: 2 of 3 is 66.67% and 1 of 8 is
    // 12.5%, not 12.50%. No battles gives 0% instead of a division by zero.
    struct Case {
        uint32_t wins, battles;
        const char* rate;
    } cases[] = {{0, 0, "0%"}, {0, 5, "0%"}, {1, 2, "50%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"}, {1, 8, "12.5%"}, {3, 3, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(JueseInfromation::WinRate(c.wins, c.battles), c.rate);
}

}  // namespace
}  // namespace login_test
