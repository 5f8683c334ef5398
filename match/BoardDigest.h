// A digest of the battle board as the battle's messages built it: the living entities (heroes with their
// kind, side, stars and stand position; monsters with their kind, side and hit points), both sides'
// hearts and the own SP. Two boards built by the same messages on the same frame clock have the same
// digest (monsters' walk along their paths is left out). The heroes' part is the same whatever the
// clock did; the monsters' hit points and the SP are not: a hit lands, with its SP, when its projectile
// arrives, and projectiles fly on the frame clock.
#pragma once

#include <cstdint>
#include <string>

struct BoardDigest {
    bool board = false;  // false: no battle board
    uint32_t heroes = 0, monsters = 0, stars = 0;
    int hearts_own = 0, hearts_other = 0;
    uint32_t sp = 0;
    uint64_t hash = 0;         // of every living entity's fields, in id order
    uint64_t heroes_hash = 0;  // of the living heroes' fields alone

    // The current board's digest.
    static BoardDigest Take();
    // "heroes 4, stars 6, hearts 3/2, heroes hash 0123456789abcdef; monsters 3, sp 75, hash
    // fedcba9876543210", or "no board". The part before "; " does not depend on the frame clock.
    std::string text() const;
    friend bool operator==(const BoardDigest&, const BoardDigest&) = default;
};
