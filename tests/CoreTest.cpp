// The engine core: transforms, components and their lifecycle, the frame, routines, destruction,
// templates and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <chrono>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FloatParse.h"
#include "platform/core/Log.h"
#include "platform/core/Parallel.h"
#include "platform/core/PointerSet.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// Angles compare modulo 360.
void ExpectAnglesNear(const Vector3& a, const Vector3& b, float eps = 1e-2f) {
    // The remainder d lies from 0 up to 360, and the smaller of d and 360 - d is the distance
    // around the circle. For 359.995 against 0, d is 359.995 and the distance 0.005, which passes
    // the default tolerance of 0.01.
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(std::fabs(a[i] - b[i]), 360.0f);
        EXPECT_LT(std::min(d, 360.0f - d), eps) << "axis " << i << ": " << a[i] << " vs " << b[i];
    }
}

using Frame = test_support::ClockedTest;
using Routines = test_support::ClockedTest;

}  // namespace

TEST(Euler, RoundTripsAndReadsBackInRange) {
    // The table mixes negative angles, angles past 180 and both poles, x = 90 and x = -90. A
    // negative angle has to read back in range, so -30 returns as 330.
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},   {0, 45, 0},   {0, 0, 60},    {10, 20, 30},
                             {-30, 0, 0},  {0, -90, 0},  {350, 10, 5}, {45, 135, 270}, {80, 200, 100}, {90, 30, 0}, {-90, 0, 45}};
    for (const Vector3& e : cases) {
        const Vector3 back = QuaternionToEuler(EulerToQuaternion(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the angles (several triples name one rotation).
        const Quaternion a = EulerToQuaternion(e), b = EulerToQuaternion(back);
        // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1,
        // and only its size is compared.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        // The angles themselves are compared only with x strictly between the poles. At x = 90 or
        // -90 the y and z turns share one axis and can be traded against each other, so the triple
        // that comes back may differ from the one put in. An x of 350 is left out by the same test
        // and checked as a rotation only.
        if (e.x > -90 && e.x < 90) ExpectAnglesNear(back, e);
    }
}

TEST(Euler, AppliesZThenXThenYAboutParentAxes) {
    // Rx takes +z toward -y; Ry takes +z toward +x.
    ExpectNear(EulerToQuaternion({90, 0, 0}) * Vector3(0, 0, 1), {0, -1, 0});
    ExpectNear(EulerToQuaternion({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    // Z first, then X: +x turned 90 about z is +y, then 90 about x takes +y to +z.
    ExpectNear(EulerToQuaternion({90, 0, 90}) * Vector3(1, 0, 0), {0, 0, 1});
}

TEST(Euler, CameraAtAngleAndDegreeLooksAlongTheDocumentedDirection) {
    const float cases[][2] = {{30, 0}, {30, 45}, {60, -120}, {10, 200}, {-20, 90}};
    for (const auto& c : cases) {
        const float a = glm::radians(c[0]), d = glm::radians(c[1]);
        // The first angle tilts and the second turns about y, with a positive tilt looking down.
        // For 30 and 0 the direction is (0, -0.5, 0.866), and for 0 and 90 it would be +x.
        const Vector3 expected(std::cos(a) * std::sin(d), -std::sin(a), std::cos(a) * std::cos(d));
        ExpectNear(EulerToQuaternion({c[0], c[1], 0}) * Vector3(0, 0, 1), expected);
    }
}

TEST(Transform, ConvertsPointsThroughARotatedScaledParent) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 3, 4});
    SceneObject* child = scene.CreateObject("child", parent);
    child->SetLocalPosition({1, 1, 1});
    // Local (1,1,1) scaled (2,3,4), turned 90 about y (+z to +x, +x to -z), moved by (1,2,3).
    ExpectNear(child->Position(), {1 + 4, 2 + 3, 3 - 2});
    // The position is the world matrix's translation to the last bit, at any depth and any pose.
    SceneObject* grandchild = scene.CreateObject("grandchild", child);
    grandchild->SetLocalPose({0.1f, -0.7f, 0.3f}, EulerToQuaternion({17, 33, -71}), {0.3f, 1.7f, 0.9f});
    child->SetLocalEulerAngles({-23, 11, 5});
    for (const SceneObject* o : {parent, child, grandchild}) {
        // Compared with EXPECT_EQ instead of ExpectNear, so a position computed by another route
        // that rounds differently fails here even when it is close enough to the eye.
        EXPECT_EQ(o->Position(), Vector3(o->LocalToWorld()[3])) << o->Name();
        if (o->Parent()) {
            // Working from the parent's matrix handed in by the caller must give the same bits as
            // Position, so the two can stand in for each other.
            EXPECT_EQ(o->PositionUnder(o->Parent()->LocalToWorld()), o->Position()) << o->Name();
        }
    }
    EXPECT_EQ(grandchild->TransformPoint({0, 0, 0}), grandchild->Position());
    // The quaternion's arguments start with w, so this is no rotation at all. With the child
    // unturned and at scale 1, its world scale is again exactly the parent's (2, 3, 4), which is
    // checked two lines on.
    child->SetLocalRotation(Quaternion(1, 0, 0, 0));
    ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 1, 1});
    ExpectNear(child->LossyScale(), {2, 3, 4});
    // Sets the world position, so the local one has to be worked out through the inverse of the
    // parent's turn, scale and move.
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(child->LocalPosition(), parent->InverseTransformPoint({0, 0, 0}));
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    a->SetLocalPosition({5, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale({2, 2, 2});
    SceneObject* b = scene.CreateObject("b");
    b->SetLocalPosition({1, 2, 3});
    b->SetLocalEulerAngles({0, 30, 0});

    // Keeping the world pose means new local values: under a parent scaled by 2 and turned 90
    // about y, b needs a local scale of 0.5 and a turn of -60 to stay at world scale 1 and 30
    // degrees.
    b->SetParent(a, KeepWorldPose::Yes);
    ExpectNear(b->Position(), {1, 2, 3});
    ExpectAnglesNear(b->EulerAngles(), {0, 30, 0});
    ExpectNear(b->LossyScale(), {1, 1, 1});
    EXPECT_EQ(b->Parent(), a);

    SceneObject* c = scene.CreateObject("c");
    c->SetLocalPosition({1, 0, 0});
    c->SetParent(a, KeepWorldPose::No);
    ExpectNear(c->LocalPosition(), {1, 0, 0});
    // Here the local values stay and the world pose changes: (1, 0, 0) is scaled to (2, 0, 0),
    // turned 90 about y to (0, 0, -2), then moved by (5, 0, 0).
    ExpectNear(c->Position(), {5, 0, -2});
}

TEST(Hierarchy, SiblingOrderAndLookups) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = scene.CreateObject("a", root);
    SceneObject* b = scene.CreateObject("b", root);
    SceneObject* c = scene.CreateObject("c", root);
    SceneObject* deep = scene.CreateObject("deep", b);
    // FindChild takes a path below the object it is called on, while the scene's Find takes the
    // whole path, root name included, in the form Path returns.
    EXPECT_EQ(root->FindChild("b/deep"), deep);
    EXPECT_EQ(scene.Find("root/b/deep"), deep);
    EXPECT_EQ(deep->Path(), "root/b/deep");
    // The order goes from a, b, c to c, a, b, so b slides from index 1 to 2 without being touched.
    // Sending a to the end then gives c, b, a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), a);
    EXPECT_EQ(b->SiblingIndex(), 2);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(2), a);
}

