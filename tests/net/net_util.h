// Helpers of the network tests: hex bytes, frames, a scripted transport and a loopback listener.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/net/Frame.h"
#include "core/net/Transport.h"
#include "engine/world.h"

namespace net_test {

using Bytes = std::vector<uint8_t>;

// "AC 02" -> {0xAC, 0x02}; blanks and '|' separate.
inline Bytes hex(std::string_view text) {
    Bytes out;
    int hi = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(uint8_t(hi * 16 + v));
            hi = -1;
        }
    }
    return out;
}

inline std::string to_hex(const Bytes& bytes) {
    std::string s;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

// A whole frame: little-endian id and body length, then the body.
inline Bytes frame(uint32_t msgid, const Bytes& body = {}) {
    Bytes f{uint8_t(msgid), uint8_t(msgid >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The whole frames of a byte run, in order, as the session's splitter cuts them; a cut-short frame at
// the end, and everything from a malformed header on, is left out.
struct SentFrame {
    uint32_t id;
    Bytes body;
};
inline std::vector<SentFrame> split_frames(const Bytes& wire) {
    std::vector<SentFrame> out;
    std::span<const uint8_t> rest(wire);
    for (;;) {
        const net::FrameCut cut = net::cut_frame(rest);
        if (cut.state != net::FrameCut::State::frame || cut.bad_id) return out;
        out.push_back({cut.head.msgid, Bytes(cut.body.begin(), cut.body.end())});
        rest = rest.subspan(cut.length());
    }
}

// What a scripted transport did and will do; shared with the test after the session takes the transport.
struct Wire {
    Bytes sent;                          // every byte the session handed over
    std::deque<net::IoResult> send_script;  // next send results (an ok result takes at most its bytes)
    std::deque<Bytes> incoming;          // chunks the next receives return, one per call
    bool peer_closed = false;            // receives after the chunks report a closed peer
    int recv_error = 0;                  // receives after the chunks fail with this code
    int send_calls = 0;
    int recv_calls = 0;
    bool shut_down = false;
    bool destroyed = false;
};

class FakeTransport : public net::Transport {
public:
    explicit FakeTransport(std::shared_ptr<Wire> wire) : wire_(std::move(wire)) {}
    ~FakeTransport() override { wire_->destroyed = true; }

    net::IoResult send(const uint8_t* data, size_t len) override {
        ++wire_->send_calls;
        size_t take = len;
        if (!wire_->send_script.empty()) {
            const net::IoResult r = wire_->send_script.front();
            wire_->send_script.pop_front();
            if (r.kind != net::IoResult::Kind::ok) return r;
            take = std::min(len, r.bytes);
        }
        wire_->sent.insert(wire_->sent.end(), data, data + take);
        return net::IoResult::moved(take);
    }

    net::IoResult recv(uint8_t* data, size_t len) override {
        ++wire_->recv_calls;
        if (!wire_->incoming.empty()) {
            Bytes& chunk = wire_->incoming.front();
            const size_t n = std::min(len, chunk.size());
            std::copy(chunk.begin(), chunk.begin() + std::ptrdiff_t(n), data);
            chunk.erase(chunk.begin(), chunk.begin() + std::ptrdiff_t(n));
            if (chunk.empty()) wire_->incoming.pop_front();
            return net::IoResult::moved(n);
        }
        if (wire_->peer_closed) return net::IoResult::peer_closed();
        if (wire_->recv_error) return net::IoResult::failure(wire_->recv_error);
        return net::IoResult::blocked(EAGAIN);
    }

    void shutdown() override { wire_->shut_down = true; }

private:
    std::shared_ptr<Wire> wire_;
};

// Steps the world (without moving its real time) until done() or about 5 s of wall time.
inline bool pump_until(engine::World& world, const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A loopback TCP listener on an ephemeral port, and the peers it accepts (named by their descriptors),
// over the client's socket layer.
class Listener {
public:
    Listener() {
        if (listener_.open(0, 8)) ADD_FAILURE() << "cannot listen on loopback";
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return listener_.port(); }
    void close() { listener_.close(); }

    // A peer accepted within the time, or -1.
    int accept(int timeout_ms = 0) {
        pollfd p{listener_.fd(), POLLIN, 0};
        if (!listener_.is_open() || ::poll(&p, 1, timeout_ms) <= 0) return -1;
        net::Accepted a = listener_.accept();
        if (a.kind != net::Accepted::Kind::ok) return -1;
        peers_.push_back(std::move(a.socket));
        return peers_.back()->fd();
    }

    void write_all(int peer, const Bytes& bytes) {
        net::SocketTransport* s = find(peer);
        size_t off = 0;
        while (s && off < bytes.size()) {
            const net::IoResult r = s->send(bytes.data() + off, bytes.size() - off);
            if (r.kind == net::IoResult::Kind::would_block) {
                pollfd p{peer, POLLOUT, 0};
                ::poll(&p, 1, 1000);
                continue;
            }
            if (r.kind != net::IoResult::Kind::ok || r.bytes == 0) break;
            off += r.bytes;
        }
        if (off < bytes.size()) ADD_FAILURE() << "peer write failed";
    }

    // Whatever the peer has received so far (without waiting); sets *eof when the other side closed.
    Bytes read_some(int peer, bool* eof = nullptr) {
        Bytes out;
        net::SocketTransport* s = find(peer);
        uint8_t buf[4096];
        while (s) {
            const net::IoResult r = s->recv(buf, sizeof buf);
            if (r.kind == net::IoResult::Kind::ok) {
                out.insert(out.end(), buf, buf + r.bytes);
                continue;
            }
            if (r.kind == net::IoResult::Kind::closed && eof) *eof = true;
            break;
        }
        return out;
    }

private:
    net::SocketTransport* find(int peer) const {
        for (const auto& s : peers_)
            if (s->fd() == peer) return s.get();
        ADD_FAILURE() << "no accepted peer " << peer;
        return nullptr;
    }

    net::Listener listener_;
    std::vector<std::unique_ptr<net::SocketTransport>> peers_;
};

}  // namespace net_test
