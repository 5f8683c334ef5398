// Battle requests (summon, level-up, merge, emote, quick phrase), their answers, and the notices
// the battle server streams during a battle: monsters, attacks, buffs, SP, bosses, rounds, traps
// and the master tournament's clock and scores.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

namespace Protocal {

inline constexpr uint32_t battle_boss_doskill_prepare_id = 56;  // the warning before a boss skill (55)

// Summon a random hero of the deck; sent without a body.
struct battle_rand_hero_req : proto::Request<battle_rand_hero_req> {
    static constexpr uint32_t id = 32;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const battle_rand_hero_req&, const battle_rand_hero_req&) = default;

    struct res {
        static constexpr uint32_t id = 33;

        proto::Lead lead;
        uint32_t error = 0;
        uint64_t pid = 0;  // the player who summoned
        uint32_t sid = 0;  // hero kind
        uint32_t eid = 0;  // new entity id
        uint32_t row = 0;  // stand position, row 0-4
        uint32_t col = 0;  // column 0-2
        uint32_t sp = 0;   // the summoner's SP after paying
        uint32_t rand_hero_spneed = 0;  // cost of the next summon

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(pid);
            io(sid);
            io(eid);
            io(row);
            io(col);
            io(sp);
            io(rand_hero_spneed);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// Level up one hero kind for the rest of the battle; answered on 43.
struct battle_hero_lvlup_req : proto::Request<battle_hero_lvlup_req> {
    static constexpr uint32_t id = 41;

    proto::Lead lead;
    uint32_t hero_sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(hero_sid);
    }

    friend bool operator==(const battle_hero_lvlup_req&, const battle_hero_lvlup_req&) = default;

    struct res {
        static constexpr uint32_t id = 43;

        proto::Lead lead;
        uint32_t error = 0;
        uint32_t hero_sid = 0;
        uint32_t lvl = 0;  // the kind's new in-battle level, 5 = maximum
        uint32_t sp = 0;   // the requester's SP after paying
        uint32_t who = 0;  // 1 the own side leveled up, 0 the other side

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(hero_sid);
            io(lvl);
            io(sp);
            io(who);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// Merge the dragged hero into the one it is dropped on.
struct battle_hero_merge_req : proto::Request<battle_hero_merge_req> {
    static constexpr uint32_t id = 46;

    proto::Lead lead;
    uint32_t from = 0;  // entity id of the dragged hero
    uint32_t to = 0;    // entity id of the hero it is dropped on

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(from);
        io(to);
    }

    friend bool operator==(const battle_hero_merge_req&, const battle_hero_merge_req&) = default;

    struct res {
        static constexpr uint32_t id = 47;

        proto::Lead lead;
        uint32_t error = 0;
        uint64_t pid = 0;  // the side's player
        uint32_t sid = 0;  // kind of the new hero
        uint32_t eid = 0;  // its entity id
        uint32_t row = 0;
        uint32_t col = 0;
        uint32_t stars = 0;
        uint32_t from = 0;  // the two merged heroes, removed
        uint32_t to = 0;
        uint32_t mcount = 0;           // the new merge count
        uint32_t mcount_hero_sid = 0;  // the deck kind whose merge count changes

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(pid);
            io(sid);
            io(eid);
            io(row);
            io(col);
            io(stars);
            io(from);
            io(to);
            io(mcount);
            io(mcount_hero_sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// A monster enters both paths.
struct battle_monster_enter {
    static constexpr uint32_t id = 25;

    proto::Lead lead;
    uint32_t eid = 0;    // monster on the own path, 0 none
    uint32_t eid_o = 0;  // monster on the other path, 0 none
    uint32_t sid = 0;    // monster kind, the same on both sides
    uint32_t hp = 0;
    float mspeed = 0.0f;
    uint8_t boss_cd = 0;  // one raw byte; not used

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(eid);
        io(eid_o);
        io(sid);
        io(hp);
        io(mspeed);
        io(boss_cd);
    }

    friend bool operator==(const battle_monster_enter&, const battle_monster_enter&) = default;
};

// Where the server has the monsters.
struct battle_monster_sync_pos {
    static constexpr uint32_t id = 26;

    struct monster {
        uint32_t eid = 0;
        uint32_t idist = 0;  // path distance x 100

        // Whole path units: the hundredths are cut off, not rounded.
        float dist() const { return static_cast<float>(idist / 100); }

