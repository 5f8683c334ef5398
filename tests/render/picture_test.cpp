// Pictures drawn by the SDL backend off screen: the login screen against its stored reference, every text
// of the localisation table in all five languages with no glyph missing, texts made once, and a missing
// picture logged once by its name and drawn as nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "td_build_paths.h"
#include "core/app/GameMain.h"
#include "engine/platform.h"
#include "engine/render/backend.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/app/app_fixture.h"
#include "tests/render/reference.h"
#include "ui/common/TipsAlert.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Offscreen;

using render_test::expect_matches_reference;

class PictureTest : public app_test::AppTest {};

TEST_F(PictureTest, LoginScreenMatchesItsReference) {
    world.service<engine::Platform>().random().seed(1);
    Offscreen screen(world, 540, 960);
    ASSERT_TRUE(screen.ok());
    ASSERT_NE(build_main_scene(), nullptr);
    step(2);
    TipsAlert::TipsText("服务器连接中...", false);
    step(20);
    screen.draw();
    EXPECT_GT(screen.renderer().stats().texts, 2u);
    expect_matches_reference(screen, "login");
}

TEST_F(PictureTest, EveryLocalisedTextHasItsGlyphs) {
    Offscreen screen(world, 320, 200);
    ASSERT_TRUE(screen.ok());
    ASSERT_NE(screen.fonts(), nullptr) << "install fonts-wqy-microhei and fonts-dejavu-core";
    auto* canvas = world.create("canvas")->add_component<engine::ui::Canvas>();
    auto* text = world.create("text", canvas->game_object())->add_component<engine::ui::Text>();
    text->rect_transform()->set_size_delta({300, 180});
    text->set_font_size(16);

    std::ifstream in(fs::path(TD_SOURCE_DIR) / "assets/data/LocalLanguageSD.json");
    ASSERT_TRUE(in);
    const auto rows = nlohmann::json::parse(in);
    ASSERT_GT(rows.size(), 100u);
    size_t drawn = 0;
    std::string missing;
    for (const auto& row : rows)
        for (const char* language : {"chinese", "english", "tw", "japanese", "korean"}) {
            if (!row.contains(language) || !row[language].is_string()) continue;
            const std::string value = row[language];
            text->set_text(value);
            screen.draw();
            ++drawn;
            for (char32_t cp : screen.fonts()->missing_glyphs(value))
                missing += " U+" + std::to_string(static_cast<uint32_t>(cp)) + " (" + language + " row " +
                           std::to_string(row.value("id", 0)) + ")";
        }
    EXPECT_GE(drawn, rows.size() * 5 - 5);
    EXPECT_EQ(missing, "") << "glyphs that no face has";
    EXPECT_LE(screen.painter_stats().text_layouts, drawn);  // a text the same as the one before is kept
}

TEST_F(PictureTest, TextsAreMadeOnceAndMissingPicturesAreLoggedOnceAndDrawNothing) {
    Offscreen screen(world, 200, 100);
    ASSERT_TRUE(screen.ok());
    auto* canvas = world.create("canvas")->add_component<engine::ui::Canvas>();
    auto* text = world.create("text", canvas->game_object())->add_component<engine::ui::Text>();
    text->set_text("Hello 你好 안녕");
    text->set_color(engine::ui::Color::white());
    engine::GameObject* missing = world.create("missing", canvas->game_object());
    auto* rect = missing->add_component<engine::ui::RectTransform>();
    rect->set_size_delta({40, 40});
    rect->set_anchored_position({60, 0});
    missing->add_component<engine::ui::Image>()->set_sprite(
        std::make_shared<engine::Sprite>(engine::Sprite{"gone", "ui/gone", {16, 16}, "/nonexistent/gone.png"}));
    // Two pictures without a file: each is named in the log.
    for (const char* name : {"ui/nofile1", "ui/nofile2"})
        world.create(name, canvas->game_object())->add_component<engine::ui::Image>()->set_sprite(
            std::make_shared<engine::Sprite>(engine::Sprite{name, name, {16, 16}, {}}));
    screen.draw();
    const auto first = screen.painter_stats();
    EXPECT_EQ(first.text_layouts, 1u);
    EXPECT_EQ(first.glyphs_rendered, 8u);  // one a code point, the space drawing none
    for (int i = 0; i < 5; ++i) screen.draw();
    EXPECT_EQ(screen.painter_stats().text_layouts, first.text_layouts);
    EXPECT_EQ(screen.painter_stats().glyphs_rendered, first.glyphs_rendered);

    // Each missing picture is logged once, at the error level, however often it is drawn.
    for (const char* name : {"'ui/gone'", "'ui/nofile1'", "'ui/nofile2'"}) {
        EXPECT_EQ(log.count(name), 1u) << name;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, name)) << name;
    }
    // Where the picture would be (x 140..180, y 30..70) the screen keeps the colour of its corner.
    const auto px = screen.rgba();
    size_t changed = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 140; x < 180; ++x)
            for (int ch = 0; ch < 3; ++ch)
                if (px[(size_t(y) * 200 + size_t(x)) * 4 + size_t(ch)] != px[size_t(ch)]) ++changed;
    EXPECT_EQ(changed, 0u);
    // Some glyph pixels are lit.
    size_t lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 140; ++x)
            if (px[(size_t(y) * 200 + size_t(x)) * 4] > 128) ++lit;
    EXPECT_GT(lit, 50u);
}

}  // namespace
