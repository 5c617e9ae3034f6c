#include "platform/render/Shapes.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <vector>

#include "platform/core/Assert.h"

namespace platform::Shapes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles. Triangles are turned to face the way their vertex normals point,
// so the generators below only have to get the normals right.
class Builder {
public:
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        m_vertices.emplace_back(p, glm::normalize(n), uv);
        return static_cast<uint32_t>(m_vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 pa = m_vertices[a].position, pb = m_vertices[b].position, pc = m_vertices[c].position;
        // Front faces wind counter-clockwise seen from outside; in left-handed space that makes
        // (c - a) x (b - a) the outward direction.
        const Vector3 outward = glm::cross(pc - pa, pb - pa);
        if (glm::dot(outward, outward) < 1e-12f) return;  // degenerate (sphere poles)
        const Vector3 reference = m_vertices[a].normal + m_vertices[b].normal + m_vertices[c].normal;
        if (glm::dot(outward, reference) < 0) std::swap(b, c);
        m_indices.insert(m_indices.end(), {a, b, c});
    }
    // A flat face; corners in order around it, texture corners (0,0), (1,0), (1,1), (0,1).
    void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n) {
        const uint32_t a = Add(p0, n, {0, 0}), b = Add(p1, n, {1, 0}), c = Add(p2, n, {1, 1}), d = Add(p3, n, {0, 1});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat triangle mapped by its x-y position (the end faces of the extruded shapes).
    void EndTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& n) {
        auto uv = [](const Vector3& p) { return Vector2(p.x + 0.5f, p.y + 0.5f); };
        Triangle(Add(p0, n, uv(p0)), Add(p1, n, uv(p1)), Add(p2, n, uv(p2)));
    }
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetData(m_vertices, m_indices);
        return mesh;
    }

private:
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

// Bottom face shared by the cube, prism and wedge.
void Bottom(Builder& b) {
    b.Quad({-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, -1, 0});
}

float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const float h = 0.5f;
    b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    Bottom(b);
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    std::shared_ptr<Mesh> mesh = b.Build("Cube");
    mesh->SetBoxFaces(true);
    return mesh;
}

namespace {
// A closed box between two corners, each face flat.
void Box(Builder& b, const Vector3& lo, const Vector3& hi) {
    b.Quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0});
    b.Quad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0});
    b.Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0});
    b.Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
    b.Quad({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1});
    b.Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1});
}
}  // namespace

std::shared_ptr<Mesh> BoxEdges(const Vector3& size, float thickness) {
    PLATFORM_ASSERT(thickness > 0 && size.x > 0 && size.y > 0 && size.z > 0,
                    "Shapes::BoxEdges(): the box and its bars need a size");
    Builder b;
    const Vector3 h = size * 0.5f;
    const float t = thickness * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                Vector3 lo(0.0f), hi(0.0f);
                // Along its axis a bar reaches over the corners, so the corners close.
                lo[axis] = -h[axis] - t, hi[axis] = h[axis] + t;
                lo[u] = su * h[u] - t, hi[u] = su * h[u] + t;
                lo[v] = sv * h[v] - t, hi[v] = sv * h[v] + t;
                Box(b, lo, hi);
            }
    }
    return b.Build("BoxEdges");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    PLATFORM_ASSERT(segments >= 3, "Shapes::Cylinder(): needs at least 3 segments");
    Builder b;
    // Side: smooth normals; the texture's middle column, so only the rims show the border.
    std::vector<uint32_t> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s % segments) / segments;
        const Vector3 n(std::sin(a), 0, std::cos(a));
        bottom.push_back(b.Add({0.5f * n.x, -0.5f, 0.5f * n.z}, n, {0.5f, 0}));
        top.push_back(b.Add({0.5f * n.x, 0.5f, 0.5f * n.z}, n, {0.5f, 1}));
    }
    for (int s = 0; s < segments; ++s) {
        b.Triangle(bottom[s], bottom[s + 1], top[s + 1]);
        b.Triangle(bottom[s], top[s + 1], top[s]);
    }
    // Caps: the texture's v runs from the rim (0) to the centre (0.5), so the border follows the rim.
    for (float y : {-0.5f, 0.5f}) {
        const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / segments;
            rim.push_back(b.Add({0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n, {0.5f, 0}));
        }
        for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[(s + 1) % segments]);
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Prism() {
    Builder b;
    const float h = 0.5f;
    Bottom(b);
    b.Quad({h, -h, -h}, {h, -h, h}, {0, h, h}, {0, h, -h}, {2, 1, 0});
    b.Quad({-h, -h, h}, {-h, -h, -h}, {0, h, -h}, {0, h, h}, {-2, 1, 0});
    b.EndTriangle({-h, -h, h}, {h, -h, h}, {0, h, h}, {0, 0, 1});
    b.EndTriangle({-h, -h, -h}, {h, -h, -h}, {0, h, -h}, {0, 0, -1});
    return b.Build("Prism");
}

