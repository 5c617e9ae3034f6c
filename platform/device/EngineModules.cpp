/*
 * Prepares a full scene in one call: the process-wide memory setting first, then the standard
 * modules one by one.
 */
#include "platform/device/EngineModules.h"

#include "platform/core/ProcessMemory.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiModule.h"

namespace platform {

void AddEngineModules(Scene& scene) {
    KeepFreedMemory();
    // HostAppLifecycle::Quit, reached through DeviceServices, depends on this module and finds it
    // only when called.
    scene.AddModule<Input>();
    scene.AddModule<PhysicsWorld>();
    scene.AddModule<Renderer>();
    scene.AddModule<UiModule>();
    scene.AddModule<PreferencesFlusher>();
    scene.AddModule<DeviceServices>();
}

}  // namespace platform
