/*
 * Drives a battle model: its clips, facing, star badge, HP bar, damage numbers, lightning line and
 * merge-count digits. awake() copies the prefab's settings into live fields and fills the gaps,
 * and start() gathers renderers and prepares the part that hides after attacks. From then on other
 * code calls the action methods, while update() does the continuous work: idle fallback, moving
 * the bar, stretching the line and turning. Badge and bar hang under the scene's UI node, not
 * under the model, so they are placed by hand and on_destroy() removes them.
 */
#include "battle/ActorModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "battle/CommonEff.h"
#include "battle/UIatking.h"
#include "battle/WaterColumn.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Util.h"
#include "core/data/AtypesSD.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

const engine::Shader* ActorModel::msTransparentShader = nullptr;

namespace {

constexpr const char* kAttack = "attack";
constexpr const char* kDead = "dead";
constexpr const char* kRun = "run";
constexpr const char* kIdle = "idle";

// White at a fifth of full opacity: it fades the model without tinting it.
constexpr engine::ui::Color kBlackWhite{1, 1, 1, 0.2f};

// The static pointer alone is not enough: it may still name a scene object that is no longer
// alive.
scenesManager* LiveScene() {
    scenesManager* s = scenesManager::inst;
    return s && s->alive() ? s : nullptr;
}

GameObject* SceneUIs() {
    scenesManager* s = LiveScene();
    return s ? s->SceneUIs.get() : nullptr;
}

// Bit-for-bit equality (unlike ==, tells 0 from -0).
template <typename T>
bool Same(const T& a, const T& b) {
    // The loop covers whole eight-byte words and the tail at most one four-byte word, so the size
    // must be a multiple of four. A 12-byte type takes one pass and the tail.
    static_assert(sizeof(T) % sizeof(uint32_t) == 0);
    // Eight bytes at a time in registers, then a last four (a call to memcmp costs more than the
    // comparison).
    constexpr size_t kLongs = sizeof(T) / sizeof(uint64_t);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    // Collects every differing bit; it stays 0 only when all words match, so a NaN equals another
    // NaN with the same bits.
    uint64_t diff = 0;
    for (size_t i = 0; i < kLongs; ++i) {
        uint64_t wa, wb;
        std::memcpy(&wa, pa + i * sizeof(uint64_t), sizeof wa);
        std::memcpy(&wb, pb + i * sizeof(uint64_t), sizeof wb);
        diff |= wa ^ wb;
    }
    if constexpr (sizeof(T) % sizeof(uint64_t) != 0) {
        uint32_t wa, wb;
        std::memcpy(&wa, pa + kLongs * sizeof(uint64_t), sizeof wa);
        std::memcpy(&wb, pb + kLongs * sizeof(uint64_t), sizeof wb);
        diff |= wa ^ wb;
    }
    return diff == 0;
}

// The forward direction as a rotation, the way models turn: up stays up.
void FaceAlong(GameObject* go, Vec3 dir) { go->set_rotation(Quat::look_rotation(dir)); }

}  // namespace

// ---- effect slots ----

GameObject* ActorModel::EffSlots::get(int index) const {
    if (!valid(index)) {
        engine::Log::error("ActorModel: effect slot ", index, " is outside 0..", kBehitEffSlots - 1);
        return nullptr;
    }
    return slots_[static_cast<size_t>(index)].get();
}

bool ActorModel::EffSlots::set(int index, GameObject* effect) {
    if (!valid(index)) {
        engine::Log::error("ActorModel: effect slot ", index, " is outside 0..", kBehitEffSlots - 1);
        return false;
    }
    // Only the reference is replaced; an effect already in the slot is not destroyed.
    slots_[static_cast<size_t>(index)] = effect;
    return true;
}

void ActorModel::EffSlots::destroy(int index) {
    GameObject* effect = get(index);
    if (effect) effect->world().destroy(effect);
    // For an index out of range get() has logged the error and returned null; this check then
    // keeps the reset inside the array.
    if (valid(index)) slots_[static_cast<size_t>(index)].reset();
}

void ActorModel::EffSlots::destroy_all() {
    for (auto& slot : slots_) {
        if (GameObject* effect = slot.get()) effect->world().destroy(effect);
        slot.reset();
    }
}

// ---- set-up ----

ActorModel::ActorModel(const Settings& settings) : settings_(settings) {}

