// Traps on the monster paths and the speed and block state of the paths' unit pieces. A trap is laid
// on a side's path or thrown there by a hero; its hits show once it has landed. One manager sits on
// the battle board's object and goes with it: a throw still under way when the board goes lays nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/data/SkillsSD.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "engine/math.h"
#include "engine/object.h"

class NetSession;
class scenesManager;

class TrapMgr : public engine::Component {
public:
    static constexpr float kHurtDelay = 0.5f;    // seconds from a thrown trap's landing to its hits
    static constexpr float kTrapEffLife = 3.0f;  // seconds the landing and explosion effects stay

    struct Trap {
        engine::Handle<engine::GameObject> modelobj;
        const SkillsSD_Record* sd = nullptr;
        engine::Vec3 pos{};
        bool bdrop = false;  // landed
        Protocal::battle_trap_atk atk;
        bool bAtk = false;   // an attack waits for the landing
        bool rmved = false;  // removed by the server
    };

    // By trap entity id. Shared, so a throw still under way keeps its trap after a removal.
    std::map<uint32_t, std::shared_ptr<Trap>> msTraps;

    // The manager of the live board, or null.
    static TrapMgr* Current();
    // Registers the handlers of 64, 65, 60, 58 and 59; each does nothing while no board exists.
    static void Init();

    // Applies the pending attack of a landed trap, after 0.5 s (divided by the time scale) when delayed.
    void TryHurt(const std::shared_ptr<Trap>& trap, bool delayed);
    void Hurt(Trap& trap);
    // The model template of the skill's trap kind: "1" and "4" arg8, "2" arg7, "3" arg4, else none.
    static TemplateRef GetTrapModel(const SkillsSD_Record* sd);
    // The trap lands: its model (when its kind has one) and the landing effect at its point.
    void OnDropTrapModel(Trap& trap);

    static void OnSegmentSpeed(NetSession* ns, const battle_segment_speed& msg);     // 64
    static void OnSegmentBlock(NetSession* ns, const battle_segment_block& msg);     // 65
    static void OnTrapRemove(NetSession* ns, const Protocal::battle_trap_rmv& msg);  // 60
    static void OnTrapPlace(NetSession* ns, const Protocal::battle_trap_placement& msg);  // 58
    static void OnTrapAtk(NetSession* ns, const Protocal::battle_trap_atk& msg);     // 59

private:
    // The hero's throw of the trap after its fire time: the projectile arcs to the trap's point.
    void Throw(uint32_t hero_eid, const std::shared_ptr<Trap>& trap);
    // Stores trap under eid; a trap already there is taken off first.
    void Store(uint32_t eid, std::shared_ptr<Trap> trap);
    static void DestroyModel(Trap& trap);
};
