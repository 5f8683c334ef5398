// The frame splitter: what the front of a byte run holds, and that a body view never reaches past its
// frame.
#include <gtest/gtest.h>

#include "core/net/Frame.h"
#include "tests/net/net_util.h"

namespace {

using net::FrameCut;
using net_test::Bytes;
using net_test::concat;
using net_test::frame;
using net_test::hex;
using State = FrameCut::State;

// One input and what cut_frame must report for it. With fewer than four bytes no header is read,
// so id and size stay 0 and both flags false, even for FF FF FF.
struct CutCase {
    const char* name;
    Bytes bytes;
    State state;
    uint32_t msgid;  // from bad_size on
    uint32_t size;
    // Independent of the state: id 5000 is flagged both while its body is incomplete and once it
    // is whole, so State::frame alone does not make a frame acceptable.
    bool bad_id;
    bool malformed;
};

TEST(FrameSplitter, CutsTheFront) {
    const Bytes body_max(net::kBodyMax, 0x5A);
    // Header fields are little-endian: 21 00 03 00 is id 33 with size 3, and two body bytes make
    // it short_body. FD 4F is 20477, one above kBodyMax, refused before any body arrives.
    const CutCase cases[] = {
        {"nothing", {}, State::short_head, 0, 0, false, false},
        {"three header bytes", hex("15 00 00"), State::short_head, 0, 0, false, false},
        {"three bytes of a bad header", hex("FF FF FF"), State::short_head, 0, 0, false, false},
        {"header only", frame(10), State::frame, 10, 0, false, false},
        {"body cut short", hex("21 00 03 00 AA BB"), State::short_body, 33, 3, false, false},
        {"longest body", frame(1, body_max), State::frame, 1, 20476, false, false},
        {"one byte too long, header alone", hex("01 00 FD 4F"), State::bad_size, 1, 20477, false, true},
        {"id 4999", frame(4999, hex("01")), State::frame, 4999, 1, false, false},
        {"id 5000 still incomplete", hex("88 13 02 00 01"), State::short_body, 5000, 2, true, true},
        {"id 5000 complete", frame(5000, hex("01")), State::frame, 5000, 1, true, true},
        {"bad id and too long", hex("FF FF FF FF"), State::bad_size, 65535, 65535, true, true},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameCut cut = net::cut_frame(c.bytes);
        EXPECT_EQ(cut.state, c.state);
        EXPECT_EQ(cut.head.msgid, c.msgid);
        EXPECT_EQ(cut.head.size, c.size);
        EXPECT_EQ(cut.bad_id, c.bad_id);
        EXPECT_EQ(cut.malformed(), c.malformed);
        if (cut.state == State::frame) {
            EXPECT_EQ(cut.length(), net::kHeadSize + c.size);
        } else {
            // Body bytes that came early, such as AA BB, are not exposed until the frame is whole.
            EXPECT_TRUE(cut.body.empty());
        }
    }
}

// The body is a view of exactly the frame's body inside the given bytes: the next frame is not in it.
TEST(FrameSplitter, BodyIsBoundedToItsFrame) {
    const Bytes wire = concat({frame(40, hex("01 02")), frame(41, hex("62 63 64"))});
    const FrameCut first = net::cut_frame(wire);
    ASSERT_EQ(first.state, State::frame);
    // Equal pointers show the body is not copied, so wire must outlive both cuts.
    EXPECT_EQ(first.body.data(), wire.data() + net::kHeadSize);
    EXPECT_EQ(Bytes(first.body.begin(), first.body.end()), hex("01 02"));

    // The first frame takes 4 + 2 = 6 bytes, so the second cut starts at offset 6.
    const FrameCut second = net::cut_frame(std::span<const uint8_t>(wire).subspan(first.length()));
    ASSERT_EQ(second.state, State::frame);
    EXPECT_EQ(second.head.msgid, 41u);
    EXPECT_EQ(Bytes(second.body.begin(), second.body.end()), hex("62 63 64"));
    EXPECT_EQ(first.length() + second.length(), wire.size());
}

}  // namespace
