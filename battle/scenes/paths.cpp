// The monsters' movement along the two sides' paths (MonsterPaths).
#include <utility>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/scenes/common.h"
#include "battle/MonsterPaths.h"
#include "engine/animation.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Vec3;
using scenes::kMinSpeed;

namespace {

constexpr float kTargetLead = 4.0f;  // a monster walks at most this far past its last told distance

// How far ahead the movement loop asks for a monster's entity, and how much of it. (Not for its model,
// actor and clips one hop further each: alternated runs showed those hints cost more than they saved.)
constexpr size_t kAheadEntity = 12;
constexpr size_t kEntityBytes = 192;  // a monster entity: what the loop reads of it sits in its first three lines

}  // namespace

// ---------------------------------------------------------------- paths

void MonsterPaths::ResetSegments() {
    for (auto& s : mSegments1) s = path_segment{};
    for (auto& s : mSegments2) s = path_segment{};
}

void MonsterPaths::BuildPath(BoardPath& path, const Points& waypoints) {
    std::vector<Vec3> points;
    points.reserve(waypoints.size());
    for (const GoHandle& w : waypoints) points.push_back(w ? w->position() : Vec3{});
    path.Build(std::move(points));
}

void MonsterPaths::RebuildPaths() {
    BuildPath(paths_[0], waypoints1);
    BuildPath(paths_[1], waypoints2);
}

const BoardPath& MonsterPaths::CurrentPath(int side) {
    BoardPath& path = paths_[side == 0 ? 0 : 1];
    const Points& waypoints = WaypointsOf(side == 0 ? 0 : 1);
    if (path.points.size() != waypoints.size()) BuildPath(path, waypoints);
    return path;
}

const BoardPath* MonsterPaths::CachedPath(const Points& waypoints) const {
    if (&waypoints == &waypoints1) return &paths_[0];
    if (&waypoints == &waypoints2) return &paths_[1];
    return nullptr;
}

bool MonsterPaths::jisuanpath(float a, int& index, float& rest, const Points& waypoints) {
    BoardPath local;
    const BoardPath* path = CachedPath(waypoints);
    if (!path || path->points.size() != waypoints.size()) {
        BuildPath(local, waypoints);
        path = &local;
    }
    meiduanchngdu = path->lengths;
    zongLength = path->total;
    return jisuanpath(a, index, rest, *path);
}

Vec3 MonsterPaths::findPosByDistance(const Points& waypoints, float dist) {
    Vec3 pos, dir;
    findPosAndDistByDist(dist, waypoints, pos, dir);
    return pos;
}

void MonsterPaths::findPosAndDistByDist(float dist, const Points& waypoints, Vec3& pos, Vec3& dir) {
    BoardPath local;
    const BoardPath* path = CachedPath(waypoints);
    if (!path || path->points.size() != waypoints.size()) {
        BuildPath(local, waypoints);
        path = &local;
    }
    zongLength = path->total;
    PathPosDir(*path, dist, pos, dir);
}

void MonsterPaths::findPosByDist(float dist, int side, Vec3& pos, Vec3& dir) {
    findPosAndDistByDist(dist, side == 0 ? waypoints1 : waypoints2, pos, dir);
}

void MonsterPaths::findPosAndDirByDist(float dist, const board::Hero& hero, Vec3& pos, Vec3& dir) {
    findPosByDist(dist, hero.teamIdx == 0 ? 0 : 1, pos, dir);
}

// ---------------------------------------------------------------- movement

void MonsterPaths::UpdateMonsterPosition(float dt) {
    for (int side = 0; side < 2; ++side) CurrentPath(side);
    const auto first = entities_.begin();
    const size_t count = entities_.size();
    const auto move = [&](size_t i) __attribute__((always_inline)) {
        const auto& e = first[std::ptrdiff_t(i)];
        if (!e->IsMonster()) return;
        auto* m = static_cast<board::Monster*>(e.get());
        m->stayTime -= dt;
        if (m->stayTime > 0) return;
        if (!(m->mSpeed >= kMinSpeed)) return;
        const int side = m->teamIdx == 0 ? 0 : 1;
        const auto& segments = side == 0 ? mSegments1 : mSegments2;
        const BoardPath& path = paths_[size_t(side)];
        const float g = SceneStateMgr::mGlobalMoveSpeedScale[size_t(side)];
        if (m->pathdist > m->mTargetdist + kTargetLead || m->pathdist > path.total) return;
        GameObject* model = m->go.get();
        if (!model) return;
        float s = 1;
        // The unit piece of the whole-number distance (truncated toward zero) when it is 0..35.
        if (m->pathdist > -1.0f && m->pathdist < float(path_segment_max)) {
            const path_segment& seg = segments[size_t(int(m->pathdist))];
            if (seg.block) return;
            s = seg.mspeedScale;
        }
        m->pathdist += g * (s * (dt * (m->mSpeed * (m->mSpeedOffset + 1))));
        Vec3 p, dir;
        path.PosDir(m->pathdist, p, dir);
        if (ActorModel* am = m->am())
            am->Walk(model, p);
        else
            model->set_local_position(p);
    };
    // The entities are scattered over the heap: ask for the one a few steps ahead, so that it has arrived
    // when its turn comes. The last few have none ahead and go without the hint (and its test).
    const size_t hinted = count > kAheadEntity ? count - kAheadEntity : 0;
    size_t i = 0;
    for (; i < hinted; ++i) {
        engine::prefetch_bytes(first[std::ptrdiff_t(i + kAheadEntity)].get(), kEntityBytes);
        move(i);
    }
    for (; i < count; ++i) move(i);
}
