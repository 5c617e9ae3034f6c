#pragma once
// The editing scene's set-up: its objects, templates, materials, layouts and the values set on
// components. Behaviour lives in the components; these files only build and wire them.
namespace platform {
class Scene;
class SceneObject;
}  // namespace platform
class SceneManager;
class FileBrowser;

struct EditorScene {
    SceneManager* manager = nullptr;
    platform::SceneObject* camera = nullptr;
    platform::SceneObject* canvas = nullptr;
    platform::SceneObject* editBlockManager = nullptr;  // the preview renderer, with its ThumbnailQueue
    platform::SceneObject* recoveryQuestion = nullptr;  // asks whether to restore unsaved work
};

// The 3D part: controller with ground and history, block group, selection group, merged-object
// group, main camera, ground panel and the template catalogue. Enough for logic tests and benchmarks.
// Call StartEditor() once it is wired.
EditorScene BuildEditingCore(platform::Scene& scene);
// The off-screen preview renderer (EditBlockManager, the preview camera, the ThumbnailQueue); part of
// the editing core.
void BuildPreviewRenderer(platform::Scene& scene, EditorScene& editor);
// The controller's object is built inactive so that its components wake up fully wired; this
// activates it.
void StartEditor(EditorScene& editor);
// The user interface on top of it: mode bar, camera buttons, undo and redo, range rectangle, toast
// and processing indicator.
void BuildEditorUi(platform::Scene& scene, EditorScene& editor);
// The app services: the frame-rate readout with its debug toggle, the advertising object (hidden from
// the start) and the sign-in client.
void BuildAppServices(platform::Scene& scene, EditorScene& editor);
// The main menu with its dialogs (new design, settings, rating prompt), the menu button, the keyboard
// shortcuts and the window title.
void BuildMenuUi(platform::Scene& scene, EditorScene& editor);
// The open and save dialogs with their notices, reached from the menu (after BuildMenuUi).
void BuildFileDialogs(platform::Scene& scene, EditorScene& editor);
// The selection's controls: the select-mode bar (on the canvas, when there is one), the move and
// rotate handles, and the camera that draws the handles over the design.
void BuildSelectionUi(platform::Scene& scene, EditorScene& editor);
// The palette bar along the bottom edge, its full-palette notice, the entry editor and the sorting
// dialog, wired to the controller, the preview renderer and the mode bar.
void BuildPaletteUi(EditorScene& editor);
// A file browser filling `parent`, for the open and save dialogs; it lists the folder each time it
// (with its dialog) is shown. Its file buttons are the children of "Files/Viewport/ButtonFile", a grid
// that scrolls.
FileBrowser* BuildFileBrowser(platform::SceneObject* parent, const EditorScene& editor);
// Gives every file button a band `height` high below it, in its tile and in its cell of the grid,
// for controls of the button's own that must not lie on it (the open dialog's bin).
void AddFileButtonBand(FileBrowser& browser, float height);
// All of it.
EditorScene BuildEditorScene(platform::Scene& scene);
// Switches the recovery file on (the program does at start, tests where they need it) and asks
// whether to restore the unsaved work it holds from an earlier run, if any. True when it asked.
bool StartRecovery(EditorScene& editor);
