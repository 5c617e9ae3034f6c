#include "app/EditorHost.h"

#include <cstdio>

#include "app/AppIcon.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"

using namespace platform;

EditorHost::EditorHost(const CommandLine& options) : m_options(options) {}

// The members go in reverse order: the scene (whose objects release GPU resources and whose input
// module refers to the input backend), then the input backend, then the display with its context.
EditorHost::~EditorHost() {
    // However the run ends (the menu's exit, a closed window, the end of a script), what the last
    // frame changed in the preferences is on disk before the process goes.
    if (Preferences::Shared().HasPendingChanges()) Preferences::Shared().Save();
}

bool EditorHost::Open(const SetUp& setUp) {
    if (!m_options.dataDir.empty()) DataFolder::SetPath(m_options.dataDir);
    // Headless runs repeat to the frame: every frame is 1/60 s of virtual time.
    if (m_options.headless) Clock::SetFixedStep(1.0 / 60.0);
    m_device = DeviceBackends::Open(m_options.headless ? DeviceBackends::Kind::Headless : DeviceBackends::Kind::Window,
                                    kTitle, m_options.width, m_options.height);
    if (!m_device.display) return false;
    if (m_options.dpi > 0) m_device.display->SetDpi(m_options.dpi);
    m_device.display->SetIcon(AppIcon(kIconSize));

    m_scene = std::make_unique<Scene>();
    AddEngineModules(*m_scene);
    m_scene->AddModule<ScriptDump>();
    m_scene->GetModule<Input>().SetBackend(m_device.input.get());
    if (setUp) setUp(*m_scene);
    return true;
}

bool EditorHost::RunFrame() {
    m_scene->RunFrame();
    ++m_framesRun;
    if (m_scene->GetModule<Input>().Quitting()) return false;
    if (m_options.frames >= 0 && m_framesRun >= m_options.frames) return false;
    return true;
}

bool EditorHost::SaveScreenshot(const std::string& path, std::string& error) {
    // The display draws into an off-screen framebuffer, so the last frame can be read at any time.
    const Image image = Renderer::ReadScreen();
    if (image.Empty()) {
        error = "there is no picture to read";
        return false;
    }
    const std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) {
        error = "the picture could not be encoded as PNG (the log says why)";
        return false;
    }
    std::string why;
    if (!Files::WriteAllBytes(path, png, &why)) {
        error = "the PNG file could not be written: " + why;
        return false;
    }
    return true;
}

int EditorHost::Run(const CommandLine& options, const SetUp& setUp) {
    // The whole script is read before anything opens, so a bad line changes nothing.
    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptError error;
        script = Script::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.Message().c_str());
            return 2;
        }
    }

    EditorHost host(options);
    if (!host.Open(setUp)) {
        std::fprintf(stderr, "tessarel: could not open %s (the log says why)\n",
                     options.headless ? "a headless GL context" : "a window");
        return 1;
    }

    if (script) {
        ScriptRunner runner(host);
        int status = 0;
        switch (runner.Run(*script)) {
            case ScriptRunner::Outcome::Finished:
                break;
            case ScriptRunner::Outcome::Stopped:
                Log::Info("Script stopped before its end: the window was closed or the frame limit reached");
                break;
            case ScriptRunner::Outcome::Failed:
                std::fprintf(stderr, "%s\n", runner.Error().Message().c_str());
                status = 2;
                break;
        }
        host.Finish();
        return status;
    }

    if (options.frames == 0) return 0;
    // Headless with neither a script nor a frame limit: one frame, as nothing could ever close it.
    if (options.headless && options.frames < 0) {
        host.RunFrame();
        host.Finish();
        return 0;
    }
    // A window's loop sleeps while nothing is due and no input comes; with a frame limit it runs
    // every frame, so the limit means a time.
    const bool rests = !options.headless && options.frames < 0;
    while (host.RunFrame())
        if (rests) host.GetScene().GetModule<Input>().RestUntilDue();
    host.Finish();
    return 0;
}

void EditorHost::Finish() {
    Input& input = m_scene->GetModule<Input>();
    if (input.Quitting()) return;
    // The end of a script or of the frame limit is a quit like any other: one more frame lets every
    // part do what it does on quitting (the recovery file keeps unsaved work, or goes).
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    input.QueueEvent(quit);
    m_scene->RunFrame();
}
