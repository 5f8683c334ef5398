// The stand-in's chest slots (unlock timers in real time, opening, the seed chest) and its replays
// (fetched from the owner's client in pieces, kept, served to others in pieces).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "core/data/dbconfig.h"
#include "core/protocol/AllMessages.h"
#include "engine/log.h"
#include "server/ChestService.h"
#include "server/KeptReplays.h"
#include "server/StandIn.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using namespace Protocal;
using testsupport::Bytes;

// ---- chests, by the service's answers with a hand-set clock ----

class ChestServiceTest : public testing::Test {
protected:
    ChestServiceTest()
        : accounts({std::nullopt, dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          chests(accounts, dbconfig::DefaultDir(), [this] { return clock; }) {
        accounts.load();
        accounts.create("u1", "箱子");
        pid = accounts.find("u1")->pid;
    }
    const server::Account& account() { return *accounts.find(pid); }
    void put(size_t slot, uint32_t sid, uint64_t opentime = 0) {
        accounts.update(pid, [&](server::Account& a) { a.tboxs[slot] = {sid, opentime}; });
    }

    engine::LogCapture log;
    uint64_t clock = 1'700'000'000;
    server::Accounts accounts;
    server::ChestService chests;
    uint64_t pid = 0;
};

TEST_F(ChestServiceTest, UnlockStartsTheTimerOnceAndRefusesWhatCannotUnlock) {
    put(1, 2);  // an iron chest, 28800 s
    struct Case {
        uint64_t pid;
        uint32_t boxidx;
        uint32_t error;
    };
    for (const Case c : {Case{0, 1, 1}, Case{999, 1, 2}, Case{pid, 2, 3}, Case{pid, 7, 3}})
        EXPECT_EQ(chests.unlock(c.pid, c.boxidx).error, c.error) << c.pid << " " << c.boxidx;
    put(3, 9999);
    EXPECT_EQ(chests.unlock(pid, 3).error, 4u);

    const auto first = chests.unlock(pid, 1);
    EXPECT_EQ(first.error, 0u);
    EXPECT_EQ(first.boxidx, 1u);
    EXPECT_EQ(first.opent, clock);
    clock += 100;
    EXPECT_EQ(chests.unlock(pid, 1).opent, clock - 100) << "a running timer is kept";
    EXPECT_EQ(account().tboxs[1].opentime, clock - 100);
}

TEST_F(ChestServiceTest, ASlotChestOpensOnceItsTimeHasRunInRealTime) {
    put(0, 1);  // a wooden chest, 10800 s
    const uint32_t coins = account().coin;
    EXPECT_EQ(chests.open(pid, 1, 0).error, 4u) << "not unlocked";
    chests.unlock(pid, 0);
    struct Step {
        int64_t advance;
        uint32_t error;
    };
    // The clock goes back before the start, then forward to the end of the timer.
    for (const Step s : {Step{10799, 4}, Step{-20000, 4}, Step{20001, 0}}) {
        clock = uint64_t(int64_t(clock) + s.advance);
        const auto res = chests.open(pid, 1, 0);
        ASSERT_EQ(res.error, s.error) << s.advance;
        if (res.error) continue;
        EXPECT_EQ(res.from, 1u);
        EXPECT_EQ(res.boxidx, 0u);
        EXPECT_GT(res.rewards.coins, 0u);
        EXPECT_EQ(res.rewards.curCoins, coins + res.rewards.coins);
        EXPECT_EQ(account().coin, res.rewards.curCoins);
        // Cards of each of the chest's three qualities, each for another owned hero, and its keys.
        EXPECT_EQ(res.rewards.heros.size(), std::min<size_t>(3, account().heros.size()));
        EXPECT_EQ(res.rewards.diamond, 1u) << "a wooden chest's 5% key chance";
        EXPECT_EQ(res.rewards.curDiamond, account().diamond);
        EXPECT_EQ(account().tboxs[0].sid, 0u) << "the slot is empty";
    }
    EXPECT_EQ(chests.open(pid, 1, 0).error, 3u) << "opened once";
}

TEST_F(ChestServiceTest, TheSeedChestCostsFortyPoints) {
    accounts.update(pid, [](server::Account& a) { a.pve_points = 30; });
    EXPECT_EQ(chests.open(pid, 2, 0).error, 7u);
    accounts.update(pid, [](server::Account& a) { a.pve_points = 45; });
    const auto res = chests.open(pid, 2, 0);
    EXPECT_EQ(res.error, 0u);
    EXPECT_EQ(res.curCount, 5u);
    EXPECT_EQ(account().pve_points, 5u);
    EXPECT_EQ(res.rewards.coins, 20u) << "the seed chest (5) at level 1, not the wooden one's 40";
    EXPECT_EQ(chests.open(pid, 4, 0).error, 9u) << "a source that is never sent opens nothing";
}

TEST_F(ChestServiceTest, AShortenedTimerStartsEarlySoThatTheClientsCountdownEndsWithIt) {
    // With timers of at most 5 s, a wooden chest (10800 s) starts 10795 s back: the client, which counts
    // the table's time from the start, sees it ready when the server does.
    server::ChestService quick(accounts, dbconfig::DefaultDir(), [this] { return clock; }, 5);
    put(0, 1);
    const auto res = quick.unlock(pid, 0);
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.opent, clock - 10795);
    EXPECT_EQ(quick.open(pid, 1, 0).error, 4u);
    clock += 5;
    EXPECT_EQ(quick.open(pid, 1, 0).error, 0u);
    // A clock too early for the shift still starts at 0 at the earliest (no wrap).
    clock = 100;
    put(1, 1);
    EXPECT_EQ(quick.unlock(pid, 1).opent, 0u + 1) << "0 means not started: the earliest start is 1";
}

// ---- kept replays: the bounds and the state file ----

TEST(KeptReplays, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    for (const Case& c : {Case{{}, ""}, Case{{0x4d}, "TQ=="}, Case{{0x4d, 0x61}, "TWE="}, Case{{0x4d, 0x61, 0x6e}, "TWFu"},
                          Case{{0xff, 0x00, 0xfe, 0x10}, "/wD+EA=="}}) {
        EXPECT_EQ(server::KeptReplays::base64(c.bytes), c.text);
        EXPECT_EQ(server::KeptReplays::unbase64(c.text), c.bytes) << c.text;
    }
    for (const char* bad : {"TQ=", "T===", "TQ=A", "TW!u", "=TWF", "TQ==TWFu"})
        EXPECT_FALSE(server::KeptReplays::unbase64(bad)) << bad;
}

TEST(KeptReplays, TheOldestGoPastTheCountOrTheBytes) {
    server::KeptReplays kept;
    EXPECT_FALSE(kept.keep(1, 1, {})) << "empty";
    EXPECT_FALSE(kept.keep(1, 1, std::vector<uint8_t>(server::KeptReplays::kMaxBytes + 1))) << "too long";
    for (uint32_t n = 1; n <= server::KeptReplays::kMaxReplays + 2; ++n) EXPECT_TRUE(kept.keep(7, n, {uint8_t(n)}));
    EXPECT_EQ(kept.size(), server::KeptReplays::kMaxReplays);
    EXPECT_EQ(kept.find(7, 1), nullptr);
    EXPECT_EQ(kept.find(7, 2), nullptr);
    ASSERT_NE(kept.find(7, 3), nullptr);
    // The same battle again replaces it; a big one pushes the others out by bytes.
    EXPECT_TRUE(kept.keep(7, 3, {9, 9}));
    EXPECT_EQ(*kept.find(7, 3), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(kept.size(), server::KeptReplays::kMaxReplays);
    EXPECT_TRUE(kept.keep(8, 1, std::vector<uint8_t>(server::KeptReplays::kMaxBytes - 1)));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.bytes(), server::KeptReplays::kMaxBytes - 1);
}

TEST(KeptReplays, AreSavedWithTheAccountsAndReadBack) {
    engine::LogCapture log;
    engine_test::TempDir dir;
    const auto file = dir.path() / "state.json";
    const std::vector<uint8_t> replay{0x50, 0x4b, 3, 4, 0, 255, 128};
    {
        server::Accounts accounts({file, dbconfig::DefaultDir(), std::nullopt, {}, nullptr});
        ASSERT_TRUE(accounts.load());
        accounts.create("u1", "回放");
        ASSERT_TRUE(accounts.keep_replay(accounts.find("u1")->pid, 37, replay));
    }
    server::Accounts again({file, dbconfig::DefaultDir(), std::nullopt, {}, nullptr});
    ASSERT_TRUE(again.load());
    ASSERT_NE(again.find("u1"), nullptr);
    const auto* kept = again.replays().find(again.find("u1")->pid, 37);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, replay);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // A replay that is not base64 makes the file damaged: refused, not overwritten.
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string good = server::KeptReplays::base64(replay);
    ASSERT_NE(text.find(good), std::string::npos);
    text.replace(text.find(good), good.size(), "!!!!");
    { std::ofstream(file) << text; }
    server::Accounts damaged({file, dbconfig::DefaultDir(), std::nullopt, {}, nullptr});
    EXPECT_FALSE(damaged.load());
}

