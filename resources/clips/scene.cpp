/*
 * Builds a Scene's geometry: each Add method turns a shape given in the current frame into
 * world-space triangles with per-vertex normals, plus outline edges of three kinds (creases,
 * smooth seams and arrow edges). Points pass through frame_.Point and directions through
 * frame_.Direction. Tri and FlatPolygon take points already in world coordinates, while Crease,
 * ArrowEdge and Smooth take local points and place them themselves. The frame in force at each Add
 * call is baked into its output, so SetFrame must come before the primitives it applies to. Curved
 * surfaces are cut by Segments into flat facets that carry radial vertex normals, with Smooth
 * edges along the facet seams.
 */
#include "resources/clips/scene.h"

#include <algorithm>
#include <cmath>

namespace korvex::clips {

namespace {

// Segments per full turn of a curved surface: fine enough that the outline of
// a ring reads as a circle at the clips' size.
constexpr int kSegmentsPerTurn = 96;

// Scales the segment count to the share of a full turn the arc covers, rounding up, with at least
// four. A quarter turn gives 0.25 × 96 = 24 and a full turn 96, and any arc under 1/24 of a turn
// still gets 4. The sign of the sweep does not matter.
int Segments(double phi0, double phi1)
{
    const double turns = std::abs(phi1 - phi0) / (2.0 * kPi);
    return std::max(4, static_cast<int>(std::ceil(turns * kSegmentsPerTurn)));
}

// Cylindrical to Cartesian in the local frame; callers pass the result through frame_ themselves
// when they need world coordinates.
Vec3 Polar(double r, double phi, double z)
{
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

// Stores the points and normals exactly as given, with no frame applied, so every caller hands it
// world coordinates.
void Scene::Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Rgb colour, bool lit)
{
    Triangle t;
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.n[0] = na;
    t.n[1] = nb;
    t.n[2] = nc;
    t.colour = colour;
    t.lit = lit;
    triangles_.push_back(t);
}

// Unlike Tri, this takes local points and places them through the current frame; the normal fields
// stay zero because a crease is drawn whatever its facing.
void Scene::Crease(Vec3 a, Vec3 b)
{
    edges_.push_back({frame_.Point(a), frame_.Point(b), true, {}, {}, {}});
}

// The points are local, but worldNormal is stored as it comes, so callers pass a normal that has
// already been through frame_.Direction.
void Scene::ArrowEdge(Vec3 a, Vec3 b, Vec3 worldNormal)
{
    edges_.push_back({frame_.Point(a), frame_.Point(b), true, {}, {}, worldNormal});
}

// Points and normals are both local and turned through the frame; n1 and n2 are the normals of the
// two faces meeting along the edge.
void Scene::Smooth(Vec3 a, Vec3 b, Vec3 n1, Vec3 n2)
{
    edges_.push_back({frame_.Point(a), frame_.Point(b), false, frame_.Direction(n1), frame_.Direction(n2), {}});
}

// Fans triangles out from the first vertex, which covers a convex polygon exactly; fewer than
// three vertices give no triangle. Every triangle gets the one given normal, so the face shades
// flat.
void Scene::FlatPolygon(const std::vector<Vec3>& world, Vec3 normal, Rgb colour, bool lit)
{
    for (std::size_t i = 1; i + 1 < world.size(); ++i) {
        Tri(world[0], world[i], world[i + 1], normal, normal, normal, colour, lit);
    }
}

// Fewer than three points add nothing. The normal is the sum of cross products of consecutive
// world vertices, which points to the side from which they run counter-clockwise: the square
// (0,0,0),(1,0,0),(1,1,0),(0,1,0) sums to (0,0,2), normalised to +z. The outline uses the local
// pts because Crease applies the frame itself.
void Scene::AddPolygon(const std::vector<Vec3>& pts, Rgb colour, bool outline, bool lit)
{
    if (pts.size() < 3) {
        return;
    }
    std::vector<Vec3> world;
    world.reserve(pts.size());
    for (const Vec3& p : pts) {
        world.push_back(frame_.Point(p));
    }
    Vec3 n{};
    for (std::size_t i = 0; i < world.size(); ++i) {
        n = n + Cross(world[i], world[(i + 1) % world.size()]);
    }
    FlatPolygon(world, Normalized(n), colour, lit);
    if (outline) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            Crease(pts[i], pts[(i + 1) % pts.size()]);
        }
    }
}