namespace {
// Records every hook it receives into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};

// Each hook writes its name after the component's own, so one journal shows how the hooks of
// several components interleave. The journal is borrowed, not owned, and must outlive the
// component.
class Recorder : public ComponentOf<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    Journal* journal = nullptr;
    std::string name;
    // Leaves journal null, and the hooks use it unchecked, so a component built this way needs a
    // journal before its first hook runs.
    Recorder() = default;
    Recorder(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void Awake() override { journal->Add(name + ".Awake"); }
    void OnEnable() override { journal->Add(name + ".OnEnable"); }
    void OnDisable() override { journal->Add(name + ".OnDisable"); }
    void Start() override { journal->Add(name + ".Start"); }
    void Update() override { journal->Add(name + ".Update"); }
    void LateUpdate() override { journal->Add(name + ".LateUpdate"); }
    void OnDestroy() override { journal->Add(name + ".OnDestroy"); }
};

// Starts a routine and asks for a destruction from inside the first Update, so that a test can see
// where in the frame each of them takes effect.
class RoutineHost : public ComponentOf<RoutineHost> {
public:
    static constexpr const char* kTypeName = "RoutineHost";
    Journal* journal = nullptr;
    RoutineHost() = default;
    explicit RoutineHost(Journal* j) : journal(j) {}
    // Split into three parts by its two waits. The first runs inside StartRoutine, the second in
    // the next frame between Update and LateUpdate, and the third after that frame's LateUpdate.
    Routine NextFrameThenEnd() {
        journal->Add("routine.begin");
        co_await NextFrame();
        journal->Add("routine.nextFrame");
        co_await EndOfFrame();
        journal->Add("routine.endOfFrame");
    }
    // The flag limits this to the first frame. The object is looked up by name, so a scene using
    // this component needs a root object called "doomed".
    void Update() override {
        if (!started) {
            started = true;
            StartRoutine(NextFrameThenEnd());
            GetScene().Destroy(GetScene().Find("doomed"));
        }
    }
    bool started = false;
};

// Reports its end alone, so the other hooks add no lines to the expected order.
class Destroyed : public ComponentOf<Destroyed> {
public:
    static constexpr const char* kTypeName = "Destroyed";
    Journal* journal = nullptr;
    Destroyed() = default;
    explicit Destroyed(Journal* j) : journal(j) {}
    void OnDestroy() override { journal->Add("doomed.OnDestroy"); }
};
}  // namespace

