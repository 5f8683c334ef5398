// The session's receive-and-dispatch path over arbitrary bytes in arbitrary chunks.
// Input: repeated [chunk length byte][that many bytes]; each chunk is fed to the session and dispatched.
// Handlers for a few ids read their bodies as strings, arrays, varints and raw bytes, answer through the
// send paths, and sometimes disable or close the session, so every bound is exercised.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/NetSession.h"
#include "core/net/Transport.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// A connection that takes every byte and never receives.
class Sink : public net::Transport {
public:
    net::IoResult send(const uint8_t*, size_t len) override { return net::IoResult::moved(len); }
    net::IoResult recv(uint8_t*, size_t) override { return net::IoResult::blocked(0); }
};

struct Echo : NetSession::Message {
    std::string text;
    std::vector<uint32_t> values;
    void write(ByteStream& sw) override {
        sw.write(text);
        sw.write_a(values);
    }
};

void register_handlers() {
    auto& t = NetSession::mMsgL;
    t[1] = [](NetSession*, ByteStream& b, uint32_t) {  // varints until the body ends
        while (!b.eof()) b.unpack();
    };
    t[2] = [](NetSession* ns, ByteStream& b, uint32_t) {  // a string, echoed back
        Echo e;
        b.read(e.text);
        if (ns) ns->Send_Msg(e, 3);
    };
    t[3] = [](NetSession*, ByteStream& b, uint32_t) {  // a counted array of u32, then a u64 and a float
        std::vector<uint32_t> v = b.read_a();
        uint64_t big;
        b.read(big);
        float f;
        b.read(f);
        check(v.size() <= size_t(b.mCapacity));
    };
    t[4] = [](NetSession*, ByteStream& b, uint32_t) {  // count, then that many strings
        const uint32_t n = b.readu32();
        for (uint32_t i = 0; i < n; ++i) {
            std::string s;
            b.read(s);
        }
    };
    t[5] = [](NetSession*, ByteStream& b, uint32_t) {  // fixed arrays and raw values
        uint8_t raw[8];
        b.read_ex(raw);
        uint16_t small[3];
        b.read(std::span<uint16_t>(small));
        uint32_t word;
        b.read_up(word);
        int16_t s;
        b.read(s);
        b.readbyte();
    };
    t[6] = [](NetSession* ns, ByteStream& b, uint32_t) {  // the body's first byte picks a session action
        if (!ns || b.mCapacity == 0) return;
        switch (b.readbyte() % 4) {
            case 0: ns->set_enabled(false); break;
            case 1: ns->Close(); break;
            case 2: ns->ForceClose(NetSession::NetStat::err_break); break;
            default: ns->DispatchMsg(); break;  // nested: ignored
        }
    };
    t[7] = [](NetSession* ns, ByteStream& b, uint32_t) {  // copies the body into a caller-written frame
        if (!ns) return;
        ns->Begin_Write();
        ns->mSendBuff.WriteBytes(b.mBuff, 0, b.mCapacity);
        ns->End_Write(8);
    };
    t[8] = [](NetSession*, ByteStream& b, uint32_t) {  // reads past the body on purpose
        b.mSeek = b.mCapacity;
        b.read_i32();
    };
}

struct Fixture {
    engine::World world;
    NetSession* ns;
    Fixture() {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        ns = world.create("net")->add_component<NetSession>();
        register_handlers();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    NetSession& ns = *f.ns;
    ns.set_enabled(true);
    ns.AttachTransport(std::make_unique<Sink>());

    size_t off = 0;
    while (off < size) {
        const size_t want = data[off++];
        const size_t chunk = std::min(want, size - off);
        // A copy of exactly the chunk's size, so a read past it is caught.
        std::vector<uint8_t> bytes(data + off, data + off + chunk);
        off += chunk;
        size_t fed = 0;
        while (fed < bytes.size()) {
            const size_t took = ns.Feed(bytes.data() + fed, bytes.size() - fed);
            fed += took;
            ns.DispatchMsg();
            check(ns.mRecvBuff.mSeek >= 0 && ns.mRecvBuff.mSeek <= ns.mRecvBuff.mCapacity);
            check(ns.mSendBuff.mSeek >= 0 && ns.mSendBuff.mSeek <= ns.mSendBuff.mCapacity);
            // While enabled, a full buffer always holds a complete frame or a bad header: it never stalls.
            if (ns.enabled()) check(ns.mRecvBuff.remaining() > 0);
            if (!ns.enabled()) ns.set_enabled(true);
            if (ns.IfNetError() || !ns.mSocket) ns.AttachTransport(std::make_unique<Sink>());
        }
    }
    return 0;
}
