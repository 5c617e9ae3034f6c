// The off-screen preview renderer and the thumbnail queue in front of it: the preview camera's
// placement, framing of entries and designs, preview blocks that stay out of the editing scene, and
// pictures that always show the item they were asked for.
#include <gtest/gtest.h>

#include <fstream>

#include "app/setup/BlockTemplates.h"
#include "files/DesignFile.h"
#include "thumbnails/EditBlockManager.h"
#include "dialogs/FileBrowser.h"
#include "thumbnails/ThumbnailQueue.h"
#include "thumbnails/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiFactory.h"
#include "tests/EditorFixture.h"
#include "tests/PictureSupport.h"

using namespace platform;
using editor_test::Editor;

namespace {

// Shared fixture: it adds handles to the preview renderer, its queue and its camera to the running
// editor. The aliases after it give the same fixture three suite names, so a change here reaches
// the camera, renderer and queue tests alike, and the picture tests that derive from it.
class Preview : public Editor {
protected:
    void SetUp() override {
        // The base set-up comes first because the pointers taken below are looked up through
        // m_editor.
        Editor::SetUp();
        previewObject = m_editor.editBlockManager;
        preview = previewObject->GetComponent<EditBlockManager>();
        queue = ThumbnailQueue::Of(previewObject);
        virtualCamera = preview->m_VirtualCamera->GetComponent<VirtualCamera>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(preview && queue && virtualCamera);
    }
    // Looks blocks up by the preview's own tag, across the whole scene. Counts are taken after a
    // frame has run, so that blocks replaced within the frame are gone.
    std::vector<SceneObject*> PreviewBlocks() {
        std::vector<SceneObject*> out;
        m_scene->FindAllWithTag(EditBlockManager::STR_BLOCK, out);
        return out;
    }
    // The queue tests read this as the sign of work in hand: on from the first request, off once
    // nothing is left to serve.
    bool CameraOn() const { return preview->m_VirtualCamera->GetComponent<Camera>()->IsEnabled(); }
    void WriteDesign(const std::string& name, const std::vector<DesignFile::Block>& blocks) {
        std::string error;
        // A fatal assertion in a helper returns from the helper alone; the calling test is marked
        // as failed but carries on.
        ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), name, blocks, error)) << error;
    }

    SceneObject* previewObject = nullptr;
    EditBlockManager* preview = nullptr;
    ThumbnailQueue* queue = nullptr;
    VirtualCamera* virtualCamera = nullptr;
};

// A component that asks for thumbnails, to be switched off.
class Asker : public ComponentOf<Asker> {
public:
    static constexpr const char* kTypeName = "Asker";
};

}  // namespace

using PreviewCamera = Preview;
using PreviewRenderer = Preview;
using ThumbnailQueueing = Preview;

// The limits on scale and elevation hold whatever is passed in, while the azimuth is brought into
// -180 to 180 by the frame step, by one turn of 360 at a time.
TEST_F(PreviewCamera, ClampsScaleAndElevationAndWrapsTheAzimuthOneStepAFrame) {
    virtualCamera->SetScale(0.5f);
    EXPECT_EQ(virtualCamera->m_Scale, 1);
    virtualCamera->SetScale(100);
    EXPECT_EQ(virtualCamera->m_Scale, 30);

    // The azimuth has two expected values, one after each of two frames, because a large one needs
    // more than one step to come into range.
    struct Case {
        float angle, degree;
        float angleAfter, degreeFirst, degreeSecond;
    };
    // For 200 the first frame gives 200 - 360 = -160, which then stays. For 600 it gives 240,
    // still above 180, and the second frame gives 240 - 360 = -120.
    const Case cases[] = {
        {-10, 0, 0, 0, 0}, {120, 0, 90, 0, 0}, {45, 200, 45, -160, -160}, {45, -200, 45, 160, 160},
        {45, 600, 45, 240, -120},
    };
    for (const Case& c : cases) {
        virtualCamera->SetAngle(c.angle);
        virtualCamera->SetDegree(c.degree);
        Run("frames 1\n");
        EXPECT_EQ(virtualCamera->m_Angle, c.angleAfter);
        EXPECT_EQ(virtualCamera->m_Degree, c.degreeFirst) << c.degree;
        // Nothing is set between the two frames, so a further change can come from the frame step
        // alone, and a value already in range must stay as it is.
        Run("frames 1\n");
        EXPECT_EQ(virtualCamera->m_Degree, c.degreeSecond) << c.degree;
    }
}

