// Every asset that the shipped templates, the data tables and the code name by path is in assets/ and
// loads: textures and sprites with a size read from the file, clips with a length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StartScenes.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/TipsAlert.h"

namespace engine_test {
namespace {

using engine::Resources;
using json = nlohmann::json;
namespace fs = std::filesystem;

// Decides which resource type a path is loaded as and which measure, size or length, has to be
// above zero.
enum class Kind { Texture, Sprite, Clip };

// Template keys (of engine components, their materials and game components) that name an asset.
const std::map<std::string, Kind> kAssetKeys = {
    {"texture", Kind::Texture},          {"sprite", Kind::Sprite},
    {"clip", Kind::Clip},                {"mergeCountTexture2", Kind::Texture},
    {"mergeCountTexture3", Kind::Texture}, {"MonsterRunSound", Kind::Clip},
    {"MonsterDiedSound", Kind::Clip},
};

// A file that cannot be opened or does not hold valid JSON makes parse throw, which fails the test
// that asked for it.
json read_json(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

class AssetRefsTest : public ::testing::Test {
protected:
    // Loads path as kind; a failure names where the path came from.
    void expect_loads(const std::string& path, Kind kind, const std::string& from) {
        // The trace is added to each failure below, so a bad path can be found in the template,
        // table or code that names it.
        SCOPED_TRACE(from + ": '" + path + "'");
        switch (kind) {
            case Kind::Texture: {
                auto texture = resources.load<engine::Texture>(path);
                // ASSERT leaves only this helper, not the test that called it, so one missing
                // asset does not hide the others. It also guards the reads of size that follow.
                ASSERT_NE(texture, nullptr);
                EXPECT_GT(texture->size.x, 0);
                EXPECT_GT(texture->size.y, 0);
                break;
            }
            case Kind::Sprite: {
                auto sprite = resources.load<engine::Sprite>(path);
                ASSERT_NE(sprite, nullptr);
                EXPECT_GT(sprite->size.x, 0);
                EXPECT_GT(sprite->size.y, 0);
                break;
            }
            case Kind::Clip: {
                auto clip = resources.load<engine::AudioClip>(path);
                ASSERT_NE(clip, nullptr);
                EXPECT_GT(clip->length, 0);
                break;
            }
        }
    }

    // Every (key, path) below value whose key names an asset.
    static void collect(const json& value, std::vector<std::pair<std::string, std::string>>& out) {
        // Walks the JSON depth first. {"material": {"texture": "a"}} gives the pair ("texture",
        // "a"), since "material" is no asset key and its value is searched instead. Plain numbers
        // and strings match neither branch and end the walk.
        if (value.is_object()) {
            for (const auto& [key, v] : value.items()) {
                // An empty string means that no asset is named, so it is left out and not reported
                // as missing.
                if (v.is_string() && kAssetKeys.count(key) && !v.get<std::string>().empty())
                    out.emplace_back(key, v.get<std::string>());
                else
                    collect(v, out);
            }
        } else if (value.is_array()) {
            for (const json& v : value) collect(v, out);
        }
    }

    engine::World world;
    // Refers to a service owned by world, so world has to be declared before it.
    Resources& resources = world.service<Resources>();
};

TEST_F(AssetRefsTest, TemplatesNameOnlyShippedAssets) {
    const fs::path dir = Resources::default_root() / "prefabs";
    std::set<std::string> named;
    // Counted so that an empty folder cannot pass as a folder without faults.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ++files;
        const std::string from = fs::relative(entry.path(), dir).string();
        std::vector<std::pair<std::string, std::string>> refs;
        collect(read_json(entry.path()), refs);
        for (const auto& [key, path] : refs) {
            // at cannot throw here, because collect returns only keys that it found in the same
            // map.
            expect_loads(path, kAssetKeys.at(key), from + " " + key);
            named.insert(path);
        }
    }
    ASSERT_GT(files, 0u);
    // The walk reaches the game components' fields.
    for (const char* path : {"models/common/mergecount_2", "models/common/mergecount_3", "audio/boss_run",
                             "audio/boss_die"})
        EXPECT_TRUE(named.count(path)) << path;
}

// A merge count picks its cell as a tenth of the sheet on each axis, so every sheet is a square grid of
// 10 x 10 whole cells.
TEST_F(AssetRefsTest, DigitSheetsAreTenByTenGrids) {
    for (const char* path : {"models/common/mergecount_1", "models/common/mergecount_2", "models/common/mergecount_3"}) {
        SCOPED_TRACE(path);
        auto sheet = resources.load<engine::Texture>(path);
        ASSERT_NE(sheet, nullptr);
        // The sheet has to be square, so checking one side for whole cells below is enough.
        EXPECT_EQ(sheet->size.x, sheet->size.y);
        EXPECT_GT(sheet->size.x, 0);
        // A side of 1000 gives cells of 100, while 1024 would leave 4 over and shift the digits.
        EXPECT_EQ(static_cast<int>(sheet->size.x) % 10, 0);
    }
}

TEST_F(AssetRefsTest, TableSpriteColumnsNameShippedSprites) {
    struct Column {
        const char* table;
        const char* column;
    };
    // A new table column that holds sprite paths has to be added here by hand to be checked.
    static constexpr Column kColumns[] = {
        {"HeroSD", "icon"},    {"SkillsSD", "icon"},        {"EmojiSD", "icon"},
        {"MonsterSD", "icon"}, {"MonsterSD", "bg"},         {"MonsterSD", "bossicon"},
        {"PvplvlRewardsSD", "lvlpic"},
    };
    for (const Column& c : kColumns) {
        const json rows = read_json(Resources::default_root() / "data" / (std::string(c.table) + ".json"));
        ASSERT_TRUE(rows.is_array()) << c.table;
        size_t named = 0;
        for (const json& row : rows) {
            const auto it = row.find(c.column);
            // A row may lack the column, hold something other than a string there or leave it
            // empty; such a row names no sprite and is passed over.
            if (it == row.end() || !it->is_string() || it->get<std::string>().empty()) continue;
            ++named;
            // The row's id goes into the message, or null if the row has none.
            expect_loads(it->get<std::string>(), Kind::Sprite,
                         std::string(c.table) + "." + c.column + " of id " + row.value("id", json()).dump());
        }
        // If a column were renamed, each row would be skipped above and the loop would check
        // nothing; this makes that case fail.
        EXPECT_GT(named, 0u) << c.table << "." << c.column << " names no sprite";
    }
}

TEST_F(AssetRefsTest, SpritesTheCodeLoadsByName) {
    struct Series {
        const char* prefix;
        int count;
    };
    // The counts come from the constants of the code that uses the sprites, so raising one of them
    // without adding the files fails here.
    const Series kSeries[] = {
        {"ui/star/", StartScenes::kStarIcons},
        {"ui/lvlicon/", StartScenes::kLevelIcons},
        {"ui/dengjibg/", TipsAlert::kLevelBackgrounds},
    };
    // Numbering starts at 1 and includes the count, so a count of 3 asks for the names ending in
    // 1, 2 and 3.
    for (const Series& s : kSeries)
        for (int i = 1; i <= s.count; ++i) expect_loads(s.prefix + std::to_string(i), Kind::Sprite, "code");
    for (const char* path : {"HeroSlotType/zhiye_01", "HeroSlotType/zhiye_02", "HeroSlotType/zhiye_03"})
        expect_loads(path, Kind::Sprite, "hero card class icon");
}

}  // namespace
}  // namespace engine_test
