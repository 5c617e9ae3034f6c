// The camera buttons: a tap steps once on release, a hold repeats every 0.2 s and twice as fast after
// five repeats (pan steps five times as large), the zoom limits, and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/ButtonCamera.h"
#include "camera/CameraAngle.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// Sets up an orbit camera and a ButtonCamera under a fixed clock. Tests call the pointer handlers
// directly and run frames to let held buttons repeat.
class CameraButtons : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::SetTestScreen();
        scene.AddModule<Renderer>();
        const test_support::OrbitCameraRig rig = test_support::AddOrbitCamera(scene);
        cameraObject = rig.object;
        angle = rig.angle;
        // Puts the camera at its target angles from the start, so that no glide towards them
        // disturbs the measurements.
        cameraObject->SetLocalEulerAngles({angle->m_Angle, angle->m_Degree, 0});

        SceneObject* buttons = scene.CreateObject("Camera Buttons");
        // The object is inactive while the component is added, so m_Camera is already set when it
        // is switched on.
        buttons->SetActive(false);
        button = buttons->AddComponent<ButtonCamera>();
        button->m_Camera = cameraObject;
        buttons->SetActive(true);
        scene.RunFrame();
    }
    // Runs n frames and returns the frames (counted from 1) in which the watched value changed.
    template <typename F>
    std::vector<int> FramesWithChange(int n, F value) {
        // Compares the value after each frame with the one before, so several steps within one
        // frame would count as a single change.
        std::vector<int> changed;
        auto last = value();
        for (int i = 1; i <= n; ++i) {
            scene.RunFrame();
            auto now = value();
            if (now != last) changed.push_back(i);
            last = now;
        }
        return changed;
    }

    // Declared before the scene, so it is in place before the scene is built and outlives it. At
    // its 60 frames a second, 12 frames make the 0.2 s repeat delay.
    test_support::FixedClock clock;
    Scene scene;
    SceneObject* cameraObject = nullptr;
    CameraAngle* angle = nullptr;
    ButtonCamera* button = nullptr;
};

// World units per screen pixel of the orthographic view.
float UnitsPerPixel(const CameraAngle& angle) { return 2.0f * angle.m_Scale / Screen::Height(); }

}  // namespace

TEST_F(CameraButtons, TapShorterThanTheRepeatDelayStepsOnceOnRelease) {
    for (int value : {1, -2, 5}) {
        angle->SetScale(10);
        button->OnPointerDownButtonCameraScale(value);
        for (int i = 0; i < 10; ++i) scene.RunFrame();  // 0.17 s
        EXPECT_FLOAT_EQ(angle->m_Scale, 10) << value;
        button->OnPointerUpButtonCameraScale(value);
        EXPECT_FLOAT_EQ(angle->m_Scale, 10.0f + value) << value;
    }
}

TEST_F(CameraButtons, HoldingZoomForOnePointZeroFiveSecondsStepsFiveTimesAndNotOnRelease) {
    button->OnPointerDownButtonCameraScale(1);
    // 63 frames are 1.05 s, with repeats at 0.2 s intervals in frames 12 to 60. After the fifth
    // the interval halves to 6 frames, so the next step would fall in frame 66, just outside.
    const std::vector<int> steps = FramesWithChange(63, [&] { return angle->m_Scale; });
    EXPECT_EQ(steps, (std::vector<int>{12, 24, 36, 48, 60}));
    EXPECT_FLOAT_EQ(angle->m_Scale, 15);
    button->OnPointerUpButtonCameraScale(1);
    EXPECT_FLOAT_EQ(angle->m_Scale, 15);
    EXPECT_FALSE(button->m_LongPress);
    EXPECT_TRUE(FramesWithChange(30, [&] { return angle->m_Scale; }).empty());
}

TEST_F(CameraButtons, ZoomStopsAtItsLimits) {
    struct Case {
        float from;
        int value;
    } cases[] = {{1, -1}, {30, 1}, {2, -5}};
    // Press and release without a frame between them count as a tap. From 2 a step of -5 would
    // give -3, which must end at 1, so an overshoot is clamped rather than refused.
    for (const Case& c : cases) {
        angle->SetScale(c.from);
        button->OnPointerDownButtonCameraScale(c.value);
        button->OnPointerUpButtonCameraScale(c.value);
        EXPECT_FLOAT_EQ(angle->m_Scale, c.value < 0 ? 1 : 30) << c.from;
    }
}