TEST_F(PreviewCamera, SitsOnASphereAroundItsCentreLookingAtIt) {
    virtualCamera->m_Center = {1, 2, 3};
    virtualCamera->SetScale(4);
    // These azimuths all lie within -180 to 180, so the frame's wrapping leaves them alone and the
    // position belongs to the angle that was set.
    for (const float degree : {0.0f, 45.0f, 135.0f, -90.0f}) {
        virtualCamera->SetAngle(30);
        virtualCamera->SetDegree(degree);
        Run("frames 1\n");
        SceneObject& eye = *preview->m_VirtualCamera;
        // Going 60 units forward from the eye must end at the centre, which checks distance and
        // direction at once. Forward() is turned into the parent's space first, because
        // LocalPosition and m_Center are measured there.
        ExpectNear(eye.LocalPosition() - virtualCamera->m_Center + eye.Parent()->InverseTransformDirection(eye.Forward()) * 60.0f,
                   Vector3(0.0f), 1e-3f, "looks at the centre");
        // The scale is the orthographic size itself, so zooming does not move the eye: the
        // distance stays 60 at any scale.
        EXPECT_EQ(eye.GetComponent<Camera>()->m_OrthographicSize, 4);
    }
    // Straight above at elevation 90, whatever the azimuth.
    virtualCamera->SetAngle(90);
    virtualCamera->SetDegree(77);
    Run("frames 1\n");
    // The whole distance goes into the height: 2 + 60 = 62, with x and z left at the centre's 1
    // and 3.
    ExpectNear(preview->m_VirtualCamera->LocalPosition(), Vector3(1, 62, 3), 1e-3f);
}

// The scale follows the longer of the two horizontal sides: 12 along x and 12 along z both give
// 15. Small entries share a lower bound, as sides of 4 and 1 both give 1.5.
TEST_F(PreviewRenderer, FramesAnEntryByItsWidthAndKeepsItOutOfTheEditingScene) {
    const std::pair<Vector3, float> cases[] = {
        {{12, 1, 1}, 15}, {{1, 1, 12}, 15}, {{10, 1, 1}, 7.5f}, {{1, 1, 8}, 3.8f}, {{4, 1, 1}, 1.5f}, {{1, 1, 1}, 1.5f},
    };
    for (const auto& [size, scale] : cases) {
        AddTemplate("wide", size);
        preview->SetEditBlock(EditBlock{"wide", {0, 90, 0}});
        EXPECT_FLOAT_EQ(virtualCamera->m_Scale, scale) << size.x << "x" << size.z;
        EXPECT_EQ(virtualCamera->m_Angle, 15);
        EXPECT_EQ(virtualCamera->m_Degree, 135);
        // Takes this case's template off the list again, so that the name "wide" stands for the
        // next case's size when it is looked up.
        manager->m_PrefabBlocks.pop_back();
    }
    // The entries above were all set without a frame in between. One frame lets the replaced
    // blocks go before they are counted.
    Run("frames 1\n");
    const std::vector<SceneObject*> blocks = PreviewBlocks();
    ASSERT_EQ(blocks.size(), 1u);  // each entry replaced the one before
    SceneObject* block = blocks[0];
    EXPECT_TRUE(preview->m_Frame->ActiveSelf());
    ExpectNear(block->LocalEulerAngles(), {0, 90, 0}, 1e-3f);
    EXPECT_EQ(block->FindChild("Shape"), nullptr);
    EXPECT_EQ(block->FindChild("Texture")->Layer(), Layers::Default);
    // The faces are what gets drawn, so it is their layer that matters, not that of the "Texture"
    // object holding them, which stays on Default.
    for (SceneObject* face : block->FindChild("Texture")->Children()) EXPECT_EQ(Layers::Name(face->Layer()), "Virtual");
    // The editing scene knows nothing of it.
    EXPECT_TRUE(State()["blocks"].empty());
    // The other half of the separation: the editing camera's mask lacks the bit of the layer the
    // faces are on, so it does not draw them though they share its scene.
    EXPECT_FALSE(m_editor.camera->GetComponent<Camera>()->m_CullingMask & Layers::Mask({"Virtual"}));
}

