/*
 * Follows one gesture across frames, from its first touch until no finger is down, and judges it
 * only then. Each call to Step folds the frame's touches into the finger list and the spoiled
 * flag. A spoiled gesture still runs to its end, so fingers left down cannot begin a new tap.
 */
#include "gestures/FingerTaps.h"

#include <algorithm>

#include "platform/input/Input.h"

using namespace platform;

const FingerTaps::Finger* FingerTaps::find(int id) const {
    for (const Finger& f : m_fingers)
        if (f.id == id) return &f;
    return nullptr;
}

int FingerTaps::Step(const Input& input, double now, float slop, const std::function<bool(int)>& overControl) {
    int down = 0;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        const Finger* known = find(t.fingerId);
        if (!m_active) {
            m_active = true;
            m_spoiled = false;
            m_start = now;
            m_mostDown = 0;
            m_fingers.clear();
        }
        if (!known || t.phase == TouchPhase::Began) {
            // A finger that lifts and comes down again is a second tap, not part of this one.
            if (known) m_spoiled = true;
            else m_fingers.push_back({t.fingerId, t.position});
            if (overControl && overControl(t.fingerId)) m_spoiled = true;
        } else if (glm::distance(t.position, known->start) > slop) {
            m_spoiled = true;
        }
        if (t.phase == TouchPhase::Canceled) m_spoiled = true;
        // A finger that came down and lifted within one frame still touched with the others.
        if (t.phase != TouchPhase::Ended || !known) ++down;
    }
    if (!m_active) return 0;
    m_mostDown = std::max(m_mostDown, down);
    // A listed finger missing from the input counts as lifted.
    const bool anyDown = std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) {
        const Touch* t = input.FindTouch(f.id);
        return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    });
    if (anyDown) {
        // Spoiling a long hold at once ends Pending() before the fingers lift.
        if (now - m_start > kMaxSeconds) m_spoiled = true;
        return 0;
    }
    const int fingers = static_cast<int>(m_fingers.size());
    // If two fingers are down, one lifts and a third lands, three are listed but m_mostDown is 2:
    // no tap.
    const bool tap = !m_spoiled && now - m_start <= kMaxSeconds && fingers >= 2 && m_mostDown == fingers;
    m_active = false;
    m_fingers.clear();
    return tap ? fingers : 0;
}