// ---- replays, over loopback ----

struct Peer {
    explicit Peer(uint16_t port) : raw(port) {}
    testsupport::RawClient raw;
    std::vector<std::pair<uint16_t, Bytes>> got;
    template <typename T>
    void send(uint16_t id, const T& r) {
        raw.write(testsupport::frame(id, testsupport::encode([&](ByteStream& out) { proto::write(out, r); })));
    }
};

class ReplayServiceTest : public testing::Test {
protected:
    void SetUp() override {
        server::StandInOptions o;
        o.port = 0;
        stand_in = std::make_unique<server::StandIn>(o);
        ASSERT_TRUE(stand_in->start());
    }
    template <typename T>
    std::optional<T> await(Peer& p, uint16_t id) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            stand_in->poll();
            p.raw.drain();
            while (auto f = p.raw.next_frame()) p.got.push_back(std::move(*f));
            for (auto it = p.got.begin(); it != p.got.end(); ++it)
                if (it->first == id) {
                    ByteStream in(it->second);
                    T r = proto::read<T>(in);
                    p.got.erase(it);
                    return r;
                }
            ::usleep(300);
        }
        return std::nullopt;
    }
    uint64_t log_in(Peer& p, const std::string& uid) {
        stand_in->accounts().create(uid, uid);
        login req;
        req.an = uid;
        p.send(login::id, req);
        const auto res = await<login::res>(p, login::res::id);
        return res ? res->pid : 0;
    }
    // The owner's client answers each piece request (ask_id) of battle fight_times from its file, on
    // ask_id + 1, until the whole file went out; false when a request did not come.
    bool answer_pieces(Peer& owner, const Bytes& file, uint32_t fight_times, uint16_t ask_id) {
        for (;;) {
            const auto req = await<transfer_video_req>(owner, ask_id);
            if (!req) return false;
            EXPECT_EQ(req->fight_times, fight_times);
            transfer_video_res res;
            res.fight_times = req->fight_times;
            res.offset = req->offset;
            const size_t n = std::min<size_t>(req->length, file.size() - req->offset);
            res.data.assign(file.begin() + req->offset, file.begin() + ptrdiff_t(req->offset + n));
            res.file_length = uint32_t(file.size());
            owner.send(uint16_t(ask_id + 1), res);
            if (req->offset + n == file.size()) return true;
        }
    }

    engine::LogCapture log;
    std::unique_ptr<server::StandIn> stand_in;
};

