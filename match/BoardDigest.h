// A digest of the battle board as the battle's messages built it: the living entities (heroes with their
// kind, side, stars and stand position; monsters with their kind, side and hit points), both sides'
// hearts and the own SP. Two boards built by the same messages have the same digest, whatever the frame
// clock did between them (monsters' walk along their paths is left out).
#pragma once

#include <cstdint>
#include <string>

struct BoardDigest {
    bool board = false;  // false: no battle board
    uint32_t heroes = 0, monsters = 0, stars = 0;
    int hearts_own = 0, hearts_other = 0;
    uint32_t sp = 0;
    uint64_t hash = 0;  // of every living entity's fields, in id order

    // The current board's digest.
    static BoardDigest Take();
    // "heroes 4, monsters 3, stars 6, hearts 3/2, sp 75, hash 0123456789abcdef", or "no board".
    std::string text() const;
    friend bool operator==(const BoardDigest&, const BoardDigest&) = default;
};
