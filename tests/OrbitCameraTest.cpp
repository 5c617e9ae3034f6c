// The orbit camera: zoom limits, distance, angle clamps, the glide toward new angles, the sub camera,
// and the screen-to-world conversions with their degenerate cases.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraAngle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// A fresh scene is built for each test, with the Renderer and Input modules added before the rig.
// The three raw pointers refer to objects that live in the scene.
class OrbitCamera : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::SetTestScreen();
        scene.AddModule<Renderer>();
        scene.AddModule<Input>();
        const test_support::OrbitCameraRig rig = test_support::AddOrbitCamera(scene);
        object = rig.object;
        camera = rig.camera;
        angle = rig.angle;
    }

    // Puts the camera at rest on its target angles, so a test sees only the change it makes.
    void Settle() {
        // Writing the target angles straight into the pose leaves the glide nothing to cover, so
        // the one frame that follows only has to place the camera for those angles.
        object->SetLocalEulerAngles({angle->m_Angle, angle->m_Degree, 0});
        scene.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame();
    }

    // Declared ahead of the scene, so the fixed clock exists before the scene is built and
    // outlives it at teardown.
    test_support::FixedClock clock;
    Scene scene;
    SceneObject* object = nullptr;
    Camera* camera = nullptr;
    CameraAngle* angle = nullptr;
};

// Sets the projection in its per-frame step, as the input loop does.
class ProjectionSwitcher : public ComponentOf<ProjectionSwitcher> {
public:
    static constexpr const char* kTypeName = "ProjectionSwitcher";
    CameraAngle* angle = nullptr;
    int mode = 1;
    void Update() override { angle->SetCameraMode(mode); }
};

}  // namespace

TEST(OrbitCameraScale, SetScaleClampsToOneToThirty) {
    // Values below the range, -3 as well as 0.5, end at 1 and 45 ends at 30, while the limits
    // themselves and 12.5 pass through unchanged.
    struct Case {
        float in, stored;
    } cases[] = {{0.5f, 1}, {45, 30}, {1, 1}, {30, 30}, {12.5f, 12.5f}, {-3, 1}};
    // A bare scene is enough here: no frame runs, so the clamp must happen inside SetScale itself.
    Scene scene;
    auto* angle = scene.CreateObject("Camera")->AddComponent<CameraAngle>();
    for (const Case& c : cases) {
        angle->SetScale(c.in);
        EXPECT_FLOAT_EQ(angle->GetScale(), c.stored) << c.in;
    }
}

TEST_F(OrbitCamera, SetUpScaleAboveThirtyIsClampedAtStart) {
    SceneObject* other = scene.CreateObject("Other");
    // The object stays inactive while it is put together, so the scale of 50 is already in the
    // field when the component starts. It gets there without SetScale, which means start-up has to
    // apply the limit itself.
    other->SetActive(false);
    other->AddComponent<Camera>();
    auto* a = other->AddComponent<CameraAngle>();
    a->m_Scale = 50;
    other->SetActive(true);
    scene.RunFrame();
    EXPECT_FLOAT_EQ(a->m_Scale, 30);
    // The distance is six times the scale, taken after clamping: 6 * 30 = 180, not 6 * 50 = 300.
    EXPECT_FLOAT_EQ(a->m_Distance, 180);
}

