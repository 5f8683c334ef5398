// End to end, two headless players meet through the social pages (the social tour): a greeting in the
// world chat and its answer, a guild founded, found, applied to and joined, a chat in it and its notice
// edited, a legendary card from a chest scrolling on both marquees with the lucky player's name shown as
// typed, the login notice, and a versus room created from the world chat and joined from its bubble
// into a battle. Both logs are drained while either is followed.
#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

constexpr const char* kHost = "7301";
constexpr const char* kGuest = "7302";
// A name that would be markup if the marquee took it as such.
constexpr const char* kHostName = "<color=red>阿叶";
constexpr uint32_t kLegendaryHero = 19;
constexpr uint32_t kWoodenChest = 1;

class SocialEndToEnd : public e2e::EndToEnd {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kHost, kHostName, [](server::Account& a) {
            a.novice_guild = 1;
            a.exp = 1000;
            a.diamond = 500;
            // The chest's card goes to the first hero: a legendary one.
            a.heros.insert(a.heros.begin(), Protocal::hero_pd{kLegendaryHero, 1, 0});
            a.tboxs.assign(4, {});
            a.tboxs[0] = {kWoodenChest, 1};  // its timer ran out long ago
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kGuest, "小禾", [](server::Account& a) {
            a.novice_guild = 1;
            a.exp = 1000;
        }));
        ASSERT_TRUE(start_server({"--notice", "公告=今天有活动|记得领奖"})) << server_->stderr_text();
    }

    // As follow, draining the other client's log meanwhile.
    std::string follow_both(ChildProcess& c, ChildProcess& other, const std::vector<std::string>& steps,
                            std::chrono::seconds limit) {
        return e2e::follow(c, *server_, steps, limit, &other);
    }
};

TEST_F(SocialEndToEnd, TwoPlayersTalkFoundAGuildSeeTheMarqueeAndMeetInABattle) {
    auto guest = client(kGuest, {"--social-tour", "guest"});
    ASSERT_EQ(follow(*guest, {"social tour: in the lobby as 小禾", "social tour: world chat open"}, 120s), "") << logs(*guest);
    auto host = client(kHost, {"--social-tour", "host"});

    EXPECT_EQ(follow_both(*host, *guest,
                          {"social tour: in the lobby as <color=red>阿叶", "social tour: notice '公告': 今天有活动 / 记得领奖",
                           "social tour: said 你好", "social tour: saw 'B到了' from 小禾"},
                          120s),
              "")
        << logs(*host);
    EXPECT_EQ(follow_both(*guest, *host, {"social tour: saw '你好' from <color=red>阿叶"}, 60s), "") << logs(*guest);

    EXPECT_EQ(follow_both(*host, *guest, {"social tour: guild 绿叶会 founded", "social tour: someone applied"}, 120s), "")
        << logs(*host);
    EXPECT_EQ(follow_both(*guest, *host,
                          {"social tour: guild 绿叶会 needs 0 trophies", "social tour: applied", "social tour: joined 绿叶会"},
                          120s),
              "")
        << logs(*guest);
    EXPECT_EQ(follow_both(*host, *guest,
                          {"social tour: accepted", "social tour: guild chat: 谢谢会长", "social tour: guild notice 明天一起打团",
                           "social tour: chest opened"},
                          120s),
              "")
        << logs(*host);
    EXPECT_EQ(follow_both(*guest, *host, {"social tour: guild chat: 欢迎"}, 60s), "") << logs(*guest);

    // The marquee shows the name as typed, tags and all, on both screens.
    const std::string marquee = "marquee: 恭喜 <color=red>阿叶 正打开 木箱 获得传说英雄 世界树苗";
    EXPECT_EQ(follow_both(*host, *guest, {marquee}, 60s), "") << logs(*host);
    EXPECT_EQ(follow_both(*guest, *host, {marquee}, 60s), "") << logs(*guest);

    EXPECT_EQ(follow_both(*host, *guest, {"social tour: invitation posted, "}, 120s), "") << logs(*host);
    EXPECT_EQ(follow_both(*guest, *host, {"social tour: invitation to room ", ": 来一局", "battle starts: mode 0 against "}, 120s),
              "")
        << logs(*guest);
    EXPECT_EQ(follow_both(*host, *guest, {"battle starts: mode 0 against 小禾"}, 120s), "") << logs(*host);

    EXPECT_EQ(leave(*host), 0) << host->stderr_text();
    EXPECT_EQ(leave(*guest), 0) << guest->stderr_text();
}

}  // namespace
