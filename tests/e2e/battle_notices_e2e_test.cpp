// End to end, the battle's notices: a real td-server (short battles, a fixed seed) and the client in this
// process, started as td-client starts headless, with its headless player staying in a versus battle
// against the bot until the battle ends. Every frame the sessions receive is counted by message id before
// its handler runs; none may lack a handler or throw in it. Twice during the battle the client asks the
// battle server for the battle's state (the restore request): its answer, seen before the client applies
// it, must match the client's board: the heroes of both sides with their kinds, stars and stand positions,
// the monsters on both paths with their HP, and the own SP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/HeadlessPlayer.h"
#include "app/StartScenes.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/data/dbconfig.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "server/Accounts.h"
#include "tests/app/app_fixture.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;
using Restore = Protocal::battle_restore_req::res;

constexpr const char* kUid = "6101";

// Notices that the client leaves without a handler on purpose: 36 (a buff begins) is only shown by the
// attack that carries its effect.
const std::set<uint32_t> kNoHandler{36};

class Bridge : public channel {
public:
    explicit Bridge(int port) : port_(port) {}
    int getServerPort() override { return port_; }
    void init() override { mbInitCmpt = true; }
    void login() override { uid(kUid); }

private:
    int port_;
};

// What one side's board holds, in the restore answer's terms, sorted.
struct Board {
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>> heroes;  // eid, sid, stars, row, col
    std::vector<std::pair<uint32_t, uint32_t>> monsters;                               // eid, hp

    friend bool operator==(const Board&, const Board&) = default;
};

std::string describe(const Board& b) {
    std::ostringstream out;
    out << "heroes";
    for (const auto& [eid, sid, stars, row, col] : b.heroes)
        out << " " << eid << ":" << sid << "*" << stars << "@" << row << "," << col;
    out << "; monsters";
    for (const auto& [eid, hp] : b.monsters) out << " " << eid << ":" << hp;
    return out.str();
}

Board server_board(const Restore::player& p) {
    Board b;
    for (const auto& h : p.hero_entities) b.heroes.emplace_back(h.eid, h.sid, h.stars, h.row, h.col);
    for (const auto& m : p.monsters) b.monsters.emplace_back(m.eid, m.hp);
    std::sort(b.heroes.begin(), b.heroes.end());
    std::sort(b.monsters.begin(), b.monsters.end());
    return b;
}

// The client's board of a side (0 own, 1 other): the living entities.
Board client_board(const scenesManager& scene, int side) {
    Board b;
    for (const auto& e : scene.mAllEntities) {
        if (e->death || e->teamIdx != side) continue;
        if (e->IsHero()) {
            const auto& h = static_cast<const scenesManager::Hero&>(*e);
            b.heroes.emplace_back(h.id, uint32_t(h.sid), uint32_t(h.stars), uint32_t(h.row), uint32_t(h.col));
        } else {
            const auto& m = static_cast<const scenesManager::Monster&>(*e);
            b.monsters.emplace_back(m.id, uint32_t(m.mCurHp()));
        }
    }
    std::sort(b.heroes.begin(), b.heroes.end());
    std::sort(b.monsters.begin(), b.monsters.end());
    return b;
}

// Every frame counted by id, with those that found no handler; the restore answers compared with the
// board. Installed as the sessions' frame tap in front of the replay recorder's.
//
// An attack's hits apply when its projectile lands, after the hero's fire time and the flight: until
// then the server's HP of a monster is ahead of the client's. The hits of every attack notice are kept
// as pending until the client's HP of the monster is down to them (or the monster is gone); a hit
// still pending after kHitLimit seconds of the client's frame clock was lost (a loaded machine slows
// that clock with the client: each frame moves it by at most a tenth of a second). A restore answer may
// differ from the board only by
// pending hits.
struct Tally {
    static constexpr double kHitLimit = 5;

    struct Pending {
        uint32_t hp = 0;
        double since = 0;
    };

