/*
 * Draws a world into a Painter, one frame for each draw(). Scanning the object tree sorts what it
 * finds into world items and canvases; each camera then paints the items back to front, and the
 * canvases go on top in their sort order. World and UI alike become triangles, lines and text
 * blocks in window pixels, with to_pixels as the step from screen units. The draw_* methods share
 * scratch_ as their vertex buffer, plus the flags world_ui_ and before_cover_, which change how
 * draw_ui_tree places and skips graphics. Sprites and text layouts are kept between frames, and so
 * is the last picture that hid the whole surface, which lets the next frame skip what lies under
 * it.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/camera.h"
#include "engine/line_renderer.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::render {

// Rectangles that do not meet give a zero width or height, never a negative one: {0, 0, 10, 10}
// with {20, 0, 5, 5} gives x 20 and w max(0, 10 - 20) = 0, which empty() reports.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The corners run upper-left, upper-right, lower-right, lower-left to match the order of t. The
// quad is split along the diagonal from corner 0 to corner 2. A negative uv width mirrors the
// picture: {1, 0, -1, 1} runs u from 1 down to 0.
void quad(std::vector<Vertex>& out, const std::array<Vec2, 4>& c, ui::Rect uv, Color color) {
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({c[size_t(i)], t[i], color});
}

// Side lengths are measured along the edges, so a turned rectangle works too. A rectangle without
// area is dropped here, before the divisions by w and h.
void sliced(std::vector<Vertex>& out, const std::array<Vec2, 4>& c, float rim, float rim_uv, Color color) {
    const float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y), h = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    if (w <= 0 || h <= 0) return;
    // Fractions of the rectangle's width and height where the rim ends, and of the picture.
    const float fx = std::min(rim / w, 0.5f), fy = std::min(rim / h, 0.5f);
    // On a side shorter than two rims the rim is cut to half of it, and the middle piece vanishes.
    // With rim 24 and w 40, 24 / 40 = 0.6 becomes 0.5, so xs is {0, 0.5, 0.5, 1} and the loop
    // below skips the middle column. The picture's rim is still taken whole, squeezed into the
    // smaller piece.
    const float xs[4] = {0, fx, 1 - fx, 1}, ys[4] = {0, fy, 1 - fy, 1};
    const float us[4] = {0, rim_uv, 1 - rim_uv, 1};
    const Vec2 right = c[1] - c[0], down = c[3] - c[0];
    // Maps fractions of the rectangle to a point by its own edges, which keeps the nine pieces
    // joined when it is rotated.
    auto at = [&](float x, float y) { return c[0] + right * x + down * y; };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            quad(out, {at(xs[col], ys[row]), at(xs[col + 1], ys[row]), at(xs[col + 1], ys[row + 1]), at(xs[col], ys[row + 1])},
                 {us[col], us[row], us[col + 1] - us[col], us[row + 1] - us[row]}, color);
        }
}

namespace {

constexpr float kWorldUiScale = 1.0f;
// The blank look: its picture, its rim in reference pixels (of a 1920-pixel height) and in the picture,
// and the tint of a widget left white.
const std::string kBlankLook = "ui/common/frame";
constexpr float kBlankRim = 24, kBlankRimUv = 0.25f;
constexpr Color kBlankTint{0.45f, 0.66f, 0.38f, 1};
constexpr float kOpaque = 0.999f;
constexpr float kReferenceHeight = 1920;
constexpr Color kSky{0.55f, 0.75f, 0.92f, 1};

// Alpha is multiplied as well, so stacked tints of 0..1 can fade a colour but not make it more
// opaque.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The range check comes before the shift because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool in_mask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// Built on floor, so negative values wrap upwards too: -0.25 gives 0.75.
float fract(float v) { return v - std::floor(v); }

// A texture rectangle of a material slot in picture coordinates (v down), from its offset and scale
// (v up, repeating).
ui::Rect slot_uv(Vec2 offset, Vec2 scale) {
    // Only the fraction of the offset counts, as the picture repeats: an offset of 1.3 reads the
    // same place as 0.3.
    const float u0 = fract(offset.x);
    const float v0 = fract(offset.y);
    // The offset marks the lower edge of the rectangle with v up, so its top edge with v down is 1
    // - v0 - scale.y. For one digit of a strip of ten, offset {0.3, 0} and scale {0.1, 1} give
    // {0.3, 0, 0.1, 1}.
    return {u0, 1 - v0 - scale.y, scale.x, scale.y};
}

}  // namespace

// One thing a camera may draw. The kind decides which type component is cast to in draw_camera, so
// the two must agree; a WorldUi item has no component and is drawn from its object. The pointers
// are borrowed for the length of one draw.
struct SceneRenderer::WorldItem {
    enum Kind { Shape, Particles, Line, WorldUi } kind;
    Component* component;
    GameObject* object;
    int layer;
};

// A top canvas and the object whose subtree is drawn for it. Canvases nested under it get no item
// of their own.
struct SceneRenderer::CanvasItem {
    ui::Canvas* canvas;
    GameObject* object;
};

// What one walk over the tree found, in tree order. It is built once in draw and read by each
// camera, which filters and sorts for itself.
struct SceneRenderer::Scan {
    std::vector<WorldItem> world;
    std::vector<CanvasItem> canvases;
};

SceneRenderer::SceneRenderer(World& world) : world_(world) {}

// Screen units have y growing upwards and pixels have it growing downwards, hence the flip. With a
// 1080 x 1920 screen on a 540 x 960 surface, {100, 1820} becomes {50, 50}. Divides by screen_,
// which draw has checked to be at least 1 on both sides.
Vec2 SceneRenderer::to_pixels(Vec2 p) const {
    return {p.x * surface_.x / screen_.x, (screen_.y - p.y) * surface_.y / screen_.y};
}

// The result of the first load is kept under its path even when it is null, so a missing picture
// is not looked up again on each frame. The entry in sprites_ holds the picture, and callers only
// borrow the pointer.
const Sprite* SceneRenderer::sprite(const std::string& path) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) it = sprites_.emplace(path, world_.service<Resources>().load<Sprite>(path)).first;
    return it->second.get();
}

// Collects into out, parents before children. An inactive or dead object hides its whole subtree,
// while a disabled component hides only itself.
void SceneRenderer::scan(GameObject* object, bool in_world_ui, Scan& out) {
    if (!object->alive() || !object->active_in_hierarchy()) return;
    if (auto* canvas = object->get_component<ui::Canvas>(); canvas && canvas->enabled()) {
        out.canvases.push_back({canvas, object});
        // The walk stops at an enabled canvas: draw_ui_tree goes through everything below it, and
        // a world object placed there is not drawn by the cameras.
        return;
    }
    const int layer = object->layer();
    if (!in_world_ui) {
        ParticleSystem* particles = nullptr;
        for (Component* c : object->get_components<Component>()) {
            if (!c->enabled()) continue;
            if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
                particles = p;
                out.world.push_back({WorldItem::Particles, p, object, layer});
            } else if (auto* l = dynamic_cast<LineRenderer*>(c)) {
                out.world.push_back({WorldItem::Line, l, object, layer});
            }
        }
        // With an enabled particle system the object's renderer only lends its material to the
        // particles (see draw_particles), so no figure is added, even while the system is not
        // playing.
        if (!particles)
            if (auto* r = object->get_component<Renderer>(); r && r->enabled())
                out.world.push_back({WorldItem::Shape, r, object, layer});
        // A rectangle whose parent has none is the anchor of a piece of UI standing in the world.
        if (object->get_component<ui::RectTransform>() &&
            !(object->parent() && object->parent()->get_component<ui::RectTransform>())) {
            out.world.push_back({WorldItem::WorldUi, nullptr, object, layer});
            // The anchor's item stands for its whole rectangle tree. Children are still walked for
            // canvases, but add no world items that would be drawn a second time.
            in_world_ui = true;
        }
    }
    for (size_t i = 0; i < object->child_count(); ++i) scan(object->child(i), in_world_ui, out);
}

// The order matters: the sizes are set first, since the cover test and the conversions read them;
// then the scan, the cameras and the canvases.
void SceneRenderer::draw(Painter& painter) {
    ++frames_;
    stats_ = {};
    screen_ = world_.service<ui::Screen>().size();
    surface_ = {static_cast<float>(painter.width()), static_cast<float>(painter.height())};
    // Without a usable screen nothing is painted, and to_pixels never divides by zero.
    if (screen_.x < 1 || screen_.y < 1) return;

    Scan found;
    for (size_t i = 0; i < world_.root_count(); ++i) scan(world_.root(i), false, found);
    // Higher sort orders are drawn later and so land on top. The sort is stable: canvases of equal
    // order keep their place in the tree, which keeps the picture the same from frame to frame.
    std::stable_sort(found.canvases.begin(), found.canvases.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.canvas->sort_order() < b.canvas->sort_order();
    });
    world_ui_ = false;

    // A picture over the whole surface hides what is drawn before it: the cameras and the graphics under it.
    // The last such picture of a frame is the cover of the next while it still hides everything.
    ui::Graphic* cover = cover_.get();
    // Tested again each frame, because the graphic may have been moved, faded, disabled or put
    // under a mask since it was noted.
    if (cover && !still_covers(painter, *cover)) cover = nullptr;
    // Emptied before drawing: draw_ui_tree fills it with the last covering graphic it draws this
    // frame. before_cover_ stays true until the walk reaches the old cover, and canvas graphics
    // are skipped until then.
    cover_.reset();
    before_cover_ = cover;

    painter.set_clip(std::nullopt);
    // With a cover neither the clear nor the cameras run, since the cover paints over each pixel
    // they would have touched.
    if (!cover) {
        painter.clear(Color::black());
        for (const Camera* camera : Camera::all(world_)) draw_camera(painter, *camera, found);
        painter.set_clip(std::nullopt);
    }
    for (const CanvasItem& c : found.canvases) {
        ++stats_.canvases;
        draw_ui_tree(painter, c.object, std::nullopt, c.canvas, cover);
    }
    painter.set_clip(std::nullopt);
    if (before_cover_) {
        // The cover was not reached after all: the frame again, whole.
        before_cover_ = false;
        // The second pass starts without a cover, so before_cover_ is false from its start and the
        // call cannot repeat itself further. It also counts as a frame of its own in frames_.
        cover_.reset();
        draw(painter);
        return;
    }

    // Texts not drawn for a while are laid out again when they come back.
    if (frames_ % 64 == 0)
        std::erase_if(texts_, [this](const auto& entry) { return !entry.second.text || entry.second.last_frame + 256 < frames_; });
}

// ---- the world ----

void SceneRenderer::draw_camera(Painter& painter, const Camera& camera, const Scan& scan) {
    ++stats_.cameras;
    const ui::Rect view = camera.pixel_rect();
    if (view.width <= 0 || view.height <= 0) return;
    // The view rectangle has its origin at the bottom-left, so its upper-left corner is y +
    // height. The two converted corners are the upper-left and lower-right ones of the clip.
    const Vec2 a = to_pixels({view.x, view.y + view.height}), b = to_pixels({view.x + view.width, view.y});
    const PixelRect clip{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                         static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    painter.set_clip(clip);
    // The clip is already set, so the clear touches this camera's view only. With other clear
    // flags the view keeps what earlier cameras painted.
    if (camera.clear_flags == CameraClearFlags::SolidColor) painter.clear(camera.background_color.with_alpha(1));
    else if (camera.clear_flags == CameraClearFlags::Skybox) painter.clear(kSky);

    // An item with its sorting key. There is no depth test among the painter's calls, so the
    // drawing order alone decides what hides what.
    struct Ordered {
        const WorldItem* item;
        int group;  // 0 ground pieces, 1 the rest, 2 world UI
        float key;  // far first within a group
    };
    std::vector<Ordered> order;
    order.reserve(scan.world.size());
    const GameObject* eye = camera.game_object();
    const Quat to_camera = eye->rotation().inverse();
    const Vec3 eye_pos = eye->position();
    for (const WorldItem& item : scan.world) {
        if (!in_mask(camera.culling_mask, item.layer)) continue;
        // Depth along the camera's view direction, positive in front of it. It is taken at the
        // object's origin, so one value stands for the whole object.
        const float z = (to_camera * (item.object->position() - eye_pos)).z;
        int group = item.kind == WorldItem::WorldUi ? 2 : 1;
        if (item.kind == WorldItem::Shape) {
            const Vec3 s = item.object->lossy_scale();
            const float lo = std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            const float hi = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            // A shape counts as a ground piece when its thinnest side is under a quarter of its
            // longest: scale {10, 0.1, 10} has 0.1 < 2.5 and is flat, {1, 1, 1} is not.
            if (hi > 0 && lo < hi * 0.25f) group = 0;
        }
        // Ground pieces are exempt from the near and far planes: a wide floor can have its origin
        // behind the camera while much of it is in view.
        if (group != 0 && (z < camera.near_clip_plane || z > camera.far_clip_plane)) continue;
        // Ground is ordered by height first, then far to near: y 0 at depth 20 gives -20, y 0.1 at
        // depth 5 gives 95, so the raised piece goes on top. The rest sorts by -z, where depth 20
        // (-20) comes before depth 5 (-5).
        order.push_back({&item, group, group == 0 ? item.object->position().y * 1000 - z : -z});
    }
    std::stable_sort(order.begin(), order.end(), [](const Ordered& x, const Ordered& y) {
        return x.group != y.group ? x.group < y.group : x.key < y.key;
    });
    for (const Ordered& o : order) {
        switch (o.item->kind) {
            case WorldItem::Shape:
                draw_renderer(painter, camera, *static_cast<const Renderer*>(o.item->component), o.group == 0);
                break;
            case WorldItem::Particles:
                draw_particles(painter, camera, *static_cast<const ParticleSystem*>(o.item->component));
                break;
            case WorldItem::Line: draw_line(painter, camera, *static_cast<const LineRenderer*>(o.item->component)); break;
            case WorldItem::WorldUi: draw_world_ui(painter, camera, o.item->object); break;
        }
        // World UI sets clips of its own while it is drawn, so the camera's is put back before the
        // next item.
        painter.set_clip(clip);
    }
}

// Draws an object as its top face when flat, otherwise as an upright picture standing on its
// position. The picture comes from the main texture's path, else from the material's name; with
// neither, a plain shape in the material's colour is drawn, grey without a material.
void SceneRenderer::draw_renderer(Painter& painter, const Camera& camera, const Renderer& renderer, bool flat) {
    ++stats_.renderers;
    const GameObject* object = renderer.game_object();
    const Material* base = renderer.material();
    const Color color = base ? base->color : Color::grey();
    const Sprite* picture = nullptr;
    Color tint = color;
    if (base) {
        if (auto texture = base->main_texture(); texture && !texture->path.empty()) picture = sprite(texture->path);
        if (!picture && !base->name.empty()) {
            // A picture made for the material carries its colours: a grey (a fade) still tints it.
            picture = sprite("models/sprites/" + base->name);
            // The spread tells a hue from a grey: {0.9, 0.3, 0.3} spreads 0.6 and the picture is
            // drawn untinted, keeping only the alpha; {0.5, 0.5, 0.5} spreads 0 and darkens it.
            // This applies only to pictures found by name; one from the main texture takes the
            // full tint.
            const float spread = std::max({color.r, color.g, color.b}) - std::min({color.r, color.g, color.b});
            if (picture && spread > 0.05f) tint = Color::white().with_alpha(color.a);
        }
    }
    auto px = [&](Vec3 world) { const Vec3 s = camera.world_to_screen_point(world); return to_pixels({s.x, s.y}); };
    scratch_.clear();
    if (flat) {
        // The top face, cut into a grid so the picture follows the perspective.
        constexpr int kCells = 12;
        // The 13 x 13 points are projected one by one and joined into 144 quads. A single quad
        // would stretch the picture evenly over each of its two triangles and bend it along the
        // diagonal. Row 0 lies at local z +0.5 and takes the top of the picture.
        Vec2 grid[kCells + 1][kCells + 1];
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j)
                grid[i][j] = px(object->transform_point({float(j) / kCells - 0.5f, 0.5f, 0.5f - float(i) / kCells}));
        const Color c = picture ? tint : color;
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                quad(scratch_, {grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]},
                     {float(j) / kCells, float(i) / kCells, 1.0f / kCells, 1.0f / kCells}, c);
        painter.triangles(scratch_, picture, base && base->shader && base->shader->name == "Particles/Additive");
        // Flat pieces end here, so their further materials are not drawn.
        return;
    }
    const Vec3 scale = object->lossy_scale();
    // Size in world units: the picture's pixels over kPixelsPerUnit, or 0.8 x 1 without one, times
    // the object's scale. The absolute value keeps a mirrored scale from giving a negative size.
    const float h = (picture && picture->size.y > 0 ? picture->size.y / kPixelsPerUnit : 1.0f) * std::fabs(scale.y);
    const float w = (picture && picture->size.x > 0 ? picture->size.x / kPixelsPerUnit : 0.8f) * std::fabs(scale.x);
    if (h <= 0 || w <= 0) return;
    const Vec3 pos = object->position();
    const Vec2 foot = px(pos);
    // The height is projected along the camera's up direction, so a camera looking down does not
    // flatten the figure. The width follows from the ratio: w 0.8, h 2 and 100 pixels of height
    // give 40 pixels of width.
    const Vec2 head = px(pos + camera.game_object()->up() * h);
    const float ph = std::hypot(head.x - foot.x, head.y - foot.y);
    const float pw = ph * w / h;
    // Figures under half a pixel tall are dropped, along with their overlays.
    if (ph < 0.5f) return;
    const Vec2 facing = px(pos + object->forward());
    // An object whose forward direction points left on the screen gets its picture mirrored. The
    // half pixel of slack keeps one facing straight towards or away from the camera from flipping
    // back and forth.
    const bool mirrored = facing.x < foot.x - 0.5f;
    const std::array<Vec2, 4> c = {Vec2{foot.x - pw / 2, foot.y - ph}, Vec2{foot.x + pw / 2, foot.y - ph},
                                   Vec2{foot.x + pw / 2, foot.y}, Vec2{foot.x - pw / 2, foot.y}};
    if (picture) {
        quad(scratch_, c, mirrored ? ui::Rect{1, 0, -1, 1} : ui::Rect{0, 0, 1, 1}, tint);
    } else {
        // A rounded figure in the material's colour, lit from above.
        const Vec2 centre{foot.x, foot.y - ph / 2};
        constexpr int kSides = 16;
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 6.2831853f * float(i) / kSides, a1 = 6.2831853f * float(i + 1) / kSides;
            const Color rim{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
            // Each of the 16 triangles shares a bright point a tenth of the height above the
            // centre; the rim has 70% of the colour, and blending between them gives the shading.
            scratch_.push_back({{centre.x, centre.y - ph * 0.1f}, {0.5f, 0.5f}, color});
            scratch_.push_back({{centre.x + std::cos(a0) * pw / 2, centre.y + std::sin(a0) * ph / 2}, {0.5f, 0.5f}, rim});
            scratch_.push_back({{centre.x + std::cos(a1) * pw / 2, centre.y + std::sin(a1) * ph / 2}, {0.5f, 0.5f}, rim});
        }
    }
    painter.triangles(scratch_, picture, base && base->shader && base->shader->name == "Particles/Additive");
    // Further textured materials: a picture over the middle of the figure (a merge count's digits).
    for (size_t i = 1; i < renderer.material_count(); ++i) {
        const Material* m = renderer.material(i);
        auto texture = m ? m->main_texture() : nullptr;
        if (!texture) continue;
        const Sprite* decal = texture->path.empty() ? nullptr : sprite(texture->path);
        // The overlay is a square of 85% of the figure's shorter side, centred 45% of the way up
        // from the foot. The slot's offset and scale choose the part of the picture shown, and
        // scratch_ is refilled for each one.
        const float side = std::min(pw, ph) * 0.85f;
        const Vec2 mid{foot.x, foot.y - ph * 0.45f};
        const std::array<Vec2, 4> d = {Vec2{mid.x - side / 2, mid.y - side / 2}, Vec2{mid.x + side / 2, mid.y - side / 2},
                                       Vec2{mid.x + side / 2, mid.y + side / 2}, Vec2{mid.x - side / 2, mid.y + side / 2}};
        scratch_.clear();
        quad(scratch_, d, slot_uv(m->main_texture_offset(), m->main_texture_scale()), m->color);
        painter.triangles(scratch_, decal);
    }
}

void SceneRenderer::draw_particles(Painter& painter, const Camera& camera, const ParticleSystem& system) {
    if (!system.is_playing()) return;
    ++stats_.particles;
    const GameObject* object = system.game_object();
    const Renderer* r = object->get_component<Renderer>();
    // A disabled renderer counts as no material, and the burst then falls back to a warm, additive
    // yellow.
    const Material* m = r && r->enabled() ? r->material() : nullptr;
    const Color color = m ? m->color : Color{1, 0.95f, 0.6f, 1};
    const bool additive = !m || (m->shader && m->shader->name == "Particles/Additive");
    // The lower bound keeps the division below finite for a system with no duration.
    const float duration = std::max(system.duration(), 0.05f);
    const float t = std::clamp(system.time() / duration, 0.0f, 1.0f);
    const Vec3 pos = object->position();
    const Vec3 s = camera.world_to_screen_point(pos);
    const Vec2 centre = to_pixels({s.x, s.y});
    const Vec3 e = camera.world_to_screen_point(pos + camera.game_object()->right() * 0.5f);
    // The second point lies half a unit to the camera's right, hence the factor 2. Measuring the
    // projection makes the burst shrink with distance.
    const float unit = std::hypot(e.x - s.x, e.y - s.y) * surface_.x / screen_.x * 2;  // pixels per world unit
    const float scale = std::max(std::fabs(object->lossy_scale().x), 0.2f);
    // The ring grows while its dots shrink. At 100 pixels per unit and scale 1, the radius goes
    // from 15 to 60 pixels and the dots from 14.4 to 2.4. A one-shot burst fades to 20% of its
    // alpha; a looping one holds 85%.
    const float radius = unit * scale * (0.15f + 0.45f * t);
    const float dot = std::max(2.0f, unit * scale * 0.12f * (1.2f - t));
    const float alpha = color.a * (system.looping() ? 0.85f : 1 - t * 0.8f);
    constexpr int kDots = 10;
    // A fixed pattern per object (by its name and place), so a burst does not flicker.
    const auto seed = static_cast<unsigned>(std::hash<std::string>{}(object->name()) ^ object->sibling_index() * 2654435761u);
    scratch_.clear();
    for (int i = 0; i < kDots; ++i) {
        // Two bits of the seed push each dot off its even spacing, and t turns the ring by up to
        // two radians. One further bit below places the dot at 60% or 100% of the radius.
        const float a = 6.2831853f * (float(i) + float((seed >> (i % 8)) & 3u) * 0.2f) / kDots + t * 2.0f;
        const float d = radius * (0.6f + 0.4f * float((seed >> ((i + 3) % 8)) & 1u));
        const Vec2 p{centre.x + std::cos(a) * d, centre.y + std::sin(a) * d};
        const std::array<Vec2, 4> c = {Vec2{p.x, p.y - dot}, Vec2{p.x + dot, p.y}, Vec2{p.x, p.y + dot}, Vec2{p.x - dot, p.y}};
        quad(scratch_, c, {0, 0, 1, 1}, color.with_alpha(alpha));
    }
    // The core.
    const float core = std::max(3.0f, unit * scale * 0.18f);
    const std::array<Vec2, 4> c = {Vec2{centre.x, centre.y - core}, Vec2{centre.x + core, centre.y},
                                   Vec2{centre.x, centre.y + core}, Vec2{centre.x - core, centre.y}};
    quad(scratch_, c, {0, 0, 1, 1}, color.with_alpha(alpha));
    painter.triangles(scratch_, nullptr, additive);
}

// Draws each pair of neighbouring points as a separate segment. Width and colour run by the index
// of the point, not by the length covered; with fewer than two points there is nothing to draw,
// and n - 1 is never zero.
void SceneRenderer::draw_line(Painter& painter, const Camera& camera, const LineRenderer& line) {
    const std::vector<Vec3> points = line.world_positions();
    if (points.size() < 2) return;
    ++stats_.lines;
    const Vec3 right = camera.game_object()->right();
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const float t0 = float(i) / float(n - 1), t1 = float(i + 1) / float(n - 1);
        const Vec3 a = camera.world_to_screen_point(points[i]), b = camera.world_to_screen_point(points[i + 1]);
        // A segment with either end nearer than the near plane is left out whole, not cut at the
        // plane, as a point there has no usable projection.
        if (a.z < camera.near_clip_plane || b.z < camera.near_clip_plane) continue;
        // The width is constant within a segment, taken at its first point: from 1 to 0 over three
        // points, the segments are 1 and 0.5 wide. Colours do blend along it. The projected width
        // is at least one pixel, so distant lines stay visible.
        const float world_width = line.start_width + (line.end_width - line.start_width) * t0;
        const Vec3 e = camera.world_to_screen_point(points[i] + right * world_width);
        const float width = std::max(1.0f, std::hypot(e.x - a.x, e.y - a.y) * surface_.x / screen_.x);
        auto mix = [&](float t) {
            const Color s = line.start_color, f = line.end_color;
            return Color{s.r + (f.r - s.r) * t, s.g + (f.g - s.g) * t, s.b + (f.b - s.b) * t, s.a + (f.a - s.a) * t};
        };
        painter.line(to_pixels({a.x, a.y}), to_pixels({b.x, b.y}), width, mix(t0), mix(t1));
    }
}

// Places a rectangle tree by the projection of its anchor. The scale depends on the screen's
// height alone, so the UI keeps its size at any distance: on a screen 960 high it is 0.5, and a
// corner 100 units right of the anchor lands 50 screen units from it.
void SceneRenderer::draw_world_ui(Painter& painter, const Camera& camera, GameObject* anchor) {
    const Vec3 p = camera.world_to_screen_point(anchor->position());
    world_ui_ = true;
    ui_origin_ = {p.x, p.y};
    ui_anchor_ = anchor->position();
    ui_scale_ = kWorldUiScale * screen_.y / kReferenceHeight;
    draw_ui_tree(painter, anchor, std::nullopt, nullptr, nullptr);
    // Must be switched off again, or the canvases drawn later would be placed round this anchor.
    world_ui_ = false;
}

// ---- the UI ----

void SceneRenderer::draw_ui_tree(Painter& painter, GameObject* object, std::optional<PixelRect> clip, const ui::Canvas* root,
                                 const ui::Graphic* cover) {
    // Draws an object's own graphics, then its children over them. The clip is passed by value, so
    // narrowing it affects only the subtree. An object without a rectangle draws nothing itself,
    // but its children are still walked.
    if (!object->alive() || !object->active_in_hierarchy()) return;
    ui::RectTransform* rect = ui::rect_of(object);
    std::array<Vec2, 4> corners{};
    if (rect) {
        const std::array<Vec3, 4> w = rect->world_corners();  // lower-left, upper-left, upper-right, lower-right
        for (size_t i = 0; i < 4; ++i) {
            Vec2 screen{w[i].x, w[i].y};
            // World UI corners are taken relative to the anchor, scaled and set round its
            // projected point; canvas corners are already in screen units.
            if (world_ui_) screen = ui_origin_ + Vec2{w[i].x - ui_anchor_.x, w[i].y - ui_anchor_.y} * ui_scale_;
            corners[i] = to_pixels(screen);
        }
        // In drawing order: upper-left, upper-right, lower-right, lower-left.
        corners = {corners[1], corners[2], corners[3], corners[0]};
    }
    if (rect) {
        bool drew = false;
        for (ui::Graphic* g : object->get_components<ui::Graphic>()) {
            if (!g->enabled()) continue;
            drew = true;
            // While the cover is still ahead, each canvas graphic before it is skipped, those on
            // the same object included. The cover itself is drawn, and so is whatever follows it.
            if (!world_ui_ && before_cover_) {
                if (g != cover) continue;
                before_cover_ = false;
            }
            painter.set_clip(clip);
            draw_graphic(painter, *g, corners);
            // The last graphic to pass wins, since it hides the earlier ones too; it is the one
            // the next frame tests. World UI never qualifies.
            if (!world_ui_ && covers_surface(painter, *g, corners, clip)) cover_ = g;
        }
        // A slider with no enabled graphic and no fill or handle rectangle would be invisible, so
        // it gets a plain bar. drew is set for skipped graphics too, so waiting for the cover does
        // not bring the bar up.
        if (!drew && (world_ui_ || !before_cover_))
            if (auto* slider = object->get_component<ui::Slider>();
                slider && slider->enabled() && !slider->fill_rect() && !slider->handle_rect()) {
                painter.set_clip(clip);
                draw_bare_slider(painter, object, corners);
            }
        // An object clips its children if it has a mask or is the viewport of a scroll view on
        // itself or on its parent. still_covers repeats these conditions, so a change here is
        // needed there as well.
        const bool clips = object->get_component<ui::RectMask>() != nullptr || [&] {
            GameObject* parent = object->parent();
            auto* scroll = parent ? parent->get_component<ui::ScrollRect>() : nullptr;
            if (auto* own = object->get_component<ui::ScrollRect>(); own && own->viewport() == rect) return true;
            return scroll && scroll->viewport() == rect;
        }();
        if (clips) {
            // Clips are upright rectangles, so a rotated mask clips to its bounding box. The
            // object's own graphics were drawn above under the old clip.
            float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
            for (const Vec2& c : corners) {
                x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            }
            const PixelRect mine{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                                 static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
            clip = clip ? intersect(*clip, mine) : mine;
            // Nothing below can show through an empty clip, so the subtree is skipped.
            if (clip->empty()) return;
        }
    }
    for (size_t i = 0; i < object->child_count(); ++i) draw_ui_tree(painter, object->child(i), clip, root, cover);
}

bool SceneRenderer::covers_surface(Painter& painter, ui::Graphic& graphic, const std::array<Vec2, 4>& c,
                                   const std::optional<PixelRect>& clip) const {
    // A clip that takes in the whole surface does no harm; one that cuts off any edge rules the
    // graphic out.
    if (clip && (clip->x > 0 || clip->y > 0 || clip->x + clip->w < painter.width() || clip->y + clip->h < painter.height()))
        return false;
    // Upright, and over every pixel.
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x) return false;
    if (std::min(c[0].x, c[2].x) > 0 || std::min(c[0].y, c[2].y) > 0 || std::max(c[0].x, c[2].x) < surface_.x ||
        std::max(c[0].y, c[2].y) < surface_.y)
        return false;
    auto* image = dynamic_cast<ui::Image*>(&graphic);
    // A partly filled image or one fitted to its aspect may leave part of its rectangle unpainted.
    if (!image || image->type() == ui::ImageType::Filled || image->preserve_aspect()) return false;
    const Sprite* picture = image->sprite().get();
    // The picture and colour are worked out as in draw_graphic and must stay in step with it, or a
    // cover could be assumed that lets the scene show through.
    if (!picture) picture = graphic.material()->main_texture.get();
    if (!picture) return false;
    Color color = multiply(graphic.color(), graphic.material()->color);
    if (auto* s = graphic.game_object()->get_component<ui::Selectable>(); s && s->target_graphic() == &graphic)
        color = multiply(color, s->tint());
    // Untinted and opaque to the byte.
    constexpr float kFull = 1.0f - 0.5f / 255;
    if (color.r < kFull || color.g < kFull || color.b < kFull || color.a < kFull) return false;
    return painter.opaque(*picture);
}

// Whether last frame's cover is drawn this frame and still hides the whole surface: enabled, its object and
// every one above it active, none of them clipping (a mask or a scroll view's viewport), under a canvas.
bool SceneRenderer::still_covers(Painter& painter, ui::Graphic& graphic) const {
    // Judges the graphic before the walk gets to it, so it looks up the chain of parents for what
    // the walk would meet on its way down. Uses this frame's screen_ and surface_.
    GameObject* object = graphic.game_object();
    if (!graphic.enabled() || !object->alive() || !object->active_in_hierarchy()) return false;
    ui::RectTransform* rect = ui::rect_of(object);
    if (!rect) return false;
    bool under_canvas = false;
    for (GameObject* o = object; o; o = o->parent()) {
        if (o->get_component<ui::RectMask>()) return false;
        GameObject* parent = o->parent();
        auto* scroll = parent ? parent->get_component<ui::ScrollRect>() : nullptr;
        auto* own = o->get_component<ui::ScrollRect>();
        ui::RectTransform* r = ui::rect_of(o);
        if (r && ((own && own->viewport() == r) || (scroll && scroll->viewport() == r))) return false;
        if (auto* canvas = o->get_component<ui::Canvas>(); canvas && canvas->enabled()) under_canvas = true;
    }
    if (!under_canvas) return false;
    const std::array<Vec3, 4> w = rect->world_corners();  // lower-left, upper-left, upper-right, lower-right
    std::array<Vec2, 4> corners{};
    for (size_t i = 0; i < 4; ++i) corners[i] = to_pixels({w[i].x, w[i].y});
    // No clip is passed, as the loop has already refused any clipping ancestor.
    return covers_surface(painter, graphic, {corners[1], corners[2], corners[3], corners[0]}, std::nullopt);
}

// The final colour is the graphic's own times its material's times the tint of the selectable that
// targets it. A fully transparent graphic is counted in the stats but not drawn. Kinds other than
// text, raw image and image draw nothing.
void SceneRenderer::draw_graphic(Painter& painter, ui::Graphic& graphic, const std::array<Vec2, 4>& corners) {
    ++stats_.graphics;
    Color color = multiply(graphic.color(), graphic.material()->color);
    if (auto* s = graphic.game_object()->get_component<ui::Selectable>(); s && s->target_graphic() == &graphic)
        color = multiply(color, s->tint());
    if (color.a <= 0) return;
    if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
        draw_text(painter, *text, corners, color);
        return;
    }
    scratch_.clear();
    const Sprite* picture = nullptr;
    ui::Rect uv{0, 0, 1, 1};
    std::array<Vec2, 4> c = corners;
    if (auto* raw = dynamic_cast<ui::RawImage*>(&graphic)) {
        picture = raw->texture().get();
        const ui::Rect r = raw->uv_rect();
        // The rectangle is given with v up, so it is flipped: the upper half {0, 0.5, 1, 0.5}
        // becomes {0, 0, 1, 0.5}.
        uv = {r.x, 1 - r.y - r.height, r.width, r.height};
        if (!picture && graphic.material()->main_texture) picture = graphic.material()->main_texture.get();
        quad(scratch_, c, uv, color);
        painter.triangles(scratch_, picture);
        return;
    }
    auto* image = dynamic_cast<ui::Image*>(&graphic);
    if (!image) return;
    picture = image->sprite().get();
    if (!picture && graphic.material()->main_texture) picture = graphic.material()->main_texture.get();
    if (picture && image->preserve_aspect() && picture->size.x > 0 && picture->size.y > 0) {
        const float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y), h = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
        const float aspect = picture->size.x / picture->size.y;
        if (w > 0 && h > 0) {
            float sx = 1, sy = 1;
            // Shrinks the side that is too long and keeps the centre: a square picture in a 200 x
            // 100 box gets sx = 1 * 100 / 200 = 0.5 and is drawn 100 x 100.
            if (w / h > aspect) sx = aspect * h / w;
            else sy = w / aspect / h;
            const Vec2 mid = (c[0] + c[2]) * 0.5f;
            for (Vec2& p : c) p = mid + (p - mid) * 1.0f, p = {mid.x + (p.x - mid.x) * sx, mid.y + (p.y - mid.y) * sy};
        }
    }
    // A solid widget that its page gives no picture: the blank look, tinted by the page's colour (a leaf
    // green when the page left the colour white, which would read as an empty hole).
    if (!picture && image->type() != ui::ImageType::Filled && color.a >= kOpaque) {
        if (const Sprite* look = sprite(kBlankLook)) {
            // Tests the page's colour alone, without material or selectable tint, so a pressed or
            // disabled widget keeps the same base look. If the look does not load, the plain quad
            // below is drawn.
            const Color own = graphic.color();
            if (own.r >= kOpaque && own.g >= kOpaque && own.b >= kOpaque) color = multiply(color, kBlankTint);
            // The rim follows the surface's height: 24 * 960 / 1920 = 12 pixels on a surface 960
            // high.
            sliced(scratch_, c, kBlankRim * surface_.y / kReferenceHeight, kBlankRimUv, color);
            painter.triangles(scratch_, look);
            return;
        }
    }
    if (image->type() != ui::ImageType::Filled || image->fill_amount() >= 1) {
        quad(scratch_, c, uv, color);
        painter.triangles(scratch_, picture);
        return;
    }
    const float f = image->fill_amount();
    if (f <= 0) return;
    auto lerp = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    switch (image->fill_method()) {
        case ui::FillMethod::Horizontal: {
            const bool from_right = image->fill_origin() == 1;
            // The texture is cut with the shape, so the picture is uncovered and not squeezed:
            // filled 0.3 from the right gives a 0.7 and b 1, showing the picture's last 30%.
            const float a = from_right ? 1 - f : 0, b = from_right ? 1 : f;
            quad(scratch_, {lerp(c[0], c[1], a), lerp(c[0], c[1], b), lerp(c[3], c[2], b), lerp(c[3], c[2], a)},
                 {a, 0, b - a, 1}, color);
            break;
        }
        case ui::FillMethod::Vertical: {
            const bool from_top = image->fill_origin() == 1;
            // Fractions from the top edge.
            const float a = from_top ? 0 : 1 - f, b = from_top ? f : 1;
            quad(scratch_, {lerp(c[0], c[3], a), lerp(c[1], c[2], a), lerp(c[1], c[2], b), lerp(c[0], c[3], b)},
                 {0, a, 1, b - a}, color);
            break;
        }
        default: {
            // Radial fills: a fan from the centre (Radial90 and Radial180 drawn as parts of the full turn).
            const float turn = image->fill_method() == ui::FillMethod::Radial90 ? 0.25f
                               : image->fill_method() == ui::FillMethod::Radial180 ? 0.5f : 1.0f;
            const Vec2 mid = (c[0] + c[2]) * 0.5f;
            const Vec2 hx = (c[1] - c[0]) * 0.5f, hy = (c[3] - c[0]) * 0.5f;  // right and down
            constexpr int kSteps = 48;
            const float start = -1.5707963f;  // from the top
            // As hy points down the screen, a growing angle turns clockwise, and the start angle
            // points at the top edge's middle.
            const float dir = image->fill_clockwise() ? 1.0f : -1.0f;
            auto at = [&](float a) {
                // A point on the rectangle's edge in direction a (square-ish: the fan is clipped to the box).
                const float x = std::cos(a), y = std::sin(a);
                // Stretches the unit direction until its longer part is 1, which puts it on the
                // edge of a square; hx and hy then map that onto the rectangle. At 45 degrees both
                // parts become 1, a corner.
                const float k = 1.0f / std::max(std::fabs(x), std::fabs(y));
                return Vec2{mid.x + hx.x * x * k + hy.x * y * k, mid.y + hx.y * x * k + hy.y * y * k};
            };
            auto tex = [&](Vec2 p) {
                const Vec2 d = p - c[0];
                const float w2 = hx.x * hx.x + hx.y * hx.y, h2 = hy.x * hy.x + hy.y * hy.y;
                // Projects the point onto the rectangle's sides, so the picture stays still while
                // the fan opens. At the upper-right corner d is 2 * hx, giving u 0.5 here and 1
                // once doubled below; the centre gives 0.5.
                const float u = w2 > 0 ? (d.x * hx.x + d.y * hx.y) / (4 * w2) : 0;
                const float v = h2 > 0 ? (d.x * hy.x + d.y * hy.y) / (4 * h2) : 0;
                return Vec2{u * 2, v * 2};
            };
            // A half-filled full turn takes 24 triangles of 7.5 degrees. At least one step keeps
            // the divisions by steps valid for tiny fills.
            const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * f * turn)));
            for (int i = 0; i < steps; ++i) {
                const float a0 = start + dir * 6.2831853f * turn * f * float(i) / float(steps);
                const float a1 = start + dir * 6.2831853f * turn * f * float(i + 1) / float(steps);
                const Vec2 p0 = at(a0), p1 = at(a1);
                scratch_.push_back({mid, tex(mid), color});
                scratch_.push_back({p0, tex(p0), color});
                scratch_.push_back({p1, tex(p1), color});
            }
        }
    }
    painter.triangles(scratch_, picture);
}

// A dark track with a coloured bar from the left: green above half, amber above a quarter, red
// from there down, so exactly 0.5 is amber.
void SceneRenderer::draw_bare_slider(Painter& painter, GameObject* object, const std::array<Vec2, 4>& c) {
    auto* slider = object->get_component<ui::Slider>();
    const float v = std::clamp(slider->normalized_value(), 0.0f, 1.0f);
    scratch_.clear();
    quad(scratch_, c, {0, 0, 1, 1}, Color{0.1f, 0.1f, 0.1f, 0.85f});
    auto lerp = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    const Color fill = v > 0.5f ? Color{0.35f, 0.85f, 0.3f, 1} : v > 0.25f ? Color{0.95f, 0.75f, 0.2f, 1} : Color{0.9f, 0.25f, 0.2f, 1};
    // Moving each corner 8% along its diagonal insets the bar by 8% of the width and height. Both
    // quads go out in one call, with the bar after the track so that it lies on top.
    const std::array<Vec2, 4> inner = {lerp(c[0], c[2], 0.08f), lerp(c[1], c[3], 0.08f), lerp(c[2], c[0], 0.08f), lerp(c[3], c[1], 0.08f)};
    quad(scratch_, {inner[0], lerp(inner[0], inner[1], v), lerp(inner[3], inner[2], v), inner[3]}, {0, 0, 1, 1}, fill);
    painter.triangles(scratch_, nullptr);
}

// Takes the line breaks from the text's own layout and the colours from its runs, and matches the
// two by byte position. Runs without a colour take base.
TextBlock layout_text(const ui::Text& text, float pixels_per_unit, Color base) {
    TextBlock block;
    block.pixel_size = std::max(1, static_cast<int>(std::lround(float(text.font_size()) * pixels_per_unit)));
    block.line_height = text.line_height() * pixels_per_unit;
    block.bold = text.font_style() == ui::FontStyle::Bold || text.font_style() == ui::FontStyle::BoldAndItalic;
    block.italic = text.font_style() == ui::FontStyle::Italic || text.font_style() == ui::FontStyle::BoldAndItalic;
    block.alignment = text.alignment();
    block.fit_width = text.horizontal_overflow() == ui::HorizontalWrap::Wrap;
    // The colour of every byte of the plain text, then the lines cut from it.
    std::string plain;
    std::vector<Color> colors;
    for (const ui::TextRun& run : text.runs()) {
        plain += run.text;
        colors.insert(colors.end(), run.text.size(), run.color ? *run.color : base);
    }
    size_t at = 0;
    for (const std::string& line : text.lines()) {
        TextLine out;
        // Lines may lack characters the text has between them, such as line breaks, so each is
        // searched for from the end of the one before. In "ok\nok" the first is found at 0 and the
        // second, searched from 2, at 3, so it takes its own colour. A line not found uses the
        // current position and does not advance it.
        const size_t found = plain.find(line, at);
        const size_t start = found == std::string::npos ? at : found;
        for (size_t i = 0; i < line.size();) {
            size_t j = i;
            // Neighbouring bytes of one colour form one span: a red "ab" and a plain "cd" on one
            // line give two spans. An empty line keeps its place as a line without spans.
            const Color c = start + i < colors.size() ? colors[start + i] : base;
            while (j < line.size() && (start + j >= colors.size() || colors[start + j] == c)) ++j;
            out.spans.push_back({line.substr(i, j - i), c});
            i = j;
        }
        if (found != std::string::npos) at = start + line.size();
        block.lines.push_back(std::move(out));
    }
    return block;
}

void SceneRenderer::draw_text(Painter& painter, ui::Text& text, const std::array<Vec2, 4>& corners, Color color) {
    if (text.text().empty()) return;
    ++stats_.texts;
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    const ui::RectTransform* rect = text.rect_transform();
    const float width_units = rect ? rect->width() : 0;
    // Pixels per canvas unit, from the drawn width over the rectangle's own, so font size and line
    // height grow with the canvas. Without a width it falls back to 1.
    const float scale = width_units > 0 ? (x1 - x0) / width_units : 1;
    TextEntry& e = texts_[&text];
    // The alpha is left out of the kept layout and handed over as opacity, so a fading text is
    // neither laid out again nor given a new id each frame.
    const Color opaque = color.with_alpha(1);
    // The map is keyed by address, so an entry whose text handle is empty is laid out afresh even
    // if the key matches. Changes of scale up to 0.001 are ignored, so rounding does not cause new
    // layouts.
    if (!e.text || e.source != text.text() || e.font_size != text.font_size() || e.width != width_units ||
        std::fabs(e.scale - scale) > 1e-3f || !(e.color == opaque) || e.rich != text.rich_text() ||
        e.block.alignment != text.alignment() ||
        e.block.fit_width != (text.horizontal_overflow() == ui::HorizontalWrap::Wrap)) {
        e.text = &text;
        e.source = text.text();
        e.font_size = text.font_size();
        e.width = width_units;
        e.scale = scale;
        e.color = opaque;
        e.rich = text.rich_text();
        e.block = layout_text(text, scale, opaque);
        // A new layout gets a new id, because a backend may reuse what it made for an id as long
        // as it sees the same one.
        e.block.id = next_text_id_++;
    }
    // Marked on reuse as well, or the sweep in draw would drop a text that is still on the screen.
    e.last_frame = frames_;
    const PixelRect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                        static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    painter.text(e.block, box, color.a);
}

}  // namespace engine::render