TEST_F(Frame, OneFrameRunsStepsRoutinesAfterStepsEndOfFrameAndDestructionInOrder) {
    // Declared before the scene, so it is destroyed after it, and a hook that ran while the scene
    // was going away would still have a journal to write to.
    Journal j;
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Recorder>(&j, "r");
    o->AddComponent<RoutineHost>(&j);
    scene.CreateObject("doomed")->AddComponent<Destroyed>(&j);
    // Awake and OnEnable have already run inside AddComponent. Start has not: it waits for the
    // object's first frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    j.lines.clear();

    scene.RunFrame();
    // "routine.begin" stands after "r.Update" because the recorder was added first and
    // StartRoutine runs the routine at once up to its first wait. The destruction was asked for
    // during Update but comes last, after LateUpdate.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Start", "r.Update", "routine.begin", "r.LateUpdate",
                                                 "doomed.OnDestroy"}));
    j.lines.clear();
    scene.RunFrame();
    // There is no second Start, and the routine is seen on both sides of LateUpdate: resumed from
    // NextFrame before it and from EndOfFrame after it.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"r.Update", "routine.nextFrame", "r.LateUpdate", "routine.endOfFrame"}));
}

namespace {
// Holds two routines, one that waits for a time and one that never finishes by itself.
class Waiter : public ComponentOf<Waiter> {
public:
    static constexpr const char* kTypeName = "Waiter";
    // Zero stands for "not resumed yet", which works because the tests that read it run a frame
    // before starting the wait.
    uint64_t resumedAt = 0;
    int steps = 0;
    Routine WaitTwoSeconds() {
        co_await Seconds(2);
        resumedAt = GetTime().FrameCount();
    }
    // The count rises before the wait, so starting the routine already makes one step, and each
    // later frame adds another until the routine is stopped.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST_F(Routines, RoutineWaitingTwoSecondsResumesAfterOneHundredTwentyFrames) {
    Scene scene;
    scene.RunFrame();
    Waiter* w = scene.CreateObject("w")->AddComponent<Waiter>();
    const uint64_t startFrame = scene.GetTime().FrameCount();
    w->StartRoutine(w->WaitTwoSeconds());
    // The test clock moves a sixtieth of a second a frame, so 119 frames make about 1.983 seconds,
    // just short of the wait. The next one reaches 2 and must resume the routine, not the frame
    // after it.
    for (int i = 0; i < 119; ++i) scene.RunFrame();
    EXPECT_EQ(w->resumedAt, 0u);
    scene.RunFrame();
    EXPECT_EQ(w->resumedAt, startFrame + 120);
}

namespace {
// On the real clock: the frame in which the wait begins first does 20 ms of work, and every frame
// takes 16 ms in its late steps, as a window's frame does before the screen shows it.
class LateWaiter : public ComponentOf<LateWaiter> {
public:
    static constexpr const char* kTypeName = "LateWaiter";
    // Zero means "not yet" for both. It also serves Update as its guard against starting a second
    // wait, so it relies on the frame count being above zero in the first Update.
    uint64_t startedAt = 0, resumedAt = 0;
    void Update() override {
        if (startedAt) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        startedAt = GetTime().FrameCount();
        StartRoutine(Wait());
    }
    void LateUpdate() override { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }
    Routine Wait() {
        // The length is chosen to tell two ways of counting apart. The next frame starts at least
        // 36 ms after this frame's start but may be only about 16 ms after this line. Counted from
        // the frame's start, 30 ms are over by then; counted from here they would not be, and the
        // routine would lose a frame.
        co_await Seconds(0.03);
        resumedAt = GetTime().FrameCount();
    }
};
}  // namespace

// A wait counts from its frame's start, as the frame's time does: where in the frame it began does
// not cost a frame (a held camera button would step a frame late at every repeat).
TEST(RealClockRoutines, AWaitCountsFromTheStartOfTheFrameItBeganIn) {
    Scene scene;
    LateWaiter* w = scene.CreateObject("w")->AddComponent<LateWaiter>();
    // Stops as soon as the routine has resumed, and after four frames at the latest, so a wait
    // that never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 4 && !w->resumedAt; ++i) scene.RunFrame();
    ASSERT_NE(w->startedAt, 0u);
    // The next frame starts at least 36 ms after the waiting one did.
    EXPECT_EQ(w->resumedAt, w->startedAt + 1);
}

// When the next frame is due, as a resting loop asks: routines say it themselves, anything else
// says so during the frame, and what was said is spent once the frame that needed it ran.
TEST_F(Routines, TheNextFrameIsDueForWaitingRoutinesAndWhatTheFrameAskedOnly) {
    // Due times are points on the frame clock. Infinity means that no frame is needed, and minus
    // infinity, used further down, means that one is needed at once.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Scene scene;
    scene.RunFrame();
    scene.RunFrame();
    EXPECT_EQ(scene.NextFrameDue(), kNever) << "nothing waits: only input can change anything";

    Waiter* w = scene.CreateObject("w")->AddComponent<Waiter>();
    scene.RunFrame();
    // The waits below begin between frames, and their due times count from the start of the last
    // frame that ran.
    const double start = scene.GetTime().FrameStartClock();
    w->StartRoutine(w->WaitTwoSeconds());
    EXPECT_NEAR(scene.NextFrameDue(), start + 2, 1e-9) << "a routine waiting two seconds";
    RoutineHandle forever = w->StartRoutine(w->Forever());
    EXPECT_EQ(scene.NextFrameDue(), -kNever) << "a routine waiting for the next frame";
    // Once the endless routine is gone, the two-second wait decides again, so the due time is
    // worked out from the routines still waiting.
    w->StopRoutine(forever);
    EXPECT_NEAR(scene.NextFrameDue(), start + 2, 1e-9);

    // A wake-up is a request for a frame with no routine behind it. The earliest of all requests
    // wins, so half a second beats the two-second wait.
    scene.WakeAfter(0.5);
    EXPECT_NEAR(scene.NextFrameDue(), start + 0.5, 1e-9) << "the earlier of the two";
    scene.KeepAwake();
    EXPECT_EQ(scene.NextFrameDue(), -kNever);
    scene.RunFrame();
    EXPECT_NEAR(scene.NextFrameDue(), start + 0.5, 1e-9) << "a wake-up not yet come stays, being awake does not";
    // With the frame just run this makes 31, about 0.517 seconds, so the half-second wake-up has
    // passed and the routine's two seconds are next.
    for (int i = 0; i < 30; ++i) scene.RunFrame();
    EXPECT_NEAR(scene.NextFrameDue(), start + 2, 1e-9) << "a wake-up that has come is spent";
    // Now 121 frames have run, a little over two seconds. The routine has resumed and finished,
    // and nothing is left that needs a frame.
    for (int i = 0; i < 90; ++i) scene.RunFrame();
    EXPECT_NE(w->resumedAt, 0u);
    EXPECT_EQ(scene.NextFrameDue(), kNever);
}

// A rest is no slow frame: on the real clock the frame after one takes at most a sixtieth of a second
// as its DeltaTime, so a frame-rate measurement does not see the rest as a frame.
TEST(RealClockRoutines, TheFrameAfterARestLeavesTheRestOutOfItsDeltaTime) {
    Scene scene;
    scene.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    scene.RunFrame();
    // The bound lies under the 60 ms slept, since a sleep lasts at least as long as asked. Without
    // a noted rest the whole gap counts as frame time.
    EXPECT_GE(scene.GetTime().DeltaTime(), 0.05) << "a slow frame is a slow frame";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // Has to be said after the rest and before the frame that follows it, since it is that frame
    // whose DeltaTime is held to a sixtieth of a second.
    scene.NoteRest();
    scene.RunFrame();
    EXPECT_LE(scene.GetTime().DeltaTime(), 1.0 / 60 + 1e-9);
    // Both sleeps, 60 ms each, are in the total: a rest is taken out of the frame's step but not
    // out of the running time.
    EXPECT_GE(scene.GetTime().TimeSinceStart(), 0.12) << "the time itself goes on";
}

TEST_F(Routines, RoutinesStopWhenTheirObjectIsDeactivatedOrStopped) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    Waiter* w = o->AddComponent<Waiter>();
    RoutineHandle h = w->StartRoutine(w->Forever());
    scene.RunFrame();
    scene.RunFrame();
    // One step from StartRoutine itself and one from each of the two frames.
    EXPECT_EQ(w->steps, 3);
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Turning the object on again does not bring the routine back. Deactivation ended it for good,
    // so the count stays at 3 through the next frame.
    o->SetActive(true);
    scene.RunFrame();
    EXPECT_EQ(w->steps, 3);

