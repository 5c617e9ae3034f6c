/*
 * Turns a line-based script into commands and plays them against the running editor. Parsing is
 * driven by a table: each line is matched to a syntax entry, its arguments are checked by that
 * entry's rules, and the first bad line ends the parse with its number and the reason. A run first
 * checks the positions of all commands against the window and then executes them in order. Input
 * is queued and takes effect when a frame runs, so the gestures alternate between queueing events
 * and running frames. Pointer and finger positions outlive a command, which lets a later release
 * happen at the last place.
 */
#include "app/ScriptRunner.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/SceneTree.h"
#include "platform/core/FloatParse.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Files.h"

using platform::Vector2;

namespace {

using Kind = ScriptCommand::Kind;

// How a command's arguments are read.
enum class Args {
    None,     // up
    Numbers,  // a fixed list of numbers, checked one by one
    Word,     // one word (key)
    Rest,     // the rest of the line, spaces included (paths, text, file names)
};

// What each numeric argument must be.
enum class Num {
    Coordinate,  // a number in the range of a 32-bit float (the runner checks that it lies in the window)
    Seconds,     // not negative, at most ScriptCommand::kMaxSeconds
    Distance,    // not negative, in the range of a 32-bit float
    Frames,      // whole number, from 0 to ScriptCommand::kMaxFrames
    Steps,       // whole number, from 1 to ScriptCommand::kMaxSteps
    Finger,      // whole number, from 0 to ScriptCommand::kMaxFinger
    Fingers,     // whole number, from 1 to ScriptCommand::kMaxFingers
    Notches,     // wheel notches, from -ScriptCommand::kMaxNotches to ScriptCommand::kMaxNotches
};

// How one command is written: its name, its arguments and the usage line shown when they are wrong.
struct CommandSyntax {
    const char* name;
    Kind kind;
    Args args;
    // One entry per argument, in the order written; its size is also the argument count ParseLine
    // demands. Empty for the commands that take no list of numbers.
    std::vector<Num> numbers;
    const char* usage;
};

// The table serves parsing, usage messages and NameOf alike. A new command needs a row here and a
// case in Execute, and one in PlacesOf if its arguments name a position. It is built once and
// lives until exit, so ParseLine may keep a pointer to a row.
const std::vector<CommandSyntax>& Syntaxes() {
    using N = Num;
    static const std::vector<CommandSyntax> syntaxes = {
        {"frames", Kind::Frames, Args::Numbers, {N::Frames}, "frames N"},
        {"seconds", Kind::Seconds, Args::Numbers, {N::Seconds}, "seconds S"},
        {"down", Kind::Down, Args::Numbers, {N::Coordinate, N::Coordinate}, "down X Y"},
        {"move", Kind::Move, Args::Numbers, {N::Coordinate, N::Coordinate}, "move X Y"},
        {"up", Kind::Up, Args::None, {}, "up"},
        {"tap", Kind::Tap, Args::Numbers, {N::Coordinate, N::Coordinate}, "tap X Y"},
        {"drag", Kind::Drag, Args::Numbers,
         {N::Coordinate, N::Coordinate, N::Coordinate, N::Coordinate, N::Steps}, "drag X1 Y1 X2 Y2 N"},
        {"pinch", Kind::Pinch, Args::Numbers, {N::Coordinate, N::Coordinate, N::Distance, N::Distance, N::Steps},
         "pinch CX CY D1 D2 N"},
        {"touchdown", Kind::TouchDown, Args::Numbers, {N::Finger, N::Coordinate, N::Coordinate}, "touchdown F X Y"},
        {"touchmove", Kind::TouchMove, Args::Numbers, {N::Finger, N::Coordinate, N::Coordinate}, "touchmove F X Y"},
        {"touchup", Kind::TouchUp, Args::Numbers, {N::Finger}, "touchup F"},
        {"fingertap", Kind::FingerTap, Args::Numbers, {N::Fingers, N::Coordinate, N::Coordinate}, "fingertap N X Y"},
        {"middledrag", Kind::MiddleDrag, Args::Numbers,
         {N::Coordinate, N::Coordinate, N::Coordinate, N::Coordinate, N::Steps}, "middledrag X1 Y1 X2 Y2 N"},
        {"wheel", Kind::Wheel, Args::Numbers, {N::Coordinate, N::Coordinate, N::Notches}, "wheel X Y N"},
        {"key", Kind::Key, Args::Word, {}, "key KEY"},
        {"close", Kind::Close, Args::None, {}, "close"},
        {"click", Kind::Click, Args::Rest, {}, "click PATH"},
        {"type", Kind::Type, Args::Rest, {}, "type TEXT"},
        {"screenshot", Kind::Screenshot, Args::Rest, {}, "screenshot FILE.png"},
        {"dump", Kind::Dump, Args::Rest, {}, "dump FILE.json"},
        {"tree", Kind::Tree, Args::Rest, {}, "tree FILE.json"},
    };
    return syntaxes;
}

// A carriage return does not count as a space, which is why Script::Parse removes the one at a
// line's end before it trims.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A comment starts at a '#' that begins the line or follows a space, so "type a#b" keeps its '#'.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

// The words are views into the caller's text, so they must not outlive it.
std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        // Blanks at the end of the text would otherwise add an empty word: "10  20 " gives just
        // "10" and "20".
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Only s is lowered, so the suffix has to be passed in lower case: "A.PNG" ends with ".png" by
// this test.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        const char a = s[s.size() - suffix.size() + i];
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        if (lower != suffix[i]) return false;
    }
    return true;
}

