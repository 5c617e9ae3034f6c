#include "app/EditorHost.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiModule.h"

using namespace platform;

struct EditorHost::Backends {
    std::unique_ptr<SdlInputBackend> input;  // window only: headless input comes from the script
};

EditorHost::EditorHost(const CommandLine& options) : m_options(options) {}

EditorHost::~EditorHost() {
    // The scene's objects release GPU resources and the input module holds the backend: scene first,
    // then the backends, then the display with its context.
    if (m_scene) m_scene->GetModule<Input>().SetBackend(nullptr);
    m_scene.reset();
    m_backends.reset();
    m_display.reset();
}

bool EditorHost::Open(const SetUp& setUp) {
    if (!m_options.dataDir.empty()) DataFolder::SetPath(m_options.dataDir);
    if (m_options.headless) {
        // Headless runs repeat to the frame: every frame is 1/60 s of virtual time.
        Clock::SetFixedStep(1.0 / 60.0);
        m_display = Display::OpenHeadless(m_options.width, m_options.height);
    } else {
        m_display = Display::OpenWindow(kTitle, m_options.width, m_options.height);
    }
    if (!m_display) return false;

    m_scene = std::make_unique<Scene>();
    m_backends = std::make_unique<Backends>();
    Input& input = m_scene->GetModule<Input>();
    if (void* window = m_display->NativeWindow()) {
        m_backends->input = std::make_unique<SdlInputBackend>(static_cast<SDL_Window*>(window));
        input.SetBackend(m_backends->input.get());
    }
    m_scene->GetModule<Renderer>();
    m_scene->GetModule<UiModule>();
    m_scene->GetModule<PreferencesFlusher>();
    if (setUp) setUp(*m_scene);
    return true;
}

bool EditorHost::RunFrame() {
    m_scene->RunFrame();
    ++m_framesRun;
    if (m_scene->GetModule<Input>().QuitRequested()) return false;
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
        switch (runner.Run(*script)) {
            case ScriptRunner::Outcome::Finished:
                return 0;
            case ScriptRunner::Outcome::Stopped:
                Log::Info("Script stopped before its end: the window was closed or the frame limit reached");
                return 0;
            case ScriptRunner::Outcome::Failed:
                std::fprintf(stderr, "%s\n", runner.Error().Message().c_str());
                return 2;
        }
    }

    if (options.frames == 0) return 0;
    // Headless with neither a script nor a frame limit: one frame, as nothing could ever close it.
    if (options.headless && options.frames < 0) {
        host.RunFrame();
        return 0;
    }
    while (host.RunFrame()) {
    }
    return 0;
}