    RoutineHandle h2 = w->StartRoutine(w->Forever());
    EXPECT_EQ(w->steps, 4);
    w->StopRoutine(h2);
    scene.RunFrame();
    EXPECT_EQ(w->steps, 4);
}

namespace {
// The numbers are logged in the order the lines should run, so a correct run reads 1, 2, 3, 4.
class Nested : public ComponentOf<Nested> {
public:
    static constexpr const char* kTypeName = "Nested";
    std::vector<int> log;
    Routine Inner() {
        log.push_back(2);
        co_await NextFrame();
        log.push_back(3);
    }
    Routine Outer() {
        log.push_back(1);
        // The inner routine starts here at once, and the outer one goes on only when it has
        // finished.
        co_await Inner();
        log.push_back(4);
    }
};
}  // namespace

TEST_F(Routines, AnAwaitedRoutineRunsInsideTheAwaitingOne) {
    Scene scene;
    Nested* n = scene.CreateObject("n")->AddComponent<Nested>();
    n->StartRoutine(n->Outer());
    // No frame has run yet: both routines have already gone as far as the inner one's wait.
    EXPECT_EQ(n->log, (std::vector<int>{1, 2}));
    scene.RunFrame();
    // One frame is enough for 3 and 4. The outer routine goes on in the frame in which the inner
    // one ends, so nesting costs no extra frame.
    EXPECT_EQ(n->log, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Destruction, LeavesSearchesAtOnceAndReferencesReadAsNoneAfterTheFrameEnds) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    SceneObject* child = scene.CreateObject("child", o);
    child->SetTag("Block");
    Ref<SceneObject> ref(o), childRef(child);
    // Noted while the objects still exist, since after the frame they cannot be asked for their
    // slots any more.
    const std::set<uint32_t> freed = {o->SlotIndex(), child->SlotIndex()};
    scene.Destroy(o);
    // Destroy only marks the object. Until the frame ends a reference still reaches it, and
    // IsBeingDestroyed is how a holder can tell, while both searches already pass it over.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsBeingDestroyed());
    EXPECT_EQ(scene.FindWithTag("Block"), nullptr);
    EXPECT_EQ(scene.Find("o"), nullptr);
    child->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy()) << "nothing under a doomed object comes back";
    scene.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(scene.Roots().empty());
    // New objects take the freed slots; the old handles still read as none, the new ones as theirs.
    SceneObject* again = scene.CreateObject("again");
    SceneObject* more = scene.CreateObject("more");
    // Compared as sets, because which new object gets which of the two slots is not part of the
    // rule.
    EXPECT_EQ((std::set<uint32_t>{again->SlotIndex(), more->SlotIndex()}), freed);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Ref<SceneObject>(again).Get(), again);
    EXPECT_EQ(Ref<SceneObject>(more).Get(), more);
}

