/*
 * Compares the design's revision, unsaved flag and file name with what was last handed over and,
 * when they differ, copies the blocks on the calling thread and leaves encoding and writing to a
 * background job. Attach must come before Start, which may leave an offer of unsaved work. While
 * an offer is pending, LateUpdate and WriteNow hand nothing over, so the file it came from stays
 * untouched. After that LateUpdate chooses on each call between waiting, handing over and the exit
 * path.
 */
#include "recovery/DesignRecovery.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "recovery/RecoveryPauseHook.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {
// Runs on the writer's job, so it works from its arguments alone and touches no member. A failure
// is logged here and not passed back.
void WriteFile(const std::string& path, const std::string& name, bool unsaved, const std::vector<PlacedBlock>& blocks) {
    const std::vector<uint8_t> bytes = RecoveryFile::Encode(name, unsaved, blocks);
    std::string why;
    if (!Files::WriteAllBytes(path, bytes, &why)) Log::Error("Recovery Error :" + why);
}
}  // namespace

void DesignRecovery::Attach(SceneServices& services) { m_services = &services; }

DesignRecovery::State DesignRecovery::current() const {
    return State{m_services->DesignRevision(), m_services->IsUnsaved(), m_services->GetFileName()};
}

double DesignRecovery::now() const { return GetScene().GetTime().FrameStartClock(); }

bool DesignRecovery::Start(const std::string& folder) {
    PLATFORM_ASSERT(m_services, "DesignRecovery::Start(): used before Attach");
    m_path = Files::Join(folder, FILE_NAME);
    std::string why;
    if (!Files::CanWriteInto(folder, &why)) {
        Log::Error("Recovery Error :" + why + "; unsaved work will not be kept for a restart");
        return false;
    }
    m_running = true;
    // The design as it stands at start counts as written, so nothing goes to the file until it
    // changes.
    m_written = current();
    // Only modules hear of the app's pause.
    RecoveryPauseHook* hook = GetScene().FindModule<RecoveryPauseHook>();
    if (!hook) hook = &GetScene().AddModule<RecoveryPauseHook>();
    hook->SetOnPause([this] { WriteNow(); });
    // Writers killed mid-write leave their temporaries beside the file.
    Files::RemoveStaleTemporaries(m_path);
    const Files::Kind kind = Files::KindOf(m_path);
    // With no file there is nothing to offer, but recovery stays on: false here does not mean it
    // is off.
    if (kind == Files::Kind::Missing) return false;
    std::string bytes;
    RecoveryFile::Contents contents;
    // One id without a prefab makes Decode refuse the whole file, so an offer never names a block
    // that cannot be built.
    const auto knownId = [this](const std::string& id) { return m_services->GetPrefab(id) != nullptr; };
    if (kind != Files::Kind::Regular) why = std::string("it is ") + Files::Describe(kind) + ", not a regular file";
    // The tests stop at the first failure, so `why` tells of that one: wrong kind, then
    // unreadable, then undecodable.
    if (kind != Files::Kind::Regular || !Files::ReadRegularText(m_path, bytes, &why) ||
        !RecoveryFile::Decode(bytes, knownId, contents, why)) {
        // Moving the file away frees the path for new writes. If that fails, recovery is switched
        // off below, as the next write would replace the only copy.
        const std::string aside = Files::MoveAside(m_path, "damaged");
        Log::Error("Recovery Error :" + m_path + ": " + why +
                   (aside.empty() ? std::string("; it could not be moved aside, so recovery is off")
                                  : "; it was kept as " + aside));
        m_running = !aside.empty();
        return false;
    }
    // Work that was saved needs no offer; the next write replaces the file.
    if (!contents.unsaved) return false;
    m_offer = Offer{std::move(contents.name), std::move(contents.blocks)};
    Log::Info("Recovery: unsaved work of \"" + (m_offer->name.empty() ? std::string("a new design") : m_offer->name) +
              "\" (" + std::to_string(m_offer->blocks.size()) + " blocks) can be restored");
    return true;
}

