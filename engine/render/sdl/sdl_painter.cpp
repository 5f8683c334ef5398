#include "engine/render/sdl/sdl_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontSet* fonts) : renderer_(renderer), fonts_(fonts) {}

SdlPainter::~SdlPainter() {
    for (auto& [file, texture] : pictures_)
        if (texture) SDL_DestroyTexture(texture);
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

void SdlPainter::clear(Color color) {
    const SDL_Color c = to_sdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlPainter::set_clip(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// A picture that does not load is logged once, by its name, and draws nothing.
SDL_Texture* SdlPainter::picture(const Sprite* sprite) {
    // Sprites without a file are told apart by their name, so that each is logged.
    const std::string key = sprite->file.empty() ? "sprite:" + sprite->path : sprite->file.string();
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (!key.empty()) {
        if (SDL_Surface* s = IMG_Load(key.c_str())) {
            texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
        }
    }
    if (!texture) {
        Log::error("render: no picture for sprite '", sprite->path, "'",
                   sprite->file.empty() ? "" : " (" + sprite->file.string() + ")");
    }
    pictures_.emplace(key, texture);
    return texture;
}

void SdlPainter::triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive) {
    if (vertices.size() < 3) return;
    vertices_.clear();
    vertices_.reserve(vertices.size());
    for (const Vertex& v : vertices)
        vertices_.push_back({{v.position.x, v.position.y}, to_sdl(v.color), {v.uv.x, v.uv.y}});
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = sprite ? picture(sprite) : nullptr;
    if (sprite && !texture) return;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size() / 3 * 3), nullptr, 0);
}

void SdlPainter::line(Vec2 a, Vec2 b, float width, Color ca, Color cb) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len < 1e-3f) return;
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
        const SDL_Rect dst{box.x + static_cast<int>(std::lround(float(box.w - picture->w) * ax)),
                           box.y + static_cast<int>(std::lround(float(box.h - picture->h) * ay)), picture->w, picture->h};
        SDL_SetTextureAlphaMod(picture->texture, static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255)));
        SDL_RenderCopy(renderer_, picture->texture, nullptr, &dst);
    }
    if (block.id == 0 && made.texture) SDL_DestroyTexture(made.texture);
}

void SdlPainter::end_frame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.last_frame + 120 < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
