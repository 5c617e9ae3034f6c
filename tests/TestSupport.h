#pragma once
// What the test programs share: the fixed clock, temporary folders and the data folder, the screen and
// camera set-up, vector assertions, and what a test does on a machine without GL.
//
// Modules: a scene gets its engine modules explicitly, as the program's host does. A test of the
// whole editor calls platform::AddEngineModules(scene); a smaller one adds only what it uses
// (scene.AddModule<PhysicsWorld>()), so a module it forgot stops it with a message naming the module.
//
// Suite names: a suite is named after what it tests, in CapitalWords, without "Test" (Tags,
// GroundGrid, UiScroll); death-test suites end in "DeathTest", as GoogleTest asks. A fixture class is
// named like the suite it serves; one fixture serving several suites gives each its name with
// `using`. Test names say what happens, as a sentence in CapitalWords. Fixtures of a whole area live
// in a header of their own (EditorFixture.h, UiFixture.h) built on this one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "camera/CameraAngle.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/render/Camera.h"

namespace test_support {

// Every frame is 1/60 s of virtual time while it lives, so runs repeat to the frame.
class FixedClock {
public:
    FixedClock() { platform::Clock::SetFixedStep(1.0 / 60.0); }
    ~FixedClock() { platform::Clock::SetFixedStep(0); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// A fixture that needs only the fixed clock; a suite takes its own name with `using Suite = ClockedTest;`.
class ClockedTest : public ::testing::Test {
    FixedClock m_clock;
};

// An empty folder named after the running test under the system's temporary folder, removed with it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tessarel-" + std::to_string(::getpid());
        if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A temporary folder that is the program's data folder while it lives; the shared preferences store
// starts empty in it and is dropped with it.
class TemporaryDataFolder : public TemporaryFolder {
public:
    TemporaryDataFolder() {
        platform::DataFolder::SetPath(Path().string());
        platform::Preferences::ResetShared();
    }
    ~TemporaryDataFolder() { platform::Preferences::ResetShared(); }
};

// The window size every screen-position test assumes.
inline void SetTestScreen() { platform::Screen::SetSize(1280, 720); }

// The editor's camera as the set-up makes it: "Main Camera" with an orthographic Camera and the orbit
// (CameraAngle), not yet at rest on its angles. The scene needs a Renderer, which keeps the cameras.
struct OrbitCameraRig {
    platform::SceneObject* object = nullptr;
    platform::Camera* camera = nullptr;
    CameraAngle* angle = nullptr;
};
inline OrbitCameraRig AddOrbitCamera(platform::Scene& scene) {
    OrbitCameraRig rig;
    rig.object = scene.CreateObject("Main Camera");
    rig.camera = rig.object->AddComponent<platform::Camera>();
    rig.camera->m_Orthographic = true;
    rig.angle = rig.object->AddComponent<CameraAngle>();
    return rig;
}

// CI sets CI=true; there a missing facility is a broken machine, not a reason to skip.
inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace test_support

// Vectors compared component by component.
inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected, float tolerance = 1e-4f,
                       const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Leaves the test when `available` is false: skipped on a developer's machine, failed under CI.
#define SKIP_OR_FAIL_UNLESS(available, what)                                         \
    if (!(available)) {                                                              \
        if (::test_support::UnderCi()) GTEST_FAIL() << "no " << what << " under CI"; \
        GTEST_SKIP() << "no " << what;                                               \
    }