TEST_F(PreviewRenderer, BuildsAStoredDesignOrNothingAtAFixedFraming) {
    WriteDesign("small", {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {"block_prism", {1.5f, 0.5f, 0.5f}, {0, 90, 0}}});
    // Well-formed XML whose block has an id but no position or rotation, so the failure comes from
    // the content and not from the syntax.
    std::ofstream(m_data.File("broken.bq")) << "<root><blocks><block><id>block_cube</id></block></blocks></root>";
    // Gives the editor a design and a name of its own, which are compared at the end to show that
    // opening files in the preview leaves both alone.
    manager->createBlock("block_cube", {5.5f, 0.5f, 5.5f}, {0, 0, 0});
    manager->m_FileName = "mine";

    preview->SetEditBlock(EditBlock{"block_cube", {0, 0, 0}});
    EXPECT_TRUE(preview->OpenBlockFile("small"));
    Run("frames 1\n");
    // Two blocks, not three: the entry set just before, in the same frame, has made way for the
    // design.
    EXPECT_EQ(PreviewBlocks().size(), 2u);
    EXPECT_FALSE(preview->m_Frame->ActiveSelf());

    for (const char* name : {"broken", "missing", "../small"}) {
        // Right after an entry's picture, as when the browser's pass follows the palette's.
        preview->SetEditBlock(EditBlock{"block_cube", {0, 0, 0}});
        // Moves the scale away from the expected 10. Together with the entry's elevation of 15,
        // this means that the 10 and 45 checked below must have been set by the failed open
        // itself.
        virtualCamera->SetScale(3);
        // Made anew for each name, after the entry is set, so the message looked for belongs to
        // this open.
        LogCapture log;
        EXPECT_FALSE(preview->OpenBlockFile(name)) << name;
        EXPECT_TRUE(log.Contains("XML Load Error :")) << name;
        Run("frames 1\n");
        // A failed open must still clear the entry's block; otherwise the picture for an
        // unreadable design would show the item drawn before it.
        EXPECT_TRUE(PreviewBlocks().empty()) << name;
        EXPECT_FALSE(preview->m_Frame->ActiveSelf()) << name;
        EXPECT_EQ(virtualCamera->m_Scale, 10);
        EXPECT_EQ(virtualCamera->m_Angle, 45);
        EXPECT_EQ(virtualCamera->m_Degree, 135);
    }
    // The design on screen is another matter.
    EXPECT_EQ(State()["blocks"].size(), 1u);
    EXPECT_EQ(manager->m_FileName, "mine");
}

