// The fault plan: its text form, the bytes each fault puts on the wire, the control port, and the steps
// of the stand-in where the faults come.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/net/ByteStream.h"
#include "engine/log.h"
#include "server/ControlPort.h"
#include "server/Faults.h"
#include "server/Server.h"
#include "server/ServerOptions.h"
#include "tests/server/test_support.h"

namespace {

using namespace testsupport;
using server::Fault;
using server::FaultKind;
using server::FaultStep;

// Follows injected faults from their text form to the bytes a client reads. A fault joins a step
// with a kind; a FaultPlan queues such pairs, filled from code, and a ControlPort edits the plan
// by text lines over TCP. The wire tests leave the plan out and arm a connection directly, so that
// they check only what each kind does to the frames. Servers, control port and raw clients share
// one thread, so each loop has to poll the serving side and then read without blocking.
TEST(FaultPlan, ParsesEveryStepAndFaultAndRefusesOthers) {
    for (FaultStep step : server::kFaultSteps)
        for (FaultKind kind : server::kFaultKinds) {
            // The text must parse back to an equal fault. The loops run over the server's own
            // lists, so a step or kind added there is covered without a change here.
            const Fault f{step, kind};
            std::string error;
            const auto back = server::parse_fault(server::to_string(f), error);
            ASSERT_TRUE(back) << server::to_string(f) << ": " << error;
            EXPECT_EQ(*back, f);
        }
    // In order: nothing, no colon, an empty kind, an empty step, an unknown step, an unknown kind,
    // a third part, and capitals, since names are matched by case. Each refusal must also fill in
    // the error text.
    for (std::string_view bad : {"", "login", "login:", ":close", "shop:close", "login:explode", "login:close:x", "LOGIN:close"}) {
        std::string error;
        EXPECT_FALSE(server::parse_fault(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Each fault plays once, in the order given, at its own step.
    server::FaultPlan plan;
    // The login fault sits between the two battle faults and must not block them: the battle step
    // yields drop, then stall, then nothing. The result step has no fault and uses none up, so
    // only login:close is left pending.
    plan.add({FaultStep::battle, FaultKind::drop});
    plan.add({FaultStep::login, FaultKind::close});
    plan.add({FaultStep::battle, FaultKind::stall});
    EXPECT_FALSE(plan.take(FaultStep::result));
    EXPECT_EQ(plan.take(FaultStep::battle), FaultKind::drop);
    EXPECT_EQ(plan.take(FaultStep::battle), FaultKind::stall);
    EXPECT_FALSE(plan.take(FaultStep::battle));
    EXPECT_EQ(plan.pending().size(), 1u);
}

TEST(FaultPlan, CommandLine) {
    std::string error;
    const std::vector<std::string_view> args{"--fault", "entry:count", "--fault", "result:drop", "--control-port", "0", "--pace", "brisk"};
    const auto o = server::parse_server_options(args, error);
    ASSERT_TRUE(o) << error;
    // --fault may be repeated, and the faults keep the order of the command line.
    EXPECT_EQ(o->faults, (std::vector<Fault>{{FaultStep::entry, FaultKind::count}, {FaultStep::result, FaultKind::drop}}));
    // Port 0 is a value of its own here, unlike for the client's --port, which refuses it.
    EXPECT_EQ(o->control_port, uint16_t(0));
    EXPECT_EQ(o->pace, "brisk");
    for (const std::vector<std::string_view>& bad :
         {std::vector<std::string_view>{"--fault"}, {"--fault", "battle:boom"}, {"--control-port", "70000"}, {"--control-port"}, {"--pace", "slow"}})
        EXPECT_FALSE(server::parse_server_options(bad, error)) << bad[0];
}

// A server whose handler of 20 answers 21 with a known body; a fault armed on the connection shapes what
// the client reads.
class FaultWire : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(0));
        server.on(20, [this](server::Connection& conn, ByteStream&, uint32_t) {
            // Arming must come before the send, because the fault is tied to the frame with id 21
            // that follows. Frame 22 then shows whether the stream goes on after the fault.
            if (armed) conn.arm(*armed, 21);
            server.send(conn, 21, [](ByteStream& out) {
                for (uint32_t i = 0; i < 10; ++i) out.write(i + 1);
            });
            server.send(conn, 22);  // a later frame
        });
    }

    // Sends 20, then reads for a while: the frames read whole, the bytes left, whether it stayed open.
    void exchange(RawClient& c) {
        c.write(frame(20));
        // The window is fixed and does not end at the first frame: drop and stall are proved by
        // what does not arrive, so the reading has to go on for a while.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            server.poll();
            c.drain();
            server.wait(2);
        }
    }

    engine::LogCapture log;
    server::Server server;
    std::optional<FaultKind> armed;
};

