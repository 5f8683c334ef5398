// Shared set-up of the login tests: the main scene's pages with the data tables, a bridge that records the
// SDK reports, the login controller on a server manager whose logic session is a scripted transport, and
// helpers that feed answers and read back what was sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/net/ByteStream.h"
#include "core/platform/channel.h"
#include "core/protocol/LoginMsg.h"
#include "engine/resources.h"
#include "tests/app/app_fixture.h"
#include "tests/net/net_util.h"
#include "ui/common/MessageAlert.h"

namespace login_test {

// A bridge without an SDK that records the reports the login makes.
class RecordingBridge : public channel {
public:
    std::vector<std::string> reports;
    int last_power = -1;

    void init() override { mbInitCmpt = true; }
    void ClientLoginSucceed(std::string rid, int sid, std::string rolename) override {
        reports.push_back("ClientLoginSucceed " + rid + " " + std::to_string(sid) + " " + rolename);
    }
    void createrole_data(roleinfo) override { reports.push_back("createrole_data"); }
    void login_data(roleinfo info) override {
        last_power = info.power;
        reports.push_back("login_data");
    }
    void login_two() override { reports.push_back("login_two"); }
    void login_seven() override { reports.push_back("login_seven"); }
    void login_seven_eight() override { reports.push_back("login_seven_eight"); }
    void sixty_online() override { reports.push_back("sixty_online"); }
    void gonggao() override { reports.push_back("gonggao"); }

    size_t count(std::string_view report) const {
        return size_t(std::count_if(reports.begin(), reports.end(),
                                    [report](const std::string& r) { return r.rfind(report, 0) == 0; }));
    }
};

// The body bytes of a record.
template <typename... Records>
net_test::Bytes encode(const Records&... records) {
    ByteStream s(NetSession::kBodyLimit);
    (proto::write(s, records), ...);
    return net_test::Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// A successful answer with a few fields set.
inline Protocal::login::res ok_answer(uint64_t pid = 1001) {
    Protocal::login::res res;
    res.pid = pid;
    res.exp = 120;
    res.coin = 777;
    res.diamond = 55;
    res.nick = "小豆芽";
    res.heros = {{1, 1, 0}, {2, 1, 3}, {3, 1, 0}, {4, 2, 0}, {7, 3, 1}, {8, 3, 0}};
    for (auto& team : res.teams) team = {1, 2, 3, 4, 7};
    res.tboxs = {{1, 0}, {0, 0}, {5, 1700000000}, {0, 0}};
    res.maxcount = 10;
    res.pve_day_times = 3;
    res.serverid = 9;
    res.logindays = 1;
    res.giftcode_open = 5;
    return res;
}

class LoginTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UILogin::loginRes = {};
        MessageAlert::Show("");
        build_main_scene();
        GameMain::inst->set_enabled(false);  // its start-up would connect for real
        world.service<engine::Resources>().instantiate(GameMain::kDbconfig);
        bridge = world.create("channel")->add_component<RecordingBridge>();
        bridge->uid("u-1");
        connect_logic_session();
        login = Servers::inst->game_object()->add_component<UILogin>();
        step();
    }

    engine::Prefs& prefs() { return world.prefs(); }

    // An answer 21 arrives on the logic session and is handled.
    template <typename... Tail>
    void answer(const Protocal::login::res& res, const Tail&... tail) {
        receive(21, encode(res, tail...));
    }
    void receive(uint32_t id, const net_test::Bytes& body) {
        wire->incoming.push_back(net_test::frame(id, body));
        step(2);
    }

    // How many frames of an id were sent.
    size_t sent_count(uint32_t id) const {
        const auto ids = sent_ids();
        return size_t(std::count(ids.begin(), ids.end(), id));
    }
    void clear_sent() { wire->sent.clear(); }

    // Index of the first log line containing text at or after from; npos when there is none.
    size_t line_of(std::string_view text, size_t from = 0) const {
        const auto& lines = log.lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return i;
        return std::string::npos;
    }

    RecordingBridge* bridge = nullptr;
    UILogin* login = nullptr;
};

}  // namespace login_test
