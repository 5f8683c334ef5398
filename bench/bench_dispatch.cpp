// The receive path: frames of 8, 64 and 1,024 bytes (header included) arriving on a real loopback TCP
// connection, read by a NetSession and dispatched to their handlers, against a plain read of the same
// bytes from the same kind of connection in the same run. A sender thread keeps the connection full.
// The summary prints the session's share of the raw throughput (goal: at least half for small frames),
// what the dispatch alone costs a frame (a filled receive buffer, no socket), and what a bare loop that
// only cuts frames and calls plain handlers costs, with the share it would reach: the ceiling.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/summary.h"
#include "core/net/ByteStream.h"
#include "core/net/Frame.h"
#include "core/net/NetSession.h"
#include "core/net/Transport.h"
#include "engine/world.h"

namespace {

constexpr uint32_t kFirstId = 1000;
constexpr uint32_t kIds = 8;
constexpr size_t kChunk = 64 * 1024;  // bytes a benchmark iteration takes in
constexpr double kGoal = 0.5;
constexpr int kSizes[] = {8, 64, 1024};

// Whole frames of `frame` bytes each filling kChunk: an entity id and a value, then filler.
std::vector<uint8_t> frames_of(int frame, size_t& count) {
    std::vector<uint8_t> bytes;
    count = 0;
    const int body = frame - NetSession::MSG_HEAD_SIZE;
    for (uint32_t i = 0; bytes.size() + size_t(frame) <= kChunk; ++i) {
        const uint32_t id = kFirstId + i % kIds;
        bytes.insert(bytes.end(), {uint8_t(id), uint8_t(id >> 8), uint8_t(body), uint8_t(body >> 8)});
        std::vector<uint8_t> b(size_t(body), 0x11);
        ByteStream s(b);
        s.write(uint32_t(i % 100));  // one byte
        s.write(uint32_t(100 + i % 20));
        bytes.insert(bytes.end(), b.begin(), b.end());
        ++count;
    }
    return bytes;
}

// A connected loopback pair; the reading end does not block.
struct Pair {
    int send_fd = -1, recv_fd = -1;
    bool ok() const { return send_fd >= 0 && recv_fd >= 0; }
};

Pair connect_pair() {
    Pair p;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return p;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener);
        return p;
    }
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        p.recv_fd = client;
        p.send_fd = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(p.recv_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    } else if (client >= 0) {
        ::close(client);
    }
    ::close(listener);
    return p;
}

// Keeps sending the bytes, over and over, until stopped.
class Sender {
public:
    Sender(int fd, const std::vector<uint8_t>& bytes) : fd_(fd), thread_([this, &bytes] { run(bytes); }) {}
    ~Sender() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);  // a blocked send returns
        thread_.join();
        ::close(fd_);
    }

private:
    void run(const std::vector<uint8_t>& bytes) {
        size_t at = 0;
        while (!stop_) {
            const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                return;
            }
            at = (at + size_t(n)) % bytes.size();
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The full name of a run, as the library reports it.
std::string name_of(const char* who, int frame) {
    return std::string("dispatch/") + who + "/frame:" + std::to_string(frame) + "/real_time";
}

// The handlers of the frames' ids while it lives: each reads the body's two values and counts the frame.
struct Handlers {
    size_t handled = 0;
    uint64_t sum = 0;

    Handlers() {
        for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id)
            NetSession::RegisterMsg(id, [&sum = sum, &handled = handled](NetSession*, ByteStream& body, uint32_t) {
                const uint32_t first = body.readu32();
                sum += first + body.readu32();
                ++handled;
            });
    }
    ~Handlers() {
        benchmark::DoNotOptimize(sum);
        for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id) NetSession::RegisterMsg(id, nullptr);
    }
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;
};

