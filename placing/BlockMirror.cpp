#include "placing/BlockMirror.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

using namespace platform;

namespace {

// Corners closer than this (cells) count as the same corner.
constexpr float kSame = 1e-3f;

// The 24 reflections of a frame's axes onto its axes that turn it inside out (signed permutations with
// determinant -1), in a fixed order.
const std::vector<glm::mat3>& Reflections() {
    static const std::vector<glm::mat3> all = [] {
        std::vector<glm::mat3> out;
        const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (const auto& perm : perms)
            for (int signs = 0; signs < 8; ++signs) {
                glm::mat3 m(0.0f);
                for (int column = 0; column < 3; ++column)
                    m[column][perm[column]] = (signs >> column) & 1 ? -1.0f : 1.0f;
                if (glm::determinant(m) < 0) out.push_back(m);
            }
        return out;
    }();
    return all;
}

// A rotation whose matrix is within float noise of a signed permutation, made exactly that one, so
// that quarter turns stay quarter turns.
Quaternion Snapped(glm::mat3 m) {
    bool quarter = true;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::fabs(m[c][r] - std::round(m[c][r])) > 1e-4f) quarter = false;
    if (quarter)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m[c][r] = std::round(m[c][r]);
    return glm::normalize(glm::quat_cast(m));
}

bool SamePlace(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < 1e-6f;
}

// The linear part of each image after the pose itself: across x, across z, across both.
const glm::mat3 kAcrossX(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
const glm::mat3 kAcrossZ(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
const glm::mat3 kAcrossBoth = kAcrossX * kAcrossZ;

Vector3 Reflect(const glm::mat3& across, const Vector3& p) {
    const Vector3 centre(BlockMirror::kPlaneX, 0, BlockMirror::kPlaneZ);
    return across * (p - centre) + centre;
}

// The reflections of the mode, in the order the images come.
int ReflectionsOf(MirrorMode mode, const glm::mat3* out[3]) {
    switch (mode) {
        case MirrorMode::X:
            out[0] = &kAcrossX;
            return 1;
        case MirrorMode::Z:
            out[0] = &kAcrossZ;
            return 1;
        case MirrorMode::Both:
            out[0] = &kAcrossX;
            out[1] = &kAcrossZ;
            out[2] = &kAcrossBoth;
            return 3;
        case MirrorMode::Off:
            break;
    }
    return 0;
}

}  // namespace

int BlockMirror::PositionsOf(const Vector3& position, std::array<Vector3, kMaxImages>& out) const {
    const glm::mat3* across[3];
    const int n = ReflectionsOf(m_mode, across);
    int count = 0;
    out[count++] = position;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = Reflect(*across[i], position);
        if (std::none_of(out.begin(), out.begin() + count, [&](const Vector3& q) { return SamePlace(p, q); }))
            out[count++] = p;
    }
    return count;
}

int BlockMirror::ImagesOf(const SceneObject& prefab, const Pose& pose, Images& out) const {
    const glm::mat3* across[3];
    const int n = ReflectionsOf(m_mode, across);
    int count = 0;
    out[count++] = pose;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = Reflect(*across[i], pose.position);
        if (std::any_of(out.begin(), out.begin() + count, [&](const Pose& q) { return SamePlace(p, q.position); }))
            continue;
        // Across both planes is a half turn about the vertical: every shape's own turn.
        const Quaternion r = glm::determinant(*across[i]) > 0 ? Snapped(*across[i] * glm::mat3_cast(pose.rotation))
                                                               : MirroredRotation(prefab, pose.rotation, *across[i]);
        out[count++] = Pose{p, r};
    }
    return count;
}

const BlockMirror::Strays& BlockMirror::straysOf(const SceneObject& prefab) const {
    const SceneObject* shape = prefab.FindChild("Shape");
    const MeshFilter* filter = shape ? shape->GetComponent<MeshFilter>() : nullptr;
    const std::shared_ptr<Mesh> held = filter ? filter->SharedMesh() : nullptr;
    const Mesh* mesh = held.get();
    const Vector3 size = shape ? shape->LocalScale() : Vector3(1.0f);
    const auto key = std::make_tuple(mesh, size.x, size.y, size.z);
    if (auto it = m_strays.find(key); it != m_strays.end()) return it->second.strays;

    Strays strays{};  // a shape with no mesh to look at is taken to be its own mirror image
    if (mesh) {
        std::vector<Vector3> corners;
        for (const Vertex& v : mesh->Vertices()) {
            const Vector3 p = v.position * size;
            if (std::none_of(corners.begin(), corners.end(), [&](const Vector3& q) { return glm::distance(p, q) < kSame; }))
                corners.push_back(p);
        }
        const std::vector<glm::mat3>& reflections = Reflections();
        for (size_t k = 0; k < reflections.size(); ++k) {
            float worst = 0;
            for (const Vector3& p : corners) {
                const Vector3 image = reflections[k] * p;
                float nearest = std::numeric_limits<float>::max();
                for (const Vector3& q : corners) nearest = std::min(nearest, glm::distance(image, q));
                worst = std::max(worst, nearest);
            }
            strays[k] = worst;
        }
    }
    return m_strays.emplace(key, Known{held, strays}).first->second.strays;
}

bool BlockMirror::MirrorIsATurn(const SceneObject& prefab) const {
    const Strays& strays = straysOf(prefab);
    return *std::min_element(strays.begin(), strays.end()) < kSame;
}

Quaternion BlockMirror::MirroredRotation(const SceneObject& prefab, const Quaternion& rotation,
                                         const glm::mat3& reflection) const {
    const Strays& strays = straysOf(prefab);
    const std::vector<glm::mat3>& reflections = Reflections();
    const glm::mat3 r = glm::mat3_cast(rotation);
    // The mirror's own reflection seen from the block's frame: where the shape looks the same under
    // it, the image keeps the block's own turn.
    const glm::mat3 own = glm::transpose(r) * reflection * r;
    size_t best = reflections.size();
    auto rank = [&](size_t k) {
        const bool exact = strays[k] < kSame;
        const bool keepsTurn = [&] {
            for (int c = 0; c < 3; ++c)
                for (int row = 0; row < 3; ++row)
                    if (std::fabs(reflections[k][c][row] - own[c][row]) > 1e-4f) return false;
            return true;
        }();
        // Exact first, then the least stray; of equals, the one that keeps the block's turn, then one
        // that keeps the shape's up axis up, then the first.
        const bool keepsUp = reflections[k][1][1] == 1.0f;
        return std::make_tuple(exact ? 0.0f : strays[k], keepsTurn ? 0 : 1, keepsUp ? 0 : 1, k);
    };
    for (size_t k = 0; k < reflections.size(); ++k)
        if (best == reflections.size() || rank(k) < rank(best)) best = k;
    return Snapped(reflection * r * reflections[best]);
}