// Corners 0–3 lie at lo.z and 4–7 above them at hi.z in the same order. Each face lists its
// corners counter-clockwise seen from outside, so the bottom face 0,3,2,1 gets a −z normal. Faces
// skip their outlines and the twelve edges are creased once each afterwards, since every box edge
// borders two faces and would otherwise be added twice.
void Scene::AddBox(Vec3 lo, Vec3 hi, Rgb colour)
{
    const Vec3 v[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        AddPolygon({v[f[0]], v[f[1]], v[f[2]], v[f[3]]}, colour, false);
    }
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        Crease(v[e[0]], v[e[1]]);
    }
}

void Scene::AddTube(double r1, double r2, double z0, double z1, double phi0, double phi1, Rgb colour)
{
    // A sweep of one full turn in either direction, within 1e-9, counts as closed. step keeps the
    // sign of phi1 − phi0, so segments run in the sweep's own direction.
    const bool full = std::abs(std::abs(phi1 - phi0) - 2.0 * kPi) < 1e-9;
    const int n = Segments(phi0, phi1);
    const double step = (phi1 - phi0) / n;
    const Vec3 up = frame_.Direction({0, 0, 1});
    auto P = [&](double r, double phi, double z) { return frame_.Point(Polar(r, phi, z)); };
    auto radial = [&](double phi) { return frame_.Direction(Polar(1.0, phi, 0.0)); };
    // Each segment adds its wall quads, its top and bottom quads and its rim creases. Each wall
    // vertex's normal is radial at that vertex's own azimuth, which shades the facets as one round
    // surface.
    for (int i = 0; i < n; ++i) {
        const double a = phi0 + step * i;
        const double b = a + step;
        // outer wall, smooth
        Tri(P(r2, a, z0), P(r2, b, z0), P(r2, b, z1), radial(a), radial(b), radial(b), colour, true);
        Tri(P(r2, a, z0), P(r2, b, z1), P(r2, a, z1), radial(a), radial(b), radial(a), colour, true);
        // The inner wall repeats the outer one with its vertex order reversed and its radial
        // normals negated, since it faces the axis; r1 = 0 has no inner wall.
        if (r1 > 0.0) {
            Tri(P(r1, b, z0), P(r1, a, z0), P(r1, a, z1), -radial(b), -radial(a), -radial(a), colour, true);
            Tri(P(r1, b, z0), P(r1, a, z1), P(r1, b, z1), -radial(b), -radial(a), -radial(b), colour, true);
        }
        // top and bottom faces
        Tri(P(r1, a, z1), P(r2, a, z1), P(r2, b, z1), up, up, up, colour, true);
        // With r1 = 0 both inner corners fall on the axis: the triangle above becomes a pie slice
        // from the centre and this one has zero area.
        Tri(P(r1, a, z1), P(r2, b, z1), P(r1, b, z1), up, up, up, colour, true);
        Tri(P(r1, a, z0), P(r2, b, z0), P(r2, a, z0), -up, -up, -up, colour, true);
        Tri(P(r1, a, z0), P(r1, b, z0), P(r2, b, z0), -up, -up, -up, colour, true);
        // rims
        Crease(Polar(r2, a, z0), Polar(r2, b, z0));
        Crease(Polar(r2, a, z1), Polar(r2, b, z1));
        // At r1 = 0 the inner rim would be a single point on the axis, so it gets no crease.
        if (r1 > 0.0) {
            Crease(Polar(r1, a, z0), Polar(r1, b, z0));
            Crease(Polar(r1, a, z1), Polar(r1, b, z1));
        }
        // generators of the curved walls: silhouette candidates
        if (i > 0 || full) {
            // The seam at azimuth a joins the facets centred at a − step/2 and a + step/2, so
            // their radial directions are the two face normals given to Smooth. Seams run only at
            // interior boundaries, plus the one at phi0 for a closed turn. An open sector's two
            // ends are creased with its end faces instead.
            const Vec3 before = Polar(1.0, a - step / 2, 0.0);
            const Vec3 after = Polar(1.0, a + step / 2, 0.0);
            Smooth(Polar(r2, a, z0), Polar(r2, a, z1), before, after);
            if (r1 > 0.0) {
                // The inner wall faces the axis, so its seam normals are negated.
                Smooth(Polar(r1, a, z0), Polar(r1, a, z1), -before, -after);
            }
        }
    }
    // Only an open sector has end faces.
    if (!full) {
        // end faces: the first looks towards decreasing azimuth, the last towards increasing
        const double ends[2] = {phi0, phi1};
        for (int k = 0; k < 2; ++k) {
            const double e = ends[k];
            // t is the unit tangent of increasing azimuth at the end, so the phi0 face gets −t and
            // the phi1 face gets +t.
            const Vec3 t = Polar(1.0, e + kPi / 2, 0.0);
            const Vec3 normal = frame_.Direction(k == 0 ? -t : t);
            std::vector<Vec3> quad = {P(r1, e, z0), P(r2, e, z0), P(r2, e, z1), P(r1, e, z1)};
            // The last quad is reversed so that its vertices run the other way round, matching its
            // opposite normal.
            if (k == 1) {
                std::reverse(quad.begin(), quad.end());
            }
            FlatPolygon(quad, normal, colour, true);
            // Creases around the end face are the bottom and top radial edges and the outer
            // vertical edge. The inner vertical edge is added only when there is an inner wall,
            // because at r1 = 0 it lies on the axis.
            Crease(Polar(r1, e, z0), Polar(r2, e, z0));
            Crease(Polar(r1, e, z1), Polar(r2, e, z1));
            Crease(Polar(r2, e, z0), Polar(r2, e, z1));
            if (r1 > 0.0) {
                Crease(Polar(r1, e, z0), Polar(r1, e, z1));
            }
        }
    }
}