// Requests are answered in the order they were made, one per frame, and the camera runs no longer
// than there are requests to serve.
TEST_F(ThumbnailQueueing, ServesOneRequestAFrameAndStopsTheCameraWhenDone) {
    EXPECT_FALSE(CameraOn());
    Asker* asker = m_scene->CreateObject("Asker")->AddComponent<Asker>();
    std::vector<int> delivered;
    for (int i = 0; i < 3; ++i)
        queue->RequestEntry(*asker, EditBlock{"block_cube", {0, 90.0f * i, 0}}, [&delivered, i](std::shared_ptr<Texture> t) {
            EXPECT_TRUE(t);
            delivered.push_back(i);
        });
    // The camera is on before any frame has run, so the first request can already be drawn and
    // delivered in the very next one.
    EXPECT_TRUE(CameraOn());
    // The request being drawn still counts as pending until its picture has been handed over.
    EXPECT_EQ(queue->Pending(), 3u);
    for (size_t frame = 1; frame <= 3; ++frame) {
        Run("frames 1\n");
        EXPECT_EQ(delivered.size(), frame);
    }
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(CameraOn());
    // The last block may outlast its delivery, so one more frame runs before the preview is
    // expected to be empty.
    Run("frames 1\n");
    EXPECT_TRUE(PreviewBlocks().empty());
}

// Both ways of dropping out are tried at once: a requester whose object is switched off, and one
// that calls Cancel while its object stays active.
TEST_F(ThumbnailQueueing, DropsTheRequestsOfAClosedOrCancellingRequester) {
    Asker* closing = m_scene->CreateObject("Closing")->AddComponent<Asker>();
    Asker* cancelling = m_scene->CreateObject("Cancelling")->AddComponent<Asker>();
    Asker* staying = m_scene->CreateObject("Staying")->AddComponent<Asker>();
    std::vector<std::string> delivered;
    auto note = [&delivered](const std::string& who) {
        return [&delivered, who](std::shared_ptr<Texture>) { delivered.push_back(who); };
    };
    // The three requesters take turns, so the requests to drop lie between those to keep, and
    // dropping must not disturb the order or lose a neighbour.
    for (int i = 0; i < 3; ++i) {
        queue->RequestEntry(*closing, EditBlock{"block_cube", {}}, note("closing"));
        queue->RequestEntry(*cancelling, EditBlock{"block_cube", {}}, note("cancelling"));
        queue->RequestEntry(*staying, EditBlock{"block_cube", {}}, note("staying"));
    }
    // The first request is being drawn already; its requester closes before the picture is read.
    closing->GetSceneObject().SetActive(false);
    queue->Cancel(*cancelling);
    // Three requests are left, and at one a frame five frames are more than enough; a dropped
    // request that still got through would show up in the list.
    Run("frames 5\n");
    EXPECT_EQ(delivered, (std::vector<std::string>{"staying", "staying", "staying"}));
    EXPECT_EQ(queue->Pending(), 0u);
    EXPECT_FALSE(CameraOn());
}

TEST_F(ThumbnailQueueing, AFirstRequestMadeWhileItsPanelIsBeingShownIsServed) {
    // A panel's list asks for its pictures before the panel is active in the hierarchy.
    SceneObject* panel = m_scene->CreateObject("Panel");
    panel->SetActive(false);
    Asker* list = m_scene->CreateObject("List", panel)->AddComponent<Asker>();
    int delivered = 0;
    queue->RequestEntry(*list, EditBlock{"block_cube", {}}, [&delivered](std::shared_ptr<Texture>) { ++delivered; });
    // Whether the requester is active counts when its request is served, not when it is made. Here
    // it becomes active in between, so the request must survive, unlike that of a requester still
    // switched off when its turn comes.
    panel->SetActive(true);
    Run("frames 1\n");
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(CameraOn());
}

// ---------------------------------------------------------------------------------------------
// Pictures, drawn headless.

