// What the stand-in's services share: reading a data table into rows, finding a row by id, and an
// account's hero record (made at level 1 without cards when the account has not the hero yet).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dbtable.h"
#include "engine/log.h"
#include "server/Accounts.h"

namespace server::tables {

// Reads Table's rows from dir; a missing or unreadable table leaves none and logs `why` after its name.
template <typename Table>
void load(const std::filesystem::path& dir, std::vector<typename Table::Record>& out, std::string_view why) {
    if (!dbdata::LoadRecords<Table>(dir / (std::string(Table::kName) + ".json"), out))
        engine::Log::info("no ", Table::kName, why);
}

template <typename Record>
const Record* row(const std::vector<Record>& rows, int64_t id) {
    for (const auto& r : rows)
        if (int64_t(r.id) == id) return &r;
    return nullptr;
}

inline Protocal::hero_pd& hero_of(Account& a, uint32_t sid) {
    for (auto& h : a.heros)
        if (h.sid == sid) return h;
    return a.heros.emplace_back(Protocal::hero_pd{sid, 1, 0});
}

}  // namespace server::tables