// The top keeps the outline's order at z1 so it faces +z, and the bottom runs it backwards at z0
// so it faces −z. AddPolygon outlines both, which creases every horizontal edge. The side quads
// are left without outline and each vertical edge is creased once, so no edge is added twice. An
// outline of fewer than three points gets no caps, since AddPolygon ignores it.
void Scene::AddPrism(const std::vector<Vec3>& outline, double z0, double z1, Rgb colour)
{
    const std::size_t n = outline.size();
    std::vector<Vec3> top;
    std::vector<Vec3> bottom;
    for (std::size_t i = 0; i < n; ++i) {
        top.push_back({outline[i].x, outline[i].y, z1});
        bottom.push_back({outline[n - 1 - i].x, outline[n - 1 - i].y, z0});
    }
    AddPolygon(top, colour, true);
    AddPolygon(bottom, colour, true);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = outline[i];
        const Vec3 b = outline[(i + 1) % n];
        AddPolygon({{a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}}, colour, false);
        Crease({a.x, a.y, z0}, {a.x, a.y, z1});
    }
}

void Scene::AddArrow(Vec3 tail, Vec3 tip, Vec3 normal, double width, Rgb colour)
{
    const Vec3 along = Normalized(tip - tail);
    // side is the half-width offset across the arrow, perpendicular to both the arrow and the
    // normal.
    const Vec3 side = Normalized(Cross(normal, along)) * (width / 2);
    const double length = Length(tip - tail);
    // The head takes 45% of the length but at most 2.4 widths: length 10 with width 1 gives
    // min(4.5, 2.4) = 2.4, and length 4 gives 1.8. The wings reach 2.2 half-widths to each side.
    const double headLength = std::min(length * 0.45, width * 2.4);
    const Vec3 neck = tip - along * headLength;
    const Vec3 wing = side * 2.2;
    // shaft and head as two convex pieces, one outline around both
    const Vec3 shaft[4] = {tail - side, neck - side, neck + side, tail + side};
    const Vec3 head[3] = {neck - wing, tip, neck + wing};
    // FlatPolygon fans out from one vertex, so the arrow's non-convex shape is filled as the two
    // convex pieces. Those pieces go in world coordinates; the outline below stays local for
    // ArrowEdge.
    std::vector<Vec3> ws;
    for (const Vec3& p : shaft) {
        ws.push_back(frame_.Point(p));
    }
    std::vector<Vec3> wh;
    for (const Vec3& p : head) {
        wh.push_back(frame_.Point(p));
    }
    const Vec3 n = Normalized(frame_.Direction(normal));
    // The pieces are unlit, and every outline edge records n as the face it belongs to.
    FlatPolygon(ws, n, colour, false);
    FlatPolygon(wh, n, colour, false);
    // The outline walks around both pieces at once and leaves out the inner seam between shaft and
    // head.
    const Vec3 outline[7] = {tail - side, neck - side, neck - wing, tip, neck + wing, neck + side, tail + side};
    for (int i = 0; i < 7; ++i) {
        ArrowEdge(outline[i], outline[(i + 1) % 7], n);
    }
}

