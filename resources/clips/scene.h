// The parts of a preview clip as lit triangles plus the outline edges a
// technical drawing shows: creases always, smooth curved surfaces only where
// they turn away from the viewer (their silhouette).
#pragma once

#include <vector>

#include "resources/clips/geometry.h"

namespace korvex::clips {

struct Triangle {
    Vec3 p[3];
    Vec3 n[3];  // vertex normals; equal for flat faces
    Rgb colour;
    bool lit = true;  // arrows keep their colour in every light
};

struct Edge {
    Vec3 a;
    Vec3 b;
    bool crease = true;  // false: drawn only where exactly one of n1, n2 faces the viewer
    Vec3 n1;
    Vec3 n2;
    Vec3 face;  // outline of a flat arrow: drawn only while `face` looks at the viewer
};

class Scene {
public:
    // Later primitives are modelled in this frame.
    void SetFrame(const Frame& frame) { frame_ = frame; }

    // Planar convex polygon, vertices counter-clockwise seen from its front side.
    void AddPolygon(const std::vector<Vec3>& pts, Rgb colour, bool outline = true, bool lit = true);
    void AddBox(Vec3 lo, Vec3 hi, Rgb colour);
    // Annular sector R1 <= r <= R2, z0 <= z <= z1, phi0 <= phi <= phi1 (radians)
    // about the local z axis; a full turn has no end faces, R1 = 0 is a solid
    // cylinder.
    void AddTube(double r1, double r2, double z0, double z1, double phi0, double phi1, Rgb colour);
    // Straight prism over a convex counter-clockwise outline in the local x-y plane.
    void AddPrism(const std::vector<Vec3>& outline, double z0, double z1, Rgb colour);
    // Flat arrow lying on a surface: from tail to tip, in the plane spanned by
    // the arrow and `side`, lifted along `normal` so that it sits on the face.
    void AddArrow(Vec3 tail, Vec3 tip, Vec3 normal, double width, Rgb colour);
    // Flat arrow along the circle of radius r about the local z axis at height z,
    // from phi0 to phi1, lying in the plane z (facing +z when `up`, else -z).
    void AddArcArrow(double r, double z, double phi0, double phi1, double width, bool up, Rgb colour);

    const std::vector<Triangle>& Triangles() const { return triangles_; }
    const std::vector<Edge>& Edges() const { return edges_; }

private:
    void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Rgb colour, bool lit);
    void Crease(Vec3 a, Vec3 b);
    void ArrowEdge(Vec3 a, Vec3 b, Vec3 worldNormal);
    void Smooth(Vec3 a, Vec3 b, Vec3 n1, Vec3 n2);
    void FlatPolygon(const std::vector<Vec3>& world, Vec3 normal, Rgb colour, bool lit);

    Frame frame_;
    std::vector<Triangle> triangles_;
    std::vector<Edge> edges_;
};

}  // namespace korvex::clips
