/*
 * Turns the argument list into a CommandLine in one left-to-right pass. Parse splits each argument
 * into a name and an optional inline value, matches the name against a chain of comparisons, and
 * stores the result in a local object that reaches the caller only if every argument is good.
 * Numbers go through file-local helpers that check syntax and range together. The first bad
 * argument ends the pass with one line in `error`.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {
// A whole number written with digits only, within [low, high].
bool ParseWhole(std::string_view text, long low, long high, long& out) {
    long value = 0;
    // from_chars skips no leading spaces and takes no plus sign, and it reports a number too big
    // for long through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "12a" parses as 12 but stops at the a. On failure `out`
    // keeps its old value.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at the first x, so "1280x720" gives "1280" and "720". "640x" leaves an empty height and
// "1x2x3" fails, since neither half may be empty or hold another x.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long pw = 0, ph = 0;
    if (!ParseWhole(std::string_view(text).substr(0, x), 64, 16384, pw) ||
        !ParseWhole(std::string_view(text).substr(x + 1), 64, 16384, ph))
        return false;
    // Written only once both halves have passed, so a bad size never changes just one of them. The
    // limit of 16384 makes the narrowing to int lossless.
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}
}  // namespace

// The limits and defaults are written out by hand here, so a change to kMaxFrames or to the
// default size must be repeated in this text.
const char* CommandLine::Usage() {
    return "usage: tessarel [--data-dir DIR] [--open NAME] [--headless] [--size WxH] [--dpi N]\n"
           "                [--script FILE] [--frames N] [--help] [--version] [--]\n"
           "\n"
           "Every option with a value also takes it as --option=VALUE; -- ends the options.\n"
           "\n"
           "  --data-dir DIR   keep designs, screenshots and preferences in DIR\n"
           "  --open NAME      open the design NAME (the file NAME.bq in the data folder) at start\n"
           "  --headless       run with no display (software rendering, fixed 1/60 s frames)\n"
           "  --size WxH       window or frame size in pixels (default 1280x720)\n"
           "  --dpi N          take the screen to have N dots per inch, as a phone would say\n"
           "                   (default: what the system says, 96 headless)\n"
           "  --script FILE    drive the editor with the commands in FILE, then exit\n"
           "  --frames N       run N frames (at most 10000000), then exit\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Script commands, one a line; X Y are window pixels from the top left; # begins a comment:\n"
           "  frames N | seconds S | down X Y | move X Y | up | tap X Y | drag X1 Y1 X2 Y2 N\n"
           "  pinch CX CY D1 D2 N | middledrag X1 Y1 X2 Y2 N | wheel X Y N\n"
           "  key back|enter|backspace|delete|ctrl+z|... | click PATH | type TEXT\n"
           "  screenshot FILE.png | dump FILE.json | tree FILE.json\n"
           "Every position lies in the window; frames N is at most 10000000, seconds S at most 100000,\n"
           "the N of drag and pinch at most 100000.\n"
           "A bad or failing line stops the run with exit status 2 and \"script:LINE: reason\".\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // Once set, whatever follows is refused as unexpected, even a word that looks like an option.
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            // The editor takes options only; a word of its own is most often a value whose option was
            // mistyped or left out.
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // --name=value is the same as --name value.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        // With no equals sign the count is npos, so the name is the whole argument. For
        // "--size=800x600" it is "--size" and the inline value "800x600".
        const std::string name = arg.substr(0, equals);
        const std::optional<std::string> inlineValue =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(equals + 1));
        auto flag = [&]() {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };
        // The pointer refers to inlineValue or to an element of args, so each branch copies the
        // text before the iteration ends.
        auto value = [&]() -> const std::string* {
            if (inlineValue) return &*inlineValue;
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return nullptr;
            }
            // Advancing the loop's own index keeps the value from being read as an option next.
            // The word is taken whatever it looks like: "--open --headless" opens a design named
            // "--headless".
            return &args[++i];
        };
        if (name == "--help" || name == "-h") {
            if (!flag()) return std::nullopt;
            // Parsing goes on after this, so a later bad argument still makes the whole command
            // line fail.
            cl.help = true;
        } else if (name == "--version") {
            if (!flag()) return std::nullopt;
            cl.version = true;
        } else if (name == "--headless") {
            if (!flag()) return std::nullopt;
            cl.headless = true;
        } else if (name == "--data-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder name";
                return std::nullopt;
            }
            cl.dataDir = *v;
        } else if (name == "--open") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            cl.open = *v;
        } else if (name == "--size") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseSize(*v, cl.width, cl.height)) {
                error = "--size takes WxH, each from 64 to 16384, for example 1280x720";
                return std::nullopt;
            }
        } else if (name == "--dpi") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            cl.dpi = std::strtof(v->c_str(), &end);
            // strtof stops at the first character it cannot use, so "420dpi" is caught by *end.
            // Negating the range test also refuses NaN, for which both comparisons are false.
            if (v->empty() || *end != '\0' || !(cl.dpi >= 50 && cl.dpi <= 1000)) {
                error = "--dpi takes dots per inch from 50 to 1000, for example 420";
                return std::nullopt;
            }
        } else if (name == "--script") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            cl.script = *v;
        } else if (name == "--frames") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Zero is accepted, but -1, the default for no limit, cannot be given explicitly.
            if (!ParseWhole(*v, 0, kMaxFrames, cl.frames)) {
                error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames);
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
    }
    return cl;
}
