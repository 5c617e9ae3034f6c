#pragma once
// The engine's standard modules, added at start-up by whoever builds a full scene (the editor's host,
// the editor's test fixture, the benchmarks): input, physics, rendering, the user interface, the
// preferences store's end-of-frame write and the device services (ads, sign-in, web requests); and
// the process keeps freed memory for reuse (KeepFreedMemory). Smaller scenes add only the modules they use.
namespace platform {

class Scene;

void AddEngineModules(Scene& scene);

}  // namespace platform
