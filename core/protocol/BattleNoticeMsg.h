// Battle notices that the battle scene reads field by field: path segments, global monster speed,
// set distances, hits on several monsters, and hero and monster changes from skills and bosses.
// Only the layouts live here; applying them is the battle scene's work.
#pragma once

#include <cstdint>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

// 64: the speed multiplier of one unit piece of the path.
struct battle_segment_speed {
    static constexpr uint32_t id = 64;

    uint32_t which = 0;  // 0 both paths, 1 own path, any other value the other path
    uint32_t index = 0;  // unit piece 0..35
    float scale = 0.0f;

    template <typename IO>
    void io(IO& io) {
        io(which);
        io(index);
        io(scale);
    }

    friend bool operator==(const battle_segment_speed&, const battle_segment_speed&) = default;
};

// 65: blocks or frees one unit piece of the path.
struct battle_segment_block {
    static constexpr uint32_t id = 65;

    uint32_t which = 0;  // as in battle_segment_speed
    uint32_t index = 0;  // unit piece 0..35
    uint32_t flag = 0;   // not 0: blocked

    template <typename IO>
    void io(IO& io) {
        io(which);
        io(index);
        io(flag);
    }

    friend bool operator==(const battle_segment_block&, const battle_segment_block&) = default;
};

// 66: a hero turns into another kind.
struct battle_hero_transform {
    static constexpr uint32_t id = 66;

    uint32_t eid = 0;  // the hero
    uint32_t sid = 0;  // its new kind

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(sid);
    }

    friend bool operator==(const battle_hero_transform&, const battle_hero_transform&) = default;
};

// 67: two heroes change places.
struct battle_hero_swap {
    static constexpr uint32_t id = 67;

    uint32_t eid1 = 0;  // first hero
    uint32_t eid2 = 0;  // second hero

    template <typename IO>
    void io(IO& io) {
        io(eid1);
        io(eid2);
    }

    friend bool operator==(const battle_hero_swap&, const battle_hero_swap&) = default;
};

// 68: a monster summons another monster.
struct battle_monster_summon {
    static constexpr uint32_t id = 68;

    uint32_t unused = 0;  // on the wire, not used by the client
    uint32_t side = 0;    // 0 own, 1 other
    uint32_t eid = 0;     // the new monster
    uint32_t sid = 0;     // its kind
    uint32_t hp = 0;
    float speed = 0.0f;
    float dist = 0.0f;  // path distance
    uint32_t summoner_eid = 0;  // the summoning monster

    template <typename IO>
    void io(IO& io) {
        io(unused);
        io(side);
        io(eid);
        io(sid);
        io(hp);
        io(speed);
        io(dist);
        io(summoner_eid);
    }

    friend bool operator==(const battle_monster_summon&, const battle_monster_summon&) = default;
};

// 69 (own side) and 70 (other side): all monsters of one side move at `scale` for a while.
struct battle_global_movespeed {
    static constexpr uint32_t id = 69;
    static constexpr std::array<uint32_t, 1> alt_ids{70};

    float scale = 0.0f;
    uint32_t duration = 0;  // milliseconds

    template <typename IO>
    void io(IO& io) {
        io(scale);
        io(duration);
    }

    friend bool operator==(const battle_global_movespeed&, const battle_global_movespeed&) = default;
};

// 71: hits on several monsters at once.
struct battle_multi_hurt {
    static constexpr uint32_t id = 71;

    struct hit {
        uint32_t eid = 0;    // monster
        uint32_t hp = 0;     // HP after the hit
        uint32_t hurts = 0;  // damage shown
        uint32_t spAdd = 0;  // SP the kill gives

        template <typename IO>
        void io(IO& io) {
            io(eid);
            io(hp);
            io(hurts);
            io(spAdd);
        }

        friend bool operator==(const hit&, const hit&) = default;
    };

    uint32_t count = 0;
    std::vector<hit> hits;  // count hits

    template <typename IO>
    void io(IO& io) {
        proto::counted(io, count, hits, 4);
    }

    friend bool operator==(const battle_multi_hurt&, const battle_multi_hurt&) = default;
};

// 72: a boss plays its summon animation.
struct battle_boss_summon {
    static constexpr uint32_t id = 72;

    uint32_t eid = 0;  // the boss

    template <typename IO>
    void io(IO& io) {
        io(eid);
    }

    friend bool operator==(const battle_boss_summon&, const battle_boss_summon&) = default;
};

// 73: a hero is replaced by a new one on its stand position.
struct battle_hero_replace {
    static constexpr uint32_t id = 73;

    uint32_t eid = 0;  // old hero
    uint32_t new_eid = 0;
    uint32_t sid = 0;  // new kind
    uint32_t stars = 0;
    uint32_t side = 0;  // 0 own side, any other value the other side

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(new_eid);
        io(sid);
        io(stars);
        io(side);
    }

    friend bool operator==(const battle_hero_replace&, const battle_hero_replace&) = default;
};

// 74: a hero's stars change.
struct battle_hero_star_chg {
    static constexpr uint32_t id = 74;

    uint32_t eid = 0;       // the hero
    uint32_t stars = 0;     // new stars, 0: the hero leaves
    uint32_t from_eid = 0;  // the hero the change comes from

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(stars);
        io(from_eid);
    }

    friend bool operator==(const battle_hero_star_chg&, const battle_hero_star_chg&) = default;
};

// 75: a hero morphs into a new one on its own side.
struct battle_hero_morph {
    static constexpr uint32_t id = 75;

    uint32_t eid = 0;  // old hero
    uint32_t new_eid = 0;
    uint32_t sid = 0;  // new kind
    uint32_t stars = 0;

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(new_eid);
        io(sid);
        io(stars);
    }

    friend bool operator==(const battle_hero_morph&, const battle_hero_morph&) = default;
};

// 86: a monster is put at a path distance.
struct battle_monster_setdist {
    static constexpr uint32_t id = 86;

    uint32_t eid = 0;
    float dist = 0.0f;

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(dist);
    }

    friend bool operator==(const battle_monster_setdist&, const battle_monster_setdist&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_battle_notice_message(F&& f) {
    using proto::Dir;
    using proto::tag;
    TD_MESSAGE(f, battle_segment_speed, to_client);
    TD_MESSAGE(f, battle_segment_block, to_client);
    TD_MESSAGE(f, battle_hero_transform, to_client);
    TD_MESSAGE(f, battle_hero_swap, to_client);
    TD_MESSAGE(f, battle_monster_summon, to_client);
    TD_MESSAGE(f, battle_global_movespeed, to_client);
    TD_MESSAGE(f, battle_multi_hurt, to_client);
    TD_MESSAGE(f, battle_boss_summon, to_client);
    TD_MESSAGE(f, battle_hero_replace, to_client);
    TD_MESSAGE(f, battle_hero_star_chg, to_client);
    TD_MESSAGE(f, battle_hero_morph, to_client);
    TD_MESSAGE(f, battle_monster_setdist, to_client);
}