TEST_F(OrbitCamera, NonFiniteValuesAreRefusedAndTheLastGoodOneKept) {
    const float nan = std::nanf(""), inf = INFINITY;
    angle->SetScale(12);
    angle->SetCenter({1, 2, 3});
    for (float bad : {nan, inf, -inf}) {
        angle->SetScale(bad);
        // One bad coordinate is enough to refuse the whole vector: y and z are finite zeros here,
        // yet the centre stays at (1, 2, 3).
        angle->SetCenter({bad, 0, 0});
        EXPECT_FLOAT_EQ(angle->GetScale(), 12) << bad;
        ExpectNear(angle->GetCenter(), {1, 2, 3});
    }
    // This frame makes 30 and 20 the last good angles, which the component goes back to when the
    // infinities arrive below.
    angle->m_Angle = 30;
    angle->m_Degree = 20;
    scene.RunFrame();
    // Fields written directly (as gestures and buttons do) go back at the component's next step.
    LogCapture log;
    angle->m_Scale = nan;
    angle->m_Angle = inf;
    angle->m_Degree = -inf;
    angle->m_Center = {0, nan, 0};
    scene.RunFrame();
    EXPECT_FLOAT_EQ(angle->m_Scale, 12);
    // Six times the restored scale of 12, so the distance is worked out after the bad scale has
    // been replaced.
    EXPECT_FLOAT_EQ(angle->m_Distance, 72);
    EXPECT_FLOAT_EQ(angle->m_Angle, 30);
    EXPECT_FLOAT_EQ(angle->m_Degree, 20);
    ExpectNear(angle->m_Center, {1, 2, 3});
    // One error for each of the four fields spoilt above. The capture begins after the good frame,
    // so nothing earlier is counted.
    EXPECT_EQ(log.CountErrors(), 4);
    // The pose and the projection size must be finite too: a bad number that reached them before
    // the fields were restored would show here.
    const Vector3 p = object->LocalPosition(), e = object->LocalEulerAngles();
    for (float v : {p.x, p.y, p.z, e.x, e.y, e.z, camera->m_OrthographicSize}) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(OrbitCamera, ScaleTenStandsSixtyAwayAndShowsTwentyUnits) {
    angle->m_Center = {3, 1, -2};
    scene.RunFrame();  // still gliding from the identity pose: the distance holds all the same
    EXPECT_FLOAT_EQ(angle->m_Distance, 60);
    EXPECT_NEAR(glm::length(object->LocalPosition() - angle->m_Center), 60, 1e-3);
    EXPECT_FLOAT_EQ(camera->m_OrthographicSize, 10);
    Settle();
    // The orthographic size is half the visible height, so a size of 10 puts 20 world units
    // between the bottom row of pixels at 0 and the top at 720.
    const Vector3 bottom = angle->ScreenToWorldPoint({640, 0, 0});
    const Vector3 top = angle->ScreenToWorldPoint({640, 720, 0});
    EXPECT_NEAR(glm::length(top - bottom), 20, 1e-3);
    ExpectNear(angle->ScreenToWorldPoint({640, 360, 0}), angle->m_Center, 1e-3f);
}

TEST_F(OrbitCamera, PlacedOnTheCentreSideOppositeItsForward) {
    struct Case {
        float elevation, turn;
    } cases[] = {{45, 135}, {0, 0}, {30, 90}, {60, -120}, {90, 10}};
    angle->m_Center = {1, 2, 3};
    for (const Case& c : cases) {
        angle->m_Angle = c.elevation;
        angle->m_Degree = c.turn;
        Settle();
        const float a = glm::radians(c.elevation), d = glm::radians(c.turn);
        // A positive elevation tilts the view down. At 0 and 0 the forward is (0, 0, 1), which
        // puts the camera at (1, 2, 3 - 60) = (1, 2, -57); at 90 the cosine vanishes and it looks
        // straight down whatever the turn.
        const Vector3 forward(std::cos(a) * std::sin(d), -std::sin(a), std::cos(a) * std::cos(d));
        ExpectNear(object->Forward(), forward, 1e-3f);
        ExpectNear(object->LocalPosition(), angle->m_Center - 60.0f * forward, 1e-3f);
    }
}

TEST_F(OrbitCamera, AnglesAreClampedAndTurnNormalisedAfterTheFrame) {
    struct Case {
        // The elevation stops at 0 and 90, while the turn wraps by whole circles: 190 - 360 =
        // -170, 540 - 360 = 180 and -400 + 360 = -40. Both -180 and 180 are kept as given, so
        // neither end is folded into the other.
        float angleIn, angleOut, degreeIn, degreeOut;
    } cases[] = {{-20, 0, 190, -170}, {100, 90, 540, 180}, {45, 45, -400, -40}, {90, 90, 180, 180},
                 {0, 0, -180, -180}};
    for (const Case& c : cases) {
        angle->m_Angle = c.angleIn;
        angle->m_Degree = c.degreeIn;
        scene.RunFrame();
        EXPECT_FLOAT_EQ(angle->m_Angle, c.angleOut) << c.angleIn;
        EXPECT_FLOAT_EQ(angle->m_Degree, c.degreeOut) << c.degreeIn;
    }
}

TEST_F(OrbitCamera, GetDegreeStoresTheNormalisedTurn) {
    angle->m_Degree = 190;
    // No frame runs before this call, so the getter does the wrapping itself and writes the result
    // back to the field.
    EXPECT_FLOAT_EQ(angle->GetDegree(), -170);
    EXPECT_FLOAT_EQ(angle->m_Degree, -170);
}

TEST_F(OrbitCamera, TurnFrom170ToMinus170GoesThrough180) {
    angle->m_Degree = 170;
    Settle();
    angle->m_Degree = -170;
    scene.RunFrame();
    // The short way from 170 to -170 is 20 degrees through 180, and a tenth of that gives 172.
    // Going the long way round would give 136.
    EXPECT_NEAR(object->LocalEulerAngles().y, 172, 1e-3);
    Frames(200);
    // The pose reads 190 and not -170: the glide carries on past 180 without wrapping the angle.
    EXPECT_NEAR(object->LocalEulerAngles().y, 190, 1e-2);
}

TEST_F(OrbitCamera, GlideCoversATenthOfTheRemainingAngleEachFrame) {
    Settle();
    angle->m_Angle = 85;
    // From 45 there are 40 degrees to go, so the first frame adds 4. Then 36 remain and 3.6 is
    // added, then 3.24, then 2.916.
    for (float expected : {49.0f, 52.6f, 55.84f, 58.756f}) {
        scene.RunFrame();
        EXPECT_NEAR(object->LocalEulerAngles().x, expected, 1e-3);
    }
}

TEST_F(OrbitCamera, GlidingDownToLevelStaysLevel) {
    // The elevation approaches 0 from above for many frames; it must never read back as just under 360.
    Settle();
    angle->m_Angle = 0;
    for (int i = 0; i < 600; ++i) {
        scene.RunFrame();
        const float x = object->LocalEulerAngles().x;
        // The glide starts at 45 and may only fall, so a reading that slipped below zero and came
        // back as 359.99 breaks this bound at once.
        ASSERT_TRUE(x < 45.001f) << "frame " << i << ": " << x;
    }
    EXPECT_NEAR(object->LocalPosition().y, 0, 1e-3);
}

TEST_F(OrbitCamera, SubCameraTakesTheProjectionInTheSameFrame) {
    SceneObject* subObject = scene.CreateObject("Sub Camera", object);
    Camera* sub = subObject->AddComponent<Camera>();
    sub->m_Orthographic = true;
    sub->m_OrthographicSize = 3;
    sub->m_FieldOfView = 30;
    // The two cameras start with different values in each setting, so a copy from one to the other
    // can be told from a value that was there already.
    camera->m_FieldOfView = 50;

    scene.RunFrame();  // no sub camera set: it keeps its own
    EXPECT_TRUE(sub->m_Orthographic);
    EXPECT_FLOAT_EQ(sub->m_OrthographicSize, 3);
    EXPECT_FLOAT_EQ(sub->m_FieldOfView, 30);

    angle->m_SubCamera = subObject;
    // Mode 0 is perspective and mode 1 is orthographic.
    angle->SetCameraMode(0);
    angle->SetScale(7);
    scene.RunFrame();
    EXPECT_FALSE(angle->GetCameraMode());
    EXPECT_FALSE(sub->m_Orthographic);
    EXPECT_FLOAT_EQ(sub->m_OrthographicSize, 7);
    EXPECT_FLOAT_EQ(sub->m_FieldOfView, 50);

    angle->SetCameraMode(1);
    scene.RunFrame();
    EXPECT_TRUE(sub->m_Orthographic);

    // The input loop switches the projection in its own step, after the camera's: the frame drawn
    // must still show both cameras in the same projection.
    auto* switcher = scene.CreateObject("Switcher")->AddComponent<ProjectionSwitcher>();
    switcher->angle = angle;
    // The camera is orthographic at this point, so each of the three modes is a real change and a
    // sub camera lagging one frame behind would fail every time.
    for (int mode : {0, 1, 0}) {
        switcher->mode = mode;
        scene.RunFrame();
        EXPECT_EQ(sub->m_Orthographic, mode != 0) << mode;
        EXPECT_EQ(sub->m_Orthographic, camera->m_Orthographic) << mode;
    }
}

// Every conversion must give back a point it is handed on the ray, in both projections.
TEST_F(OrbitCamera, ConversionsFindThePointOnTheRayUnderThePointer) {
    angle->m_Center = {2, 0, -1};
    for (int mode : {1, 0}) {
        angle->SetCameraMode(mode);
        Settle();
        for (Vector3 pointer : {Vector3(640, 360, 0), Vector3(200, 600, 0), Vector3(1100, 80, 0)}) {
            // The point lies on the pointer's ray, so handing two of its coordinates to a
            // conversion, or its height alone, must lead back to that same point.
            const Vector3 onRay = angle->ScreenToWorldPointDistance(pointer, 40);
            SCOPED_TRACE(testing::Message() << "mode " << mode << " pointer " << pointer.x << "," << pointer.y);
            ExpectNear(angle->ScreenToWorldPointYZ(pointer, onRay.y, onRay.z), onRay, 1e-3f);
            ExpectNear(angle->ScreenToWorldPointXZ(pointer, onRay.x, onRay.z), onRay, 1e-3f);
            ExpectNear(angle->ScreenToWorldPointXY(pointer, onRay.x, onRay.y), onRay, 1e-3f);
            ExpectNear(angle->ScreenToWorldPointY(pointer, onRay.y), onRay, 1e-3f);
            const Vector3 ground = angle->ScreenToWorldPointY(pointer, 0);
            EXPECT_NEAR(ground.y, 0, 1e-3);
            // Projecting the ground point back to the screen has to land on the pointer again,
            // which checks the conversion against the camera's own projection. The tolerance is in
            // pixels here.
            const Vector3 back = camera->WorldToScreenPoint(ground);
            EXPECT_NEAR(back.x, pointer.x, 1e-2);
            EXPECT_NEAR(back.y, pointer.y, 1e-2);
        }
    }
}

TEST_F(OrbitCamera, DegenerateConversionsFallBackToTheCentrePlane) {
    // Orthographic and level: every ray runs parallel to the ground. Turned to 90 as well, every ray
    // runs along X, so its YZ projection has no length.
    angle->m_Angle = 0;
    angle->m_Degree = 90;
    Settle();
    const Vector3 pointer(300, 500, 0);
    // The plain conversion on the plane through the centre is the answer expected from the two
    // conversions below, which have no solution of their own in this pose.
    const Vector3 fallback = angle->ScreenToWorldPoint(pointer);
    const Vector3 ground = angle->ScreenToWorldPointY(pointer, 0);
    const Vector3 line = angle->ScreenToWorldPointYZ(pointer, 0, 0);
    for (const Vector3& p : {ground, line}) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ExpectNear(p, fallback, 1e-3f);
    }
}

TEST_F(OrbitCamera, APressLogsTheGroundPointUnderIt) {
    Settle();
    Input& input = scene.GetModule<Input>();
    LogCapture log;
    // A frame without a press comes first, to show that the line is logged for the press and not
    // on every frame.
    scene.RunFrame();
    EXPECT_FALSE(log.Contains("CameraAngle ground point"));
    InputEvent down;
    down.type = InputEvent::Type::MouseDown;
    // The middle of the 1280 by 720 screen looks straight at the orbit centre, which is the origin
    // here, so the logged point is all zeros.
    down.position = {640, 360};
    input.QueueEvent(down);
    scene.RunFrame();
    EXPECT_TRUE(log.Contains("CameraAngle ground point (0.00, 0.00, 0.00)"));
}
