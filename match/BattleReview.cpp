#include "match/BattleReview.h"

#include "engine/log.h"
#include "engine/world.h"

BattleReview* BattleReview::inst = nullptr;

void BattleReview::Create() {
    if (inst && inst->alive()) return;
    engine::World* world = engine::World::current();
    if (!world) {
        engine::Log::error("BattleReview.Create: no world");
        return;
    }
    engine::GameObject* object = world->create("BattleReview");
    world->keep_across_loads(object);
    object->add_component<BattleReview>();
}

BattleReview::~BattleReview() {
    if (inst == this) inst = nullptr;
}

void BattleReview::awake() { inst = this; }

void BattleReview::on_destroy() {
    if (inst == this) inst = nullptr;
}

void BattleReview::OnMsg(ByteStream& body, uint32_t msgid, uint32_t msgsize) {
    (void)body;
    (void)msgid;
    (void)msgsize;
    if (!recording_) return;
}
