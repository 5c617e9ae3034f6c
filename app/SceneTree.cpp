#include "app/SceneTree.h"

#include <nlohmann/json.hpp>

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

using namespace platform;
using nlohmann::json;

namespace {

// Rectangles as the current screen size gives them, even before the first frame's layout pass or
// right after a resize.
void Layout(Scene& scene) {
    if (UiModule* ui = scene.FindModule<UiModule>()) ui->LayoutAll();
}

// The part of a rectangle that the masks above it (scroll views' viewports) let show; empty when none.
Rect VisiblePart(const SceneObject& object, Rect r) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (const RectTransform* mask = o->GetComponent<RectMask2D>() ? o->GetComponent<RectTransform>() : nullptr)
            r = r.Intersect(mask->WorldRect());
    return r;
}

json TopLeftRect(const Rect& r) {
    // Screen pixels have y up from the bottom; script authors read positions off a screenshot.
    const float top = static_cast<float>(Screen::Height()) - (r.y + r.height);
    return {{"x", r.x}, {"y", top}, {"width", r.width}, {"height", r.height}};
}

void Describe(const SceneObject& object, json& out) {
    if (!object.ActiveInHierarchy()) return;
    json entry;
    entry["path"] = object.Path();
    entry["tag"] = object.Tag();
    entry["layer"] = Layers::Name(object.Layer());
    json components = json::array();
    for (const auto& c : object.Components()) components.push_back(c->TypeName());
    entry["components"] = std::move(components);
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const Rect r = rt->WorldRect();
        entry["rect"] = TopLeftRect(r);
        // A control scrolled partly or wholly out of its view: what of it shows, or null.
        if (const Rect visible = VisiblePart(object, r); visible != r)
            entry["visible"] = visible.IsEmpty() ? json(nullptr) : TopLeftRect(visible);
    }
    // Buttons, input fields and drop-downs; bars mark their current item by making it not interactable.
    if (const Selectable* control = object.GetComponent<Selectable>()) entry["interactable"] = control->IsInteractable();
    // Labels and typed text, so that a script finds a control by what it says and reads a notice.
    if (const InputField* field = object.GetComponent<InputField>())
        entry["text"] = field->GetText();
    else if (const Text* text = object.GetComponent<Text>())
        entry["text"] = text->GetText();
    // How tall a label's letters are drawn, in screen pixels (its font size as the scales above it
    // leave it), so that a layout can be checked for legible text.
    if (const Text* text = object.GetComponent<Text>()) entry["fontPixels"] = text->PixelSize();
    out.push_back(std::move(entry));
    for (const SceneObject* child : object.Children()) Describe(*child, out);
}

}  // namespace

json DescribeSceneTree(Scene& scene) {
    Layout(scene);
    json objects = json::array();
    for (const SceneObject* root : scene.Roots()) Describe(*root, objects);
    json tree;
    tree["screen"] = {Screen::Width(), Screen::Height()};
    tree["dpi"] = Screen::Dpi();
    tree["objects"] = std::move(objects);
    return tree;
}

SceneObject* FindObjectByPath(Scene& scene, std::string_view path, std::string& error) {
    // Walked by hand rather than through Scene::Find, so that the message can say which name is missing.
    SceneObject* current = nullptr;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        SceneObject* next = nullptr;
        if (!current) {
            for (SceneObject* root : scene.Roots())
                if (root->Name() == name) {
                    next = root;
                    // An inactive root may share its name with an active one: prefer the active.
                    if (root->ActiveSelf()) break;
                }
        } else {
            for (SceneObject* child : current->Children())
                if (child->Name() == name) {
                    next = child;
                    if (child->ActiveSelf()) break;
                }
        }
        if (!next) {
            error = current ? "no object \"" + std::string(name) + "\" under \"" + current->Path() + "\""
                            : "no root object \"" + std::string(name) + "\"";
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos) return current;
        start = slash + 1;
    }
}

std::optional<Rect> FindControlRect(Scene& scene, std::string_view path, std::string& error) {
    SceneObject* object = FindObjectByPath(scene, path, error);
    if (!object) return std::nullopt;
    if (!object->ActiveInHierarchy()) {
        error = "\"" + std::string(path) + "\" is not active";
        return std::nullopt;
    }
    const RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) {
        error = "\"" + std::string(path) + "\" is not a UI control (it has no RectTransform)";
        return std::nullopt;
    }
    Layout(scene);
    const Rect visible = VisiblePart(*object, rt->WorldRect());
    if (visible.IsEmpty()) {
        error = "\"" + std::string(path) + "\" is scrolled out of view";
        return std::nullopt;
    }
    return visible;
}
