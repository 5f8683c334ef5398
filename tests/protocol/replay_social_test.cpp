// Replay pieces, the guild leave answer, the month-card co-op try and the operator's marquee
// text: body layouts both ways.
#include "core/protocol/ReplaySocialMsg.h"

#include <gtest/gtest.h>

#include "tests/protocol/wire_case.h"

namespace {

using wire::layout;

// The id needs five bytes and the offset three: 20000 is A0 9C 01. The request has a fourth value
// that is not set here and goes out as the closing 00.
download_video_req next_piece() {
    download_video_req r;
    r.pid = 4294967296ull;
    r.fight_times = 3;
    r.offset = 20000;
    return r;
}

// A failure does not shorten the body: stat 4 is still followed by four zero values. The total is
// therefore set to 0 rather than left out, and 5000 appears as 88 27 only for stat 0.
download_video_res piece(uint32_t stat, std::vector<uint8_t> data) {
    download_video_res r;
    r.stat = stat;
    r.total = stat == 0 ? 5000 : 0;
    r.data = std::move(data);
    return r;
}

transfer_video_req piece_request() {
    transfer_video_req r;
    r.fight_times = 37;
    r.offset = 2048;
    r.length = 4096;
    r.extra = 7;
    return r;
}

// The piece stands between the offset and the file length, so a wrong data length would shift both
// values after it. FF stays one byte, where a varint of 255 would take two.
transfer_video_res piece_answer(std::vector<uint8_t> data) {
    transfer_video_res r;
    r.fight_times = 37;
    r.offset = 2048;
    r.data = std::move(data);
    r.file_length = 5000;
    r.extra = 7;
    return r;
}

std::vector<wire::Case> replay_social_cases() {
    return {
        layout("download_video_req", next_piece(), "80 80 80 80 10 | 03 | A0 9C 01 | 00"),
        // The piece bytes are raw, not varints.
        layout("download_video_res", piece(0, {0xDE, 0xAD, 0x80}), "00 | 00 | 88 27 | 00 | 03 DE AD 80"),
        layout("download_video_res_failure_has_all_values", piece(4, {}), "04 | 00 | 00 | 00 | 00"),
        layout("transfer_video_req", piece_request(), "25 | 80 10 | 80 20 | 07"),
        layout("transfer_video_res", piece_answer({0x01, 0xFF}), "25 | 80 10 | 02 01 FF | 88 27 | 07"),
        layout("pve_mc_try_res", pve_mc_try_res{2}, "02"),
        layout("guild_leave_res", guild_leave_res{1}, "01"),
        layout("admin_horserace_text", admin_horserace_text{"hi"}, "02 68 69"),
        layout("admin_horserace_text_empty", admin_horserace_text{}, "00"),
    };
}

class ReplaySocialLayout : public wire::LayoutTest {};
TEST_P(ReplaySocialLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(ReplaySocial, ReplaySocialLayout, testing::ValuesIn(replay_social_cases()), wire::case_name);

TEST(ReplaySocialRecords, OversizedPiecesAreRefused) {
    // The length is held against the bytes that are left. The second case misses by just one: it
    // announces three bytes and brings two, so a limit on absurdly large lengths alone would not
    // catch it.
    wire::check_oversized({
        wire::oversized<download_video_res>("download piece", "00 | 00 | 88 27 | 00 | FF FF FF FF 0F | 01"),
        wire::oversized<download_video_res>("download piece one byte short", "00 | 00 | 88 27 | 00 | 03 01 02"),
        wire::oversized<transfer_video_res>("upload piece", "25 | 80 10 | FF FF FF FF 0F | 01"),
    });
}

TEST(ReplaySocialRecords, Catalogue) { wire::check_catalogue([](auto&& f) { for_each_replay_social_message(f); }); }

}  // namespace