ActorModel::~ActorModel() = default;

void ActorModel::awake() {
    GameObject* go = game_object();
    const Settings& s = settings_;
    owner = go;

    mBloodSliderOffset = s.mBloodSliderOffset;
    mAtkType = s.mAtkType;
    mFireTime = s.mFireTime;
    StarPosOffset5 = s.StarPosOffset5;
    mBulletSpeed = s.mBulletSpeed;
    mG = s.mG;
    HasDir = s.HasDir;
    ScaleRoot = s.ScaleRoot;
    HideLong = s.HideLong;
    AtkSpeedScaleEnable = s.AtkSpeedScaleEnable;
    mrShowMergeCount = s.mrShowMergeCount;
    matIdxShowMergeCount = s.matIdxShowMergeCount;
    mergeCountTexture2 = s.mergeCountTexture2;
    mergeCountTexture3 = s.mergeCountTexture3;
    // Null entries are dropped, so a list of nothing but nulls counts as empty and start()
    // searches the children instead.
    for (engine::Renderer* r : s.mMeshRenders)
        if (r) mMeshRenders.emplace_back(r);

    // 1. Defaults.
    mAnimation = s.mAnimation ? s.mAnimation : go->get_component<engine::Animation>();
    // The object itself stands in for a missing launch or hit point. behitPoint has to be settled
    // before mWaterPipeTargetPoint, which falls back to it.
    fireStart = s.fireStart ? s.fireStart : go;
    fireStart2 = s.fireStart2;
    behitPoint = s.behitPoint ? s.behitPoint : go;
    mWaterPipeTargetPoint = s.mWaterPipeTargetPoint ? s.mWaterPipeTargetPoint : behitPoint.get();
    // A height of 0 means "not set". TopPosOffset is derived from the result, so it comes after.
    ActorHeight = s.ActorHeight == 0 ? kDefaultActorHeight : s.ActorHeight;
    TopPosOffset = {0, ActorHeight, 0};

    // 2. Clips.
    engine::Animation* anim = mAnimation.get();
    // Without an attack clip, AtkAnimation() does nothing and ShowBloodSlider() hides one part of
    // the bar.
    if (anim && anim->has(kAttack)) {
        mAtkAniLenght = anim->length(kAttack);
        mAttackAniAS = kAttack;
    } else {
        HasAtkAni = false;
    }
    if (anim && anim->has(kDead)) mDieAniLength = anim->length(kDead);
    // The clip's own speed is kept as the base that RunAniSpeedScale() multiplies.
    if (anim && anim->has(kRun))
        mRunAniOriginSpeed = anim->speed(kRun);
    else
        HasRunAni = false;
    if (anim && anim->has(kIdle))
        anim->set_time(kIdle, 0);
    else
        HasIdleAni = false;

    // 3.
    HideLongRT = HideLong;

    // 4. HP bar, for models that walk (monsters).
    if (HasRunAni) {
        // The bar starts hidden until ShowBloodSlider(). Without a live scene there is none, and
        // every later use checks for that.
        if (GameObject* uis = SceneUIs()) {
            GameObject* bar = world().service<engine::Resources>().instantiate(kMonsterHpTemplate, uis);
            if (bar) {
                bar->set_local_position(go->local_position() + mBloodSliderOffset);
                bar->set_active(false);
                mBloodSlider = bar;
            }
        }
    }

    // 5. Digits material.
    if (engine::Renderer* r = mrShowMergeCount.get()) {
        // An index outside the renderer's materials leaves the reference empty, and
        // SetMergeCount() then returns at once.
        if (matIdxShowMergeCount >= 0 && static_cast<size_t>(matIdxShowMergeCount) < r->material_count())
            matShowMergeCount = {mrShowMergeCount, static_cast<size_t>(matIdxShowMergeCount)};
    }
    setup_done_ = true;
}

void ActorModel::start() {
    // 6. Renderers and the part that hides after attacks.
    if (mMeshRenders.empty())
        for (auto* r : game_object()->get_components_in_children<engine::SkinnedMeshRenderer>(true))
            mMeshRenders.emplace_back(r);
    for (auto& r : mMeshRenders)
        if (r) r->receive_shadows = false;

    // Puts a new node "s" between ScaleRoot and its parent. AtkAnimation() and ShowAtkHided() hide
    // and scale that node, so ScaleRoot's own active flag and scale are left alone. The animation
    // is sampled before the hierarchy changes.
    if (GameObject* root = ScaleRoot.get()) {
        if (engine::Animation* anim = mAnimation.get()) anim->sample();
        GameObject* s = world().create("s", root->parent());
        Util::IdentityLocalTransform(s);
        root->set_parent(s, true);
        ScaleRootRunTimeUse = s;
    }
}

