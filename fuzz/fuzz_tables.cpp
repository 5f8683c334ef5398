// The static data tables' JSON files over arbitrary text, loaded as start-up loads them: every table of
// the set built on one object from one folder, then the creation hooks. Input: sections of a table
// number byte (modulo the number of tables), a little-endian u16 length and that many bytes (0xFFFF: all
// that is left), each written as that table's file. Tables without a file stay empty.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/dbconfig.h"
#include "core/text/LocalLanguage.h"
#include "core/text/LocalLanguageSD.h"
#include "engine/world.h"
#include "fuzz/fuzz_util.h"

namespace {

constexpr size_t kRest = 0xFFFF;

std::vector<std::string> table_names() {
    std::vector<std::string> names = dbconfig::TableNames();
    names.push_back(LocalLanguageSD::kName);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchDir dir("tables");
    static const std::vector<std::string> names = table_names();

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ec)) std::filesystem::remove(entry, ec);
    size_t at = 0;
    while (at < size) {
        const std::string& name = names[data[at++] % names.size()];
        size_t length = 0;
        if (size - at >= 2) {
            const size_t declared = data[at] | size_t(data[at + 1]) << 8;
            at += 2;
            length = declared == kRest ? size - at : std::min(declared, size - at);
        }
        fuzz::write_file(dir / (name + ".json"), {data + at, length});
        at += length;
    }

    engine::World world;
    engine::GameObject* root = world.create(dbconfig::kTemplate);
    dbconfig::Build(*root, dir.path());

    // What the pages ask of the tables first: levels by experience, constants, texts.
    for (int exp : {-1, 0, 1, 100, 1 << 20, 0x7fffffff}) {
        AccountLvl::GetRecordByExp(exp);
        AccountLvl::GetNeedExpByLvl(exp);
    }
    for (int lvl = 0; lvl < 7; ++lvl) Ctt::sp_battle_lvlup(lvl);
    Ctt::data_version();
    LocalLanguage::L("服务器连接中...");
    return 0;
}