        template <typename IO>
        void io(IO& io) {
            io(eid);
            io(idist);
        }

        friend bool operator==(const monster&, const monster&) = default;
    };

    proto::Lead lead;
    std::vector<monster> monsters;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(monsters);
    }

    friend bool operator==(const battle_monster_sync_pos&, const battle_monster_sync_pos&) = default;
};

// A monster reached the end of its path.
struct battle_monster_toend {
    static constexpr uint32_t id = 29;

    proto::Lead lead;
    uint32_t eid = 0;
    uint32_t lifec = 0;  // lives left to its side

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(eid);
        io(lifec);
    }

    friend bool operator==(const battle_monster_toend&, const battle_monster_toend&) = default;
};

// An attack and its hits.
struct battle_atk {
    static constexpr uint32_t id = 35;

    struct hurt {
        uint32_t eid = 0;    // the monster hit
        uint32_t hp = 0;     // its HP after the hit; 0 = killed
        uint32_t hurts = 0;  // damage shown
        uint32_t atype = 0;  // attack type
        uint32_t et_arg1 = 0;  // only for atype 11 (knock-back): the new path distance x 100
        uint32_t spAdd = 0;    // only when killed or atype 14: SP this hit gives

        bool has_et_arg1() const { return atype == 11; }
        bool has_spAdd() const { return hp == 0 || atype == 14; }

        template <typename IO>
        void io(IO& io) {
            io(eid);
            io(hp);
            io(hurts);
            io(atype);
            if (has_et_arg1()) io(et_arg1);
            if (has_spAdd()) io(spAdd);
        }

        friend bool operator==(const hurt&, const hurt&) = default;
    };

    proto::Lead lead;
    uint32_t atker = 0;  // attacking hero's entity id
    uint32_t hurtType = 0;
    uint32_t hurtc = 0;
    std::vector<hurt> hits;  // hurtc hits
    uint32_t sp = 0;     // only when a hit carried spAdd
    bool hassp = false;  // not on the wire: set by reading when a hit carried spAdd

    template <typename IO>
    void io(IO& io) {
        if constexpr (IO::reading) hassp = false;
        io(lead);
        io(atker);
        io(hurtType);
        proto::counted(io, hurtc, hits, 4);
        const bool carried = std::any_of(hits.begin(), hits.end(), [](const hurt& h) { return h.has_spAdd(); });
        if constexpr (IO::reading) hassp = carried;
        if (carried) io(sp);
    }

    friend bool operator==(const battle_atk&, const battle_atk&) = default;
};

// A lasting hit effect ends.
struct battle_atype_rmv {
    static constexpr uint32_t id = 37;

    proto::Lead lead;
    uint32_t caster_eid = 0;
    uint32_t atype = 0;  // attack type whose lasting hit effect ends
    uint32_t target_eid = 0;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(caster_eid);
        io(atype);
        io(target_eid);
    }

    friend bool operator==(const battle_atype_rmv&, const battle_atype_rmv&) = default;
};

// Damage or healing of a buff.
struct battle_buff_hp {
    static constexpr uint32_t id = 38;

    proto::Lead lead;
    uint32_t eid = 0;
    uint32_t type = 0;
    uint32_t hp = 0;     // HP after the tick
    uint32_t hurts = 0;  // amount shown
    uint32_t sp = 0;     // only when hp is 0
    uint32_t spAdd = 0;  // only when hp is 0

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(eid);
        io(type);
        io(hp);
        io(hurts);
        if (hp != 0) return;
        io(sp);
        io(spAdd);
    }

    friend bool operator==(const battle_buff_hp&, const battle_buff_hp&) = default;
};

// A monster's speed changes.
struct battle_monster_movespeed_chg_nt {
    static constexpr uint32_t id = 39;

    proto::Lead lead;
    uint32_t eid = 0;
    float speed = 0.0f;  // 0 = frozen

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(eid);
        io(speed);
    }

    friend bool operator==(const battle_monster_movespeed_chg_nt&, const battle_monster_movespeed_chg_nt&) = default;
};

// SP gained from a hero.
struct battle_sp_add_nt {
    static constexpr uint32_t id = 40;

