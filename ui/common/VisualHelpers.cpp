/*
 * Holds small scene components that work apart from each other: fitting to the screen, fading and
 * scrolling pictures, looping moves, a small mesh, and two flights that end by destroying their
 * object. Some drive themselves from start or update, others act once a method such as Adjuest,
 * mMove or Set is called. In both flights the object copies the position of a child of its goal,
 * and tweens move that child.
 */
#include "ui/common/VisualHelpers.h"

#include <algorithm>
#include <cmath>

#include "core/data/Ctt.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/common/BgItemMove.h"

using engine::GameObject;

// ---- UISafeArea ----

void UISafeArea::Adjuest() {
    auto* rect = game_object()->get_component<engine::ui::RectTransform>();
    if (!rect) return;
    const auto& screen = world().service<engine::ui::Screen>();
    const float width = float(screen.width());
    if (!(width > 0)) return;
    const float reference = UICanvas ? UICanvas->reference_resolution().x : width;
    const float top = screen.safe_area().y + screen.safe_area().height;
    const float cut = float(screen.height()) - top;
    // The cut above the safe area is in screen pixels and is turned into canvas units: 120 pixels
    // on a screen 1440 wide with a reference width of 1080 give 90, so the top edge drops by 90.
    rect->set_offset_max({rect->offset_max().x, -(reference / width * cut)});
}

// ---- UIColorGradientAni ----

float AlphaGradient::Evaluate(float t) const {
    // Keys must be in order of time. Without keys the alpha is 1; before the first and after the
    // last key the end alphas hold. Keys (0, 0) and (0.5, 1) give 0.5 at t = 0.25 and 1 from 0.5
    // on.
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().alpha;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.alpha + (b.alpha - a.alpha) * (t - a.time) / span : b.alpha;
        }
    }
    return keys.back().alpha;
}

void UIColorGradientAni::start() { image_ = game_object()->get_component<engine::ui::Image>(); }

void UIColorGradientAni::update() {
    if (!image_ || !image_->alive()) return;
    // The gradient repeats for each whole unit of curtime, so a speed of 0.5 takes two seconds.
    // floor keeps the fraction in range for a negative curtime too: -0.25 gives 0.75.
    const float fraction = curtime - std::floor(curtime);
    engine::ui::Color c = image_->color();
    c.a = gradient.Evaluate(fraction);
    image_->set_color(c);
    curtime += float(world().clock().delta_time()) * speed;
}

// ---- ui_uv_ani ----

void ui_uv_ani::Bind() {
    if (image && image->alive()) material_ = image->material();
}

void ui_uv_ani::update() {
    if (!material_ || (uvOffsetSpeed.x == 0 && uvOffsetSpeed.y == 0)) return;
    const auto& clock = world().clock();
    const float dt = float(pauseTimer ? clock.delta_time() : clock.unscaled_delta_time());
    auto wrap = [](float v) {
        // Takes off one whole unit, so 1.02 carries on at 0.02 and the offset does not keep
        // growing.
        if (v > 1) v -= 1;
        if (v < -1) v += 1;
        return v;
    };
    m_offset.x = wrap(m_offset.x + uvOffsetSpeed.x * dt);
    m_offset.y = wrap(m_offset.y + uvOffsetSpeed.y * dt);
    material_->main_texture_offset = m_offset;
}

// ---- rotation ----

void rotation::update() {
    GameObject* o = game_object();
    o->set_local_rotation(o->local_rotation() * engine::Quat::axis_angle({0, 0, 1}, kStepDegrees));
}

// ---- BgItemMove ----

void BgItemMove::mMove() {
    GameObject* moving = mMoveObj;
    if (!moving || !moving->alive() || !end || !end->alive()) return;
    // The first run starts from where the object stands. On arrival it jumps to startPoint and
    // mMove calls itself again, so the loop goes on until the object or end is gone.
    engine::move_to(moving, end->position(), kSeconds).set_ease(engine::Ease::Linear).on_complete([this] {
        if (mMoveObj && mMoveObj->alive() && startPoint && startPoint->alive())
            mMoveObj->set_position(startPoint->position());
        mMove();
    });
}

// ---- DetailMoveMirror ----

void DetailMoveMirror::start() { engine::local_move_x_to(game_object(), kEndX, kSeconds).set_loops(-1); }

void DetailMoveMirror::Cstop() {
    // Hides the picture only; the tween runs on, so Cstart shows it further along its way.
    if (auto* image = game_object()->get_component<engine::ui::Image>()) image->set_enabled(false);
}

void DetailMoveMirror::Cstart() {
    if (auto* image = game_object()->get_component<engine::ui::Image>()) image->set_enabled(true);
}

void DetailMoveMirror::Cchange(std::shared_ptr<const engine::Sprite> bg) {
    if (auto* image = game_object()->get_component<engine::ui::Image>()) image->set_sprite(std::move(bg));
}

// ---- ChangeIcon ----

void ChangeIcon::Apply(int data_version) {
    const bool ads = data_version == 1;
    if (!ads && data_version != 2) return;
    if (mIcon && mIcon->alive()) mIcon->set_sprite(ads ? mGuanggao : mDiamond);
    if (mDesc && mDesc->alive()) mDesc->set_text(ads ? mGuanggaoText : mDiamondText);
}

