#pragma once
// Base of the components that stand for one palette entry in a bar, a list or a dialog (palette
// buttons, catalogue buttons, sort rows): the entry, its thumbnail in the direct child "RawImage",
// and, where there is a direct child "Label", the entry in words.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "scene/EditBlock.h"

namespace platform {
class SceneObject;
}

class EditBlockHolder : public platform::Component {
public:
    static constexpr const char* STR_RAW_IMAGE = "RawImage";
    static constexpr const char* STR_LABEL = "Label";

    EditBlock m_EditBlock;

    // Stores the entry; a given texture becomes the thumbnail, with none the thumbnail stays.
    void SetEditBlock(const EditBlock& editBlock, std::shared_ptr<platform::Texture> texture);
    const EditBlock& GetEditBlock() const { return m_EditBlock; }
    // The thumbnail shown now, or none.
    std::shared_ptr<platform::Texture> GetTexture() const;
    // Whether the thumbnail shown was drawn from the entry held now.
    bool HasThumbnail() const { return m_hasThumbnail && m_thumbnailOf == m_EditBlock; }
    // Asks the thumbnail queue of the preview renderer on `editBlockManager` for a picture of the entry,
    // in place of any it still waits for. The picture is shown if the entry is still the one drawn;
    // without a preview renderer the thumbnail stays as it is.
    void RequestThumbnail(const platform::SceneObject* editBlockManager);
    // The interactable flag of the toolkit button on this object, when it has one.
    void SetInteractable(bool interactable);

    // An angle about an axis as a person reads it: "Y 90°".
    static std::string AngleText(char axis, float degrees);
    // The entry in words: its block id (and its colour, "#RRGGBB", when it has one of its own), and
    // below it the three angles.
    static std::string Describe(const EditBlock& editBlock);

protected:
    // A toolkit button on this object shows no hover tint: a finger has no hover, and with a mouse the
    // current entry's tint must not be mistaken for it.
    void CopyNormalTintToHighlighted();

private:
    EditBlock m_thumbnailOf;  // the entry the thumbnail shows
    bool m_hasThumbnail = false;
};