TEST(Destruction, ARemovedComponentIsDisabledAtOnceAndDestroyedAtTheEndOfTheFrame) {
    Journal j;
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    Recorder* r = o->AddComponent<Recorder>(&j, "r");
    scene.RunFrame();
    j.lines.clear();
    // Removal disables the component at once, which writes the single OnDisable. The two
    // SetEnabled calls after it must add neither a second OnDisable nor an OnEnable.
    o->RemoveComponent(r);
    r->SetEnabled(false);
    r->SetEnabled(true);  // no way back
    EXPECT_EQ(j.lines, std::vector<std::string>{"r.OnDisable"});
    scene.RunFrame();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(o->Components().empty());
}

TEST(SharedText, EqualTextsFromAnySourceCompareEqualAndReadBackAsWritten) {
    // Put together at run time, so its characters lie elsewhere than the literal's, and equal
    // addresses of the source texts cannot explain the equality checked below.
    const std::string made = std::string("block_") + "cube";
    const SharedText a("block_cube"), b(made), c{std::string_view(made)}, other("block_prism");
    for (const SharedText* t : {&a, &b, &c}) {
        EXPECT_EQ(*t, a);
        EXPECT_EQ(t->Str(), "block_cube");
        EXPECT_EQ(&t->Str(), &a.Str()) << "one copy of the text for all";
        EXPECT_FALSE(*t == other);
    }
    EXPECT_EQ(SharedText().Str(), "");
    EXPECT_EQ(SharedText::Untagged(), "Untagged");
    // The temporary scene lives until the whole expression has been evaluated, so the tag is read
    // while its object still exists.
    EXPECT_EQ(Scene().CreateObject("o")->Tag(), "Untagged");
}

