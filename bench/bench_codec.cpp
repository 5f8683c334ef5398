// Body encoding and decoding: our ByteStream against protobuf's coded streams on the same values.
#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/net/ByteStream.h"

namespace {

namespace pbio = google::protobuf::io;
using google::protobuf::internal::WireFormatLite;

enum class Kind : uint8_t { U32, U64, I32, F32, Str };

struct Value {
    Kind kind;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    int32_t i32 = 0;
    float f32 = 0;
    std::string str;
};

// A few thousand values shaped like message bodies: mostly small ids and counts, some large
// numbers, player ids and timestamps, signed deltas, board coordinates and short names.
struct Mix {
    std::vector<Value> values;
    size_t encoded_size = 0;  // bytes of one encoding pass
    size_t string_count = 0;
};

uint32_t varint_size(uint64_t v) {
    uint32_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

const Mix& mix() {
    static const Mix m = [] {
        Mix out;
        std::mt19937_64 rng(20240601);  // fixed seed: every run measures the same bytes
        auto below = [&](uint64_t n) { return rng() % n; };
        const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        for (int i = 0; i < 4096; ++i) {
            Value v{};
            const uint64_t pick = below(100);
            if (pick < 40) {
                v.kind = Kind::U32;
                const uint64_t size = below(10);
                v.u32 = size < 6 ? uint32_t(below(128)) : size < 9 ? uint32_t(below(100000)) : uint32_t(rng());
            } else if (pick < 55) {
                v.kind = Kind::U64;
                v.u64 = below(2) ? 1700000000 + below(100000000) : 100000000000ull + below(1ull << 40);
            } else if (pick < 75) {
                v.kind = Kind::I32;
                v.i32 = below(4) ? int32_t(below(201)) - 100 : int32_t(uint32_t(rng()));
            } else if (pick < 90) {
                v.kind = Kind::F32;
                v.f32 = float(below(2000)) / 100.0f - 10.0f;
            } else {
                v.kind = Kind::Str;
                const size_t len = 2 + below(15);
                for (size_t k = 0; k < len; ++k) v.str.push_back(letters[below(sizeof letters - 1)]);
            }
            out.values.push_back(std::move(v));
        }
        for (const Value& v : out.values) {
            switch (v.kind) {
                case Kind::U32: out.encoded_size += varint_size(v.u32); break;
                case Kind::U64: out.encoded_size += varint_size(v.u64); break;
                case Kind::I32: out.encoded_size += varint_size(WireFormatLite::ZigZagEncode32(v.i32)); break;
                case Kind::F32: out.encoded_size += varint_size(std::bit_cast<uint32_t>(v.f32)); break;
                case Kind::Str:
                    out.encoded_size += varint_size(v.str.size()) + v.str.size();
                    ++out.string_count;
                    break;
            }
        }
        return out;
    }();
    return m;
}

void encode_ours(ByteStream& out, const std::vector<Value>& values) {
    out.clearData();
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: out.write(v.u32); break;
            case Kind::U64: out.write(v.u64); break;
            case Kind::I32: out.write(v.i32); break;
            case Kind::F32: out.write(v.f32); break;
            case Kind::Str: out.write(v.str); break;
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
        }
    }
    out.Trim();
    return size_t(out.ByteCount());
}

// Sinks for decoded values, so neither decoder can be optimised away.
struct Sums {
    uint64_t total = 0;
    std::string text;
};

void decode_ours(ByteStream& in, const std::vector<Value>& values, Sums& sums) {
    in.mSeek = 0;
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: sums.total += in.readu32(); break;
            case Kind::U64: {
                uint64_t x = 0;
                in.read(x);
                sums.total += x;
                break;
            }
            case Kind::I32: sums.total += uint32_t(in.read_i32()); break;
            case Kind::F32: {
                float f = 0;
                in.read(f);
                sums.total += std::bit_cast<uint32_t>(f);
                break;
            }
            case Kind::Str:
                in.read(sums.text);
                sums.total += sums.text.size();
                break;
        }
    }
}

