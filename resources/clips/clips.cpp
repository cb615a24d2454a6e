/*
 * Builds each preview clip's model as a Scene of tubes, boxes, prisms and arrows, lists every clip
 * with its frame size and two viewing angles, and renders one recipe into an AviClip. Magnets use
 * kSouth for one half and kNorth for the other, and straight arrows run from the south half toward
 * the north half. Assemblies add kSteel parts and are laid out as sections in the x-z plane with
 * depth along y. MakeClip builds the scene, fits one framing to it, renders a full turn and hands
 * the frames to the palette and RLE8 steps.
 */
#include "resources/clips/clips.h"

#include <cmath>

namespace korvex::clips {

namespace {

constexpr Rgb kNorth{214, 92, 92};
constexpr Rgb kSouth{242, 200, 200};
constexpr Rgb kSteel{178, 178, 184};
constexpr Rgb kArrow{31, 63, 166};
constexpr double kLift = 0.012;  // arrows sit this far above the face they lie on
constexpr double kArrowWidth = 0.075;

double Rad(double deg)
{
    return deg * kPi / 180.0;
}
// Converts cylindrical coordinates to Cartesian: radius r at angle phi in radians, measured from
// +x toward +y, at height z.
Vec3 Polar(double r, double phi, double z)
{
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// ---- element shapes --------------------------------------------------------

Scene AxialRing()
{
    Scene s;
    const double r1 = 0.5, r2 = 1.0, h = 0.35;
    s.AddTube(r1, r2, -h, 0.0, 0.0, 2 * kPi, kSouth);
    s.AddTube(r1, r2, 0.0, h, 0.0, 2 * kPi, kNorth);
    // Places eight upward arrows 45° apart, starting at 22.5°, on the outer wall with the radial
    // direction as face normal; the lower half is south and the upper half is north.
    for (int k = 0; k < 8; ++k) {
        const double phi = Rad(45.0 * k + 22.5);
        const Vec3 n = Polar(1.0, phi, 0.0);
        s.AddArrow(Polar(r2 + kLift, phi, -0.27), Polar(r2 + kLift, phi, 0.27), n, kArrowWidth, kArrow);
    }
    return s;
}

Scene RadialRing()
{
    Scene s;
    const double r1 = 0.5, r2 = 1.0, rm = 0.75, h = 0.35;
    // Splits the ring at rm = 0.75 into an inner south half and an outer north half. The arrows
    // run outward from radius 0.56 to 0.97 on the top and bottom faces.
    s.AddTube(r1, rm, -h, h, 0.0, 2 * kPi, kSouth);
    s.AddTube(rm, r2, -h, h, 0.0, 2 * kPi, kNorth);
    for (int k = 0; k < 8; ++k) {
        const double phi = Rad(45.0 * k);
        s.AddArrow(Polar(0.56, phi, h + kLift), Polar(0.97, phi, h + kLift), {0, 0, 1}, kArrowWidth, kArrow);
        s.AddArrow(Polar(0.56, phi, -h - kLift), Polar(0.97, phi, -h - kLift), {0, 0, -1}, kArrowWidth, kArrow);
    }
    return s;
}

Scene DiametricRing()
{
    Scene s;
    const double r1 = 0.5, r2 = 1.0, h = 0.35;
    // Angles 90° to 270° cover x < 0 and -90° to 90° cover x > 0, so the ring is magnetized along
    // +x.
    s.AddTube(r1, r2, -h, h, Rad(90), Rad(270), kSouth);
    s.AddTube(r1, r2, -h, h, Rad(-90), Rad(90), kNorth);
    for (double z : {h + kLift, -h - kLift}) {
        const Vec3 n{0, 0, z > 0 ? 1.0 : -1.0};
        // Every arrow points +x. Two cross the full width at y = ±0.72, and two short ones lie on
        // the x axis, outside the bore of radius 0.5.
        s.AddArrow({-0.58, 0.72, z}, {0.58, 0.72, z}, n, kArrowWidth, kArrow);
        s.AddArrow({-0.58, -0.72, z}, {0.58, -0.72, z}, n, kArrowWidth, kArrow);
        s.AddArrow({-0.96, 0.0, z}, {-0.56, 0.0, z}, n, kArrowWidth, kArrow);
        s.AddArrow({0.56, 0.0, z}, {0.96, 0.0, z}, n, kArrowWidth, kArrow);
    }
    return s;
}

Scene Plate()
{
    Scene s;
    const double bx = 0.75, ay = 0.5, h = 0.21;
    // Builds a 1.5 by 1.0 block 0.42 thick, south below z = 0 and north above it, with two upward
    // arrows on each side face.
    s.AddBox({-bx, -ay, -h}, {bx, ay, 0.0}, kSouth);
    s.AddBox({-bx, -ay, 0.0}, {bx, ay, h}, kNorth);
    for (double x : {-0.4, 0.4}) {
        s.AddArrow({x, -ay - kLift, -0.16}, {x, -ay - kLift, 0.16}, {0, -1, 0}, kArrowWidth, kArrow);
        s.AddArrow({x, ay + kLift, -0.16}, {x, ay + kLift, 0.16}, {0, 1, 0}, kArrowWidth, kArrow);
    }
    for (double y : {-0.22, 0.22}) {
        s.AddArrow({-bx - kLift, y, -0.16}, {-bx - kLift, y, 0.16}, {-1, 0, 0}, kArrowWidth, kArrow);
        s.AddArrow({bx + kLift, y, -0.16}, {bx + kLift, y, 0.16}, {1, 0, 0}, kArrowWidth, kArrow);
    }
    return s;
}

Scene Segment()
{
    Scene s;
    // Builds an 84° sector (±42°) split at rm = 0.775 into an inner south part and an outer north
    // part, with radial arrows at -26°, 0° and 26° on both flat faces.
    const double r1 = 0.55, r2 = 1.0, rm = 0.775, h = 0.2, half = Rad(42);
    s.AddTube(r1, rm, -h, h, -half, half, kSouth);
    s.AddTube(rm, r2, -h, h, -half, half, kNorth);
    for (double deg : {-26.0, 0.0, 26.0}) {
        const double phi = Rad(deg);
        s.AddArrow(Polar(0.6, phi, h + kLift), Polar(0.97, phi, h + kLift), {0, 0, 1}, kArrowWidth, kArrow);
        s.AddArrow(Polar(0.6, phi, -h - kLift), Polar(0.97, phi, -h - kLift), {0, 0, -1}, kArrowWidth, kArrow);
    }
    return s;
}

Scene Trapezoid()
{
    Scene s;
    const double a = 0.5, b = 1.2, c = 0.6, f = 1.25, h = 0.15;
    // With a = 0.5 and f = 1.25 this gives yc = 0.125, top = 0.625, bottom = -0.625 and mid =
    // -0.125, so the outline spans y from -0.625 to 0.625.
    const double yc = (f - a) / 2 - a / 2;  // centre the outline on the turning axis
    const double top = f - a - yc, bottom = -a - yc, mid = -yc;
    const std::vector<Vec3> outline = {{-b / 2, bottom, 0}, {b / 2, bottom, 0}, {b / 2, mid, 0},
                                       {c / 2, top, 0},     {-c / 2, top, 0},   {-b / 2, mid, 0}};
    s.AddPrism(outline, -h, 0.0, kSouth);
    s.AddPrism(outline, 0.0, h, kNorth);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec3 p = outline[i];
        const Vec3 q = outline[(i + 1) % outline.size()];
        const Vec3 m = (p + q) * 0.5;
        // The outline runs counterclockwise, so turning each edge by -90° gives its outward
        // normal; the bottom edge gets (0, -1). Each arrow sits at an edge midpoint, lifted along
        // that normal, and points up.
        const Vec3 n = Normalized({q.y - p.y, -(q.x - p.x), 0.0});
        const Vec3 base = m + n * kLift;
        s.AddArrow(base + Vec3{0, 0, -0.12}, base + Vec3{0, 0, 0.12}, n, kArrowWidth * 0.8, kArrow);
    }
    return s;
}

// ---- assemblies: sections in the x-z plane, depth along y ------------------

// A block of the section, centred in depth.
void Block(Scene& s, double x0, double x1, double z0, double z1, double depth, Rgb colour)
{
    s.AddBox({x0, -depth / 2, z0}, {x1, depth / 2, z1}, colour);
}

// A magnet block magnetized along +x, -x, +z or -z: south half, north half and
// arrows on its front and back faces.
void Magnet(Scene& s, double x0, double x1, double z0, double z1, double depth, char dir)
{
    // Only 'x' and 'z' count as positive and only 'x' and 'X' as along x, so any other character
    // acts like 'Z'.
    const bool alongX = dir == 'x' || dir == 'X';
    const bool positive = dir == 'x' || dir == 'z';
    if (alongX) {
        const double xm = (x0 + x1) / 2;
        // The south half is on the low side for a positive direction and on the high side
        // otherwise, which keeps each arrow running from the south half to the north half.
        Block(s, x0, xm, z0, z1, depth, positive ? kSouth : kNorth);
        Block(s, xm, x1, z0, z1, depth, positive ? kNorth : kSouth);
    } else {
        const double zm = (z0 + z1) / 2;
        Block(s, x0, x1, z0, zm, depth, positive ? kSouth : kNorth);
        Block(s, x0, x1, zm, z1, depth, positive ? kNorth : kSouth);
    }
    const double len = alongX ? x1 - x0 : z1 - z0;
    const double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    // Each arrow spans 72% of the block's length along the magnetization, centred on the block.
    const double half = 0.36 * len;
    for (double y : {-depth / 2 - kLift, depth / 2 + kLift}) {
        const Vec3 n{0, y < 0 ? -1.0 : 1.0, 0};
        Vec3 tail{cx, y, cz}, tip{cx, y, cz};
        const double sign = positive ? 1.0 : -1.0;
        if (alongX) {
            tail.x -= sign * half;
            tip.x += sign * half;
        } else {
            tail.z -= sign * half;
            tip.z += sign * half;
        }
        s.AddArrow(tail, tip, n, kArrowWidth, kArrow);
    }
}

Scene Type1()
{
    Scene s;
    // Sets c = 2a + d, so the two top pole pieces are each a = 0.62 wide with d between them.
    // Steel posts of width h2 stand outside c, and one +x magnet of height h3 spans the base.
    const double d = 0.2, a = 0.62, h1 = 0.34, h2 = 0.3, h3 = 0.42, b = 1.55, c = 2 * a + d;
    Block(s, -c / 2 - h2, -c / 2, 0, b, 0.75, kSteel);
    Block(s, c / 2, c / 2 + h2, 0, b, 0.75, kSteel);
    Magnet(s, -c / 2, c / 2, 0, h3, 0.62, 'x');
    Block(s, -c / 2, -d / 2, b - h1, b, 0.55, kSteel);
    Block(s, d / 2, c / 2, b - h1, b, 0.55, kSteel);
    return s;
}

Scene Type2()
{
    Scene s;
    // A steel base of height yk carries upright magnets at both outer sides, the left one +z and
    // the right one -z, topped by pole pieces that leave the gap d.
    const double d = 0.2, a = 0.6, h1 = 0.34, h2 = 0.3, b = 1.4, yk = 0.28, c = 2 * a + d;
    Block(s, -c / 2 - h2, c / 2 + h2, 0, yk, 0.72, kSteel);
    Magnet(s, -c / 2 - h2, -c / 2, yk, yk + b, 0.72, 'z');
    Magnet(s, c / 2, c / 2 + h2, yk, yk + b, 0.72, 'Z');
    Block(s, -c / 2, -d / 2, yk + b - h1, yk + b, 0.55, kSteel);
    Block(s, d / 2, c / 2, yk + b - h1, yk + b, 0.55, kSteel);
    return s;
}

// Steel U yoke with inner faces at -xi and xi.
void Yoke(Scene& s, double xi, double top, double leg, double base, double depth)
{
    Block(s, -xi - leg, xi + leg, 0, base, depth, kSteel);
    Block(s, -xi - leg, -xi, base, top, depth, kSteel);
    Block(s, xi, xi + leg, base, top, depth, kSteel);
}

Scene Type3()
{
    Scene s;
    // Sets xi = a + d/2, so the two +x magnets at the top of the yoke are each a wide, with d
    // between them.
    const double d = 0.2, a = 0.62, h1 = 0.42, top = 1.5, xi = a + d / 2;
    Yoke(s, xi, top, 0.32, 0.3, 0.6);
    Magnet(s, -xi, -d / 2, top - h1, top, 0.6, 'x');
    Magnet(s, d / 2, xi, top - h1, top, 0.6, 'x');
    return s;
}

Scene Type4()
{
    Scene s;
    // Sets xi = a + l + d/2; going inward from each yoke face come a magnet of width a, a steel
    // piece of width l and then the central gap d.
    const double d = 0.18, a = 0.5, l = 0.28, h1 = 0.42, top = 1.5, xi = a + l + d / 2;
    Yoke(s, xi, top, 0.32, 0.3, 0.62);
    Magnet(s, -xi, -xi + a, top - h1, top, 0.62, 'x');
    Block(s, -xi + a, -d / 2, top - h1, top, 0.62, kSteel);
    Block(s, d / 2, d / 2 + l, top - h1, top, 0.62, kSteel);
    Magnet(s, d / 2 + l, xi, top - h1, top, 0.62, 'x');
    return s;
}

Scene Type5()
{
    Scene s;
    const double d = 0.18, a = 0.5, l = 0.28, dn = 0.42, Dn = 0.56, top = 1.5, xi = a + l + d / 2;
    // Places the cylinder axis at 1.5 - 0.28 - 0.04 = 1.18, so the cylinders of diameter Dn end
    // 0.04 below the top of the legs.
    const double zc = top - Dn / 2 - 0.04;
    Yoke(s, xi, top, 0.32, 0.3, 0.8);
    // cylinders along x: local z is world x
    auto along = [&](double x) {
        Frame f;
        f.o = {x, 0, zc};
        f.ex = {0, 1, 0};
        f.ey = {0, 0, 1};
        f.ez = {1, 0, 0};
        return f;
    };
    const double halves[2][2] = {{-xi, -xi + a}, {d / 2 + l, xi}};
    for (const auto& m : halves) {
        const double xm = (m[0] + m[1]) / 2;
        s.SetFrame(along(0.0));
        // With inner radius 0, each magnet is a full cylinder of diameter dn split at xm into
        // south and north halves.
        s.AddTube(0.0, dn / 2, m[0], xm, 0, 2 * kPi, kSouth);
        s.AddTube(0.0, dn / 2, xm, m[1], 0, 2 * kPi, kNorth);
        for (double side : {-1.0, 1.0}) {
            // Local x is world y, so side * r puts the arrows on the faces toward -y and +y.
            const double r = dn / 2 + kLift;
            // along the cylinder's front and back generators
            s.AddArrow({side * r, 0.0, m[0] + 0.08}, {side * r, 0.0, m[1] - 0.08}, {side, 0, 0}, kArrowWidth, kArrow);
        }
    }
    s.SetFrame(along(0.0));
    // Adds steel cylinders of the larger diameter Dn over the same x spans that Type4 fills with
    // steel blocks.
    s.AddTube(0.0, Dn / 2, -xi + a, -d / 2, 0, 2 * kPi, kSteel);
    s.AddTube(0.0, Dn / 2, d / 2, d / 2 + l, 0, 2 * kPi, kSteel);
    s.SetFrame(Frame{});
    return s;
}

Scene Type6()
{
    Scene s;
    // Sets xo = a + d/2 = 0.76; magnets of width c stand at both ends of the base, left +z and
    // right -z, under pole plates of thickness t that leave the gap d.
    const double d = 0.2, a = 0.66, t = 0.32, c = 0.34, l = 0.9, yk = 0.28, xo = a + d / 2;
    Block(s, -xo, xo, 0, yk, 0.68, kSteel);
    Magnet(s, -xo, -xo + c, yk, yk + l, 0.68, 'z');
    Magnet(s, xo - c, xo, yk, yk + l, 0.68, 'Z');
    Block(s, -xo, -d / 2, yk + l, yk + l + t, 0.55, kSteel);
    Block(s, d / 2, xo, yk + l, yk + l + t, 0.55, kSteel);
    return s;
}

Scene Type7()
{
    Scene s;
    // Follows Type2's layout, with magnets of width c standing outside the pole pieces, from ±xi
    // to ±(xi + c).
    const double d = 0.2, a = 0.6, h1 = 0.34, c = 0.3, b = 1.35, yk = 0.28, xi = a + d / 2;
    Block(s, -xi - c, xi + c, 0, yk, 0.6, kSteel);
    Magnet(s, -xi - c, -xi, yk, yk + b, 0.6, 'z');
    Magnet(s, xi, xi + c, yk, yk + b, 0.6, 'Z');
    Block(s, -xi, -d / 2, yk + b - h1, yk + b, 0.6, kSteel);
    Block(s, d / 2, xi, yk + b - h1, yk + b, 0.6, kSteel);
    return s;
}

Scene Type8()
{
    Scene s;
    // ring in the x-z plane, axis along y, gap at the top
    Frame f;
    f.o = {0, 0, 0};
    f.ex = {1, 0, 0};
    // Local x stays world x and local y becomes world z, so tube angles are measured in the x-z
    // plane and 90° points up.
    f.ey = {0, 0, 1};
    f.ez = {0, -1, 0};
    s.SetFrame(f);
    const double ro = 1.0, ri = 0.62, t = 0.25, gap = Rad(5.5);
    // Runs the tube from 95.5° to 444.5°, leaving an 11° gap centred on 90° at the top, and splits
    // it at 270°, the bottom.
    const double start = Rad(90) + gap, end = Rad(450) - gap, mid = Rad(270);
    s.AddTube(ri, ro, -t, t, start, mid, kSouth);
    s.AddTube(ri, ro, -t, t, mid, end, kNorth);
    const double rm = (ro + ri) / 2;
    for (double a0 : {120.0, 215.0, 305.0, 395.0}) {
        // Draws four 55° arcs on the mid radius rm = 0.81, starting at 120°, 215°, 305° and 395°,
        // on both faces with the flag set differently per face.
        s.AddArcArrow(rm, t + kLift, Rad(a0), Rad(a0 + 55), kArrowWidth, true, kArrow);
        s.AddArcArrow(rm, -t - kLift, Rad(a0), Rad(a0 + 55), kArrowWidth, false, kArrow);
    }
    s.SetFrame(Frame{});
    return s;
}

Scene Type9()
{
    Scene s;
    const double d = 0.17, a = 0.28, c = 0.38, hpm = 1.1, am = 0.32, dd = 0.52, b = 0.5;
    const double sh = 0.12, tp = 0.2, xo = 1.08;
    // Places the gap from g0 = 0.58 to g1 = 0.75, inside a central pole of width a that widens to
    // dd in shoes of height sh. Both end magnets point +z between the plates.
    const double z0 = tp, z1 = tp + hpm, g0 = z0 + c, g1 = g0 + d;
    Block(s, -xo, xo, 0, tp, b, kSteel);
    Block(s, -xo, xo, z1, z1 + tp, b, kSteel);
    Magnet(s, -xo, -xo + am, z0, z1, b, 'z');
    Magnet(s, xo - am, xo, z0, z1, b, 'z');
    Block(s, -a / 2, a / 2, z0, g0 - sh, b, kSteel);
    Block(s, -dd / 2, dd / 2, g0 - sh, g0, b, kSteel);
    Block(s, -dd / 2, dd / 2, g1, g1 + sh, b, kSteel);
    Block(s, -a / 2, a / 2, g1 + sh, z1, b, kSteel);
    return s;
}

// Axisymmetric assemblies, with a quarter cut away to show the inside.
constexpr double kCut0 = 0.0;
// The tubes span 0° to 270°, so the quadrant where x > 0 and y < 0 is left open.
constexpr double kCut1 = 1.5 * kPi;

// Upward arrows on the two faces of the cut, at radius r.
void CutFaceArrows(Scene& s, double r, double z0, double z1)
{
    // The cut face at 0° is the plane y = 0 and the one at 270° is x = 0; each arrow is lifted
    // into the open quadrant, with normal -y and +x respectively.
    s.AddArrow({r, -kLift, z0}, {r, -kLift, z1}, {0, -1, 0}, kArrowWidth, kArrow);
    s.AddArrow({kLift, -r, z0}, {kLift, -r, z1}, {1, 0, 0}, kArrowWidth, kArrow);
}

Scene Type10()
{
    Scene s;
    const double DpN = 2.1, dpn = 0.8, dk = 0.6, d = 0.22, dpm = 1.05, Dpm = 2.3;
    const double hpn = 0.22, hpm = 0.62, hk = 0.26;
    // Sets top = 0.26 + 0.62 + 0.22 = 1.1, the sum of the base disc, the magnet ring (split at mid
    // height, south below) and the steel top plate.
    const double top = hk + hpm + hpn;
    s.AddTube(d / 2, DpN / 2, 0, hk, kCut0, kCut1, kSteel);
    s.AddTube(d / 2, dk / 2, hk, top, kCut0, kCut1, kSteel);
    s.AddTube(dpm / 2, Dpm / 2, hk, hk + hpm / 2, kCut0, kCut1, kSouth);
    s.AddTube(dpm / 2, Dpm / 2, hk + hpm / 2, hk + hpm, kCut0, kCut1, kNorth);
    s.AddTube(dpn / 2, DpN / 2, hk + hpm, top, kCut0, kCut1, kSteel);
    for (int k = 0; k < 6; ++k) {
        // Takes the middles of six equal slices of 270°, that is 22.5°, 67.5°, up to 247.5°.
        const double phi = kCut0 + (kCut1 - kCut0) * (k + 0.5) / 6;
        s.AddArrow(Polar(Dpm / 2 + kLift, phi, hk + 0.1), Polar(Dpm / 2 + kLift, phi, hk + hpm - 0.1),
                   Polar(1.0, phi, 0), kArrowWidth, kArrow);
    }
    // (dpm + Dpm) / 4 is the magnet ring's mid radius, 0.8375.
    CutFaceArrows(s, (dpm + Dpm) / 4, hk + 0.1, hk + hpm - 0.1);
    return s;
}

Scene Type11()
{
    Scene s;
    const double D = 2.0, d = 1.4, dm = 1.0, h = 0.3, lm = 0.9, l3 = 0.32, ta = 0.25;
    s.AddTube(0.0, D / 2, 0, h, kCut0, kCut1, kSteel);
    s.AddTube(d / 2, D / 2, h, h + lm, kCut0, kCut1, kSteel);
    s.AddTube(0.0, dm / 2, h, h + lm / 2, kCut0, kCut1, kSouth);
    s.AddTube(0.0, dm / 2, h + lm / 2, h + lm, kCut0, kCut1, kNorth);
    // This steel disc is 0.3 wider than D and sits l3 above the magnet top.
    s.AddTube(0.0, D / 2 + 0.15, h + lm + l3, h + lm + l3 + ta, kCut0, kCut1, kSteel);
    for (int k = 0; k < 6; ++k) {
        const double phi = kCut0 + (kCut1 - kCut0) * (k + 0.5) / 6;
        s.AddArrow(Polar(dm / 2 + kLift, phi, h + 0.12), Polar(dm / 2 + kLift, phi, h + lm - 0.12), Polar(1.0, phi, 0),
                   kArrowWidth, kArrow);
    }
    // dm / 4 is half the magnet cylinder's radius.
    CutFaceArrows(s, dm / 4, h + 0.12, h + lm - 0.12);
    return s;
}

}  // namespace

const std::vector<ClipRecipe>& AllClips()
{
    // Builds the table once, on the first call; since C++11 the initialization of a static local
    // also happens once across threads. Element and assembly clips use separate frame sizes.
    static const std::vector<ClipRecipe> clips = [] {
        const int ew = kElementClipWidth, eh = kElementClipHeight;
        const int aw = kAssemblyClipWidth, ah = kAssemblyClipHeight;
        std::vector<ClipRecipe> v = {
            {"FS1.avi", ew, eh, 25.0, -30.0, AxialRing},     {"FS2.avi", ew, eh, 25.0, -30.0, RadialRing},
            {"FS3.avi", ew, eh, 25.0, -30.0, DiametricRing}, {"FS4.avi", ew, eh, 25.0, -30.0, Plate},
            {"FS5.avi", ew, eh, 30.0, -15.0, Segment},       {"FS6.avi", ew, eh, 30.0, -60.0, Trapezoid},
            {"S1.avi", aw, ah, 20.0, -70.0, Type1},          {"S2.avi", aw, ah, 20.0, -70.0, Type2},
            {"S3.avi", aw, ah, 20.0, -70.0, Type3},          {"S4.avi", aw, ah, 20.0, -70.0, Type4},
            {"S5.avi", aw, ah, 20.0, -70.0, Type5},          {"S6.avi", aw, ah, 20.0, -70.0, Type6},
            {"S7.avi", aw, ah, 20.0, -70.0, Type7},          {"S8.avi", aw, ah, 20.0, -70.0, Type8},
            {"S9.avi", aw, ah, 20.0, -70.0, Type9},          {"s10.avi", aw, ah, 30.0, -45.0, Type10},
            {"s11.avi", aw, ah, 30.0, -45.0, Type11},
        };
        return v;
    }();
    return clips;
}

AviClip MakeClip(const ClipRecipe& recipe, int frames)
{
    const Scene scene = recipe.build();
    // Fits the framing once to the whole scene, so every frame shares it while the model turns.
    const Framing framing = FitScene(scene, recipe.width, recipe.height, recipe.elevationDeg);
    std::vector<Image> images;
    images.reserve(static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k) {
        View view;
        view.elevationDeg = recipe.elevationDeg;
        // Turns frame k by 360·k/frames degrees. Because k never reaches frames, the turn ends one
        // step short of the start and loops without repeating a frame; 36 frames give 10° steps.
        view.azimuthDeg = recipe.startAzimuthDeg + 360.0 * k / frames;
        images.push_back(Render(scene, view, framing, recipe.width, recipe.height));
    }
    AviClip clip;
    clip.width = recipe.width;
    clip.height = recipe.height;
    clip.framesPerSecond = kClipFramesPerSecond;
    // Builds one palette from every frame, because the clip stores a single palette for all of
    // them.
    clip.palette = BuildPalette(images);
    for (const Image& img : images) {
        clip.frames.push_back(EncodeRle8(MapToPalette(img, clip.palette), recipe.width, recipe.height));
    }
    return clip;
}

}  // namespace korvex::clips
