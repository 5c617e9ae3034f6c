#pragma once
// Mirroring: the images of a block across the mirror planes that are switched on. The planes stand
// upright through the middle of the column of cells at the ground's centre (x = 0.5 and z = 0.5 of the
// editing frame: the ground's centre is a corner of four cells, so a plane through it would run between
// cells and no block could stand on it), so a block in that column is its own image.
//
// A mirrored block is the mirrored shape turned as a mirror turns it: the mirror's reflection times the
// block's rotation times a reflection of the shape's own frame under which the shape looks the same
// (found from its corners once per template). Quarter turns map to quarter turns. A shape with no such
// reflection of its own (none of the catalogue's five) is placed with the turn that comes nearest to its
// mirror image, the one whose corners stray least from the image's.
#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/Math.h"

namespace platform {
class Mesh;
class SceneObject;
}  // namespace platform

enum class MirrorMode { Off = 0, X = 1, Z = 2, Both = 3 };

class BlockMirror {
public:
    static constexpr float kPlaneX = 0.5f;  // the plane of "across x", x = kPlaneX
    static constexpr float kPlaneZ = 0.5f;  // the plane of "across z", z = kPlaneZ

    // A block's place in the editing frame.
    struct Pose {
        platform::Vector3 position{0.0f};
        platform::Quaternion rotation{1, 0, 0, 0};
    };
    static constexpr int kMaxImages = 4;
    using Images = std::array<Pose, kMaxImages>;

    void SetMode(MirrorMode mode) { m_mode = mode; }
    MirrorMode Mode() const { return m_mode; }
    bool On() const { return m_mode != MirrorMode::Off; }

    // The pose and its images under the mode, the pose itself first; an image standing where an earlier
    // one stands (a block on a plane) is left out. Returns how many were written to `out`.
    int ImagesOf(const platform::SceneObject& prefab, const Pose& pose, Images& out) const;
    // The positions of the images of `position`, itself first, each place once.
    int PositionsOf(const platform::Vector3& position, std::array<platform::Vector3, kMaxImages>& out) const;

    // Whether the mirror image of the template's shape is one of its turns (a reflection of its own
    // frame leaves it looking the same).
    bool MirrorIsATurn(const platform::SceneObject& prefab) const;
    // The rotation of the image, across the planes whose reflection is `reflection` (a diagonal of +-1
    // with an odd number of -1), of a block of that template turned by `rotation`.
    platform::Quaternion MirroredRotation(const platform::SceneObject& prefab, const platform::Quaternion& rotation,
                                          const glm::mat3& reflection) const;

private:
    // How far (in cells) the shape's corners stray from themselves under each reflection of its frame
    // that flips an odd number of axes, in the order of Reflections().
    using Strays = std::array<float, 24>;
    const Strays& straysOf(const platform::SceneObject& prefab) const;

    MirrorMode m_mode = MirrorMode::Off;
    // Per shape mesh and size (templates share one mesh per shape for the whole program); each entry
    // holds its mesh, so no other mesh can come to have its address.
    struct Known {
        std::shared_ptr<const platform::Mesh> mesh;
        Strays strays;
    };
    mutable std::map<std::tuple<const platform::Mesh*, float, float, float>, Known> m_strays;
};
