// The stand-in's chat and guilds: what a line becomes and who refuses it, the guild's whole road from
// creation to dissolution with every refusal code, and that all of it survives a reload of the state file.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/ChatService.h"
#include "server/GuildPeers.h"
#include "server/GuildService.h"
#include "server/ServerOptions.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::Account;

class SocialServiceTest : public testing::Test {
protected:
    SocialServiceTest()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return utc; }}),
          guilds(accounts),
          chat(accounts, guilds, dbconfig::DefaultDir(), [this] { return steady; }, [this] { return utc; }) {
        accounts.load();
        guilds.push = [this](uint64_t pid, uint32_t id) { pushes.emplace_back(pid, id); };
        for (const char* name : {"会长", "小禾", "阿叶"}) {
            accounts.create(name, name);
            const uint64_t pid = accounts.find(std::string_view(name))->pid;
            accounts.update(pid, [](Account& a) { a.exp = 1000; });
            pids.push_back(pid);
        }
    }
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    const Account& account(size_t i) { return *accounts.find(pids[i]); }

    create_guild_req guild_request(std::string nick, uint32_t type = 1) {
        create_guild_req req;
        req.nick = std::move(nick);
        req.iconid = 4;
        req.desc = "种花";
        req.type = type;
        req.least_exp = 500;
        return req;
    }

    engine::LogCapture log;
    engine_test::TempDir dir;
    uint64_t utc = 1'700'000'000;
    double steady = 100;
    server::Accounts accounts;
    server::GuildService guilds;
    server::ChatService chat;
    std::vector<uint64_t> pids;
    std::vector<std::pair<uint64_t, uint32_t>> pushes;
};

TEST_F(SocialServiceTest, LinesAreStampedFromTheSendersAccount) {
    chatmsg msg;
    msg.pid = 1;  // posing as someone else
    msg.name = "假名";
    msg.exp = 99999;
    msg.type = chatmsg::line_versus_invite;
    msg.talk_text = std::string(500, 'x');
    msg.herocount = 2;
    msg.heros = {{1, 1}, {2, 2}};
    msg.roomNum = 77;
    const auto out = chat.take(pids[1], msg);
    ASSERT_FALSE(out.refusal);
    ASSERT_TRUE(out.line);
    EXPECT_EQ(out.line->pid, pids[1]);
    EXPECT_EQ(out.line->name, "小禾");
    EXPECT_EQ(out.line->exp, 1000u);
    EXPECT_EQ(out.line->talk_text.size(), server::ChatService::kMaxWordsBytes);
    EXPECT_EQ(out.line->herocount, 5u);
    EXPECT_EQ(out.line->heros.size(), 5u);
    EXPECT_EQ(out.line->roomNum, 77u);
}

TEST_F(SocialServiceTest, RefusalsAndAdminLines) {
    chatmsg talk;
    talk.type = chatmsg::line_text;
    talk.talk_text = "嗨";
    EXPECT_TRUE(chat.take(pids[0], talk).line);
    // Too fast, then a second later fine.
    EXPECT_EQ(chat.take(pids[0], talk).refusal, (senderror{1, 0}));
    steady += 1.0;
    EXPECT_TRUE(chat.take(pids[0], talk).line);
    // Under 300 trophies.
    accounts.update(pids[1], [](Account& a) { a.exp = 299; });
    EXPECT_EQ(chat.take(pids[1], talk).refusal, (senderror{3, 0}));
    // Muted: the seconds left.
    accounts.update(pids[2], [this](Account& a) { a.social.muted_until = utc + 3660; });
    EXPECT_EQ(chat.take(pids[2], talk).refusal, (senderror{2, 3660}));
    // An admin line from an account without the right is dropped, from one with it relayed.
    chatmsg admin = talk;
    admin.type = chatmsg::line_admin;
    steady += 5;
    const auto dropped = chat.take(pids[0], admin);
    EXPECT_FALSE(dropped.line);
    EXPECT_FALSE(dropped.refusal);
    accounts.update(pids[0], [](Account& a) { a.social.typeAtl = 1; });
    EXPECT_TRUE(chat.take(pids[0], admin).line);
    // A guild line from a player without a guild goes nowhere.
    chatmsg guild = talk;
    guild.channel = chatmsg::channel_guild;
    steady += 5;
    EXPECT_FALSE(chat.take(pids[0], guild).line);
    EXPECT_EQ(chat.command("marquee 停服维护"), "ok marquee");
    EXPECT_EQ(chat.command("fault x"), std::nullopt);
}

