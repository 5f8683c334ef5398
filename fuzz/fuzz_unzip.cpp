// The unzip helper over arbitrary files. Input: a mode byte, then the file. Mode 0 reads the file as an
// archive: it gives its entry within the size limit or refuses it. Any other mode zips the file as a
// replay is zipped, and unzipping gives the bytes back.
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Util.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchDir dir("unzip");
    if (size == 0) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const auto file = dir / "archive";
    fuzz::write_file(file, bytes);

    if (data[0] == 0) {
        try {
            const std::vector<uint8_t> entry = Util::UnZipFile(file);
            fuzz::check(entry.size() <= Util::kMaxUnzippedSize);
        } catch (const Util::ZipError&) {
        }
        return 0;
    }

    if (Util::ZipFileForVideo(file) == 1) {  // too short to zip: left as it was
        fuzz::check(bytes.size() < 2);
        return 0;
    }
    fuzz::check(Util::UnZipFile(file) == bytes);
    return 0;
}
