// Every picture that a template or the game's code names is in the assets folder: a name without its
// picture draws nothing where a widget should be. Templates name theirs in their components' texture and
// sprite fields; the code names its pictures as string literals "ui/...", a literal ending in "/" being a
// folder of numbered pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "td_build_paths.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TD_SOURCE_DIR;

// Literals of the code that look like picture names and are not.
const std::map<std::string, std::string> kNotPictures = {
    {"ui/grey", "the shader of the grey material"},
};

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The texture and sprite paths a template's components name, and where.
void template_pictures(const nlohmann::json& node, const std::string& where, std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (value.is_string() && (key == "texture" || key == "sprite" || key.starts_with("mergeCountTexture"))) {
                if (!value.get<std::string>().empty()) out.emplace(value.get<std::string>(), where);
            } else {
                template_pictures(value, where, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& value : node) template_pictures(value, where, out);
    }
}

class NamedPictures : public testing::Test {
protected:
    bool exists(const std::string& path) { return resources().load<engine::Sprite>(path) != nullptr; }
    // A folder of pictures: at least one loads.
    bool folder_has_pictures(const std::string& folder) {
        const fs::path dir = resources().root() / folder;
        if (!fs::is_directory(dir)) return false;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && exists(folder + entry.path().stem().string())) return true;
        return false;
    }
    engine::Resources& resources() { return world.service<engine::Resources>(); }

    engine::World world;
};

TEST_F(NamedPictures, EveryPictureATemplateNamesExists) {
    std::map<std::string, std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(resources().root() / "prefabs"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            template_pictures(nlohmann::json::parse(read(entry.path())), entry.path().filename().string(), named);
    ASSERT_FALSE(named.empty());
    std::string missing;
    for (const auto& [path, where] : named)
        if (!exists(path)) missing += " " + path + " (" + where + ")";
    EXPECT_EQ(missing, "");
}

TEST_F(NamedPictures, EveryPictureTheCodeNamesExists) {
    const std::regex literal("\"(ui/[A-Za-z0-9_/-]+)\"");
    std::map<std::string, std::string> named;
    for (const char* folder : {"app", "battle", "core", "heroes", "match", "progression", "shop", "social", "ui"})
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = read(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                named.emplace((*m)[1].str(), fs::relative(entry.path(), kSource).string());
        }
    ASSERT_FALSE(named.empty());
    std::string missing;
    for (const auto& [path, where] : named) {
        if (kNotPictures.contains(path)) continue;
        const bool found = path.ends_with('/') ? folder_has_pictures(path) : exists(path);
        if (!found) missing += " " + path + " (" + where + ")";
    }
    EXPECT_EQ(missing, "");
}

}  // namespace
