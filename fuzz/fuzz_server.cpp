// The stand-in servers over arbitrary bytes from their clients: the frame cutting of every connection and
// every request handler, with the players, matches and battles they keep. Up to four client connections
// (0 and 1 to the logic server, 2 and 3 to the battle server) send what the input says over loopback.
//
// Input: a run of operations, each an op byte:
//   low 3 bits 0..3   send to that connection: a length byte, then that many bytes (the connection is
//                     opened on first use); 16 bytes of 0xE1 in them stand for the token of the latest
//                     login answer, 16 bytes of 0xE2 for the token of the latest fight-data answer, so
//                     that inputs reach what the servers only do for their own players
//   4                 the battle clock runs (op >> 3) tenths of a second
//   5                 connection (op >> 3) & 3 is closed
//   6, 7              the servers poll once more
// Whatever the servers answer is read and dropped, except the tokens above.
//
// The servers and their state (kept in a state file, as with --state) live across inputs, as a running
// server's do; they are made anew every kRunsPerServer inputs so that the players they keep stay few.
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/net/Frame.h"
#include "core/net/Transport.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "fuzz/fuzz_util.h"
#include "server/StandIn.h"

namespace {

constexpr int kRunsPerServer = 2000;
constexpr size_t kConnections = 4;
constexpr uint8_t kLoginTokenMark = 0xE1;
constexpr uint8_t kEntryTokenMark = 0xE2;

// One client connection: a socket of the client's socket layer and the frames the server sent on it.
class Client {
public:
    explicit Client(uint16_t port) {
        const net::ConnectResult c = net::resolve_and_connect("127.0.0.1", port);
        fuzz::check(c.failure == net::ConnectResult::Failure::none);
        // Closed with a reset, so that millions of runs leave no ports waiting.
        const linger reset{1, 0};
        ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket_ = std::make_unique<net::SocketTransport>(c.fd);
    }

    // Sends what the socket takes now; returns how many bytes that was (0 when it is full).
    size_t send(const uint8_t* data, size_t len) {
        const net::IoResult r = socket_->send(data, len);
        return r.kind == net::IoResult::Kind::ok ? r.bytes : 0;
    }

    // Reads what arrived; false once the server has closed the connection.
    bool drain(proto::Token& login_token, proto::Token& entry_token) {
        uint8_t chunk[4096];
        for (;;) {
            const net::IoResult r = socket_->recv(chunk, sizeof chunk);
            if (r.kind == net::IoResult::Kind::would_block) return true;
            if (r.kind != net::IoResult::Kind::ok || r.bytes == 0) return false;
            pending_.insert(pending_.end(), chunk, chunk + r.bytes);
            cut(login_token, entry_token);
        }
    }

private:
    void cut(proto::Token& login_token, proto::Token& entry_token) {
        size_t at = 0;
        for (;;) {
            const net::FrameCut frame = net::cut_frame(std::span<const uint8_t>(pending_).subspan(at));
            fuzz::check(!frame.malformed());  // the servers send only frames their clients take
            if (frame.state != net::FrameCut::State::frame) break;
            ByteStream body(pending_.data() + at + net::kHeadSize, int(frame.body.size()));
            try {
                if (frame.head.msgid == Protocal::login::res::id) {
                    const auto res = proto::read<Protocal::login::res>(body);
                    if (res.error == 0) login_token = res.token;
                } else if (frame.head.msgid == Protocal::fight_enter_data_req::res::id) {
                    const auto res = proto::read<Protocal::fight_enter_data_req::res>(body);
                    if (res.error == 0) entry_token = res.data.token;
                }
            } catch (const std::exception&) {
                fuzz::check(false);  // ... and bodies their clients can read
            }
            at += frame.length();
        }
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(at));
    }

    std::unique_ptr<net::SocketTransport> socket_;
    std::vector<uint8_t> pending_;
};

class Fixture {
public:
    Fixture() { restart(); }

    void run(const uint8_t* data, size_t size) {
        if (++runs_ % kRunsPerServer == 0) restart();
        size_t at = 0;
        while (at < size) {
            const uint8_t op = data[at++];
            switch (op & 7) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    const size_t want = at < size ? data[at++] : 0;
                    const size_t len = std::min(want, size - at);
                    send(op & 3, substitute(data + at, len));
                    at += len;
                    break;
                }
                case 4:
                    stand_in_->advance((op >> 3) / 10.0);
                    poll();
                    break;
                case 5: clients_[(op >> 3) & 3].reset(); break;
                default: poll(); break;
            }
        }
        for (auto& c : clients_) c.reset();
        // The servers see every close before the next input.
        for (int i = 0; i < 4; ++i) poll();
    }

private:
    void restart() {
        clients_ = {};
        stand_in_.reset();
        std::error_code ec;
        std::filesystem::remove(state_file_, ec);
        server::StandInOptions options;
        options.state_file = state_file_;  // every change of a player is saved, as with --state
        options.port = 0;
        options.battle_servers = 1;
        options.match.seed = 7;
        stand_in_ = std::make_unique<server::StandIn>(options);
        fuzz::check(stand_in_->start());
        login_token_ = {};
        entry_token_ = {};
    }

    std::vector<uint8_t> substitute(const uint8_t* data, size_t len) {
        std::vector<uint8_t> out(data, data + len);
        for (size_t i = 0; i + 16 <= out.size(); ++i) {
            const uint8_t mark = out[i];
            if (mark != kLoginTokenMark && mark != kEntryTokenMark) continue;
            if (!std::all_of(out.begin() + std::ptrdiff_t(i), out.begin() + std::ptrdiff_t(i + 16),
                             [mark](uint8_t b) { return b == mark; }))
                continue;
            const proto::Token& token = mark == kLoginTokenMark ? login_token_ : entry_token_;
            std::copy(token.begin(), token.end(), out.begin() + std::ptrdiff_t(i));
            i += 15;
        }
        return out;
    }

    void send(size_t index, const std::vector<uint8_t>& bytes) {
        auto& client = clients_[index];
        if (!client) {
            const uint16_t port = index < 2 ? stand_in_->logic().port() : stand_in_->battle(0).port();
            client = std::make_unique<Client>(port);
            poll();
        }
        size_t sent = 0;
        for (int tries = 0; sent < bytes.size() && tries < 64; ++tries) {
            sent += client->send(bytes.data() + sent, bytes.size() - sent);
            poll();
        }
    }

    void poll() {
        stand_in_->poll();
        for (auto& c : clients_)
            if (c && !c->drain(login_token_, entry_token_)) c.reset();
    }

    int runs_ = 0;
    fuzz::ScratchDir dir_{"server"};
    std::filesystem::path state_file_ = dir_ / "state.json";
    std::unique_ptr<server::StandIn> stand_in_;
    std::array<std::unique_ptr<Client>, kConnections> clients_;
    proto::Token login_token_{};
    proto::Token entry_token_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static Fixture f;
    f.run(data, size);
    return 0;
}
