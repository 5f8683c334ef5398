// An old handler of message 37 (buff removal by skill); Init() is never called: the battle scene's own
// handler of 37 is the one in force.
#pragma once

#include <cstdint>

class NetSession;
struct battle_buff_rmv;
class ByteStream;

class SkillBuff {
public:
    static void Init();
    // Removes the object "b_<skill_sid>" below the hit point of the target monster's model.
    static void OnBuffRmv(NetSession* ns, const ::battle_buff_rmv& rmv);
};
