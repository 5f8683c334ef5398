// Shared set-up of the shared-widget tests: a world with the tips box, the toast and the sound manager,
// a test driver, captured log lines, the shared statics reset, and a logic session over a scripted
// transport that shows what is sent and feeds what arrives.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/ui/driver.h"
#include "engine/world.h"
#include "tests/net/fake_servers.h"
#include "tests/net/net_util.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"

namespace ui_test {

inline void reset_statics() {
    NetSession::mMsgL.clear();
    UILogin::loginRes = {};
    channel::channelId = 1;
    Playerdata::Exp = 0;
    AudioMgr::mMusicEnable = true;
    AudioMgr::SoundEnable = true;
    TipsAlert::Close();
}

class WidgetTest : public testing::Test {
protected:
    void SetUp() override {
        reset_statics();
        tips = kept("TipsAlert")->add_component<TipsAlert>();
        toast = kept("MessageAlert")->add_component<MessageAlert>();
        audio = kept("AudioMgr")->add_component<AudioMgr>();
        step();  // every widget started
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& l : log.lines()) std::fprintf(stderr, "  | %s\n", l.text.c_str());
        reset_statics();
    }

    engine::GameObject* kept(const char* name) {
        engine::GameObject* o = world.create(name);
        world.keep_across_loads(o);
        return o;
    }

    // The server manager with one session (logic and battle) over the scripted transport.
    NetSession* connect() { return net_test::attach_fake_servers(kept("Servers"), wire); }

    // Message ids of the frames sent so far, in order.
    std::vector<uint32_t> sent_ids() const { return net_test::frame_ids(wire->sent); }

    // One frame of dt seconds, or frames of dt until seconds have passed.
    void step(double dt = 1.0 / 60) { world.step(dt); }
    void run(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world.step(dt);
    }

    engine::HeadlessAudio& recorder() { return *world.service<engine::Audio>().headless(); }
    // Paths of the one-shots played so far.
    std::vector<std::string> one_shots() {
        std::vector<std::string> out;
        for (const auto& e : recorder().events(engine::AudioEvent::Kind::OneShot)) out.push_back(e.clip);
        return out;
    }

    engine::LogCapture log;
    engine::World world;
    engine::ui::Driver driver{world};
    std::shared_ptr<net_test::Wire> wire = std::make_shared<net_test::Wire>();
    TipsAlert* tips = nullptr;
    MessageAlert* toast = nullptr;
    AudioMgr* audio = nullptr;
};

}  // namespace ui_test
