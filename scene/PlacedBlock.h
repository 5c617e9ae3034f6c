#pragma once
// One placed block as the design holds it: its template's id, its position in the editing frame, its
// Euler angles in degrees and its colour. What the design's copies outside the scene are made of (the
// recovery file); the id is a SharedText, so a list of them reads safely on another thread.
#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "scene/BlockColor.h"

struct PlacedBlock {
    platform::SharedText id;
    platform::Vector3 pos{0.0f};
    platform::Vector3 rot{0.0f};
    BlockColor color{};
};
