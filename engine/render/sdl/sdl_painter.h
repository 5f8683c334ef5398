// The painter over an SDL renderer, with its caches: pictures by file, glyphs by face, size and code point,
// and laid-out texts by block id. Only the files of this folder include SDL.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/painter.h"
#include "engine/render/sdl/pixel_rows.h"

namespace engine::render {

// SDL's libraries, started once for the program (video only when asked).
bool start_sdl(bool video);

// The sounds the mixer holds decoded: their bytes and how many.
struct SoundMemory {
    size_t bytes = 0, clips = 0;
};
SoundMemory decoded_sounds();

struct FontSet::Impl {
    std::filesystem::path cjk_path, latin_path;
    // Faces opened at a pixel size (index 0 the CJK face, 1 the Latin one); nullptr for a face that is missing.
    TTF_Font* face(int index, int pixel_size, bool bold, bool italic);
    // The face that has the code point: the CJK face first; -1 when neither has it.
    int face_for(char32_t code_point);
    ~Impl();

    std::map<std::tuple<int, int, int>, TTF_Font*> faces;  // (index, size, style)
    std::unordered_map<char32_t, int> coverage;
};

class SdlPainter final : public Painter {
public:
    // target: the surface a software renderer draws into, when the caller has it; the painter then
    // writes some pieces into it itself, pixel for pixel as the renderer would (see the .cpp).
    SdlPainter(SDL_Renderer* renderer, const FontSet* fonts, SDL_Surface* target = nullptr);
    ~SdlPainter() override;

    int width() const override;
    int height() const override;
    void clear(Color color) override;
    void set_clip(std::optional<PixelRect> clip) override;
    void triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive) override;
    void line(Vec2 from, Vec2 to, float width, Color from_color, Color to_color) override;
    void text(const TextBlock& block, const PixelRect& box, float opacity) override;
    bool opaque(const Sprite& sprite) override;

    // Writes what waits to be written into the target, then drops the texts and stretched pictures that
    // were not drawn for a while; once per frame, before the picture is read.
    void end_frame();

    struct Stats {
        size_t text_layouts = 0;  // texts made into pictures (cache misses)
        size_t glyphs_rendered = 0;
    };
    const Stats& stats() const { return stats_; }