namespace {
using picture_support::PixelsLike;
using picture_support::ShapeColor;

// The display is opened before the scene is built and closed after it is torn down, so whatever
// the scene holds on the display can still be released.
class PreviewPictures : public Preview {
protected:
    void SetUp() override {
        m_display = Display::OpenHeadless(1280, 720);
        SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
        Preview::SetUp();
    }
    void TearDown() override {
        Preview::TearDown();
        // gtest calls TearDown even when SetUp stopped early; with no display opened, resetting
        // the empty pointer does nothing.
        m_display.reset();
    }
    std::unique_ptr<Display> m_display;
};

// Tests index this array directly, up to five entries, and take the block id and the expected
// colour from the same element, so the order may change but the length must not fall below five.
const BlockShape kAllShapes[] = {BlockShape::Cube, BlockShape::Cylinder, BlockShape::Prism, BlockShape::Triangle, BlockShape::Sphere};

// That the picture shows `shape` in more than `atLeast` pixels and every other shape in fewer than
// `below`; `what` names the picture in the messages.
void ExpectShowsOnly(const Texture& picture, BlockShape shape, int atLeast, int below, const std::string& what) {
    for (BlockShape other : kAllShapes) {
        // Compares the direction of the colour and not its brightness, so lit and shaded sides of
        // a block count alike, while very dark pixels are left out.
        const int n = PixelsLike(picture, ShapeColor(other));
        if (other == shape)
            EXPECT_GT(n, atLeast) << what;
        else
            EXPECT_LT(n, below) << what << " shows shape " << static_cast<int>(other);
    }
}
}  // namespace

TEST_F(PreviewPictures, AnEntryIsDrawnOnALightBackgroundAndReadTwiceAlike) {
    // These pictures bypass the queue, which would otherwise switch the camera on, so it has to be
    // done by hand before the frame is drawn.
    preview->SetCameraEnabled(true);
    preview->SetEditBlock(EditBlock{"block_cylinder", {0, 0, 0}});
    Run("frames 1\n");
    const std::shared_ptr<Texture> a = preview->GetTexture();
    const std::shared_ptr<Texture> b = preview->GetTexture();
    ASSERT_TRUE(a && b);
    // Each call makes a texture of its own, yet the bytes are equal: reading does not alter the
    // picture, and one holder's texture is not another's.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Width(), 256);
    EXPECT_EQ(a->Height(), 256);
    EXPECT_EQ(a->Pixels(), b->Pixels());
    // A light corner and plenty of the cylinder's orange in the middle.
    const uint8_t* corner = a->Pixels().data();
    EXPECT_GT(corner[0], 220);
    EXPECT_GT(corner[1], 220);
    EXPECT_GT(corner[2], 220);
    // The picture has 256 x 256 = 65536 pixels, so 3000 is a little under a twentieth of it.
    EXPECT_GT(PixelsLike(*a, ShapeColor(BlockShape::Cylinder)), 3000);
}

// A coloured entry, and a stored design's coloured blocks, are drawn in their colours, not their
// shapes'.
TEST_F(PreviewPictures, ColouredEntriesAndDesignsAreDrawnInTheirColours) {
    // Its hue must be far from those of the cylinder and the cube, because the checks count the
    // block's own colour and the shape's colour separately in the same picture.
    const BlockColor purple(0x8E24AA);
    preview->SetCameraEnabled(true);
    preview->SetEditBlock(EditBlock{"block_cylinder", {0, 0, 0}, purple});
    Run("frames 1\n");
    std::shared_ptr<Texture> picture = preview->GetTexture();
    EXPECT_GT(PixelsLike(*picture, purple.ToColor()), 3000);
    EXPECT_LT(PixelsLike(*picture, ShapeColor(BlockShape::Cylinder)), 20);

    WriteDesign("painted", {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, purple},
                            {"block_cube", {1.5f, 0.5f, 0.5f}, {0, 0, 0}, purple}});
    ASSERT_TRUE(preview->OpenBlockFile("painted"));
    Run("frames 1\n");
    picture = preview->GetTexture();
    // The bar is far lower than the entry's 3000 because a design is not fitted to its size: two
    // blocks at the fixed scale cover little of the picture.
    EXPECT_GT(PixelsLike(*picture, purple.ToColor()), 100);
    EXPECT_LT(PixelsLike(*picture, ShapeColor(BlockShape::Cube)), 20);
}