    std::map<uint32_t, int> seen, unhandled;
    std::map<uint32_t, std::vector<Pending>> pending;  // by monster
    int compared = 0;
    std::vector<std::string> mismatches, lost;
    double clock = 0;  // the client's frame clock, set before each frame

    void frame(ByteStream& body, uint32_t msgid) {
        ++seen[msgid];
        if (!NetSession::mMsgL[msgid] && !kNoHandler.count(msgid)) ++unhandled[msgid];
        if (msgid == Protocal::battle_atk::id) {
            const auto atk = proto::read<Protocal::battle_atk>(body);
            for (const auto& h : atk.hits) pending[h.eid].push_back({h.hp, clock});
            return;
        }
        if (msgid != Restore::id || !scenesManager::inst) return;
        const auto res = proto::read<Restore>(body);
        if (res.result != 2) return;
        ++compared;
        settle();
        const scenesManager& scene = *scenesManager::inst;
        compare("own side", client_board(scene, 0), server_board(res.player1));
        compare("other side", client_board(scene, 1), server_board(res.player2));
        if (SpCollect::mCurSp != res.player1.sp)
            mismatches.push_back("sp: client " + std::to_string(SpCollect::mCurSp) + " | server " + std::to_string(res.player1.sp));
    }

    // Once per frame: the hits the client has applied leave the pending ones.
    void settle() {
        const scenesManager* scene = scenesManager::inst;
        for (auto it = pending.begin(); it != pending.end();) {
            const scenesManager::Entity* e = scene ? scene->findEntity(it->first) : nullptr;
            const bool gone = !e || e->death || !e->IsMonster();
            auto& hits = it->second;
            std::erase_if(hits, [&](const Pending& p) {
                if (gone || static_cast<const scenesManager::Monster*>(e)->mCurHp() <= int(p.hp)) return true;
                if (clock - p.since < kHitLimit) return false;
                lost.push_back("the hit on monster " + std::to_string(it->first) + " to HP " + std::to_string(p.hp) +
                               " was never applied");
                return true;
            });
            it = hits.empty() ? pending.erase(it) : std::next(it);
        }
    }

    // The lowest HP that the pending hits of a monster will leave it at (none without).
    std::optional<uint32_t> pending_hp(uint32_t eid) const {
        const auto it = pending.find(eid);
        if (it == pending.end() || it->second.empty()) return std::nullopt;
        uint32_t low = it->second.front().hp;
        for (const auto& p : it->second) low = std::min(low, p.hp);
        return low;
    }

    void compare(const std::string& side, const Board& client, const Board& server) {
        if (client.heroes != server.heroes)
            mismatches.push_back(side + " heroes: client " + describe(client) + " | server " + describe(server));
        std::map<uint32_t, uint32_t> here(client.monsters.begin(), client.monsters.end());
        std::map<uint32_t, uint32_t> there(server.monsters.begin(), server.monsters.end());
        for (const auto& [eid, hp] : here) {
            const auto it = there.find(eid);
            const uint32_t want = it == there.end() ? 0 : it->second;  // killed there
            if (hp == want && it != there.end()) continue;
            const auto landing = pending_hp(eid);
            if (landing && *landing <= want) continue;  // an attack in flight brings it there
            mismatches.push_back(side + ": monster " + std::to_string(eid) + " has HP " + std::to_string(hp) + " here, " +
                                 (it == there.end() ? "is gone" : "HP " + std::to_string(want)) + " on the server" +
                                 (landing ? ", a hit in flight to " + std::to_string(*landing) : ""));
        }
        for (const auto& [eid, hp] : there)
            if (!here.count(eid)) mismatches.push_back(side + ": monster " + std::to_string(eid) + " is missing here");
    }
};

struct CountingTap {
    Tally* tally;
    NetSession::frame_tap_t inner;
    void operator()(ByteStream& body, uint32_t msgid, uint32_t msgsize) {
        const int cursor = body.mSeek;
        try {
            tally->frame(body, msgid);
        } catch (const std::exception& e) {
            tally->mismatches.push_back("message " + std::to_string(msgid) + " cannot be read: " + e.what());
        }
        body.mSeek = cursor;
        if (inner) inner(body, msgid, msgsize);
    }
};

