#pragma once
// Keeps the recovery file (RecoveryFile) up to date with the design on screen, so that a design the
// system ends without a word (a phone killing the app in the background, a crash, a power cut) can
// be restored at the next start. A component on the scene controller's object, which attaches it.
//
// When: the first change after a quiet moment is written at once; while editing goes on, at most
// once every WRITE_INTERVAL seconds, and the last change is written at most WRITE_INTERVAL after it.
// The interval leaves the write's own time (a flush to the disk takes tenths of a second on a busy
// machine) inside a second, so the file is never more than a second behind the screen. Leaving the
// foreground writes at once: the window's focus going (AppLifecycle::LeftForegroundThisFrame), and
// the scene's pause, after which a phone runs no frame (RecoveryPauseHook, which waits for the
// write); so does quitting, and a quit with nothing unsaved removes the file instead.
//
// How: the design's blocks are copied on the frame (from the history's snapshot when that holds the
// design, a list of ids and numbers), and turned into bytes and written off it, on a thread of its
// own, through the atomic writer, so the file is always a whole one: the old or the new.
//
// At start (Start) a file holding unsaved work becomes an offer, which the editor puts to the user;
// until it is answered (TakeOffer, DiscardOffer) nothing is written, so the work cannot be lost by
// declining to answer. A damaged file is moved aside with a line in the log.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/BackgroundJob.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "recovery/RecoveryFile.h"
#include "scene/PlacedBlock.h"

class SceneServices;

class DesignRecovery : public platform::ComponentOf<DesignRecovery> {
public:
    static constexpr const char* kTypeName = "DesignRecovery";

    static constexpr const char* FILE_NAME = "unsaved-design.recovery";
    static constexpr double WRITE_INTERVAL = 0.6;

    // Unsaved work found at start.
    struct Offer {
        std::string name;
        std::vector<DesignFile::Block> blocks;
    };

    DesignRecovery() = default;
    DesignRecovery(const DesignRecovery&) : DesignRecovery() {}

    // The scene controller, which says what the design is and copies it.
    void Attach(SceneServices& services);
    // Switches recovery on, with its file in `folder` (the data folder). True when the file held
    // unsaved work: that is now the offer. Off (false, one log line) where the folder cannot be used.
    bool Start(const std::string& folder);
    bool Running() const { return m_running; }
    const std::string& Path() const { return m_path; }

    const Offer* PendingOffer() const { return m_offer ? &*m_offer : nullptr; }
    // The answer to the offer: taken (to be restored by the caller), or discarded with its file.
    // Writing starts after either.
    Offer TakeOffer();
    void DiscardOffer();

    void LateUpdate() override;
    void OnDestroy() override;

    // Writes what the file lacks now, and waits until it is on the disk (tests).
    void WriteNow();
    // The part of a write that runs on the frame: the design copied and handed to the writer.
    void HandOver();
    void WaitForWrites() { m_writer.Wait(); }
    // Writes handed to the writer so far.
    unsigned long Writes() const { return m_writes; }

private:
    struct State {
        uint64_t revision = 0;
        bool unsaved = false;
        std::string name;
        bool operator==(const State&) const = default;
    };
    State current() const;
    double now() const;
    void atExit();
    platform::Routine wakeAt(double time);

    SceneServices* m_services = nullptr;
    std::string m_path;
    bool m_running = false;
    bool m_exited = false;
    std::optional<Offer> m_offer;
    State m_written;           // what the file holds, or will once the writer is done
    double m_lastHandOver = -1e9;
    platform::RoutineHandle m_wake;
    unsigned long m_writes = 0;
    // The copies handed to the writer; one the writer is done with is filled again, so a copy costs
    // no new memory (a large design's list is megabytes: new pages cost more than the copy).
    std::vector<std::shared_ptr<std::vector<PlacedBlock>>> m_captures;
    // Last: it finishes its work before the rest goes.
    platform::BackgroundJob m_writer;
};
