// Object template files over arbitrary text, read and instantiated as the client reads its template
// files: parsed as the file reader parses them, built with the engine's component types and every game
// component type start-up registers, with the data tables and the shipped templates around it, then run
// for a frame and destroyed.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/StartScenes.h"
#include "core/app/GameMain.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fuzz/fuzz_util.h"

namespace {

constexpr std::string_view kPath = "fuzz/input";

struct Fixture {
    fuzz::QuietLog quiet;
    engine::World world;
    Fixture() {
        StartScenes::Register(world);
        world.service<engine::Resources>().instantiate(GameMain::kDbconfig);
        world.step(0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    nlohmann::json description;
    try {
        description = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const nlohmann::json::exception&) {
        return 0;  // not JSON: the file reader logs it and the template gives nothing
    }
    auto& prefabs = f.world.service<engine::Prefabs>();
    prefabs.add(std::string(kPath), std::move(description));
    const engine::Handle<engine::GameObject> object = prefabs.instantiate(kPath);
    if (!object) return 0;
    f.world.step(1.0 / 45);
    if (object) f.world.destroy(object.get());
    f.world.step(0);
    return 0;
}
