// The stand-in server, in-process and as a program, driven through raw loopback sockets.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "td_build_paths.h"
#include "core/net/ByteStream.h"
#include "engine/log.h"
#include "server/Server.h"
#include "server/ServerOptions.h"
#include "tests/server/test_support.h"

namespace {

using namespace testsupport;

// The server in-process on a free port, with handlers that record what they were given.
class ServerTest : public ::testing::Test {
protected:
    struct Call {
        uint32_t conn;
        uint32_t msgid;
        Bytes body;
    };

    void SetUp() override {
        ASSERT_TRUE(server.listen(0));
        ASSERT_NE(server.port(), 0);
        for (uint32_t id : {uint32_t(10), uint32_t(20), uint32_t(21), uint32_t(4999)}) server.on(id, recorder());
        server.on_accept([this](server::Connection& c) { accepted = c.id(); });
    }

    server::Server::Handler recorder() {
        return [this](server::Connection& conn, ByteStream& body, uint32_t msgid) {
            const uint8_t* p = body.mBuff;
            calls.push_back({conn.id(), msgid, Bytes(p, p + body.mCapacity)});
        };
    }

    // Polls the server until `done` holds; fails the test instead of hanging.
    void pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            server.poll();
            if (done()) return;
            if (std::chrono::steady_clock::now() > deadline) FAIL() << "the server never got there";
            server.wait(1);
        }
    }

    // The connection of the client that has just connected.
    server::Connection* accept_one() {
        const uint32_t before = accepted;
        pump([&] { return accepted > before; });
        return server.connection(accepted);
    }

    const engine::VerboseScope verbose;  // the frame lines some tests read
    engine::LogCapture log;
    server::Server server;
    std::vector<Call> calls;
    uint32_t accepted = 0;
};

// Three frames, with a keep-alive between them; every split of the stream gives the same dispatch.
TEST_F(ServerTest, CutsFramesWhateverTheChunkSize) {
    const Bytes body20 = encode([](ByteStream& s) {
        s.write(uint32_t(300));
        s.write(std::string("abc"));
    });
    const Bytes body21 = Bytes(1000, 0x5A);
    const Bytes stream = concat({frame(20, body20), frame(10), frame(21, body21), frame(4999)});
    const std::vector<size_t> ends = {4 + body20.size(), 8 + body20.size(), 12 + body20.size() + body21.size(),
                                      stream.size()};

    for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(7), size_t(1000), stream.size()}) {
        SCOPED_TRACE("chunk size " + std::to_string(chunk));
        calls.clear();
        RawClient client(server.port());
        ASSERT_TRUE(client.connected());
        server::Connection* conn = accept_one();
        ASSERT_NE(conn, nullptr);
        for (size_t sent = 0; sent < stream.size();) {
            const size_t n = std::min(chunk, stream.size() - sent);
            client.write(Bytes(stream.begin() + std::ptrdiff_t(sent), stream.begin() + std::ptrdiff_t(sent + n)));
            sent += n;
            // What the server must hold now: the bytes of the frame still incomplete, if any.
            size_t complete = 0;
            size_t frames = 0;
            for (size_t i = 0; i < ends.size() && ends[i] <= sent; ++i) complete = ends[i], frames = i + 1;
            const size_t dispatched = frames - (frames >= 2 ? 1 : 0);  // the keep-alive is not dispatched
            pump([&] { return conn->buffered_input() == sent - complete && calls.size() == dispatched; });
        }
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].msgid, 20u);
        EXPECT_EQ(calls[0].body, body20);
        EXPECT_EQ(calls[1].msgid, 21u);
        EXPECT_EQ(calls[1].body, body21);
        EXPECT_EQ(calls[2].msgid, 4999u);
        EXPECT_TRUE(calls[2].body.empty());
        EXPECT_TRUE(client.drain());  // still open
    }
    EXPECT_TRUE(log.contains("frame msgid=10 size=0"));
    EXPECT_TRUE(log.contains("frame msgid=21 size=1000"));
}

