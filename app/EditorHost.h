#pragma once
// The program around the editor: the scene with its engine modules, the window (or, headless, a GL
// context with no display and a fixed 1/60 s clock), the frame loop, and scripted runs.
//
//   int main(...) { ... return EditorHost::Run(commandLine, BuildMyScene); }
//
// The set-up function builds the editing scene into the scene once the engine's modules and the
// ScriptDump module exist; it may register the editor's state for the script's `dump` with
// scene.GetModule<ScriptDump>().SetSource(...).
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "platform/device/DeviceBackends.h"

namespace platform {
class Scene;
}  // namespace platform

class EditorHost : public ScriptHost {
public:
    using SetUp = std::function<void(platform::Scene&)>;

    static constexpr const char* kTitle = "Tessarel";
    static constexpr int kIconSize = 64;  // pixels of the window's icon

    // Parses the script (if any), opens the display, builds the scene with `setUp` and runs frames
    // until the window closes, the frame limit (--frames) is reached or the script ends. Returns the
    // exit status: 0 on success, 1 when no display could be opened, 2 for a bad or failing script.
    static int Run(const CommandLine& options, const SetUp& setUp);

    ~EditorHost() override;

    // ScriptHost
    platform::Scene& GetScene() override { return *m_scene; }
    bool RunFrame() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;

private:
    explicit EditorHost(const CommandLine& options);
    bool Open(const SetUp& setUp);
    // Ends the run as a quit does, unless it is quitting already.
    void Finish();

    CommandLine m_options;
    // Declared in the order they are made; destroyed the other way round, the display last, so GPU
    // objects of the scene are released while their context still exists.
    platform::DeviceBackends m_device;
    std::unique_ptr<platform::Scene> m_scene;
    long m_framesRun = 0;
};
