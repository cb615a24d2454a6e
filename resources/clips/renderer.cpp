/*
 * Renders a Scene's triangles and edges into an RGB Image with a depth-buffered rasterizer that
 * takes kSuper by kSuper samples per output pixel. FitScene first picks a Framing from the scene's
 * bounds, and Render then projects through a Camera built from the View and that Framing. Lit
 * triangles get ambient plus diffuse shading; unlit ones keep their flat colour. Outlines are
 * drawn over the faces, tested against the same depth buffer, and each block of samples is then
 * averaged into one pixel. FitScene's envelope does not depend on azimuth, so one Framing fits
 * every view angle of a turn.
 */
#include "resources/clips/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvex::clips {

namespace {

// 3 samples a side means each output pixel averages 9 samples.
constexpr int kSuper = 3;               // samples per pixel along each axis
constexpr double kOutlineWidth = 1.25;  // output pixels
constexpr double kAmbient = 0.45;
constexpr double kDiffuse = 0.55;

// sp and cp are the sine and cosine of the azimuth, se and ce of the elevation; (ax, ay, cz) is
// the point on the turning axis that projects to (ox, oy).
struct Camera {
    double sp, cp, se, ce;
    double scale;
    double ox, oy;  // screen position of the turning axis at height centreZ
    double ax, ay, cz;

    // Screen x to the right, y downwards, depth towards the viewer.
    Vec3 Project(Vec3 p) const
    {
        const double x = p.x - ax;
        const double y = p.y - ay;
        const double z = p.z - cz;
        // Depth runs along Towards(), so a larger value is nearer the viewer. At azimuth 0 and
        // elevation 0, the relative point (0, 1, 0) gives sx 1 and depth 0, while (1, 0, 0) gives
        // sx 0 and depth 1.
        const double sx = -x * sp + y * cp;
        const double sy = -se * (x * cp + y * sp) + z * ce;
        const double depth = ce * (x * cp + y * sp) + z * se;
        // Screen y is flipped to point down. Depth is scaled like x and y, so it is in supersample
        // units, which the outline bias relies on.
        return {ox + scale * sx, oy - scale * sy, depth * scale};
    }
    Vec3 Towards() const { return {ce * cp, ce * sp, se}; }
    // A direction in camera coordinates (x right, y up, z towards the viewer).
    Vec3 ToCamera(Vec3 d) const
    {
        // Applies the same rotation as Project, without translation or scale, so the z of a turned
        // normal is its component towards the viewer.
        return {-d.x * sp + d.y * cp, -se * (d.x * cp + d.y * sp) + d.z * ce, ce * (d.x * cp + d.y * sp) + d.z * se};
    }
};

Camera MakeCamera(const View& view, const Framing& f, int w, int h)
{
    const double psi = view.azimuthDeg * kPi / 180.0;
    const double e = view.elevationDeg * kPi / 180.0;
    Camera c{};
    c.sp = std::sin(psi);
    c.cp = std::cos(psi);
    c.se = std::sin(e);
    c.ce = std::cos(e);
    // Scale and origin are in supersamples; zShift moves the axis point down the screen when
    // positive.
    c.scale = f.scale * kSuper;
    c.ox = w * kSuper / 2.0;
    c.oy = h * kSuper / 2.0 + f.zShift * kSuper;
    c.ax = f.axisX;
    c.ay = f.axisY;
    c.cz = f.centreZ;
    return c;
}

Rgb Shade(Rgb base, double k)
{
    // Each channel is multiplied by k, rounded and clamped, e.g. 200 at k 1.2 gives 240, and at
    // 1.4 gives 280, clamped to 255.
    auto ch = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * k), 0L, 255L)); };
    return {ch(base.r), ch(base.g), ch(base.b)};
}

}  // namespace

Framing FitScene(const Scene& scene, int width, int height, double elevationDeg, double margin)
{
    double xmin = std::numeric_limits<double>::max(), xmax = -xmin;
    double ymin = xmin, ymax = -xmin, zmin = xmin, zmax = -xmin;
    // The bounds cover every triangle corner; edges are not counted.
    auto grow = [&](Vec3 p) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
        zmin = std::min(zmin, p.z);
        zmax = std::max(zmax, p.z);
    };
    for (const Triangle& t : scene.Triangles()) {
        for (const Vec3& p : t.p) {
            grow(p);
        }
    }
    Framing f;
    // An empty scene keeps the default Framing.
    if (scene.Triangles().empty()) {
        return f;
    }
    // The axis stands at the centre of the x-y bounding box; rho is the largest horizontal
    // distance from it, the radius every point sweeps while turning.
    f.axisX = (xmin + xmax) / 2;
    f.axisY = (ymin + ymax) / 2;
    double rho = 0.0;
    for (const Triangle& t : scene.Triangles()) {
        for (const Vec3& p : t.p) {
            rho = std::max(rho, std::hypot(p.x - f.axisX, p.y - f.axisY));
        }
    }
    const double e = elevationDeg * kPi / 180.0;
    // screen heights (upwards) reachable at any turn: z*cos(e) -+ rho*sin(e)
    const double top = zmax * std::cos(e) + rho * std::sin(e);
    const double bottom = zmin * std::cos(e) - rho * std::sin(e);
    const double usable = 1.0 - 2.0 * margin;
    // The smaller of the two fits wins. For example, width 288 with margin 0.1 leaves 0.8 usable,
    // and rho 2 gives 57.6 pixels per unit from the width.
    f.scale = std::min(width * usable / (2.0 * rho), height * usable / (top - bottom));
    f.centreZ = 0.0;
    // centre the envelope [bottom, top] vertically
    f.zShift = f.scale * (top + bottom) / 2.0;
    return f;
}

