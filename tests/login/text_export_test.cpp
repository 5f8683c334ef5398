// The developer text-export tool: which texts it gathers, in which order, and the CSV it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GetAllTextChar.h"
#include "engine/log.h"
#include "engine/ui/driver.h"
#include "engine/world.h"
#include "tests/engine/temp_dir.h"

namespace {

// Checks a tool that gathers the text components under a page, keeps those containing Chinese
// characters and writes them as numbered CSV lines. Most tests call its static steps directly:
// FindAllText gathers, CsvText formats and WriteFeil stores; one test goes through the tool's
// button instead. The list behind the button is static and shared by the tool's instances, so the
// fixture clears it before and after each test. A line's number is the text's place in the
// gathered list, counted from 1, so skipped texts leave gaps in the numbering.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextExportTest : public testing::Test {
protected:
    void SetUp() override { GetAllTextChar::ids.clear(); }
    void TearDown() override {
        world.destroy_scene_objects();
        world.step(0);
        GetAllTextChar::ids.clear();
    }

    // Gives the text an object of its own under the parent. The order of these calls is the order
    // of the siblings, and so decides the numbers in the CSV.
    engine::ui::Text* text(engine::GameObject* parent, const std::string& value) {
        engine::GameObject* o = world.create("t", parent);
        auto* t = o->add_component<engine::ui::Text>();
        t->set_text(value);
        return t;
    }
    // A page root holding texts, each on an object of its own.
    engine::GameObject* page(std::initializer_list<std::string> texts) {
        engine::GameObject* root = world.create("page");
        for (const auto& t : texts) text(root, t);
        return root;
    }

    engine::LogCapture log;
    engine::World world;
    engine_test::TempDir dir;
};

// "Start" is dropped but keeps place 2, so the text after it carries 3. A text with a comma, a
// quote or a line break is put in quotes and its own quotes are doubled: 他说"好" becomes "他说""好""".
// Other texts are written bare, even with spaces and Latin letters in them.
TEST_F(TextExportTest, WritesTheChineseTextsWithTheirNumbers) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::string csv;
    } cases[] = {
        {"plain", {"开始游戏", "Start", "金币,钻石"}, "1,开始游戏\n3,\"金币,钻石\"\n"},
        {"quotes", {"他说\"好\"", "\"引号\",逗号"}, "1,\"他说\"\"好\"\"\"\n2,\"\"\"引号\"\",逗号\"\n"},
        {"line_break", {"第一行\n第二行", "x"}, "1,\"第一行\n第二行\"\n"},
        {"mixed", {"Lv.1 等级", "12345"}, "1,Lv.1 等级\n"},
        {"none", {"OK", "12", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Handle<engine::ui::Text>> list;
        engine::GameObject* root = world.create("page");
        for (const auto& t : c.texts) list.emplace_back(text(root, t));
        EXPECT_EQ(GetAllTextChar::CsvText(list), c.csv);
        const auto file = dir.path() / (std::string(c.name) + ".csv");
        ASSERT_TRUE(GetAllTextChar::WriteFeil(list, file));
        // With nothing to write the call still returns true, but it creates no file.
        EXPECT_EQ(std::filesystem::exists(file), !c.csv.empty());
        if (!c.csv.empty()) {
            EXPECT_EQ(read_file(file), c.csv);
        }
    }
}

// An empty result counts as success and leaves an earlier export untouched instead of emptying it,
// with no temporary file left beside it.
TEST_F(TextExportTest, APageWithoutChineseLeavesTheFileAsItWas) {
    const auto file = dir.path() / "uitxt.csv";
    std::ofstream(file) << "7,旧的\n";
    std::vector<engine::Handle<engine::ui::Text>> list;
    GetAllTextChar::FindAllText(page({"OK", "Cancel"}), list);
    ASSERT_TRUE(GetAllTextChar::WriteFeil(list, file));
    EXPECT_EQ(read_file(file), "7,旧的\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "uitxt.csv.tmp"));
}

// The root's own text comes first, then each child with everything below it: 根 is 1, 甲一 is 2, 甲二
// under the hidden object is 3 and 乙 is 4.
TEST_F(TextExportTest, GathersDepthFirstHiddenOnesTooAndSkipsDestroyedOnes) {
    engine::GameObject* root = world.create("root");
    root->add_component<engine::ui::Text>()->set_text("根");
    engine::GameObject* a = world.create("a", root);
    text(a, "甲一");
    engine::GameObject* hidden = world.create("hidden", a);
    hidden->set_active(false);
    engine::ui::Text* gone = text(hidden, "甲二");
    text(root, "乙");
    std::vector<engine::Handle<engine::ui::Text>> list;
    GetAllTextChar::FindAllText(root, list);
    ASSERT_EQ(list.size(), 4u);
    // Destroyed after the gathering and with no frame stepped since, so the handle must count as
    // gone at once. Its place stays in the list, which is why 乙 keeps the number 4.
    world.destroy(gone->game_object());
    EXPECT_EQ(GetAllTextChar::CsvText(list), "1,根\n2,甲一\n4,乙\n");  // no line carries 3
}

TEST_F(TextExportTest, ToolsShareOneListAndTheButtonWritesIt) {
    engine::GameObject* first = page({"商店", "Shop"});
    engine::GameObject* second = page({"英雄"});
    first->add_component<GetAllTextChar>();
    GetAllTextChar* tool = second->add_component<GetAllTextChar>();
    // The static instance is the tool added last.
    EXPECT_EQ(GetAllTextChar::inst, tool);
    world.step(1.0 / 45);
    // Both tools have gathered into the one list by now: two texts from the first page, then one
    // from the second.
    ASSERT_EQ(GetAllTextChar::ids.size(), 3u);

    const auto cwd = std::filesystem::current_path();
    // The tool writes to a relative path, so the working directory is moved to the temporary one
    // for the tap and moved back once the file has been read.
    std::filesystem::current_path(dir.path());
    engine::ui::Driver ui(world);
    ASSERT_NE(tool->button(), nullptr);
    ASSERT_TRUE(ui.tap(tool->button()->game_object()));
    world.step(1.0 / 45);
    const std::string csv = read_file(dir.path() / GetAllTextChar::kPath);
    std::filesystem::current_path(cwd);
    // The tool's own button is not one of the page's texts.
    EXPECT_EQ(csv, "1,商店\n3,英雄\n");
}

// Both ends of the range, U+4E00 and U+9FA5, are included, and Chinese punctuation is not. One
// character in the range is enough among Latin letters, while a sequence cut short counts as none.
// The last literal is written in pieces because a "b" straight after \xAD would be read as another
// hex digit.
TEST(TextExport, ChineseRange) {
    struct Case {
        const char* text;
        bool chinese;
    } cases[] = {{"\xE4\xB8\x80", true},    // U+4E00
                 {"\xE9\xBE\xA5", true},    // U+9FA5
                 {"\xE9\xBE\xA6", false},   // U+9FA6
                 {"\xE3\x80\x82", false},   // the ideographic full stop
                 {"\xEF\xBC\x8C", false},   // the full-width comma
                 {"abc", false},
                 {"\xE4\xB8", false},       // cut short
                 {"a" "\xE4\xB8\xAD" "b", true}};
    for (const Case& c : cases) EXPECT_EQ(GetAllTextChar::hasChinese(c.text), c.chinese) << c.text;
}

}  // namespace