// %g keeps six significant digits and drops trailing zeros, so 12.50 is shown as 12.5 and 1234567
// as 1.23457e+06. This is for messages, not for values that are read back.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The range of an argument that is a whole number, and what is said of one below it.
struct WholeRange {
    long low, high;
    // States the lower limit in words, so it has to change together with low.
    const char* below;
};
// A kind without a range here goes down the floating-point path of ReadNumber.
std::optional<WholeRange> WholeRangeOf(Num what) {
    switch (what) {
        case Num::Frames:
            return WholeRange{0, ScriptCommand::kMaxFrames, "the frame count must not be negative"};
        case Num::Steps:
            return WholeRange{1, ScriptCommand::kMaxSteps, "N must be at least 1"};
        case Num::Finger:
            return WholeRange{0, ScriptCommand::kMaxFinger, "a finger id must not be negative"};
        case Num::Fingers:
            return WholeRange{1, ScriptCommand::kMaxFingers, "N must be at least 1"};
        default:
            return std::nullopt;
    }
}

// Reads one numeric argument; on failure returns the reason.
std::optional<std::string> ReadNumber(const CommandSyntax& syntax, std::string_view word, Num what, double& out) {
    const std::string name = std::string(syntax.name) + ": ";
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars takes no leading '+'; a written "+5" is still a plain number to a script author, but
    // "+-5" is not.
    if (last - first >= 2 && *first == '+' && (std::isdigit(static_cast<unsigned char>(first[1])) || first[1] == '.'))
        ++first;
    if (const std::optional<WholeRange> range = WholeRangeOf(what)) {
        const auto [low, high, below] = *range;
        long value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        // A number too big for a long still has its end at the last digit. It is let through here
        // so that it gets a message about the limit instead of being called no number at all.
        if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            // Read again as a double just to choose the message: "2.5" is a number but not a whole
            // one, while "abc" is neither.
            double probe = 0;
            const auto [pend, pec] = platform::ParseDouble(first, last, probe);
            if (pec == std::errc() && pend == last && std::isfinite(probe))
                return name + Quoted(word) + " is not a whole number";
            return name + Quoted(word) + " is not a number";
        }
        // On overflow from_chars leaves value at 0, so the sign has to come from the text itself.
        const bool negative = ec == std::errc() ? value < 0 : *first == '-';
        if (!negative && (ec != std::errc() || value > high))
            return name + Quoted(word) + " is over the limit of " + std::to_string(high);
        // The sign is tested beside the range because an overflowing negative left value at 0,
        // which a low of 0 would accept. For a step count, "0" fails on value < low and "-3" on
        // both.
        if (negative || value < low) return name + below;
        out = static_cast<double>(value);
        return std::nullopt;
    }
    // A number out of range passes this test, as each kind below words that failure its own way.
    // NaN is refused at once because it compares false with every limit and would slip through the
    // checks that follow.
    const auto [end, ec] = platform::ParseDouble(first, last, out);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range) || std::isnan(out))
        return name + Quoted(word) + " is not a number";
    // Infinity without an error code means the word itself spelled it; a number too large to hold
    // comes with the out-of-range code instead.
    if (ec == std::errc() && std::isinf(out)) return name + Quoted(word) + " is not a finite number";
    const bool negative = ec == std::errc() ? out < 0 : *first == '-';
    // Notches go either way and may be fractional, so the magnitude is what counts and the sign
    // tests below are skipped.
    if (what == Num::Notches) {
        if (ec == std::errc::result_out_of_range || std::fabs(out) > ScriptCommand::kMaxNotches)
            return name + Quoted(word) + " is beyond " + Number(ScriptCommand::kMaxNotches) + " notches either way";
        return std::nullopt;
    }
    if (what == Num::Seconds) {
        // Tested before the upper limit, so that a huge negative number is reported as negative
        // and not as over the limit.
        if (negative) return name + "S must not be negative";
        if (ec == std::errc::result_out_of_range || out > ScriptCommand::kMaxSeconds)
            return name + Quoted(word) + " is over the limit of " + Number(ScriptCommand::kMaxSeconds);
        return std::nullopt;
    }
    // Every position and distance ends up in a 32-bit float; one beyond its range has no value there.
    if (ec == std::errc::result_out_of_range || std::fabs(out) > FLT_MAX) return name + Quoted(word) + " is out of range";
    // A negative coordinate is accepted at this stage. OutsideWindow rejects it when the script
    // runs, because the window's size matters then and may change.
    if (what == Num::Distance && negative) return name + "distances must not be negative";
    return std::nullopt;
}

