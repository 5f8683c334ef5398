// Small components that the scenes and object templates attach to UI elements and effects: the safe-area
// fit of the top panel, a pulsing alpha, a scrolling texture, a spinner, a sweeping shine, an icon that
// follows the economy switch, a particle effect that removes itself, a screen-size fit, two flights along
// a swept path and a test mesh. Each works on its own object, and its per-frame work runs while the
// object is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

// Moves the panel's top edge below the screen's notch, once, when first started.
class UISafeArea : public engine::Component {
public:
    // The canvas of the UI, whose reference width converts pixels to layout units.
    engine::ui::Canvas* UICanvas = nullptr;

    void Adjuest();

protected:
    void start() override { Adjuest(); }
};

// Alpha keys of a colour gradient, evaluated by linear interpolation (held outside the keys).
struct AlphaGradient {
    struct Key {
        float time;
        float alpha;
    };
    std::vector<Key> keys;  // by time

    float Evaluate(float t) const;
};

// Pulses the alpha of its object's image along a gradient, one cycle per 1 / speed seconds of game time.
class UIColorGradientAni : public engine::Component {
public:
    AlphaGradient gradient;
    float speed = 1;
    float curtime = 0;

protected:
    void start() override;
    void update() override;

private:
    engine::ui::Image* image_ = nullptr;
};

// Scrolls the texture of a raw image's material; game time when pauseTimer is set, real time otherwise.
class ui_uv_ani : public engine::Component {
public:
    engine::ui::RawImage* image = nullptr;
    engine::Vec2 uvOffsetSpeed{};
    bool pauseTimer = false;
    engine::Vec2 m_offset{};

    // Takes the image's material (awake does it for an image set before it is added).
    void Bind();

protected:
    void awake() override { Bind(); }
    void update() override;

private:
    std::shared_ptr<engine::ui::Material> material_;
};

// Spins its object by -5 degrees about its own z axis every frame.
class rotation : public engine::Component {
public:
    static constexpr float kStepDegrees = -5;

protected:
    void update() override;
};

// A shine stripe that sweeps to local x 130 over 1 s, over and over.
class DetailMoveMirror : public engine::Component {
public:
    static constexpr float kEndX = 130;
    static constexpr float kSeconds = 1;

    void Cstop();
    void Cstart();
    void Cchange(std::shared_ptr<const engine::Sprite> bg);

protected:
    void start() override;
};

// Shows the ad or the diamond icon and text, as the economy constant says (1 ads, 2 diamonds).
class ChangeIcon : public engine::Component {
public:
    engine::ui::Image* mIcon = nullptr;
    engine::ui::Text* mDesc = nullptr;
    std::shared_ptr<const engine::Sprite> mGuanggao, mDiamond;
    std::string mGuanggaoText, mDiamondText;

    void Apply(int data_version);

protected:
    void start() override;
};

// Destroys its object once the particle system of its first child has played its duration.
class DestroyPlay : public engine::Component {
public:
    engine::ParticleSystem* mPS = nullptr;

protected:
    void start() override;
};

// Only a setting for the scenes.
class MirroEff : public engine::Component {
public:
    float mMoveTime = 0;
};

// Rescales its object's local position for screens other than 1080 x 1920 (called by the scenes).
class ScreenSize_ : public engine::Component {
public:
    void s2();
    // The factors s2 applies for a screen of width a x 1080 and height b x 1920; false when it does nothing.
    static bool Factors(float a, float b, float& x_factor, float& y_factor);
};

// Flies its object along a swept path onto target: a child made on target at this object's position
// swings out to local x -500 and back to target's world x while target shrinks to nothing; this object
// follows the child every frame and is destroyed when target has shrunk.
class MoveFlyPath : public engine::Component {
public:
    static constexpr float kSwingX = -500;
    static constexpr float kOutSeconds = 0.7f, kBackSeconds = 0.3f, kShrinkSeconds = 1;

    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> targetChild;

    // Stores tTargeta, makes the child and starts the flight after t seconds.
    void Set(engine::GameObject* tTargeta, float t);
    void Show();

protected:
    // After the frame's tweens, so it is where the child is now.
    void late_update() override;
};

// Grows its object in, then after a while swings mEndPoint's first child out to local x -500 and this
// object's local x back to 0, while mEndPoint shrinks to nothing over 2 s; then mEndPoint is put back to
// scale 1 and this object is destroyed. Every frame it takes the position of mEndPoint's first child.
class MovePath : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.3f, kSwingX = -500, kSwingSeconds = 1.4f, kBackSeconds = 0.6f,
                           kShrinkSeconds = 2;

    engine::Handle<engine::GameObject> mEndPoint;
    bool follow = false;  // not read

    void Show(float mTime, engine::GameObject* point);
    void Move();

protected:
    // After the frame's tweens, so it is where the child is now.
    void late_update() override;
};

// Makes an object "Tiramisu" at its own position with a mesh of two unit squares along z in the x-z
// plane (four triangles) drawn with mat.
class meshTest : public engine::Component {
public:
    engine::Material mat;
    int segment = 1;
    std::vector<engine::Vec3> points;

    // The object made by Create, or null.
    engine::GameObject* Create();

protected:
    void start() override;
};
