// tessarel: the editor's entry point. AppMain is the program; on the desktop main() calls it, in the
// Android app the activity's glue does (platform/device/AppMain.h).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/EditorHost.h"
#include "app/EditorState.h"
#include "app/setup/EditorSetup.h"
#include "platform/core/Scene.h"
#include "platform/device/AppMain.h"
#include "editor/SceneManager.h"

#ifndef TESSAREL_VERSION
#define TESSAREL_VERSION "dev"
#endif

namespace {
void SetUpEditor(platform::Scene& scene, const std::optional<std::string>& open) {
    EditorScene editor = BuildEditorScene(scene);
    // As the open dialog does; a design that cannot be opened leaves the empty one and its log line.
    if (open && editor.manager->OpenBlockFile(*open)) editor.manager->ShowToast("Successful.");
    // Unsaved work the last run left behind comes before anything else.
    StartRecovery(editor);
    scene.GetModule<ScriptDump>().SetSource(
        [&scene, manager = editor.manager] { return DumpEditorState(scene, *manager); });
}
}  // namespace

int AppMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "tessarel: %s\n%s\n", error.c_str(), CommandLine::kTryHelp);
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("tessarel %s\n", TESSAREL_VERSION);
        return 0;
    }
    return EditorHost::Run(*cl, [open = cl->open](platform::Scene& scene) { SetUpEditor(scene, open); });
}

#ifndef __ANDROID__
int main(int argc, char** argv) { return AppMain(argc, argv); }
#endif