// A key as `key` names it: "back", "enter", "backspace", "delete", "left", "right", "home", "end", or a
// letter with modifiers before it
// ("ctrl+shift+z").
struct KeyName {
    // ReadKey replaces this in every result it returns; Other marks a name not yet recognised.
    platform::Key key = platform::Key::Other;
    platform::KeyMods mods = platform::KeyMods::None;
    // 'a' to 'z' together with Key::Letter, and 0 for the named keys.
    char letter = 0;
};

// Takes modifiers off the front, one plus sign at a time, and then reads what remains:
// "ctrl+shift+z" sets Ctrl, then Shift, and leaves "z". ParseLine calls it to check the word and
// Execute calls it again on the stored text, so the result must depend on the name alone.
std::optional<KeyName> ReadKey(std::string_view name) {
    KeyName out;
    for (;;) {
        const size_t plus = name.find('+');
        if (plus == std::string_view::npos) break;
        const std::string_view mod = name.substr(0, plus);
        // Modifiers are combined as flags, so their order does not matter and a repeated one
        // changes nothing.
        if (mod == "ctrl")
            out.mods = out.mods | platform::KeyMods::Ctrl;
        else if (mod == "shift")
            out.mods = out.mods | platform::KeyMods::Shift;
        else
            return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    // Capitals are refused; a shifted letter is written with shift+ before it.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        out.key = platform::Key::Letter;
        out.letter = name[0];
        return out;
    }
    // The named keys take no modifiers.
    if (out.mods != platform::KeyMods::None) return std::nullopt;
    if (name == "back") out.key = platform::Key::Back;
    else if (name == "enter") out.key = platform::Key::Enter;
    else if (name == "backspace") out.key = platform::Key::Backspace;
    else if (name == "delete") out.key = platform::Key::Delete;
    else if (name == "left") out.key = platform::Key::Left;
    else if (name == "right") out.key = platform::Key::Right;
    else if (name == "home") out.key = platform::Key::Home;
    else if (name == "end") out.key = platform::Key::End;
    else return std::nullopt;
    return out;
}