// ---- launch points, stars, HP bar ----

GameObject* ActorModel::getFireStart() {
    // With two launch points, calls alternate: the first gives fireStart, the second fireStart2,
    // the third fireStart again. Each call advances the turn, so ask once per shot.
    if (!fireStart2) return fireStart.get();
    const bool usedFirst = curFS && curFS == fireStart;
    curFS = usedFirst ? fireStart2 : fireStart;
    return curFS.get();
}

namespace {

// The star sprite of a star count on the badge; nothing for a count that has no sprite.
void ShowStarSprite(GameObject* badge, int stars) {
    // A count of 0 or less leaves the badge's present sprite as it is. Sprites are stored from one
    // star up, so 3 stars use index 2.
    if (!badge || stars <= 0) return;
    GameMain* gm = GameMain::inst;
    if (!gm || static_cast<size_t>(stars) > gm->mAllStarsSprite.size()) {
        engine::Log::error("ActorModel: no star sprite for ", stars, " stars");
        return;
    }
    if (badge->child_count() == 0) return;
    if (auto* image = badge->child(0)->get_component<engine::ui::Image>())
        image->set_sprite(gm->mAllStarsSprite[static_cast<size_t>(stars - 1)]);
}

}  // namespace

// The badge is made once; a later call reuses it, with a new sprite and position.
void ActorModel::CreateStar(int starts) {
    if (!mStar) {
        if (GameObject* uis = SceneUIs()) mStar = world().service<engine::Resources>().instantiate(kStarsTemplate, uis);
    }
    if (GameObject* badge = mStar.get()) {
        ShowStarSprite(badge, starts);
        badge->set_local_position(game_object()->position() + StarPosOffset5);
    }
    // More stars mean a shorter hiding time after an attack: a HideLong of 0.6 becomes 0.2 at
    // three stars. It is divided from HideLong, not from the last result, so repeated calls do not
    // add up.
    if (starts > 0) HideLongRT = HideLong / static_cast<float>(starts);
}

// Without a badge this returns before the hiding time is changed too.
void ActorModel::UpdateStars(int stars) {
    GameObject* badge = mStar.get();
    if (!badge) return;
    ShowStarSprite(badge, stars);
    if (stars > 0) HideLongRT = HideLong / static_cast<float>(stars);
}

// update() moves the HP bar but not the badge, so this has to be called after the model has been
// moved.
void ActorModel::ReCalcStarPos() {
    if (GameObject* badge = mStar.get()) badge->set_local_position(game_object()->position() + StarPosOffset5);
}

void ActorModel::ShowBloodSlider() {
    GameObject* bar = mBloodSlider.get();
    if (!bar) return;
    bar->set_active(true);
    // The third child of the bar is hidden for a model without an attack clip.
    if (!HasAtkAni && bar->child_count() > 2) bar->child(2)->set_active(false);
}

// ---- transparent look ----

void ActorModel::SetMat2BlackWhite() {
    // Looked up once and shared by all models.
    if (!msTransparentShader) msTransparentShader = engine::find_shader(kTransparentShaderName);
    // Runs parallel to mMeshRenders, index by index. A null entry means that no shader was saved,
    // and SetMat2General() then leaves the shader alone.
    mOriginShader.resize(mMeshRenders.size(), nullptr);
    for (size_t i = 0; i < mMeshRenders.size(); ++i) {
        engine::Renderer* r = mMeshRenders[i].get();
        engine::Material* m = r ? r->material() : nullptr;
        if (!m) continue;
        // A second call keeps the shader from before the first.
        if (m->shader != msTransparentShader) mOriginShader[i] = m->shader;
        m->shader = msTransparentShader;
        m->color = kBlackWhite;
    }
    if (engine::Material* digits = matShowMergeCount.get()) digits->color = kBlackWhite;
}

