/*
 * Finds the monster named by a buff removal message and destroys the buff's object below it, which
 * is recognised by its name alone.
 */
#include "battle/SkillBuff.h"

#include <string>

#include "battle/ActorModel.h"
#include "battle/scenesManager.h"
#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/world.h"

void SkillBuff::Init() { NetSession::On<::battle_buff_rmv>(&SkillBuff::OnBuffRmv); }

void SkillBuff::OnBuffRmv(NetSession*, const ::battle_buff_rmv& rmv) {
    scenesManager* scene = scenesManager::inst;
    if (!scene || !scene->alive()) {
        engine::Log::error("scenesManager.inst==null");
        return;
    }
    auto* m = scene->findEntity<scenesManager::Monster>(rmv.target_eid);
    if (!m || !m->go) return;
    ActorModel* am = m->am();
    // Without a model component or a hit point the search starts at the monster's own object. A
    // skill_sid of 12 looks for "b_12"; finding none is no error.
    engine::GameObject* point = am && am->behitPoint ? am->behitPoint.get() : m->go.get();
    if (!point) return;
    if (engine::GameObject* buff = point->find("b_" + std::to_string(rmv.skill_sid))) buff->world().destroy(buff);
}