// Expects a trimmed, non-empty line with its comment already removed. Returns nothing on success
// and otherwise the reason; the command may then be half filled, and Script::Parse discards it.
std::optional<std::string> ParseLine(std::string_view line, ScriptCommand& command) {
    // Stops at the first blank or at the end of the line. For a bare "up" that is the line's size,
    // from which substr gives an empty rest.
    const size_t nameEnd = [&] {
        size_t i = 0;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        return i;
    }();
    const std::string_view name = line.substr(0, nameEnd);
    const std::string_view rest = Trim(line.substr(nameEnd));

    const CommandSyntax* syntax = nullptr;
    for (const CommandSyntax& s : Syntaxes())
        if (name == s.name) syntax = &s;
    if (!syntax) return "unknown command " + Quoted(name);
    command.kind = syntax->kind;

    const auto wrongCount = [&] { return "wrong number of arguments: expected \"" + std::string(syntax->usage) + "\""; };
    switch (syntax->args) {
        case Args::None:
            if (!rest.empty()) return wrongCount();
            break;
        case Args::Numbers: {
            const std::vector<std::string_view> words = SplitWords(rest);
            // This check lets the loop index both lists together, and lets PlacesOf and Execute
            // index the stored numbers later without looking at the size.
            if (words.size() != syntax->numbers.size()) return wrongCount();
            for (size_t i = 0; i < words.size(); ++i) {
                double value = 0;
                if (auto reason = ReadNumber(*syntax, words[i], syntax->numbers[i], value)) return reason;
                command.numbers.push_back(value);
            }
            break;
        }
        case Args::Word: {
            const std::vector<std::string_view> words = SplitWords(rest);
            if (words.size() != 1) return wrongCount();
            if (!ReadKey(words[0]))
                return "key: unknown key " + Quoted(words[0]) +
                       " (the keys are: back, enter, backspace, delete, and a letter a-z after ctrl+ and shift+, "
                       "as in ctrl+shift+z)";
            // The word is stored as written, and Execute turns it into a key again. Having passed
            // ReadKey here, it cannot fail there.
            command.text = std::string(words[0]);
            break;
        }
        case Args::Rest:
            if (rest.empty()) return wrongCount();
            // Copied because rest points into the script text, which Script::Load holds in a local
            // string that is gone when it returns.
            command.text = std::string(rest);
            // Text in double quotes keeps the spaces at its ends: type "  house  ".
            if (syntax->kind == Kind::Type && rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
                command.text = std::string(rest.substr(1, rest.size() - 2));
            // Of the commands that write files, this is the one held to an extension; dump and
            // tree take whatever name is given.
            if (syntax->kind == Kind::Screenshot && !EndsWithNoCase(rest, ".png"))
                return "screenshot: the file name must end in .png";
            break;
    }
    return std::nullopt;
}

// The reverse of the lookup in ParseLine, for messages written after parsing. The question mark
// covers a kind that has no row in the table.
const char* NameOf(Kind kind) {
    for (const CommandSyntax& s : Syntaxes())
        if (s.kind == kind) return s.name;
    return "?";
}

using Places = std::vector<std::pair<double, double>>;

// Where finger `i` of a fingertap of `fingers` fingers about `x` touches: side by side, centred.
double FingerTapX(double fingers, double x, long i) {
    // With three fingers the offsets are -1, 0 and 1 spacings, with two they are -0.5 and 0.5, and
    // a single finger lands on x itself. PlacesOf and FingerTap both use this, so the places
    // checked are the places touched.
    return x + (static_cast<double>(i) - (fingers - 1) / 2) * ScriptCommand::kFingerSpacing;
}

// Where a command puts the pointer or its fingers, window pixels from the top left.
Places PlacesOf(const ScriptCommand& c) {
    const std::vector<double>& n = c.numbers;
    switch (c.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Tap:
            return {{n[0], n[1]}};
        case Kind::Drag:
        case Kind::MiddleDrag:
            // The two ends are enough: the steps between them lie on a straight line, which cannot
            // leave a rectangular window that holds both ends.
            return {{n[0], n[1]}, {n[2], n[3]}};
        case Kind::Wheel:
            return {{n[0], n[1]}};
        case Kind::Pinch:
            // Both fingers at the first spread, then both at the last. With CX 200, D1 100 and D2
            // 40 the x values are 150, 250, 180 and 220, and the steps between stay within the
            // wider pair.
            return {{n[0] - n[2] / 2, n[1]}, {n[0] + n[2] / 2, n[1]}, {n[0] - n[3] / 2, n[1]}, {n[0] + n[3] / 2, n[1]}};
        case Kind::TouchDown:
        case Kind::TouchMove:
            // The first number is the finger, so the position starts at the second.
            return {{n[1], n[2]}};
        case Kind::FingerTap: {
            Places places;
            for (long i = 0; i < static_cast<long>(n[0]); ++i) places.push_back({FingerTapX(n[0], n[1], i), n[2]});
            return places;
        }
        default:
            // Releases name no position of their own. A click has none until its control is looked
            // up, so Click makes this check itself.
            return {};
    }
}

// Every place must lie in the window: a real finger cannot touch outside it, and a position far
// outside has no sensible ray or gesture.
std::optional<std::string> OutsideWindow(Kind kind, const Places& places) {
    const int width = platform::Screen::Width(), height = platform::Screen::Height();
    // The right and bottom edges are exclusive: in a window 800 wide, 799.5 is inside and 800 is
    // not. The test is a negated "inside", so a NaN would count as outside too.
    for (const auto& [x, y] : places)
        if (!(x >= 0 && x < width && y >= 0 && y < height))
            return std::string(NameOf(kind)) + ": (" + Number(x) + ", " + Number(y) + ") is outside the " +
                   std::to_string(width) + "x" + std::to_string(height) + " window";
    return std::nullopt;
}

std::optional<std::string> OutsideWindow(const ScriptCommand& c) { return OutsideWindow(c.kind, PlacesOf(c)); }

}  // namespace

