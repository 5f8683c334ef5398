// Small vector and rotation maths for transforms.
// Left-handed, y up: forward is +z, right is +x. A positive rotation about y turns forward towards right.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend constexpr bool operator==(Vec3, Vec3) = default;

    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }

    constexpr float sqr_magnitude() const { return dot(*this, *this); }
    float length() const { return std::sqrt(dot(*this, *this)); }
    float magnitude() const { return length(); }
    // Below kNormalizeEpsilon in length (or not finite) it gives zero, never NaN.
    static constexpr float kNormalizeEpsilon = 1e-5f;
    Vec3 normalized() const {
        const float sqr = sqr_magnitude();
        if (unit_square(sqr)) return *this;  // its length is exactly 1: dividing by it changes nothing
        const float len = std::sqrt(sqr);
        return len > kNormalizeEpsilon && std::isfinite(len) ? *this / len : Vec3{};
    }
    // The only squared lengths whose square root is exactly 1 (1 and the float just above it), told by
    // their bits in one test: they differ in the lowest bit only.
    static constexpr bool unit_square(float sqr) {
        static_assert(std::bit_cast<uint32_t>(1.0f) == 0x3F800000u);
        static_assert(std::bit_cast<uint32_t>(0x1.000002p+0f) == 0x3F800001u);
        return (std::bit_cast<uint32_t>(sqr) & ~1u) == 0x3F800000u;
    }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float distance(Vec3 a, Vec3 b) { return (b - a).length(); }
};

// Unit quaternion; identity by default.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates a vector.
    friend constexpr Vec3 operator*(Quat q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::cross(u, t);
    }
    friend constexpr bool operator==(Quat, Quat) = default;
    // Inverse of a unit quaternion.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }

    // Unit length; a zero quaternion becomes the identity.
    Quat normalized() const {
        Quat q = *this;
        normalize4(q.x, q.y, q.z, q.w);
        return q;
    }
    // Rotation of degrees around axis (positive about y turns +z towards +x). A zero axis gives the identity.
    static Quat axis_angle(Vec3 axis, float degrees) {
        const Vec3 a = axis.normalized();
        if (a == Vec3{}) return {};
        const float half = degrees * (3.14159265358979323846f / 360.0f);
        const float s = std::sin(half);
        return {a.x * s, a.y * s, a.z * s, std::cos(half)};
    }
    // Rotates around z, then x, then y (degrees).
    static Quat euler(float x_degrees, float y_degrees, float z_degrees) {
        return axis_angle({0, 1, 0}, y_degrees) * axis_angle({1, 0, 0}, x_degrees) * axis_angle({0, 0, 1}, z_degrees);
    }
    static constexpr Quat identity() { return {}; }
    // Same rotation as axis_angle, arguments the other way round.
    static Quat angle_axis(float degrees, Vec3 axis) { return axis_angle(axis, degrees); }

    static constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0..180).
    static float angle(Quat a, Quat b) {
        const float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
        return 2.0f * std::acos(d) * (180.0f / 3.14159265358979323846f);
    }

    // The shortest rotation taking direction from to direction to. Opposite directions: 180 degrees about
    // an axis perpendicular to from. A zero vector gives the identity.
    static Quat from_to_rotation(Vec3 from, Vec3 to) {
        const Vec3 f = from.normalized(), t = to.normalized();
        if (f == Vec3{} || t == Vec3{}) return {};
        const float d = Vec3::dot(f, t);
        if (d < -0.999999f) {
            Vec3 axis = Vec3::cross(Vec3::right(), f);
            if (axis.sqr_magnitude() < 1e-6f) axis = Vec3::cross(Vec3::up(), f);
            axis = axis.normalized();
            return {axis.x, axis.y, axis.z, 0};
        }
        const Vec3 c = Vec3::cross(f, t);
        return Quat{c.x, c.y, c.z, 1 + d}.normalized();
    }

    // The rotation whose forward (+z) points along forward and whose up is as close to up as it can be.
    // A zero forward gives the identity; an up parallel to forward keeps the shortest turn from +z.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up()) {
        const Vec3 f = forward.normalized();
        if (f == Vec3{}) return {};
        const Vec3 r = Vec3::cross(up, f).normalized();
        if (r == Vec3{}) return from_to_rotation(Vec3::forward(), f);
        const Vec3 u = Vec3::cross(f, r);
        // Rotation matrix with columns r, u, f.
        const float m00 = r.x, m01 = u.x, m02 = f.x;
        const float m10 = r.y, m11 = u.y, m12 = f.y;
        const float m20 = r.z, m21 = u.z, m22 = f.z;
        const float trace = m00 + m11 + m22;
        Quat q;
        if (trace > 0) {
            const float s = std::sqrt(trace + 1.0f) * 2;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }

    // Spherical interpolation along the shorter arc; t outside 0..1 extrapolates along the same arc.
    // The operands are read by reference, one float at a time: a model's turn runs this every frame,
    // and a quaternion passed by value arrives in two registers that the compiler stores and reads
    // back as one, which stalls the load. The arithmetic is that of normalized() and dot(), step by step.
    static Quat slerp_unclamped(const Quat& qa, const Quat& qb, float t) {
        float bx = qb.x, by = qb.y, bz = qb.z, bw = qb.w;
        normalize4(bx, by, bz, bw);
        return slerp_to(qa, bx, by, bz, bw, t);
    }
    // The same, bit for bit, for a unit_b that is qb.normalized(): a turn towards a target that stays
    // normalises it once rather than every frame.
    static Quat slerp_unclamped_to_unit(const Quat& qa, const Quat& unit_b, float t) {
        return slerp_to(qa, unit_b.x, unit_b.y, unit_b.z, unit_b.w, t);
    }

private:
    static Quat slerp_to(const Quat& qa, float bx, float by, float bz, float bw, float t) {
        float ax = qa.x, ay = qa.y, az = qa.z, aw = qa.w;
        normalize4(ax, ay, az, aw);
        float d = ax * bx + ay * by + az * bz + aw * bw;
        if (d < 0) {
            bx = -bx;
            by = -by;
            bz = -bz;
            bw = -bw;
            d = -d;
        }
        d = std::min(d, 1.0f);
        float wa, wb;
        if (d > 0.9999f) {
            wa = 1 - t;  // nearly the same rotation: linear, then normalised
            wb = t;
        } else {
            const float theta = std::acos(d);
            const float s = std::sin(theta);
            wa = std::sin((1 - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        float x = ax * wa + bx * wb, y = ay * wa + by * wb, z = az * wa + bz * wb, w = aw * wa + bw * wb;
        normalize4(x, y, z, w);
        return {x, y, z, w};
    }

    // normalized() on four loose components.
    static void normalize4(float& x, float& y, float& z, float& w) {
        const float sqr = x * x + y * y + z * z + w * w;
        if (Vec3::unit_square(sqr)) return;  // already of length exactly 1, as most are
        const float len = std::sqrt(sqr);
        if (!(len > 0)) {
            x = y = z = 0;
            w = 1;
            return;
        }
        x = x / len;
        y = y / len;
        z = z / len;
        w = w / len;
    }
};

}  // namespace engine