TEST_F(PreviewPictures, OverlappingPassesEachGetThePictureOfTheirOwnItems) {
    // Two lists ask at once, one for palette entries and one for designs, interleaved.
    WriteDesign("prisms", {{"block_prism", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {"block_prism", {-0.5f, 0.5f, 0.5f}, {0, 0, 0}}});
    WriteDesign("spheres", {{"block_shere", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}});
    Asker* palette = m_scene->CreateObject("Palette")->AddComponent<Asker>();
    Asker* browser = m_scene->CreateObject("Browser")->AddComponent<Asker>();
    std::map<std::string, std::shared_ptr<Texture>> pictures;
    auto keep = [&pictures](const std::string& what) {
        // `what` is copied into the callback, which runs frames later, when the string passed to
        // keep() no longer exists.
        return [&pictures, what](std::shared_ptr<Texture> t) { pictures[what] = std::move(t); };
    };
    queue->RequestEntry(*palette, EditBlock{"block_cube", {}}, keep("cube"));
    queue->RequestDesign(*browser, "prisms", keep("prisms"));
    queue->RequestEntry(*palette, EditBlock{"block_triangle", {}}, keep("triangle"));
    queue->RequestDesign(*browser, "spheres", keep("spheres"));
    queue->RequestDesign(*browser, "missing", keep("missing"));
    // Five requests at one a frame. The unreadable design takes its turn as well and is called
    // back with a texture, which is why five pictures are expected.
    Run("frames 5\n");
    ASSERT_EQ(pictures.size(), 5u);
    const std::pair<const char*, BlockShape> expected[] = {
        {"cube", BlockShape::Cube}, {"prisms", BlockShape::Prism}, {"triangle", BlockShape::Triangle}, {"spheres", BlockShape::Sphere}};
    // A design is drawn at a fixed framing, so its few blocks are small.
    for (const auto& [what, shape] : expected) ExpectShowsOnly(*pictures[what], shape, 60, 20, what);
    // A design that cannot be read gives an empty picture.
    for (BlockShape other : kAllShapes) EXPECT_LT(PixelsLike(*pictures["missing"], ShapeColor(other)), 20);
}

// An urgent request goes before the waiting ones, even before one whose block has already been
// built, and that one is drawn later without losing its place in the list.
TEST_F(PreviewPictures, APictureForNowIsDeliveredInItsOwnFrameAheadOfAListsBacklog) {
    Asker* list = m_scene->CreateObject("List")->AddComponent<Asker>();
    Asker* dialog = m_scene->CreateObject("Dialog")->AddComponent<Asker>();
    std::vector<std::pair<std::string, BlockShape>> order;
    std::map<std::string, std::shared_ptr<Texture>> pictures;
    auto keep = [&](const std::string& what, BlockShape shape) {
        return [&order, &pictures, what, shape](std::shared_ptr<Texture> t) {
            order.emplace_back(what, shape);
            pictures[what] = std::move(t);
        };
    };
    for (int i = 0; i < 4; ++i)
        queue->RequestEntry(*list, EditBlock{BlockTemplateId(kAllShapes[i]), {}}, keep("list" + std::to_string(i), kAllShapes[i]));
    Run("frames 1\n");  // list0 delivered; list1 is built for the next frame
    queue->RequestEntryNow(*dialog, EditBlock{"block_shere", {}}, keep("now", BlockShape::Sphere));
    Run("frames 1\n");
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back().first, "now") << "delivered at the end of the frame it was asked in";
    // Two asked together for now keep their order, both ahead of the backlog.
    queue->RequestEntryNow(*dialog, EditBlock{"block_cube", {0, 90, 0}}, keep("now2", BlockShape::Cube));
    queue->RequestEntryNow(*dialog, EditBlock{"block_cylinder", {}}, keep("now3", BlockShape::Cylinder));
    // Five pictures are left for five frames: now2, now3, list1, list2 and list3.
    Run("frames 5\n");
    std::vector<std::string> names;
    for (const auto& [what, shape] : order) names.push_back(what);
    EXPECT_EQ(names, (std::vector<std::string>{"list0", "now", "now2", "now3", "list1", "list2", "list3"}));
    EXPECT_EQ(queue->Pending(), 0u);
    EXPECT_FALSE(CameraOn());
    // The item that stepped aside is drawn again: every picture shows what it was asked for.
    for (const auto& [what, shape] : order) {
        ASSERT_TRUE(pictures[what]) << what;
        // Single entries are framed by their size and fill far more of the picture than designs
        // do, hence 1500 here against 60 for the small designs.
        ExpectShowsOnly(*pictures[what], shape, 1500, 100, what);
    }
}