TEST_F(FaultWire, EachFaultPutsItsBytesOnTheWire) {
    // Must be written just as the handler writes it, since the truncated case compares against
    // half of these bytes.
    const Bytes body = encode([](ByteStream& out) {
        for (uint32_t i = 0; i < 10; ++i) out.write(i + 1);
    });
    struct Case {
        FaultKind kind;
        std::vector<uint16_t> frames;  // the ids read, in order
        bool open;                     // the connection stays open
    };
    // Drop loses 21 alone, while stall holds back 22 as well. Close lets 21 through and then ends
    // the connection before 22. The last three leave the true 21 whole and slip an extra frame in
    // before 22.
    const Case cases[] = {
        {FaultKind::drop, {22}, true},
        {FaultKind::truncated, {21, 22}, true},
        {FaultKind::close, {21}, false},
        {FaultKind::stall, {}, true},
        {FaultKind::id5000, {21, 5000, 22}, true},
        {FaultKind::oversize, {21, 21, 22}, true},
        {FaultKind::count, {21, 26, 22}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(server::name(c.kind));
        armed = c.kind;
        // A new connection for each case, so that a closed or stalled one does not affect the
        // next.
        RawClient client(server.port());
        exchange(client);
        // Cut by hand: the shared splitter rightly refuses the faulty headers.
        std::vector<uint16_t> ids;
        std::vector<Bytes> bodies;
        // A reference to the client's own buffer: erasing frames here empties it, and bytes left
        // at the end mean a frame was cut short.
        Bytes& in = client.received();
        while (in.size() >= 4) {
            // The header is two little-endian 16-bit numbers, the id and then the body size
            // without the header. The bytes 15 00 28 00 (hex) mean id 21 with 40 bytes to follow.
            const size_t size = size_t(in[2] | in[3] << 8);
            if (in.size() < 4 + size) break;
            ids.push_back(uint16_t(in[0] | in[1] << 8));
            bodies.emplace_back(in.begin() + 4, in.begin() + std::ptrdiff_t(4 + size));
            in.erase(in.begin(), in.begin() + std::ptrdiff_t(4 + size));
        }
        EXPECT_EQ(ids, c.frames);
        EXPECT_TRUE(in.empty());
        EXPECT_EQ(client.open(), c.open);
        if (c.kind == FaultKind::truncated) {
            // The header gives the shortened length, so the frame itself is well formed and 22 is
            // still found after it; only a reader of the body notices the loss.
            EXPECT_EQ(bodies[0], Bytes(body.begin(), body.begin() + std::ptrdiff_t(body.size() / 2)));
        }
        if (c.kind == FaultKind::oversize) {
            EXPECT_EQ(bodies[1].size(), size_t(server::kOversizeBody));
        }
        if (c.kind == FaultKind::count) {
            Bytes lie = bodies[1];
            // This stream hides the outer buffer of the same name. The first number is skipped to
            // reach the count, which is compared with the size of the whole body in bytes.
            ByteStream in(lie);
            in.readu32();
            EXPECT_GT(in.readu32(), uint32_t(lie.size()));  // the count promises more than the body holds
        }
        if (c.kind == FaultKind::stall) {
            // Still stalled: what it is sent now is taken and never answered.
            client.write(frame(20));
            exchange(client);
            EXPECT_TRUE(client.received().empty());
        }
    }
}

TEST(ControlPort, TakesFaultsByLine) {
    engine::LogCapture log;
    server::FaultPlan plan;
    server::ControlPort control(plan);
    ASSERT_TRUE(control.listen(0));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(control.port());
    // The system completes the connection for a listening socket, so this returns before
    // control.poll() has run.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Six lines in one send, so the port has to split them itself. Each gets one answer line, and
    // a refused line neither ends the connection nor changes the plan.
    const std::string lines = "fault battle:drop\nfault nowhere:drop\nlist\nbogus\nclear\nlist\n";
    ASSERT_EQ(::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL), ssize_t(lines.size()));
    std::string answers;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::count(answers.begin(), answers.end(), '\n') < 6 && std::chrono::steady_clock::now() < until) {
        control.poll();
        char buf[512];
        // Must not block: the answers come only if control.poll() gets its next turn.
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) answers.append(buf, size_t(n));
        ::usleep(1000);
    }
    ::close(fd);
    std::vector<std::string> got;
    // Cuts at each newline and drops an unfinished tail: "ok\nfaults:\n" gives "ok" from 0 to 2,
    // then "faults:" from 3 to 10.
    for (size_t at = 0, nl; (nl = answers.find('\n', at)) != std::string::npos; at = nl + 1) got.push_back(answers.substr(at, nl - at));
    ASSERT_EQ(got.size(), 6u) << answers;
    EXPECT_EQ(got[0], "ok battle:drop");
    EXPECT_EQ(got[1].rfind("error: bad fault", 0), 0u) << got[1];
    EXPECT_EQ(got[2], "faults: battle:drop");
    EXPECT_EQ(got[3].rfind("error:", 0), 0u);
    EXPECT_EQ(got[4], "ok");
    EXPECT_EQ(got[5], "faults:");
    // Read from the plan itself, to show that "clear" changed the shared plan and not just the
    // answer.
    EXPECT_TRUE(plan.pending().empty());
}

}  // namespace
