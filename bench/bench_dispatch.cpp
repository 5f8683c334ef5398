// The receive path: frames per second from a full receive buffer through NetSession's dispatch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "engine/world.h"

namespace {

constexpr uint32_t kFirstId = 1000;
constexpr uint32_t kIds = 8;

// Small frames as battle notices come: an entity id and a position or a count, a few bytes each.
std::vector<uint8_t> fill_buffer(size_t& frames) {
    std::vector<uint8_t> bytes;
    ByteStream body(64);
    frames = 0;
    for (uint32_t i = 0;; ++i) {
        body.clearData();
        body.write(uint32_t(100000 + i % 5000));
        body.write(int32_t(i % 200) - 100);
        if (i % 3 == 0) body.write(uint32_t(i));
        const size_t size = size_t(body.mSeek);
        if (bytes.size() + NetSession::MSG_HEAD_SIZE + size > size_t(NetSession::MSG_BODY_MAX)) break;
        const uint32_t id = kFirstId + i % kIds;
        bytes.insert(bytes.end(), {uint8_t(id), uint8_t(id >> 8), uint8_t(size), uint8_t(size >> 8)});
        bytes.insert(bytes.end(), body.mBuff, body.mBuff + size);
        ++frames;
    }
    return bytes;
}

void BM_Dispatch(benchmark::State& state) {
    engine::World world;
    NetSession* session = world.create("Servers")->add_component<NetSession>();
    uint64_t sum = 0;
    for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id)
        NetSession::RegisterMsg(id, [&sum](NetSession*, ByteStream& body, uint32_t) {
            sum += body.readu32();
            sum += uint32_t(body.read_i32());
        });

    size_t frames = 0;
    const std::vector<uint8_t> bytes = fill_buffer(frames);
    for (auto _ : state) {
        if (session->Feed(bytes.data(), bytes.size()) != bytes.size()) {
            state.SkipWithError("the receive buffer did not take the frames");
            break;
        }
        session->DispatchMsg();
        if (session->mRecvBuff.mSeek != 0) {
            state.SkipWithError("frames were left in the receive buffer");
            break;
        }
    }
    benchmark::DoNotOptimize(sum);
    for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id) NetSession::RegisterMsg(id, nullptr);

    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(frames));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["frames_per_buffer"] = double(frames);
}

}  // namespace

BENCHMARK(BM_Dispatch)->Name("dispatch/ours");
