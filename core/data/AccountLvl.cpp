#include "core/data/AccountLvl.h"

#include "engine/log.h"

std::string AccountLvl::RowCheck::operator()(const Record& r) {
    if (!seen.emplace(r.lvl, r.id).second) return "duplicate level " + std::to_string(r.lvl);
    return "";
}

bool AccountLvl::Load(const std::filesystem::path& dir) {
    LvlMapExp.clear();
    bInit = false;
    return SDTable::Load(dir);
}

void AccountLvl::Init() {
    if (bInit) return;
    bInit = true;
    for (const Record& r : records) {
        // Loading refuses repeated levels; rows set in code may still repeat one: the first stays.
        if (!LvlMapExp.emplace(r.lvl, r.id).second)
            engine::Log::error(kName, ": duplicate level ", r.lvl, " (id ", r.id, ") left out of the level map");
    }
}

const AccountLvl::Record* AccountLvl::GetRecordByExp(int exp) {
    static const Record fallback{};
    if (!inst || inst->records.empty()) return &fallback;
    inst->Init();
    const Record* best = nullptr;
    const Record* lowest = nullptr;
    for (const Record& r : inst->records) {
        if (r.id <= exp && (!best || r.id > best->id)) best = &r;
        if (!lowest || r.id < lowest->id) lowest = &r;
    }
    return best ? best : lowest;
}

int AccountLvl::GetNeedExpByLvl(int lvl) {
    if (!inst || inst->records.empty()) return 0;
    inst->Init();
    const auto it = inst->LvlMapExp.find(lvl);
    return it != inst->LvlMapExp.end() ? it->second : inst->records.back().id;
}

const std::string& AccountLvl::MapOf(const Record& r, int mode) {
    static const std::string none;
    switch (mode) {
        case 0: return r.pvpmap;
        case 1: return r.pvemap;
        case 2: return r.ramap;
        case 3: return r.gpvpmap;
        default: return none;
    }
}
