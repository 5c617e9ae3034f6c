#pragma once
// The app's icon, drawn in code so that the window's icon and the installed icon files are one
// picture: three blocks in the editor's colours, two side by side and one on top, seen from above at
// an angle, on a rounded tile of the view's sky colour. Edges are smoothed (16 samples a pixel) and
// the corners outside the tile are transparent.
#include "platform/render/Image.h"

// A square picture of `size` pixels (16 to 1024), rows bottom-up as every Image.
platform::Image AppIcon(int size);
