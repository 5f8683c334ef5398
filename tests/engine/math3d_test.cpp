// Vector and rotation maths: normalising, from-to, angle-axis, look rotation, slerp, object directions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::Quat;
using engine::Vec3;

// Absolute, not relative: it suits the unit-sized values compared here.
constexpr float kEps = 1e-4f;

void expect_near(Vec3 got, Vec3 want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Same rotation (q and -q are the same rotation).
void expect_same_rotation(Quat got, Quat want) {
    // For unit quaternions the dot product is the cosine of half the angle between them. A
    // tolerance of 1e-4 therefore accepts rotations up to about 1.6 degrees apart, since
    // acos(0.9999) is 0.81 degrees; finer angles need Quat::angle or a turned vector.
    EXPECT_NEAR(std::fabs(Quat::dot(got, want)), 1.0f, kEps)
        << got.x << " " << got.y << " " << got.z << " " << got.w;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

TEST(Math3d, NormalizeNearZeroGivesZero) {
    // The cases put the cut-off between a length of about 6.9e-6 (4e-6 times the square root of
    // 3), which gives zero, and 1e-4, which still gives a unit vector. Squaring 1e-30 underflows
    // in a float, and dividing infinity by infinity would give NaN; both have to end as plain
    // zero. The last case has length 5, hence -3 / 5 and 4 / 5.
    const struct {
        Vec3 v;
        Vec3 want;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{4e-6f, -4e-6f, 4e-6f}, {0, 0, 0}},
        {{1e-30f, 1e-30f, 0}, {0, 0, 0}},
        {{INFINITY, 0, 0}, {0, 0, 0}},
        {{1e-4f, 0, 0}, {1, 0, 0}},
        {{0, -3, 4}, {0, -0.6f, 0.8f}},
    };
    for (const auto& c : cases) {
        const Vec3 n = c.v.normalized();
        EXPECT_TRUE(finite(n));
        expect_near(n, c.want);
    }
}

TEST(Math3d, ConstantsFollowTheEulerConvention) {
    // A yaw of 90 degrees turns forward (+z) to right (+x); a pitch of 90 turns forward down.
    expect_near(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expect_near(Quat::euler(90, 0, 0) * Vec3::forward(), -Vec3::up());
    EXPECT_EQ(Vec3::one(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ((Vec3{1, 2, 2}).sqr_magnitude(), 9);
}

TEST(Math3d, AngleAxis) {
    // Results are compared by turning a vector, not by components: a full turn has a half angle of
    // 180 degrees and so w = -1, which is still the identity rotation.
    const struct {
        float degrees;
        Vec3 axis, v, want;
    } cases[] = {
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {180, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}},
        {180, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
        {180, {0, 0, 5}, {1, 0, 0}, {-1, 0, 0}},  // axis need not be unit
        {-90, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {360, {0, 1, 0}, {1, 2, 3}, {1, 2, 3}},
        {90, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},    // zero axis: identity
    };
    for (const auto& c : cases) {
        const Quat q = Quat::angle_axis(c.degrees, c.axis);
        // Holds for the axis of length 5 and for the zero axis too; a quaternion of another length
        // would scale the vectors it turns.
        EXPECT_NEAR(Quat::dot(q, q), 1.0f, kEps);
        expect_near(q * c.v, c.want);
        // Both functions must agree although they take angle and axis in opposite order.
        expect_same_rotation(q, Quat::axis_angle(c.axis, c.degrees));
    }
    EXPECT_NEAR(Quat::angle(Quat{}, Quat::angle_axis(180, {0, 1, 0})), 180, 1e-2f);
    // Turns about a shared axis differ by their angles: 30 - (-60) = 90.
    EXPECT_NEAR(Quat::angle(Quat::angle_axis(30, {1, 0, 0}), Quat::angle_axis(-60, {1, 0, 0})), 90, 1e-2f);
}

TEST(Math3d, FromToRotation) {
    // Lengths must not matter, only directions. For the oblique pair the dot product is 1 and both
    // lengths are the square root of 2, so the cosine is 1 / 2 and the angle 60. Opposite vectors
    // have a zero cross product and thus no axis of their own: any perpendicular axis will do, so
    // the checks ask for the turned vector and the angle, not for a particular quaternion.
    const struct {
        const char* name;
        Vec3 from, to;
        float angle;  // expected degrees
    } cases[] = {
        {"identity", {0, 0, 1}, {0, 0, 3}, 0},
        {"90 yaw", {0, 0, 1}, {1, 0, 0}, 90},
        {"90 pitch", {0, 1, 0}, {0, 0, 1}, 90},
        {"oblique", {1, 1, 0}, {0, 1, 1}, 60},
        {"opposite z", {0, 0, 1}, {0, 0, -1}, 180},
        {"opposite x", {1, 0, 0}, {-2, 0, 0}, 180},
        {"opposite y", {0, 1, 0}, {0, -1, 0}, 180},
        {"opposite oblique", {1, 2, 3}, {-1, -2, -3}, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = Quat::from_to_rotation(c.from, c.to);
        EXPECT_TRUE(finite(q));
        EXPECT_NEAR(Quat::dot(q, q), 1.0f, kEps);
        // A rotation keeps length, so both sides are normalised before they are compared.
        expect_near(q * c.from.normalized(), c.to.normalized());
        EXPECT_NEAR(Quat::angle(Quat{}, q), c.angle, 0.05f);
    }
    // A zero vector has no direction to turn from; the identity is expected instead of NaN.
    expect_same_rotation(Quat::from_to_rotation({}, {1, 0, 0}), Quat{});
    expect_same_rotation(Quat::from_to_rotation({1, 0, 0}, {1e-7f, 0, 0}), Quat{});
}

TEST(Math3d, LookRotation) {
    // Forward is met exactly and up is only a hint, reduced to its part perpendicular to forward.
    // For "down tilted", taking the part along forward from (0, 1, 0) leaves (0, 0.5, 0.5), which
    // normalises to 0.7071 twice. When up is parallel to forward nothing is left of it; the
    // expected up is then the one reached by pitching straight up or down from +z.
    const struct {
        const char* name;
        Vec3 forward, up;
        Vec3 want_forward, want_up;
    } cases[] = {
        {"forward", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {"right", {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"back", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {"down tilted", {0, -1, 1}, {0, 1, 0}, {0, -0.70710678f, 0.70710678f}, {0, 0.70710678f, 0.70710678f}},
        {"rolled", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"up not perpendicular", {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"straight up", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
        {"straight down", {0, -1, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = Quat::look_rotation(c.forward, c.up);
        EXPECT_TRUE(finite(q));
        expect_near(q * Vec3::forward(), c.want_forward);
        expect_near(q * Vec3::up(), c.want_up);
    }
    expect_same_rotation(Quat::look_rotation({}), Quat{});
    // Consistent with euler: yaw 90 then pitch 30.
    const Quat e = Quat::euler(30, 90, 0);
    // Works because e has no roll: a forward direction alone, with the default up, is enough to
    // recover it.
    expect_same_rotation(Quat::look_rotation(e * Vec3::forward()), e);
}

TEST(Math3d, SlerpUnclamped) {
    const Quat a = Quat::angle_axis(10, {0, 1, 0});
    const Quat b = Quat::angle_axis(50, {0, 1, 0});
    // The yaw follows 10 + 40 * t, also outside 0..1: t = 2 gives 90, t = -0.5 gives -10.
    const struct {
        float t;
        float yaw;  // expected degrees about y
    } cases[] = {{0, 10}, {0.5f, 30}, {1, 50}, {2, 90}, {-0.5f, -10}, {3, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        expect_same_rotation(Quat::slerp_unclamped(a, b, c.t), Quat::angle_axis(c.yaw, {0, 1, 0}));
    }
    // Shortest path: -b is the same rotation as b.
    const Quat nb{-b.x, -b.y, -b.z, -b.w};
    // Without flipping the sign of one operand, the blend would take the long way round and miss
    // 30 degrees.
    expect_same_rotation(Quat::slerp_unclamped(a, nb, 0.5f), Quat::angle_axis(30, {0, 1, 0}));
    // The short way round from 170 to -170 passes 180.
    expect_same_rotation(Quat::slerp_unclamped(Quat::angle_axis(170, {0, 1, 0}), Quat::angle_axis(-170, {0, 1, 0}), 0.5f),
                         Quat::angle_axis(180, {0, 1, 0}));
    // Nearly equal rotations stay unit and finite.
    const Quat c = Quat::angle_axis(1e-3f, {0, 1, 0});
    for (float t : {0.0f, 0.5f, 2.0f}) {
        // The angle is a thousandth of a degree, so the sine that the general formula divides by
        // is almost zero.
        const Quat s = Quat::slerp_unclamped(Quat{}, c, t);
        EXPECT_TRUE(finite(s));
        EXPECT_NEAR(Quat::dot(s, s), 1.0f, kEps);
    }
}

// The slerp works on loose floats; it must give the very bits of the plain form on quaternion
// operations: turns of every size (the linear branch near equal rotations and its tail of tiny
// components included), operands of other lengths and the zero one, and factors outside 0..1.
TEST(Math3d, SlerpGivesTheBitsOfThePlainForm) {
    // The reference. The order of its operations matters, since the results are compared bit for
    // bit: rearranging a sum or a product here can change the last bit.
    const auto plain = [](Quat a, Quat b, float t) {
        a = a.normalized();
        b = b.normalized();
        float d = Quat::dot(a, b);
        // A negative dot product means that b lies on the far side; its negation is the same
        // rotation and gives the shorter arc.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        d = std::min(d, 1.0f);
        // Linear weights serve nearly equal operands, where the sine ratio would divide by almost
        // nothing. Otherwise, for rotations 40 degrees apart, theta is 20 and t = 0.5 gives each
        // operand sin(10) / sin(20), about 0.508.
        float wa = 1 - t, wb = t;
        if (!(d > 0.9999f)) {
            const float theta = std::acos(d);
            const float s = std::sin(theta);
            wa = std::sin((1 - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
    };
    // Comparing bits is stricter than comparing floats: 0 and -0 differ, and equal NaN patterns
    // would match.
    const auto bits = [](Quat q) {
        std::array<uint32_t, 4> out;
        std::memcpy(out.data(), &q, sizeof q);
        return out;
    };
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned overflow wraps, which the generator relies on. The top 24 bits fit a float
        // exactly, so the result lies in 0..1 and never reaches 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const float ts[] = {0.0f, 0.0222f, 5.0f / 45, 0.25f, 0.5f, 0.9f, 1.0f, -0.5f, 2.0f};
    // The dot product is the cosine of half of these angles. 0.5 falls in the linear branch, 1.7
    // just outside it (cos 0.85 degrees is about 0.99989), and above 180 it turns negative, so b
    // is flipped; 359 ends in the linear branch again.
    const float angles[] = {0.0f, 1e-3f, 0.5f, 1.7f, 3.0f, 10.0f, 45.0f, 90.0f, 135.0f, 179.0f, 181.0f, 270.0f, 359.0f};
    const float lengths[] = {1.0f, 0.5f, 3.0f, 0.0f};
    for (float angle : angles)
        for (float length : lengths)
            for (int k = 0; k < 30; ++k) {
                const Vec3 axis{next() - 0.5f, next() - 0.5f, next() - 0.5f};
                Quat a = Quat::angle_axis(next() * 360.0f, {next() - 0.5f, next() - 0.5f, next() - 0.5f});
                const Quat b = (Quat::angle_axis(angle, axis) * a).normalized();
                // Scaled only after b was built from it, so that b stays a unit quaternion at the
                // wanted angle even when the length is 0.
                a = {a.x * length, a.y * length, a.z * length, a.w * length};
                for (float t : ts) {
                    const auto want = bits(plain(a, b, t));
                    ASSERT_EQ(bits(Quat::slerp_unclamped(a, b, t)), want) << angle << " " << length << " " << t;
                    const Quat far{b.x * length, b.y * length, b.z * length, b.w * length};
                    // This variant gets its second operand already normalised, so the test does
                    // that first, while the plain form does it inside.
                    ASSERT_EQ(bits(Quat::slerp_unclamped_to_unit(a, far.normalized(), t)), bits(plain(a, far, t)))
                        << angle << " " << length << " " << t;
                }
            }
    // A model's turn frame after frame, down to the components that decay below the smallest normal float.
    for (const Quat target : {Quat{}, Quat::angle_axis(90, Vec3::up()), Quat::angle_axis(180, Vec3::up())}) {
        Quat now = Quat::angle_axis(-90, Vec3::up());
        // Each frame covers a ninth of what remains. In exact arithmetic (8 / 9)^1000 is about
        // 1e-51, far below the smallest normal float of about 1.2e-38, so a shrinking component
        // passes through the subnormal range.
        for (int frame = 0; frame < 1000; ++frame) {
            const Quat next_now = Quat::slerp_unclamped(now, target, 5.0f / 45);
            ASSERT_EQ(bits(next_now), bits(plain(now, target, 5.0f / 45))) << frame;
            ASSERT_EQ(bits(Quat::slerp_unclamped_to_unit(now, target.normalized(), 5.0f / 45)), bits(next_now)) << frame;
            now = next_now;
        }
    }
}

TEST(Math3d, ObjectDirectionsAndSetForward) {
    engine::World world;
    engine::GameObject* parent = world.create("parent");
    parent->set_rotation(Quat::euler(0, 45, 0));
    engine::GameObject* o = world.create("o", parent);
    // Two yaws of 45 degrees add up to 90 in the world, so forward becomes +x and right becomes
    // -z.
    o->set_local_rotation(Quat::euler(0, 45, 0));
    expect_near(o->forward(), Vec3::right());
    expect_near(o->up(), Vec3::up());
    expect_near(o->right(), {0, 0, -1});

    const struct {
        Vec3 dir;
        Vec3 want_forward;
    } cases[] = {
        {{0, 0, 3}, {0, 0, 1}},
        {{-1, 0, 0}, {-1, 0, 0}},
        {{0, 0, -1}, {0, 0, -1}},
        {{1, 1, 0}, {0.70710678f, 0.70710678f, 0}},
        {{0, 1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        // The direction is given in world space while the parent stays turned by 45 degrees, so
        // the local rotation has to make up for the parent's.
        o->set_forward(c.dir);
        expect_near(o->forward(), c.want_forward);
        // Kept upright: no roll, right stays horizontal.
        EXPECT_NEAR(o->right().y, 0, kEps);
    }
    // A near-zero direction changes nothing.
    const Quat before = o->rotation();
    // A length of 1e-7 is below what normalising accepts, so there is no direction to face.
    o->set_forward({1e-7f, 0, 0});
    expect_same_rotation(o->rotation(), before);
}

}  // namespace
}  // namespace engine_test