TEST_F(ServerTest, ManyFramesInOneWriteDispatchInOrder) {
    RawClient client(server.port());
    Bytes stream;
    for (uint16_t i = 0; i < 500; ++i) stream = concat({stream, frame(i % 2 ? 20 : 21, {uint8_t(i), uint8_t(i >> 8)})});
    client.write(stream);
    pump([&] { return calls.size() == 500; });
    for (uint16_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].msgid, i % 2 ? 20u : 21u);
        EXPECT_EQ(calls[i].body, (Bytes{uint8_t(i), uint8_t(i >> 8)}));
    }
}

// The largest body a buffer can hold passes; one byte more, or an id past the table, closes the connection.
TEST_F(ServerTest, BadHeaderClosesOnlyThatConnection) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"id 5000", header(5000, 0)},
        {"id 65535", header(65535, 2)},
        {"body 20477", header(20, 20477)},
        {"body 65535 after a good frame", concat({frame(20, {1}), header(21, 65535)})},
    };
    RawClient bystander(server.port());
    ASSERT_NE(accept_one(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        log.clear();
        RawClient hostile(server.port());
        ASSERT_NE(accept_one(), nullptr);
        hostile.write(c.bytes);
        pump([&] { return !hostile.drain(); });
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "bad frame header"));
        pump([&] { return server.connection_count() == 1; });

        const Bytes big(server::kBodyMax, 0x11);
        bystander.write(frame(21, big));
        pump([&] { return !calls.empty() && calls.back().body.size() == big.size(); });
        EXPECT_EQ(calls.back().body, big);
        EXPECT_TRUE(bystander.drain());
    }
}

// A handler reads past its body: the read fails inside the frame, the next frame still arrives.
TEST_F(ServerTest, HandlerReadingPastItsBodyFailsAlone) {
    std::vector<uint32_t> values;
    server.on(20, [&](server::Connection&, ByteStream& body, uint32_t) {
        values.push_back(body.readu32());
        values.push_back(body.readu32());  // the body holds one varint
    });
    server.on(21, [&](server::Connection&, ByteStream& body, uint32_t) {
        std::string s;
        body.read(s);  // count 200, 2 bytes follow
    });
    RawClient client(server.port());
    client.write(concat({frame(20, {0x05}), frame(21, {200, 1, 'a', 'b'}), frame(20, {0x07, 0x08})}));
    pump([&] { return values.size() >= 3; });
    EXPECT_EQ(values, (std::vector<uint32_t>{5, 7, 8}));
    EXPECT_EQ(log.count("msgid=20: "), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "msgid=21: "));
    EXPECT_TRUE(client.drain());
}

TEST_F(ServerTest, AnswersReachTheirConnection) {
    server.on(20, [&](server::Connection& conn, ByteStream& body, uint32_t) {
        const uint32_t n = body.readu32();
        std::string name;
        body.read(name);
        EXPECT_TRUE(server.send(conn, 21, [&](ByteStream& out) {
            out.write(n + 1);
            out.write(name + "!");
        }));
        EXPECT_TRUE(server.send(conn, 11));
    });
    RawClient a(server.port());
    RawClient b(server.port());
    a.write(frame(20, encode([](ByteStream& s) {
                s.write(uint32_t(41));
                s.write(std::string("ann"));
            })));
    pump([&] {
        a.drain();
        return a.received().size() >= 14;
    });
    auto answer = a.next_frame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, 21);
    EXPECT_EQ(answer->second, encode([](ByteStream& s) {
                  s.write(uint32_t(42));
                  s.write(std::string("ann!"));
              }));
    auto empty = a.next_frame();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->first, 11);
    EXPECT_TRUE(empty->second.empty());
    b.drain();
    EXPECT_TRUE(b.received().empty());
}

