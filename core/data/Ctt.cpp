/*
 * Mirrors the loaded constants into a static array, so the getters need an id but no table
 * instance.
 */
#include "core/data/Ctt.h"

#include <cmath>
#include <limits>

#include "engine/log.h"

void Ctt::Created() {
    for (const Record& r : records) {
        if (r.id < 0 || r.id >= kCount) {
            engine::Log::error(kName, ": constant id ", r.id, " is outside 0..", kCount - 1, "; left out");
            continue;
        }
        // With a repeated id the later record wins.
        ctts[r.id] = r.v;
    }
}

float Ctt::Get(int id) { return id >= 0 && id < kCount ? ctts[id] : 0.0f; }

int Ctt::GetInt(int id) {
    const float v = Get(id);
    if (std::isnan(v)) return 0;
    // Limits are tested before the cast, since converting an out-of-range float to int is
    // undefined; 2147483647.0f rounds to 2147483648, hence >=.
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // toward zero
}

int Ctt::sp_battle_lvlup(int lvl) {
    switch (lvl) {
        case 2: return spc_battle_lvlup_2();
        case 3: return spc_battle_lvlup_3();
        case 4: return spc_battle_lvlup_4();
        case 5: return spc_battle_lvlup_5();
        default: return 0;
    }
}
