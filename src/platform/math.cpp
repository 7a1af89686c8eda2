#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace fm {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 359.9995f) r = 0.0f;
    return r;
}
}  // namespace

Mat3 Mat3::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat3 r;
    if (std::fabs(det) < 1e-12f) return Mat3::Scale({0, 0, 0});  // a zero scale has no inverse
    const float k = 1.0f / det;
    r.m[0][0] = A * k, r.m[0][1] = -(b * i - c * h) * k, r.m[0][2] = (b * f - c * e) * k;
    r.m[1][0] = B * k, r.m[1][1] = (a * i - c * g) * k, r.m[1][2] = -(a * f - c * d) * k;
    r.m[2][0] = C * k, r.m[2][1] = -(a * h - b * g) * k, r.m[2][2] = (a * e - b * d) * k;
    return r;
}

namespace {

// The cosine and sine of an angle in degrees. An angle of 0 (either sign) needs no call: its cosine is 1
// and its sine the angle itself, to the bit, as the library gives them.
void CosSin(float deg, float& c, float& s) {
    if (deg == 0) {
        c = 1;
        s = deg * kDegToRad;
        return;
    }
    c = std::cos(deg * kDegToRad);
    s = std::sin(deg * kDegToRad);
}

Mat3 Turn(Vec3 deg) {
    // A turn in the plane, about z alone, is the usual one: two of the three angles are 0.
    float cx, sx, cy, sy, cz, sz;
    CosSin(deg.x, cx, sx);
    CosSin(deg.y, cy, sy);
    CosSin(deg.z, cz, sz);
    Mat3 rx, ry, rz;
    rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
    ry.m[0][0] = cy, ry.m[0][2] = sy, ry.m[2][0] = -sy, ry.m[2][2] = cy;
    rz.m[0][0] = cz, rz.m[0][1] = -sz, rz.m[1][0] = sz, rz.m[1][1] = cz;
    return ry * rx * rz;
}

}  // namespace

Mat3 Mat3::FromEuler(Vec3 deg) {
    // Most objects never turn: their matrix is made once, by the same arithmetic, so it is the same to
    // the bit (a -0 angle has its own bits and takes the long way).
    static const Mat3 unturned = Turn({0, 0, 0});
    const Vec3 zero{0, 0, 0};
    if (std::memcmp(&deg, &zero, sizeof deg) == 0) return unturned;
    return Turn(deg);
}

Vec3 Mat3::ToEuler(const Mat3& r) {
    // r = Ry * Rx * Rz: m[1][2] = -sin(x).
    const float sx = std::clamp(-r.m[1][2], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // Gimbal lock: fold all of the turn into y.
        y = std::atan2(-r.m[2][0], r.m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x / kDegToRad), Wrap360(y / kDegToRad), Wrap360(z / kDegToRad)};
}

}  // namespace fm
