#pragma once
// The look of the editor's dialogs, shared by the menu's and the file dialogs' set-up: a shade over
// the whole window that takes every touch, and on it a card with a title, a body and a row of
// buttons. The card has its preferred size where the window has room and shrinks with a small window
// or a portrait phone, always leaving a margin, so nothing is drawn outside the window.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiFactory.h"

namespace platform {
class Button;
class DialogPanel;
class SceneObject;
class Text;
}  // namespace platform

struct Dialog {
    platform::SceneObject* panel = nullptr;    // the shade: shown and hidden as the dialog
    platform::SceneObject* card = nullptr;
    platform::SceneObject* body = nullptr;     // between the title and the buttons
    platform::SceneObject* buttons = nullptr;  // the row of buttons at the bottom, right-aligned
    platform::Text* title = nullptr;
    platform::DialogPanel* keys = nullptr;     // Enter and the back key
};

namespace dialog_ui {

// Canvas units.
constexpr float kTitleHeight = 64;
constexpr float kButtonRowHeight = 72;
constexpr float kSide = 24;  // the body's inset from the card's sides

const platform::Color& Ink();
const platform::Color& Muted();
const platform::Color& Accent();

// Places a control: its anchors, pivot, size and position from the anchors, in its parent.
void Place(platform::SceneObject* o, const platform::Vector2& anchorMin, const platform::Vector2& anchorMax,
           const platform::Vector2& pivot, const platform::Vector2& size, const platform::Vector2& position);
// A dialog named `name` under the canvas, hidden. `preferred` is the card's size on a roomy window.
Dialog MakeDialog(platform::SceneObject* canvas, const std::string& name, const std::string& title,
                  const platform::Vector2& preferred);
// A button at the end of the row (so add them left to right: Cancel, then OK), at least as wide as
// its label.
platform::Button* AddButton(Dialog& dialog, const std::string& name, const std::string& label,
                            platform::UiFactory::ButtonKind kind);
// OK (Enter) and Back/Cancel (the back key) of the dialog.
void SetKeys(Dialog& dialog, platform::Button* submit, platform::Button* cancel);
// A wrapped message filling the body.
platform::Text* AddMessage(Dialog& dialog, const std::string& text);
// A notice: a message and one OK button, which is both Enter and the back key.
Dialog MakeNotice(platform::SceneObject* canvas, const std::string& name, const std::string& title,
                  const std::string& message, platform::Button*& ok);
// A question with Cancel and OK.
Dialog MakeQuestion(platform::SceneObject* canvas, const std::string& name, const std::string& title,
                    const std::string& message, const std::string& okLabel, platform::Button*& ok,
                    platform::Button*& cancel);
// A text button at the top right of the card, beside the title (Back, where a dialog has no OK).
platform::Button* AddTitleButton(Dialog& dialog, const std::string& name, const std::string& label);
// A row of buttons, right-aligned, under `parent`; AddButton adds to it once it is the dialog's.
platform::SceneObject* MakeButtonRow(platform::SceneObject* parent);
// An icon button at the top right of the card (a close control).
platform::Button* AddCloseButton(Dialog& dialog, const std::string& name);

}  // namespace dialog_ui
