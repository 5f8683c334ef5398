// The wire's frames, and the one splitter that cuts them out of received bytes (the client's sessions,
// the stand-in servers and the tests all cut through it).
//
// A frame is a u16 message id and a u16 body length, both little-endian, then the body. Ids are below
// kMsgIdMax; a body holds at most kBodyMax bytes, since the kBufferSize-byte session buffers hold the
// header too.
//
// A malformed header is one that announces a body longer than kBodyMax (it could never be buffered
// whole) or an id of kMsgIdMax or more. It ends the stream: nothing behind it is ever cut, and the reader
// closes the connection. When to close is the reader's: the client waits until a frame with a bad id is
// complete, the stand-in closes at the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace net {

inline constexpr size_t kHeadSize = 4;
inline constexpr uint32_t kMsgIdMax = 5000;  // valid ids are below
inline constexpr size_t kBufferSize = 20480;  // one session buffer, header included
inline constexpr size_t kBodyMax = kBufferSize - kHeadSize;

struct FrameHead {
    uint32_t msgid = 0;
    uint32_t size = 0;  // body bytes
};

// The header in the first kHeadSize bytes of `data`.
constexpr FrameHead read_head(const uint8_t* data) {
    return {uint32_t(data[0]) | (uint32_t(data[1]) << 8), uint32_t(data[2]) | (uint32_t(data[3]) << 8)};
}

// What the front of a run of received bytes holds.
struct FrameCut {
    enum class State {
        short_head,  // fewer than kHeadSize bytes
        bad_size,    // the header announces more than kBodyMax bytes
        short_body,  // a header whose body has not all arrived yet
        frame,       // a whole frame: `body` is exactly its body
    };
    State state = State::short_head;
    FrameHead head;       // from bad_size on
    bool bad_id = false;  // from bad_size on: the header's id is kMsgIdMax or more
    std::span<const uint8_t> body;

    // A header is there and it is malformed (see above).
    bool malformed() const { return state == State::bad_size || (state != State::short_head && bad_id); }
    // Bytes of the whole frame, header included (meaningful from short_body on).
    size_t length() const { return kHeadSize + head.size; }
};

// Cuts the frame at the front of `bytes`. The body of a whole frame is a view into `bytes`, bounded to
// the frame.
constexpr FrameCut cut_frame(std::span<const uint8_t> bytes) {
    FrameCut cut;
    if (bytes.size() < kHeadSize) return cut;
    cut.head = read_head(bytes.data());
    cut.bad_id = cut.head.msgid >= kMsgIdMax;
    if (cut.head.size > kBodyMax) {
        cut.state = FrameCut::State::bad_size;
        return cut;
    }
    if (bytes.size() - kHeadSize < cut.head.size) {
        cut.state = FrameCut::State::short_body;
        return cut;
    }
    cut.state = FrameCut::State::frame;
    cut.body = bytes.subspan(kHeadSize, cut.head.size);
    return cut;
}

}  // namespace net
