// Small vector and rotation maths for transforms.
#pragma once

#include <cmath>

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
    float length() const { return std::sqrt(dot(*this, *this)); }
    // Zero stays zero.
    Vec3 normalized() const {
        const float len = length();
        return len > 0 ? *this / len : Vec3{};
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
        const float len = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(len > 0)) return {};
        return {x / len, y / len, z / len, w / len};
    }
    // Rotation of degrees around axis (right-handed).
    static Quat axis_angle(Vec3 axis, float degrees) {
        const Vec3 a = axis.normalized();
        const float half = degrees * (3.14159265358979323846f / 360.0f);
        const float s = std::sin(half);
        return {a.x * s, a.y * s, a.z * s, std::cos(half)};
    }
    // Rotates around z, then x, then y (degrees).
    static Quat euler(float x_degrees, float y_degrees, float z_degrees) {
        return axis_angle({0, 1, 0}, y_degrees) * axis_angle({1, 0, 0}, x_degrees) * axis_angle({0, 0, 1}, z_degrees);
    }
};

}  // namespace engine
