// Small vector and colour types for scene positions, scales and material colours.
#pragma once
#include <cmath>

namespace kv {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    // t is not clamped: from 2 to 6, 0.5 gives 4 and 1.5 gives 8, past the end.
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

struct Vec2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Row-major 3x3 rotation matrix. Euler angles are in degrees and applied z, then x, then y
// (the usual order for a y-up scene), so a turn about the depth axis alone is a plain 2D rotation.
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat3 fromEuler(const Vec3& deg) {
        const float k = 3.14159265358979f / 180.f;
        float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
        float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
        float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
        Mat3 rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
        Mat3 ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
        Mat3 rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
        // The rightmost matrix acts on a vector first, which gives the order z, x, y. With deg =
        // (0, 0, 90) the point (1, 0, 0) turns to about (0, 1, 0).
        return ry * (rx * rz);
    }
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Vec3 operator*(const Vec3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // For a pure rotation the transpose is the inverse, which is how Transform undoes one; a
    // matrix that also scaled could not be undone this way.
    Mat3 transposed() const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
    // Euler angles (degrees) of this rotation, inverse of fromEuler for the usual ranges.
    Vec3 toEuler() const {
        const float k = 180.f / 3.14159265358979f;
        // In the product built by fromEuler the middle row is (cx * sz, cx * cz, -sx), so x comes
        // from its last entry and z from the first two.
        float sx = -m[1][2];
        // Rounding can push the sine just past 1, where asin would return NaN.
        sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
        float x = std::asin(sx), y, z;
        if (std::fabs(sx) < 0.9999f) {
            y = std::atan2(m[0][2], m[2][2]);
            z = std::atan2(m[1][0], m[1][1]);
        } else {
            // With x near 90 or -90 degrees cx is almost 0 and y and z turn about the same axis,
            // so only their combination can be recovered. All of it goes to y: (90, 50, 20) comes
            // back as about (90, 30, 0).
            y = std::atan2(-m[2][0], m[0][0]);
            z = 0;
        }
        // Negative angles move up one turn, -90 to 270. Since asin only reaches from -90 to 90, an
        // x of 120 comes back as the equal rotation (60, 180, 180).
        auto wrap = [](float d) { return d < 0 ? d + 360.f : d; };
        return {wrap(x * k), wrap(y * k), wrap(z * k)};
    }
};

}  // namespace kv