class BattleNotices : public e2e::EndToEnd {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            e2e::seed_player(state_file(), kUid, "试玩者", [](server::Account& a) { a.novice_guild = 1; }));
        ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.5"})) << server_->stderr_text();

        app_test::reset_statics();
        previous_sink_ = engine::Log::set_sink([this](engine::LogLevel level, std::string_view text) {
            lines_.emplace_back(text);
            if (level == engine::LogLevel::Exception) exceptions_.emplace_back(text);
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
        world_ = std::make_unique<engine::World>();
        world_->service<engine::Platform>().random().seed(1);
        std::filesystem::create_directories(dir_.path() / "client");
        world_->service<engine::Platform>().set_data_dir(dir_.path() / "client");
        world_->prefs().open(dir_.path() / "client" / engine::Prefs::kFileName);
        const int port = port_;
        StartScenes::Register(*world_, [port](engine::GameObject& o) {
            o.add_component<Bridge>(port)->cur_config.serversHost = "127.0.0.1";
        });
        world_->service<engine::Scenes>().load_scene_async(StartScenes::kSplash);
        world_->service<engine::Platform>().set_paused(false);
    }
    // The headless player's game: 0 versus, 1 co-op; it stays in the battle.
    void play(uint32_t game) { player_.emplace(*world_, HeadlessPlayer::Script{true, std::nullopt, game}); }
    void TearDown() override {
        player_.reset();
        if (world_) {
            world_->destroy_scene_objects();
            world_->step(0);
            world_.reset();
        }
        NetSession::mFrameTap = nullptr;
        if (HasFailure())
            for (const auto& l : lines_) std::fprintf(stderr, "  | %s\n", l.c_str());
        engine::Log::set_sink(std::move(previous_sink_));  // also when there was none: this one dies with the test
        app_test::reset_statics();
    }

    // One frame of real time: the tap kept in front, the headless player, the world.
    void frame() {
        if (!NetSession::mFrameTap.target<CountingTap>())
            NetSession::mFrameTap = CountingTap{&tally_, std::move(NetSession::mFrameTap)};
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::min(0.1, std::chrono::duration<double>(now - last_).count());
        last_ = now;
        tally_.clock = clock();
        player_->frame();
        world_->step(dt);
        tally_.settle();
        server_->stderr_text();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The client's frame clock: real time, but at most a tenth of a second a frame, so that a loaded
    // machine slows it down with the client instead of running out the waits below.
    double clock() const { return world_->clock().realtime_since_startup(); }
    // Frames until `done`; false after `limit` of the frame clock.
    bool run_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        const double until = clock() + double(limit.count());
        while (!done()) {
            if (clock() > until) return false;
            frame();
        }
        return true;
    }
    bool logged(std::string_view text) const {
        for (const auto& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static bool in_battle() {
        return scenesManager::inst && page::shown(UIatking::inst) && GameMain::inst && !GameMain::inst->battle_routine_running();
    }
    // Asks the battle server for the battle's state; the tap compares its answer with the board.
    void ask_state() {
        Protocal::battle_restore_req req;
        req.pid = UILogin::loginRes.pid;
        req.token = UILogin::loginRes.token;
        Servers::SendMsg(req);
    }

    std::unique_ptr<engine::World> world_;
    std::optional<HeadlessPlayer> player_;
    Tally tally_;
    std::vector<std::string> lines_, exceptions_, errors_;
    engine::Log::Sink previous_sink_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

TEST_F(BattleNotices, EveryNoticeOfABattleAgainstTheBotIsHandledAndTheBoardMatchesTheServers) {
    play(0);
    ASSERT_TRUE(run_until([] { return in_battle(); }, 40s)) << "no battle";
    const double battle_start = clock();
    const auto since = [&] { return std::chrono::duration<double>(clock() - battle_start); };
    // The state asked for twice, the second time after the first answer was applied.
    ASSERT_TRUE(run_until([&] { return since() > 8s; }, 20s));
    ask_state();
    ASSERT_TRUE(run_until([&] { return tally_.compared == 1 && in_battle(); }, 20s)) << "no first state";
    ASSERT_TRUE(run_until([&] { return since() > 16s || !in_battle(); }, 20s));
    if (in_battle()) {
        ask_state();
        run_until([&] { return tally_.compared == 2 || !in_battle(); }, 20s);
    }
    // On to the battle's end.
    ASSERT_TRUE(run_until([this] { return logged("settlement: "); }, 120s)) << "the battle did not end";

    std::ostringstream counts;
    for (const auto& [id, n] : tally_.seen) counts << " " << id << "x" << n;
    SCOPED_TRACE("frames by id:" + counts.str());
    for (const auto& [id, n] : tally_.unhandled) ADD_FAILURE() << "message " << id << " came " << n << " times with no handler";
    EXPECT_TRUE(exceptions_.empty()) << exceptions_.front();
    EXPECT_GE(tally_.compared, 1);
    // Nothing went wrong on the way: no entity looked for and missing, no request dropped.
    for (const auto& e : errors_) ADD_FAILURE() << "logged: " << e;
    for (const auto& m : tally_.mismatches) ADD_FAILURE() << m;
    for (const auto& m : tally_.lost) ADD_FAILURE() << m;

    // What the stand-in sends in such a battle: monsters, syncs, summons, attacks, hits, ticks, speed and SP
    // changes, rounds, the boss's warning, skills and attacks, merges of the bot, traps, the result.
    for (uint32_t id : {25u, 26u, 33u, 35u, 38u, 40u, 47u, 50u, 55u, 56u, 57u, 58u, 59u, 60u, 68u, 72u, 76u, 78u, 82u, 85u})
        EXPECT_GT(tally_.seen[id], 0) << "no message " << id << " came";
}

// Co-op: the own chat line comes back (96) as the own bubble, the bot partner's answer (97) as the
// partner's bubble and the alert line over the board.
TEST_F(BattleNotices, CoopChatLinesBecomeTheHudsBubbles) {
    play(1);
    ASSERT_TRUE(run_until([] { return in_battle(); }, 40s)) << "no battle";
    UIatking* hud = UIatking::inst;
    ASSERT_EQ(hud->mCurrentGametype, 1);
    hud->OpenConversation();
    ASSERT_TRUE(hud->mConv_text.get());
    hud->mConv_text->set_text("守左边");
    hud->SendConversation();
    ASSERT_TRUE(run_until([hud] { return hud->mItems.size() >= 2; }, 10s)) << hud->mItems.size() << " bubbles";
    const auto line_of = [](const UIatking::GoHandle& bubble) -> std::string {
        const engine::GameObject* b = bubble.get();
        if (!b || b->child_count() == 0 || b->child(0)->child_count() == 0) return "?";
        const auto* text = b->child(0)->child(0)->get_component<engine::ui::Text>();
        return text ? text->text() : "?";
    };
    EXPECT_EQ(hud->mItems[0]->name(), "talk_mine");
    EXPECT_EQ(line_of(hud->mItems[0]), "守左边");
    EXPECT_EQ(hud->mItems[1]->name(), "talk_other");
    EXPECT_FALSE(line_of(hud->mItems[1]).empty());
    EXPECT_TRUE(hud->mEnemyAlert.get() && hud->mEnemyAlert->active_in_hierarchy());
    EXPECT_EQ(tally_.seen[battle_conv_req::res::id], 1);
    EXPECT_EQ(tally_.seen[battle_conv_req::nt::id], 1);
    for (const auto& [id, n] : tally_.unhandled) ADD_FAILURE() << "message " << id << " came " << n << " times with no handler";
    EXPECT_TRUE(exceptions_.empty()) << exceptions_.front();
}

}  // namespace