TEST_F(ServerTest, RefusesFramesItCannotSend) {
    RawClient client(server.port());
    server::Connection* conn = accept_one();
    ASSERT_NE(conn, nullptr);
    EXPECT_FALSE(server.send(*conn, 5000));
    EXPECT_FALSE(server.send(*conn, 20, [](ByteStream& out) { out.write(std::string(server::kBodyMax, 'x')); }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "body does not fit"));
    EXPECT_EQ(conn->pending_output(), 0u);
    EXPECT_TRUE(server.send(*conn, 20, [](ByteStream& out) {
        out.WriteBytes(std::vector<uint8_t>(server::kBodyMax, 1).data(), 0, int(server::kBodyMax));
    }));
    EXPECT_EQ(conn->pending_output(), server::kBufferSize);
}

// A peer that stops reading: sends fail once every buffer is full, and what was accepted arrives whole.
TEST_F(ServerTest, FullOutputRefusesWithoutLosingFrames) {
    RawClient client(server.port());
    server::Connection* conn = accept_one();
    ASSERT_NE(conn, nullptr);
    const Bytes chunk(8000, 0x33);
    uint32_t accepted = 0;
    while (accepted < 100000 && server.send(*conn, uint32_t(accepted % 4000), [&](ByteStream& out) {
               out.write(accepted);
               out.WriteBytes(chunk.data(), 0, int(chunk.size()));
           }))
        ++accepted;
    ASSERT_LT(accepted, 100000u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "output buffer full"));

    uint32_t seen = 0;
    pump([&] {
        client.drain();
        while (auto f = client.next_frame()) {
            ByteStream body(f->second.data(), int(f->second.size()));
            EXPECT_EQ(f->first, seen % 4000);
            EXPECT_EQ(body.readu32(), seen);
            ++seen;
        }
        return seen == accepted;
    });
    EXPECT_TRUE(client.received().empty());
}

TEST_F(ServerTest, HooksSeeConnectionsComeAndGo) {
    std::vector<std::string> events;
    server.on_accept([&](server::Connection& c) { events.push_back("open " + std::to_string(c.id())); });
    server.on_close([&](server::Connection& c) { events.push_back("close " + std::to_string(c.id())); });
    server.on(20, [&](server::Connection& c, ByteStream&, uint32_t) { c.close("bye"); });
    {
        RawClient a(server.port());
        pump([&] { return events.size() == 1; });
        RawClient b(server.port());
        pump([&] { return events.size() == 2; });
        b.write(frame(20));
        pump([&] { return events.size() == 3; });
        EXPECT_FALSE(b.drain());
    }
    pump([&] { return events.size() == 4; });
    EXPECT_EQ(events, (std::vector<std::string>{"open 1", "open 2", "close 2", "close 1"}));
    EXPECT_TRUE(log.contains("connection 2 closed (bye)"));
    EXPECT_TRUE(log.contains("connection 1 closed (closed by the peer)"));
}

