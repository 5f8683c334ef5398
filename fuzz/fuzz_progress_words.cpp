// The packed progress words into a logged-in client in the lobby: the input's 32-bit words become the
// achievement answer 188 (one word per row, any count) and a sign-in answer 159 whose day and packed state
// come from the first words, so that every claimed-stage pattern, progress and day meets the pages.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/Record.h"
#include "fuzz/client_fixture.h"

namespace {

// One frame in the fixture's input form: its length byte, then the frame (header and body).
template <typename Record>
void append_frame(std::vector<uint8_t>& input, const Record& r) {
    ByteStream s(NetSession::kBodyLimit);
    proto::write(s, r);
    const uint32_t id = proto::id_of<Record>;
    std::vector<uint8_t> frame{uint8_t(id), uint8_t(id >> 8), uint8_t(s.mSeek), uint8_t(s.mSeek >> 8)};
    frame.insert(frame.end(), s.mBuff, s.mBuff + s.mSeek);
    if (frame.size() > 255) return;
    input.push_back(uint8_t(frame.size()));
    input.insert(input.end(), frame.begin(), frame.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ClientFixture client(fuzz::ClientFixture::Place::lobby);
    std::vector<uint32_t> words(std::min<size_t>(size / 4, 40));
    for (size_t i = 0; i < words.size(); ++i) std::memcpy(&words[i], data + 4 * i, 4);
    std::vector<uint8_t> input;
    append_frame(input, get_achievement_datas::res{words});
    get_daysign_rewards::res sign;
    sign.progress = words.empty() ? 0 : words[0];
    sign.daysign_datas = words.size() > 1 ? words[1] : 0;
    if (words.size() > 2) sign.rewards.push_back({words[2] & 7u, words[2] >> 3, words.size() > 3 ? words[3] : 0});
    append_frame(input, sign);
    client.run(input.data(), input.size());
    return 0;
}
