/*
 * Routes the row's delete click to PaletteObjects, passing the row's own scene object.
 */
#include "palette/SortElement.h"

#include "palette/PaletteObjects.h"

void SortElement::OnClickButtonDelete() { PaletteObjects::RemoveAtOnce(&GetSceneObject()); }
