// A logged-in client without a network for the client fuzz targets: the main scene with its pages, the
// data tables, the battle's templates and scenes, the platform bridge, and the server manager whose one
// session (logic and battle) reads from a scripted transport. Frames fed to it go through the session's
// dispatch into the handlers the pages registered, as frames from the servers do.
//
// Input of both targets: repeated [length byte][that many bytes], each chunk received in one frame of
// 1/45 s; a length of 0 runs ten frames instead. The client stays up across inputs; when an input has
// left the state the target fuzzes (logged out, out of the lobby or out of the battle) it is rebuilt, or,
// after a battle that ended, it enters the next one.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/StartScenes.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/net/Transport.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/resources.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "fuzz/fuzz_util.h"
#include "match/AlertFightType.h"
#include "tests/app/reset_statics.h"
#include "ui/common/TipsAlert.h"

namespace fuzz {

// Chunks queued by the fixture come out of recv one per call; what is sent is dropped.
class ScriptedTransport : public net::Transport {
public:
    explicit ScriptedTransport(std::shared_ptr<std::deque<std::vector<uint8_t>>> incoming)
        : incoming_(std::move(incoming)) {}

    net::IoResult send(const uint8_t*, size_t len) override { return net::IoResult::moved(len); }
    net::IoResult recv(uint8_t* data, size_t len) override {
        if (incoming_->empty()) return net::IoResult::blocked(EAGAIN);
        std::vector<uint8_t>& chunk = incoming_->front();
        const size_t n = std::min(len, chunk.size());
        std::copy(chunk.begin(), chunk.begin() + std::ptrdiff_t(n), data);
        chunk.erase(chunk.begin(), chunk.begin() + std::ptrdiff_t(n));
        if (chunk.empty()) incoming_->pop_front();
        return net::IoResult::moved(n);
    }

private:
    std::shared_ptr<std::deque<std::vector<uint8_t>>> incoming_;
};

class ClientFixture {
public:
    enum class Place { lobby, battle };

    explicit ClientFixture(Place place) : place_(place) { build(); }
    ~ClientFixture() { tear_down(); }
    ClientFixture(const ClientFixture&) = delete;
    ClientFixture& operator=(const ClientFixture&) = delete;

    void run(const uint8_t* data, size_t size) {
        restore_place();
        size_t at = 0;
        while (at < size) {
            const size_t want = data[at++];
            if (want == 0) {
                step(10);
                continue;
            }
            const size_t len = std::min(want, size - at);
            incoming_->emplace_back(data + at, data + at + len);
            at += len;
            step();
            mend_session();
        }
        // Whatever is still queued belongs to this input only.
        incoming_->clear();
        step();
        mend_session();
    }

private:
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->step(1.0 / 45);
    }

    // A session broken by a bad frame gets a new transport; the reconnect it started is stopped, since
    // no server is there.
    void mend_session() {
        if (!Servers::inst || !session_) return;
        Servers::inst->stop_all_routines();
        if (session_->IfNetError() || !session_->mSocket) {
            session_->AttachTransport(std::make_unique<ScriptedTransport>(incoming_));
            session_->mStat = NetSession::NetStat::allright;
        }
        if (!session_->enabled()) session_->set_enabled(true);
    }

    // Back where the target fuzzes: a battle that ended is followed by the next one, as a player would
    // start it; anything else builds the client anew.
    void restore_place() {
        if (in_place()) return;
        if (place_ == Place::battle && UILogin::LoginCmpt && Servers::inst && session_ && start_battle()) return;
        build();
    }

    bool in_place() const {
        if (!UILogin::LoginCmpt || !Servers::inst || !session_) return false;
        return place_ == Place::battle ? scenesManager::inst != nullptr : scenesManager::inst == nullptr;
    }

