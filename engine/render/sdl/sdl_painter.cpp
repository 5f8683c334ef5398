#include "engine/render/sdl/sdl_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/log.h"
#include "engine/utf8.h"

namespace engine::render {

bool start_sdl(bool video) {
    static bool base = [] {
        if (SDL_Init(0) != 0) {
            Log::error("SDL: ", SDL_GetError());
            return false;
        }
        if (TTF_Init() != 0) Log::error("SDL_ttf: ", TTF_GetError());
        // Pictures are scaled smoothly.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::error("SDL_image: ", IMG_GetError());
        return true;
    }();
    if (!base) return false;
    if (video && !SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("SDL video: ", SDL_GetError());
        return false;
    }
    return true;
}

// ---- fonts ----

namespace {

std::vector<std::filesystem::path> candidates(const char* variable, std::initializer_list<const char*> files) {
    std::vector<std::filesystem::path> out;
    if (const char* v = std::getenv(variable); v && *v) out.emplace_back(v);
    for (const char* f : files) out.emplace_back(f);
    return out;
}

std::filesystem::path first_existing(const std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    for (const auto& f : files)
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

bool never_drawn(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || cp == ' ' || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF ||
           (cp >= 0xFE00 && cp <= 0xFE0F);
}

}  // namespace

std::vector<std::filesystem::path> FontSet::cjk_candidates() {
    return candidates("TD_FONT_CJK", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
}

std::vector<std::filesystem::path> FontSet::latin_candidates() {
    return candidates("TD_FONT_LATIN", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"});
}

FontSet::FontSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontSet::~FontSet() = default;

std::unique_ptr<FontSet> FontSet::open() {
    if (!start_sdl(false) || !TTF_WasInit()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->cjk_path = first_existing(cjk_candidates());
    impl->latin_path = first_existing(latin_candidates());
    if (impl->cjk_path.empty()) Log::error("fonts: no CJK face found (install fonts-wqy-microhei)");
    if (impl->latin_path.empty()) Log::error("fonts: no Latin face found (install fonts-dejavu-core)");
    if (!impl->face(0, 16, false, false) && !impl->face(1, 16, false, false)) {
        Log::error("fonts: no face could be opened");
        return nullptr;
    }
    return std::unique_ptr<FontSet>(new FontSet(std::move(impl)));
}

const std::filesystem::path& FontSet::cjk_file() const { return impl_->cjk_path; }
const std::filesystem::path& FontSet::latin_file() const { return impl_->latin_path; }

bool FontSet::has_glyph(char32_t cp) const { return impl_->face_for(cp) >= 0; }

std::vector<char32_t> FontSet::missing_glyphs(std::string_view text) const {
    std::vector<char32_t> out;
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = utf8::next(text, at);
        if (never_drawn(cp) || has_glyph(cp)) continue;
        if (std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
    }
    return out;
}

FontSet::Impl::~Impl() {
    for (auto& [key, font] : faces)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontSet::Impl::face(int index, int size, bool bold, bool italic) {
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    const auto key = std::make_tuple(index, size, style);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    const std::filesystem::path& file = index == 0 ? cjk_path : latin_path;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), size, 0);
    if (!file.empty() && !font) Log::error("fonts: ", file.string(), ": ", TTF_GetError());
    if (font) {
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    faces.emplace(key, font);
    return font;
}

int FontSet::Impl::face_for(char32_t cp) {
    if (auto it = coverage.find(cp); it != coverage.end()) return it->second;
    int found = -1;
    for (int i = 0; i < 2 && found < 0; ++i)
        if (TTF_Font* f = face(i, 16, false, false); f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) found = i;
    coverage.emplace(cp, found);
    return found;
}

// ---- the painter ----

namespace {

SDL_Color to_sdl(Color c) {
    // Rounded to the nearest byte (the clamp keeps it non-negative, so adding a half and cutting rounds).
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Whether every pixel of a 32-bit surface has its alpha full (true for a format without alpha).
bool every_alpha_full(const SDL_Surface* s) {
    if (SDL_ISPIXELFORMAT_INDEXED(s->format->format)) return false;  // a palette may hold clear colours
    const Uint32 mask = s->format->Amask;
    if (mask == 0) return true;
    if (s->format->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

Uint32 argb(SDL_Color c) { return Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b); }

// Whether the six corners at v, in the order quad() makes them (upper-left, upper-right, lower-right,
// then upper-left, lower-right, lower-left), are an upright rectangle of one colour.
bool upright_shape(const SDL_Vertex* v) {
    const SDL_Vertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    auto same_corner = [](const SDL_Vertex& x, const SDL_Vertex& y) {
        return x.position.x == y.position.x && x.position.y == y.position.y && x.tex_coord.x == y.tex_coord.x &&
               x.tex_coord.y == y.tex_coord.y;
    };
    if (!same_corner(v[3], a) || !same_corner(v[4], c)) return false;
    if (a.position.y != b.position.y || b.position.x != c.position.x || c.position.y != d.position.y ||
        d.position.x != a.position.x || a.position.x >= c.position.x || a.position.y >= c.position.y)
        return false;
    auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    for (int i = 1; i < 6; ++i)
        if (!same(v[i].color, a.color)) return false;
    return true;
}

// The same over an upright part of its picture.
bool upright_rectangle(const SDL_Vertex* v) {
    const SDL_Vertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    return upright_shape(v) && a.tex_coord.y == b.tex_coord.y && b.tex_coord.x == c.tex_coord.x &&
           c.tex_coord.y == d.tex_coord.y && d.tex_coord.x == a.tex_coord.x && a.tex_coord.x < c.tex_coord.x &&
           a.tex_coord.y < c.tex_coord.y;
}

// The pixels the software renderer fills for an upright rectangle (its corner and size cut towards
// zero); empty when they are less than a pixel wide or high, or too far out to be cut alike.
SDL_Rect filled_rect(const SDL_Vertex* v) {
    const SDL_FPoint a = v[0].position, c = v[2].position;
    if (!(std::fabs(a.x) < 1e6f && std::fabs(a.y) < 1e6f && std::fabs(c.x) < 1e6f && std::fabs(c.y) < 1e6f)) return {};
    return {int(a.x), int(a.y), int(c.x - a.x), int(c.y - a.y)};
}

// The first pixel of the part of rect within clip, and that part; nullptr when there is none.
Uint32* part_within(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Rect& part) {
    if (!SDL_IntersectRect(&rect, &clip, &part)) return nullptr;
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + part.y * surface->pitch) + part.x;
}

// The part of a picture (tw x th texels) an upright rectangle shows and where it goes, as the software
// renderer takes them from the rectangle (cut towards zero); empty when the part is not in the picture.
struct Copy {
    SDL_Rect part{}, to{};
    bool empty() const { return part.w <= 0 || part.h <= 0 || to.w <= 0 || to.h <= 0; }
};
Copy copy_of(const SDL_Vertex* v, int tw, int th) {
    const SDL_Vertex &a = v[0], &c = v[2];
    Copy out;
    out.part.x = int(a.tex_coord.x * float(tw)), out.part.y = int(a.tex_coord.y * float(th));
    out.part.w = int(c.tex_coord.x * float(tw) - float(out.part.x));
    out.part.h = int(c.tex_coord.y * float(th) - float(out.part.y));
    out.to = {int(a.position.x), int(a.position.y), int(c.position.x - a.position.x), int(c.position.y - a.position.y)};
    if (out.part.x < 0 || out.part.y < 0 || out.part.x + out.part.w > tw || out.part.y + out.part.h > th) out.part.w = 0;
    return out;
}

}  // namespace

// The side of the largest shape kept, in pixels.
constexpr int kShapeSide = 64;

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontSet* fonts, SDL_Surface* target)
    : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Only a software renderer's own surface in the format pictures are made in is written directly.
    if (!software_ || !target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, kShapeSide, kShapeSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch_) scratch_renderer_ = SDL_CreateSoftwareRenderer(scratch_);
    if (scratch_renderer_) target_ = target;
}

SdlPainter::~SdlPainter() {
    for (auto& [key, t] : tinted_)
        if (t.pixels) SDL_FreeSurface(t.pixels);
    if (scratch_renderer_) SDL_DestroyRenderer(scratch_renderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    for (auto& [key, s] : stretched_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [file, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.pixels) SDL_FreeSurface(p.pixels);
    }
    for (auto& [key, g] : glyphs_)
        if (g.surface) SDL_FreeSurface(g.surface);
    for (auto& [id, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

int SdlPainter::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlPainter::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// The renderer clears by filling a rectangle of the whole picture within the clip, unblended; its fill is
// slower than a plain loop over the rows, which writes the same pixels. A frame clears the picture, then
// each camera clears its part: a clear waits for what is drawn next, and one that the next clear covers
// is not written at all.
void SdlPainter::clear(Color color) {
    const SDL_Color c = to_sdl(color);
    if (writes_target()) {
        const SDL_Rect clip = target_clip();
        if (waiting_clear_) {
            const SDL_Rect& w = waiting_clear_->rect;
            if (!(clip.x <= w.x && clip.y <= w.y && clip.x + clip.w >= w.x + w.w && clip.y + clip.h >= w.y + w.h))
                write_clear();
        }
        waiting_clear_ = Clear{clip, argb(c)};
        return;
    }
    write_clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlPainter::write_clear() {
    if (!waiting_clear_) return;
    SDL_RenderFlush(renderer_);  // what was drawn before goes under it
    SDL_Rect part{};
    if (Uint32* first = part_within(target_, waiting_clear_->rect, waiting_clear_->rect, part))
        rows::fill(first, target_->pitch, part.w, part.h, waiting_clear_->color);
    waiting_clear_.reset();
}

void SdlPainter::set_clip(std::optional<PixelRect> clip) {
    if (!clip) {
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    clip_ = r;
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlPainter::writes_target() const { return target_ && !(clip_ && (clip_->w <= 0 || clip_->h <= 0)); }

SDL_Rect SdlPainter::target_clip() const {
    SDL_Rect all{0, 0, target_->w, target_->h};
    if (!clip_) return all;
    SDL_Rect out{};
    if (!SDL_IntersectRect(&all, &*clip_, &out)) return {0, 0, 0, 0};
    return out;
}

// A picture that does not load is logged once, by its name, and draws nothing.
const SdlPainter::Picture& SdlPainter::picture(const Sprite* sprite) {
    const Picture*& known = by_sprite_[sprite];
    if (known && known->file == sprite->file) return *known;
    // Sprites without a file are told apart by their name, so that each is logged.
    const std::string key = sprite->file.empty() ? "sprite:" + sprite->path : sprite->file.string();
    if (auto it = pictures_.find(key); it != pictures_.end()) return *(known = &it->second);
    Picture made;
    made.file = sprite->file;
    if (!sprite->file.empty()) {
        if (SDL_Surface* s = IMG_Load(sprite->file.string().c_str())) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            made.opaque = made.texture && every_alpha_full(s);
            Uint32 format = 0;
            if (made.texture && software_ && SDL_QueryTexture(made.texture, &format, nullptr, nullptr, nullptr) == 0)
                made.pixels = SDL_ConvertSurfaceFormat(s, format, 0);
            SDL_FreeSurface(s);
        }
    }
    if (!made.texture) {
        Log::error("render: no picture for sprite '", sprite->path, "'",
                   sprite->file.empty() ? "" : " (" + sprite->file.string() + ")");
    }
    return *(known = &pictures_.emplace(key, made).first->second);
}

bool SdlPainter::opaque(const Sprite& sprite) { return picture(&sprite).opaque; }

size_t SdlPainter::StretchHash::operator()(const StretchKey& k) const {
    size_t h = std::hash<const void*>{}(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.to_w, k.to_h}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

// The software renderer draws an upright rectangle of one colour as a copy of the picture's part under its
// texture coordinates, and a copy to another size as a blend of the part stretched into a new surface of
// that size, made again for every copy. The stretched part is kept here instead, and the rectangle drawn as
// a copy of all of it at its own size: the same pixels, blended the same way, without the stretching.
bool SdlPainter::copy_stretched(const Picture& picture, const SDL_Vertex* v, SDL_BlendMode mode,
                                const std::function<void()>& before) {
    if (!picture.pixels || !upright_rectangle(v)) return false;
    const SDL_Vertex& a = v[0];
    const Copy copy = copy_of(v, picture.pixels->w, picture.pixels->h);
    if (copy.empty() || (copy.part.w == copy.to.w && copy.part.h == copy.to.h)) return false;
    const auto [sx, sy, sw, sh] = copy.part;
    const int dw = copy.to.w, dh = copy.to.h;
    const StretchKey key{picture.texture, sx, sy, sw, sh, dw, dh};
    auto it = stretched_.find(key);
    if (it == stretched_.end()) {
        Stretched made;
        if (SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, picture.pixels->format->format)) {
            SDL_Rect part{sx, sy, sw, sh};
            if (SDL_SoftStretchLinear(picture.pixels, &part, to, nullptr) == 0) {
                made.texture = SDL_CreateTextureFromSurface(renderer_, to);
                made.opaque = every_alpha_full(to);
            }
            SDL_FreeSurface(to);
        }
        it = stretched_.emplace(key, made).first;
    }
    it->second.last_frame = frame_;
    if (!it->second.texture) return false;
    SDL_Vertex whole[6];
    std::copy(v, v + 6, whole);
    for (SDL_Vertex& w : whole) {
        w.tex_coord.x = w.tex_coord.x == a.tex_coord.x ? 0.0f : 1.0f;
        w.tex_coord.y = w.tex_coord.y == a.tex_coord.y ? 0.0f : 1.0f;
    }
    // Blending an opaque picture untinted replaces what is under it: copied without blending.
    const bool plain = it->second.opaque && mode == SDL_BLENDMODE_BLEND && argb(a.color) == 0xFFFFFFFFu;
    before();
    SDL_SetTextureBlendMode(it->second.texture, plain ? SDL_BLENDMODE_NONE : mode);
    SDL_RenderGeometry(renderer_, it->second.texture, whole, 6, nullptr, 0);
    return true;
}

size_t SdlPainter::ShapeHash::operator()(const ShapeKey& k) const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t v : k.corners) h = (h ^ uint32_t(v)) * 0x100000001b3ull;
    for (Uint32 c : k.colors) h = (h ^ c) * 0x100000001b3ull;
    return size_t(h);
}

size_t SdlPainter::TintHash::operator()(const TintKey& k) const {
    size_t h = std::hash<const void*>{}(k.picture);
    for (int v : {k.x, k.y, k.w, k.h, k.to_w, k.to_h, int(k.color)}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

// The software renderer draws two triangles that make an upright rectangle of one colour as a filled
// rectangle: unblended, its colour replaces the pixels; blended, it goes over them by the fill's own sums
// (rows::blend_fill), not those of a blended triangle. The rectangles are filled here the same way, a row
// at a time.
bool SdlPainter::fill_rectangles(int count, SDL_BlendMode mode) {
    if (!writes_target() || count == 0 || count % 6 != 0) return false;
    for (int at = 0; at < count; at += 6) {
        const SDL_Vertex* v = vertices_.data() + at;
        if (!upright_shape(v)) return false;
        const SDL_Rect r = filled_rect(v);
        // The renderer fills at least a pixel of a thinner one: left to it.
        if (r.w <= 0 || r.h <= 0) return false;
    }
    SDL_RenderFlush(renderer_);  // what was drawn before goes under them
    const SDL_Rect clip = target_clip();
    for (int at = 0; at < count; at += 6) {
        const SDL_Vertex* v = vertices_.data() + at;
        SDL_Rect part{};
        Uint32* first = part_within(target_, filled_rect(v), clip, part);
        if (!first) continue;
        if (mode == SDL_BLENDMODE_NONE)
            rows::fill(first, target_->pitch, part.w, part.h, argb(v->color));
        else
            rows::blend_fill(first, target_->pitch, part.w, part.h, argb(v->color));
    }
    return true;
}

// The software renderer fills a triangle at its corners cut to whole pixels, so a shape whose corners
// fall on the same whole pixels relative to its upper-left one fills the same pixels moved by whole
// pixels. The small shapes a battle draws by the thousand (its figures) are few of those: each is filled
// once into a picture of its own by a renderer over the scratch surface, then copied where it is filled
// again, the filled pixels replacing what is under them as the renderer's unblended fill does.
bool SdlPainter::fill_kept_shape(int count) {
    if (!target_ || (clip_ && (clip_->w <= 0 || clip_->h <= 0))) return false;
    constexpr float kLimit = 1 << 24;
    int x0 = kShapeSide * 1024, y0 = x0, x1 = -1, y1 = -1;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint p = vertices_[size_t(i)].position;
        // Corners left of or above the surface are cut towards zero: not the same shape moved.
        if (!(p.x >= 0 && p.y >= 0 && p.x < kLimit && p.y < kLimit)) return false;
        const int x = int(p.x), y = int(p.y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // The pixels a fill may reach, with a pixel to spare on each side.
    const int w = x1 - x0 + 2, h = y1 - y0 + 2;
    if (w > kShapeSide || h > kShapeSide) return false;
    shape_key_.corners.clear();
    shape_key_.colors.clear();
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices_[size_t(i)];
        shape_key_.corners.push_back(int(v.position.x) - x0);
        shape_key_.corners.push_back(int(v.position.y) - y0);
        shape_key_.colors.push_back(argb(v.color));
    }
    auto it = shapes_.find(shape_key_);
    if (it == shapes_.end()) {
        SDL_FillRect(scratch_, nullptr, 0);
        scratch_vertices_.assign(vertices_.begin(), vertices_.begin() + count);
        // Moved by whole pixels: exact for coordinates this small.
        for (SDL_Vertex& v : scratch_vertices_) v.position = {v.position.x - float(x0), v.position.y - float(y0)};
        SDL_SetRenderDrawBlendMode(scratch_renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(scratch_renderer_, nullptr, scratch_vertices_.data(), count, nullptr, 0);
        SDL_RenderFlush(scratch_renderer_);
        Shape made;
        made.w = w;
        made.h = h;
        made.pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(made.pixels.data() + size_t(y) * size_t(w),
                        static_cast<const Uint8*>(scratch_->pixels) + y * scratch_->pitch, size_t(w) * 4);
        it = shapes_.emplace(shape_key_, std::move(made)).first;
    }
    Shape& shape = it->second;
    shape.last_frame = frame_;
    SDL_RenderFlush(renderer_);  // what was drawn before goes under it
    const SDL_Rect clip = target_clip();
    const int cx0 = std::max(clip.x, x0), cx1 = std::min(clip.x + clip.w, x0 + shape.w);
    const int cy0 = std::max(clip.y, y0), cy1 = std::min(clip.y + clip.h, y0 + shape.h);
    for (int y = cy0; y < cy1; ++y) {
        const Uint32* src = shape.pixels.data() + size_t(y - y0) * size_t(shape.w);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
        for (int x = cx0; x < cx1; ++x)
            if (const Uint32 p = src[x - x0]; p >> 24) dst[x] = p;
    }
    return true;
}

// The software renderer blends a picture of the other byte order into the target pixel by pixel in whole
// numbers. Tinted: each channel tinted (c * tint / 255), then, where alpha is not full, premultiplied
// (c * a / 255), then over what is there (c + (255 - a) * d / 255, alpha likewise). Untinted, straight:
// d + (s - d) * a / 256 (red and blue side by side in one word), alpha a + d * (255 - a) / 256. Either
// way it looks each channel up per pixel through the formats; the part of the picture, at its size,
// tinted and premultiplied (or only put in the target's order), is kept here instead and blended with
// the same sums, with where its rows are opaque (copied whole) and clear (passed over). The frame
// digests of td_bench_render show the pixels equal.
bool SdlPainter::blend_tinted(const Picture& picture, const SDL_Vertex* v, const std::function<void()>& before) {
    // Pictures are made in the other byte order than the target's (from their files'); the renderer's
    // sums for a picture in the target's own order are other ones again, left to it.
    if (!target_ || !picture.pixels || picture.pixels->format->format != SDL_PIXELFORMAT_ABGR8888) return false;
    if (clip_ && (clip_->w <= 0 || clip_->h <= 0)) return false;
    if (!upright_rectangle(v)) return false;
    const SDL_Vertex &a = v[0], &c = v[2];
    const Uint32 tint = argb(a.color);
    // Only the colour tinted: an alpha tint is left to the renderer.
    if ((tint >> 24) != 0xFF) return false;
    if (!(std::fabs(a.position.x) < 1e6f && std::fabs(a.position.y) < 1e6f && std::fabs(c.position.x) < 1e6f &&
          std::fabs(c.position.y) < 1e6f))
        return false;
    const Copy copy = copy_of(v, picture.pixels->w, picture.pixels->h);
    if (copy.empty()) return false;
    const auto [sx, sy, sw, sh] = copy.part;
    const auto [dx, dy, dw, dh] = copy.to;
    const TintKey key{&picture, sx, sy, sw, sh, dw, dh, tint};
    // Untinted, the renderer blends a picture of another format straight, by other sums.
    const bool straight = tint == 0xFFFFFFFFu;
    auto it = tinted_.find(key);
    if (it == tinted_.end()) {
        Tinted made;
        SDL_Surface* sized = nullptr;
        SDL_Rect part{sx, sy, sw, sh};
        if (sw != dw || sh != dh) {
            // Stretched first, as copy_stretched keeps it.
            sized = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ABGR8888);
            if (sized && SDL_SoftStretchLinear(picture.pixels, &part, sized, nullptr) != 0) {
                SDL_FreeSurface(sized);
                sized = nullptr;
            }
            part = {0, 0, dw, dh};
        }
        const SDL_Surface* from = sw != dw || sh != dh ? sized : picture.pixels;
        made.straight = straight;
        if (from) made.pixels = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (made.pixels) {
            const Uint32 mr = tint >> 16 & 0xFF, mg = tint >> 8 & 0xFF, mb = tint & 0xFF;
            for (int y = 0; y < dh; ++y) {
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                                  (part.y + y) * from->pitch) + part.x;
                auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(made.pixels->pixels) + y * made.pixels->pitch);
                // Kept in the target's order: alpha, red, green, blue.
                for (int x = 0; x < dw; ++x) {
                    const Uint32 p = src[x];  // alpha, blue, green, red
                    Uint32 r = (p & 0xFF) * mr / 255, g = (p >> 8 & 0xFF) * mg / 255, bl = (p >> 16 & 0xFF) * mb / 255;
                    const Uint32 al = p >> 24;
                    if (al < 255 && !straight) r = r * al / 255, g = g * al / 255, bl = bl * al / 255;
                    out[x] = al << 24 | r << 16 | g << 8 | bl;
                }
            }
        }
        if (sized) SDL_FreeSurface(sized);
        if (made.pixels)
            made.runs = rows::AlphaRuns(static_cast<const Uint32*>(made.pixels->pixels), dw, dh, made.pixels->pitch);
        it = tinted_.emplace(key, std::move(made)).first;
    }
    it->second.last_frame = frame_;
    const SDL_Surface* kept = it->second.pixels;
    if (!kept) return false;
    const bool premultiplied = !it->second.straight;
    before();
    SDL_RenderFlush(renderer_);  // what was drawn before goes under it
    const SDL_Rect clip = target_clip();
    const int cx0 = std::max(clip.x, dx), cx1 = std::min(clip.x + clip.w, dx + dw);
    const int cy0 = std::max(clip.y, dy), cy1 = std::min(clip.y + clip.h, dy + dh);
    const rows::AlphaRuns& runs = it->second.runs;
    for (int y = cy0; y < cy1; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(kept->pixels) + (y - dy) * kept->pitch);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
        for (const rows::AlphaRuns::Run* run = runs.begin(y - dy); run != runs.end(y - dy); ++run) {
            const int x0 = std::max(cx0, dx + run->begin), x1 = std::min(cx1, dx + run->end);
            if (x0 >= x1) continue;
            if (run->opaque)
                std::memcpy(dst + x0, src + (x0 - dx), size_t(x1 - x0) * sizeof(Uint32));
            else if (premultiplied)
                rows::blend_premultiplied(dst + x0, src + (x0 - dx), x1 - x0);
            else
                rows::blend_straight(dst + x0, src + (x0 - dx), x1 - x0);
        }
    }
    return true;
}

void SdlPainter::triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive) {
    if (vertices.size() < 3) return;
    write_clear();
    vertices_.clear();
    vertices_.reserve(vertices.size());
    bool opaque = true;
    // The vertices of a shape mostly share their colour: converted once for each run of one colour.
    Color last = vertices.front().color;
    SDL_Color converted = to_sdl(last);
    for (const Vertex& v : vertices) {
        if (!(v.color.r == last.r && v.color.g == last.g && v.color.b == last.b && v.color.a == last.a)) {
            last = v.color;
            converted = to_sdl(last);
        }
        vertices_.push_back({{v.position.x, v.position.y}, converted, {v.uv.x, v.uv.y}});
        opaque = opaque && converted.a == 255;
    }
    const Picture* shown = sprite ? &picture(sprite) : nullptr;
    SDL_Texture* texture = shown ? shown->texture : nullptr;
    // Blending a shape of opaque colours replaces what is under it: the software renderer draws it
    // directly instead of through a blended copy.
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : opaque && !texture ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (sprite && !texture) return;
    const int count = static_cast<int>(vertices_.size() / 3 * 3);
    if (!texture && mode != SDL_BLENDMODE_ADD && fill_rectangles(count, mode)) return;
    if (!texture && mode == SDL_BLENDMODE_NONE && fill_kept_shape(count)) return;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (!shown || !shown->pixels || count % 6 != 0) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), count, nullptr, 0);
        return;
    }
    // Rectangle by rectangle, those tinted blended from what is kept and those the software renderer
    // would stretch the picture into copied from what is kept; a run of the others at once.
    int run = 0, at = 0;
    // The run before a kept rectangle goes first, so that the rectangles are drawn in their order.
    const std::function<void()> before = [&] {
        if (at > run) SDL_RenderGeometry(renderer_, texture, vertices_.data() + run, at - run, nullptr, 0);
        run = at + 6;
    };
    for (; at < count; at += 6) {
        if (mode == SDL_BLENDMODE_BLEND && blend_tinted(*shown, vertices_.data() + at, before)) continue;
        copy_stretched(*shown, vertices_.data() + at, mode, before);
    }
    if (count > run) SDL_RenderGeometry(renderer_, texture, vertices_.data() + run, count - run, nullptr, 0);
}

void SdlPainter::line(Vec2 a, Vec2 b, float width, Color ca, Color cb) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len < 1e-3f) return;
    write_clear();
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_Color sa = to_sdl(ca), sb = to_sdl(cb);
    const SDL_Vertex v[6] = {{{a.x + nx, a.y + ny}, sa, {0, 0}}, {{b.x + nx, b.y + ny}, sb, {0, 0}},
                             {{b.x - nx, b.y - ny}, sb, {0, 0}}, {{a.x + nx, a.y + ny}, sa, {0, 0}},
                             {{b.x - nx, b.y - ny}, sb, {0, 0}}, {{a.x - nx, a.y - ny}, sa, {0, 0}}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 6, nullptr, 0);
}

const SdlPainter::Glyph& SdlPainter::glyph(int face, int size, bool bold, bool italic, char32_t cp) {
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    const auto key = std::make_tuple(face, size, style, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (TTF_Font* font = fonts_->impl().face(face, size, bold, italic)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
            g.min_x = minx;
            g.max_y = maxy;
            g.advance = advance;
        }
        if (!never_drawn(cp)) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = c;
            }
            g.surface = s;
            ++stats_.glyphs_rendered;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

SdlPainter::TextPicture SdlPainter::make_text(const TextBlock& block) {
    ++stats_.text_layouts;
    TextPicture out;
    if (!fonts_ || block.lines.empty()) return out;
    FontSet::Impl& fonts = fonts_->impl();
    const int size = std::clamp(block.pixel_size, 1, 512);
    int ascent = 0, font_height = 0;
    for (int f = 0; f < 2; ++f)
        if (TTF_Font* font = fonts.face(f, size, block.bold, block.italic)) {
            ascent = std::max(ascent, TTF_FontAscent(font));
            font_height = std::max(font_height, TTF_FontHeight(font));
        }
    if (font_height <= 0) return out;
    struct Placed {
        const Glyph* glyph;
        int face;
        int x, y;
        SDL_Color color;
        size_t line;
    };
    std::vector<Placed> placed;
    std::vector<int> widths;
    const float step = block.line_height > 0 ? block.line_height : float(font_height);
    for (size_t li = 0; li < block.lines.size(); ++li) {
        int pen = 0;
        const int top = static_cast<int>(std::lround(step * float(li)));
        const size_t first = placed.size();
        for (const TextSpan& span : block.lines[li].spans) {
            const SDL_Color color = to_sdl(span.color);
            for (size_t at = 0; at < span.text.size();) {
                const char32_t cp = utf8::next(span.text, at);
                if (cp == '\n' || cp == '\r') continue;
                int face = fonts.face_for(cp);
                if (face < 0) face = fonts.face(0, size, false, false) ? 0 : 1;
                const Glyph& g = glyph(face, size, block.bold, block.italic, cp);
                TTF_Font* font = fonts.face(face, size, block.bold, block.italic);
                const int y = top + ascent - (font ? TTF_FontAscent(font) : ascent);
                placed.push_back({&g, face, pen + std::min(0, g.min_x), y, color, li});
                pen += g.advance;
            }
        }
        int right = pen;
        for (size_t i = first; i < placed.size(); ++i)
            if (placed[i].glyph->surface) right = std::max(right, placed[i].x + placed[i].glyph->surface->w);
        widths.push_back(right);
    }
    const int w = std::max(1, *std::max_element(widths.begin(), widths.end()));
    const int h = std::max(1, static_cast<int>(std::lround(step * float(block.lines.size() - 1))) + font_height);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return out;
    std::memset(target->pixels, 0, size_t(target->pitch) * size_t(h));
    const float ax = ui::alignment_x(block.alignment);
    for (const Placed& p : placed) {
        const SDL_Surface* s = p.glyph->surface;
        if (!s) continue;
        const int shift = static_cast<int>(std::lround(float(w - widths[p.line]) * ax));
        for (int y = 0; y < s->h; ++y) {
            const int ty = p.y + y;
            if (ty < 0 || ty >= h) continue;
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int tx = p.x + shift + x;
                if (tx < 0 || tx >= w) continue;
                const Uint32 a = (src[x] >> 24) & 0xFF;
                const Uint32 have = (dst[tx] >> 24) & 0xFF;
                if (a <= have) continue;
                const Uint32 alpha = a * p.color.a / 255;
                dst[tx] = (alpha << 24) | (Uint32(p.color.r) << 16) | (Uint32(p.color.g) << 8) | Uint32(p.color.b);
            }
        }
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, target);
    SDL_FreeSurface(target);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    out.w = w;
    out.h = h;
    return out;
}

void SdlPainter::text(const TextBlock& block, const PixelRect& box, float opacity) {
    write_clear();
    TextPicture made;
    TextPicture* picture = &made;
    if (block.id != 0) {
        auto it = texts_.find(block.id);
        if (it == texts_.end()) it = texts_.emplace(block.id, make_text(block)).first;
        picture = &it->second;
    } else {
        made = make_text(block);
    }
    picture->last_frame = frame_;
    if (picture->texture) {
        const float ax = ui::alignment_x(block.alignment), ay = ui::alignment_y_from_top(block.alignment);
        int w = picture->w, h = picture->h;
        if (block.fit_width && box.w > 0 && w > box.w) {
            h = std::max(1, static_cast<int>(std::lround(float(h) * float(box.w) / float(w))));
            w = box.w;
        }
        const SDL_Rect dst{box.x + static_cast<int>(std::lround(float(box.w - w) * ax)),
                           box.y + static_cast<int>(std::lround(float(box.h - h) * ay)), w, h};
        SDL_SetTextureAlphaMod(picture->texture, static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255)));
        SDL_RenderCopy(renderer_, picture->texture, nullptr, &dst);
    }
    if (block.id == 0 && made.texture) SDL_DestroyTexture(made.texture);
}