TEST_F(SocialServiceTest, AGuildFromCreationToDissolution) {
    const uint64_t boss = pids[0], guest = pids[1], third = pids[2];
    // Creation: diamonds taken, a second guild by the same name refused.
    const uint32_t diamonds = account(0).diamond;
    const auto created = guilds.create(boss, guild_request("绿叶会"));
    ASSERT_EQ(created.error, 0u);
    EXPECT_EQ(created.diamonds, diamonds - server::GuildService::kCreateDiamonds);
    EXPECT_EQ(guilds.create(boss, guild_request("别的")).error, 1u);
    EXPECT_EQ(guilds.create(third, guild_request("绿叶会")).error, 3u);
    accounts.update(third, [](Account& a) { a.diamond = 0; });
    EXPECT_EQ(guilds.create(third, guild_request("穷会")).error, 4u);

    // Applying: too few trophies, then listed once.
    accounts.update(guest, [](Account& a) { a.exp = 400; });
    EXPECT_EQ(guilds.apply(guest, boss).error, 6u);
    accounts.update(guest, [](Account& a) { a.exp = 600; });
    EXPECT_EQ(guilds.apply(guest, boss).type, 1u);
    EXPECT_EQ(guilds.apply(guest, boss).error, 5u);
    EXPECT_EQ(pushes.back(), std::make_pair(boss, uint32_t(guild_applicant_nt::id)));
    EXPECT_EQ(guilds.applications(guest).error, 1u);
    ASSERT_EQ(guilds.applications(boss).p_pids, std::vector<uint64_t>{guest});

    // Accepting: a member now; the applicant is told.
    apply_result accept;
    accept.type = 1;
    accept.pid = guest;
    EXPECT_EQ(guilds.answer(guest, accept).error, 2u);
    EXPECT_EQ(guilds.answer(boss, accept).error, 0u);
    EXPECT_EQ(pushes.back(), std::make_pair(guest, uint32_t(guild_joined_nt::id)));
    EXPECT_EQ(guilds.answer(boss, accept).error, 4u) << "no longer listed";
    EXPECT_EQ(guilds.members(boss).size(), 2u);
    EXPECT_EQ(guilds.login(guest).nick, "绿叶会");
    const auto page = guilds.data(guest, 1, 0);
    EXPECT_EQ(page.president, 0u);
    EXPECT_EQ(page.pids, (std::vector<uint64_t>{boss, guest}));
    EXPECT_EQ(guilds.data(third, 2, boss).haveguild, 0u);
    EXPECT_EQ(guilds.data(third, 1, 0).error, 1u);

    // Notice and settings: the president's only.
    EXPECT_EQ(guilds.notice(boss, "").error, 1u);
    EXPECT_EQ(guilds.notice(guest, "改").error, 2u);
    EXPECT_EQ(guilds.notice(boss, "明天打团").cont, "明天打团");
    mgr_req settings;
    settings.icon_id = 99;  // not an icon: kept
    settings.desc = "新的";
    settings.type = 0;
    EXPECT_EQ(guilds.settings(guest, settings).error, 2u);
    EXPECT_EQ(guilds.settings(third, settings).error, 1u);
    EXPECT_EQ(guilds.settings(boss, settings).c_iconid, 4u);
    EXPECT_EQ(guilds.apply(third, boss).type, 0u) << "free join now";

    // The state file keeps it all.
    {
        server::Accounts again({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return utc; }});
        ASSERT_TRUE(again.load());
        server::GuildService reloaded(again);
        EXPECT_EQ(reloaded.members(boss).size(), 3u);
        EXPECT_EQ(reloaded.data(boss, 1, 0).desc, "新的");
    }

    // Removing: not oneself, not by a member; then leaving dissolves.
    EXPECT_EQ(guilds.kick(guest, third).error, 2u);
    EXPECT_EQ(guilds.kick(boss, boss).error, 5u);
    EXPECT_EQ(guilds.kick(boss, 424242).error, 4u);
    EXPECT_EQ(guilds.kick(boss, third).error, 0u);
    EXPECT_EQ(pushes.back(), std::make_pair(third, uint32_t(guild_removed_nt::id)));
    EXPECT_EQ(guilds.leave(boss).error, 0u);
    EXPECT_EQ(guilds.login(guest).error, 1u);
    EXPECT_EQ(guilds.data(guest, 2, boss).error, 2u);
    EXPECT_EQ(guilds.leave(guest).error, 1u);
}