void ActorModel::SetMat2General() {
    for (size_t i = 0; i < mMeshRenders.size(); ++i) {
        engine::Renderer* r = mMeshRenders[i].get();
        engine::Material* m = r ? r->material() : nullptr;
        if (!m) continue;
        // Models that were never made transparent have nothing saved here; for them only the
        // colour is set.
        if (i < mOriginShader.size() && mOriginShader[i]) m->shader = mOriginShader[i];
        m->color = engine::ui::Color::white();
    }
    if (engine::Material* digits = matShowMergeCount.get()) digits->color = engine::ui::Color::white();
}

// ---- clips ----

void ActorModel::AtkAnimation() {
    engine::Animation* anim = mAnimation.get();
    if (!HasAtkAni || !anim) return;
    if (AtkSpeedScaleEnable) {
        const double now = world().clock().realtime_since_startup();
        // The first attack only notes the time; there is no interval to measure yet, so the clip
        // keeps its speed.
        if (mPreAtkTime <= 0) {
            mPreAtkTime = now;
        } else {
            const double e = now - mPreAtkTime;
            // Two attacks less than 0.1 ms apart count as one: the speed and the noted time stay,
            // which also avoids dividing by almost nothing.
            if (e > 1e-4) {
                // Fits the clip into the interval since the last attack. A clip of 1 s with
                // attacks 0.5 s apart plays at double speed; with attacks 2 s apart the ratio 0.5
                // is raised to 1, so it is never slowed below normal.
                anim->set_speed(kAttack, std::max(static_cast<float>(mAtkAniLenght / e), 1.0f));
                mPreAtkTime = now;
            }
        }
    }
    // Ends whatever is playing, an earlier attack included, before the clip is played.
    anim->stop();
    anim->play(kAttack);
    if (GameObject* s = ScaleRootRunTimeUse.get()) {
        s->set_active(false);
        // HideLongRT is HideLong divided by the star count, once stars have been set.
        invoke(kShowAtkHided, HideLongRT, [this] { ShowAtkHided(); });
    }
}

void ActorModel::ShowAtkHided() {
    GameObject* s = ScaleRootRunTimeUse.get();
    if (!s) return;
    s->set_active(true);
    // The part grows back from nothing to full size over half a second.
    s->set_local_scale({0, 0, 0});
    engine::scale_to(s, 1.0f, 0.5f).set_ease(engine::Ease::Linear);
}

// Remembers the clip's index together with the Animation it was found on, since an index means
// nothing on another one. A negative result makes RunAnimation() go by name.
int ActorModel::FindRunClip(engine::Animation* anim) {
    clips_.anim = anim;
    clips_.run = anim->index_of(kRun);
    return clips_.run;
}

void ActorModel::RunAnimation() { RunAnimation(mAnimation.get()); }

// Inline: Walk runs it for every walking monster every frame.
[[gnu::always_inline]] inline void ActorModel::RunAnimation(engine::Animation* anim) {
    if (!HasRunAni || !anim) return;
    // A clip added under that name later is found by name, as always.
    const int run = RunClip(anim);
    if (run >= 0) {
        // Called every frame while walking, so a clip already playing must be left to run on.
        if (!anim->is_playing_at(run)) anim->play_at(run);
    } else if (!anim->is_playing(kRun)) {
        anim->play(kRun);
    }
}

// Always scales the speed read in awake(), so calls do not compound: 2 and then 0.5 end at half
// the original speed, not at the original.
void ActorModel::RunAniSpeedScale(float scale) {
    engine::Animation* anim = mAnimation.get();
    if (anim && mRunAniOriginSpeed != 0) anim->set_speed(kRun, mRunAniOriginSpeed * scale);
}

// With a death clip the object lives on until the clip has played out; without one, or with one of
// 0.01 s or less, it is destroyed at once. The bar is hidden in both cases.
void ActorModel::Die() {
    if (GameObject* bar = mBloodSlider.get()) bar->set_active(false);
    engine::Animation* anim = mAnimation.get();
    if (mDieAniLength > 0.01f && anim) {
        anim->play(kDead);
        invoke(kDieDestroy, mDieAniLength, [this] { world().destroy(game_object()); });
    } else {
        world().destroy(game_object());
    }
}

// ---- damage numbers ----

