#pragma once
// The palette's user interface: the palette bar with its full-palette notice, the entry editor and the
// sorting dialog, and the reorderable list the sorting dialog is built on.
namespace platform {
class SceneObject;
}
class SceneManager;

// The palette bar along the bottom edge, its notice and both palette dialogs on the editor's canvas,
// wired to the controller and the mode bar.
void BuildPaletteUi(platform::SceneObject* canvas, SceneManager* manager);

// A reorderable list filling `parent`: the list's object (ReOrderableList) holds a vertical scroll view
// whose content starts with two reference points, the corner marks of the elements' span. Rows are
// added to the content (`ReOrderableListContent`) after them. Returns the list's object.
platform::SceneObject* MakeReOrderableList(platform::SceneObject* parent);
platform::SceneObject* ReOrderableListContent(platform::SceneObject* list);