    proto::Lead lead;
    uint32_t from_eid = 0;  // hero the SP comes from
    uint32_t number = 0;    // SP gained
    uint32_t sp = 0;        // SP now

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(from_eid);
        io(number);
        io(sp);
    }

    friend bool operator==(const battle_sp_add_nt&, const battle_sp_add_nt&) = default;
};

// A boss skill (55), and the same body as its warning (56).
struct battle_boss_doskill {
    static constexpr std::array<uint32_t, 1> alt_ids{56};
    static constexpr uint32_t id = 55;

    uint32_t monster_eid = 0;  // the boss
    uint32_t skillid = 0;
    uint32_t target_eid = 0;   // the hero aimed at
    uint32_t type = 0;         // 0 fireball, 1 silence
    uint32_t sufu_time_m = 0;  // only for type 1: milliseconds the silence lasts

    template <typename IO>
    void io(IO& io) {
        io(monster_eid);
        io(skillid);
        io(target_eid);
        io(type);
        if (type == 1) io(sufu_time_m);
    }

    friend bool operator==(const battle_boss_doskill&, const battle_boss_doskill&) = default;
};

// A round starts.
struct battle_start_round_nt {
    static constexpr uint32_t id = 57;

    uint32_t rounds = 0;
    uint32_t pvepoints = 0;  // co-op points

    template <typename IO>
    void io(IO& io) {
        io(rounds);
        io(pvepoints);
    }

    friend bool operator==(const battle_start_round_nt&, const battle_start_round_nt&) = default;
};

// A trap is placed on a path piece.
struct battle_trap_placement {
    static constexpr uint32_t id = 58;

    uint32_t eid = 0;       // trap
    uint32_t hero_eid = 0;  // hero that placed it (0 or 1: a side)
    uint32_t skillid = 0;
    uint32_t segmentIdx = 0;  // path piece 0-35

    template <typename IO>
    void io(IO& io) {
        io(eid);
        io(hero_eid);
        io(skillid);
        io(segmentIdx);
    }

    friend bool operator==(const battle_trap_placement&, const battle_trap_placement&) = default;
};

// A trap hits monsters.
struct battle_trap_atk {
    static constexpr uint32_t id = 59;

    struct behit {
        uint32_t eid = 0;
        uint32_t hp = 0;     // HP after the hit
        uint32_t spAdd = 0;  // only when hp is 0

        template <typename IO>
        void io(IO& io) {
            io(eid);
            io(hp);
            if (hp == 0) io(spAdd);
        }

        friend bool operator==(const behit&, const behit&) = default;
    };

    uint32_t eid = 0;    // trap
    uint32_t hurts = 0;  // damage shown
    uint32_t bnum = 0;
    std::vector<behit> behits;  // bnum hits
    uint32_t sp = 0;            // always present
    uint32_t hurtType = 0;
    bool hassp = false;  // not on the wire: set by reading when a hit carried spAdd

    template <typename IO>
    void io(IO& io) {
        if constexpr (IO::reading) hassp = false;
        io(eid);
        io(hurts);
        proto::counted(io, bnum, behits, 2);
        if constexpr (IO::reading) {
            hassp = std::any_of(behits.begin(), behits.end(), [](const behit& b) { return b.hp == 0; });
        }
        io(sp);
        io(hurtType);
    }

    friend bool operator==(const battle_trap_atk&, const battle_trap_atk&) = default;
};

// A trap is removed.
struct battle_trap_rmv {
    static constexpr uint32_t id = 60;

    uint32_t eid = 0;

    template <typename IO>
    void io(IO& io) {
        io(eid);
    }

    friend bool operator==(const battle_trap_rmv&, const battle_trap_rmv&) = default;
};

// A boss changes the stars of heroes.
struct battle_boss_chg_star {
    static constexpr uint32_t id = 76;

    struct hero {
        uint32_t hero_eid = 0;
        uint32_t hero_stars = 0;  // new stars, 0 = the hero leaves

        template <typename IO>
        void io(IO& io) {
            io(hero_eid);
            io(hero_stars);
        }

        friend bool operator==(const hero&, const hero&) = default;
    };

    uint32_t boss_eid = 0;
    std::vector<hero> heros;

    template <typename IO>
    void io(IO& io) {
        io(boss_eid);
        io(heros);
    }

    friend bool operator==(const battle_boss_chg_star&, const battle_boss_chg_star&) = default;
};

