#pragma once
// The options of the tessarel executable.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    static constexpr long kMaxFrames = 10'000'000;  // about 46 hours at 60 frames a second

    std::string dataDir;
    bool headless = false;
    int width = 1280;
    int height = 720;
    float dpi = 0;  // the display's density to assume; 0 asks the system
    std::string script;
    std::optional<std::string> open;  // a design name to open at start, as the open dialog would
    long frames = -1;  // run this many frames and exit; -1 runs until the window closes
    bool help = false;
    bool version = false;

    // Parses argv (options as --name VALUE or --name=VALUE, "--" ending them; the editor takes no
    // other arguments); on a bad one returns nothing and puts the reason, one line, into `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    // What follows the reason for a bad command line, instead of the whole usage.
    static constexpr const char* kTryHelp = "Try 'tessarel --help' for more information.";
};