TEST(Tags, SearchReturnsActiveObjectsInCreationOrder) {
    Scene scene;
    SceneObject* group = scene.CreateObject("group");
    std::vector<SceneObject*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(scene.CreateObject("b" + std::to_string(i), group));
        made.back()->SetTag("Block");
    }
    made[1]->SetTag("Other");
    made[1]->SetTag("Block");  // back again: one entry, same place
    // Inactive objects keep their tag but are passed over by the search, so this one is missing
    // from each result below.
    made[3]->SetActive(false);
    std::vector<SceneObject*> found;
    scene.FindAllWithTag("Block", found);
    EXPECT_EQ(found, (std::vector<SceneObject*>{made[0], made[1], made[2], made[4]}));
    group->SetActive(false);
    // The search replaces what the vector held: the four objects from the first search are gone,
    // not added to. Turning off the parent is enough to hide all its children.
    scene.FindAllWithTag("Block", found);
    EXPECT_TRUE(found.empty());
    group->SetActive(true);
    scene.Destroy(made[0]);
    scene.RunFrame();
    scene.FindAllWithTag("Block", found);
    // The third object was turned off itself, so it stays out although its parent is active again,
    // and the first one has been destroyed.
    EXPECT_EQ(found, (std::vector<SceneObject*>{made[1], made[2], made[4]}));
}

TEST(Tags, AnObjectMovedToTheEndOfTheOrderIsListedLastOnceAsIfJustMade) {
    Scene scene;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(scene.CreateObject("b" + std::to_string(i)));
        made.back()->SetTag("Block");
    }
    std::vector<SceneObject*> found;
    // Starting from 0, 1, 2, 3 the three moves give 0, 2, 3, 1, then 2, 3, 1, 0, then 2, 3, 0, 1.
    // The object moved twice must appear once, at its last place.
    scene.MoveToEndOfTagOrder(made[1]);
    scene.MoveToEndOfTagOrder(made[0]);
    scene.MoveToEndOfTagOrder(made[1]);
    SceneObject* later = scene.CreateObject("later");
    later->SetTag("Block");
    made[2]->SetTag("Other");
    made[2]->SetTag("Block");  // re-tagged: keeps its place
    scene.FindAllWithTag("Block", found);
    EXPECT_EQ(found, (std::vector<SceneObject*>{made[2], made[3], made[0], made[1], later}));
    // TagOrder rises along the list, and an object tagged after the move still comes behind the
    // moved one.
    EXPECT_LT(made[1]->TagOrder(), later->TagOrder());
    scene.FindAllWithTag("Block", found);
    EXPECT_EQ(found.size(), 5u) << "a second search finds the same, with no stale entries";
}

namespace {
// Has a field for each kind of reference a copy must deal with: an object within the copied tree,
// one outside it, another component, and a list mixing the first two.
class Linker : public ComponentOf<Linker> {
public:
    static constexpr const char* kTypeName = "Linker";
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Linker> sibling;
    std::vector<Ref<SceneObject>> list;
    int awakeCalls = 0;
    void Awake() override { ++awakeCalls; }
};
}  // namespace

TEST(Templates, CopiesRemapReferencesInsideTheTreeAndKeepOthers) {
    Scene scene;
    SceneObject* outside = scene.CreateObject("outside");
    SceneObject* t = scene.CreateTemplate("block");
    t->SetTag("Block");
    SceneObject* shape = scene.CreateTemplate("Shape", t);
    shape->SetLocalScale({2, 1, 1});
    SceneObject* texture = scene.CreateTemplate("Texture", t);
    Linker* root = t->AddComponent<Linker>();
    Linker* inner = texture->AddComponent<Linker>();
    // These point at parts of the template itself. In a copy they have to lead to the copy's own
    // parts, while the reference to the outside object stays as it is.
    root->inside = shape;
    root->outside = outside;
    root->sibling = inner;
    root->list = {Ref<SceneObject>(shape), Ref<SceneObject>(outside)};
    EXPECT_EQ(root->awakeCalls, 0);  // templates get no lifecycle

    SceneObject* group = scene.CreateObject("group");
    SceneObject* copy = scene.Instantiate(*t, group);
    Linker* c = copy->GetComponent<Linker>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->awakeCalls, 1);
    EXPECT_EQ(copy->Parent(), group);
    // Looked up by name under the copy, so a reference still leading to the template's shape,
    // which has the same name, fails here.
    EXPECT_EQ(c->inside.Get(), copy->FindChild("Shape"));
    EXPECT_EQ(c->outside.Get(), outside);
    EXPECT_EQ(c->sibling.Get(), copy->FindChild("Texture")->GetComponent<Linker>());
    EXPECT_EQ(c->list[0].Get(), copy->FindChild("Shape"));
    EXPECT_EQ(c->list[1].Get(), outside);
    EXPECT_EQ(copy->FindChild("Shape")->LocalScale(), Vector3(2, 1, 1));
    // The template itself is unchanged and in no tag search.
    EXPECT_EQ(root->inside.Get(), shape);
    std::vector<SceneObject*> found;
    scene.FindAllWithTag("Block", found);
    // The template carries the same tag, yet only the copy is found.
    EXPECT_EQ(found, std::vector<SceneObject*>{copy});
}

