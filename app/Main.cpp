// tessarel: the editor's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"

#ifndef TESSAREL_VERSION
#define TESSAREL_VERSION "dev"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "tessarel: %s\n%s", error.c_str(), CommandLine::Usage());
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
    if (!cl->dataDir.empty()) platform::DataFolder::SetPath(cl->dataDir);
    if (cl->headless) platform::Clock::SetFixedStep(1.0 / 60.0);

    platform::Scene scene;
    scene.GetModule<platform::PreferencesFlusher>();
    const long frames = cl->frames >= 0 ? cl->frames : (cl->headless ? 1 : -1);
    for (long i = 0; frames < 0 || i < frames; ++i) scene.RunFrame();
    return 0;
}
