// Body encoding and decoding: our ByteStream against protobuf's coded streams on the same values, for
// several mixes: a general one (small and large varints, signed deltas, floats, strings, raw bytes) as
// the fields of a record, coded field by field as every body is; the same kinds of values in a loop
// over tagged values (a branch on each value's kind, which costs most of that pass on both sides);
// runs of only one-byte and only five-byte varints; and the largest bodies, a login answer and a full
// battle restore, through the record writer and reader against the same visit of their fields with
// protobuf's streams. The summary prints how many times faster ours is each way (goal: 1.2).
#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/Record.h"

namespace {

namespace pbio = google::protobuf::io;
using google::protobuf::internal::WireFormatLite;

constexpr double kGoal = 1.2;  // times faster than protobuf, each way

enum class Kind : uint8_t { U32, U64, I32, F32, Str, Raw };

// Only the member that matches kind carries data; the rest keep their defaults. The decoders also
// need these values, because the encoded bytes carry no kinds and no lengths for Raw: the list
// says what to read next.
struct Value {
    Kind kind = Kind::U32;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    int32_t i32 = 0;
    float f32 = 0;
    std::string str;  // the text of Str, the bytes of Raw
};

// One pass each way of code written for the values, as a body's reader and writer are (a record's
// fields in order, or a plain run of varints), instead of the loop over tagged values.
struct Passes {
    // The four functions are set together or not at all. same_bytes tests only encode_ours before
    // it calls encode_protobuf as well, so a mix with half of them filled would call an empty
    // std::function, which throws.
    std::function<size_t(ByteStream&)> encode_ours;  // bytes written
    std::function<size_t(uint8_t*, size_t)> encode_protobuf;
    std::function<void(ByteStream&)> decode_ours;
    std::function<bool(const uint8_t*, size_t)> decode_protobuf;
};

// values must be filled even when passes is set: the sizes, the item counts and the input of both
// decode benchmarks are made from it. encoded_size is used as the exact capacity of the buffers,
// so it has to match the encoding to the byte.
struct Mix {
    const char* name = "";
    std::vector<Value> values;
    size_t encoded_size = 0;  // bytes of one encoding pass
    size_t largest_raw = 0;
    Passes passes;  // empty: the loop over the tagged values
};

// Each byte of a varint carries seven bits, so the loop counts groups of seven. Zero still takes
// one byte, 127 takes one, 128 takes two, and 300 takes two (300 >> 7 is 2). The largest 32-bit
// value takes five bytes and the largest 64-bit value ten.
uint32_t varint_size(uint64_t v) {
    uint32_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Predicts the encoded size from the values alone, without either encoder, so that both can be
// checked against it. It adds to the totals, so it must run once for a mix, after the last value
// is in place.
void finish(Mix& m) {
    for (const Value& v : m.values) {
        switch (v.kind) {
            case Kind::U32: m.encoded_size += varint_size(v.u32); break;
            case Kind::U64: m.encoded_size += varint_size(v.u64); break;
            // Zigzag folds the sign into the lowest bit, so small negatives stay short: -1 becomes
            // 1 and -64 becomes 127, one byte each, while 64 becomes 128 and -100 becomes 199, two
            // bytes each.
            case Kind::I32: m.encoded_size += varint_size(WireFormatLite::ZigZagEncode32(v.i32)); break;
            // A float travels as a varint of its bit pattern, not as four fixed bytes. 0.0f takes
            // one byte, but 1.0f is 0x3f800000, which needs 30 bits and so five bytes.
            case Kind::F32: m.encoded_size += varint_size(std::bit_cast<uint32_t>(v.f32)); break;
            case Kind::Str: m.encoded_size += varint_size(v.str.size()) + v.str.size(); break;
            case Kind::Raw:
                // Raw bytes have no length in front, unlike Str; the reader has to know the count.
                // largest_raw later sizes the buffer the decoders read them into.
                m.encoded_size += v.str.size();
                m.largest_raw = std::max(m.largest_raw, v.str.size());
                break;
        }
    }
}

Value of(Kind kind) {
    Value v;
    v.kind = kind;
    return v;
}

Mix named(const char* name) {
    Mix m;
    m.name = name;
    return m;
}

Value u32(uint32_t x) {
    Value v = of(Kind::U32);
    v.u32 = x;
    return v;
}

// A few thousand values shaped like message bodies: mostly small ids and counts, some large numbers,
// player ids and timestamps, signed deltas, board coordinates, short names and runs of raw bytes.
Mix general_mix() {
    Mix out = named("mixed, tagged");
    std::mt19937_64 rng(20240601);  // fixed seed: every run measures the same bytes
    auto below = [&](uint64_t n) { return rng() % n; };
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    for (int i = 0; i < 4096; ++i) {
        Value v;
        const uint64_t pick = below(100);
        // The limits are cumulative percentages: 40 U32, 15 U64, 20 I32, 13 F32, 9 Str and 3 Raw.
        // MixRow repeats these shares in 32 fields, so a change here should be carried over there.
        if (pick < 40) {
            v.kind = Kind::U32;
            const uint64_t size = below(10);
            // Six in ten values are below 128 and take one byte, three in ten are below 100000 and
            // take up to three, and the last tenth is any 32-bit number, nearly always five bytes.
            v.u32 = size < 6 ? uint32_t(below(128)) : size < 9 ? uint32_t(below(100000)) : uint32_t(rng());
        } else if (pick < 55) {
            v.kind = Kind::U64;
            // The first range, 1.7 to 1.8 billion, takes five bytes as a varint. The second starts
            // at 100 billion, above 2^35, and ends below 2^42, so it takes six.
            v.u64 = below(2) ? 1700000000 + below(100000000) : 100000000000ull + below(1ull << 40);
        } else if (pick < 75) {
            v.kind = Kind::I32;
            // below(4) is nonzero three times in four, which gives -100 to 100; otherwise all 32
            // bits are random. The conversion through uint32_t keeps the low half of the 64-bit
            // draw.
            v.i32 = below(4) ? int32_t(below(201)) - 100 : int32_t(uint32_t(rng()));
        } else if (pick < 88) {
            v.kind = Kind::F32;
            v.f32 = float(below(2000)) / 100.0f - 10.0f;
        } else if (pick < 97) {
            v.kind = Kind::Str;
            const size_t len = 2 + below(15);
            // The array ends in a terminating zero, and the minus one keeps it out of the draw.
            // Names are 2 to 16 characters long.
            for (size_t k = 0; k < len; ++k) v.str.push_back(letters[below(sizeof letters - 1)]);
        } else {
            v.kind = Kind::Raw;  // tokens, keys, packed flags
            // Lengths run from 4 to 48, 26 on average. They are never zero, which matters because
            // the decoders and BM_LoopAlone look at the first byte of every Raw value.
            const size_t len = 4 + below(45);
            for (size_t k = 0; k < len; ++k) v.str.push_back(char(below(256)));
        }
        out.values.push_back(std::move(v));
    }
    finish(out);
    return out;
}

Mix varint_mix(const char* name, uint32_t lo, uint64_t hi) {
    // Draws from lo up to but not including hi, so hi must be greater than lo or the remainder
    // divides by zero. hi is 64 bits wide so that 2^32 can be passed as the end of the full 32-bit
    // range.
    Mix out = named(name);
    std::mt19937 rng(7);
    // The four passes outlive this function and std::function copies what it holds, so the numbers
    // sit behind a shared pointer: every copy of a pass reads the same vector.
    auto xs = std::make_shared<std::vector<uint32_t>>();
    for (int i = 0; i < 4096; ++i) xs->push_back(uint32_t(lo + rng() % (hi - lo)));
    // The tagged copy is not used by the timed passes of this mix. It feeds finish, the item count
    // and the bytes that the decode benchmarks start from.
    for (uint32_t x : *xs) out.values.push_back(u32(x));
    finish(out);
    out.passes.encode_ours = [xs](ByteStream& stream) {
        stream.clearData();
        ByteCursor c(stream);
        for (uint32_t x : *xs) c.write(x);
        // The cursor is still open here, so the count comes from its remaining space instead of
        // the stream's mSeek. With 4096 five-byte values the capacity is 20480 and nothing
        // remains, giving 20480. A negative remainder means the values did not fit and is returned
        // as 0, which cannot match protobuf's count.
        return c.remaining() >= 0 ? size_t(stream.mCapacity - c.remaining()) : 0;
    };
    out.passes.encode_protobuf = [xs](uint8_t* buffer, size_t capacity) {
        pbio::ArrayOutputStream array(buffer, int(capacity));
        pbio::CodedOutputStream c(&array);
        for (uint32_t x : *xs) c.WriteVarint32(x);
        // Trim settles whatever the coded stream still holds into the array and gives back the
        // unused space before the count is taken. It happens once a pass and is part of the
        // measured time.
        c.Trim();
        return size_t(c.ByteCount());
    };
    // Both decoders add their sum to this one counter, so each decoded number has a visible use.
    // It is written once a pass, after the loop, and so adds next to nothing to the cost of a
    // varint.
    auto sink = std::make_shared<uint64_t>(0);
    out.passes.decode_ours = [xs, sink](ByteStream& stream) {
        stream.mSeek = 0;
        ByteCursor c(stream);
        uint64_t total = 0;
        for (size_t i = 0; i < xs->size(); ++i) total += c.readu32();
        *sink += total;
        benchmark::DoNotOptimize(*sink);
    };
    out.passes.decode_protobuf = [xs, sink](const uint8_t* data, size_t size) {
        pbio::CodedInputStream c(data, int(size));
        uint64_t total = 0;
        for (size_t i = 0; i < xs->size(); ++i) {
            uint32_t x = 0;
            // A truncated or malformed varint ends the pass with false, which BM_DecodeProtobuf
            // turns into a benchmark error.
            if (!c.ReadVarint32(&x)) return false;
            total += x;
        }
        *sink += total;
        benchmark::DoNotOptimize(*sink);
        return true;
    };
    return out;
}

// Visits a record as the record writer does and keeps each value it would write; runs of raw bytes
// (tokens) become one Raw value.
class Recorder {
public:
    static constexpr bool reading = false;
    static constexpr bool writing = true;

    // Keeps a reference, so the vector must outlive the recorder, and values are appended to
    // whatever it already holds.
    explicit Recorder(std::vector<Value>& out) : out_(out) {}

    void operator()(const uint32_t& v) { out_.push_back(u32(v)); }
    void operator()(const uint64_t& v) {
        Value x = of(Kind::U64);
        x.u64 = v;
        out_.push_back(x);
    }
    void operator()(const int32_t& v) {
        Value x = of(Kind::I32);
        x.i32 = v;
        out_.push_back(x);
    }
    void operator()(const float& v) {
        Value x = of(Kind::F32);
        x.f32 = v;
        out_.push_back(x);
    }
    void operator()(const uint8_t& v) {
        // Bytes that follow one another grow the same Raw value, so a 26-byte token becomes one
        // value instead of 26. Two byte fields side by side would merge as well; the encoded bytes
        // stay the same because Raw has no length, but the item count would be lower.
        if (out_.empty() || out_.back().kind != Kind::Raw) out_.push_back(of(Kind::Raw));
        out_.back().str.push_back(char(v));
    }
    void operator()(const std::string& v) {
        Value x = of(Kind::Str);
        x.str = v;
        out_.push_back(x);
    }
    void operator()(const proto::Lead& v) { (*this)(v.value); }
    // Written as the number of words and then each word as a 64-bit varint, the same layout as in
    // PbWriter and PbReader.
    void operator()(const proto::FlagArray& v) {
        (*this)(uint32_t(v.words.size()));
        for (uint64_t w : v.words) (*this)(w);
    }
    template <typename T>
    void operator()(const std::vector<T>& v) {
        (*this)(uint32_t(v.size()));
        for (const auto& e : v) (*this)(e);
    }
    template <typename T, size_t N>
    void operator()(const std::array<T, N>& a) {
        // No count goes in front, unlike a vector: the length is part of the type, so the reader
        // knows it already.
        for (const auto& e : a) (*this)(e);
    }
    template <typename T>
        requires proto::HasIo<T, Recorder>
    void operator()(const T& record) {
        // One io function serves both readers and writers, so it is not const. The cast is sound
        // only while a visitor takes its fields by const reference, as this one does, since the
        // record may really be const.
        const_cast<T&>(record).io(*this);
    }

private:
    std::vector<Value>& out_;
};

// A record's fields through protobuf's coded streams, in the same encodings as the record writer.
class PbWriter {
public:
    static constexpr bool reading = false;
    static constexpr bool writing = true;

    explicit PbWriter(pbio::CodedOutputStream& out) : out_(out) {}

    void operator()(const uint32_t& v) { out_.WriteVarint32(v); }
    void operator()(const uint64_t& v) { out_.WriteVarint64(v); }
    void operator()(const int32_t& v) { out_.WriteVarint32(WireFormatLite::ZigZagEncode32(v)); }
    void operator()(const float& v) { out_.WriteVarint32(std::bit_cast<uint32_t>(v)); }
    void operator()(const uint8_t& v) { out_.WriteRaw(&v, 1); }
    void operator()(const std::string& v) {
        out_.WriteVarint32(uint32_t(v.size()));
        out_.WriteRaw(v.data(), int(v.size()));
    }
    void operator()(const proto::Lead& v) { (*this)(v.value); }
    void operator()(const proto::FlagArray& v) {
        (*this)(uint32_t(v.words.size()));
        for (uint64_t w : v.words) (*this)(w);
    }
    template <typename T>
    void operator()(const std::vector<T>& v) {
        (*this)(uint32_t(v.size()));
        for (const auto& e : v) (*this)(e);
    }
    // Chosen over the general array overload below because it is more specialised. It copies a
    // token with one WriteRaw; the general one would give the same bytes but make a call for each,
    // slowing protobuf's side for no reason of its own.
    template <size_t N>
    void operator()(const std::array<uint8_t, N>& a) {
        out_.WriteRaw(a.data(), int(N));
    }
    template <typename T, size_t N>
    void operator()(const std::array<T, N>& a) {
        for (const auto& e : a) (*this)(e);
    }
    template <typename T>
        requires proto::HasIo<T, PbWriter>
    void operator()(const T& record) {
        const_cast<T&>(record).io(*this);
    }

private:
    pbio::CodedOutputStream& out_;
};

// The mirror of PbWriter: the order and encodings have to match it exactly, since nothing in the
// body marks where a field starts. A failed read does not stop the visit; it clears ok_, which
// stays false, and the caller asks ok() once at the end.
class PbReader {
public:
    static constexpr bool reading = true;
    static constexpr bool writing = false;

    explicit PbReader(pbio::CodedInputStream& in) : in_(in) {}
    bool ok() const { return ok_; }

    void operator()(uint32_t& v) { ok_ &= in_.ReadVarint32(&v); }
    void operator()(uint64_t& v) { ok_ &= in_.ReadVarint64(&v); }
    void operator()(int32_t& v) {
        uint32_t x = 0;
        ok_ &= in_.ReadVarint32(&x);
        v = WireFormatLite::ZigZagDecode32(x);
    }
    void operator()(float& v) {
        uint32_t x = 0;
        ok_ &= in_.ReadVarint32(&x);
        v = std::bit_cast<float>(x);
    }
    void operator()(uint8_t& v) { ok_ &= in_.ReadRaw(&v, 1); }
    void operator()(std::string& v) {
        uint32_t n = 0;
        // The string is read only if its length was, so a failed length never leads to a read of n
        // bytes.
        ok_ &= in_.ReadVarint32(&n) && in_.ReadString(&v, int(n));
    }
    void operator()(proto::Lead& v) { (*this)(v.value); }
    void operator()(proto::FlagArray& v) {
        const uint32_t n = count();
        // The target record is reused from pass to pass, so assign sets the size afresh as well as
        // zeroing the words.
        v.words.assign(n, 0);
        for (auto& w : v.words) (*this)(w);
    }
    template <typename T>
    void operator()(std::vector<T>& v) {
        const uint32_t n = count();
        // Clearing first makes resize build every element anew, so nothing from the previous pass
        // is left in them. The vector keeps its own storage, but strings inside the elements start
        // empty each time.
        v.clear();
        v.resize(n);
        for (auto& e : v) (*this)(e);
    }
    template <size_t N>
    void operator()(std::array<uint8_t, N>& a) {
        ok_ &= in_.ReadRaw(a.data(), int(N));
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& a) {
        for (auto& e : a) (*this)(e);
    }
    template <typename T>
        requires proto::HasIo<T, PbReader>
    void operator()(T& record) {
        record.io(*this);
    }

private:
    // Reads the length of a vector or flag array. After any earlier failure it returns 0, so the
    // loops that depend on it do nothing. The largest count accepted is 2^20, which is 1048576.
    uint32_t count() {
        uint32_t n = 0;
        ok_ &= in_.ReadVarint32(&n);
        return ok_ && n <= (1u << 20) ? n : 0;  // no allocation beyond reason for a broken body
    }

    pbio::CodedInputStream& in_;
    bool ok_ = true;
};

// The values of a body, checked against the record writer: both give the same bytes.
template <typename Record>
Mix record_mix(const char* name, const Record& record) {
    Mix out = named(name);
    // Walks the record through its io function and leaves its fields in out.values in the order
    // they are written, which finish then turns into the expected size.
    Recorder rec(out.values);
    rec(record);
    finish(out);
    // The 16 spare bytes give a body slightly longer than predicted room to show up as a different
    // mSeek in the check below.
    std::vector<uint8_t> bytes(out.encoded_size + 16);
    ByteStream s(bytes);
    proto::write(s, record);
    // This compares sizes only; the bytes themselves are compared by same_bytes, between the
    // record writer and PbWriter.
    if (size_t(s.mSeek) != out.encoded_size) {
        std::fprintf(stderr, "bench_codec: the %s values do not match its body\n", name);
        // With no values left, same_bytes returns false, so our encode benchmark for this mix ends
        // in an error instead of a time.
        out.values.clear();
    }
    // The record writer and reader against the same visit of the fields through protobuf's streams.
    auto held = std::make_shared<Record>(record);
    // Both decoders fill this one record, again on every pass, so after the first pass they work
    // on storage that has been used before. The shared pointers keep both records alive as long as
    // the passes are.
    auto back = std::make_shared<Record>();
    out.passes.encode_ours = [held](ByteStream& stream) {
        stream.clearData();
        proto::write(stream, *held);
        return size_t(stream.mSeek);
    };
    out.passes.encode_protobuf = [held](uint8_t* buffer, size_t capacity) {
        pbio::ArrayOutputStream array(buffer, int(capacity));
        pbio::CodedOutputStream c(&array);
        PbWriter w(c);
        w(*held);
        c.Trim();
        return size_t(c.ByteCount());
    };
    out.passes.decode_ours = [back](ByteStream& stream) {
        stream.mSeek = 0;
        proto::read(stream, *back);
        benchmark::DoNotOptimize(back.get());
    };
    out.passes.decode_protobuf = [back](const uint8_t* data, size_t size) {
        pbio::CodedInputStream c(data, int(size));
        PbReader r(c);
        r(*back);
        benchmark::DoNotOptimize(back.get());
        return r.ok();
    };
    return out;
}

// A veteran's login answer: a full hero collection, three teams, chests, flags, emojis and a notice.
Mix login_mix() {
    Protocal::login::res r;
    r.error = 0;
    r.pid = 100000012345ull;
    r.exp = 183450;
    r.coin = 2456789;
    r.diamond = 12850;
    r.nick = "Sunflower_Guardian";
    for (uint32_t i = 0; i < 48; ++i) r.heros.push_back({1001 + i, 1 + i % 13, i * 37 % 900});
    // The remainder keeps every team member within 1001 to 1048, the ids given to the 48 heroes
    // above. With t and k both 1 it is 7 + 3, so 1011.
    for (uint32_t t = 0; t < Protocal::enter_war_teams; ++t)
        for (uint32_t k = 0; k < Protocal::enter_war_max_num; ++k) r.teams[t][k] = 1001 + (t * 7 + k * 3) % 48;
    r.pve_points = 34567;
    r.fight_times = 4821;
    r.fight_win_times = 2710;
    r.fight_keep_win = 3;
    r.exp_max = 200000;
    r.pvp_rounds_max = 41;
    // The first entry is all zeros and the other three are filled: for i = 1 that is 201 and
    // 1767003600, each next one an hour later.
    for (uint32_t i = 0; i < 4; ++i) r.tboxs.push_back({i ? 200 + i : 0, i ? 1767000000ull + i * 3600 : 0});
    // Sets every third flag from 0 to 699, 234 in all.
    for (size_t f = 0; f < 700; f += 3) r.recv_records.set(f);
    for (uint32_t i = 0; i < 24; ++i) r.emojis.push_back(1 + i);
    r.daysign_datas = (20450u << 8) | 0x7f;
    r.pve_day_times = 2;
    // The conversion wraps at 256, so the bytes are spread over the whole range: i = 9 gives 268,
    // which is stored as 12.
    for (size_t i = 0; i < r.token.size(); ++i) r.token[i] = uint8_t(i * 29 + 7);
    r.typeAtl = 1;
    for (size_t f = 0; f < 300; f += 5) r.recv_records2.set(f);
    r.is_vip = 1;
    r.firstPay = 1;
    r.maxcount = 9;
    r.serverid = 3;
    r.logindays = 412;
    r.pay_active_index = 2;
    r.season_end_time = 1768000000ull;
    r.shop_xg_count = 4;
    r.pay_active_first_time = 1766000000ull;
    r.pay_active_second_time = 1766600000ull;
    r.enable_gonggao = 1;
    r.title = "Season 12 begins";
    r.content = "New heroes join the garden this week; the ranked season resets on Monday at 02:00 UTC. "
                "Trophy road rewards were raised for every league.";
    r.pay_active_first_time2 = 1767000000ull;
    r.pay_active_second_time2 = 1767600000ull;
    r.novice_guild = 12;
    r.plantTeam_id = 77;
    r.dashicoin = 950;
    return record_mix("login answer", r);
}

// A full board to rejoin: both sides with their decks, fifteen heroes each and many monsters walking.
Mix restore_mix() {
    Protocal::battle_restore_req::res r;
    r.result = 3;
    r.type = 0;
    std::mt19937 rng(11);
    // The two sides differ by offsets, so their ids never collide: entities start at 5000 and
    // 5100, monsters at 9000 and 10000.
    for (int side = 0; side < 2; ++side) {
        auto& p = side == 0 ? r.player1 : r.player2;
        p.pid = 100000012345ull + uint64_t(side) * 977;
        p.lifec = 3 - side;
        p.sp = 540 + 35 * uint32_t(side);
        p.exp = 183450;
        for (uint32_t k = 0; k < 5; ++k) p.heros.push_back({1001 + k * 5, 1 + k % 3, 7 + k});
        // i % 5 * 5 gives 0, 5, 10, 15 or 20, so each entity uses one of the five deck ids pushed
        // above, 1001 to 1021. The last two numbers, i / 3 and i % 3, give the fifteen entities
        // fifteen different pairs.
        for (uint32_t i = 0; i < 15; ++i) p.hero_entities.push_back({5000 + i + 100 * uint32_t(side), 1001 + i % 5 * 5, 1 + i % 4, i / 3, i % 3});
        // The random draws sit inside a braced list, which C++ evaluates from left to right, so
        // the body is the same on every run.
        for (uint32_t i = 0; i < 120; ++i)
            p.monsters.push_back({2001 + i % 9, 9000 + i + 1000 * uint32_t(side), float(rng() % 3600) / 100.0f,
                                  uint32_t(500 + rng() % 200000), 0.8f + float(rng() % 60) / 100.0f});
        p.rand_hero_need_sp = 60;
        p.nick = side == 0 ? "Sunflower_Guardian" : "MossyKnight";
    }
    r.warning_boss_sid = 3002;
    r.boss_cd = 40;
    for (uint32_t k = 0; k < 5; ++k) r.player1_hero_mcount[k] = k * 13, r.player2_hero_mcount[k] = k * 7;
    return record_mix("battle restore", r);
}

// The general mix's kinds of values in the proportions of the tagged mix, as the fields of a record:
// 32 fields a row (13 unsigned numbers, 5 large ones, 6 signed deltas, 4 floats, 3 names, one raw
// token), 128 rows, each field's value drawn as that mix draws a value of its kind. Coded field by
// field, as every message body is, so that the pass measures the codec and not a branch on a kind.
struct MixRow {
    std::array<uint32_t, 13> counts{};  // ids and counts: mostly one byte, some three, a few five
    std::array<uint64_t, 5> large{};    // timestamps and player ids
    std::array<int32_t, 6> deltas{};    // mostly small, some full-range
    std::array<float, 4> coords{};      // board coordinates
    std::array<std::string, 3> names{};
    std::array<uint8_t, 26> token{};  // raw bytes, the tagged mix's average length

    // Interleaved as a real record's fields are, not grouped by kind.
    template <typename IO>
    void io(IO& io) {
        // Three rounds of nine fields and the five after the loop make 32, with every element
        // visited once: round i = 2 takes counts 8 to 11, deltas 4 and 5, and item 2 of the
        // others. The same function drives writing, reading and recording, so a new order here
        // applies to all of them at once.
        for (size_t i = 0; i < 3; ++i) {
            io(counts[i * 4]);
            io(large[i]);
            io(counts[i * 4 + 1]);
            io(deltas[i * 2]);
            io(coords[i]);
            io(counts[i * 4 + 2]);
            io(names[i]);
            io(deltas[i * 2 + 1]);
            io(counts[i * 4 + 3]);
        }
        io(large[3]);
        io(counts[12]);
        io(coords[3]);
        io(token);
        io(large[4]);
    }
};

// The rows go out as a vector, so their count comes first: 128 takes two bytes. That count is also
// recorded as a value, which makes 128 * 32 + 1 = 4097 values for this mix.
struct MixBody {
    std::vector<MixRow> rows;
    template <typename IO>
    void io(IO& io) {
        io(rows);
    }
};

Mix field_mix() {
    MixBody body;
    std::mt19937_64 rng(20240601);  // fixed seed: every run measures the same bytes
    auto below = [&](uint64_t n) { return rng() % n; };
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    for (int r = 0; r < 128; ++r) {
        MixRow row;
        for (uint32_t& v : row.counts) {
            const uint64_t size = below(10);
            v = size < 6 ? uint32_t(below(128)) : size < 9 ? uint32_t(below(100000)) : uint32_t(rng());
        }
        for (uint64_t& v : row.large) v = below(2) ? 1700000000 + below(100000000) : 100000000000ull + below(1ull << 40);
        for (int32_t& v : row.deltas) v = below(4) ? int32_t(below(201)) - 100 : int32_t(uint32_t(rng()));
        for (float& v : row.coords) v = float(below(2000)) / 100.0f - 10.0f;
        for (std::string& v : row.names) {
            const size_t len = 2 + below(15);
            for (size_t k = 0; k < len; ++k) v.push_back(letters[below(sizeof letters - 1)]);
        }
        for (uint8_t& b : row.token) b = uint8_t(below(256));
        body.rows.push_back(std::move(row));
    }
    return record_mix("mixed fields", body);
}

const std::vector<Mix>& mixes() {
    // Built once, on the first call, and not changed afterwards. The benchmarks keep pointers to
    // its elements, so nothing may be added later.
    static const std::vector<Mix> all = [] {
        std::vector<Mix> m;
        m.push_back(field_mix());
        // The place in this list matters: the loop benchmark and the last line of the summary take
        // this mix as mixes()[1].
        m.push_back(general_mix());
        m.push_back(varint_mix("1-byte varints", 0, 128));
        m.push_back(varint_mix("5-byte varints", 1u << 28, 1ull << 32));
        m.push_back(login_mix());
        m.push_back(restore_mix());
        return m;
    }();
    return all;
}

// Returns nothing; callers read stream.mSeek afterwards to learn how much was written. That
// happens once the cursor is gone, as it lives only inside this function.
void encode_ours(ByteStream& stream, const std::vector<Value>& values) {
    stream.clearData();
    ByteCursor out(stream);
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: out.write(v.u32); break;
            case Kind::U64: out.write(v.u64); break;
            case Kind::I32: out.write(v.i32); break;
            case Kind::F32: out.write(v.f32); break;
            case Kind::Str: out.write(std::string_view(v.str)); break;
            case Kind::Raw:
                out.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v.str.data()), v.str.size()));
                break;
        }
    }
}