TEST_F(SocialServiceTest, ListsAndSearchesShowTenGuilds) {
    for (int i = 0; i < 12; ++i) {
        accounts.create("g" + std::to_string(i), "会" + std::to_string(i));
        const uint64_t pid = accounts.find("g" + std::to_string(i))->pid;
        accounts.update(pid, [](Account& a) { a.diamond = 500; });
        ASSERT_EQ(guilds.create(pid, guild_request("花会" + std::to_string(i))).error, 0u);
    }
    EXPECT_EQ(guilds.list(pids[0]).len, server::GuildService::kListed);
    EXPECT_EQ(guilds.seek("花会").len, server::GuildService::kListed);
    EXPECT_EQ(guilds.seek("花会11").nick, std::vector<std::string>{"花会11"});
    EXPECT_EQ(guilds.seek("").error, 1u);
    EXPECT_EQ(guilds.seek("没有").len, 0u);
}

// --guild-peers: the stand-in's own players, a guild of two and an applicant to every guild founded after.
TEST_F(SocialServiceTest, GuildPeersHaveAGuildOfTwoAndApplyToTheNextGuild) {
    std::string error;
    for (const auto& [args, peers] : {std::pair{std::vector<std::string_view>{}, false},
                                      std::pair{std::vector<std::string_view>{"--guild-peers"}, true}}) {
        const auto options = server::parse_server_options(args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->guild_peers, peers);
    }

    server::GuildPeers peers(accounts, guilds);
    ASSERT_TRUE(peers.seed());
    const uint64_t boss = peers.president();
    EXPECT_EQ(guilds.data(pids[0], 2, boss).nick, server::GuildPeers::kGuild);
    EXPECT_EQ(guilds.data(pids[0], 2, boss).pids, (std::vector<uint64_t>{boss, peers.member()}));
    EXPECT_EQ(guilds.login(peers.applicant()).error, 1u) << "the applicant has no guild";
    // Seeding again, as after a restart on the same state file, finds them and changes nothing.
    const size_t count = accounts.size();
    server::GuildPeers again(accounts, guilds);
    ASSERT_TRUE(again.seed());
    EXPECT_EQ(accounts.size(), count);
    EXPECT_EQ(again.applicant(), peers.applicant());
    EXPECT_EQ(guilds.members(boss).size(), 2u);

    // Their own guild is no guild to apply to; a player's guild by approval gets the application.
    auto open_to_all = [this](std::string nick, uint32_t type = 1) {
        create_guild_req req = guild_request(std::move(nick), type);
        req.least_exp = 0;
        return req;
    };
    peers.founded(boss);
    ASSERT_EQ(guilds.create(pids[0], open_to_all("绿叶会")).error, 0u);
    peers.founded(pids[0]);
    EXPECT_EQ(guilds.applications(pids[0]).p_pids, std::vector<uint64_t>{peers.applicant()});
    EXPECT_EQ(pushes.back(), std::make_pair(pids[0], uint32_t(guild_applicant_nt::id)));
    // A guild of free join takes him at once; in a guild, he applies nowhere else.
    ASSERT_EQ(guilds.create(pids[1], open_to_all("白云会", 0)).error, 0u);
    peers.founded(pids[1]);
    EXPECT_EQ(accounts.find(peers.applicant())->social.gid, pids[1]);
    ASSERT_EQ(guilds.create(pids[2], open_to_all("红花会")).error, 0u);
    peers.founded(pids[2]);
    EXPECT_TRUE(guilds.applications(pids[2]).p_pids.empty());
}

}  // namespace