void ActorModel::ShowHurtText(int hurtType, int64_t hurts) {
    GameObject* uis = SceneUIs();
    if (!uis) return;
    CommonEff* ce = CommonEff::inst;
    if (!ce || !ce->alive() || ce->HurtsFont.empty()) return;
    GameObject* number = world().service<engine::Resources>().instantiate(ce->HurtsFont, uis);
    if (!number) return;
    if (number->child_count() > 0) {
        if (auto* text = number->child(0)->get_component<engine::ui::Text>()) {
            // Type 1 puts a "B" before the number, type 0 shows it plain; any other type leaves
            // the text of the prefab.
            if (hurtType == 1)
                text->set_text("B" + std::to_string(hurts));
            else if (hurtType == 0)
                text->set_text(std::to_string(hurts));
        }
    }
    number->set_local_position(game_object()->position() + Vec3{0, ActorHeight, 0});
}

// ---- lightning line ----

void ActorModel::AddLightningLineEff(ActorModel* target) {
    // One line at a time: while it exists, a request for another target is ignored.
    if (!target || !target->alive() || mLightningLineEff) return;
    const AtypesSD::Record* rec = AtypesSD::inst ? AtypesSD::inst->find(2) : nullptr;
    if (!rec || rec->eff2.empty()) return;
    GameObject* line = world().service<engine::Resources>().instantiate(rec->eff2);
    if (!line) return;
    mLightningLineTarget = target->behitPoint ? target->behitPoint.get() : target->game_object();
    mLightningLineEff = line;
    // With a life of 0 or less no timer is set; the line then stays until its target is gone,
    // DestroyLLE() is called or this model is destroyed.
    if (rec->life > 0) invoke(kDestroyLLE, rec->life, [this] { DestroyLLE(); });
    // Placed right away, so that it is not seen in its prefab pose before the next update().
    UpdateLightningLine();
}

void ActorModel::DestroyLLE() {
    if (GameObject* line = mLightningLineEff.get()) world().destroy(line);
    mLightningLineEff.reset();
    mLightningLineTarget.reset();
}

void ActorModel::UpdateLightningLine() {
    GameObject* line = mLightningLineEff.get();
    if (!line) return;
    GameObject* target = mLightningLineTarget.get();
    // The target was destroyed while the line was up, so the line goes too.
    if (!target) {
        DestroyLLE();
        return;
    }
    GameObject* from = behitPoint ? behitPoint.get() : game_object();
    // The line was created without a parent, so a world position can be set as its local one.
    line->set_local_position(from->position());
    const Vec3 v = target->position() - line->position();
    const float m = v.length();
    // Too short a distance gives no usable direction, so the line keeps its rotation. The z scale
    // is the distance itself: a target 4 units away stretches the line to 4.
    if (m > 1e-4f) FaceAlong(line, v / m);
    line->set_local_scale({1, 1, m});
}

// ---- facing ----

void ActorModel::XZFaceTo(Vec3 point) {
    // Turns at once, unlike XZBlendFaceTo(), which only sets a goal for update(). Height is
    // ignored, and a point within 0.01 units on the ground plane changes nothing.
    Vec3 d = point - game_object()->position();
    d.y = 0;
    if (d.sqr_magnitude() >= 1e-4f) FaceAlong(game_object(), d.normalized());
}

void ActorModel::XZFaceTo(const GameObject* target) {
    if (target && target->alive()) XZFaceTo(target->position());
}

void ActorModel::FaceTargetOf(Vec3 u) {
    // For nearly opposite directions the shortest rotation has no clear axis and could tip the
    // model over. Within about 8 degrees of straight back a half turn about the up axis is used
    // instead.
    const Quat target = Vec3::dot(Vec3::forward(), u) < -0.99f ? Quat::angle_axis(180, Vec3::up())
                                                               : Quat::from_to_rotation(Vec3::forward(), u);
    face_ = {true, u, target};
}

// Inline: Walk runs it for every walking monster every frame.
[[gnu::always_inline]] inline void ActorModel::BlendFaceFrom(Vec3 from, Vec3 point) {
    Vec3 d = point - from;
    d.y = 0;
    // Less than 0.001 units away on the ground plane there is no direction to trust; the earlier
    // goal stays.
    if (d.sqr_magnitude() < 1e-6f) return;
    const Vec3 u = d.normalized();
    // Walking in a straight line tends to repeat the direction, so its rotation is reused. A
    // bitwise mismatch such as 0 against -0 costs only a recomputation.
    if (!face_.valid || !Same(u, face_.dir)) FaceTargetOf(u);
    mRotTarget = face_.target;
    mHasRotTarget = true;
}