void BM_Raw(benchmark::State& state) {
    const int frame = int(state.range(0));
    size_t count = 0;
    const std::vector<uint8_t> bytes = frames_of(frame, count);
    Pair p = connect_pair();
    if (!p.ok()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::vector<uint8_t> buffer(NetSession::MSG_BODY_MAX);  // reads as large as the session's
    {
        Sender sender(p.send_fd, bytes);
        size_t carried = 0;
        for (auto _ : state) {
            while (carried < bytes.size()) {
                const ssize_t n = ::recv(p.recv_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (n > 0) carried += size_t(n);
                else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
            }
            carried -= std::min(carried, bytes.size());
            benchmark::DoNotOptimize(buffer.data());
        }
        ::shutdown(p.recv_fd, SHUT_RDWR);
    }
    ::close(p.recv_fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void BM_Session(benchmark::State& state) {
    const int frame = int(state.range(0));
    size_t count = 0;
    const std::vector<uint8_t> bytes = frames_of(frame, count);
    Pair p = connect_pair();
    if (!p.ok()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    engine::World world;
    NetSession* session = world.create("Servers")->add_component<NetSession>();
    session->AttachTransport(std::make_unique<net::SocketTransport>(p.recv_fd));
    Handlers handlers;
    size_t& handled = handlers.handled;
    {
        Sender sender(p.send_fd, bytes);
        for (auto _ : state) {
            while (handled < count && session->mStat == NetSession::NetStat::allright) {
                session->Recv();
                session->DispatchMsg();
            }
            handled -= std::min(handled, count);
        }
        if (session->mStat != NetSession::NetStat::allright) state.SkipWithError("the session failed");
        session->Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

// As many whole frames of `frame` bytes as one receive buffer holds.
std::vector<uint8_t> buffered_frames(int frame, size_t& count) {
    std::vector<uint8_t> bytes = frames_of(frame, count);
    const size_t fit = size_t(NetSession::MSG_BODY_MAX) / size_t(frame) * size_t(frame);
    bytes.resize(std::min(bytes.size(), fit));
    count = bytes.size() / size_t(frame);
    return bytes;
}

// The dispatch alone: a receive buffer filled with whole frames, cut and handed to their handlers, no
// socket. Shows what the session adds per frame on top of the reads.
void BM_Buffered(benchmark::State& state) {
    size_t count = 0;
    const std::vector<uint8_t> bytes = buffered_frames(int(state.range(0)), count);
    engine::World world;
    NetSession* session = world.create("Servers")->add_component<NetSession>();
    Handlers handlers;
    size_t& handled = handlers.handled;
    for (auto _ : state) {
        session->Feed(bytes.data(), bytes.size());
        session->DispatchMsg();
    }
    if (handled != count * size_t(state.iterations())) state.SkipWithError("frames were lost");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

// The least any dispatcher can do for the same frames: a bare loop over a filled buffer that cuts each
// frame (the header's checks included) and calls its handler through a table of plain function pointers,
// a handler that reads the body's two values from a stream as the session's handlers do. No session, no
// checks after the handler, no log. Its share of the raw throughput bounds the session's from above.
struct BareBody {
    const uint8_t* at = nullptr;
    int capacity = 0;
    int seek = 0;
    uint32_t readu32() { return seek < capacity && at[seek] < 0x80 ? at[seek++] : 0; }
};
struct BareSink {
    uint64_t sum = 0;
    size_t handled = 0;
};
using BareHandler = void (*)(BareSink&, BareBody&, uint32_t);
[[gnu::noinline]] void bare_handler(BareSink& sink, BareBody& body, uint32_t) {
    const uint32_t first = body.readu32();
    sink.sum += first + body.readu32();
    ++sink.handled;
}

void BM_Bare(benchmark::State& state) {
    size_t count = 0;
    const std::vector<uint8_t> bytes = buffered_frames(int(state.range(0)), count);
    std::vector<BareHandler> table(net::kMsgIdMax, nullptr);
    for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id) table[id] = bare_handler;
    BareSink sink;
    for (auto _ : state) {
        const uint8_t* at = bytes.data();
        const uint8_t* const end = at + bytes.size();
        BareBody body;
        while (end - at >= std::ptrdiff_t(net::kHeadSize)) {
            const net::FrameHead head = net::read_head(at);
            if (head.size > net::kBodyMax || size_t(end - at) - net::kHeadSize < head.size || head.msgid >= net::kMsgIdMax)
                break;
            if (const BareHandler handler = table[head.msgid]) {
                body = {at + net::kHeadSize, int(head.size), 0};
                handler(sink, body, head.msgid);
            }
            at += net::kHeadSize + head.size;
        }
        benchmark::DoNotOptimize(sink.sum);
    }
    if (sink.handled != count * size_t(state.iterations())) state.SkipWithError("frames were lost");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

const bool kRegistered = [] {
    for (int frame : kSizes) {
        benchmark::RegisterBenchmark("dispatch/raw", BM_Raw)->ArgName("frame")->Arg(frame)->UseRealTime();
        benchmark::RegisterBenchmark("dispatch/session", BM_Session)->ArgName("frame")->Arg(frame)->UseRealTime();
        benchmark::RegisterBenchmark("dispatch/buffered", BM_Buffered)->ArgName("frame")->Arg(frame);
        benchmark::RegisterBenchmark("dispatch/bare", BM_Bare)->ArgName("frame")->Arg(frame);
    }
    return true;
}();

const bool kSummary = bench::add_summary(2, [](const bench::Results& results) {
    bool header = false;
    for (int frame : kSizes) {
        const double raw = bench::ns_of(results, name_of("raw", frame));
        const double ours = bench::ns_of(results, name_of("session", frame));
        if (raw <= 0 || ours <= 0) continue;
        if (!header) {
            std::printf("\nreceive and dispatch on loopback: %zu KB a pass (share = raw read time / session time, goal %.1f for small frames)\n",
                        kChunk / 1024, kGoal);
            std::printf("%-8s %12s %12s %8s %17s %13s %11s\n", "frame", "raw MB/s", "session MB/s", "share",
                        "dispatch ns/frame", "bare ns/frame", "bare share");
            header = true;
        }
        const double mb = double(kChunk) / (1024.0 * 1024.0);
        const double share = raw / ours;
        // The dispatch alone (no socket), per frame.
        const double per_second = bench::counter_of(results, "dispatch/buffered/frame:" + std::to_string(frame), "items_per_second");
        // The bare loop's cost a frame on top of the raw read: the best share any dispatcher could reach.
        const double bare_per_second = bench::counter_of(results, "dispatch/bare/frame:" + std::to_string(frame), "items_per_second");
        const double frames = double(kChunk / size_t(frame));
        const double bare_ns = bare_per_second > 0 ? 1e9 / bare_per_second : 0.0;
        const double bare_share = bare_ns > 0 ? raw / (raw + bare_ns * frames) : 0.0;
        std::printf("%-8d %12.0f %12.0f %8.2f %17.1f %13.1f %11.2f  %s\n", frame, mb / (raw * 1e-9), mb / (ours * 1e-9), share,
                    per_second > 0 ? 1e9 / per_second : 0.0, bare_ns, bare_share, frame <= 64 ? bench::verdict(share >= kGoal) : "");
    }
});

}  // namespace