std::string ScriptError::Message() const { return "script:" + std::to_string(line) + ": " + reason; }

// All or nothing: a script with one bad line yields no commands, so a typing error near the end is
// found before the first command runs.
std::optional<Script> Script::Parse(std::string_view text, ScriptError& error) {
    Script script;
    // A byte-order mark some editors write is not part of the first command.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    int lineNumber = 0;
    size_t pos = 0;
    // The text after the last newline counts as a line too. For "up\nclose", which has 8
    // characters, pos goes 0, 3, 9, and 9 ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that the numbers in messages
        // agree with those in a text editor.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The comment goes first, because cutting it can leave blanks at the end for Trim to
        // remove.
        line = Trim(StripComment(line));
        if (line.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (auto reason = ParseLine(line, command)) {
            error = {lineNumber, std::move(*reason)};
            return std::nullopt;
        }
        script.m_commands.push_back(std::move(command));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, ScriptError& error) {
    std::string text, why;
    if (!platform::Files::ReadAllText(path, text, &why)) {
        error = {0, "cannot read " + path + ": " + why};
        return std::nullopt;
    }
    return Parse(text, error);
}

ScriptRunner::Outcome ScriptRunner::Run(const Script& script) {
    // The outcome of an earlier run is cleared, while the pointer and finger positions carry over.
    m_stopped = false;
    m_error = {};
    // A position outside the window stops the run before anything has happened.
    for (const ScriptCommand& command : script.Commands())
        if (auto reason = OutsideWindow(command)) {
            Fail(command, std::move(*reason));
            return Outcome::Failed;
        }
    for (const ScriptCommand& command : script.Commands()) {
        // Execute returns false both when the host stops and when a command fails. Frames sets
        // m_stopped in the first case; in the second, Fail has stored the line and the reason.
        if (!Execute(command)) return m_stopped ? Outcome::Stopped : Outcome::Failed;
    }
    return Outcome::Finished;
}

// The one place that runs the host's frames, so a stop is noticed here and callers have to return
// at once on false. A count of 0 runs nothing and succeeds.
bool ScriptRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!m_host.RunFrame()) {
            m_stopped = true;
            return false;
        }
    }
    return true;
}

