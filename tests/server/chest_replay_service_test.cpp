// The stand-in's chest slots (unlock timers in real time, opening, the seed chest) and its replays
// (fetched from the owner's client in pieces, kept, served to others in pieces).
#include <gtest/gtest.h>

#include <optional>

#include "core/data/dbconfig.h"
#include "core/protocol/AllMessages.h"
#include "engine/log.h"
#include "server/ChestService.h"
#include "server/StandIn.h"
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
        ASSERT_EQ(res.rewards.heros.size(), 1u);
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
    EXPECT_EQ(chests.open(pid, 3, 0).error, 9u) << "shop chests are not sold here";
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
    // The owner's client answers each piece request from its file.
    for (int pieces = 0; pieces < 10; ++pieces) {
        const auto req = await<transfer_video_req>(owner, transfer_video_req::id);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->fight_times, 37u);
        transfer_video_res res;
        res.fight_times = req->fight_times;
        res.offset = req->offset;
        const size_t n = std::min<size_t>(req->length, file.size() - req->offset);
        res.data.assign(file.begin() + req->offset, file.begin() + ptrdiff_t(req->offset + n));
        res.file_length = uint32_t(file.size());
        owner.send(transfer_video_res::id, res);
        if (req->offset + n == file.size()) break;
    }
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

}  // namespace
