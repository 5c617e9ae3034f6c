#pragma once
// How a change asks for its undo step: every part that changes the design asks the scene controller
// through SceneServices::AddHistory with one of these, and the history alone keeps whether a step is
// due.
enum class HistoryStep {
    Now,        // the design changed: a snapshot now (an add)
    NextFrame,  // a snapshot one frame later, once the blocks destroyed this frame are gone (a delete, an open)
    Due,        // selected blocks moved: the next commit point takes a snapshot
    TakeDue,    // a commit point: a snapshot if one is due
    DropDue,    // the selection went without a commit: none is due any more
};
