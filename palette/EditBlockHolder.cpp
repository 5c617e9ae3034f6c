/*
 * Keeps an entry, its label and its thumbnail together. Storing an entry rewrites the label at
 * once, while a requested picture arrives later through the queue's callback and goes back in by
 * the same store method. The entry each picture belongs to is kept beside it, so after a change
 * the old picture stays visible but no longer counts as the entry's own.
 */
#include "palette/EditBlockHolder.h"

#include <cstdio>

#include "thumbnails/ThumbnailQueue.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
template <typename T>
T* ChildPart(const SceneObject& self, const char* name) {
    SceneObject* child = self.FindChild(name);
    // A match deeper in the tree is treated as absent, so a nested object of the same name is not
    // written to.
    return child && child->Parent() == &self ? child->GetComponent<T>() : nullptr;
}
RawImage* Thumbnail(const SceneObject& self) { return ChildPart<RawImage>(self, EditBlockHolder::STR_RAW_IMAGE); }
}  // namespace

void EditBlockHolder::SetEditBlock(const EditBlock& editBlock, std::shared_ptr<Texture> texture) {
    m_EditBlock = editBlock;
    if (Text* label = ChildPart<Text>(GetSceneObject(), STR_LABEL)) label->SetText(Describe(editBlock));
    if (!texture) return;
    if (RawImage* image = Thumbnail(GetSceneObject())) image->SetTexture(std::move(texture));
    m_thumbnailOf = editBlock;
    m_hasThumbnail = true;
}

std::shared_ptr<Texture> EditBlockHolder::GetTexture() const {
    const RawImage* image = Thumbnail(GetSceneObject());
    return image ? image->GetTexture() : nullptr;
}

void EditBlockHolder::RequestThumbnail(const SceneObject* editBlockManager) {
    ThumbnailQueue* queue = ThumbnailQueue::Of(editBlockManager);
    if (!queue) return;
    queue->Cancel(*this);
    const EditBlock drawn = m_EditBlock;
    // The callback holds a Ref and its own copy of the entry, because the holder may be gone or
    // changed when the picture comes.
    queue->RequestEntry(*this, drawn, [self = Ref<EditBlockHolder>(this), drawn](std::shared_ptr<Texture> texture) {
        // An entry changed while it was drawn keeps its entry and waits for the picture of it.
        if (EditBlockHolder* holder = self.Get(); holder && holder->m_EditBlock == drawn)
            holder->SetEditBlock(drawn, std::move(texture));
    });
}

void EditBlockHolder::SetInteractable(bool interactable) {
    if (Button* button = GetSceneObject().GetComponent<Button>()) button->SetInteractable(interactable);
}

// Copies the tint as it is now; a later change of normalColor needs another call.
void EditBlockHolder::CopyNormalTintToHighlighted() {
    if (Button* button = GetSceneObject().GetComponent<Button>())
        button->m_Colors.highlightedColor = button->m_Colors.normalColor;
}

std::string EditBlockHolder::AngleText(char axis, float degrees) {
    char text[48];
    // %g drops trailing zeros: 90.0f reads "90" and 22.5f reads "22.5".
    std::snprintf(text, sizeof text, "%c %g\u00B0", axis, static_cast<double>(degrees));
    return text;
}

std::string EditBlockHolder::Describe(const EditBlock& editBlock) {
    const Vector3& r = editBlock.rotation;
    const std::string colour = editBlock.color.IsSet() ? "   " + editBlock.color.Hex() : std::string();
    return editBlock.id + colour + "\n" + AngleText('X', r.x) + "   " + AngleText('Y', r.y) + "   " + AngleText('Z', r.z);
}
