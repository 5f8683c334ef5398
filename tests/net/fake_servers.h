// A server manager whose one session (logic and battle) runs over a scripted transport, for tests of
// pages that send and receive messages without a real server.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/Servers.h"
#include "core/net/NetSession.h"
#include "tests/net/net_util.h"
#include "ui/common/TipsAlert.h"

namespace net_test {

// Adds Servers (its connect routine stopped) and one session over `wire` to `object`.
inline NetSession* attach_fake_servers(engine::GameObject* object, std::shared_ptr<Wire> wire) {
    Servers* servers = object->add_component<Servers>();
    servers->stop_all_routines();
    NetSession* session = object->add_component<NetSession>();
    session->AttachTransport(std::make_unique<FakeTransport>(std::move(wire)));
    servers->mLogicServer = session;
    servers->mCurBattleServer = session;
    TipsAlert::Close();
    return session;
}

// Message ids of the whole frames in `sent`, in order.
inline std::vector<uint32_t> frame_ids(const std::vector<uint8_t>& sent) {
    std::vector<uint32_t> ids;
    for (const SentFrame& f : split_frames(sent)) ids.push_back(f.id);
    return ids;
}

}  // namespace net_test