// Several sources of requests share one renderer while the browser is redrawn in the middle, and
// still no button may end up with another item's picture.
TEST_F(PreviewPictures, EveryFileButtonShowsItsOwnDesignWhileAPaletteAsksToo) {
    for (int s = 0; s < 5; ++s) {
        // A three-by-three floor of one shape, so its colour fills a good part of the picture.
        std::vector<DesignFile::Block> floor;
        // i % 3 gives the column and the whole-number division i / 3 the row: i = 5 lands at x = 2
        // - 0.5 = 1.5 and z = 1 - 0.5 = 0.5.
        for (int i = 0; i < 9; ++i) floor.push_back({BlockTemplateId(kAllShapes[s]), {i % 3 - 0.5f, 0.5f, i / 3 - 0.5f}, {0, 0, 0}});
        // The files are named "a" to "e" in the order of kAllShapes; the check below takes button
        // s for design s, so the browser must list them in that order.
        WriteDesign(std::string(1, static_cast<char>('a' + s)), floor);
    }
    SceneObject* panel = UiFactory::CreatePanel(m_editor.canvas, "TestPanel", Color{0.97f, 0.97f, 0.98f, 1});
    panel->GetComponent<RectTransform>()->Stretch(120, 80, 120, 80);
    panel->SetActive(false);
    FileBrowser* browser = BuildFileBrowser(panel, m_editor);
    Asker* palette = m_scene->CreateObject("Palette")->AddComponent<Asker>();
    std::shared_ptr<Texture> paletteCube;

    panel->SetActive(true);
    // The picture itself is thrown away; the request is there to put a foreign item among the
    // browser's own.
    queue->RequestEntry(*palette, EditBlock{"block_shere", {}}, [](std::shared_ptr<Texture>) {});
    Run("frames 2\n");
    browser->UpdatePanel();  // a redraw half-way through the pass
    queue->RequestEntry(*palette, EditBlock{"block_cube", {}}, [&paletteCube](std::shared_ptr<Texture> t) { paletteCube = t; });
    // Even if the redraw asks for all five designs again, those and the palette's two make seven
    // requests, which fit into eight frames at one a frame.
    Run("frames 8\n");
    ASSERT_EQ(queue->Pending(), 0u);

    for (int s = 0; s < 5; ++s) {
        SceneObject* button = browser->m_ButtonFile->Child(static_cast<size_t>(s));
        const std::shared_ptr<Texture>& picture = button->FindChild("RawImage")->GetComponent<RawImage>()->GetTexture();
        // A button still holding the default texture never received its picture, which is a
        // clearer message than a failed pixel count.
        ASSERT_NE(picture, browser->m_DefaultTexture) << s;
        ExpectShowsOnly(*picture, kAllShapes[s], 300, 20, "button " + std::to_string(s));
    }
    ASSERT_TRUE(paletteCube);
    EXPECT_GT(PixelsLike(*paletteCube, ShapeColor(BlockShape::Cube)), 3000);
    // With TESSAREL_PICTURE set to a path, the screen is also written there as a PNG to look at;
    // the checks above do not depend on it.
    if (const char* out = std::getenv("TESSAREL_PICTURE")) Files::WriteAllBytes(out, EncodePng(Renderer::ReadScreen()));
}
