#pragma once
// The scene rebuild: every block's visible meshes merged into one mesh per material, drawn through
// one merged object each in place of the blocks' own renderers. Each rebuild throws away all merged
// objects and builds them anew one frame after it was asked for.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Component;
class Material;
class MeshFilter;
class Stopwatch;
}  // namespace platform
class Ground;

class CombineMeshBuilder {
public:
    // One mesh to merge: the block part that carries it and the part's mesh filter.
    struct MeshData {
        platform::Ref<platform::SceneObject> obj;
        platform::MeshFilter* mesh = nullptr;
    };
    // One material bucket: the material of its first part, and its parts in the order found.
    struct TextureData {
        std::shared_ptr<platform::Material> mat;
        std::vector<MeshData> meshDataList;
    };

    // What the rebuild works with, handed over by the scene controller at start-up.
    struct Links {
        platform::Component* host = nullptr;                // runs the rebuild routines: the controller
        Ground* ground = nullptr;                           // resized after every change
        platform::Stopwatch* stopWatch = nullptr;           // shared with undo and redo
        platform::Ref<platform::SceneObject> processing;    // the processing indicator, hidden at the end
        platform::Ref<platform::SceneObject> prefab;        // the merged-object template
        platform::Ref<platform::SceneObject> group;         // parent of the merged objects
    };
    void Attach(const Links& links) { m_links = links; }

    // Flags the ground for a resize and starts a rebuild; returns at once.
    void updateDraw();
    // The rebuild: waits a frame, merges, and keeps the processing indicator up at least 0.5 s.
    platform::Routine updateCylinder();
    // The merging step alone: replaces every merged object by one per material.
    void rebuildMergedObjects();

private:
    Links m_links;
};
