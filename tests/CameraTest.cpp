// Camera maths: screen points and depths to world points and back, rays, and the matrices the
// renderer draws with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

class CameraProjection : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::SetTestScreen();
        scene.AddModule<Renderer>();
    }

    // A camera placed the way the orbit camera places itself: elevation a, turn d, distance r from centre.
    Camera* Orbit(float a, float d, float r, const Vector3& centre, bool orthographic) {
        SceneObject* o = scene.CreateObject("Camera");
        o->SetLocalEulerAngles({a, d, 0});
        const float ra = glm::radians(a), rd = glm::radians(d);
        o->SetLocalPosition(centre + Vector3(-r * std::cos(ra) * std::sin(rd), r * std::sin(ra),
                                             -r * std::cos(ra) * std::cos(rd)));
        Camera* camera = o->AddComponent<Camera>();
        camera->m_Orthographic = orthographic;
        camera->m_OrthographicSize = 10;
        camera->m_FieldOfView = 60;
        return camera;
    }

    Scene scene;
};

TEST_F(CameraProjection, ScreenPointsAtDepthMapToTheViewVolume) {
    // Identity pose at the origin looks along +z with +y up and +x to the right.
    Camera* camera = Orbit(0, 0, 0, Vector3(0.0f), false);
    const float tan30 = std::tan(glm::radians(30.0f));
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        bool orthographic;
        Vector3 screen;
        Vector3 world;
    };
    const Case cases[] = {
        {false, {640, 360, 10}, {0, 0, 10}},
        {false, {640, 720, 10}, {0, 10 * tan30, 10}},
        {false, {1280, 360, 4}, {4 * tan30 * aspect, 0, 4}},
        {false, {0, 0, 2}, {-2 * tan30 * aspect, -2 * tan30, 2}},
        {false, {300, 200, 0}, {0, 0, 0}},  // depth 0 is the eye for every screen point
        {true, {640, 720, 5}, {0, 10, 5}},
        {true, {0, 360, 5}, {-10 * aspect, 0, 5}},
        {true, {0, 360, 0}, {-10 * aspect, 0, 0}},  // the camera plane keeps its width
        {true, {1280, 0, 1000}, {10 * aspect, -10, 1000}},
    };
    for (const Case& c : cases) {
        camera->m_Orthographic = c.orthographic;
        const std::string what = std::string(c.orthographic ? "ortho " : "persp ") + std::to_string(c.screen.x) +
                                 "," + std::to_string(c.screen.y) + " depth " + std::to_string(c.screen.z);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f, what);
    }
}

TEST_F(CameraProjection, WorldToScreenUndoesScreenToWorldForBothProjections) {
    const Vector3 screens[] = {{640, 360, 60}, {0, 0, 0.3f}, {1280, 720, 1000}, {100.5f, 600.25f, 37}, {-50, 900, 5}};
    for (bool orthographic : {false, true}) {
        Camera* camera = Orbit(45, 135, 60, {2, 0, -3}, orthographic);
        for (const Vector3& s : screens) {
            const Vector3 world = camera->ScreenToWorldPoint(s);
            const std::string what = std::string(orthographic ? "ortho " : "persp ") + std::to_string(s.x) + "," +
                                     std::to_string(s.y) + "," + std::to_string(s.z);
            // Float world coordinates a thousand units out hold screen positions to about 0.01 pixel.
            ExpectNear(camera->WorldToScreenPoint(world), s, 0.02f, what);
        }
    }
}

TEST_F(CameraProjection, OrbitPoseLooksAtTheCentreFromItsAngles) {
    // At angles (a, d, 0) the view axis is (cos a sin d, -sin a, cos a cos d), and the centre lies on it
    // at the orbit distance.
    const float a = 30, d = -120, r = 25;
    const Vector3 centre(4, 1, -6);
    const Vector3 forward(std::cos(glm::radians(a)) * std::sin(glm::radians(d)), -std::sin(glm::radians(a)),
                          std::cos(glm::radians(a)) * std::cos(glm::radians(d)));
    for (bool orthographic : {false, true}) {
        Camera* camera = Orbit(a, d, r, centre, orthographic);
        ExpectNear(camera->ScreenToWorldPoint({640, 360, r}), centre, 1e-4f, orthographic ? "ortho" : "persp");
        const Ray ray = camera->ScreenPointToRay({640, 360});
        ExpectNear(ray.direction, forward, 1e-5f, "ray through the centre of the screen");
    }
}

