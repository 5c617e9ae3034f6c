// The script parser on any text: it never crashes, a refused script names a line and a reason, and
// every number of an accepted one is finite and within its command's limits.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

// Parses the text once, then checks the outcome: a refusal needs only its error, an accepted
// script has its commands walked one by one. The view is neither copied nor null-terminated, so
// the parser must keep within `size`.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptError error;
    const std::optional<Script> script = Script::Parse(text, error);
    if (!script) {
        PLATFORM_ASSERT(error.line >= 1, "a refused script names no line");
        PLATFORM_ASSERT(!error.reason.empty(), "a refused script gives no reason");
        return 0;
    }
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : script->Commands()) {
        PLATFORM_ASSERT(c.line >= 1, "a command without its line");
        // The bound is the largest float held as a double: 1e39 is finite here but would overflow
        // once narrowed to float.
        for (const double n : c.numbers) PLATFORM_ASSERT(std::isfinite(n) && std::fabs(n) <= 3.4028234663852886e38,
                                                    "a number outside the float range was accepted");
        switch (c.kind) {
            case Kind::Frames:
                PLATFORM_ASSERT(c.numbers[0] >= 0 && c.numbers[0] <= ScriptCommand::kMaxFrames, "a frame count over the limit");
                break;
            case Kind::Seconds:
                PLATFORM_ASSERT(c.numbers[0] >= 0 && c.numbers[0] <= ScriptCommand::kMaxSeconds, "seconds over the limit");
                break;
            case Kind::Wheel:
                // Notches may be negative, so the limit holds for the magnitude.
                PLATFORM_ASSERT(std::fabs(c.numbers[2]) <= ScriptCommand::kMaxNotches, "wheel notches over the limit");
                break;
            case Kind::Drag:
            case Kind::MiddleDrag:
            case Kind::Pinch:
                PLATFORM_ASSERT(c.numbers[4] >= 1 && c.numbers[4] <= ScriptCommand::kMaxSteps, "a step count over the limit");
                // The range alone would let 2.5 steps through; its floor is 2, so it fails here.
                PLATFORM_ASSERT(c.numbers[4] == std::floor(c.numbers[4]), "a step count that is not whole");
                // Slots 2 and 3 must not be negative for a pinch alone; the two drags share only
                // the step checks.
                if (c.kind == Kind::Pinch) PLATFORM_ASSERT(c.numbers[2] >= 0 && c.numbers[3] >= 0, "a negative distance");
                break;
            case Kind::Click:
            case Kind::Type:
            case Kind::Screenshot:
            case Kind::Dump:
            case Kind::Tree:
            case Kind::Key:
                // Only Type may carry an empty text.
                PLATFORM_ASSERT(!c.text.empty() || c.kind == Kind::Type, "a command without its text");
                break;
            default:
                break;
        }
    }
    return 0;
}