TEST_F(ReplayServiceTest, AReplayIsFetchedFromItsOwnerKeptAndServedInPieces) {
    Peer owner(stand_in->logic().port()), viewer(stand_in->logic().port());
    const uint64_t owner_pid = log_in(owner, "owner");
    ASSERT_NE(log_in(viewer, "viewer"), 0u);
    Bytes file(40000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 13);

    download_video_req ask;
    ask.pid = owner_pid;
    ask.fight_times = 37;
    viewer.send(download_video_req::id, ask);
    ASSERT_TRUE(answer_pieces(owner, file, 37, transfer_video_req::id));
    Bytes got;
    for (;;) {
        const auto piece = await<download_video_res>(viewer, download_video_res::id);
        ASSERT_TRUE(piece);
        ASSERT_EQ(piece->stat, 0u);
        EXPECT_EQ(piece->total, file.size());
        got.insert(got.end(), piece->data.begin(), piece->data.end());
        if (got.size() >= file.size()) break;
        ask.offset = uint32_t(got.size());
        viewer.send(download_video_req::id, ask);
    }
    EXPECT_EQ(got, file);
    ASSERT_NE(stand_in->replays().kept(owner_pid, 37), nullptr);

    // Another player's replay that nobody keeps and whose owner is away.
    ask.pid = 424242;
    ask.offset = 0;
    viewer.send(download_video_req::id, ask);
    const auto missing = await<download_video_res>(viewer, download_video_res::id);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->stat, server::ReplayService::kNotFound);
}

