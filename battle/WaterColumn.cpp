/*
 * Draws a line between two live objects, bent upward into an arch, and keeps the splash and the
 * texture repeat in step with its length. Set stores the two ends and activates the object; update
 * then redraws the line from their current positions and deactivates the object once either handle
 * is empty, so only another Set shows it again. The renderers to scale are gathered once, in
 * awake.
 */
#include "battle/WaterColumn.h"

#include <cmath>

#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/world.h"

using engine::Vec3;

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void add_renderers(std::vector<engine::Handle<engine::Renderer>>& out, const engine::GameObject* go) {
    if (!go) return;
    for (engine::Renderer* r : go->get_components<engine::Renderer>()) {
        bool known = false;
        // The line can sit on the beam object itself, so a renderer already listed is not added
        // twice.
        for (const auto& h : out) known = known || h == r;
        if (!known) out.emplace_back(r);
    }
}
}  // namespace

void WaterColumn::awake() {
    add_renderers(mats, game_object());
    if (lr) add_renderers(mats, lr->game_object());
}

void WaterColumn::Set(engine::GameObject* startObj, engine::GameObject* endObj) {
    start = startObj;
    end = endObj;
    engine::GameObject* go = game_object();
    go->set_active(true);
    if (start) go->set_position(start->position());
}

void WaterColumn::update() {
    if (!start || !end) {
        game_object()->set_active(false);
        return;
    }
    const Vec3 from = start->position();
    const Vec3 to = end->position();
    const Vec3 d = to - from;
    const float m = d.length();
    if (engine::LineRenderer* line = lr.get()) {
        const int n = line->position_count();
        const bool world_space = line->use_world_space();
        const engine::GameObject* space = line->game_object();
        for (int i = 0; i < n; ++i) {
            Vec3 p = from;
            if (n > 1) {
                const float t = static_cast<float>(i) / static_cast<float>(n - 1);
                // With n = 5 and a length of 8, point 2 has t = 0.5 and sin(90°) = 1, so it rises
                // 8 * 0.25 = 2 units; points 0 and 4 stay on the two ends. A single point skips
                // this, as n - 1 would divide by zero.
                p = from + d * t + Vec3::up() * (m * kArch * std::sin(180.0f / static_cast<float>(n - 1) * i * kDegToRad));
            }
            line->set_position(i, world_space ? p : space->inverse_transform_point(p));
        }
    }
    if (shuihua) shuihua->set_position(to);
    // A beam of length 6 repeats the texture twice.
    const engine::Vec2 scale{m / kTextureRepeat, 1};
    for (const auto& h : mats) {
        engine::Renderer* r = h.get();
        if (!r) continue;
        for (engine::Material& mat : r->materials)
            for (auto& [slot, tex] : mat.textures) tex.scale = scale;
    }
}

void WaterColumn::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("WaterColumn", [](engine::GameObject& node, const nlohmann::json& fields,
                                                 const engine::PrefabContext& ctx) {
        engine::GameObject* splash = ctx.find_field(fields, "shuihua");
        engine::GameObject* line_node = ctx.find_field(fields, "lr");
        engine::LineRenderer* line = line_node ? line_node->get_component<engine::LineRenderer>() : nullptr;
        if (line_node && !line) engine::Log::error("WaterColumn: '", line_node->name(), "' has no LineRenderer");
        node.add_component<WaterColumn>(splash, line);
    });
}
