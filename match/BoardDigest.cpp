/*
 * Reduces the board to counts and two hashes in one pass over the scene manager's entities. Take()
 * turns each living entity into a row of six numbers, hash_rows() sorts and folds the rows, and
 * text() prints the result. Nothing is cached, so a digest shows the board as it stood at that
 * call.
 */
#include "match/BoardDigest.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "battle/SpCollect.h"
#include "battle/scenesManager.h"

namespace {

// FNV-1a over 64-bit words.
uint64_t mix(uint64_t h, uint64_t v) {
    // Takes the word lowest byte first by shifting, so the hash does not depend on the machine's
    // byte order.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Sorts the caller's rows in place, so the order of the entity list has no effect. Without rows
// the result is the start value, not 0.
uint64_t hash_rows(std::vector<std::array<int64_t, 6>>& rows) {
    std::sort(rows.begin(), rows.end());
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& row : rows)
        for (int64_t v : row) h = mix(h, uint64_t(v));
    return h;
}

}  // namespace

BoardDigest BoardDigest::Take() {
    BoardDigest d;
    const scenesManager* sm = scenesManager::inst;
    if (!sm) return d;
    d.board = true;
    std::vector<std::array<int64_t, 6>> rows, heroes;
    for (const auto& e : sm->mAllEntities) {
        if (!e || e->death) continue;
        if (e->IsHero()) {
            const auto& h = static_cast<const scenesManager::Hero&>(*e);
            ++d.heroes;
            d.stars += uint32_t(std::max(h.stars, 0));
            // The stand cell as one number: row 1, col 2 gives 1 * 3 + 2 = 5.
            rows.push_back({int64_t(h.id), h.sid, h.teamIdx, h.stars, h.row * 3 + h.col, 0});
            heroes.push_back(rows.back());
        } else {
            const auto& m = static_cast<const scenesManager::Monster&>(*e);
            ++d.monsters;
            // -1 fills the two columns that only heroes have.
            rows.push_back({int64_t(m.id), m.sid, m.teamIdx, -1, -1, m.mCurHp()});
        }
    }
    d.hash = hash_rows(rows);
    d.heroes_hash = hash_rows(heroes);
    d.hearts_own = sm->mTeam1.life;
    d.hearts_other = sm->mTeam2.life;
    d.sp = SpCollect::CurSp();
    return d;
}

std::string BoardDigest::text() const {
    if (!board) return "no board";
    char buf[192];
    std::snprintf(buf, sizeof buf, "heroes %u, stars %u, hearts %d/%d, heroes hash %016llx; monsters %u, sp %u, hash %016llx",
                  heroes, stars, hearts_own, hearts_other, static_cast<unsigned long long>(heroes_hash), monsters, sp,
                  static_cast<unsigned long long>(hash));
    return buf;
}