// Takes a position as At gives it, not as the script writes it. Press and release are queued in
// separate frames, so the scene gets a frame with the pointer down. The position is remembered, as
// for down and move.
bool ScriptRunner::Tap(const Vector2& position) {
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    m_pointer = position;
    inject.PointerDown(position);
    if (!Frames(1)) return false;
    inject.PointerUp(position);
    return Frames(1);
}

// Returns false so that a caller can record the reason and leave in one statement.
bool ScriptRunner::Fail(const ScriptCommand& command, std::string reason) {
    m_error = {command.line, std::move(reason)};
    return false;
}

// The command's text is the file name. The output is indented by two spaces and ends in a newline.
bool ScriptRunner::WriteJson(const ScriptCommand& command, const nlohmann::json& value) {
    std::string why;
    if (!platform::Files::WriteAllText(command.text, value.dump(2) + "\n", &why))
        return Fail(command, "cannot write " + command.text + ": " + why);
    return true;
}

// The plain pointer and touch commands queue an event and return without running a frame, so
// several in a row arrive in the same frame; a script follows them with frames or another command
// that runs some. The gestures, wheel, key, type and close run their own frames.
bool ScriptRunner::Execute(const ScriptCommand& c) {
    const auto& n = c.numbers;
    // The window may have shrunk since the run began.
    if (auto reason = OutsideWindow(c)) return Fail(c, std::move(*reason));
    // Every event takes the path an SDL event takes: Input::QueueEvent, applied at the next frame.
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    switch (c.kind) {
        case Kind::Frames:
            return Frames(static_cast<long>(n[0]));
        case Kind::Seconds:
            return Seconds(n[0]);
        case Kind::Down:
            m_pointer = At(n[0], n[1]);
            inject.PointerDown(m_pointer);
            return true;
        case Kind::Move:
            m_pointer = At(n[0], n[1]);
            inject.PointerMove(m_pointer);
            return true;
        case Kind::Up:
            // The script gives no position, so the release happens where the last down, move, tap,
            // click or drag left the pointer.
            inject.PointerUp(m_pointer);
            return true;
        case Kind::Close:
            inject.CloseWindow();
            // The request is queued like other input and needs a frame to be seen. If the host
            // stops in that frame, the run ends as Stopped, not Failed.
            return Frames(1);
        case Kind::Tap:
            return Tap(At(n[0], n[1]));
        case Kind::Drag:
            return Drag(At(n[0], n[1]), At(n[2], n[3]), static_cast<long>(n[4]));
        case Kind::Pinch:
            return Pinch(n[0], n[1], n[2], n[3], static_cast<long>(n[4]));
        case Kind::TouchDown:
        case Kind::TouchMove: {
            const int finger = static_cast<int>(n[0]);
            // Kept because touchup names just the finger and has to lift it where it last was. The
            // id was held to 0 to kMaxFinger when the line was parsed.
            m_fingers[finger] = At(n[1], n[2]);
            if (c.kind == Kind::TouchDown)
                inject.TouchDown(finger, m_fingers[finger]);
            else
                inject.TouchMove(finger, m_fingers[finger]);
            return true;
        }
        case Kind::TouchUp: {
            const int finger = static_cast<int>(n[0]);
            inject.TouchUp(finger, m_fingers[finger]);
            return true;
        }
        case Kind::FingerTap:
            return FingerTap(static_cast<long>(n[0]), n[1], n[2]);
        case Kind::MiddleDrag:
            return MiddleDrag(At(n[0], n[1]), At(n[2], n[3]), static_cast<long>(n[4]));
        case Kind::Wheel: {
            // Built and queued by hand rather than through the injector; the remembered pointer
            // position stays as it was.
            platform::InputEvent e;
            e.type = platform::InputEvent::Type::Wheel;
            e.position = At(n[0], n[1]);
            e.wheel = static_cast<float>(n[2]);
            m_host.GetScene().GetModule<platform::Input>().QueueEvent(e);
            return Frames(1);
        }
        case Kind::Key: {
            const KeyName key = *ReadKey(c.text);
            inject.KeyPress(key.key, key.mods, key.letter);
            return Frames(1);
        }
        case Kind::Type:
            inject.Text(c.text);
            return Frames(1);
        case Kind::Click:
            return Click(c);
        case Kind::Screenshot: {
            std::string why;
            if (!m_host.SaveScreenshot(c.text, why)) return Fail(c, "cannot write " + c.text + ": " + why);
            return true;
        }
        case Kind::Dump:
            return Dump(c);
        case Kind::Tree:
            return WriteJson(c, DescribeSceneTree(m_host.GetScene()));
    }
    // Reached only by a kind that has no case above.
    return Fail(c, "unhandled command");
}