DesignRecovery::Offer DesignRecovery::TakeOffer() {
    PLATFORM_ASSERT(m_offer, "DesignRecovery::TakeOffer(): there is no offer");
    Offer offer = std::move(*m_offer);
    m_offer.reset();
    // Taken before the caller restores the blocks, so a revision the restore brings about differs
    // from it and gets written. Until then the old file stays on disk.
    m_written = current();
    return offer;
}

void DesignRecovery::DiscardOffer() {
    PLATFORM_ASSERT(m_offer, "DesignRecovery::DiscardOffer(): there is no offer");
    m_offer.reset();
    std::string why;
    if (Files::KindOf(m_path) == Files::Kind::Regular && !Files::Delete(m_path, &why)) Log::Error("Recovery Error :" + why);
    m_written = current();
}

void DesignRecovery::LateUpdate() {
    // A pending offer holds back the exit path too, so quitting without an answer keeps the file
    // for the next start.
    if (!m_running || m_offer || m_exited) return;
    const Input* input = GetScene().FindModule<Input>();
    // Comes before the comparison below, because a quit has to settle the file even when nothing
    // has changed.
    if (input && input->Quitting()) {
        atExit();
        return;
    }
    if (current() == m_written) return;
    DeviceServices* device = GetScene().FindModule<DeviceServices>();
    const bool leaving = device && device->Lifecycle().LeftForegroundThisFrame();
    // m_lastHandOver starts far in the past, so the first change is due at once. After a hand-over
    // at 10.0, a change at 10.2 is due at 10.6 and the wake routine waits 0.4 seconds.
    const double due = m_lastHandOver + WRITE_INTERVAL;
    if (leaving || now() >= due) {
        HandOver();
    } else if (!m_wake.IsRunning()) {
        // Nothing else may wake an idle editor when the write falls due.
        m_wake = StartRoutine(wakeAt(due));
    }
}

// The wait is the whole routine: once it ends, LateUpdate finds the write due and does the work.
Routine DesignRecovery::wakeAt(double time) { co_await Seconds(time - now()); }

void DesignRecovery::HandOver() {
    std::shared_ptr<std::vector<PlacedBlock>> blocks;
    // A use count of 1 means only m_captures still holds the list, so the job that read it has let
    // go and it can be refilled. A new list is made only when all are in use.
    for (const auto& capture : m_captures)
        if (capture.use_count() == 1) blocks = capture;
    if (!blocks) blocks = m_captures.emplace_back(std::make_shared<std::vector<PlacedBlock>>());
    m_services->CaptureDesign(*blocks);
    m_written = current();
    m_lastHandOver = now();
    ++m_writes;
    // Everything is captured by value, so later changes to the members cannot reach a queued
    // write. The shared pointer also keeps this list from being reused until the job is gone.
    m_writer.Post([path = m_path, name = m_written.name, unsaved = m_written.unsaved, blocks] {
        WriteFile(path, name, unsaved, *blocks);
    });
}

void DesignRecovery::WriteNow() {
    if (m_running && !m_offer && current() != m_written) HandOver();
    // Waits even when nothing new was handed over, since an earlier write may still be under way.
    m_writer.Wait();
}

void DesignRecovery::atExit() {
    // Set first, so later frames of the same quit do not come here again.
    m_exited = true;
    if (m_services->IsUnsaved()) {
        // The work goes with the next start's offer.
        if (current() != m_written) HandOver();
        m_writer.Wait();
        return;
    }
    // A write still queued would put the file back after the deletion below, so it has to finish
    // first.
    m_writer.Wait();
    std::string why;
    if (Files::KindOf(m_path) == Files::Kind::Regular && !Files::Delete(m_path, &why)) Log::Error("Recovery Error :" + why);
}

void DesignRecovery::OnDestroy() {
    // The hook's callback holds `this`, so it is cleared before the component goes.
    if (RecoveryPauseHook* hook = GetScene().FindModule<RecoveryPauseHook>()) hook->SetOnPause(nullptr);
    m_writer.Wait();
}
