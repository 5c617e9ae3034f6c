#pragma once
// The headless editor fixture: the whole editing scene with the engine's modules, a fixed 1/60 s clock,
// a temporary data folder, and scripts that drive it through the real input path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/EditorState.h"
#include "app/SceneTree.h"
#include "app/ScriptRunner.h"
#include "app/setup/BlockTemplates.h"
#include "app/setup/EditorSetup.h"
#include "camera/CameraAngle.h"
#include "thumbnails/ThumbnailQueue.h"
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/render/Camera.h"
#include "scene/Block.h"
#include "scene/Ground.h"
#include "editor/SceneManager.h"
#include "tests/TestSupport.h"

namespace editor_test {

using namespace platform;
using nlohmann::json;

// Runs queued actions in its per-frame step.
class FrameActions : public ComponentOf<FrameActions> {
public:
    static constexpr const char* kTypeName = "FrameActions";
    std::vector<std::function<void()>> pending;
    void Update() override {
        std::vector<std::function<void()>> now;
        now.swap(pending);
        for (auto& action : now) action();
    }
};

class Editor : public ::testing::Test, public ScriptHost {
protected:
    void SetUp() override {
        test_support::SetTestScreen();
        m_scene = std::make_unique<Scene>();
        AddEngineModules(*m_scene);
        m_editor = BuildEditorScene(*m_scene);
        manager = m_editor.manager;
        camera = manager->GetCameraAngle();
        m_actions = m_scene->CreateObject("TestActions")->AddComponent<FrameActions>();
        // Start-up settles over a few frames: the mode bar shows the palette bar in the first, the bar
        // hands its first entry to the controller in the second, and its thumbnails are drawn one a
        // frame after that. Tests start from an idle thumbnail queue.
        m_scene->RunFrame();
        m_scene->RunFrame();
        const ThumbnailQueue* queue = ThumbnailQueue::Of(m_editor.editBlockManager);
        for (int i = 0; i < 120 && queue && queue->Pending() > 0; ++i) m_scene->RunFrame();
    }
    void TearDown() override {
        m_runner.reset();
        m_scene.reset();
    }

    // ScriptHost.
    Scene& GetScene() override { return *m_scene; }
    bool RunFrame() override {
        m_scene->RunFrame();
        return true;
    }
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "no display in logic tests";
        return false;
    }

    void Run(const std::string& text) {
        ScriptError error;
        auto script = Script::Parse(text, error);
        ASSERT_TRUE(script) << error.Message();
        if (!m_runner) m_runner = std::make_unique<ScriptRunner>(*this);
        ASSERT_EQ(m_runner->Run(*script), ScriptRunner::Outcome::Finished) << m_runner->Error().Message();
    }
    json State() { return DumpEditorState(*m_scene, *manager); }
    // What `tree` says of the object at `path`: its entry, or null when it is not showing.
    json TreeEntry(const std::string& path) {
        const json tree = DescribeSceneTree(*m_scene);
        for (const json& o : tree["objects"])
            if (o["path"] == path) return o;
        return json();
    }
    // The text `tree` gives the label or field at `path`; null when it is not showing.
    json TreeText(const std::string& path) {
        const json entry = TreeEntry(path);
        return entry.is_null() ? json() : entry.value("text", json());
    }

    // Window pixels (top-left origin) of a world point as the main camera sees it now.
    std::string At(const Vector3& world) {
        const Vector3 s = m_editor.camera->GetComponent<Camera>()->WorldToScreenPoint(world);
        std::ostringstream out;
        out << s.x << " " << (Screen::Height() - s.y);
        return out.str();
    }
    std::string Tap(const Vector3& world) { return "tap " + At(world) + "\n"; }
    // Window pixels (top-left origin) of the centre of the control at `path`.
    std::string AtControl(const std::string& path) {
        std::string error;
        const std::optional<Rect> r = FindControlRect(*m_scene, path, error);
        EXPECT_TRUE(r) << error;
        if (!r) return "0 0";
        std::ostringstream out;
        out << r->Center().x << " " << (Screen::Height() - r->Center().y);
        return out.str();
    }

    std::vector<Vector3> BlockPositions() {
        std::vector<Vector3> out;
        const json state = State();
        for (const json& b : state["blocks"]) out.emplace_back(b["pos"][0], b["pos"][1], b["pos"][2]);
        return out;
    }
    // Runs `action` inside the next frame's per-frame steps, where a click on a control would run it.
    void RunInFrame(std::function<void()> action) {
        m_actions->pending.push_back(std::move(action));
        m_scene->RunFrame();
    }
    void AddTemplate(const std::string& id, const Vector3& size) {
        manager->m_PrefabBlocks.emplace_back(MakeBlockTemplate(*m_scene, id, BlockShape::Cube, size));
    }

    test_support::FixedClock m_clock;
    test_support::TemporaryDataFolder m_data;
    std::unique_ptr<Scene> m_scene;
    EditorScene m_editor;
    SceneManager* manager = nullptr;
    CameraAngle* camera = nullptr;
    FrameActions* m_actions = nullptr;
    std::unique_ptr<ScriptRunner> m_runner;  // one for the whole test: it remembers where the pointer is
};

inline void ExpectPositions(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[i][a], want[i][a], 1e-4) << "block " << i << " axis " << a;
}

}  // namespace editor_test