// After a live battle the stand-in asks the player's client for its replay (156, answered on 157) and
// keeps it for others; an owner that never answers is given up on.
TEST_F(ReplayServiceTest, AfterABattleTheReplayIsAskedForKeptAndServed) {
    Peer owner(stand_in->logic().port()), viewer(stand_in->logic().port());
    const uint64_t owner_pid = log_in(owner, "owner");
    ASSERT_NE(log_in(viewer, "viewer"), 0u);
    Bytes file(20000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7);

    server::ReplayService& replays = stand_in->replays();
    replays.after_battle(owner_pid, 5, 2);  // the random arena keeps no replay
    replays.after_battle(owner_pid, 6, 0);
    stand_in->advance(server::ReplayService::kAskDelay / 2);
    EXPECT_EQ(replays.fetching(), 0u) << "asked only after the delay";
    stand_in->advance(server::ReplayService::kAskDelay);
    EXPECT_EQ(replays.fetching(), 1u);
    ASSERT_TRUE(answer_pieces(owner, file, 6, transfer_video_req::alt_ids[0]));
    for (int i = 0; i < 200 && !replays.kept(owner_pid, 6); ++i) {
        stand_in->poll();
        ::usleep(500);
    }
    ASSERT_NE(replays.kept(owner_pid, 6), nullptr);
    EXPECT_EQ(*replays.kept(owner_pid, 6), file);
    EXPECT_EQ(replays.kept(owner_pid, 5), nullptr);

    // The viewer downloads it without the owner being asked again.
    download_video_req ask;
    ask.pid = owner_pid;
    ask.fight_times = 6;
    viewer.send(download_video_req::id, ask);
    const auto piece = await<download_video_res>(viewer, download_video_res::id);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->stat, 0u);
    EXPECT_EQ(piece->total, file.size());
    EXPECT_EQ(piece->data.size(), size_t(server::ReplayService::kPiece));

    // A battle whose replay the owner never sends: it is asked again while no piece came, and the
    // waiting viewer hears kNotFound once the service gives up.
    replays.after_battle(owner_pid, 7, 0);
    stand_in->advance(server::ReplayService::kAskDelay * 2);
    ASSERT_TRUE(await<transfer_video_req>(owner, transfer_video_req::alt_ids[0]));
    ask.fight_times = 7;
    viewer.send(download_video_req::id, ask);
    for (int i = 0; i < 50; ++i) {
        stand_in->poll();
        ::usleep(200);
    }
    stand_in->advance(server::ReplayService::kFetchPatience + 1);
    EXPECT_EQ(replays.fetching(), 1u) << "a replay not written yet is waited for longer";
    ASSERT_TRUE(await<transfer_video_req>(owner, transfer_video_req::alt_ids[0])) << "asked again";
    stand_in->advance(server::ReplayService::kFirstPiecePatience);
    EXPECT_EQ(replays.fetching(), 0u);
    const auto gone = await<download_video_res>(viewer, download_video_res::id);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->stat, server::ReplayService::kNotFound);
}

}  // namespace