// A boss replaces heroes by others on new stand positions.
struct battle_boss_chg_hero_and_pos {
    static constexpr uint32_t id = 78;

    struct hero {
        uint32_t from_eid = 0;  // hero replaced
        uint32_t new_eid = 0;
        uint32_t new_stars = 0;
        uint32_t new_sid = 0;
        uint32_t new_spos_r = 0;  // its stand position
        uint32_t new_spos_c = 0;

        template <typename IO>
        void io(IO& io) {
            io(from_eid);
            io(new_eid);
            io(new_stars);
            io(new_sid);
            io(new_spos_r);
            io(new_spos_c);
        }

        friend bool operator==(const hero&, const hero&) = default;
    };

    uint32_t boss_eid = 0;
    std::vector<hero> heros;

    template <typename IO>
    void io(IO& io) {
        io(boss_eid);
        io(heros);
    }

    friend bool operator==(const battle_boss_chg_hero_and_pos&, const battle_boss_chg_hero_and_pos&) = default;
};

// A boss attacks heroes. Each target is six values on the wire; only the sixth, the hero's
// entity id, is kept. The five before it are dropped on reading and written as 0.
struct battle_boss_atk {
    static constexpr uint32_t id = 85;
    static constexpr size_t values_per_target = 6;

    uint32_t boss_eid = 0;
    std::vector<uint32_t> targets;

    template <typename IO>
    void io(IO& io) {
        io(boss_eid);
        if constexpr (IO::reading) {
            const uint32_t n = io.count(values_per_target);
            targets.assign(n, 0);
            for (auto& t : targets) {
                uint32_t skipped = 0;
                for (size_t i = 0; i + 1 < values_per_target; ++i) io(skipped);
                io(t);
            }
        } else {
            io(static_cast<uint32_t>(targets.size()));
            for (const auto t : targets) {
                for (size_t i = 0; i + 1 < values_per_target; ++i) io(uint32_t{0});
                io(t);
            }
        }
    }

    friend bool operator==(const battle_boss_atk&, const battle_boss_atk&) = default;
};

}  // namespace Protocal

// A buff begins (no handler: frames of 36 are dropped).
struct battle_buff_add {
    static constexpr uint32_t id = 36;

    proto::Lead lead;
    uint32_t caster_eid = 0;
    uint32_t skill_sid = 0;
    uint32_t target_eid = 0;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(caster_eid);
        io(skill_sid);
        io(target_eid);
    }

    friend bool operator==(const battle_buff_add&, const battle_buff_add&) = default;
};

// A buff ends: the body of 37 read with buff names; the client reads 37 as Protocal::battle_atype_rmv.
struct battle_buff_rmv {
    static constexpr uint32_t id = 37;

    proto::Lead lead;
    uint32_t caster_eid = 0;
    uint32_t skill_sid = 0;
    uint32_t target_eid = 0;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(caster_eid);
        io(skill_sid);
        io(target_eid);
    }

    friend bool operator==(const battle_buff_rmv&, const battle_buff_rmv&) = default;
};

// Show an emote to the other player.
struct battle_emoji_req : proto::Request<battle_emoji_req> {
    static constexpr uint32_t id = 79;

    uint32_t emoji_sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(emoji_sid);
    }

    friend bool operator==(const battle_emoji_req&, const battle_emoji_req&) = default;

    struct res {
        static constexpr uint32_t id = 80;

        uint32_t error = 0;
        uint32_t emoji_sid = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(emoji_sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };

    // The other player's emote.
    struct nt {
        static constexpr uint32_t id = 81;

        uint32_t emoji_sid = 0;

        template <typename IO>
        void io(IO& io) {
            io(emoji_sid);
        }

        friend bool operator==(const nt&, const nt&) = default;
    };
};

// Send a quick phrase to the other player.
struct battle_conv_req : proto::Request<battle_conv_req> {
    static constexpr uint32_t id = 95;

    std::string content;

    template <typename IO>
    void io(IO& io) {
        io(content);
    }

    friend bool operator==(const battle_conv_req&, const battle_conv_req&) = default;

    struct res {
        static constexpr uint32_t id = 96;

        uint32_t error = 0;
        std::string content;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(content);
        }

        friend bool operator==(const res&, const res&) = default;
    };

    // The other player's quick phrase.
    struct nt {
        static constexpr uint32_t id = 97;

        std::string content;

        template <typename IO>
        void io(IO& io) {
            io(content);
        }

        friend bool operator==(const nt&, const nt&) = default;
    };
};

