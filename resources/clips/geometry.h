// Small vector algebra for the preview clips: points, directions, colours and
// local frames in which the parts of a clip are modelled.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvex::clips {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline Vec3 operator*(double k, Vec3 a)
{
    return a * k;
}
inline Vec3 operator-(Vec3 a)
{
    return {-a.x, -a.y, -a.z};
}
inline double Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalized(Vec3 a)
{
    const double l = Length(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// A right-handed frame: local coordinates (x, y, z) map to o + x*ex + y*ey + z*ez.
struct Frame {
    Vec3 o{0, 0, 0};
    Vec3 ex{1, 0, 0};
    Vec3 ey{0, 1, 0};
    Vec3 ez{0, 0, 1};

    Vec3 Point(Vec3 p) const { return o + ex * p.x + ey * p.y + ez * p.z; }
    Vec3 Direction(Vec3 d) const { return ex * d.x + ey * d.y + ez * d.z; }
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace korvex::clips
