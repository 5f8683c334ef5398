// The server manager against the stand-in servers on loopback, with the frame clock stepped by hand: a
// client world with a bridge, a login background and the manager, and ports that refuse or never answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Login_bg.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "engine/world.h"
#include "server/StandIn.h"
#include "ui/common/TipsAlert.h"

namespace servers_test {

using NetStat = NetSession::NetStat;

// A loopback port that refuses connections.
inline uint16_t refusing_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A listener whose accept queue is full, so that new connects never complete.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int i = 0; i < 2; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(c);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~SilentListener() {
        for (int c : fillers_) ::close(c);
        ::close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::vector<int> fillers_;
};

inline server::StandInOptions with_battle_servers(int n) {
    server::StandInOptions o;
    o.battle_servers = n;
    return o;
}

inline server::StandInOptions redirecting(std::string host, int32_t port) {
    server::StandInOptions o;
    o.redirect_host = std::move(host);
    o.redirect_port = port;
    return o;
}

// A bridge that names the logic server's port.
class TestBridge : public channel {
public:
    explicit TestBridge(int port) : port_(port) {}
    int getServerPort() override { return port_; }

private:
    int port_;
};

// One client world with the bridge and the server manager, and optionally the stand-in servers.
class ServersTest : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        Servers::Host.clear();
        Servers::LogicServerPort = 0;
        Servers::mBattleServers.reset();
        UILogin::LoginCmpt = false;
        channel::gameEnvi = 0;
        TipsAlert::Close();
        previous_sink_ = engine::Log::set_sink([this](engine::LogLevel, std::string_view text) {
            lines_.push_back({world_.clock().realtime_since_startup(), std::string(text)});
        });
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& l : lines_) std::fprintf(stderr, "  %8.3f %s\n", l.time, l.text.c_str());
        world_.destroy_scene_objects();
        world_.step(0);
        engine::Log::set_sink(std::move(previous_sink_));
        NetSession::mMsgL.clear();
    }

    server::StandIn& stand_in(server::StandInOptions options) {
        options.port = 0;
        stand_ins_.push_back(std::make_unique<server::StandIn>(std::move(options)));
        EXPECT_TRUE(stand_ins_.back()->start());
        return *stand_ins_.back();
    }

    // The client: a bridge pointing at port, a login background, then the manager.
    void start_client(uint16_t port) {
        auto* bridge_object = world_.create("channel");
        bridge_ = bridge_object->add_component<TestBridge>(port);
        bridge_->cur_config.serversHost = "127.0.0.1";
        port_ = port;
        world_.create("Login_bg")->add_component<Login_bg>();
        manager_ = world_.create("GameMain")->add_component<Servers>();
    }

    // One frame of dt seconds; the stand-ins are polled before it.
    void step(double dt = 1.0 / 45) {
        for (auto& s : stand_ins_) s->poll();
        world_.step(dt);
    }

    // Steps frames, giving the sockets a moment between them, until done() or the frame budget runs out.
    bool run_until(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }

    bool logged(std::string_view text) const {
        for (const auto& l : lines_)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Real times at which a line containing text was logged.
    std::vector<double> times_of(std::string_view text) const {
        std::vector<double> t;
        for (const auto& l : lines_)
            if (l.text.find(text) != std::string::npos) t.push_back(l.time);
        return t;
    }

    bool battle_ready() const {
        return manager_ && manager_->getCurrentBattleServer() &&
               manager_->getCurrentBattleServer()->mStat == NetStat::allright && UILogin::inst;
    }

    struct Line {
        double time;
        std::string text;
    };
    engine::World world_;
    std::vector<std::unique_ptr<server::StandIn>> stand_ins_;
    Servers* manager_ = nullptr;
    TestBridge* bridge_ = nullptr;
    uint16_t port_ = 0;
    std::vector<Line> lines_;
    engine::Log::Sink previous_sink_;
};

}  // namespace servers_test
