// The drag-to-merge input (DragMerge).
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>

#include "battle/ActorModel.h"
#include "battle/DragMerge.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/SkillsSD.h"
#include "core/protocol/BattleMsg.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Ray lengths for the press that starts a drag, and for holding and releasing.
constexpr float kPressRange = 10000, kHoldRange = 1000;
constexpr float kArrawLift = 0.5f;
// A drag of 5 units gives a z scale of 2.
constexpr float kArrawUnit = 2.5f;  // drag length per unit of the arrow's forward scale
// From this star count on, CopyMerge and MergeAnyLow no longer allow a merge with another kind.
constexpr int kHighStars = 7;

// Skill types that let a hero take another kind of the same stars.
bool HasSkillType(const HeroSD_Record* sd, std::initializer_list<int> types) {
    if (!sd) return false;
    for (const SkillsSD_Record* s : sd->pskills) {
        if (!s) continue;
        for (int t : types)
            if (s->type == t) return true;
    }
    return false;
}

// The stand index a stand point's name gives ("1".."15" -> 0..14); none for any other name.
std::optional<int> StandIndex(const std::string& name) {
    int v = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    // The whole name must be a number: "3a" parses as 3 but stops before the end, so it is
    // refused.
    if (ec != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return v - 1;
}

engine::Camera* BattleCamera(engine::World& world) {
    engine::Camera* found = nullptr;
    // With several perspective cameras the last one listed wins; with none the result is null and
    // the drag input does nothing.
    for (engine::Camera* c : engine::Camera::all(world))
        if (!c->orthographic) found = c;
    return found;
}

}  // namespace

// Not symmetric: only the skills of f, the dragged hero, are consulted. Different stars never
// match, equal kind and stars always do. For two kinds at 6 stars a CopyMerge skill on f is
// enough; at 7 it is not.
bool DragMerge::CanMergeOrShiftPos(const board::Hero& f, const board::Hero& s) {
    if (f.sid == s.sid && f.stars == s.stars) return true;
    if (f.stars != s.stars) return false;
    if (f.stars < kHighStars)
        return HasSkillType(f.sd, {SkillType::SameStarCurse, SkillType::CopyMerge, SkillType::MergeAnyLow, SkillType::MergeWild});
    return HasSkillType(f.sd, {SkillType::SameStarCurse, SkillType::MergeWild});
}

// A model starts the selection and greys out the heroes that do not fit it; null ends it and
// restores the normal look.
void DragMerge::mCopyToThis(GameObject* go) {
    m_CopyToThis = go;
    if (go) BlackwhiteHeros(go);
    else ResetHerosMat();
}

// Goes from the model to its entity through mEid, and greys nothing if that does not lead to a
// hero.
void DragMerge::BlackwhiteHeros(GameObject* model) {
    const ActorModel* dragged = model ? model->get_component<ActorModel>() : nullptr;
    const board::Entity* e = dragged ? board_.entities.find(uint32_t(dragged->mEid)) : nullptr;
    const auto* f = e && e->IsHero() ? static_cast<const board::Hero*>(e) : nullptr;
    if (!f) return;
    for (const auto& e : board_.entities) {
        if (e.get() == f || !e->IsHero() || e->myteam != f->myteam || !e->go) continue;
        if (CanMergeOrShiftPos(*f, static_cast<const board::Hero&>(*e))) continue;
        if (ActorModel* am = e->am()) am->SetMat2BlackWhite();
    }
}

void DragMerge::ResetHerosMat() {
    for (const auto& e : board_.entities) {
        // Only the first team is restored, since only its heroes can be picked up and greying
        // stays within the dragged hero's team.
        if (!e->IsHero() || e->myteam != &board_.teams[0] || !e->go) continue;
        if (ActorModel* am = e->am()) am->SetMat2General();
    }
}

// Called with the current input state: a press on an own hero creates the arrow, holding stretches
// it, and release sends the request. A set mArraw is what marks a drag in progress.
void DragMerge::MakeTwoHeroSynthetize(engine::World& w) {
    if (GameMain::inst && GameMain::inst->mPlaymovie) return;
    auto& input = w.service<engine::ui::Input>();
    const bool down = input.pointer_went_down(), held = input.pointer_held(), up = input.pointer_went_up();
    // A release counts only if a drag is under way.
    if (!down && !held && !(up && mArraw)) return;
    engine::Camera* cam = BattleCamera(w);
    if (!cam) return;
    const engine::Ray ray = cam->screen_point_to_ray(input.pointer_position());
    const auto& physics = w.service<engine::Physics>();
    const engine::ui::EventSystem* events = w.find_service<engine::ui::EventSystem>();
    const bool over_ui = events && events->is_pointer_over_ui();
    engine::RaycastHit hit;
    // The own hero on the stand point a hit names, with a live model.
    auto hero_at = [this](const engine::RaycastHit& h) -> board::Hero* {
        const std::optional<int> index = StandIndex(h.name());
        board::Hero* hero = index ? board::HeroStandingAt(board_.entities, &board_.teams[0], *index) : nullptr;
        return hero && hero->go ? hero : nullptr;
    };

    if (down) {
        // A further press during a drag must not start a second arrow.
        if (mArraw) return;
        if (!over_ui && physics.raycast(ray, hit, kPressRange, GroundGridColliMask)) {
            board::Hero* hero = hero_at(hit);
            if (!hero) return;
            mCopyToThis(hero->go.get());
            if (GameObject* arraw = w.service<engine::Resources>().instantiate(kArrawTemplate)) {
                arraw->set_position(hit.position() + Vec3{0, kArrawLift, 0});
                mArraw = arraw;
            }
        }
    }
    if (held && mArraw) {
        if (physics.raycast(ray, hit, kHoldRange, GroundGridColliMask)) {
            // The dragged hero's model has gone or the selection was cleared during the drag, so
            // the arrow is dropped and the greyed heroes are restored.
            if (!m_CopyToThis) {
                w.destroy(mArraw.get());
                mArraw.reset();
                ResetHerosMat();
                return;
            }
            GameObject* arraw = mArraw.get();
            Vec3 v = hit.point - arraw->position();
            // Flattened so that the arrow stays level despite being lifted above the ground.
            v.y = 0;
            const float len = v.magnitude();
            // Too short a drag has no direction, and dividing by its length would fail; the arrow
            // keeps its last pose.
            if (len > 1e-6f) {
                arraw->set_rotation(engine::Quat::look_rotation(v / len));
                Vec3 scale = arraw->local_scale();
                scale.z = len / kArrawUnit;
                arraw->set_local_scale(scale);
            }
        }
    }
    if (up && mArraw) {
        GameObject* dragged = m_CopyToThis.get();
        if (!over_ui && dragged && physics.raycast(ray, hit, kHoldRange, GroundGridColliMask)) {
            board::Hero* target = hero_at(hit);
            const ActorModel* from = dragged->get_component<ActorModel>();
            const ActorModel* to = target ? target->go->get_component<ActorModel>() : nullptr;
            // Dropping a hero on itself or on an empty stand point sends nothing. The board does
            // not change here: the heroes are merged only when MergeAnswer gets an answer without
            // error.
            if (target && target->go.get() != dragged && from && to) {
                Protocal::battle_hero_merge_req req;
                req.from = uint32_t(from->mEid);
                req.to = uint32_t(to->mEid);
                Servers::SendMsg(req);
            }
        }
        // Runs on every release that ends a drag, whether or not a request was sent, so neither
        // grey heroes nor the arrow remain.
        mCopyToThis(nullptr);
        if (GameObject* arraw = mArraw.get()) w.destroy(arraw);
        mArraw.reset();
    }
}
