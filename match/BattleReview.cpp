#include "match/BattleReview.h"

#include "core/net/NetSession.h"
#include "engine/log.h"
#include "engine/world.h"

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
    clear_inst();
    if (!inst) NetSession::mFrameTap = nullptr;
}

void BattleReview::awake() {
    engine::SingleInstance<BattleReview>::awake();
    NetSession::mFrameTap = [](ByteStream& body, uint32_t msgid, uint32_t msgsize) {
        if (BattleReview* review = inst; review && review->alive()) review->OnMsg(body, msgid, msgsize);
    };
}

void BattleReview::on_destroy() { clear_inst(); }

void BattleReview::OnMsg(ByteStream& body, uint32_t msgid, uint32_t msgsize) {
    (void)body;
    (void)msgid;
    (void)msgsize;
    if (!recording_) return;
}

void BattleReview::StopReview() {
    stop_all_routines();
    engine::Log::info("BattleReview: stop review");
}

void BattleReview::BeginRecord(int serverId) {
    (void)serverId;
    recording_ = true;
    engine::Log::info("BattleReview: record begins");
}

std::filesystem::path BattleReview::ReplayDir() {
    engine::World* world = engine::World::current();
    if (!world || world->prefs().file().empty()) return {};
    return world->prefs().file().parent_path() / "b_review";
}

void BattleReview::DeleteAll() {
    const std::filesystem::path dir = ReplayDir();
    if (dir.empty()) return;
    for (const std::filesystem::path& folder : {dir, dir / "cache"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::error_code ignored;
            if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
        }
    }
    engine::Log::info("BattleReview: replays deleted");
}

std::string BattleReview::SaveRecord(uint64_t pid, uint32_t fight_times) {
    const bool was = recording_;
    recording_ = false;
    if (!was || ReplayDir().empty()) return {};
    engine::Log::info("BattleReview: recording of ", pid, "_", fight_times, " ends; no replay file is kept yet");
    return {};
}
