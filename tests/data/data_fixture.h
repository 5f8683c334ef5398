// Helpers of the data tests: a folder of table files written by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/temp_dir.h"

namespace data_test {

// A temporary folder to write table files into.
class TableDir {
public:
    const std::filesystem::path& path() const { return dir_.path(); }
    // Writes dir/<table>.json with the given text.
    void Write(const std::string& table, const std::string& text) const {
        std::ofstream(dir_.path() / (table + ".json"), std::ios::binary) << text;
    }

private:
    engine_test::TempDir dir_;
};

}  // namespace data_test