TEST(Components, EnableFollowsActiveInHierarchy) {
    Journal j;
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", parent);
    Recorder* r = child->AddComponent<Recorder>(&j, "r");
    // Drops the Awake and OnEnable lines written by AddComponent, so the lists below hold only
    // what the switching causes.
    j.lines.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    child->SetActive(false);
    parent->SetActive(true);
    // Three switches make one line. Turning off the child under an inactive parent changes
    // nothing, and turning the parent on again does not help, as the child is now off itself.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable"}));
    child->SetActive(true);
    r->SetEnabled(false);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.OnDisable"}));
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), r);  // found on an active object even when disabled
}

namespace {
// Being final, it can have no derived types, so a search for it can be settled by the exact type.
// A search for Component, by contrast, has to accept every type built on it.
class Sealed final : public ComponentOf<Sealed> {
public:
    static constexpr const char* kTypeName = "Sealed";
};
}  // namespace

TEST(Components, FindsAFinalTypeAmongOthersAndItsBasesStillFindThem) {
    Journal j;
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    EXPECT_EQ(o->GetComponent<Sealed>(), nullptr) << "none yet";
    Recorder* first = o->AddComponent<Recorder>(&j, "r");
    EXPECT_EQ(o->GetComponent<Sealed>(), nullptr) << "another type is not it";
    Sealed* a = o->AddComponent<Sealed>();
    Sealed* b = o->AddComponent<Sealed>();
    // With two of the same type on the object, the one added first is returned, and the recorder
    // standing before both is skipped.
    EXPECT_EQ(o->GetComponent<Sealed>(), a) << "the first of its type";
    EXPECT_NE(a, b);
    EXPECT_EQ(o->GetComponent<Component>(), first) << "a base finds every type";
    EXPECT_EQ(o->GetComponent<Recorder>(), first);
}

namespace {
// Empty on purpose, like the one below: the two differ in type alone, which is what modules are
// looked up by.
class Counter : public SceneModule {
public:
    using SceneModule::SceneModule;
};
class Other : public SceneModule {
public:
    using SceneModule::SceneModule;
};
}  // namespace

TEST(ModulesDeathTest, AreAddedOnceAndAMissingOneStopsTheProgramNamingIt) {
    Scene scene;
    EXPECT_EQ(scene.FindModule<Counter>(), nullptr);
    // The text is a regular expression, so the parentheses are escaped, and ".*" leaves room for
    // whatever stands before the class name. The statement runs in a child process, so the
    // program's end there leaves this scene as it was.
    EXPECT_DEATH(scene.GetModule<Counter>(), "Scene::GetModule\\(\\): no .*Counter in this scene");
    Counter& added = scene.AddModule<Counter>();
    EXPECT_EQ(&scene.GetModule<Counter>(), &added);
    EXPECT_DEATH(scene.AddModule<Counter>(), "already added");
    // Each scene finds only its own modules, of exactly the type asked for.
    Scene second;
    Other& other = second.AddModule<Other>();
    EXPECT_EQ(second.FindModule<Counter>(), nullptr);
    EXPECT_EQ(scene.FindModule<Other>(), nullptr);
    EXPECT_EQ(second.FindModule<Other>(), &other);
    // Asking for the common base finds nothing although a module is present, unlike components,
    // which are found through their bases too.
    EXPECT_EQ(scene.FindModule<SceneModule>(), nullptr);
}

// Against std::set, through growth, erasures that move entries back along their runs, and reuse
// after Clear; the members keep the order they came in, an erased one's place going to the last.
TEST(PointerSet, HoldsWhatAStdSetHoldsInTheOrderOfArrival) {
    // Sized once and never grown, since the set holds the addresses of its elements and a move of
    // the storage would change them all.
    std::vector<int> storage(4000);
    // A fixed seed repeats the same steps on every run, so the step number in a failure message
    // can be found again.
    std::mt19937 random(7);
    PointerSet<int> set;
    std::set<int*> reference;
    std::vector<int*> order;
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 20000; ++step) {
            int* p = &storage[std::uniform_int_distribution<size_t>(0, storage.size() - 1)(random)];
            // About one step in three erases and the rest insert, so the set grows overall, while
            // many steps still hit a pointer that is missing or already there. The return values
            // are checked for those cases as well.
            if (random() % 3 == 0) {
                ASSERT_EQ(set.Erase(p), reference.erase(p) == 1) << "step " << step;
                auto at = std::find(order.begin(), order.end(), p);
                // Follows the set's own rule in a plain vector: erasing a from a, b, c gives c, b.
                // For the last member the assignment changes nothing and only the removal counts.
                if (at != order.end()) {
                    *at = order.back();
                    order.pop_back();
                }
            } else {
                ASSERT_EQ(set.Insert(p), reference.insert(p).second) << "step " << step;
                // Inserting a member again must not move it, so the vector takes a pointer only
                // when it lacks it.
                if (order.empty() || std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
            }
            ASSERT_EQ(set.Size(), reference.size());
        }
        // Asks for every element of the storage, so wrong answers for absent pointers are caught
        // as well as lost members.
        for (int& value : storage) ASSERT_EQ(set.Contains(&value), reference.count(&value) == 1);
        ASSERT_EQ(std::vector<int*>(set.begin(), set.end()), order);
        set.Clear();
        reference.clear();
        order.clear();
        EXPECT_TRUE(set.Empty());
        EXPECT_FALSE(set.Contains(&storage[0]));
    }
}

