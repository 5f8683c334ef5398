// Replays: the record format, recording through the session's dispatch, the zipped file, hostile
// files, playback timing, downloads and the piece answers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/app/ReplayFormat.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/Record.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "engine/log.h"
#include "engine/world.h"
#include "match/BattleReview.h"
#include "tests/engine/temp_dir.h"
#include "tests/login/login_fixture.h"
#include "tests/net/fake_servers.h"
#include "tests/net/net_util.h"

namespace {

namespace fs = std::filesystem;
using net_test::Bytes;
using net_test::frame;

// Reads the whole file as raw bytes; binary mode keeps the platform from translating line ends. A
// file that cannot be opened gives an empty result rather than an error, so a caller that cares
// must check the size or compare the contents.
Bytes read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file if it exists. It makes no folders and reports no failure, so the parent folder
// has to be there already; the hostile file cases create theirs first.
void write_all(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The caller must leave four bytes after at, since there is no bounds check; the scans below stop
// at at + 4 <= size() for this reason. Each byte is widened to uint32_t before the shift, so a top
// byte of 0x80 or more does not land in the sign bit of an int.
uint32_t le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// Overwrites four existing bytes, lowest first, and never grows the buffer. With v = 16u << 20,
// which is 0x01000000, it writes 00 00 00 01.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A record that owns its body, so expected and read lists can be compared with ==. GoogleTest
// finds PrintTo when a comparison fails; it prints the body's size only, which keeps a failure
// with large bodies readable.
struct Rec {
    uint32_t delay, id;
    Bytes body;
    friend bool operator==(const Rec&, const Rec&) = default;
    friend void PrintTo(const Rec& r, std::ostream* os) { *os << "{" << r.delay << ", " << r.id << ", " << r.body.size() << " bytes}"; }
};

// Collects records until the reader returns any other status. What was read before the damage is
// still returned, and damaged tells a bad record from an ordinary end of the data. Bodies are
// copied, so the result does not depend on the reader or its input.
std::vector<Rec> parse(const Bytes& bytes, bool* damaged = nullptr) {
    std::vector<Rec> out;
    replay::Reader reader(bytes);
    replay::Record r;
    replay::Reader::Status s;
    while ((s = reader.Next(r)) == replay::Reader::Status::record) out.push_back({r.delay, r.id, Bytes(r.body.begin(), r.body.end())});
    if (damaged) *damaged = s == replay::Reader::Status::damaged;
    return out;
}

Bytes records(const std::vector<Rec>& recs) {
    std::vector<uint8_t> out;
    for (const Rec& r : recs) replay::Append(out, r.delay, r.id, r.body);
    return out;
}

// ---- the record format ----

TEST(ReplayFormat, RecordsAreVarintsAndTheBodyExactly) {
    struct Case {
        Rec rec;
        Bytes wire;
    };
    // The order on the wire is delay, id, body length, body. A varint carries 7 bits per byte,
    // lowest first, with the top bit set while more follow: 300 is 2 * 128 + 44, so 0x2C with the
    // top bit gives 0xAC, then 0x02. Likewise 2500 = 19 * 128 + 68 gives C4 13, and the length 130
    // gives 82 01.
    const Case cases[] = {
        {{0, 49, {}}, {0x00, 0x31, 0x00}},
        {{300, 25, {0xAA, 0xBB}}, {0xAC, 0x02, 0x19, 0x02, 0xAA, 0xBB}},
        {{2500, 110, Bytes(130, 7)}, [] {
             Bytes b{0xC4, 0x13, 0x6E, 0x82, 0x01};
             b.insert(b.end(), 130, 7);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(records({c.rec}), c.wire);
        EXPECT_EQ(parse(c.wire), std::vector<Rec>{c.rec});
    }
}

TEST(ReplayFormat, DamagedRecordsStopTheReading) {
    // One whole record goes in front of every damaged tail, so the test can tell "stopped at the
    // damage" from "read nothing".
    const Bytes good = records({{0, 49, {1, 2, 3}}});
    struct Case {
        const char* what;
        Bytes tail;
    };
    // The first tail declares 5 bytes and has 1. The second ends on a byte whose top bit promises
    // another. In the third the fifth byte adds bits 28 to 32, and 0x1F sets bit 32, one more than
    // a uint32_t holds. The last one's length is 125 + 31 * 128 + 16384.
    const Case cases[] = {
        {"a body cut short", {0x00, 0x19, 0x05, 0x01}},
        {"a header cut short", {0x80}},
        {"a varint past 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0x19, 0x00}},
        {"a body longer than a frame", {0x00, 0x19, 0xFD, 0x9F, 0x01}},  // 20477
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        bool damaged = false;
        EXPECT_EQ(parse(bytes, &damaged).size(), 1u) << c.what;
        EXPECT_TRUE(damaged) << c.what;
    }
}

TEST(ReplayFormat, NamesOfTheReplayFormOnly) {
    EXPECT_EQ(replay::ToName(1001, 37), "1001_37.brv");
    // The two long names that pass hold the largest 64-bit pid and the largest 32-bit fight count;
    // one more in either number must be refused, not wrapped. The whole string has to match, so a
    // folder in front, a second suffix or a third number is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"1001_37.brv", true},         {"0_0.brv", true},
        {"18446744073709551615_4294967295.brv", true},
        {"18446744073709551616_1.brv", false},  // past 64 bits
        {"1_4294967296.brv", false},            // past 32 bits
        {"../1_2.brv", false},         {"cache/1_2.brv", false},
        {"1_2.brv.zip", false},        {"1-2.brv", false},
        {"_2.brv", false},             {"1_.brv", false},
        {"a_2.brv", false},            {".brv", false},
        {"", false},                   {"1_2_3.brv", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(replay::ValidName(name), ok) << name;
}

// ---- the recorder in a world ----

class ReplayTest : public testing::Test {
protected:
    // The handler table and the login result are static and outlive a test, so they are reset
    // first. The table must be cleared before the recorder and the session are set up: the piece
    // test calls the handler for 142 without registering one itself. The pid 1001 is the one the
    // replay names in these tests begin with.
    ReplayTest() {
        world.prefs().open(dir.path() / "prefs.json");
        NetSession::mMsgL.clear();
        UILogin::loginRes = {};
        UILogin::loginRes.pid = 1001;
        BattleReview::Create();
        review = BattleReview::inst;
        session = net_test::attach_fake_servers(world.create("Servers"), wire);
        world.step(0);
    }
    // count() puts lambdas that capture this fixture into the static table. They have to go before
    // the fixture does, or a later test could call into a destroyed object.
    ~ReplayTest() override {
        NetSession::mMsgL.clear();
        UILogin::loginRes = {};
    }

    fs::path folder() const { return BattleReview::ReplayDir(); }

    // A frame arrives after `seconds` of real time and is dispatched.
    void arrive(double seconds, uint32_t id, const Bytes& body = {}) {
        // With zero seconds the world is not stepped, so several frames can arrive at one and the
        // same moment. Dispatching happens inside this call, so the handlers have run by the time
        // it returns.
        if (seconds > 0) world.step(seconds);
        const Bytes f = frame(id, body);
        session->Feed(f.data(), f.size());
        session->DispatchMsg();
    }

    // Counts the frames handlers see, by id, with the game time they came at.
    void count(std::initializer_list<uint32_t> ids) {
        // Replaces whatever handler the id had, so a test that counts an id does not run its real
        // handler. A null session marks a frame that came from playback instead of the network.
        // The body is copied from the start of the buffer to its capacity, because the stream does
        // not outlast the call.
        for (uint32_t id : ids)
            NetSession::mMsgL[id] = [this](NetSession* ns, ByteStream& body, uint32_t msgid) {
                seen.push_back({msgid, world.clock().time(), world.clock().realtime_since_startup(), ns == nullptr,
                                Bytes(body.mBuff, body.mBuff + body.mCapacity)});
            };
    }

    // A zipped replay of these records saved as name.
    fs::path save_replay(const std::string& name, const std::vector<Rec>& recs) {
        // The zip step works in place: the plain records are written under the final name and the
        // same path then holds the zip. A return of 0 means success.
        const fs::path p = folder() / name;
        write_all(p, records(recs));
        EXPECT_EQ(Util::ZipFileForVideo(p), 0);
        return p;
    }

    // Plays until the playback ends (or `seconds` of game time pass) in frames of dt.
    void play_out(double seconds = 30, double dt = 1.0 / 45) {
        // The time limit keeps a playback that never ends from hanging the test: with the defaults
        // the loop gives up after about 30 * 45 = 1350 steps, and the caller's check of bplaying
        // then fails. If nothing is playing, the world is not stepped at all.
        for (double t = 0; t < seconds && review->bplaying; t += dt) world.step(dt);
    }

    // Both clocks are kept because the playback test compares pauses in game time and in real time
    // once the time scale is not 1.
    struct Seen {
        uint32_t id;
        double time, realtime;
        bool replayed;
        Bytes body;
    };

    // Members are destroyed in reverse order, so the world and its objects go first, while the log
    // capture and the temporary folder still exist. Keep dir and log above world.
    engine_test::TempDir dir;
    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<net_test::Wire> wire = std::make_shared<net_test::Wire>();
    BattleReview* review = nullptr;
    NetSession* session = nullptr;
    std::vector<Seen> seen;
};

TEST_F(ReplayTest, CreatingTheRecorderMakesTheFolders) {
    // The fixture's constructor has already created the recorder, so there is nothing to do here
    // but look at the disk.
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(fs::is_directory(folder() / "cache"));
    EXPECT_EQ(folder(), dir.path() / "b_review");
}

TEST_F(ReplayTest, ABattleIsRecordedZippedAndNamed) {
    count({49, 23, 25, 50, 22, 48, 111, 142});
    write_all(folder() / "1001_37.brv", {1, 2, 3});  // an older replay of that name
    // The record stays open until frame 50 arrives. Until SaveRecord names it, it lives in
    // tmp.brv.
    review->BeginRecord(0);
    arrive(0, 49, {0x00, 0x00});
    arrive(0.5, 23, {0x07});  // 23 always has delay 0
    arrive(0.12, 25, {0x01, 0x02});
    arrive(0.0009, 25, {0x03});  // below a millisecond
    for (uint32_t id : {22u, 48u, 111u, 142u}) arrive(0.01, id, {0x09});  // never recorded
    arrive(2.5, 50, {0x05});  // closes the record
    EXPECT_FALSE(review->recording());
    ASSERT_EQ(seen.size(), 9u);  // every frame reached its handler

    EXPECT_EQ(review->SaveRecord(1001, 37), "1001_37.brv");
    const fs::path file = folder() / "1001_37.brv";
    EXPECT_FALSE(fs::exists(folder() / "tmp.brv"));
    const std::vector<Rec> got = parse(Util::UnZipFile(file));
    // Delays are whole milliseconds since the previous recorded frame. Frame 25 gets 120, not 620,
    // because 23 restarts the count even though its own delay is written as 0. The 0.9 ms are cut
    // to 0, not rounded up. The four skipped frames leave their time behind: 4 * 10 ms + 2500 ms =
    // 2540.
    const std::vector<Rec> want = {{0, 49, {0, 0}}, {0, 23, {7}}, {120, 25, {1, 2}}, {0, 25, {3}}, {2540, 50, {5}}};
    EXPECT_EQ(got, want);

    // The zip: one deflated entry "n", DOS date and time 0, UTF-8 names, CRC and sizes in the local
    // header and no data descriptor.
    const Bytes zip = read_all(file);
    // A local header is 30 bytes long and the one-letter name follows it at offset 30, so 31 bytes
    // is the least that the reads below need.
    ASSERT_GE(zip.size(), 31u);
    EXPECT_EQ(le32(zip, 0), 0x04034b50u);
    // Bit 3 of the flags would mean that the CRC and the sizes come after the data, which would
    // make the checks at offsets 14 and 22 meaningless. Bit 11 marks the name as UTF-8.
    const uint16_t flags = le16(zip, 6);
    EXPECT_EQ(flags & 0x0008, 0);
    EXPECT_EQ(flags & 0x0800, 0x0800);
    EXPECT_EQ(le16(zip, 8), 8);  // deflate
    EXPECT_EQ(le16(zip, 10), 0);
    EXPECT_EQ(le16(zip, 12), 0);
    const Bytes raw = records(want);
    // The CRC and the size at offset 22 describe the data before compression, so they are worked
    // out from the plain records.
    EXPECT_EQ(le32(zip, 14), uint32_t(::crc32(0, raw.data(), uInt(raw.size()))));
    EXPECT_EQ(le32(zip, 22), raw.size());
    EXPECT_EQ(le16(zip, 26), 1);
    EXPECT_EQ(zip[30], 'n');
    size_t entries = 0;
    // Counts central directory headers by their signature at every byte offset, since one is
    // written for each entry.
    for (size_t at = 0; at + 4 <= zip.size(); ++at) entries += le32(zip, at) == 0x02014b50u;
    EXPECT_EQ(entries, 1u);
}

TEST_F(ReplayTest, RecordsEndAndDropAsTheyShould) {
    // A second BeginRecord drops the open record.
    review->BeginRecord(0);
    arrive(0, 49, {1});
    review->BeginRecord(0);
    arrive(0, 23, {2});
    arrive(0, 50, {3});
    // The file can be unzipped before SaveRecord is called, so zipping is done when frame 50 ends
    // the record, not when it is named. The frame 49 of the first record is gone.
    EXPECT_EQ(parse(Util::UnZipFile(folder() / "tmp.brv")), (std::vector<Rec>{{0, 23, {2}}, {0, 50, {3}}}));

    // A record with nothing in it leaves no replay.
    review->BeginRecord(0);
    // Ending an empty record must also leave no tmp.brv from the record before it; otherwise
    // SaveRecord would name the old battle as a new one.
    review->EndRecord();
    EXPECT_FALSE(fs::exists(folder() / "tmp.brv"));
    EXPECT_EQ(review->SaveRecord(1001, 1), "");

    // Without an open record nothing is kept.
    arrive(0, 49, {1});
    EXPECT_EQ(review->SaveRecord(1001, 2), "");
}

// A record that cannot be kept is dropped; the frames still reach their handlers.
TEST_F(ReplayTest, ARecorderFailureNeverDropsAFrame) {
    count({25, 50});
    // The record file cannot be made: nothing is recorded.
    fs::create_directories(folder() / "tmp.brv");
    // A folder already stands where the temporary file should go, so the file cannot be opened.
    // That must show as recording() being false, while the frame is still dispatched.
    review->BeginRecord(0);
    arrive(0, 25, {1});
    EXPECT_FALSE(review->recording());
    fs::remove(folder() / "tmp.brv");

    // A record longer than a replay may be: the zip refuses it and the record is dropped at the end.
    review->BeginRecord(0);
    // Each body is below the frame limit and so valid by itself; only the sum is too much. A
    // record takes 5 bytes of header here (delay 1, id 1, length 3), so 800 of them make 800 *
    // 20005 = 16,004,000 bytes.
    const Bytes big(20000, 0x5A);
    for (int i = 0; i < 800; ++i) arrive(0, 25, big);
    arrive(0, 50, {});
    // One frame from the first half, 800 large ones and the closing 50.
    EXPECT_EQ(seen.size(), 802u);
    EXPECT_EQ(review->SaveRecord(1001, 3), "");
    EXPECT_FALSE(fs::exists(folder() / "tmp.brv"));
    EXPECT_TRUE(log.contains("record dropped"));
}

TEST_F(ReplayTest, DeleteReviewSparesTheReplaySavedLast) {
    for (const char* n : {"1001_1.brv", "1001_2.brv", "notes.txt"}) write_all(folder() / n, {1});
    // The pid and fight count together name 1001_2.brv as the replay saved last. DeleteReview must
    // leave that file alone, and also notes.txt, whose name does not have the replay form.
    review->cur_pid = 1001;
    review->cur_fight_times = 2;
    review->DeleteReview("1001_1.brv");
    review->DeleteReview("1001_2.brv");
    review->DeleteReview("notes.txt");
    review->DeleteReview("../prefs.json");
    EXPECT_FALSE(fs::exists(folder() / "1001_1.brv"));
    EXPECT_TRUE(fs::exists(folder() / "1001_2.brv"));
    EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
}

// ---- playback ----

TEST_F(ReplayTest, PlaybackKeepsTheRecordedPausesInGameTime) {
    // The first two stand for the fight data and the entry (whose replay handlers need the pages).
    const std::vector<Rec> recs = {{0, 24, {1}}, {0, 27, {2}}, {120, 25, {3}}, {3000, 50, {4}}};
    save_replay("1001_5.brv", recs);
    struct Case {
        double scale;
        double gap25, gap50;  // game time between the frames
    };
    // The expected game time gaps are the same at every scale; only the real time changes. At
    // scale 4 the pause of 3.0 s before frame 50 takes 3.0 / 4 = 0.75 s of real time. One step of
    // 1 ms is then 4 ms of game time, which is why the tolerance grows with the scale.
    for (const Case c : {Case{1, 0.12, 3.0}, Case{2, 0.12, 3.0}, Case{4, 0.12, 3.0}}) {
        seen.clear();
        count({24, 27, 25, 50});
        world.clock().set_time_scale(c.scale);
        ASSERT_EQ(review->PlayReview("1001_5.brv"), BattleReview::kPlaying);
        EXPECT_TRUE(review->bplaying);
        play_out(30, 0.001);
        EXPECT_FALSE(review->bplaying);
        ASSERT_EQ(seen.size(), 4u) << c.scale;
        // Records with delay 0 are handed out within one world frame, so both see exactly the same
        // clock value and can be compared without a tolerance.
        EXPECT_EQ(seen[0].time, seen[1].time);  // the same frame
        // The pause lasts the recorded one in game time, which runs scale times as fast as real time
        // (one frame of 1 ms real time is the resolution).
        EXPECT_NEAR(seen[2].time - seen[1].time, c.gap25, 0.0011 * c.scale) << c.scale;
        EXPECT_NEAR(seen[3].time - seen[2].time, c.gap50, 0.0011 * c.scale) << c.scale;
        EXPECT_NEAR(seen[3].realtime - seen[2].realtime, c.gap50 / c.scale, 0.0011) << c.scale;
        EXPECT_TRUE(seen[3].replayed);
        EXPECT_EQ(seen[3].body, Bytes{4});
    }
    world.clock().set_time_scale(1);
}

TEST_F(ReplayTest, HostileReplayFilesPlayNothingOrStopCleanly) {
    const std::vector<Rec> good = {{0, 25, {1}}, {0, 26, {2}}};
    // The zip function takes a path, not bytes, so the data goes through a scratch file that is
    // removed again before the recorder is asked for anything.
    auto zipped = [&](const Bytes& raw) {
        write_all(folder() / "z.tmp", raw);
        Util::ZipFileForVideo(folder() / "z.tmp");
        Bytes z = read_all(folder() / "z.tmp");
        fs::remove(folder() / "z.tmp");
        return z;
    };
    const Bytes zip = zipped(records(good));
    struct Case {
        const char* what;
        std::string name;
        Bytes file;
        int result;
        size_t frames;  // frames the handlers see
    };
    std::vector<Case> cases;
    cases.push_back({"an empty file", "cache/1_1.brv", {}, BattleReview::kUnpackFailed, 0});
    // Half of the file lacks the central directory, which a zip keeps at its end.
    cases.push_back({"a truncated zip", "cache/1_2.brv", Bytes(zip.begin(), zip.begin() + ptrdiff_t(zip.size() / 2)),
                     BattleReview::kUnpackFailed, 0});
    {
        // The CRC is stored twice, at offset 14 of the local header and offset 16 of the central
        // one. Both are changed so that the case does not depend on which copy the unpacker reads.
        Bytes bad = zip;
        bad[14] ^= 0xFF;  // the CRC, in both headers
        for (size_t at = 0; at + 4 <= bad.size(); ++at)
            if (le32(bad, at) == 0x02014b50u) bad[at + 16] ^= 0xFF;
        cases.push_back({"a bad CRC", "cache/1_3.brv", bad, BattleReview::kUnpackFailed, 0});
    }
    {
        Bytes big = zip;  // declares 16 MiB
        // The uncompressed size also has two copies, at 22 and 24. The real content is still a few
        // bytes, so the refusal must come from the declared size.
        put32(big, 22, 16u << 20);
        for (size_t at = 0; at + 4 <= big.size(); ++at)
            if (le32(big, at) == 0x02014b50u) put32(big, at + 24, 16u << 20);
        cases.push_back({"an oversized entry", "cache/1_4.brv", big, BattleReview::kUnpackFailed, 0});
    }
    // The bytes of the next two cases are a good zip, so only the name can cause the refusal. The
    // file x/1_5.brv is really written below, which shows that it is not refused for being absent.
    cases.push_back({"a name not of the replay form", "cache/../prefs.json", zip, BattleReview::kNothingToPlay, 0});
    cases.push_back({"a name with a folder", "x/1_5.brv", zip, BattleReview::kNothingToPlay, 0});
    cases.push_back({"no such file", "1_6.brv", {}, BattleReview::kNothingToPlay, 0});
    {
        // The added record declares 9 bytes and brings 1. The zip itself is sound, so playback
        // starts and delivers the two whole records before it stops.
        Bytes raw = records(good);
        raw.insert(raw.end(), {0x00, 0x19, 0x09, 0x01});  // a last record cut short
        cases.push_back({"a truncated record", "cache/1_7.brv", zipped(raw), BattleReview::kPlaying, 2});
    }
    {
        // With no delays, all of these have to come out within the 5 seconds given to play_out,
        // about 225 steps, so a playback that handed out one record per step would fail.
        std::vector<Rec> many(10000, Rec{0, 25, {}});
        cases.push_back({"10,000 tiny records", "cache/1_8.brv", zipped(records(many)), BattleReview::kPlaying, 10000});
    }
    {
        // The three inner records are passed over without ending the playback, which the delivered
        // 26 after them proves. Their ids are counted below too, so one that got through would
        // raise the number of frames.
        const std::vector<Rec> outside = {{0, 25, {1}}, {0, 142, {1}}, {0, 106, {1}}, {0, 7, {}}, {0, 26, {2}}};
        cases.push_back({"ids outside the battle range and the pay order", "cache/1_9.brv", zipped(records(outside)),
                         BattleReview::kPlaying, 2});
    }
    for (const Case& c : cases) {
        seen.clear();
        count({25, 26, 142, 106, 7});
        if (c.what != std::string("no such file")) {
            // A name with ".." is never written, so the test cannot overwrite the preferences file
            // it points to.
            if (c.name.find("..") == std::string::npos) {
                fs::create_directories((folder() / c.name).parent_path());
                write_all(folder() / c.name, c.file);
            }
        }
        EXPECT_EQ(review->PlayReview(c.name), c.result) << c.what;
        play_out(5);
        EXPECT_FALSE(review->bplaying) << c.what;
        EXPECT_EQ(seen.size(), c.frames) << c.what;
        // A file that does not unpack is deleted. All cases with this result lie in the cache,
        // where a bad copy left behind would be found again at the next request.
        if (c.result == BattleReview::kUnpackFailed) {
            EXPECT_FALSE(fs::exists(folder() / c.name)) << c.what;
        }
    }
}

TEST_F(ReplayTest, StopReviewEndsThePlayback) {
    save_replay("1001_6.brv", {{0, 25, {1}}, {5000, 25, {2}}});
    count({25});
    ASSERT_EQ(review->PlayReview("1001_6.brv"), BattleReview::kPlaying);
    // Two short steps are enough for the first record and far less than the 5 seconds before the
    // second. After StopReview 30 seconds pass, so a playback still running would have delivered
    // it.
    world.step(0.1);
    world.step(0.1);
    EXPECT_EQ(seen.size(), 1u);
    review->StopReview();
    EXPECT_FALSE(review->bplaying);
    for (int i = 0; i < 300; ++i) world.step(0.1);
    EXPECT_EQ(seen.size(), 1u);
}

// ---- downloads ----

download_video_res piece(uint32_t total, Bytes data, uint32_t stat = 0) {
    download_video_res r;
    r.stat = stat;
    r.total = total;
    r.data = std::move(data);
    return r;
}

class DownloadTest : public ReplayTest {
protected:
    void receive(const download_video_res& r) { arrive(0, 147, login_test::encode(r)); }
    // Decodes every 146 sent since wire->sent was last cleared, oldest first. The body is copied
    // because the stream needs a buffer it may modify.
    std::vector<download_video_req> requests() {
        std::vector<download_video_req> out;
        for (const auto& f : net_test::split_frames(wire->sent))
            if (f.id == 146) {
                Bytes body = f.body;
                ByteStream s(body);
                out.push_back(proto::read<download_video_req>(s));
            }
        return out;
    }
    std::vector<uint32_t> results;
    // The callback captures the fixture and keeps each status it is given, so a test can check
    // both the value and how often it was called.
    BattleReview::DownLoadResult cb() {
        return [this](uint32_t stat) { results.push_back(stat); };
    }
};

TEST_F(DownloadTest, PiecesInOrderFillTheFileAndPlayIt) {
    // A replay of another player, downloaded in three pieces, then played from the cache.
    const fs::path src = save_replay("tmp_src.brv", {{0, 25, {1}}, {0, 26, {2}}});
    const Bytes file = read_all(src);
    // Only the bytes are kept. With the source gone, what plays later can come from nowhere but
    // the downloaded file.
    fs::remove(src);
    count({25, 26});
    review->PlayRemote(77, 9, cb());
    ASSERT_TRUE(review->downloading());
    const size_t a = file.size() / 3, b = 2 * file.size() / 3;
    receive(piece(uint32_t(file.size()), Bytes(file.begin(), file.begin() + ptrdiff_t(a))));
    receive(piece(uint32_t(file.size()), Bytes(file.begin() + ptrdiff_t(a), file.begin() + ptrdiff_t(b))));
    receive(piece(uint32_t(file.size()), Bytes(file.begin() + ptrdiff_t(b), file.end())));
    // Each accepted piece leads to a request whose offset is the number of bytes already received:
    // 0, then a, then b. The last piece reaches the total, so no fourth request follows.
    const auto reqs = requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].pid, 77u);
    EXPECT_EQ(reqs[0].fight_times, 9u);
    EXPECT_EQ(reqs[0].offset, 0u);
    EXPECT_EQ(reqs[1].offset, a);
    EXPECT_EQ(reqs[2].offset, b);
    EXPECT_FALSE(review->downloading());
    EXPECT_EQ(read_all(folder() / "cache" / "77_9.brv"), file);
    // Success is not reported through the callback; the playback simply starts.
    EXPECT_TRUE(results.empty());
    play_out();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(NetSession::mMsgL[147], nullptr);

    // Once in the cache it plays without a request.
    wire->sent.clear();
    // requests() reads all that was sent, so without clearing the wire and the counts the first
    // round would hide whether the second asked the server.
    seen.clear();
    review->PlayRemote(77, 9, cb());
    play_out();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(requests().empty());
}

TEST_F(DownloadTest, BadPiecesEndTheDownloadWithAFailure) {
    struct Case {
        const char* what;
        std::vector<download_video_res> pieces;
        uint32_t status;
    };
    const uint32_t F = BattleReview::kDownloadFailed;
    // A status from the server is passed on unchanged, and everything else ends as
    // kDownloadFailed. In the third case 3 + 2 = 5 bytes exceed the total of 4. In the last one 4
    // bytes are already there when the total drops to 3.
    const Case cases[] = {
        {"the server's failure status", {piece(0, {}, 4)}, 4},
        {"a piece of count 0", {piece(10, {})}, F},
        {"more than the total", {piece(4, {1, 2, 3}), piece(4, {4, 5})}, F},
        {"a total past the buffer", {piece(uint32_t(BattleReview::kDownloadBuffer + 1), {1})}, F},
        {"out of order: a total that changes below what came", {piece(6, {1, 2, 3, 4}), piece(3, {5})}, F},
    };
    for (const Case& c : cases) {
        results.clear();
        // Calls download directly, so neither the cache lookup nor the playback takes part.
        review->download(5, 6, folder() / "cache" / "5_6.brv", cb());
        for (const auto& p : c.pieces) receive(p);
        // Comparing the whole list also checks that the callback ran exactly once. The handler for
        // 147 is gone afterwards and no partial file is left.
        EXPECT_EQ(results, std::vector<uint32_t>{c.status}) << c.what;
        EXPECT_FALSE(review->downloading()) << c.what;
        EXPECT_EQ(NetSession::mMsgL[147], nullptr) << c.what;
        EXPECT_FALSE(fs::exists(folder() / "cache" / "5_6.brv")) << c.what;
    }
    // A 147 after the end finds no download.
    receive(piece(3, {1, 2, 3}));
    // The one entry is from the last case above; the late piece must not add a second.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DownloadTest, AFailedWriteReportsFailureAndLeavesNoFile) {
    // The folder is not there, so the file cannot be created. The single piece already holds the
    // full total of 2 bytes, which means the failure comes from writing and not from the transfer.
    review->download(5, 7, folder() / "missing" / "5_7.brv", cb());
    receive(piece(2, {1, 2}));
    EXPECT_EQ(results, std::vector<uint32_t>{BattleReview::kDownloadFailed});
    EXPECT_FALSE(fs::exists(folder() / "missing" / "5_7.brv"));
}

TEST_F(DownloadTest, TheCacheIsEmptiedPastSixtyFiles) {
    // Sixty files are still allowed. With 61 the whole cache is emptied, not just trimmed to the
    // limit, so 0 are left.
    for (const size_t files : {60u, 61u}) {
        for (const auto& e : fs::directory_iterator(folder() / "cache")) fs::remove(e.path());
        for (size_t i = 0; i < files; ++i) write_all(folder() / "cache" / ("1_" + std::to_string(i + 100) + ".brv"), {1});
        review->PlayRemote(2, 1, cb());
        size_t left = 0;
        for (const auto& e : fs::directory_iterator(folder() / "cache")) left += e.is_regular_file();
        EXPECT_EQ(left, files == 60 ? 60u : 0u) << files;
        // The bad cached files of 1_100.. are never asked for; the download of 2_1 runs.
        EXPECT_TRUE(review->downloading());
    }
}

// ---- piece answers ----

TEST_F(ReplayTest, PieceRequestsAreAnsweredWithinOneFrame) {
    Bytes file(25000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7);
    // The first replay is the opening 5000 bytes of the second, so the answers for both can be
    // compared with the same buffer.
    write_all(folder() / "1001_37.brv", Bytes(file.begin(), file.begin() + 5000));
    write_all(folder() / "1001_38.brv", file);
    struct Case {
        uint32_t id, fight_times, offset, length;
        bool answered;
        uint32_t count, file_length;
    };
    // A request is cut to what the file has left: 5000 - 2048 = 2952 of the 4096 asked for. An
    // offset at the very end gets no answer at all instead of an empty one. In the last case count
    // 0 means that the exact number is not fixed, only that it fits a frame and is above 20000.
    const Case cases[] = {
        {142, 37, 2048, 4096, true, 2952, 5000},
        {156, 37, 0, 100, true, 100, 5000},
        {142, 37, 5000, 10, false, 0, 0},   // nothing left to read
        {142, 39, 0, 10, false, 0, 0},      // no such replay
        {142, 38, 0, 30000, true, 0, 25000},  // clamped to one frame
    };
    for (const Case& c : cases) {
        wire->sent.clear();
        transfer_video_req req;
        req.fight_times = c.fight_times;
        req.offset = c.offset;
        req.length = c.length;
        req.extra = 9;
        // The request names a fight count but no pid; the file is found under the pid 1001 set at
        // login.
        arrive(0, c.id, login_test::encode(req));
        // The answer is only looked for on the wire after Send() has flushed the session.
        session->Send();
        const auto frames = net_test::split_frames(wire->sent);
        ASSERT_EQ(frames.size(), c.answered ? 1u : 0u) << c.fight_times << " " << c.offset;
        if (!c.answered) continue;
        EXPECT_EQ(frames[0].id, c.id + 1);
        EXPECT_LE(frames[0].body.size(), size_t(NetSession::kBodyLimit));
        Bytes body = frames[0].body;
        ByteStream s(body);
        const auto res = proto::read<transfer_video_res>(s);
        EXPECT_EQ(res.fight_times, c.fight_times);
        EXPECT_EQ(res.offset, c.offset);
        EXPECT_EQ(res.file_length, c.file_length);
        EXPECT_EQ(res.extra, 9u);
        if (c.count) {
            EXPECT_EQ(res.data.size(), c.count);
        } else {
            EXPECT_GT(res.data.size(), 20000u);
        }
        EXPECT_TRUE(std::equal(res.data.begin(), res.data.end(), file.begin() + c.offset));
    }
    // A replayed request (no session) is not answered.
    wire->sent.clear();
    transfer_video_req req;
    req.fight_times = 37;
    req.length = 10;
    Bytes body = login_test::encode(req);
    ByteStream s(body);
    // Calls the handler as playback does, with a null session. The replay exists and the length is
    // not 0, so the missing session is what keeps it from answering.
    NetSession::mMsgL[142](nullptr, s, 142);
    session->Send();
    EXPECT_TRUE(wire->sent.empty());
}

}  // namespace