// Script positions count from the top left, scene positions from the bottom left. Commands that
// take coordinates convert them here exactly once; a second pass would flip y back.
Vector2 ScriptRunner::At(double x, double y) {
    return platform::InputInjector::FromTopLeft(static_cast<float>(x), static_cast<float>(y));
}

bool ScriptRunner::Seconds(double seconds) {
    if (platform::Clock::IsFixed()) {
        // Whole steps, with a little slack so that 1 s at 1/60 s is 60 frames, not 61.
        const double steps = seconds / platform::Clock::FixedStep();
        // Part of a step is rounded up to a whole frame: 0.11 s at 1/60 s is 6.6 steps and runs 7
        // frames. Zero seconds runs none.
        return Frames(static_cast<long>(std::ceil(steps - 1e-6)));
    }
    // Without a fixed step the number of frames depends on how long each takes, and the last one
    // may end past the deadline.
    const double until = platform::Clock::Now() + seconds;
    while (platform::Clock::Now() < until)
        if (!Frames(1)) return false;
    return true;
}

// Takes N + 2 frames: one for the press, one for each step and one for the release. With N = 4 the
// pointer passes a quarter, half and three quarters of the way before it reaches the end.
bool ScriptRunner::Drag(const Vector2& from, const Vector2& to, long steps) {
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    m_pointer = from;
    inject.PointerDown(from);
    if (!Frames(1)) return false;
    // Parsing holds steps to at least 1, so the division has a divisor and the end point is always
    // reached before the release.
    for (long i = 1; i <= steps; ++i) {
        // The last step lands exactly on the end point, whatever the rounding on the way.
        m_pointer = i == steps ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        inject.PointerMove(m_pointer);
        if (!Frames(1)) return false;
    }
    inject.PointerUp(to);
    return Frames(1);
}

