// Shared set-up of the bridge tests: a world, captured log lines, the bridge's statics reset, and a
// logic session over a scripted transport to see what the bridge sends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/platform/qweqwe.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tests/net/fake_servers.h"
#include "tests/net/net_util.h"
#include "ui/common/TipsAlert.h"

namespace platform_test {

class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        channel::channelId = 1;
        channel::token = "none";
        channel::site.clear();
        qweqwe::TestHost = "127.0.0.1";
        qweqwe::FixedUid.reset();
        UILogin::loginRes = {};
        UILogin::LoginCmpt = false;
        Playerdata::Exp = 0;
        Playerdata::Coins = 0;
        TipsAlert::Close();
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& l : log.lines()) std::fprintf(stderr, "  | %s\n", l.text.c_str());
        channel::channelId = 1;
        qweqwe::FixedUid.reset();
        Servers::Host.clear();
        Servers::LogicServerPort = 0;
        NetSession::mMsgL.clear();
        TipsAlert::Close();
    }

    template <typename Bridge>
    Bridge* make_bridge() {
        return world.create("channel")->add_component<Bridge>();
    }

    // A server manager whose logic session writes into `wire` (its own connect routine is stopped).
    void connect_logic_session() { net_test::attach_fake_servers(world.create("Servers"), wire); }

    // Message ids of the frames sent so far, in order.
    std::vector<uint32_t> sent_ids() const { return net_test::frame_ids(wire->sent); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 45);
    }

    // Position of the first captured line equal to text, or -1.
    int line_index(std::string_view text) const {
        const auto& lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<net_test::Wire> wire = std::make_shared<net_test::Wire>();
};

}  // namespace platform_test
