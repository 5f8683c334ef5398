// The device-id file of the data folder over arbitrary bytes. The id the platform gives is always a
// usable one: the file's when that is one, else a new one written back, the same on the next read.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "engine/world.h"
#include "fuzz/fuzz_util.h"

namespace {

bool usable(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'))
            return false;
    return true;
}

std::string read_id(const fuzz::ScratchDir& dir) {
    engine::World world;
    auto& platform = world.service<engine::Platform>();
    platform.set_data_dir(dir.path());
    return platform.device_unique_identifier();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchDir dir("device-id");
    fuzz::write_file(dir / std::string(engine::Platform::kDeviceIdFile), {data, size});

    const std::string id = read_id(dir);
    fuzz::check(usable(id));
    fuzz::check(read_id(dir) == id);  // kept: the next run is the same device
    return 0;
}
