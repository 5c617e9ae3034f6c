#pragma once
// The export dialog, from the menu: the design as a glTF model (.glb, for viewers and 3D programs) or
// an STL model (for 3D printing, a cell as many millimetres as its field says, kept in the
// preferences as "StlCellMillimetres"). The file goes to the data folder's "Export" folder and is
// handed to the share sheet, as a screenshot is; an empty design exports nothing and says so.
#include <string>

#include "export/ModelExport.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class InputField;
}

class RawImageExport : public platform::ComponentOf<RawImageExport> {
public:
    static constexpr const char* kTypeName = "RawImageExport";
    static constexpr const char* KEY_STL_CELL = "StlCellMillimetres";
    static constexpr const char* TEXT_EMPTY = "The design is empty: there is nothing to export.";
    static constexpr const char* TEXT_FAILED = "The model could not be exported; the log says why.";

    // Fields (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageExport;  // the dialog itself
    platform::Ref<platform::InputField> m_CellField;        // millimetres a cell, for STL
    platform::Ref<platform::SceneObject> m_InvalidCell;     // shown while the field holds no size
    platform::Ref<platform::SceneObject> m_ButtonStl;

    // The cell size the text gives: a number above 0 and at most 1000 (mm), else none (0).
    static float ParseCellMillimetres(const std::string& text);
    // The stored setting, or the default.
    static float StoredCellMillimetres();

    void OnEnable() override;
    void Update() override;
    void OnClickButtonGltf();
    void OnClickButtonStl();
    void OnClickButtonCancel();
    // The last export's outcome and figures (the state dump shows them).
    const ModelExport::Result& LastExport() const { return m_lastExport; }

private:
    void exportAs(bool stl);
    ModelExport::Result m_lastExport;
};
