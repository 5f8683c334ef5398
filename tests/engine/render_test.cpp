// Shaders by name, material texture slots, renderer material indexes and textures from files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::Material;
using engine::Texture;
using engine::Vec2;
namespace fs = std::filesystem;

// Checks the data that drawing relies on, without drawing anything: shaders looked up by name,
// texture slots kept by a material, materials picked by index from a renderer, and textures loaded
// by path. Lookups that find nothing are expected to answer with null instead of failing. The
// texture test writes small files below a temporary root, and the loader takes their size from a
// PNG header or from a text file beside the image.
TEST(Shaders, BuiltInsByNameAreStable) {
    for (const std::string& name : engine::shader_names()) {
        const engine::Shader* s = engine::find_shader(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name, name);
        EXPECT_EQ(engine::find_shader(std::string(name)), s);  // same pointer from another string
    }
    // Names match exactly: "standard" fails on its case, and "Legacy Shaders/Transparent" is only
    // the beginning of a known name.
    for (const char* unknown : {"", "standard", "Unlit", "Legacy Shaders/Transparent"})
        EXPECT_EQ(engine::find_shader(unknown), nullptr) << unknown;
    EXPECT_TRUE(engine::is_transparent(engine::find_shader("Legacy Shaders/Transparent/Diffuse")));
    EXPECT_TRUE(engine::is_transparent(engine::find_shader("Unlit/Transparent")));
    EXPECT_FALSE(engine::is_transparent(engine::find_shader("Standard")));
    // A material may have no shader, so null is a valid argument and counts as opaque.
    EXPECT_FALSE(engine::is_transparent(nullptr));
}

TEST(MaterialSlots, MainTextureAndOtherSlotsAreIndependent) {
    Material m(engine::find_shader("Standard"), "body");
    EXPECT_EQ(m.color, engine::ui::Color::white());
    // Absent slots read as empty, offset 0 and scale 1, and reading creates nothing.
    EXPECT_EQ(m.main_texture(), nullptr);
    EXPECT_EQ(m.main_texture_offset(), (Vec2{0, 0}));
    EXPECT_EQ(m.main_texture_scale(), (Vec2{1, 1}));
    EXPECT_TRUE(m.textures.empty());

    auto sheet = std::make_shared<const Texture>(Texture{"sheet", "models/common/sheet", {512, 512}});
    m.set_main_texture(sheet);
    m.set_main_texture_offset({0.7f, 1.0f});
    // Setting a scale is enough to create the slot. Its texture stays null, and the main slot
    // keeps its scale of 1.
    m.set_texture_scale("_BumpMap", {3, 1});
    EXPECT_EQ(m.main_texture(), sheet);
    // at() throws if the setters had not stored the slot under kMainTexture.
    EXPECT_EQ(m.textures.at(Material::kMainTexture).offset, (Vec2{0.7f, 1.0f}));
    EXPECT_EQ(m.main_texture_scale(), (Vec2{1, 1}));
    EXPECT_EQ(m.texture_scale("_BumpMap"), (Vec2{3, 1}));
    EXPECT_EQ(m.texture("_BumpMap"), nullptr);
    // Setting the texture keeps the slot's offset.
    m.set_main_texture(nullptr);
    EXPECT_EQ(m.main_texture_offset(), (Vec2{0.7f, 1.0f}));
}

// Without an argument material() means index 0. An index past the end, or an empty list, gives
// null.
TEST(RendererMaterials, ByIndexWithinRangeOnly) {
    engine::World world;
    auto* r = world.create("count")->add_component<engine::MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->material(0), nullptr);
    r->materials = {Material(nullptr, "pot"), Material(nullptr, "digits")};
    ASSERT_NE(r->material(1), nullptr);
    EXPECT_EQ(r->material(1)->name, "digits");
    EXPECT_EQ(r->material()->name, "pot");
    // static_cast<size_t>(-1) is the largest index. A check written as index + 1 <= size would
    // wrap to 0 and let it through.
    for (size_t bad : {size_t{2}, size_t{100}, static_cast<size_t>(-1)}) EXPECT_EQ(r->material(bad), nullptr);
    EXPECT_TRUE(r->receive_shadows);
    EXPECT_NE(world.create("body")->add_component<engine::SkinnedMeshRenderer>(), nullptr);
}

// Builds just the start of a PNG: signature, chunk length 13, "IHDR", then width and height with
// the highest byte first, so 256 becomes 00 00 01 00. The five zero bytes complete the 13 (4 + 4 +
// 5). There is no checksum or pixel data.
std::string png_header(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s + std::string(5, '\0');
}

TEST(TextureLoads, FromImageFilesAndFromCode) {
    TempDir dir;
    engine::World world;
    auto& res = world.service<engine::Resources>();
    res.set_root(dir.path());
    fs::create_directories(dir / "models/common");
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // load.
    std::ofstream(dir / "models/common/digits.png", std::ios::binary) << png_header(256, 128);
    std::ofstream(dir / "models/common/raw.jpg", std::ios::binary) << "jpeg";
    // "jpeg" is no real image, so the 8 by 4 can come only from this sidecar.
    std::ofstream(dir / "models/common/raw.jpg.meta") << "width=8\nheight=4\n";

    const auto digits = res.load<Texture>("models/common/digits");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->name, "digits");
    EXPECT_EQ(digits->path, "models/common/digits");
    EXPECT_EQ(digits->size, (Vec2{256, 128}));
    EXPECT_EQ(res.load<Texture>("models/common/digits"), digits);  // shared
    EXPECT_EQ(res.load<Texture>("models/common/raw")->size, (Vec2{8, 4}));
    // The same file is a sprite too, each load of its own kind.
    EXPECT_NE(res.load<engine::Sprite>("models/common/digits"), nullptr);
    // A missing file, a path that climbs out of the root, an absolute path and an empty one all
    // give null.
    for (const char* missing : {"models/common/none", "../outside", "/abs/path", ""})
        EXPECT_EQ(res.load<Texture>(missing), nullptr) << missing;

    // Name and path are left empty on purpose: registering fills the name from the last part of
    // the path, and no file is needed.
    const auto made = res.register_asset("models/common/made", Texture{{}, {}, {4, 4}});
    EXPECT_EQ(made->name, "made");
    EXPECT_EQ(res.load<Texture>("models/common/made"), made);
}

}  // namespace
}  // namespace engine_test