Image Render(const Scene& scene, const View& view, const Framing& framing, int width, int height)
{
    const int W = width * kSuper;
    const int H = height * kSuper;
    const Camera cam = MakeCamera(view, framing, width, height);
    // Depth starts at minus infinity, so the first sample of any face wins.
    std::vector<Rgb> colour(static_cast<std::size_t>(W) * H, kBackground);
    std::vector<double> depth(static_cast<std::size_t>(W) * H, -std::numeric_limits<double>::infinity());
    // The light is used against camera-space normals, so it stays fixed relative to the viewer
    // (left, up, front) as the scene turns.
    const Vec3 light = Normalized({-0.45, 0.55, 0.70});

    const Vec3 towards = cam.Towards();
    // A flat arrow seen edge-on would show as a stray line beside its face.
    constexpr double kGrazing = 0.08;
    for (const Triangle& t : scene.Triangles()) {
        // Only unlit triangles are culled, and only by their first normal; lit faces are drawn
        // from both sides.
        if (!t.lit && Dot(t.n[0], towards) < kGrazing) {
            continue;
        }
        const Vec3 a = cam.Project(t.p[0]);
        const Vec3 b = cam.Project(t.p[1]);
        const Vec3 c = cam.Project(t.p[2]);
        // Twice the signed area. Dividing by it makes the weights non-negative inside the triangle
        // for either winding.
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-12) {
            continue;
        }
        const Vec3 na = cam.ToCamera(t.n[0]);
        const Vec3 nb = cam.ToCamera(t.n[1]);
        const Vec3 nc = cam.ToCamera(t.n[2]);
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5;
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5;
                // Barycentric weights at the sample centre; a negative one means the sample lies
                // outside.
                const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                const double d = w0 * a.z + w1 * b.z + w2 * c.z;
                const std::size_t i = static_cast<std::size_t>(y) * W + x;
                // Equal depth keeps the earlier triangle.
                if (d <= depth[i]) {
                    continue;
                }
                depth[i] = d;
                if (!t.lit) {
                    colour[i] = t.colour;
                    continue;
                }
                Vec3 n = Normalized(na * w0 + nb * w1 + nc * w2);
                if (n.z < 0) {
                    n = -n;  // the inside of a wall seen through an opening
                }
                // Brightness ranges from 0.45 facing away from the light to 1.0 facing it.
                colour[i] = Shade(t.colour, kAmbient + kDiffuse * std::max(0.0, Dot(n, light)));
            }
        }
    }

    // Outlines, hidden where a face lies in front of them.
    const double half = kOutlineWidth * kSuper / 2.0;
    // depth tolerance of an outline against the faces it bounds, in supersamples
    const double bias = 2.0 * half + 1.0;
    for (const Edge& e : scene.Edges()) {
        // An edge with a nonzero face normal is skipped when that face is seen edge-on, matching
        // the culling of unlit triangles.
        if (Dot(e.face, e.face) > 0 && Dot(e.face, towards) < kGrazing) {
            continue;
        }
        // A smooth edge is an outline only on the silhouette, where one neighbouring face looks
        // towards the viewer and the other away.
        if (!e.crease) {
            const double d1 = Dot(e.n1, towards);
            const double d2 = Dot(e.n2, towards);
            if ((d1 > 0) == (d2 > 0)) {
                continue;
            }
        }
        const Vec3 a = cam.Project(e.a);
        const Vec3 b = cam.Project(e.b);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half)));
        const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half)));
        const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - a.x;
                const double py = y + 0.5 - a.y;
                // s is the position of the nearest point on the segment, clamped to its ends so
                // they become round caps; a zero-length edge draws a dot at a.
                const double s = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
                const double qx = px - s * dx;
                const double qy = py - s * dy;
                if (qx * qx + qy * qy > half * half) {
                    continue;
                }
                const std::size_t i = static_cast<std::size_t>(y) * W + x;
                const double d = a.z + s * (b.z - a.z);
                // The outline shows unless a face lies more than bias nearer than the edge at that
                // point.
                if (d + bias < depth[i]) {
                    continue;
                }
                colour[i] = kOutline;
            }
        }
    }

    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, bl = 0;
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const Rgb& p = colour[static_cast<std::size_t>(y * kSuper + sy) * W + x * kSuper + sx];
                    r += p.r;
                    g += p.g;
                    bl += p.b;
                }
            }
            const int n = kSuper * kSuper;
            // Rounded mean of the 9 samples, e.g. a sum of 1000 gives (1000 + 4) / 9 = 111.
            out.At(x, y) = {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                            static_cast<std::uint8_t>((bl + n / 2) / n)};
        }
    }
    return out;
}

}  // namespace korvex::clips
