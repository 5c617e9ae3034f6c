#pragma once
// A short text a control carries for the mouse: resting on the control for a moment shows it
// (TooltipPresenter draws it). A finger has no hover, so touch never shows one.
//
//     UiFactory::AddTooltip(button, "Undo");
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Tooltip : public ComponentOf<Tooltip> {
public:
    static constexpr const char* kTypeName = "Tooltip";
    // Where the text goes from the control; the other side of it where the screen ends first.
    enum class Side { Below, Above, Right, Left };

    std::string m_Text;
    Side m_Side = Side::Below;
    // When set, the bubble stands beside this rectangle instead (the bar the control is one of, so it
    // covers none of the bar's other controls), still level with the control.
    Ref<SceneObject> m_Beside;
};

}  // namespace platform