    void receive(uint32_t id, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> frame{uint8_t(id), uint8_t(id >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
        frame.insert(frame.end(), body.begin(), body.end());
        incoming_->push_back(std::move(frame));
        step(2);
    }
    template <typename Record>
    void receive_record(const Record& r) {
        ByteStream s(NetSession::kBodyLimit);
        proto::write(s, r);
        receive(Record::id, std::vector<uint8_t>(s.mBuff, s.mBuff + s.mSeek));
    }

    void tear_down() {
        session_ = nullptr;
        if (world_) {
            world_->destroy_scene_objects();
            world_->step(0);
            world_.reset();
        }
        incoming_->clear();
        app_test::reset_statics();
    }

    void build() {
        tear_down();
        world_ = std::make_unique<engine::World>();
        engine::World& w = *world_;
        StartScenes::Register(w);
        StartScenes::BuildMainScene(w);
        GameMain::inst->set_enabled(false);  // its start-up would connect for real
        w.service<engine::Resources>().instantiate(GameMain::kDbconfig);
        channel* bridge = w.create("channel")->add_component<channel>();
        bridge->uid("fuzz-1");

        engine::GameObject* servers_object = w.create("Servers");
        Servers* servers = servers_object->add_component<Servers>();
        servers->stop_all_routines();
        session_ = servers_object->add_component<NetSession>();
        session_->AttachTransport(std::make_unique<ScriptedTransport>(incoming_));
        servers->mLogicServer = session_;
        servers->mCurBattleServer = session_;
        TipsAlert::Close();
        servers_object->add_component<UILogin>();
        step();

        w.keep_across_loads(servers_object);
        w.keep_across_loads(bridge->game_object());
        for (size_t i = 0; i < w.root_count(); ++i)
            if (w.root(i)->name() == GameMain::kDbconfig) w.keep_across_loads(w.root(i));
        receive_record(login_answer());
        check(UILogin::LoginCmpt);
        if (place_ == Place::battle) check(start_battle());
    }

    static Protocal::login::res login_answer() {
        Protocal::login::res res;
        res.pid = 1001;
        res.exp = 120;
        res.coin = 777;
        res.diamond = 55;
        res.nick = "fuzz";
        res.heros = {{1, 1, 0}, {2, 1, 3}, {3, 1, 0}, {4, 2, 0}, {7, 3, 1}, {8, 3, 0}};
        for (auto& team : res.teams) team = {1, 2, 3, 4, 7};
        res.tboxs = {{1, 0}, {0, 0}, {5, 1700000000}, {0, 0}};
        res.maxcount = 10;
        res.serverid = 9;
        res.logindays = 1;
        return res;
    }

    // A quick versus match: the entry dialog, the fight data (49), the entry answer (23), the map. False
    // when no battle stands at the end.
    bool start_battle() {
        if (!AlertFightType::inst || !GameMain::inst) return false;
        AlertFight* dialog = AlertFightType::inst->Dialog(0);
        if (!dialog) return false;
        page::show(dialog);
        dialog->EnterBattle(AlertFight::kQuickMatch, 0);
        step();

        Protocal::fight_enter_data_req::res data;
        data.data.nick = "fuzz";
        data.data.exp = 120;
        data.data.heros = {{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 3}}};
        receive_record(data);

        Protocal::battle_enter_req::res entry;
        entry.sp = 100;
        entry.pvpexp = 120;
        entry.o_pvpexp = 90;
        entry.o_puid = 2002;
        entry.o_nick = "bot";
        entry.o_heros = {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {7, 2}}};
        entry.rand_hero_spneed = 10;
        entry.pid = 1001;
        receive_record(entry);
        for (int i = 0; i < 40 && GameMain::inst && GameMain::inst->battle_routine_running(); ++i) step();
        step();
        return in_place();
    }

    Place place_;
    std::unique_ptr<engine::World> world_;
    NetSession* session_ = nullptr;
    std::shared_ptr<std::deque<std::vector<uint8_t>>> incoming_ = std::make_shared<std::deque<std::vector<uint8_t>>>();
};

}  // namespace fuzz
