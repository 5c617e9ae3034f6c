#pragma once
// Taps of several fingers at once. From the first finger down until the last one is up, a tap holds
// when every finger came down off the controls, none moved farther than the slop from where it came
// down, none was taken away by the system, all of them were down together at some moment, and the
// last one lifted within kMaxSeconds of the first touching. A pinch moves, a held press lasts: neither
// is a tap. The scene controller asks it each frame and says what a tap of so many fingers does.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Input;
}

class FingerTaps {
public:
    static constexpr double kMaxSeconds = 0.3;

    // Reads this frame's touches at time `now` (seconds). `overControl(fingerId)` says whether a finger
    // is over a control; `slop` is the distance in pixels a finger may stray. Returns the number of
    // fingers of a tap that ended in this frame (2 or more), or 0.
    int Step(const platform::Input& input, double now, float slop, const std::function<bool(int)>& overControl);

    // Whether fingers are down in a gesture that can still end as a tap.
    bool Pending() const { return m_active && !m_spoiled; }

private:
    struct Finger {
        int id;
        platform::Vector2 start;
    };
    const Finger* find(int id) const;

    bool m_active = false;   // a finger went down and not every finger is up again
    bool m_spoiled = false;  // it can no longer be a tap
    double m_start = 0;
    int m_mostDown = 0;      // the most fingers down together
    std::vector<Finger> m_fingers;
};
