#pragma once
// What a component hears in OnContactEnter / OnContactExit: the other collider of the pair.
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace platform {

struct Contact {
    // The other collider and its scene object. Both read as none in an exit caused by their
    // destruction.
    Ref<BoxCollider> collider;
    Ref<SceneObject> object;
    // Either collider of the pair is a trigger.
    bool isTrigger = false;
};

}  // namespace platform
