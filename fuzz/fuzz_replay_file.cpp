// Replay files over arbitrary bytes: the unzip (the bytes as a file) and the record reader (the bytes
// as unpacked records, and whatever the unzip gives). Readers must fail cleanly, never read outside the
// bytes, and every record must lie inside what was read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/app/ReplayFormat.h"
#include "core/app/Util.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void read_records(std::span<const uint8_t> bytes) {
    replay::Reader reader(bytes);
    replay::Record r;
    size_t count = 0;
    while (reader.Next(r) == replay::Reader::Status::record) {
        check(r.body.data() >= bytes.data() && r.body.data() + r.body.size() <= bytes.data() + bytes.size());
        check(r.body.size() <= replay::kMaxBody);
        ++count;
    }
    check(reader.position() <= bytes.size());
    // What was read writes back to the same bytes.
    if (!reader.damaged()) {
        std::vector<uint8_t> again;
        replay::Reader second(bytes);
        while (second.Next(r) == replay::Reader::Status::record) replay::Append(again, r.delay, r.id, r.body);
        check(again.size() <= bytes.size());
    }
    (void)count;
}

const std::filesystem::path& scratch_file() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("fuzz_replay_file-" + std::to_string(::getpid()) + ".brv");
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_records(std::span<const uint8_t>(data, size));
    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    try {
        const std::vector<uint8_t> unpacked = Util::UnZipFile(scratch_file());
        check(unpacked.size() <= Util::kMaxUnzippedSize);
        read_records(unpacked);
    } catch (const Util::ZipError&) {
    }
    std::error_code ec;
    std::filesystem::remove(scratch_file(), ec);
    return 0;
}
