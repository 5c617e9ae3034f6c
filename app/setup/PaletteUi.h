#pragma once
// The reorderable list the sorting dialog is built on (the palette's own set-up, BuildPaletteUi, is
// declared with the rest of the scene's in EditorSetup.h).
namespace platform {
class SceneObject;
}

// A reorderable list filling `parent`: the list's object (ReOrderableList) holds a vertical scroll view
// whose content starts with two reference points, the corner marks of the elements' span. Rows are
// added to the content (`ReOrderableListContent`) after them. Returns the list's object.
platform::SceneObject* MakeReOrderableList(platform::SceneObject* parent);
platform::SceneObject* ReOrderableListContent(platform::SceneObject* list);