void ActorModel::XZBlendFaceTo(Vec3 point) { BlendFaceFrom(game_object()->position(), point); }

void ActorModel::Walk(GameObject* model, Vec3 p) {
    // Must come before the move: the direction runs from the old position to p.
    BlendFaceFrom(game_object()->position(), p);
    model->set_local_position(p);
    RunAnimation(mAnimation.get());
}

void ActorModel::XZBlendFaceTo(const GameObject* target) {
    if (target && target->alive()) XZBlendFaceTo(target->position());
}

// ---- merge-count digits ----

void ActorModel::SetMergeCount(int64_t mcount) {
    engine::Material* mat = matShowMergeCount.get();
    if (!mat) return;
    int64_t v = 0;
    bool picked = false;
    // Each hundred has its own texture and the offset picks the last two digits. With
    // mergeCountTexture3, 257 gives v = 57; anything above 299 shows as 299.
    if (mcount >= 200) {
        if (mergeCountTexture3) {
            if (mat->main_texture() != mergeCountTexture3) mat->set_main_texture(mergeCountTexture3);
            v = std::min<int64_t>(mcount, 299) - 200;
            picked = true;
        } else {
            // Without the third texture the count falls through to the next branch and shows as
            // 199, or as 99 if the second is missing too.
            mcount = 199;
        }
    }
    if (!picked && mcount >= 100) {
        if (mergeCountTexture2) {
            if (mat->main_texture() != mergeCountTexture2) mat->set_main_texture(mergeCountTexture2);
            v = std::min<int64_t>(mcount, 199) - 100;
        } else {
            v = 99;
        }
        picked = true;
    }
    // Only counts below 100 get here, so v stays within 0..99; negative counts show as 0.
    if (!picked) v = std::max<int64_t>(mcount, 0);
    const int units = static_cast<int>(v % 10), tens = static_cast<int>(v / 10);
    // The texture is addressed as ten columns of units and ten rows of tens, rows counted down
    // from the top: v = 57 gives the offset (0.7, 0.5).
    mat->set_main_texture_offset({static_cast<float>(units) / 10.0f, 1.0f - static_cast<float>(tens) / 10.0f});
}

// ---- per frame ----

void ActorModel::update() {
    GameObject* go = game_object();
    engine::Animation* anim = mAnimation.get();
    // Idle fills in only when no clip is playing, so it never cuts off an attack, a run or a
    // death.
    if (HasIdleAni && anim && !anim->is_playing()) anim->play(kIdle);

    if (GameObject* bar = mBloodSlider.get()) bar->set_local_position(go->local_position() + mBloodSliderOffset);

    if (mLightningLineEff) UpdateLightningLine();

    // A live face target wins over the blended goal and is followed without easing.
    if (GameObject* target = mFaceTarget.get()) {
        Vec3 d = target->position() - go->position();
        d.y = 0;
        if (d.sqr_magnitude() > 1e-5f) FaceAlong(go, d.normalized());
    } else if (mHasRotTarget) {
        // The share of the remaining turn made this frame: at 50 frames a second it is 0.1, so the
        // turn is quick at first and then slows down.
        const float t = static_cast<float>(go->world().clock().delta_time()) * 5.0f;
        const Quat now = go->rotation();
        const bool root = go->parent() == nullptr;
        const bool same_target = Same(mRotTarget, turn_.target);
        // Turning can be skipped only if goal, rotation and step are all bit for bit those of a
        // frame that changed nothing; a new goal or a rotation set from outside starts it again.
        if (root && turn_.settled && same_target && Same(now, turn_.rotation) && Same(t, turn_.t))
            return;  // the same turn as last frame, which changed nothing
        const Quat unit = same_target ? turn_.unit_target : mRotTarget.normalized();
        const Quat turned = Quat::slerp_unclamped_to_unit(now, unit, t);
        bool settled = false;
        if (root) {  // set_rotation of a root object, inline
            go->set_local_rotation(turned);
            // Settled means the stored rotation came out exactly as it was. With a parent this
            // stays false, so such a model is turned every frame.
            settled = Same(go->local_rotation(), now);
        } else {
            go->set_rotation(turned);
        }
        // Keeps the rotation from before the turn; when settled it equals the one after it, which
        // is what the next frame compares with.
        turn_ = {settled, now, mRotTarget, unit, t};
    }
}

// ---- hide and destroy ----

