// Draws the object tree of a world with a Painter, reading it only: nothing the game sees changes.
//
// A frame is drawn in two parts:
//   1. the cameras, lowest depth first: each clears its viewport by its clear flags, then draws what its
//      culling mask lets through, far to near, flat ground pieces first:
//        renderers   a picture when one is found for the first material (its main texture, else the
//                    sprite "models/sprites/<material name>"), else a simple shape in the material's
//                    colour: a flat box (one axis under a quarter of the largest) as its top face, anything
//                    else as a standing figure of its scale (1 unit = kPixelsPerUnit sprite pixels) on its
//                    position, mirrored when it faces screen-left; further materials with a texture show
//                    over it (the digits of a merge count: the texture's offset and scale pick the cell)
//        particles   a playing ParticleSystem as a burst of dots in the colour of a renderer on its object
//                    (that renderer draws nothing else)
//        lines       a LineRenderer as segments of its widths and colours
//        world UI    graphics under no canvas, at the screen point of their topmost rect transform, one
//                    unit = kWorldUiScale of the screen height / 1920 pixels
//   2. the root canvases by sort order (tree order among equals): every active graphic (images with their
//      sprite, type and fill; raw images; texts), depth first in sibling order, tinted by the selectable
//      whose target it is, clipped to every RectMask and scroll-view viewport above it; a slider without
//      graphics of its own shows a plain bar.
// An opaque picture of the canvases over the whole surface hides everything drawn before it: from the next
// frame on, while it still does, that is not drawn (neither part 1 nor the graphics before it).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <array>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/render/painter.h"
#include "engine/world.h"

namespace engine {
class Camera;
class Renderer;
class LineRenderer;
class ParticleSystem;
namespace ui {
class Canvas;
class Graphic;
class RectTransform;
class Text;
class ScrollRect;
class Selectable;
}  // namespace ui
}  // namespace engine

namespace engine::render {

class SceneRenderer {
public:
    static constexpr float kPixelsPerUnit = 100;

    explicit SceneRenderer(World& world);

    void draw(Painter& painter);

    // What the last frame drew.
    struct Stats {
        size_t cameras = 0, canvases = 0, graphics = 0, texts = 0, renderers = 0, particles = 0, lines = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct WorldItem;
    struct CanvasItem;
    struct Scan;

    // What the drawing looks for among an object's components, by the component's dynamic type: worked
    // out once per type (the casts were most of a frame's walk of the objects).
    enum Kind : uint16_t {
        kCanvas = 1, kParticles = 2, kLine = 4, kRenderer = 8, kRect = 16, kCamera = 32,
        kGraphic = 64, kText = 128, kSlider = 256, kRectMask = 512, kScroll = 1024, kSelectable = 2048
    };
    uint16_t kind_of(const Component& c);
    // parent_rect: whether the object's parent has a rectangle.
    void scan(GameObject* object, bool in_world_ui, bool parent_rect, Scan& out);
    // The enabled cameras of the active objects, depth first, as Camera::all finds them (unsorted).
    void collect_cameras(GameObject* object, std::vector<Camera*>& out);
    void draw_camera(Painter& painter, const Camera& camera, const Scan& scan);
    void draw_renderer(Painter& painter, const Camera& camera, const Renderer& renderer, bool flat);
    void draw_particles(Painter& painter, const Camera& camera, const ParticleSystem& system);
    void draw_line(Painter& painter, const Camera& camera, const LineRenderer& line);
    void draw_world_ui(Painter& painter, const Camera& camera, GameObject* anchor);
    // Graphics of the canvases before cover (when given) are not drawn. parent_scroll: the first scroll
    // view of the object's parent.
    void draw_ui_tree(Painter& painter, GameObject* object, std::optional<PixelRect> clip, const ui::Canvas* root,
                      const ui::Graphic* cover, const ui::ScrollRect* parent_scroll);
    // The first scroll view of an object, or nullptr (none, or no object).
    static ui::ScrollRect* scroll_of(const GameObject* object);
    // Whether the graphic at these corners, drawn inside clip, hides the whole surface.
    // selectable: the first of the graphic's object.
    bool covers_surface(Painter& painter, ui::Graphic& graphic, const std::array<Vec2, 4>& corners,
                        const std::optional<PixelRect>& clip, const ui::Selectable* selectable) const;
    bool still_covers(Painter& painter, ui::Graphic& graphic) const;
    void draw_graphic(Painter& painter, ui::Graphic& graphic, const std::array<Vec2, 4>& corners,
                      const ui::Selectable* selectable);
    void draw_text(Painter& painter, ui::Text& text, const std::array<Vec2, 4>& corners, Color color);
    void draw_bare_slider(Painter& painter, GameObject* object, const std::array<Vec2, 4>& corners);
    // The sprite of a path, or nullptr; found once per path.
    const Sprite* sprite(const std::string& path);

    // Engine screen point (lower-left origin) to painter pixels.
    Vec2 to_pixels(Vec2 screen) const;

    World& world_;
    Vec2 screen_{1, 1};
    Vec2 surface_{1, 1};
    // World UI: corners are mapped from their anchor's plane to the screen through this.
    Vec2 ui_origin_{};
    Vec3 ui_anchor_{};
    float ui_scale_ = 0;
    bool world_ui_ = false;
    // The last graphic of the canvases that hid the whole surface: nothing under it is drawn (neither the
    // cameras nor the graphics before it) while it still does. before_cover_ holds until it is reached.
    Handle<ui::Graphic> cover_;
    bool before_cover_ = false;
    Stats stats_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::vector<Vertex> scratch_;
    std::unordered_map<const std::type_info*, uint16_t> kinds_;
    std::vector<Camera*> cameras_;
    // The laid-out texts, remade when a text's content, size or box changes.
    struct TextEntry {
        Handle<ui::Text> text;
        std::string source;
        int font_size = 0;
        float width = 0, scale = 0;
        Color color;
        bool rich = false;
        TextBlock block;
        uint64_t last_frame = 0;
    };
    std::unordered_map<const ui::Text*, TextEntry> texts_;
    uint64_t next_text_id_ = 1;
    uint64_t frames_ = 0;
};

// Lays a text out as the backend draws it: its lines at its rectangle's width (the toolkit's metrics),
// each split into spans of one colour (rich text colour tags applied, base elsewhere).
TextBlock layout_text(const ui::Text& text, float pixels_per_unit, Color base);

}  // namespace engine::render
