#pragma once
// The edit modes and select modes, shared by the scene controller (which offers them under the same
// names), its tools and its controls.
struct EditModes {
    static constexpr int MODE_NONE = 0;    // view only: taps change nothing
    static constexpr int MODE_ADD = 1;     // a tap adds a block of the current entry
    static constexpr int MODE_DELETE = 2;  // a tap removes a block
    static constexpr int MODE_POINT = 3;   // a tap picks a block into the selection
    static constexpr int MODE_RANGE = 4;   // a drag selects every block inside a screen rectangle
    static constexpr int MODE_FILL = 5;    // a drag fills a row or a rectangle of cells with the current entry

    static constexpr int SELECT_NONE = 0;       // taps select
    static constexpr int SELECT_DELETE = 1;     // delete the selection, then back to SELECT_NONE
    static constexpr int SELECT_MOVE = 2;       // the move handles move the selection
    static constexpr int SELECT_ROTATE = 3;     // the rotate handles turn it
    static constexpr int SELECT_DUPLICATE = 4;  // duplicate it, then go on in SELECT_MOVE
};