TEST_F(CameraButtons, HoldingPanForOnePointTwoFiveSecondsStepsFiveSmallAndTwoLargeSteps) {
    struct Case {
        bool horizontal;
        int value;
    } cases[] = {{true, 1}, {true, -2}, {false, 1}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "X " : "Y ") << c.value);
        angle->m_Center = Vector3(0.0f);
        scene.RunFrame();
        // Pan steps run in screen directions: right and up of the camera.
        const Vector3 axis = c.horizontal ? cameraObject->Right() : cameraObject->Up();
        if (c.horizontal)
            button->OnPointerDownButtonCameraCenterX(c.value);
        else
            button->OnPointerDownButtonCameraCenterY(c.value);

        std::vector<float> stepsInPixels;
        Vector3 last = angle->m_Center;
        // 75 frames are 1.25 s: small steps come in frames 12, 24, 36, 48 and 60, then large ones
        // in 66 and 72. The next would come in frame 78.
        for (int i = 0; i < 75; ++i) {
            scene.RunFrame();
            if (angle->m_Center != last) {
                // The dot product gives the signed distance along the screen axis in world units;
                // dividing by the units per pixel turns it into pixels. For value -2 the steps are
                // -20 and then -100.
                stepsInPixels.push_back(glm::dot(angle->m_Center - last, axis) / UnitsPerPixel(*angle));
                last = angle->m_Center;
            }
        }
        if (c.horizontal)
            button->OnPointerUpButtonCameraCenterX(c.value);
        else
            button->OnPointerUpButtonCameraCenterY(c.value);
        EXPECT_EQ(angle->m_Center, last) << "the release after repeats must not step";

        const float small = 10.0f * c.value, large = 50.0f * c.value;
        const std::vector<float> expected{small, small, small, small, small, large, large};
        ASSERT_EQ(stepsInPixels.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(stepsInPixels[i], expected[i], 1e-2) << "step " << i;
    }
}

TEST_F(CameraButtons, PanTapMovesTenPixelsWorthPerUnit) {
    button->OnPointerDownButtonCameraCenterX(3);
    button->OnPointerUpButtonCameraCenterX(3);
    // Three units at ten pixels each give 30 pixels to the right, and the next check makes sure
    // nothing leaks into the vertical direction.
    EXPECT_NEAR(glm::dot(angle->m_Center, cameraObject->Right()) / UnitsPerPixel(*angle), 30, 1e-2);
    EXPECT_NEAR(glm::dot(angle->m_Center, cameraObject->Up()), 0, 1e-4);
}

TEST_F(CameraButtons, ResetRestoresCentreAndAnglesButKeepsTheZoom) {
    angle->m_Center = {3, 0, 2};
    angle->m_Angle = 20;
    angle->m_Degree = -30;
    angle->SetScale(7);
    // Gives the camera time to settle at the new angles, so the glide after the reset starts from
    // a known pitch of 20.
    for (int i = 0; i < 200; ++i) scene.RunFrame();

    button->OnClickButtonCameraCenter();
    EXPECT_EQ(angle->m_Center, Vector3(0.0f));
    EXPECT_FLOAT_EQ(angle->m_Angle, 45);
    EXPECT_FLOAT_EQ(angle->m_Degree, 135);
    EXPECT_FLOAT_EQ(angle->m_Scale, 7);
    // The camera glides there rather than jumping: a tenth of the way in the first frame.
    scene.RunFrame();
    // From 20 towards 45 is 25 degrees, and a tenth of that is 2.5, hence 22.5.
    EXPECT_NEAR(cameraObject->LocalEulerAngles().x, 22.5f, 1e-2);
}

TEST_F(CameraButtons, PressingPanWhileZoomIsHeldMakesTheZoomReleaseStepAgain) {
    button->OnPointerDownButtonCameraScale(1);
    // One frame past the first repeat in frame 12, so the zoom has gone from 10 to 11 and the
    // long-press flag is set.
    for (int i = 0; i < 13; ++i) scene.RunFrame();
    ASSERT_FLOAT_EQ(angle->m_Scale, 11);  // one repeat so far

    button->OnPointerDownButtonCameraCenterX(1);  // clears the shared flag
    // With the flag cleared by the pan press, this release is taken for a tap and adds a step,
    // from 11 to 12, although the hold had already repeated.
    button->OnPointerUpButtonCameraScale(1);
    EXPECT_FLOAT_EQ(angle->m_Scale, 12);
    const Vector3 before = angle->m_Center;
    button->OnPointerUpButtonCameraCenterX(1);  // its routine has not stepped: a single step
    EXPECT_NE(angle->m_Center, before);
}