bool decode_protobuf(const uint8_t* data, size_t size, const std::vector<Value>& values, Sums& sums) {
    pbio::CodedInputStream in(data, int(size));
    for (const Value& v : values) {
        switch (v.kind) {
            case Kind::U32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                sums.total += x;
                break;
            }
            case Kind::U64: {
                uint64_t x = 0;
                if (!in.ReadVarint64(&x)) return false;
                sums.total += x;
                break;
            }
            case Kind::I32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                sums.total += uint32_t(WireFormatLite::ZigZagDecode32(x));
                break;
            }
            case Kind::F32: {
                uint32_t x = 0;
                if (!in.ReadVarint32(&x)) return false;
                sums.total += std::bit_cast<uint32_t>(std::bit_cast<float>(x));
                break;
            }
            case Kind::Str: {
                uint32_t len = 0;
                if (!in.ReadVarint32(&len) || !in.ReadString(&sums.text, int(len))) return false;
                sums.total += sums.text.size();
                break;
            }
        }
    }
    return true;
}

void report(benchmark::State& state, const Mix& m) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.encoded_size));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.values.size()));
}

// Both encoders must agree byte for byte, or the comparison means nothing.
bool same_bytes() {
    const Mix& m = mix();
    ByteStream ours(int(m.encoded_size));
    encode_ours(ours, m.values);
    std::vector<uint8_t> theirs(m.encoded_size);
    const size_t n = encode_protobuf(theirs.data(), theirs.size(), m.values);
    const auto* p = ours.mBuff;
    return size_t(ours.mSeek) == n && std::equal(theirs.begin(), theirs.begin() + std::ptrdiff_t(n), p);
}

void BM_EncodeOurs(benchmark::State& state) {
    const Mix& m = mix();
    if (!same_bytes()) {
        state.SkipWithError("the two encoders disagree on the bytes");
        return;
    }
    ByteStream out(int(m.encoded_size));
    for (auto _ : state) {
        encode_ours(out, m.values);
        benchmark::DoNotOptimize(out.mSeek);
        benchmark::ClobberMemory();
    }
    if (size_t(out.mSeek) != m.encoded_size) state.SkipWithError("our encoding has an unexpected size");
    report(state, m);
}

void BM_EncodeProtobuf(benchmark::State& state) {
    const Mix& m = mix();
    std::vector<uint8_t> buffer(m.encoded_size);
    size_t written = 0;
    for (auto _ : state) {
        written = encode_protobuf(buffer.data(), buffer.size(), m.values);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    if (written != m.encoded_size) state.SkipWithError("protobuf's encoding has an unexpected size");
    report(state, m);
}

void BM_DecodeOurs(benchmark::State& state) {
    const Mix& m = mix();
    ByteStream in(int(m.encoded_size));
    encode_ours(in, m.values);
    Sums sums;
    for (auto _ : state) {
        decode_ours(in, m.values, sums);
        benchmark::DoNotOptimize(sums.total);
    }
    report(state, m);
}

void BM_DecodeProtobuf(benchmark::State& state) {
    const Mix& m = mix();
    std::vector<uint8_t> buffer(m.encoded_size);
    encode_protobuf(buffer.data(), buffer.size(), m.values);
    Sums sums;
    for (auto _ : state) {
        if (!decode_protobuf(buffer.data(), buffer.size(), m.values, sums)) {
            state.SkipWithError("protobuf failed to decode");
            break;
        }
        benchmark::DoNotOptimize(sums.total);
    }
    report(state, m);
}

}  // namespace

BENCHMARK(BM_EncodeOurs)->Name("encode/ours");
BENCHMARK(BM_EncodeProtobuf)->Name("encode/protobuf");
BENCHMARK(BM_DecodeOurs)->Name("decode/ours");
BENCHMARK(BM_DecodeProtobuf)->Name("decode/protobuf");