size_t encode_protobuf(uint8_t* buffer, size_t capacity, const std::vector<Value>& values) {
    pbio::ArrayOutputStream array(buffer, int(capacity));
    pbio::CodedOutputStream out(&array);
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: out.WriteVarint32(v.u32); break;
            case Kind::U64: out.WriteVarint64(v.u64); break;
            case Kind::I32: out.WriteVarint32(WireFormatLite::ZigZagEncode32(v.i32)); break;
            case Kind::F32: out.WriteVarint32(std::bit_cast<uint32_t>(v.f32)); break;
            case Kind::Str:
                out.WriteVarint32(uint32_t(v.str.size()));
                out.WriteRaw(v.str.data(), int(v.str.size()));
                break;
            case Kind::Raw: out.WriteRaw(v.str.data(), int(v.str.size())); break;
        }
    }
    out.Trim();
    return size_t(out.ByteCount());
}

// Sinks for decoded values, so neither decoder can be optimised away.
struct Sums {
    uint64_t total = 0;
    std::string text;
    std::vector<uint8_t> raw;
};

// The values only steer the reading, with their kinds and the lengths of Raw; the decoded numbers
// are summed, not compared with them. decode_protobuf adds the same quantities, so the work beside
// the decoding is equal.
void decode_ours(ByteStream& stream, const std::vector<Value>& values, Sums& sums) {
    stream.mSeek = 0;
    ByteCursor in(stream);
    uint64_t total = 0;  // in a register: the sink is written once per pass
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: total += in.readu32(); break;
            case Kind::U64: {
                uint64_t x = 0;
                in.read(x);
                total += x;
                break;
            }
            // The cast makes a negative number a large unsigned one, -1 adding 4294967295, exactly
            // as on protobuf's side.
            case Kind::I32: total += uint32_t(in.read_i32()); break;
            case Kind::F32: {
                float f = 0;
                in.read(f);
                total += std::bit_cast<uint32_t>(f);
                break;
            }
            case Kind::Str:
                in.read(sums.text);
                total += sums.text.size();
                break;
            case Kind::Raw:
                in.read(std::span<uint8_t>(sums.raw.data(), v.str.size()));
                total += sums.raw[0];
                break;
        }
    }
    sums.total += total;
}

