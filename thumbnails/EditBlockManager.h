#pragma once
// The off-screen preview renderer: a preview group that holds one palette entry or one stored design
// as preview-only blocks (drawn by the preview camera alone), and the preview camera, which renders
// them into its render texture. GetTexture copies what the camera last rendered.
//
// Everyone who wants a thumbnail asks the ThumbnailQueue beside it, which builds one item a frame
// here and hands each picture to whoever asked for it; this class does not order its users.
#include <memory>
#include <string>

#include "files/DesignFile.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/EditBlock.h"

namespace platform {
class Texture;
}
class VirtualCamera;

class EditBlockManager : public platform::ComponentOf<EditBlockManager> {
public:
    static constexpr const char* kTypeName = "EditBlockManager";
    // The tag of every preview block; the editing scene's blocks carry "Block" and are never touched.
    static constexpr const char* STR_BLOCK = "VirtualBlock";

    platform::Ref<platform::SceneObject> m_Manager;        // carries the scene controller (its template catalogue)
    platform::Ref<platform::SceneObject> m_GroupBlock;     // the preview group
    platform::Ref<platform::SceneObject> m_VirtualCamera;  // the preview camera, with VirtualCamera
    platform::Ref<platform::SceneObject> m_Frame;          // shown behind a single entry, hidden for designs
    std::string m_DataFolder;                              // where the stored designs are, handed in by the set-up

    // The preview camera starts switched off.
    void Awake() override;

    // Whether the preview camera renders; switched on only while thumbnails are being made.
    void SetCameraEnabled(bool enabled);
    // One block of the entry's id and rotation, framed to fit.
    void SetEditBlock(const EditBlock& editBlock);
    // The most a design's picture is built from: a preview block costs about what a block of the
    // editing scene does, and the whole design is built and drawn in one frame, so a larger design is
    // not read at all (its file's size is looked at first) and its picture is "too large to preview".
    static constexpr DesignLimits kPreviewLimits{4u * 1024 * 1024, 10000};
    static constexpr const char* TEXT_TOO_LARGE = "too large to preview";

    // The stored design of that name, read as the editing scene reads it (and failing on the same
    // files), at a fixed framing. False, with "XML Load Error :..." in the log and an empty preview,
    // when it cannot be read; false with `tooLarge` set, an empty preview and no log line, when it
    // is over kPreviewLimits.
    bool OpenBlockFile(const std::string& fileName, bool* tooLarge = nullptr);
    // A new RGBA image of what the camera rendered last; the caller owns it. Renders nothing itself:
    // the picture of an item exists after the end of the frame in which it was built.
    std::shared_ptr<platform::Texture> GetTexture();
    // Removes every preview block.
    void clearBlock();

private:
    platform::SceneObject* copyTemplate(platform::SceneObject& prefab, const platform::Vector3& pos,
                                        const platform::Vector3& rot, BlockColor color);
    VirtualCamera* virtualCamera() const;
};