TEST_F(CameraProjection, RangeBoxOfAnOrthographicCameraSpansTheDraggedRectangle) {
    // What range selection builds: S at depth 0 and far, the other corners at far, a box centred
    // between S at depth 0 and E at far, as wide and high as the rectangle, as deep as the far clip.
    Camera* camera = Orbit(45, 135, 60, Vector3(0.0f), true);
    const float far = camera->m_FarClip;
    const Vector2 s(200, 500), e(900, 150);
    const Vector3 a = camera->ScreenToWorldPoint({s.x, s.y, 0});
    const Vector3 b = camera->ScreenToWorldPoint({s.x, s.y, far});
    const Vector3 c = camera->ScreenToWorldPoint({e.x, s.y, far});
    const Vector3 dd = camera->ScreenToWorldPoint({s.x, e.y, far});
    const Vector3 ee = camera->ScreenToWorldPoint({e.x, e.y, far});
    const float pixel = 20.0f / 720.0f;  // world units per pixel at orthographic half-height 10
    EXPECT_NEAR(glm::distance(b, c), 700 * pixel, 1e-3f);
    EXPECT_NEAR(glm::distance(b, dd), 350 * pixel, 1e-3f);
    EXPECT_NEAR(glm::distance(a, b), far, 1e-3f);
    // The centre is the middle of the rectangle, half way to the far plane.
    ExpectNear((a + ee) * 0.5f, camera->ScreenToWorldPoint({550, 325, far / 2}), 1e-2f, "box centre");
    // The depth-0 corner lies on the camera's plane.
    EXPECT_NEAR(glm::dot(a - camera->GetSceneObject().Position(), camera->GetSceneObject().Forward()), 0.0f, 1e-4f);
}

TEST_F(CameraProjection, RaysStartOnTheNearPlaneAndPassUnderTheScreenPoint) {
    for (bool orthographic : {false, true}) {
        Camera* camera = Orbit(60, 20, 30, {1, 2, 3}, orthographic);
        const Vector2 point(1000, 100);
        const Ray ray = camera->ScreenPointToRay(point);
        const std::string what = orthographic ? "ortho" : "persp";
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f) << what;
        ExpectNear(ray.origin, camera->ScreenToWorldPoint({point, camera->m_NearClip}), 1e-4f, what);
        const Vector3 far = camera->ScreenToWorldPoint({point, 500});
        const Vector3 onRay = ray.GetPoint(glm::dot(far - ray.origin, ray.direction));
        ExpectNear(onRay, far, 2e-3f, what);
    }
}

TEST_F(CameraProjection, MatricesProjectWhereTheConversionsDo) {
    for (bool orthographic : {false, true}) {
        Camera* camera = Orbit(35, 200, 40, {0, 0, 0}, orthographic);
        camera->m_NearClip = 0.5f;
        camera->m_FarClip = 300;
        const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const Vector3 screens[] = {{640, 360, 0.5f}, {10, 700, 40}, {1200, 50, 300}};
        for (const Vector3& s : screens) {
            const Vector4 clip = viewProjection * Vector4(camera->ScreenToWorldPoint(s), 1.0f);
            const Vector3 ndc = Vector3(clip) / clip.w;
            const std::string what = std::string(orthographic ? "ortho " : "persp ") + std::to_string(s.z);
            EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, s.x, 0.05f) << what;
            EXPECT_NEAR((ndc.y + 1) * 0.5f * 720, s.y, 0.05f) << what;
            if (s.z == camera->m_NearClip) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-4f) << what;
            }
            if (s.z == camera->m_FarClip) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-4f) << what;
            }
        }
    }
}

TEST_F(CameraProjection, TargetTextureSetsThePixelSize) {
    Camera* camera = Orbit(0, 0, 0, Vector3(0.0f), true);
    EXPECT_EQ(camera->PixelWidth(), 1280);
    camera->m_TargetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->PixelWidth(), 256);
    EXPECT_EQ(camera->PixelHeight(), 128);
    ExpectNear(camera->ScreenToWorldPoint({256, 128, 1}), {20, 10, 1}, 1e-4f, "corner of the texture");
}

TEST_F(CameraProjection, AllCamerasComeInDrawingOrder) {
    auto make = [&](const char* name, float depth) {
        SceneObject* o = scene.CreateObject(name);
        Camera* c = o->AddComponent<Camera>();
        c->m_Depth = depth;
        return c;
    };
    make("Main", 0);
    make("Preview", -1);
    make("Overlay", 0);
    Camera* off = make("Off", -5);
    off->SetEnabled(false);
    make("Hidden", 3)->GetSceneObject().SetActive(false);
    std::vector<Camera*> cameras;
    Camera::GetAllCameras(scene, cameras);
    std::vector<std::string> names;
    for (Camera* c : cameras) names.push_back(c->GetSceneObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Preview", "Main", "Overlay"}));
}

}  // namespace