// Paced like Drag but with the middle button, and without touching m_pointer, so a later up still
// refers to the last primary pointer position.
bool ScriptRunner::MiddleDrag(const Vector2& from, const Vector2& to, long steps) {
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    // Queued ahead of the press, so that the pointer is already at the start when the button goes
    // down.
    inject.PointerMove(from);
    inject.MiddleDown(from);
    if (!Frames(1)) return false;
    for (long i = 1; i <= steps; ++i) {
        inject.PointerMove(i == steps ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        if (!Frames(1)) return false;
    }
    inject.MiddleUp(to);
    return Frames(1);
}

// Uses fingers 0 and 1 on a horizontal line through the centre. It leaves m_fingers alone, since
// it lifts both fingers itself.
bool ScriptRunner::Pinch(double cx, double cy, double d1, double d2, long steps) {
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    using Touch = void (platform::InputInjector::*)(int, const Vector2&);
    // The injector method is passed in, so that press, move and release share one calculation and
    // both fingers are queued before the next frame.
    const auto place = [&](double spread, Touch touch) {
        (inject.*touch)(0, At(cx - spread / 2, cy));
        (inject.*touch)(1, At(cx + spread / 2, cy));
    };
    place(d1, &platform::InputInjector::TouchDown);
    if (!Frames(1)) return false;
    for (long i = 1; i <= steps; ++i) {
        // From 100 to 40 in three steps the spread goes 80, 60, 40; the last is taken from d2
        // directly, free of rounding.
        place(i == steps ? d2 : d1 + (d2 - d1) * static_cast<double>(i) / static_cast<double>(steps),
              &platform::InputInjector::TouchMove);
        if (!Frames(1)) return false;
    }
    place(d2, &platform::InputInjector::TouchUp);
    return Frames(1);
}

bool ScriptRunner::FingerTap(long fingers, double x, double y) {
    platform::InputInjector inject(m_host.GetScene().GetModule<platform::Input>());
    // All fingers go down before a frame runs and are lifted together after it, so the tap arrives
    // as one gesture and not as several single ones.
    for (long i = 0; i < fingers; ++i) {
        m_fingers[i] = At(FingerTapX(static_cast<double>(fingers), x, i), y);
        inject.TouchDown(static_cast<int>(i), m_fingers[i]);
    }
    if (!Frames(1)) return false;
    for (long i = 0; i < fingers; ++i) inject.TouchUp(static_cast<int>(i), m_fingers[i]);
    return Frames(1);
}

bool ScriptRunner::Click(const ScriptCommand& c) {
    std::string why;
    // The lookup lays out the interface first and returns the part that scroll views let show, so
    // a control that is half scrolled away is tapped in the middle of what is visible.
    const std::optional<platform::Rect> rect = FindControlRect(m_host.GetScene(), c.text, why);
    if (!rect) return Fail(c, "click: " + why);
    // A control off the screen cannot be touched either.
    const platform::Vector2 centre = rect->Center();
    // OutsideWindow measures y from the top, so the centre is flipped for the check: in a window
    // 600 high, a y of 500 becomes 100. The tap below takes the unflipped value.
    if (auto reason = OutsideWindow(c.kind, {{centre.x, platform::Screen::Height() - centre.y}}))
        return Fail(c, *reason + " (the centre of \"" + c.text + "\")");
    // The rectangle is in screen pixels already (origin bottom left).
    return Tap(rect->Center());
}

bool ScriptRunner::Dump(const ScriptCommand& c) {
    platform::Scene& scene = m_host.GetScene();
    // Starts as an empty object, so that a scene without a state source still gives a dump with
    // frame and time.
    nlohmann::json state = nlohmann::json::object();
    if (const ScriptDump* dump = scene.FindModule<ScriptDump>(); dump && dump->HasSource()) {
        state = dump->GetSource()();
        // The lookups by name below need an object; an array, for one, would make them throw.
        if (!state.is_object()) return Fail(c, "dump: the editor's state is not a JSON object");
    }
    // Values the source has already written under these names are kept.
    if (!state.contains("frame")) state["frame"] = scene.GetTime().FrameCount();
    if (!state.contains("time")) state["time"] = scene.GetTime().TimeSinceStart();
    return WriteJson(c, state);
}