TEST(Log, CaptureSeesWhatIsLogged) {
    LogCapture capture;
    Log::Error("XML Load Error :broken");
    Log::Info("hello");
    // Only the first of the two lines is an error, so the info line is recorded without being
    // counted.
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.Contains("XML Load Error :broken"));
}

TEST(Parallel, EveryItemRunsOnceAndAPassInsideAPassRunsToo) {
    // One thread, a few and more, so the pass is checked both without helpers and with the work
    // shared out.
    for (size_t threads : {size_t(1), size_t(3), size_t(8)}) {
        // Atomic, because several threads write at the same time and a lost increment would look
        // like a skipped item.
        std::vector<std::atomic<int>> runs(1000);
        ParallelFor(runs.size(), threads, [&](size_t i) {
            ++runs[i];
            // A merge inside a merge: the inner pass runs on the thread that asked.
            if (i % 250 == 0) {
                // Reached for items 0, 250, 500 and 750. The count is a local of the outer item,
                // so the inner pass must have finished all ten before it returns.
                std::atomic<int> inner{0};
                ParallelFor(10, 4, [&](size_t) { ++inner; });
                EXPECT_EQ(inner.load(), 10);
            }
        });
        for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "item " << i << " on " << threads;
    }
}

// ParseDouble stands in for std::from_chars where the C++ library lacks its floating-point form, so
// it must answer as the host's from_chars does: same end, same error, same value (or none).
TEST(FloatParse, AnswersAsFromCharsDoes) {
    // Partly malformed numbers, partly values at the edges of a double. Half the smallest positive
    // double is about 2.47e-324, so 2.5e-324 rounds up to that double while 2.4e-324 rounds to
    // zero. Likewise 1.7976931348623157e308 is the largest finite double, and the same text ending
    // in 159 is beyond it.
    std::vector<std::string> texts = {
        "0", "-0", "1", "+1", " 1", "", "-", ".", ".5", "5.", "1.5e", "1e+", "1e-", "0x10", "1,5", "12abc",
        "inf", "-inf", "INF", "infinity", "-Infinity", "nan", "-nan", "nan(7)", "in", "1e309", "-1e309",
        "1.7976931348623157e308", "1.7976931348623159e308", "1e-310", "4.9e-324", "2.5e-324", "2.4e-324",
        "1e-400", "-1e-400", "0e999999", "0.000e-999", "000000000000000000000000000000001e-400",
        "123456789012345678901234567890", "0.1000000000000000055511151231257827021181583404541015625",
        "3.4028235E+38", "1.17549435E-38", "-0.0005", "7.5E-05"};
    // Doubles of every magnitude, as shortest and as 17-digit text.
    std::mt19937_64 random(25);
    for (int i = 0; i < 4000; ++i) {
        uint64_t bits = random();
        double value;
        // Any 64 bits make some double, so copying random bits spreads the values over all
        // exponents, where drawing from a numeric range would give mostly large ones. Infinities
        // and NaNs are skipped here, having their own texts above.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        char text[64];
        // Odd rounds print 17 significant digits, enough to name the double exactly; even ones
        // print up to six, giving short texts. Sign, digits, point and exponent take at most 24
        // characters, well within the buffer.
        std::snprintf(text, sizeof text, i % 2 ? "%.17g" : "%g", value);
        texts.emplace_back(text);
    }
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = first + text.size();
        // from_chars leaves its output alone when it fails, so both start from the same odd value.
        // A parser that wrote 0 on an error would then differ in the last check.
        double expected = 7.25, got = 7.25;
        const std::from_chars_result want = std::from_chars(first, last, expected);
        const std::from_chars_result have = ParseDouble(first, last, got);
        // The end is compared as an offset, because a number may be followed by other text:
        // "12abc" stops after 2 characters and "1,5" after 1.
        ASSERT_EQ(have.ptr - first, want.ptr - first) << text;
        ASSERT_EQ(static_cast<int>(have.ec), static_cast<int>(want.ec)) << text;
        // NaN has many bit patterns, so here it is enough that both are NaN.
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << text;
        } else {
            // Compares bits, not values, so -0 and 0 count as different and a result off by the
            // last bit fails.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got << " against " << expected;
        }
    }
}