    // The bytes this painter holds in pictures and caches, and how many of each: the pictures of files
    // (their textures and the software renderer's copies), the texts made into textures, the glyphs, and
    // the pieces kept ahead (stretched, tinted and filled).
    struct Memory {
        size_t picture_bytes = 0, pictures = 0;
        size_t text_bytes = 0, texts = 0;
        size_t glyph_bytes = 0, glyphs = 0;
        size_t kept_bytes = 0, kept = 0;
        size_t total() const { return picture_bytes + text_bytes + glyph_bytes + kept_bytes; }
    };
    Memory memory() const;

private:
    struct Glyph {
        SDL_Surface* surface = nullptr;  // white, alpha coverage; nullptr for an empty glyph
        int min_x = 0, max_y = 0, advance = 0;
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t last_frame = 0;
    };
    // A picture with the surface it was made from: the software renderer stretches from it.
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // in the texture's format; software renderer only
        bool opaque = false;            // every pixel's alpha full
        std::filesystem::path file;
    };
    // A part of a picture stretched to a size, as the software renderer stretches it for every copy.
    struct StretchKey {
        SDL_Texture* texture;
        int x, y, w, h;    // texels of the picture
        int to_w, to_h;    // pixels
        friend bool operator==(const StretchKey&, const StretchKey&) = default;
    };
    struct StretchHash {
        size_t operator()(const StretchKey& k) const;
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel's alpha full
        uint64_t last_frame = 0;
    };

    // An untextured shape of opaque colours as the renderer fills it, kept by its corners in whole
    // pixels from its upper-left one and their colours: the same shape elsewhere fills the same pixels
    // moved. covered[i] is whether pixels[i] is filled.
    struct ShapeKey {
        std::vector<int32_t> corners;  // x, y from the upper-left, per vertex
        std::vector<Uint32> colors;
        friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
    };
    struct ShapeHash {
        size_t operator()(const ShapeKey& k) const;
    };
    struct Shape {
        int w = 0, h = 0;
        std::vector<Uint32> pixels;  // ARGB, alpha 0 where not filled
        uint64_t last_frame = 0;
    };
    // A part of a picture at a size, tinted and premultiplied as the renderer's tinted blend takes it.
    struct TintKey {
        const void* picture;  // the Picture
        int x, y, w, h, to_w, to_h;
        Uint32 color;  // ARGB of the tint
        friend bool operator==(const TintKey&, const TintKey&) = default;
    };
    struct TintHash {
        size_t operator()(const TintKey& k) const;
    };
    struct Tinted {
        SDL_Surface* pixels = nullptr;  // ARGB8888; nullptr when it could not be made
        bool straight = false;          // not premultiplied: blended by the sums of an untinted copy
        rows::AlphaRuns runs;           // of pixels, opaque and partly clear
        uint64_t last_frame = 0;
    };

    const Picture& picture(const Sprite* sprite);
    // Writes the clear that waits, if any.
    void write_clear();
    // Whether this painter writes pixels into the target itself: there is one and the clip is not empty.
    bool writes_target() const;
    // The pixels of the target that later drawing may write: the clip within the surface.
    SDL_Rect target_clip() const;
    // Fills the triangles (untextured, unblended or blended) when they are all upright rectangles of one
    // colour each, as the renderer fills them; false when they are not.
    bool fill_rectangles(int count, SDL_BlendMode mode);
    // Fills the triangles (untextured, opaque, not blended) from the shape kept for them; false when
    // they are not kept (too large, off the upper-left edges, or no target).
    bool fill_kept_shape(int count);
    // Draws the two triangles at v, a tinted upright rectangle of the picture, into the target as the
    // renderer's tinted blend would; false when they are not one.
    bool blend_tinted(const Picture& picture, const SDL_Vertex* v, const std::function<void()>& before);
    // Draws the two triangles at v as a copy of the picture stretched ahead, when they are an upright
    // rectangle of one colour that the software renderer would stretch the picture into; false otherwise.
    // before() is called just ahead of drawing.
    bool copy_stretched(const Picture& picture, const SDL_Vertex* v, SDL_BlendMode mode, const std::function<void()>& before);
    const Glyph& glyph(int face, int size, bool bold, bool italic, char32_t code_point);
    TextPicture make_text(const TextBlock& block);

    SDL_Renderer* renderer_;
    const FontSet* fonts_;
    SDL_Surface* target_ = nullptr;
    std::optional<SDL_Rect> clip_;
    // A clear of the target not written yet: its pixels and colour.
    struct Clear {
        SDL_Rect rect;
        Uint32 color;
    };
    std::optional<Clear> waiting_clear_;
    // Shapes are filled once into this picture by a renderer of its own, then kept.
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* scratch_renderer_ = nullptr;
    std::vector<SDL_Vertex> scratch_vertices_;
    ShapeKey shape_key_;
    std::unordered_map<ShapeKey, Shape, ShapeHash> shapes_;
    std::unordered_map<TintKey, Tinted, TintHash> tinted_;
    std::unordered_map<std::string, Picture> pictures_;
    // The pictures by the sprite last seen with them, checked by file (a sprite's address may be reused).
    std::unordered_map<const Sprite*, const Picture*> by_sprite_;
    std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
    bool software_ = false;
    std::map<std::tuple<int, int, int, char32_t>, Glyph> glyphs_;
    std::unordered_map<uint64_t, TextPicture> texts_;
    std::vector<SDL_Vertex> vertices_;
    uint64_t frame_ = 0;
    Stats stats_;
};

}  // namespace engine::render