void ChangeIcon::start() { Apply(Ctt::data_version()); }

// ---- DestroyPlay ----

void DestroyPlay::start() {
    GameObject* o = game_object();
    if (o->child_count() == 0) return;
    mPS = o->child(0)->get_component<engine::ParticleSystem>();
    if (!mPS) return;
    GameObject* self = o;
    invoke("destroy", mPS->duration(), [this, self] { world().destroy(self); });
}

// ---- ScreenSize_ ----

bool ScreenSize_::Factors(float a, float b, float& x_factor, float& y_factor) {
    // False tells s2 to leave the position alone, and the factors then mean nothing, as y_factor
    // may already be written. A 1080 by 2340 screen has a = 1 and b = 1.21875, so y 800 becomes
    // 975.
    if (a < 0.8f && b < 0.8f) return false;
    if (b == 1)
        y_factor = 1;
    else if (b < 1.2f)
        y_factor = 1.2f;
    else if (b <= 1.25f)
        y_factor = b;
    else
        y_factor = 1.25f;
    if (a >= 1.4f) return false;
    x_factor = a == 1 ? 1.0f : 1.1f;
    return !(x_factor == 1 && y_factor == 1);
}

void ScreenSize_::s2() {
    const auto& screen = world().service<engine::ui::Screen>();
    const float a = float(screen.width()) / 1080.0f;
    const float b = float(screen.height()) / 1920.0f;
    float x = 1, y = 1;
    if (!Factors(a, b, x, y)) return;
    GameObject* o = game_object();
    const engine::Vec3 p = o->local_position();
    // Scales the current position, so each call multiplies again.
    o->set_local_position({x * p.x, y * p.y, 0});
}

// ---- MoveFlyPath ----

void MoveFlyPath::Set(GameObject* tTargeta, float t) {
    target = tTargeta;
    if (!tTargeta || !tTargeta->alive()) return;
    // The child starts where this object stands but belongs to the target, so late_update carries
    // this object along with the child's tween and the target's shrinking.
    GameObject* child = world().create("targetChild", tTargeta);
    child->set_position(game_object()->position());
    targetChild = child;
    invoke("Show", t, [this] { Show(); });
}

void MoveFlyPath::Show() {
    GameObject* child = targetChild.get();
    GameObject* to = target.get();
    if (!child || !to) return;
    // A handle, as the child may be gone when the callback runs.
    engine::Handle<GameObject> flying = child;
    world().service<engine::Tweens>()
        .sequence(child)
        .append(engine::local_move_x_to(child, kSwingX, kOutSeconds))
        .append(engine::local_move_x_to(child, to->position().x, kBackSeconds))
        .append_callback([flying] {
            if (GameObject* c = flying.get()) c->world().destroy(c);
        });
    engine::Handle<GameObject> self = game_object();
    engine::scale_to(to, 0.0f, kShrinkSeconds).on_complete([self] {
        if (GameObject* o = self.get()) o->world().destroy(o);
    });
}

void MoveFlyPath::late_update() {
    GameObject* child = targetChild.get();
    if (child && target) game_object()->set_position(child->position());
}

// ---- MovePath ----

void MovePath::Show(float mTime, GameObject* point) {
    engine::scale_to(game_object(), 1.0f, kGrowSeconds);
    mEndPoint = point;
    invoke("Move", mTime, [this] { Move(); });
}

void MovePath::Move() {
    GameObject* end = mEndPoint.get();
    if (!end) return;
    GameObject* self = game_object();
    // Without a child there is no swing, but the shrinking below still runs and destroys this
    // object.
    if (end->child_count() > 0) {
        GameObject* lead = end->child(0);
        world().service<engine::Tweens>()
            .sequence(self)
            .append(engine::local_move_x_to(lead, kSwingX, kSwingSeconds))
            .append(engine::local_move_x_to(self, 0, kBackSeconds));
    }
    engine::Handle<GameObject> point = end, me = self;
    engine::scale_to(end, 0.0f, kShrinkSeconds).on_complete([point, me] {
        // The scale goes back to 1 so that the end point shows again for a later flight.
        if (GameObject* p = point.get()) p->set_local_scale({1, 1, 1});
        if (GameObject* o = me.get()) o->world().destroy(o);
    });
}

void MovePath::late_update() {
    GameObject* end = mEndPoint.get();
    if (end && end->child_count() > 0) game_object()->set_position(end->child(0)->position());
}

// ---- meshTest ----

void meshTest::start() {
    points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
              {0, 0, 1}, {0, 0, 2}, {1, 0, 1}, {1, 0, 2}, {1, 0, 1}, {0, 0, 2}};
    Create();
}

GameObject* meshTest::Create() {
    GameObject* made = world().create("Tiramisu");
    made->set_position(game_object()->position());
    auto* mesh = made->add_component<engine::MeshFilter>();
    mesh->vertices = points;
    // The texture runs once over the two squares: u along x, v along z.
    for (const engine::Vec3& p : points) mesh->uv.push_back({p.x, p.z / 2});
    // Three indices make a triangle and shared corners are repeated in points, so the list is
    // simply 0 to 11 for the twelve points set in start.
    for (int i = 0; i < int(points.size()); ++i) mesh->triangles.push_back(i);
    made->add_component<engine::MeshRenderer>()->materials = {mat};
    return made;
}