void Scene::AddArcArrow(double r, double z, double phi0, double phi1, double width, bool up, Rgb colour)
{
    // Four segments more than a tube of the same sweep gets, so a quarter turn gives 24 + 4 = 28.
    const int n = Segments(phi0, phi1) + 4;
    const double dir = phi1 > phi0 ? 1.0 : -1.0;
    // The head length of 2.4 widths becomes an angle by dividing by r, capped at 40% of the sweep:
    // r = 10 and width 1 over a quarter turn give min(0.628, 0.24) = 0.24 rad. dir makes the neck
    // step back from phi1 whichever way the arc runs.
    const double headAngle = std::min(std::abs(phi1 - phi0) * 0.4, width * 2.4 / r);
    const double neck = phi1 - dir * headAngle;
    const double h = width / 2;
    const Vec3 normal = Normalized(frame_.Direction({0, 0, up ? 1.0 : -1.0}));
    std::vector<Vec3> inner;
    std::vector<Vec3> outer;
    // The n + 1 points on each side of the band run from phi0 only to the neck; the head covers
    // the rest up to phi1.
    for (int i = 0; i <= n; ++i) {
        const double a = phi0 + (neck - phi0) * i / n;
        inner.push_back(Polar(r - h, a, z));
        outer.push_back(Polar(r + h, a, z));
    }
    // The points stay local for the edges, which ArrowEdge transforms, and go through frame_.Point
    // for the quads.
    for (int i = 0; i < n; ++i) {
        std::vector<Vec3> quad = {frame_.Point(inner[i]), frame_.Point(outer[i]), frame_.Point(outer[i + 1]),
                                  frame_.Point(inner[i + 1])};
        FlatPolygon(quad, normal, colour, false);
        ArrowEdge(inner[i], inner[i + 1], normal);
        ArrowEdge(outer[i], outer[i + 1], normal);
    }
    // The wings reach 2.2 half-widths either side of the centre line at the neck, and the tip lies
    // on the centre line at phi1.
    const Vec3 w0 = Polar(r - 2.2 * h, neck, z);
    const Vec3 w1 = Polar(r + 2.2 * h, neck, z);
    const Vec3 tip = Polar(r, phi1, z);
    FlatPolygon({frame_.Point(w0), frame_.Point(w1), frame_.Point(tip)}, normal, colour, false);
    // The outline covers the tail cap, the steps from the band out to the wings and the two sides
    // of the head; the neck seam inside the arrow is left out.
    ArrowEdge(inner.front(), outer.front(), normal);
    ArrowEdge(inner.back(), w0, normal);
    ArrowEdge(outer.back(), w1, normal);
    ArrowEdge(w0, tip, normal);
    ArrowEdge(w1, tip, normal);
}

}  // namespace korvex::clips