std::shared_ptr<Mesh> Wedge() {
    Builder b;
    const float h = 0.5f;
    Bottom(b);
    b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Quad({h, -h, -h}, {h, -h, h}, {-h, h, h}, {-h, h, -h}, {1, 1, 0});
    b.EndTriangle({-h, -h, h}, {h, -h, h}, {-h, h, h}, {0, 0, 1});
    b.EndTriangle({-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {0, 0, -1});
    return b.Build("Wedge");
}

std::shared_ptr<Mesh> Sphere(int subdivisions) {
    PLATFORM_ASSERT(subdivisions >= 1, "Shapes::Sphere(): needs at least one subdivision");
    // An icosahedron whose faces are cut into subdivisions^2 triangles, every corner pushed out onto
    // the sphere: triangles of about one size all over, so no more of them than the outline needs.
    const float p = (1 + std::sqrt(5.0f)) / 2;
    const Vector3 corners[12] = {{-1, p, 0}, {1, p, 0},  {-1, -p, 0}, {1, -p, 0}, {0, -1, p}, {0, 1, p},
                                 {0, -1, -p}, {0, 1, -p}, {p, 0, -1},  {p, 0, 1},  {-p, 0, -1}, {-p, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    Builder b;
    // Corners shared by neighbouring faces are made once, so the sphere stays smooth and small.
    std::map<std::array<long, 3>, uint32_t> made;
    auto corner = [&](const Vector3& a, const Vector3& c1, const Vector3& c2, int i, int j) {
        const int k = subdivisions - i - j;
        const Vector3 n = glm::normalize(a * static_cast<float>(k) + c1 * static_cast<float>(i) + c2 * static_cast<float>(j));
        const std::array<long, 3> key{std::lround(n.x * 1e5f), std::lround(n.y * 1e5f), std::lround(n.z * 1e5f)};
        auto [it, isNew] = made.try_emplace(key, 0);
        // Texture coordinates in the middle of the texture: a sphere has no edges to mark.
        if (isNew) it->second = b.Add(0.5f * n, n, {0.5f, 0.5f});
        return it->second;
    };
    for (const auto& f : faces) {
        const Vector3 a = corners[f[0]], c1 = corners[f[1]], c2 = corners[f[2]];
        for (int i = 0; i < subdivisions; ++i)
            for (int j = 0; i + j < subdivisions; ++j) {
                b.Triangle(corner(a, c1, c2, i, j), corner(a, c1, c2, i + 1, j), corner(a, c1, c2, i, j + 1));
                if (i + j + 1 < subdivisions)
                    b.Triangle(corner(a, c1, c2, i + 1, j), corner(a, c1, c2, i + 1, j + 1), corner(a, c1, c2, i, j + 1));
            }
    }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Arrow(float shaft, float head, float headLength, int segments) {
    PLATFORM_ASSERT(segments >= 3 && headLength > 0 && headLength <= 1 && head > 0,
                    "Shapes::Arrow(): needs 3 segments and a head of positive size within the length");
    Builder b;
    const float neck = 1.0f - headLength;
    auto around = [&](int s) {
        const float a = 2 * kPi * static_cast<float>(s % segments) / segments;
        return Vector3(0, std::cos(a), std::sin(a));
    };
    const Vector3 back(-1, 0, 0), base(neck, 0, 0);
    const uint32_t tail = b.Add({0, 0, 0}, back, {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
        const Vector3 r0 = around(s), r1 = around(s + 1);
        // The shaft: its back cap and its side (none when the head is the whole arrow).
        b.Triangle(tail, b.Add(shaft * r0, back, {0.5f, 0}), b.Add(shaft * r1, back, {0.5f, 0}));
        if (neck > 0) {
            const uint32_t a = b.Add(shaft * r0, r0, {0.5f, 0}), c = b.Add(shaft * r1, r1, {0.5f, 0});
            const uint32_t d = b.Add(base + shaft * r1, r1, {0.5f, 1}), e = b.Add(base + shaft * r0, r0, {0.5f, 1});
            b.Triangle(a, c, d);
            b.Triangle(a, d, e);
        }
        // The head: the ring under it, from the shaft out to its rim, and its cone.
        const uint32_t i0 = b.Add(base + shaft * r0, back, {0.5f, 0}), i1 = b.Add(base + shaft * r1, back, {0.5f, 0});
        const uint32_t o0 = b.Add(base + head * r0, back, {0.5f, 0}), o1 = b.Add(base + head * r1, back, {0.5f, 0});
        b.Triangle(i0, o0, o1);
        b.Triangle(i0, o1, i1);
        auto slope = [&](const Vector3& r) { return glm::normalize(r * headLength + Vector3(head, 0, 0)); };
        const Vector3 mid = glm::normalize(r0 + r1);
        b.Triangle(b.Add(base + head * r0, slope(r0), {0.5f, 0}), b.Add(base + head * r1, slope(r1), {0.5f, 0}),
                   b.Add({1, 0, 0}, slope(mid), {0.5f, 1}));
    }
    return b.Build("Arrow");
}

std::shared_ptr<Mesh> Ring(float tube, int segments, int sides) {
    PLATFORM_ASSERT(segments >= 3 && sides >= 3 && tube > 0, "Shapes::Ring(): needs 3 segments, 3 sides and a tube");
    Builder b;
    std::vector<uint32_t> grid;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s % segments) / segments;
        const Vector3 radial(0, std::cos(a), std::sin(a));
        for (int t = 0; t <= sides; ++t) {
            const float c = 2 * kPi * static_cast<float>(t % sides) / sides;
            const Vector3 n = std::cos(c) * radial + std::sin(c) * Vector3(1, 0, 0);
            grid.push_back(b.Add(radial + tube * n, n, {0.5f, 0.5f}));
        }
    }
    const int row = sides + 1;
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const uint32_t a = grid[s * row + t], c = grid[(s + 1) * row + t + 1];
            b.Triangle(a, grid[(s + 1) * row + t], c);
            b.Triangle(a, c, grid[s * row + t + 1]);
        }
    }
    return b.Build("Ring");
}

std::shared_ptr<Texture> FaceTexture(int size) {
    PLATFORM_ASSERT(size >= 8, "Shapes::FaceTexture(): size too small");
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = (x + 0.5f) / size, fy = (y + 0.5f) / size;
            const float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
            // Darkest at the edge, fading to white over the outer tenth of the face.
            const float shade = 0.56f + 0.44f * Smoothstep(0.0f, 0.1f, edge);
            const uint8_t v = static_cast<uint8_t>(std::lround(shade * 255));
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    auto texture = Texture::FromPixels(size, size, TextureFormat::Rgba8, pixels.data(), Mipmaps::Yes);
    texture->SetWrap(TextureWrap::Clamp);
    return texture;
}

}  // namespace platform::Shapes
