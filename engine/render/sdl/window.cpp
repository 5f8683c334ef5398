/*
 * Puts the engine's world on screen in an SDL window, or draws it into a surface in memory, and
 * reads and compares picture files. Both kinds of output share one base that holds the renderer,
 * fonts, painter and scene renderer, built in that order once the output exists and torn down
 * painter first. For a window, pump turns SDL events into engine input, and present walks the
 * scene into a digest, drawing it when that differs from the digest kept from the last frame. Off
 * screen, draw paints the scene into the surface, and the saving and reading methods then take
 * whatever it holds. A start that fails gives a null window, or an off-screen object whose ok() is
 * false.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"
#include "engine/platform.h"

#include "engine/render/backend.h"
#include "engine/render/sdl/frame_digest.h"
#include "engine/render/sdl/sdl_painter.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"

namespace engine::render {

namespace {

// The picture drawn, as a PNG, or as a JPEG of that quality when jpeg_quality is above 0.
bool save_surface_picture(SDL_Renderer* renderer, int w, int h, const std::filesystem::path& file, int jpeg_quality) {
    // RGBA32 names the byte order R, G, B, A on any machine, which is why the loop below finds
    // alpha at byte 3 of a pixel.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // Reading through the renderer first runs the drawing it has queued, so no flush is needed
    // before this. If it fails, no file is written.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    // The picture is opaque, whatever alpha the drawing left behind.
    if (ok)
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by the pitch, not by w * 4, because SDL may pad them.
            auto* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
    ok = ok && (jpeg_quality > 0 ? IMG_SaveJPG(shot, file.c_str(), jpeg_quality) : IMG_SavePNG(shot, file.c_str())) == 0;
    if (!ok) Log::error("screenshot: cannot write ", file.string(), ": ", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// The keys the interface handles as keys; others give nullopt and reach it as typed text, if they
// produce any. Android's back button counts as Escape, and both Enter keys as Return.
std::optional<ui::Key> key_of(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return ui::Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return ui::Key::Return;
        case SDLK_BACKSPACE: return ui::Key::Backspace;
        case SDLK_TAB: return ui::Key::Tab;
        case SDLK_SPACE: return ui::Key::Space;
        case SDLK_UP: return ui::Key::Up;
        case SDLK_DOWN: return ui::Key::Down;
        case SDLK_LEFT: return ui::Key::Left;
        case SDLK_RIGHT: return ui::Key::Right;
        default: return std::nullopt;
    }
}

}  // namespace

bool display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset. Without a display, SDL's video is not
    // started at all.
    if (!(x && *x) && !(wayland && *wayland)) return false;
    return start_sdl(true);
}

// What a window and an off-screen picture both draw with: a renderer, the faces, the painter over them
// and the scene renderer of the world. The painter goes before the renderer it draws with.
struct SdlDrawing {
    World& world;
    SDL_Renderer* renderer = nullptr;
    // The painter keeps a plain pointer to these fonts, so they must outlive it; declared before
    // it, they are also destroyed after it.
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<SdlPainter> painter;
    SceneRenderer scene;

    explicit SdlDrawing(World& w) : world(w), scene(w) {}
    ~SdlDrawing() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    SdlDrawing(const SdlDrawing&) = delete;
    SdlDrawing& operator=(const SdlDrawing&) = delete;
    // The faces and the painter, once the renderer exists.
    void start_painting(SDL_Surface* target = nullptr) {
        fonts = FontSet::open();
        painter = std::make_unique<SdlPainter>(renderer, fonts.get(), target);
    }
};

struct Window::Impl : SdlDrawing {
    SDL_Window* window = nullptr;
    bool button_down = false;
    // Set once and never cleared, so the log line for the first picture appears a single time per
    // window.
    bool presented = false;  // the first picture has been shown
    std::string scene_shown;  // the scene of the last picture shown
    bool report_memory = false;
    size_t memory_reported = 0;  // our bytes at the last report
    Uint32 memory_reported_at = 0;  // its SDL ticks

    explicit Impl(World& w) : SdlDrawing(w) {}
    // The base destructor would run too late, after the window is gone, so the painter and
    // renderer are taken down here first. Setting renderer to nullptr then keeps the base from
    // destroying it a second time.
    ~Impl() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (window) SDL_DestroyWindow(window);
        SDL_StopTextInput();
    }
    // The renderer's output in pixels, which can differ from the window's size in the units of
    // mouse events; screen_point converts between the two.
    Vec2 size() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {float(w), float(h)};
    }
    void resized() {
        const Vec2 s = size();
        // A size of zero, as a window may report while hidden, is not passed on: the screen keeps
        // its last usable size.
        if (s.x >= 1 && s.y >= 1) world.service<ui::Screen>().set_size(int(s.x), int(s.y));
    }
    // Takes a mouse position, in window units from the top left, to screen pixels counted from the
    // bottom left. With a window of 800x600 and an output of 1600x1200, the point (100, 50) gives
    // (200, 1200 - 100) = (200, 1100).
    Vec2 screen_point(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Vec2 s = size();
        const float fx = ww > 0 ? s.x / float(ww) : 1, fy = wh > 0 ? s.y / float(wh) : 1;
        return {float(x) * fx, s.y - float(y) * fy};
    }
    void draw() {
        scene.draw(*painter);
    }
    // Whether the frame differs from the one last shown: the scene is walked once into a digest. A
    // window that was resized or uncovered draws again whatever it shows.
    bool changed() {
        // The digest painter gets the output size, so the scene is walked with the same dimensions
        // as the real drawing would have.
        const Vec2 s = size();
        DigestPainter digest(int(s.x), int(s.y));
        scene.draw(digest);
        const bool differs = !shown || digest.digest() != *shown;
        // Stored even before anything is drawn, so a caller that gets true must draw: a second
        // call for the same frame would answer false.
        shown = digest.digest();
        return differs;
    }
    // Digest of the last frame checked; empty forces the next present to draw. Resizing,
    // uncovering, redraw and saving a picture empty it.
    std::optional<uint64_t> shown;

    // Logs our bytes when they changed since the last report and a second has passed, or when asked.
    void report_memory_now(bool always) {
        const Uint32 now = SDL_GetTicks();
        // Unsigned subtraction stays right when the tick counter wraps: from 4294967000 to 704 is
        // 1000 ms, so the report goes ahead.
        if (!always && now - memory_reported_at < 1000) return;
        // Moved on even if the bytes turn out unchanged, so the caches are measured at most once a
        // second unless a report is forced.
        memory_reported_at = now;
        const SdlPainter::Memory m = painter->memory();
        const SoundMemory sounds = decoded_sounds();
        const size_t ours = m.total() + sounds.bytes;
        if (!always && ours == memory_reported) return;
        memory_reported = ours;
        Log::info("memory: pictures ", m.picture_bytes, " bytes in ", m.pictures, ", texts ", m.text_bytes, " bytes in ",
                  m.texts, ", glyphs ", m.glyph_bytes, " bytes in ", m.glyphs, ", kept ", m.kept_bytes, " bytes in ",
                  m.kept, ", sounds ", sounds.bytes, " bytes in ", sounds.clips, ", ours ", ours, " bytes");
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
Window::~Window() = default;

// Returns nullptr when SDL, the window or the renderer cannot be had; impl's destructor then
// releases whatever was already made.
std::unique_ptr<Window> Window::open(World& world, const WindowOptions& options) {
    if (!start_sdl(true)) return nullptr;
    auto impl = std::make_unique<Impl>(world);
    if (options.software) {
        // SDL reads the hints as it creates the window's surface and the renderer, so they are set
        // before both.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The software renderer's picture goes to the window as it is, not through a GL texture: SDL
        // would otherwise show it through an accelerated renderer, whose driver (under Xvfb a software
        // GL with its compiler) costs more memory than everything the game draws.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        Log::error("window: ", SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateRenderer(impl->window, -1, options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    // Where no accelerated renderer can be made, the window still opens with the software one;
    // accelerated() tells which it became.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::error("window renderer: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    Log::info("window: ", options.width, "x", options.height, " (", info.name ? info.name : "?", " renderer)");
    impl->report_memory = options.report_memory;
    impl->start_painting();
    // Gives the interface the size the output really has, which the window system may have chosen
    // differently from the options.
    impl->resized();
    // Without this SDL may send no SDL_TEXTINPUT events, and typed characters would not reach
    // pump.
    SDL_StartTextInput();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::width() const { return int(impl_->size().x); }
int Window::height() const { return int(impl_->size().y); }
const SceneRenderer& Window::renderer() const { return impl_->scene; }

void Window::pump() {
    World& world = impl_->world;
    auto& input = world.service<ui::Input>();
    auto& platform = world.service<Platform>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: platform.quit(); break;
            case SDL_WINDOWEVENT:
                // The output's content may be lost or the wrong size, so the next present must
                // draw even if the scene is the same.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    impl_->shown.reset();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl_->resized();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) platform.set_paused(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) platform.set_paused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    impl_->button_down = true;
                    input.pointer(ui::PointerAction::Down, impl_->screen_point(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is passed on only after a press seen here, so the interface gets no Up
                // without its Down, for example when the button went down outside the window.
                if (e.button.button == SDL_BUTTON_LEFT && impl_->button_down) {
                    impl_->button_down = false;
                    input.pointer(ui::PointerAction::Up, impl_->screen_point(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Sent with or without a button held, so the interface can follow a hovering
                // pointer.
                input.pointer(ui::PointerAction::Move, impl_->screen_point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The pointer's position is asked of SDL, then mapped like that of any other mouse
                // event.
                SDL_GetMouseState(&x, &y);
                // A system with natural scrolling reports the wheel reversed; negating both axes
                // brings it back to the usual direction.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                scroll_at(world, impl_->screen_point(x, y), {float(e.wheel.x) * flip, float(e.wheel.y) * flip});
                break;
            }
            case SDL_KEYDOWN:
                // Holding a key down makes SDL repeat the event; the interface gets one press
                // until the release.
                if (e.key.repeat == 0)
                    if (auto key = key_of(e.key.keysym.sym)) input.press_key(*key);
                // SDL's text events carry no control characters, so backspace and newline are
                // typed from here. Repeats are let through, so holding backspace keeps deleting.
                // These keys thus arrive both as a key and as text.
                if (e.key.keysym.sym == SDLK_BACKSPACE) input.type_text("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) input.type_text("\n");
                break;
            case SDL_KEYUP:
                if (auto key = key_of(e.key.keysym.sym)) input.release_key(*key);
                break;
            case SDL_TEXTINPUT: input.type_text(e.text.text); break;
            default: break;
        }
    }
}

void Window::present() {
    // Comes before the check for a changed frame, so memory is still reported while the picture
    // stands still.
    if (impl_->report_memory) impl_->report_memory_now(false);
    // A frame like the one shown is not drawn again: the window keeps showing it.
    if (!impl_->changed()) return;
    impl_->draw();
    SDL_RenderPresent(impl_->renderer);
    impl_->painter->end_frame();
    // Marks the time to the first picture, and to the first of each scene, for whoever follows the log.
    if (!impl_->presented) {
        impl_->presented = true;
        Log::info("window: first picture presented");
    }
    bool new_scene = false;
    // Compared only when a frame has been drawn, so the line is logged with the scene's first
    // picture and not at the moment the scene becomes active.
    if (const Scenes* scenes = impl_->world.find_service<Scenes>(); scenes && scenes->active_scene() != impl_->scene_shown) {
        impl_->scene_shown = scenes->active_scene();
        Log::info("window: first picture of scene '", impl_->scene_shown, "' presented");
        new_scene = true;
    }
    // Forced past the one-second limit, and made after the drawing so that it includes what the
    // new scene's first picture loaded.
    if (impl_->report_memory && new_scene) impl_->report_memory_now(true);
}

// Draws and shows the frame without comparing digests. The kept digest is dropped, so the next
// present draws once more.
void Window::redraw() {
    impl_->shown.reset();
    impl_->draw();
    SDL_RenderPresent(impl_->renderer);
    impl_->painter->end_frame();
}

bool Window::accelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

bool Window::save_png(const std::filesystem::path& file) { return save_picture(file, 0); }
// Quality is raised to at least 1 because 0 tells save_picture to write a PNG.
bool Window::save_jpg(const std::filesystem::path& file, int quality) { return save_picture(file, std::max(quality, 1)); }

bool Window::save_picture(const std::filesystem::path& file, int jpeg_quality) {
    // Draws a fresh frame rather than reading the one on show, and reads it before presenting,
    // since the back buffer's content is undefined after SDL_RenderPresent.
    impl_->shown.reset();
    impl_->draw();
    const Vec2 s = impl_->size();
    const bool ok = save_surface_picture(impl_->renderer, int(s.x), int(s.y), file, jpeg_quality);
    SDL_RenderPresent(impl_->renderer);
    impl_->painter->end_frame();
    return ok;
}

// ---- off screen ----

struct Offscreen::Impl : SdlDrawing {
    SDL_Surface* surface = nullptr;

    explicit Impl(World& w) : SdlDrawing(w) {}
    ~Impl() {
        // The renderer draws into the surface, so the surface is freed last; the base destructor
        // then finds renderer null and leaves it alone.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (surface) SDL_FreeSurface(surface);
    }
};

// A constructor cannot return failure, so one that stops early leaves renderer null, and ok()
// reports that. Sizes below 1 become 1.
Offscreen::Offscreen(World& world, int width, int height) : impl_(std::make_unique<Impl>(world)) {
    if (!start_sdl(false)) return;
    // In the format the pictures and texts are made in, so that copying them is a blend of like pixels
    // (a copy between formats converts every pixel on the way).
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    // Covers both failures: without a surface no renderer is attempted, and the pointer stays
    // null.
    if (!impl_->renderer) {
        Log::error("offscreen: ", SDL_GetError());
        return;
    }
    // Unlike a window, this hands the painter the surface itself, so it can write some pieces
    // straight into the pixels.
    impl_->start_painting(impl_->surface);
    world.service<ui::Screen>().set_size(std::max(width, 1), std::max(height, 1));
}

Offscreen::~Offscreen() = default;

bool Offscreen::ok() const { return impl_->renderer != nullptr; }
int Offscreen::width() const { return impl_->surface ? impl_->surface->w : 0; }
int Offscreen::height() const { return impl_->surface ? impl_->surface->h : 0; }
const SceneRenderer& Offscreen::renderer() const { return impl_->scene; }
const FontSet* Offscreen::fonts() const { return impl_->fonts.get(); }

// Zeros when setup failed and there is no painter.
PainterStats Offscreen::painter_stats() const {
    if (!impl_->painter) return {};
    return {impl_->painter->stats().text_layouts, impl_->painter->stats().glyphs_rendered};
}

void Offscreen::draw() {
    if (!ok()) return;
    impl_->scene.draw(*impl_->painter);
    // SDL queues its drawing; flushing makes it land in the surface, which rgba() reads directly
    // without going through the renderer. end_frame then writes what the painter itself still
    // holds back.
    SDL_RenderFlush(impl_->renderer);
    impl_->painter->end_frame();
}

bool Offscreen::save_png(const std::filesystem::path& file) {
    if (!ok()) return false;
    return save_surface_picture(impl_->renderer, width(), height(), file, 0);
}

bool Offscreen::save_jpg(const std::filesystem::path& file, int quality) {
    if (!ok()) return false;
    return save_surface_picture(impl_->renderer, width(), height(), file, std::max(quality, 1));
}

// The pixels as last drawn, top row first and with no padding: a 100x50 surface gives 20000 bytes.
// Alpha is left as drawn, unlike in saved files. Empty when there is no surface or the conversion
// fails.
std::vector<uint8_t> Offscreen::rgba() const {
    std::vector<uint8_t> out;
    if (!impl_->surface) return out;
    SDL_Surface* s = impl_->surface;
    out.resize(size_t(s->w) * size_t(s->h) * 4);
    if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, out.data(), s->w * 4) != 0)
        out.clear();
    return out;
}

// ---- pictures compared ----

std::optional<Picture> read_png(const std::filesystem::path& file) {
    if (!start_sdl(false)) return std::nullopt;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return std::nullopt;
    Picture p{c->w, c->h, std::vector<uint8_t>(size_t(c->w) * size_t(c->h) * 4)};
    // Copied row by row, because the surface's rows may be padded while the result's are packed.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(p.rgba.data() + size_t(y) * size_t(c->w) * 4, static_cast<const Uint8*>(c->pixels) + y * c->pitch, size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return p;
}

// True means the two pictures could be compared, not that they are alike. When one cannot be
// loaded or the sizes differ, it returns false and leaves out untouched.
bool compare_png(const std::filesystem::path& a, const std::filesystem::path& b, int threshold, PictureDifference& out) {
    if (!start_sdl(false)) return false;
    auto load = [](const std::filesystem::path& f) -> SDL_Surface* {
        SDL_Surface* s = IMG_Load(f.c_str());
        if (!s) return nullptr;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        return c;
    };
    SDL_Surface* x = load(a);
    SDL_Surface* y = load(b);
    bool ok = x && y && x->w == y->w && x->h == y->h;
    if (ok) {
        double sum = 0;
        size_t over = 0;
        for (int row = 0; row < x->h; ++row) {
            const auto* p = static_cast<const Uint8*>(x->pixels) + row * x->pitch;
            const auto* q = static_cast<const Uint8*>(y->pixels) + row * y->pitch;
            for (int col = 0; col < x->w; ++col) {
                int worst = 0;
                // Red, green and blue only; a difference in alpha is ignored.
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = std::abs(int(p[col * 4 + ch]) - int(q[col * 4 + ch]));
                    sum += d;
                    worst = std::max(worst, d);
                }
                // A pixel counts once, by its worst channel, and must exceed the threshold: a
                // difference equal to it passes.
                if (worst > threshold) ++over;
            }
        }
        const double pixels = double(x->w) * double(x->h);
        // The mean is per channel, the share per pixel. For a 2x1 picture where one pixel differs
        // by 30 in red alone and the threshold is 20, mean is 30 / (2 * 3) = 5 and share_over is 1
        // / 2 = 0.5.
        out.mean = sum / (pixels * 3);
        out.share_over = double(over) / pixels;
    }
    // Each is checked by itself, since one picture may have loaded when the other did not.
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return ok;
}

}  // namespace engine::render
