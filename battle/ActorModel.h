// The component on every hero and monster model of the battle board: clips, facing, HP bar, star badge,
// damage numbers, merge-count digits, lightning line, transparent look and the effects attached to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace engine {
class Prefabs;
}

class WaterColumn;

class ActorModel : public engine::Component {
public:
    using ObjRef = engine::Handle<engine::GameObject>;
    using TextureRef = std::shared_ptr<const engine::Texture>;

    static constexpr int kBehitEffSlots = 60;
    static constexpr float kDefaultActorHeight = 1.3f;

    // The effect slots, by attack type. An index outside 0..59 is refused (logged): reads give nothing,
    // writes change nothing.
    class EffSlots {
    public:
        static constexpr int size() { return kBehitEffSlots; }
        static bool valid(int index) { return index >= 0 && index < kBehitEffSlots; }
        // The live effect of the slot, or null (also for a refused index).
        engine::GameObject* get(int index) const;
        // Whether the slot holds no live effect; true for a refused index.
        bool empty(int index) const { return get(index) == nullptr; }
        // Puts effect into the slot (null empties it); false for a refused index.
        bool set(int index, engine::GameObject* effect);
        // Destroys the slot's effect and empties the slot.
        void destroy(int index);
        // Destroys every effect.
        void destroy_all();

    private:
        std::array<ObjRef, kBehitEffSlots> slots_{};
    };

    // The digits material: a material of a renderer by index, found while the renderer lives.
    struct MaterialRef {
        engine::Handle<engine::Renderer> renderer;
        size_t index = 0;
        engine::Material* get() const { return renderer ? renderer->material(index) : nullptr; }
        engine::Material* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
    };

    // Template values (editor); the defaults apply for whatever a template leaves out.
    struct Settings {
        engine::GameObject* fireStart = nullptr;   // null: the model's root
        engine::GameObject* fireStart2 = nullptr;
        engine::GameObject* behitPoint = nullptr;  // null: the model's root
        engine::Vec3 mBloodSliderOffset{0, 1.4f, 0};
        int mAtkType = 0;
        float mFireTime = 0;
        engine::Animation* mAnimation = nullptr;   // null: the model's own
        engine::Vec3 StarPosOffset5{0, 0.125f, -0.5f};
        std::vector<engine::Renderer*> mMeshRenders;
        float ActorHeight = 0;                      // 0: 1.3
        float mBulletSpeed = 10;
        float mG = -15;
        bool HasDir = true;
        engine::GameObject* ScaleRoot = nullptr;
        float HideLong = 0;
        bool AtkSpeedScaleEnable = false;
        engine::GameObject* mWaterPipeTargetPoint = nullptr;  // null: behitPoint
        engine::Renderer* mrShowMergeCount = nullptr;
        int matIdxShowMergeCount = -1;
        TextureRef mergeCountTexture2, mergeCountTexture3;
    };

    // What every frame reads, first and together, so that a frame touches few cache lines of each model.
    engine::Handle<engine::Animation> mAnimation;
    ObjRef mBloodSlider;
    engine::Vec3 mBloodSliderOffset{0, 1.4f, 0};
    ObjRef mLightningLineTarget, mLightningLineEff;
    ObjRef mFaceTarget;
    bool HasRunAni = true, HasAtkAni = true, HasIdleAni = true;
    engine::Quat mRotTarget{};
    bool mHasRotTarget = false;

private:
    // Per-frame work skipped when its inputs are those of the frame before, bit for bit (so the result
    // is too): the clip lookup, the target rotation of a direction, and the turn of a model that has
    // stopped turning (a root object whose last turn left its rotation as it was).
    struct ClipCache {
        engine::Handle<engine::Animation> anim;
        int run = -1;
    } clips_;
    struct FaceCache {
        bool valid = false;
        engine::Vec3 dir{};
        engine::Quat target{};
    } face_;
    struct TurnCache {
        bool settled = false;
        engine::Quat rotation{}, target{};
        engine::Quat unit_target{};  // target.normalized()
        float t = 0;
    } turn_;

public:
    ActorModel() = default;
    explicit ActorModel(const Settings& settings);
    ~ActorModel() override;

