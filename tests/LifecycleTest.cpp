// The app's life on a phone, run on the desktop: going to the background stores the preferences and
// stops the drawing, and a GL context taken away and made anew gives the same picture, every mesh,
// texture, glyph and thumbnail made again from memory.
#include <chrono>
#include <thread>

#include "files/DesignFile.h"
#include "thumbnails/ThumbnailQueue.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "tests/EditorFixture.h"
#include "tests/ReferencePicture.h"

using namespace platform;
using namespace editor_test;

namespace {

const std::string kMenu = "Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/";

// The editor with a headless display of the test screen's size.
class ContextLoss : public Editor {
protected:
    void SetUp() override {
        m_display = Display::OpenHeadless(1280, 720);
        if (!m_display) return;
        Editor::SetUp();
    }
    void TearDown() override {
        Editor::TearDown();
        m_display.reset();
    }
    void Settle() {
        const ThumbnailQueue* queue = ThumbnailQueue::Of(m_editor.editBlockManager);
        for (int i = 0; i < 120 && queue && queue->Pending() > 0; ++i) m_scene->RunFrame();
        Run("frames 3\n");
    }
    std::unique_ptr<Display> m_display;
};

}  // namespace

// The open dialog over a design: merged meshes, the palette's and the designs' thumbnails, text in
// the glyph atlas, the multisampled screen. None of it survives the old context, all of it returns.
TEST_F(ContextLoss, TheNextFramesPictureEqualsTheOneBefore) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    std::string why;
    for (const char* name : {"tower", "wall"})
        ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), name,
                                     {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {"block_prism", {0.5f, 1.5f, 0.5f}, {0, 0, 0}}},
                                     why))
            << why;
    Run(Tap({0.5f, 0, 0.5f}) + Tap({1.5f, 0, 0.5f}) + Tap({1.5f, 0, 1.5f}) + "frames 2\n");
    // The taps are unsaved: the question before the open dialog goes on without saving.
    Run("click Canvas/ButtonMenu\nframes 1\nclick " + kMenu + "ButtonFileOpen\nframes 1\n"
        "click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 1\n");
    Settle();
    const Image before = Renderer::ReadScreen();
    const uint32_t generation = m_display->Generation();

    LogCapture log;
    ASSERT_TRUE(m_display->ReplaceContext());
    EXPECT_NE(m_display->Generation(), generation);
    EXPECT_TRUE(log.Contains("a new GL context"));
    m_scene->RunFrame();
    const test_support::PictureDifference d = test_support::ComparePictures(Renderer::ReadScreen(), before);
    EXPECT_EQ(d.changedPixels, 0) << d.differingPixels << " pixels far off";
    EXPECT_EQ(log.CountErrors(), 0);
}

// Lost while the open dialog's thumbnails are still being drawn, one a frame: the rest come out as
// they would have, and the dialog ends as it does without the loss.
TEST_F(ContextLoss, ALossInTheMiddleOfTheThumbnailsEndsInTheSamePicture) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    std::string why;
    const std::vector<DesignFile::Block> blocks = {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
                                                   {"block_prism", {0.5f, 1.5f, 0.5f}, {0, 90, 0}}};
    for (const char* name : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), name, blocks, why)) << why;
    const ThumbnailQueue* queue = ThumbnailQueue::Of(m_editor.editBlockManager);
    ASSERT_TRUE(queue);
    const auto picture = [&](bool lose) {
        Run("click Canvas/ButtonMenu\nframes 1\nclick " + kMenu + "ButtonFileOpen\nframes 2\n");
        if (lose) {
            EXPECT_GT(queue->Pending(), 0u) << "the loss should come while thumbnails are pending";
            EXPECT_TRUE(m_display->ReplaceContext());
        }
        Settle();
        const Image shot = Renderer::ReadScreen();
        for (int i = 0; i < 3 && !State()["panels"].empty(); ++i) Run("key back\nframes 1\n");
        EXPECT_TRUE(State()["panels"].empty());
        return shot;
    };
    const Image plain = picture(false);
    const Image lost = picture(true);
    EXPECT_EQ(test_support::ComparePictures(lost, plain).changedPixels, 0);
}

// Going to the background: the preferences changed in this frame are on disk at once (the rest of
// the frame may never come), nothing is drawn while paused, and the time paused is not a frame's.
TEST(Pause, StoresThePreferencesDrawsNothingAndLeavesThePausedTimeOut) {
    test_support::TemporaryDataFolder data;
    auto display = Display::OpenHeadless(64, 48);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    Scene scene;
    AddEngineModules(scene);
    scene.RunFrame();
    const Renderer& renderer = scene.GetModule<Renderer>();
    const uint64_t drawn = renderer.DrawnFrames();

    Preferences::Shared().SetInt("CameraMode", 0);
    ASSERT_TRUE(Preferences::Shared().HasPendingChanges());
    scene.Pause();
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_FALSE(Preferences::Shared().HasPendingChanges());
    std::string stored;
    ASSERT_TRUE(Files::ReadAllText(data.File("preferences.json"), stored));
    EXPECT_NE(stored.find("CameraMode"), std::string::npos) << stored;

    // A change of the picture while paused is drawn only after the resume.
    Screen::SetSize(64, 48);
    display->SetSize(80, 48);
    scene.RunFrame();
    EXPECT_EQ(renderer.DrawnFrames(), drawn);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    scene.Resume();
    EXPECT_FALSE(scene.IsPaused());
    scene.RunFrame();
    EXPECT_EQ(renderer.DrawnFrames(), drawn + 1);
    EXPECT_LT(scene.GetTime().DeltaTime(), 0.25) << "the pause counted as a frame's time";
}