bool decode_protobuf(const uint8_t* data, size_t size, const std::vector<Value>& values, Sums& sums) {
    pbio::CodedInputStream in(data, int(size));
    uint64_t total = 0;  // in a register: the sink is written once per pass
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                total += x;
                break;
            }
            case Kind::U64: {
                uint64_t x = 0;
                if (!in.ReadVarint64(&x)) return false;
                total += x;
                break;
            }
            case Kind::I32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                total += uint32_t(WireFormatLite::ZigZagDecode32(x));
                break;
            }
            case Kind::F32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                // The trip through float and back leaves the sum the same and mirrors our decoder,
                // which also produces a float first.
                total += std::bit_cast<uint32_t>(std::bit_cast<float>(x));
                break;
            }
            case Kind::Str: {
                uint32_t len = 0;
                if (!in.ReadVarint32(&len) || !in.ReadString(&sums.text, int(len))) return false;
                total += sums.text.size();
                break;
            }
            case Kind::Raw:
                if (!in.ReadRaw(sums.raw.data(), int(v.str.size()))) return false;
                total += sums.raw[0];
                break;
        }
    }
    sums.total += total;
    return true;
}

void report(benchmark::State& state, const Mix& m) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.encoded_size));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.values.size()));
}

// Both encoders must agree byte for byte, or the comparison means nothing.
bool same_bytes(const Mix& m) {
    ByteStream ours(int(m.encoded_size));
    std::vector<uint8_t> theirs(m.encoded_size);
    size_t n = 0;
    if (m.passes.encode_ours) {
        m.passes.encode_ours(ours);
        // The pass runs twice into the same stream, so the bytes compared come from a buffer that
        // was already used, as in the timed loop. Its result is stored in mSeek because the
        // comparison below reads the length there.
        ours.mSeek = int(m.passes.encode_ours(ours));
        n = m.passes.encode_protobuf(theirs.data(), theirs.size());
    } else {
        encode_ours(ours, m.values);
        n = encode_protobuf(theirs.data(), theirs.size(), m.values);
    }
    // An empty mix counts as a disagreement, which is how a mismatch found by record_mix reaches
    // the report. The sizes are compared before the bytes, so std::equal never looks past what
    // both encoders wrote.
    return !m.values.empty() && size_t(ours.mSeek) == n &&
           std::equal(theirs.begin(), theirs.begin() + std::ptrdiff_t(n), ours.mBuff);
}

