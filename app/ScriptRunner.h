#pragma once
// Scripted runs (--script FILE): a script drives the editor the way a person would, through the real
// input path, and writes screenshots, state dumps and scene trees for end-to-end checks.
//
// One command a line; a `#` at the start of a line or after a space or tab starts a comment; blank
// lines are ignored. Positions are window pixels with the origin at the TOP LEFT, as in a screenshot;
// the runner turns them into the engine's screen pixels (origin bottom left, y up). Every position,
// the fingers of a pinch included, must lie in the window (0 <= X < width, 0 <= Y < height).
//
//   frames N                 run N frames (N at most kMaxFrames)
//   seconds S                run frames until S seconds have passed (S * 60 frames when headless;
//                            S at most kMaxSeconds)
//   down X Y                 press the primary pointer at (X, Y)        } these three take effect in
//   move X Y                 move the primary pointer to (X, Y)         } the next frame and run none
//   up                       release the primary pointer where it is    } of their own
//   tap X Y                  down, one frame, up, one frame
//   drag X1 Y1 X2 Y2 N       down at the start, one frame; N frames each moving an N-th of the way;
//                            up at the end, one frame (N at most kMaxSteps, as for pinch)
//   pinch CX CY D1 D2 N      two touches side by side about (CX, CY), D1 pixels apart, one frame; N
//                            frames spreading them to D2 pixels apart; both lifted, one frame
//   touchdown F X Y          finger F (0 to 9) touches at (X, Y)      } take effect in the next frame
//   touchmove F X Y          finger F moves to (X, Y)                 } and run none of their own, so
//   touchup F                finger F lifts where it last was         } several fingers go together
//   fingertap N X Y          N fingers (1 to 10) side by side, kFingerSpacing apart, about (X, Y): all
//                            down, one frame; all up, one frame
//   middledrag X1 Y1 X2 Y2 N the same as drag with the middle mouse button, the mouse moving with it
//   wheel X Y N              the mouse wheel turned N notches at (X, Y) (positive away from the
//                            user; N from -kMaxNotches to kMaxNotches, fractions for touchpads), one frame
//   key KEY                  one key press, one frame: back (Escape), enter, backspace, delete, or a
//                            letter with ctrl+ and shift+ before it (ctrl+z, ctrl+shift+z)
//   close                    the window's close button, one frame
//   click PATH               tap the centre of the active UI control at that scene path ("a/b/c")
//   type TEXT                the rest of the line as text input to the focused field, one frame;
//                            in double quotes it keeps spaces at its ends (type "  house  ")
//   screenshot FILE.png      the whole window, 3D view and UI, as PNG
//   dump FILE.json           the editor's state (see ScriptDump), plus "frame" and "time"
//   tree FILE.json           every active scene object (see SceneTree.h)
//
// The whole script is parsed, and its positions checked against the window, before anything runs. A
// malformed line (a number that is not one, out of the range of a 32-bit float or over its limit), a
// position outside the window, and any failure while running (a missing control, a file that cannot be
// written, an output path that exists and is not a regular file) stops the run with exit status 2 and
// the message "script:LINE: reason" on standard error. Relative file names are relative to the current
// directory.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

struct ScriptCommand {
    static constexpr long kMaxFrames = 10'000'000;  // about 46 hours at 60 frames a second
    static constexpr double kMaxSeconds = 100'000;  // about 28 hours
    static constexpr long kMaxSteps = 100'000;      // the moves of one drag or pinch
    static constexpr double kMaxNotches = 100;      // one wheel turn either way
    static constexpr long kMaxFinger = 9;           // finger ids of touchdown, touchmove and touchup
    static constexpr long kMaxFingers = 10;         // the fingers of one fingertap
    static constexpr double kFingerSpacing = 60;    // pixels between the fingers of a fingertap

    enum class Kind {
        Frames, Seconds, Down, Move, Up, Tap, Drag, Pinch, TouchDown, TouchMove, TouchUp, FingerTap, MiddleDrag,
        Wheel, Key, Close, Click, Type, Screenshot, Dump, Tree
    };
    Kind kind = Kind::Frames;
    int line = 0;                 // 1-based line in the script file
    std::vector<double> numbers;  // the numeric arguments in the order written
    std::string text;             // click's path, type's text, key's key, the file name of screenshot/dump/tree
};

struct ScriptError {
    int line = 0;
    std::string reason;
    // "script:LINE: reason"
    std::string Message() const;
};

class Script {
public:
    // Parses the whole text; on the first malformed line returns nothing and fills `error`.
    static std::optional<Script> Parse(std::string_view text, ScriptError& error);
    // Reads and parses a file; an unreadable file is reported with line 0.
    static std::optional<Script> Load(const std::string& path, ScriptError& error);

    const std::vector<ScriptCommand>& Commands() const { return m_commands; }

private:
    std::vector<ScriptCommand> m_commands;
};

// What the runner needs from the program around it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual platform::Scene& GetScene() = 0;
    // Runs one frame; false when the program must stop (the window was closed, the frame limit hit).
    virtual bool RunFrame() = 0;
    // Writes the picture of the last frame drawn (3D view and UI) to a PNG file.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

// The editor's state for `dump`, registered by the editor's set-up:
//
//   scene.GetModule<ScriptDump>().SetSource([&scene] { nlohmann::json j; ...; return j; });
//
// The source returns a JSON object; the runner adds "frame" (frames run so far) and "time" (seconds
// since the first frame) unless the source wrote them itself.
class ScriptDump : public platform::SceneModule {
public:
    using Source = std::function<nlohmann::json()>;
    explicit ScriptDump(platform::Scene& scene) : SceneModule(scene) {}
    void SetSource(Source source) { m_source = std::move(source); }
    bool HasSource() const { return static_cast<bool>(m_source); }
    const Source& GetSource() const { return m_source; }

private:
    Source m_source;
};

class ScriptRunner {
public:
    enum class Outcome {
        Finished,  // every command ran
        Stopped,   // the host stopped before the end (window closed, frame limit)
        Failed,    // a command failed: Error() says where and why
    };

    explicit ScriptRunner(ScriptHost& host) : m_host(host) {}
    Outcome Run(const Script& script);
    const ScriptError& Error() const { return m_error; }

private:
    bool Execute(const ScriptCommand& command);
    // Screen pixels of a point given in window pixels from the top left.
    static platform::Vector2 At(double x, double y);
    // The commands that run frames of their own.
    bool Frames(long count);
    bool Seconds(double seconds);
    bool Tap(const platform::Vector2& position);
    bool Drag(const platform::Vector2& from, const platform::Vector2& to, long steps);
    bool Pinch(double cx, double cy, double d1, double d2, long steps);
    bool FingerTap(long fingers, double x, double y);
    bool MiddleDrag(const platform::Vector2& from, const platform::Vector2& to, long steps);
    bool Click(const ScriptCommand& command);
    bool Dump(const ScriptCommand& command);
    bool Fail(const ScriptCommand& command, std::string reason);
    bool WriteJson(const ScriptCommand& command, const nlohmann::json& value);

    ScriptHost& m_host;
    ScriptError m_error;
    bool m_stopped = false;
    platform::Vector2 m_pointer{0.0f};  // where the primary pointer last was, screen pixels
    platform::Vector2 m_fingers[ScriptCommand::kMaxFinger + 1] = {};  // where each finger last was
};
