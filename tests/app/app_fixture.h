// Shared set-up of the start-up and main-object tests: a world, captured log lines, the shared statics
// reset, the main scene on demand, and a logic session over a scripted transport to see what is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/GameDatas.h"
#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "app/StartScenes.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tests/net/fake_servers.h"
#include "tests/app/reset_statics.h"
#include "tests/net/net_util.h"
#include "ui/common/TipsAlert.h"

namespace app_test {

// A bridge whose SDK starts and logs in at once and names no logic server, so nothing connects.
class OfflineBridge : public channel {
public:
    void init() override { mbInitCmpt = true; }
    void login() override { uid("1234"); }
};

class AppTest : public testing::Test {
protected:
    void SetUp() override { reset_statics(); }

    void TearDown() override {
        if (HasFailure())
            for (const auto& l : log.lines()) std::fprintf(stderr, "  | %s\n", l.text.c_str());
        world.destroy_scene_objects();
        world.step(0);
        reset_statics();
    }

    // The main scene built as the scene load builds it; GameMain's start-up runs in the next step.
    GameMain* build_main_scene() {
        StartScenes::RegisterTemplates(world.service<engine::Resources>());
        StartScenes::BuildMainScene(world);
        return GameMain::inst;
    }

    // A server manager whose logic session writes into `wire` (its own connect routine is stopped).
    void connect_logic_session() { net_test::attach_fake_servers(world.create("Servers"), wire); }

    // The frames sent so far: id and body.
    using Sent = net_test::SentFrame;
    std::vector<Sent> sent() const { return net_test::split_frames(wire->sent); }
    std::vector<uint32_t> sent_ids() const {
        std::vector<uint32_t> ids;
        for (const Sent& s : sent()) ids.push_back(s.id);
        return ids;
    }

    // Frames of 1/45 s of real time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 45);
    }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<net_test::Wire> wire = std::make_shared<net_test::Wire>();
};

}  // namespace app_test