// A boss is coming.
struct battle_boss_warning_nt {
    static constexpr uint32_t id = 82;

    uint32_t boss_sid = 0;  // kind of the coming boss
    uint32_t cd = 0;        // countdown; in co-op the boss's round

    template <typename IO>
    void io(IO& io) {
        io(boss_sid);
        io(cd);
    }

    friend bool operator==(const battle_boss_warning_nt&, const battle_boss_warning_nt&) = default;
};

// Seconds left in a master-tournament battle.
struct battle_great_pvp_rtime {
    static constexpr uint32_t id = 87;

    uint32_t cd = 0;

    template <typename IO>
    void io(IO& io) {
        io(cd);
    }

    friend bool operator==(const battle_great_pvp_rtime&, const battle_great_pvp_rtime&) = default;
};

// The own master-tournament score.
struct battle_great_pvp_records_self {
    static constexpr uint32_t id = 90;

    uint32_t score = 0;

    template <typename IO>
    void io(IO& io) {
        io(score);
    }

    friend bool operator==(const battle_great_pvp_records_self&, const battle_great_pvp_records_self&) = default;
};

// The other player's master-tournament score.
struct battle_great_pvp_records_other {
    static constexpr uint32_t id = 91;

    uint32_t score = 0;

    template <typename IO>
    void io(IO& io) {
        io(score);
    }

    friend bool operator==(const battle_great_pvp_records_other&, const battle_great_pvp_records_other&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_battle_message(F&& f) {
    using proto::Dir;
    using proto::tag;
    TD_MESSAGE(f, Protocal::battle_rand_hero_req, to_server);
    TD_MESSAGE(f, Protocal::battle_rand_hero_req::res, to_client);
    TD_MESSAGE(f, Protocal::battle_hero_lvlup_req, to_server);
    TD_MESSAGE(f, Protocal::battle_hero_lvlup_req::res, to_client);
    TD_MESSAGE(f, Protocal::battle_hero_merge_req, to_server);
    TD_MESSAGE(f, Protocal::battle_hero_merge_req::res, to_client);
    TD_MESSAGE(f, battle_emoji_req, to_server);
    TD_MESSAGE(f, battle_emoji_req::res, to_client);
    TD_MESSAGE(f, battle_conv_req, to_server);
    TD_MESSAGE(f, battle_conv_req::res, to_client);
    TD_MESSAGE(f, Protocal::battle_monster_enter, to_client);
    TD_MESSAGE(f, Protocal::battle_monster_sync_pos, to_client);
    TD_MESSAGE(f, Protocal::battle_monster_toend, to_client);
    TD_MESSAGE(f, Protocal::battle_atk, to_client);
    TD_MESSAGE(f, battle_buff_add, to_client);
    TD_MESSAGE(f, Protocal::battle_atype_rmv, to_client);
    TD_MESSAGE(f, Protocal::battle_buff_hp, to_client);
    TD_MESSAGE(f, Protocal::battle_monster_movespeed_chg_nt, to_client);
    TD_MESSAGE(f, Protocal::battle_sp_add_nt, to_client);
    TD_MESSAGE(f, Protocal::battle_boss_doskill, to_client);
    TD_MESSAGE(f, Protocal::battle_start_round_nt, to_client);
    TD_MESSAGE(f, Protocal::battle_trap_placement, to_client);
    TD_MESSAGE(f, Protocal::battle_trap_atk, to_client);
    TD_MESSAGE(f, Protocal::battle_trap_rmv, to_client);
    TD_MESSAGE(f, Protocal::battle_boss_chg_star, to_client);
    TD_MESSAGE(f, Protocal::battle_boss_chg_hero_and_pos, to_client);
    TD_MESSAGE(f, battle_emoji_req::nt, to_client);
    TD_MESSAGE(f, battle_boss_warning_nt, to_client);
    TD_MESSAGE(f, Protocal::battle_boss_atk, to_client);
    TD_MESSAGE(f, battle_great_pvp_rtime, to_client);
    TD_MESSAGE(f, battle_great_pvp_records_self, to_client);
    TD_MESSAGE(f, battle_great_pvp_records_other, to_client);
    TD_MESSAGE(f, battle_conv_req::nt, to_client);
}