void ActorModel::RefreshBoardStars() {
    scenesManager* scene = LiveScene();
    UIatking* hud = UIatking::inst;
    // The scene or the HUD may already be gone or hidden when a model is disabled; there is
    // nothing to refresh then.
    if (!scene || !page::shown(hud)) return;
    for (const auto& card : hud->myHeroSlot) scene->RefreshHeroStars(UIatking::CardKind(card.get()));
}

void ActorModel::on_disable() { RefreshBoardStars(); }

// Destroys what the model created or was given outside its own hierarchy.
void ActorModel::on_destroy() {
    owner.reset();
    engine::World& w = world();
    auto gone = [&w](ObjRef& ref) {
        if (GameObject* o = ref.get()) w.destroy(o);
        ref.reset();
    };
    gone(mStar);
    gone(mBloodSlider);
    gone(mLightningLineEff);
    // Only forgotten, not destroyed: it belongs to the model at the other end of the line.
    mLightningLineTarget.reset();
    gone(mBossPrepareEffStay);
    // The reference is to the component, so its whole object is destroyed, not just the component.
    if (WaterColumn* beam = mWaterPipe.get()) w.destroy(beam->game_object());
    mWaterPipe.reset();
    behitEffs.destroy_all();
}

// ---- prefab factory ----

void ActorModel::RegisterPrefab(engine::Prefabs& prefabs) {
    namespace pf = engine::prefab;
    prefabs.register_component(
        "ActorModel", [](GameObject& node, const nlohmann::json& f, const engine::PrefabContext& ctx) {
            // Starts with the defaults of Settings, and each is passed as the fallback, so a field
            // missing from the prefab keeps its default.
            Settings s;
            s.mAtkType = pf::get_int(f, "mAtkType", s.mAtkType);
            s.mFireTime = pf::get_float(f, "mFireTime", s.mFireTime);
            s.ActorHeight = pf::get_float(f, "ActorHeight", s.ActorHeight);
            s.mBulletSpeed = pf::get_float(f, "mBulletSpeed", s.mBulletSpeed);
            s.mG = pf::get_float(f, "mG", s.mG);
            s.HasDir = pf::get_bool(f, "HasDir", s.HasDir);
            s.HideLong = pf::get_float(f, "HideLong", s.HideLong);
            s.AtkSpeedScaleEnable = pf::get_bool(f, "AtkSpeedScaleEnable", s.AtkSpeedScaleEnable);
            s.mBloodSliderOffset = pf::get_vec3(f, "mBloodSliderOffset", s.mBloodSliderOffset);
            s.StarPosOffset5 = pf::get_vec3(f, "StarPosOffset5", s.StarPosOffset5);
            // Nodes that are not found stay null; awake() replaces most of them with the object
            // itself, while fireStart2 and ScaleRoot stay optional.
            s.fireStart = ctx.find_field(f, "fireStart");
            s.fireStart2 = ctx.find_field(f, "fireStart2");
            s.behitPoint = ctx.find_field(f, "behitPoint");
            s.mWaterPipeTargetPoint = ctx.find_field(f, "mWaterPipeTargetPoint");
            s.ScaleRoot = ctx.find_field(f, "ScaleRoot");
            if (GameObject* o = ctx.find_field(f, "mrShowMergeCount"))
                s.mrShowMergeCount = o->get_component<engine::Renderer>();
            if (GameObject* o = ctx.find_field(f, "mAnimation")) s.mAnimation = o->get_component<engine::Animation>();
            for (GameObject* o : ctx.find_list(f, "mMeshRenders"))
                if (auto* r = o->get_component<engine::Renderer>()) s.mMeshRenders.push_back(r);
            s.matIdxShowMergeCount = pf::get_int(f, "matIdxShowMergeCount", s.matIdxShowMergeCount);
            const std::string t2 = pf::get_string(f, "mergeCountTexture2");
            // With no name given the texture stays null, which SetMergeCount() takes as "not
            // available".
            if (!t2.empty()) s.mergeCountTexture2 = ctx.resources.load<engine::Texture>(t2);
            const std::string t3 = pf::get_string(f, "mergeCountTexture3");
            if (!t3.empty()) s.mergeCountTexture3 = ctx.resources.load<engine::Texture>(t3);
            // The constructor takes the settings here, so every field has to be filled in before
            // this call.
            node.add_component<ActorModel>(s);
        });
}