TEST_F(ServerTest, HandlerTableGuardsItsIds) {
    EXPECT_THROW(server.on(5000, recorder()), std::out_of_range);
    // a handler that replaces itself while it runs
    int first = 0, second = 0;
    server.on(20, [&](server::Connection&, ByteStream&, uint32_t) {
        ++first;
        server.on(20, [&](server::Connection&, ByteStream&, uint32_t) { ++second; });
    });
    RawClient client(server.port());
    client.write(concat({frame(20), frame(20)}));
    pump([&] { return first + second == 2; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    server.on(20, nullptr);
    client.write(frame(20));
    pump([&] { return log.count("frame msgid=20") == 3; });
    EXPECT_EQ(first + second, 2);
}

TEST(ServerOptions, Parses) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<uint16_t> port;  // nothing: refused
        bool help = false;
    };
    const std::vector<Case> cases = {
        {{}, 30004},
        {{"--port", "0"}, 0},
        {{"--port", "65535"}, 65535},
        {{"--port", "1", "--port", "2"}, 2},
        {{"--help"}, 30004, true},
        {{"--port"}, std::nullopt},
        {{"--port", ""}, std::nullopt},
        {{"--port", "65536"}, std::nullopt},
        {{"--port", "-1"}, std::nullopt},
        {{"--port", "12x"}, std::nullopt},
        {{"--bogus"}, std::nullopt},
        {{"30004"}, std::nullopt},
        {{"--assets", "/a"}, 30004},
        {{"--assets"}, std::nullopt},
        {{"--assets", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = server::parse_server_options(c.args, error);
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0]) + (c.args.size() > 1 ? " ..." : ""));
        ASSERT_EQ(options.has_value(), c.port.has_value()) << error;
        if (options) {
            EXPECT_EQ(options->port, *c.port);
            EXPECT_EQ(options->help, c.help);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    const std::vector<std::string_view> assets = {"--assets", "/a"};
    EXPECT_EQ(server::parse_server_options(assets, error)->assets, "/a");
}

TEST(ServerOptions, LogLevelAndVerbose) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<engine::LogLevel> level;  // nothing: refused
        bool verbose = false;
    };
    const std::vector<Case> cases = {
        {{}, engine::LogLevel::Info},
        {{"--log-level", "error"}, engine::LogLevel::Error},
        {{"--log-level", "exception", "--verbose"}, engine::LogLevel::Exception, true},
        {{"--verbose"}, engine::LogLevel::Info, true},
        {{"--log-level"}, std::nullopt},
        {{"--log-level", "debug"}, std::nullopt},
        {{"--log-level", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = server::parse_server_options(c.args, error);
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0]) + (c.args.size() > 1 ? " ..." : ""));
        ASSERT_EQ(options.has_value(), c.level.has_value()) << error;
        if (options) {
            EXPECT_EQ(options->log_level, *c.level);
            EXPECT_EQ(options->verbose, c.verbose);
        } else {
            EXPECT_NE(error.find("log"), std::string::npos) << error;
        }
    }
}

TEST(ServerProgram, ServesUntilTerminated) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        ChildProcess p(TD_SERVER_BIN, {"--port", "0", "--verbose"});
        const auto line = p.first_line();
        ASSERT_TRUE(line);
        const uint16_t port = port_of(*line);
        ASSERT_NE(port, 0) << *line;

        RawClient good(port);
        RawClient hostile(port);
        ASSERT_TRUE(good.connected());
        good.write(concat({frame(10), frame(20, {1, 2, 3})}));
        EXPECT_TRUE(logged(p, "frame msgid=10 size=0"));
        EXPECT_TRUE(logged(p, "frame msgid=20 size=3"));

        hostile.write(header(5000, 0));
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (hostile.drain() && std::chrono::steady_clock::now() < deadline) ::usleep(1000);
        EXPECT_FALSE(hostile.open());
        EXPECT_TRUE(logged(p, "bad frame header"));
        EXPECT_TRUE(good.drain());

        p.signal(sig);
        EXPECT_EQ(p.wait_exit(), 0);
        EXPECT_NE(p.stderr_text().find("server: stopped"), std::string::npos);
    }
}

TEST(ServerProgram, RefusesBadCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--port"}, {"--port", "abc"}, {"--port", "70000"}, {"-p", "1"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        ChildProcess p(TD_SERVER_BIN, args);
        EXPECT_EQ(p.wait_exit(), 2);
        EXPECT_NE(p.stderr_text().find("usage: td-server"), std::string::npos);
    }
}

TEST(ServerProgram, ReportsABusyPort) {
    server::Server holder;
    ASSERT_TRUE(holder.listen(0));
    ChildProcess p(TD_SERVER_BIN, {"--port", std::to_string(holder.port())});
    EXPECT_EQ(p.wait_exit(), 1);
    EXPECT_NE(p.stderr_text().find("cannot listen"), std::string::npos);
}

}  // namespace