void BM_EncodeOurs(benchmark::State& state, const Mix* m) {
    // Runs before the timed loop, so it costs nothing in the result. After an error the function
    // has to return without entering the loop.
    if (!same_bytes(*m)) {
        state.SkipWithError("the two encoders disagree on the bytes");
        return;
    }
    // The capacity is exactly the predicted size, so there is no slack to hide an encoding that is
    // too long.
    ByteStream out(int(m->encoded_size));
    if (m->passes.encode_ours) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(m->passes.encode_ours(out));
            // Makes the compiler assume the buffer is read after each pass; otherwise it could
            // drop stores that the next pass overwrites.
            benchmark::ClobberMemory();
        }
    } else {
        for (auto _ : state) {
            encode_ours(out, m->values);
            benchmark::DoNotOptimize(out.mSeek);
            benchmark::ClobberMemory();
        }
    }
    if (size_t(out.mSeek) != m->encoded_size) state.SkipWithError("our encoding has an unexpected size");
    report(state, *m);
}

void BM_EncodeProtobuf(benchmark::State& state, const Mix* m) {
    std::vector<uint8_t> buffer(m->encoded_size);
    size_t written = 0;
    for (auto _ : state) {
        written = m->passes.encode_protobuf ? m->passes.encode_protobuf(buffer.data(), buffer.size())
                                            : encode_protobuf(buffer.data(), buffer.size(), m->values);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    if (written != m->encoded_size) state.SkipWithError("protobuf's encoding has an unexpected size");
    report(state, *m);
}

void BM_DecodeOurs(benchmark::State& state, const Mix* m) {
    ByteStream in(int(m->encoded_size));
    // The input is made from the tagged values even for the record mixes, whose decoder then reads
    // it as a body. This works only because both routes give the same bytes.
    encode_ours(in, m->values);
    Sums sums;
    // At least one byte, so that raw has storage even for a mix without Raw values, where
    // largest_raw is 0.
    sums.raw.resize(std::max<size_t>(1, m->largest_raw));
    if (m->passes.decode_ours) {
        for (auto _ : state) m->passes.decode_ours(in);
    } else {
        for (auto _ : state) {
            decode_ours(in, m->values, sums);
            benchmark::DoNotOptimize(sums.total);
        }
    }
    // The stream is exactly as long as the body, so a full decode must end at its capacity. This
    // is the one check on our decoder's result here.
    if (in.mSeek != in.mCapacity) state.SkipWithError("our decoder did not read the whole body");
    report(state, *m);
}

void BM_DecodeProtobuf(benchmark::State& state, const Mix* m) {
    std::vector<uint8_t> buffer(m->encoded_size);
    encode_protobuf(buffer.data(), buffer.size(), m->values);
    Sums sums;
    sums.raw.resize(std::max<size_t>(1, m->largest_raw));
    for (auto _ : state) {
        if (!(m->passes.decode_protobuf ? m->passes.decode_protobuf(buffer.data(), buffer.size())
                                        : decode_protobuf(buffer.data(), buffer.size(), m->values, sums))) {
            // The library requires the loop to be left after an error, hence the break.
            state.SkipWithError("protobuf failed to decode");
            break;
        }
        benchmark::DoNotOptimize(sums.total);
    }
    report(state, *m);
}

// The loop over the tagged values alone, each value visited as the encoders and decoders visit it but
// not coded: the part of every pass of the general mix that is the same on both sides (mostly the
// branch on each value's kind, which the processor cannot foresee).
void BM_LoopAlone(benchmark::State& state, const Mix* m) {
    uint64_t total = 0;
    for (auto _ : state) {
        for (const Value& v : m->values) {
            switch (v.kind) {
                case Kind::U32: total += v.u32; break;
                case Kind::U64: total ^= v.u64; break;
                case Kind::I32: total -= uint32_t(v.i32); break;
                case Kind::F32: total += std::bit_cast<uint32_t>(v.f32); break;
                case Kind::Str: total ^= v.str.size(); break;
                case Kind::Raw: total += uint8_t(v.str[0]); break;
            }
            // Forces total to be produced after every value, so the compiler cannot fold the loop
            // into fewer steps or vectorise it.
            benchmark::DoNotOptimize(total);
        }
    }
    report(state, *m);
}

// Registration and summary both build names here, and the summary finds its times by exact name.
// Only spaces change: "1-byte varints" encoded by us becomes codec/encode/1-byte_varints/ours.
std::string bench_name(const char* step, const Mix& m, const char* who) {
    std::string name = std::string("codec/") + step + "/" + m.name + "/" + who;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The variable exists for the side effect of its initialiser, which registers everything before
// main runs and, through mixes(), builds all the bodies at that point too.
const bool kRegistered = [] {
    for (const Mix& m : mixes()) {
        benchmark::RegisterBenchmark(bench_name("encode", m, "ours").c_str(), BM_EncodeOurs, &m);
        benchmark::RegisterBenchmark(bench_name("encode", m, "protobuf").c_str(), BM_EncodeProtobuf, &m);
        benchmark::RegisterBenchmark(bench_name("decode", m, "ours").c_str(), BM_DecodeOurs, &m);
        benchmark::RegisterBenchmark(bench_name("decode", m, "protobuf").c_str(), BM_DecodeProtobuf, &m);
    }
    benchmark::RegisterBenchmark(bench_name("loop", mixes()[1], "alone").c_str(), BM_LoopAlone, &mixes()[1]);
    return true;
}();

const bool kSummary = bench::add_summary(0, [](const bench::Results& results) {
    bool header = false;
    for (const Mix& m : mixes()) {
        // A direction that was not measured keeps a speedup of 0, so a mix run only one way cannot
        // meet the goal.
        double speedup[2] = {0, 0};
        bool any = false;
        std::string line;
        for (int step = 0; step < 2; ++step) {
            const char* s = step == 0 ? "encode" : "decode";
            const double ours = bench::cpu_ns_of(results, bench_name(s, m, "ours"));
            const double theirs = bench::cpu_ns_of(results, bench_name(s, m, "protobuf"));
            char cell[96];
            if (ours > 0 && theirs > 0) {
                // Above 1 means ours is faster: 1200 ns against our 1000 gives 1.20x.
                speedup[step] = theirs / ours;
                std::snprintf(cell, sizeof cell, "  %9.0f %9.0f %6.2fx", ours, theirs, speedup[step]);
                any = true;
            } else {
                // The widths match the measured cell, where six digits and the x make seven, so
                // the columns stay aligned.
                std::snprintf(cell, sizeof cell, "  %9s %9s %7s", "-", "-", "-");
            }
            line += cell;
        }
        // A mix with neither direction measured gets no row, and since the header waits for the
        // first row, a run without these benchmarks prints nothing.
        if (!any) continue;
        if (!header) {
            std::printf("\ncodec: ByteStream against protobuf's coded streams (CPU ns per pass; speedup = protobuf / ours, goal %.1fx each way)\n",
                        kGoal);
            std::printf("%-16s %6s %6s  %9s %9s %7s  %9s %9s %7s\n", "mix", "values", "bytes", "enc ours", "protobuf",
                        "speedup", "dec ours", "protobuf", "speedup");
            header = true;
        }
        const bool met = speedup[0] >= kGoal && speedup[1] >= kGoal;
        std::printf("%-16s %6zu %6zu%s  %s\n", m.name, m.values.size(), m.encoded_size, line.c_str(), bench::verdict(met));
    }
    const Mix& general = mixes()[1];
    // The line refers to the table above it, so it is printed only when there was a table and the
    // loop itself was measured.
    if (const double loop = bench::cpu_ns_of(results, bench_name("loop", general, "alone")); header && loop > 0)
        std::printf("%s: the loop over its tagged values alone (not coded) takes %.0f ns of each pass, on both sides\n",
                    general.name, loop);
});

}  // namespace