    // The other fields.
    ObjRef fireStart, fireStart2;
    ObjRef curFS;
    ObjRef behitPoint;
    int mAtkType = 0;
    float mFireTime = 0;
    ObjRef mStar;
    engine::Vec3 StarPosOffset5{0, 0.125f, -0.5f};
    int mEid = 0;
    std::vector<engine::Handle<engine::Renderer>> mMeshRenders;
    float ActorHeight = 0;
    float mBulletSpeed = 10;
    float mG = -15;
    bool HasDir = true;
    ObjRef ScaleRoot;
    float HideLong = 0;
    bool AtkSpeedScaleEnable = false;
    float HideLongRT = 0;
    ObjRef ScaleRootRunTimeUse;
    engine::Handle<WaterColumn> mWaterPipe;
    ObjRef mWaterPipeTargetPoint;
    engine::Handle<engine::Renderer> mrShowMergeCount;
    int matIdxShowMergeCount = -1;
    MaterialRef matShowMergeCount;
    TextureRef mergeCountTexture2, mergeCountTexture3;
    float mDieAniLength = 0, mAtkAniLenght = 0;
    engine::Vec3 TopPosOffset{};
    float mRunAniOriginSpeed = 0;
    ObjRef mBossPrepareEffStay;
    std::string mAttackAniAS;  // the "attack" clip's name once found
    static const engine::Shader* msTransparentShader;
    // The shader of each renderer of mMeshRenders before the transparent look, by renderer index.
    std::vector<const engine::Shader*> mOriginShader;
    EffSlots behitEffs;
    ObjRef owner;
    double mPreAtkTime = -1;

    // Names of the delayed calls.
    static constexpr const char* kShowAtkHided = "ShowAtkHided";
    static constexpr const char* kDieDestroy = "DieDestroy";
    static constexpr const char* kDestroyLLE = "DestroyLLE";

    // Template paths.
    static constexpr const char* kStarsTemplate = "actor/star/stars";
    static constexpr const char* kMonsterHpTemplate = "actor/monster/MonsterHp";
    static constexpr const char* kTransparentShaderName = "Legacy Shaders/Transparent/Diffuse";

    engine::GameObject* getFireStart();
    void CreateStar(int starts);
    void UpdateStars(int stars);
    void ReCalcStarPos();
    void ShowBloodSlider();
    void SetMat2BlackWhite();
    void SetMat2General();
    void AtkAnimation();
    void ShowAtkHided();
    void RunAnimation();
    void RunAniSpeedScale(float scale);
    void Die();
    void ShowHurtText(int hurtType, int64_t hurts);
    void AddLightningLineEff(ActorModel* target);
    void DestroyLLE();
    void XZFaceTo(engine::Vec3 point);
    void XZFaceTo(const engine::GameObject* target);
    void XZBlendFaceTo(engine::Vec3 point);
    void XZBlendFaceTo(const engine::GameObject* target);
    // One frame of a walking model: XZBlendFaceTo(p), model moved to p, then RunAnimation().
    void Walk(engine::GameObject* model, engine::Vec3 p);
    void SetMergeCount(int64_t mcount);

    // The factory of "ActorModel" entries of prefab files.
    static void RegisterPrefab(engine::Prefabs& prefabs);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

private:
    // Keeps the lightning line stretched from behitPoint to its target; drops it once the target is gone.
    void UpdateLightningLine();
    // The "run" clip's index on anim (looked up once per animation component), or -1.
    int RunClip(engine::Animation* anim) { return clips_.anim.get() == anim ? clips_.run : FindRunClip(anim); }
    int FindRunClip(engine::Animation* anim);
    // XZBlendFaceTo from the model's position now.
    void BlendFaceFrom(engine::Vec3 from, engine::Vec3 point);
    // Turns the facing cache to the unit direction u and its target rotation.
    [[gnu::noinline]] void FaceTargetOf(engine::Vec3 u);
    void RunAnimation(engine::Animation* anim);
    // The board recounts the stars of the HUD's deck kinds.
    void RefreshBoardStars();

    Settings settings_;
    bool setup_done_ = false;
};