void SdlPainter::end_frame() {
    write_clear();
    ++frame_;
    if (frame_ % 60 != 0) return;
    auto drop_unused = [this](auto& kept) {
        std::erase_if(kept, [this](auto& entry) {
            if (entry.second.last_frame + 120 >= frame_) return false;
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    };
    drop_unused(texts_);
    drop_unused(stretched_);
    std::erase_if(shapes_, [this](const auto& entry) { return entry.second.last_frame + 120 < frame_; });
    std::erase_if(tinted_, [this](const auto& entry) {
        if (entry.second.last_frame + 120 >= frame_) return false;
        if (entry.second.pixels) SDL_FreeSurface(entry.second.pixels);
        return true;
    });
}

namespace {

size_t texture_bytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
    return size_t(w) * size_t(h) * 4;
}

size_t surface_bytes(const SDL_Surface* surface) { return surface ? size_t(surface->h) * size_t(surface->pitch) : 0; }

}  // namespace

SdlPainter::Memory SdlPainter::memory() const {
    Memory m;
    for (const auto& [file, p] : pictures_) {
        m.picture_bytes += texture_bytes(p.texture) + surface_bytes(p.pixels);
        m.pictures += p.texture ? 1 : 0;
    }
    for (const auto& [id, t] : texts_) {
        m.text_bytes += texture_bytes(t.texture);
        ++m.texts;
    }
    for (const auto& [key, g] : glyphs_) {
        m.glyph_bytes += surface_bytes(g.surface);
        ++m.glyphs;
    }
    for (const auto& [key, s] : stretched_) m.kept_bytes += texture_bytes(s.texture);
    for (const auto& [key, t] : tinted_) m.kept_bytes += surface_bytes(t.pixels) + t.runs.bytes();
    for (const auto& [key, s] : shapes_) m.kept_bytes += s.pixels.size() * sizeof(Uint32);
    m.kept = stretched_.size() + tinted_.size() + shapes_.size();
    m.kept_bytes += surface_bytes(scratch_);
    return m;
}

}  // namespace engine::render
