// The platform bridge's config string ("bgId|openQQtext|serversHost|adBtn|gift_code") over arbitrary text,
// as the SDK's init callback hands it over. A string that parses gives fields that, written back in the
// same form, parse to the same fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/AdMgr.h"
#include "engine/world.h"
#include "fuzz/fuzz_util.h"

namespace {

std::string text_of(const channel::config& c) {
    return std::to_string(c.bgId) + "|" + std::to_string(c.openQQtext) + "|" + c.serversHost + "|" +
           std::to_string(c.adBtn) + "|" + std::to_string(c.gift_code);
}

bool same(const channel::config& a, const channel::config& b) {
    return a.bgId == b.bgId && a.openQQtext == b.openQQtext && a.serversHost == b.serversHost &&
           a.adBtn == b.adBtn && a.gift_code == b.gift_code;
}

struct Fixture {
    fuzz::QuietLog quiet;
    engine::World world;
    AdMgr* bridge = world.create("channel")->add_component<AdMgr>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    f.bridge->cur_config = {};
    f.bridge->OnServerInit(text);
    if (!f.bridge->Config(text)) return 0;
    const channel::config parsed = f.bridge->cur_config;
    f.bridge->cur_config = {};
    fuzz::check(f.bridge->Config(text_of(parsed)));
    fuzz::check(same(f.bridge->cur_config, parsed));
    return 0;
}
