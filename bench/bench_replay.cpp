// Replays on the shipped versus map with the shipped data: a 5-minute battle (summons on both sides,
// monsters entering every 2 s, positions every 200 ms, hits every 500 ms, SP every second) made into a
// replay file and played through the battle's handlers as fast as the frames go, and the cost of
// recording the same battle live, as a share of the live frame.
//
// replay_playback: each frame runs G seconds of battle (the time scale is G x 45); reports battle seconds
// per real second and the memory the playback holds (the unpacked record and the file).
// live_frame: the battle's frames arrive on a session and are dispatched in 45-fps frames, with and
// without the recorder open; reports the recorder's share of the live frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/BattlePrefabs.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/ReplayFormat.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/HeroSD.h"
#include "core/data/dbconfig.h"
#include "core/net/NetSession.h"
#include "core/net/Transport.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "match/BattleReview.h"

namespace {

namespace fs = std::filesystem;

// Scripts one fixed battle as a list of timed protocol messages and times two ways of running it.
// Battle() builds the list; for playback, Records() turns it into the record stream, which is
// written to disk, packed and opened by name, while the live run puts a header on each message and
// feeds it to a session. Both runs play on a Board, whose constructor has to come first because it
// creates the BattleReview that they reach through BattleReview::inst. Start() then gives every
// iteration a new scene in the same world, outside the measured time.
constexpr double kBattleSeconds = 300;
constexpr double kFrame = 1.0 / 45;
constexpr uint64_t kOwn = 1001, kOther = 2002;
// The sid given to every monster. It equals kOwn only in value: that one is a player's pid, so
// changing either leaves the other alone.
constexpr int kMonster = 1001;

// One server message of the script: at_ms counts from the start of the battle, and body is the
// encoded payload without the id and length, which each benchmark adds in its own form.
struct Frame {
    uint32_t at_ms;
    uint32_t id;
    std::vector<uint8_t> body;
};

// Serialises a message through its proto::write overload into a buffer of the session's largest
// body size, then copies only the mSeek bytes written, so the vector's size is the true body
// length.
template <typename R>
std::vector<uint8_t> encode(const R& r) {
    ByteStream s(NetSession::kBodyLimit);
    proto::write(s, r);
    return std::vector<uint8_t>(s.mBuff, s.mBuff + s.mSeek);
}

// The frames of the battle, in order.
std::vector<Frame> Battle() {
    std::vector<Frame> out;
    std::vector<uint32_t> heroes{1, 2, 3, 4, 7};
    uint32_t eid = 100;
    std::vector<uint32_t> hero_ids[2];
    // Summons alternate between the sides, and i / 2 picks the hero and the cell, so both sides
    // fill the same 5 rows of 3. For i = 7: side 1, heroes[3] = 4, row 1, column 0, eid 108, at
    // 4000 ms.
    for (int i = 0; i < 30; ++i) {
        Protocal::battle_rand_hero_req::res r;
        const int side = i % 2;
        r.pid = side == 0 ? kOwn : kOther;
        r.sid = heroes[size_t(i / 2) % heroes.size()];
        r.eid = ++eid;
        r.row = uint32_t(i / 2) / 3;
        r.col = uint32_t(i / 2) % 3;
        r.sp = 100;
        r.rand_hero_spneed = 20;
        hero_ids[side].push_back(r.eid);
        out.push_back({uint32_t(500 + i * 500), 33, encode(r)});
    }
    // A monster still alive in the script. Each side's list is in order of entry, so its front is
    // the oldest one and takes the hits.
    struct Walker {
        uint32_t eid;
        uint32_t born_ms;
        uint32_t hp;
    };
    std::vector<Walker> walking[2];
    // Monster ids start at 10001, clear of the summons' 101 to 130.
    uint32_t monster_id = 10000;
    for (uint32_t t = 0; t <= uint32_t(kBattleSeconds * 1000); t += 100) {
        // The entry comes before the position block of the same tick, so a new monster is already
        // in walking and is reported at position 0 in that tick.
        if (t % 2000 == 0) {
            Protocal::battle_monster_enter r;
            r.eid = ++monster_id;
            r.eid_o = ++monster_id;
            r.sid = kMonster;
            r.hp = 100;
            r.mspeed = 1.0f;
            walking[0].push_back({r.eid, t, 100});
            walking[1].push_back({r.eid_o, t, 100});
            out.push_back({t, 25, encode(r)});
        }
        if (t % 200 == 0) {
            Protocal::battle_monster_sync_pos r;
            // A position is the monster's age in ms divided by 10: born at 2000, it is sent as 100
            // at 3000.
            for (const auto& side : walking)
                for (const Walker& w : side) r.monsters.push_back({w.eid, (t - w.born_ms) / 10});
            out.push_back({t, 26, encode(r)});
        }
        // Hits wait until 16 s because the last summon is at 15 s, so every attacker in hero_ids
        // is on the board by then.
        if (t % 500 == 0 && t >= 16000)
            for (int side = 0; side < 2; ++side) {
                // A monster dies every 1.5 s of hits but a new one enters only every 2 s, so the
                // backlog of the first 16 s runs out after about a minute and a side can then have
                // nothing to hit.
                if (walking[side].empty()) continue;
                Walker& w = walking[side].front();
                // Clamped because hp is unsigned: 100 goes to 60, 20, then 0 on the third hit,
                // where 20 - 40 would wrap. The killing hit also carries sp and removes the
                // monster from later position messages.
                w.hp = w.hp > 40 ? w.hp - 40 : 0;
                Protocal::battle_atk r;
                // The attacker rotates through the side's 15 heroes, one step every 500 ms: at
                // 16000, 32 % 15 = 2 picks the third.
                r.atker = hero_ids[side][(t / 500) % hero_ids[side].size()];
                r.hurtc = 1;
                r.hits.push_back({w.eid, w.hp, 40, 1, 0, w.hp == 0 ? 5u : 0u});
                if (w.hp == 0) r.sp = 100;
                out.push_back({t, 35, encode(r)});
                if (w.hp == 0) walking[side].erase(walking[side].begin());
            }
        if (t % 1000 == 0 && t >= 16000) {
            Protocal::battle_sp_add_nt r;
            r.from_eid = hero_ids[0][0];
            r.number = 1;
            r.sp = 100;
            out.push_back({t, 40, encode(r)});
        }
    }
    // The summons were all appended ahead of the timed loop, so the list needs sorting. Stability
    // keeps the order within one ms, so that a monster's entry still precedes its first position
    // and hit.
    std::stable_sort(out.begin(), out.end(), [](const Frame& a, const Frame& b) { return a.at_ms < b.at_ms; });
    return out;
}

// The records of the battle, as the recorder writes them.
std::vector<uint8_t> Records(const std::vector<Frame>& frames) {
    std::vector<uint8_t> out;
    uint32_t last = 0;
    for (const Frame& f : frames) {
        // Each record stores the time since the previous one, not the absolute time. The input
        // must be sorted, or the unsigned difference would wrap to a huge delay.
        replay::Append(out, f.at_ms - last, f.id, f.body);
        last = f.at_ms;
    }
    return out;
}

// A connection that takes every byte and never receives.
class Sink : public net::Transport {
public:
    net::IoResult send(const uint8_t*, size_t len) override { return net::IoResult::moved(len); }
    // With nothing ever received from the transport, the only incoming bytes are those a benchmark
    // passes to Feed.
    net::IoResult recv(uint8_t*, size_t) override { return net::IoResult::blocked(0); }
};

// The world with the shipped data, the versus map's board started against kOther, and the recorder.
class Board {
public:
    // The folder name carries the process id, so two runs at once keep separate prefs.
    Board() : dir_(fs::temp_directory_path() / ("td-bench-replay-" + std::to_string(::getpid()))) {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        fs::create_directories(dir_);
        world_.prefs().open(dir_ / "prefs.json");
        auto& resources = world_.service<engine::Resources>();
        dbconfig::Register(resources);
        resources.instantiate(dbconfig::kTemplate);
        RegisterBattlePrefabs(world_.service<engine::Prefabs>());
        resources.instantiate("CommonEff");
        auto* game = world_.create("GameMain")->add_component<GameMain>();
        game->set_enabled(false);
        // Blank sprites take the place of the star pictures; index 0 holds "ui/star/1".
        for (int i = 1; i <= 7; ++i)
            game->mAllStarsSprite.push_back(resources.register_asset("ui/star/" + std::to_string(i), engine::Sprite{}));
        // The same pid as in Start()'s entry and in the script's side 0 summons, so the logged-in
        // player owns that side.
        UILogin::loginRes.pid = kOwn;
        BattleReview::Create();
        session_ = world_.create("net")->add_component<NetSession>();
        session_->AttachTransport(std::make_unique<Sink>());
        world_.step(0);
    }
    ~Board() {
        // The log sink is global and would otherwise stay silenced after the board is gone.
        engine::Log::set_sink({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A fresh board on the map.
    bool Start() {
        // The scene of the previous iteration is removed first, with a step of zero length before
        // the new map is made.
        if (scenesManager* old = scenesManager::inst) world_.destroy(old->game_object());
        world_.step(0);
        engine::GameObject* root = world_.service<engine::Prefabs>().instantiate("levelmap/pvp_meadow");
        scenesManager* scene = root ? root->get_component<scenesManager>() : nullptr;
        if (!scene) return false;
        Protocal::battle_enter_req::res entry;
        entry.pid = kOwn;
        entry.o_puid = kOther;
        entry.sp = 100;
        scene->Init(entry);
        world_.step(kFrame);
        return true;
    }

    engine::World& world() { return world_; }
    NetSession& session() { return *session_; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    engine::World world_;
    NetSession* session_ = nullptr;
};

void BM_ReplayPlayback(benchmark::State& state) {
    // The argument is in tenths of a second: 1 means 0.1 s of battle per frame (time scale 4.5),
    // 10 means 1 s (time scale 45).
    const double game_per_frame = double(state.range(0)) / 10.0;
    Board board;
    const std::vector<uint8_t> records = Records(Battle());
    const fs::path file = BattleReview::ReplayDir() / "1001_1.brv";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(records.data()), std::streamsize(records.size()));
    }
    Util::ZipFileForVideo(file);
    // Read after the packing, so this is the packed size, while record_KiB below is the size
    // before it.
    const double file_kib = double(fs::file_size(file)) / 1024.0;
    BattleReview* review = BattleReview::inst;
    double seconds = 0;
    size_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!board.Start()) {
            state.SkipWithError("the versus map could not be made");
            return;
        }
        board.world().clock().set_time_scale(game_per_frame / kFrame);
        state.ResumeTiming();
        // The clock starts before PlayReview, so opening the replay counts towards the playback
        // time as well as the frames.
        const auto start = std::chrono::steady_clock::now();
        if (review->PlayReview("1001_1.brv") != BattleReview::kPlaying) {
            state.SkipWithError("the replay does not play");
            return;
        }
        while (review->bplaying) {
            board.world().step(kFrame);
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double runs = double(state.iterations());
    // Battle time over real time: 3 runs of 300 s played in 1.5 s in total give 600.
    state.counters["battle_s_per_real_s"] = seconds > 0 ? kBattleSeconds * runs / seconds : 0;
    state.counters["frames"] = runs > 0 ? double(frames) / runs : 0;
    state.counters["record_KiB"] = double(records.size()) / 1024.0;
    state.counters["file_KiB"] = file_kib;
}

void BM_LiveFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    Board board;
    const std::vector<Frame> battle = Battle();
    std::vector<std::vector<uint8_t>> wire;  // each frame's bytes
    for (const Frame& f : battle) {
        // The header is the id and then the body length, two bytes each, low byte first: id 35
        // with a 300-byte body starts 35, 0, 44, 1. The bytes are built ahead of the loop to keep
        // encoding out of the measured frames.
        std::vector<uint8_t> bytes{uint8_t(f.id), uint8_t(f.id >> 8), uint8_t(f.body.size()), uint8_t(f.body.size() >> 8)};
        bytes.insert(bytes.end(), f.body.begin(), f.body.end());
        wire.push_back(std::move(bytes));
    }
    BattleReview* review = BattleReview::inst;
    // The time spent in the recorder, measured around the session's frame tap.
    double in_recorder = 0;
    const NetSession::frame_tap_t recorder = NetSession::mFrameTap;
    // Installed with recording on or off, so both cases carry the same cost of reading the clock
    // and their frame times can be compared.
    NetSession::mFrameTap = [&in_recorder, recorder](ByteStream& body, uint32_t msgid, uint32_t msgsize) {
        const auto t0 = std::chrono::steady_clock::now();
        recorder(body, msgid, msgsize);
        in_recorder += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double seconds = 0;
    size_t game_frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!board.Start()) {
            state.SkipWithError("the versus map could not be made");
            return;
        }
        if (recording) review->BeginRecord(0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        size_t next = 0;
        for (double t = 0; t <= kBattleSeconds; t += kFrame) {
            // A message is fed in the first frame at or after its time: one due at 500 ms waits
            // for the frame at 511 ms, as the one before is at 488 ms. Feeding before DispatchMsg
            // lets it be handled in that same frame.
            while (next < battle.size() && battle[next].at_ms <= uint32_t(t * 1000)) {
                board.session().Feed(wire[next].data(), wire[next].size());
                ++next;
            }
            board.session().DispatchMsg();
            board.world().step(kFrame);
            ++game_frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Ending the record is kept out of both the benchmark's timer and the sum in seconds.
        state.PauseTiming();
        review->EndRecord();
        state.ResumeTiming();
    }
    // The wrapper holds a reference to in_recorder, a local of this function, so the recorder's
    // own tap goes back in its place.
    NetSession::mFrameTap = recorder;
    state.counters["frame_us"] = game_frames ? seconds * 1e6 / double(game_frames) : 0;
    state.counters["recorder_us_per_frame"] = game_frames ? in_recorder * 1e6 / double(game_frames) : 0;
    state.counters["recorder_share"] = seconds > 0 ? in_recorder / seconds : 0;
    state.counters["frames_received"] = double(battle.size());
}

// Each iteration is a whole battle, so the count is fixed at 3 and not left to the library to
// choose.
BENCHMARK(BM_ReplayPlayback)->Name("replay_playback")->ArgName("G_x10")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveFrame)->Name("live_frame")->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
