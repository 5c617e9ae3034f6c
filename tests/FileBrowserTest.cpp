// The file browser: pages of ten, the page label and paging buttons at the edges of the range, what
// counts as a design in the folder, taps on file buttons, and thumbnails that go to their own button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/DesignFile.h"
#include "thumbnails/EditBlockManager.h"
#include "dialogs/FileBrowser.h"
#include "thumbnails/ThumbnailQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "tests/EditorFixture.h"

using namespace platform;
using editor_test::Editor;

namespace {

// The panel stays hidden after SetUp, so a test first writes its files and then calls Show; a
// design added while the panel is shown appears only once the list is drawn again.
class FileBrowsing : public Editor {
protected:
    // The base class goes first, because the panel is built on its canvas.
    void SetUp() override {
        Editor::SetUp();
        // A small panel of its own stands in for the dialog around the browser.
        panel = UiFactory::CreatePanel(m_editor.canvas, "TestPanel", Color{0.97f, 0.97f, 0.98f, 1});
        panel->GetComponent<RectTransform>()->Stretch(120, 80, 120, 80);
        // Hidden before the browser is built, so that Show is a real change from hidden to shown.
        panel->SetActive(false);
        browser = BuildFileBrowser(panel, m_editor);
    }
    // The number is padded to two digits so that order by name is order by number: eleven designs
    // run from d00 to d10, and d10 is alone on the second page.
    void AddDesigns(int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "d%02d", i);
            AddDesign(name);
        }
    }
    // Save adds the extension itself, so the name is given without it. A failed ASSERT here leaves
    // only this helper: the failure is recorded, but the calling test runs on.
    void AddDesign(const std::string& name) {
        std::string error;
        ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), name, {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, error));
    }
    // Has an effect only from hidden: a test that shows the list a second time must switch the
    // panel off first.
    void Show() {
        panel->SetActive(true);
        Run("frames 1\n");
    }
    std::string PageLabel() const { return browser->m_Page->GetComponent<Text>()->GetText(); }
    bool Interactable(const Ref<SceneObject>& button) const { return button->GetComponent<Button>()->IsInteractable(); }
    // The names on the buttons shown, in button order.
    std::vector<std::string> Shown() const {
        // A page with fewer than ten designs leaves its other buttons switched off. They are
        // skipped here, so the size of the result is the number of designs on the page.
        std::vector<std::string> names;
        for (SceneObject* button : browser->m_ButtonFile->Children())
            if (button->ActiveSelf()) names.push_back(button->FindChild("Text")->GetComponent<Text>()->GetText());
        return names;
    }

    SceneObject* panel = nullptr;
    FileBrowser* browser = nullptr;
};

}  // namespace

TEST_F(FileBrowsing, PagesOfTenStayInRangeWhateverThePagingButtonsAsk) {
    // The sign of stepsForward is the direction and its size the number of steps, so -3 asks three
    // times for the page before.
    struct Case {
        int designs;
        int stepsForward;
        const char* label;
        size_t shown;
        bool prev, next;
    };
    // The number of pages is rounded up but is at least one: 0 and 10 designs give one page, 11
    // give two, and 25 give three with 5 on the last. The rows with 5 and -3 steps ask for pages
    // beyond either end and must stay on the edge page.
    const Case cases[] = {
        {0, 0, "1 / 1", 0, false, false},  {10, 0, "1 / 1", 10, false, false}, {11, 0, "1 / 2", 10, false, true},
        {11, 1, "2 / 2", 1, true, false},  {11, 5, "2 / 2", 1, true, false},   {11, -3, "1 / 2", 10, false, true},
        {25, 2, "3 / 3", 5, true, false},  {25, 1, "2 / 3", 10, true, true},
    };
    for (const Case& c : cases) {
        // The designs of the case before would be counted too, so the folder is emptied and made
        // again.
        std::filesystem::remove_all(m_data.Path());
        std::filesystem::create_directories(m_data.Path());
        AddDesigns(c.designs);
        // From the second case on the panel is still shown. Without this the list would keep the
        // files and the page of the case before.
        panel->SetActive(false);
        Show();
        // The handler is called directly instead of clicking, so a step past the edge reaches it
        // even when the button for it is disabled.
        for (int i = 0; i < std::abs(c.stepsForward); ++i) browser->OnClickButtonPage(c.stepsForward > 0 ? 1 : -1);
        const std::string what = std::to_string(c.designs) + " designs, " + std::to_string(c.stepsForward) + " steps";
        EXPECT_EQ(PageLabel(), c.label) << what;
        EXPECT_EQ(Shown().size(), c.shown) << what;
        EXPECT_EQ(Interactable(browser->m_ButtonPagePrev), c.prev) << what;
        EXPECT_EQ(Interactable(browser->m_ButtonPageNext), c.next) << what;
    }
    // Each showing starts on the first page again.
    browser->OnClickButtonPage(1);
    // The last case left 25 designs on page 2 of 3 and the step above went on to page 3, so a
    // label of "1 / 3" can only come from the new showing.
    panel->SetActive(false);
    Show();
    EXPECT_EQ(PageLabel(), "1 / 3");
    EXPECT_EQ(browser->m_Path->GetComponent<Text>()->GetText(), SceneManager::FILE_PATH);
}

TEST_F(FileBrowsing, APagingButtonWithNothingToDoFadesItsArrowAsWellAsItsFill) {
    // One design more than a page holds: two pages, each with exactly one paging button that has
    // nothing to do.
    AddDesigns(11);
    Show();
    Run("frames 1\n");
    auto arrow = [](const Ref<SceneObject>& button) { return button->FindChild("Text")->GetComponent<Text>()->DrawColor(); };
    auto fill = [](const Ref<SceneObject>& button) { return button->GetComponent<UiImage>()->DrawColor(); };
    // The first page: nothing before it, more after it.
    const Color off = arrow(browser->m_ButtonPagePrev), on = arrow(browser->m_ButtonPageNext);
    EXPECT_EQ(on, UiFactory::Style().onTonal);
    EXPECT_LE(off.a, 0.5f) << "a disabled arrow is see-through";
    EXPECT_LT(off.b, on.b) << "and duller";
    EXPECT_LT(fill(browser->m_ButtonPagePrev).a, fill(browser->m_ButtonPageNext).a);

    // On the last page the two swap their looks.
    browser->OnClickButtonPage(1);
    Run("frames 1\n");
    // Compared for equality with the colours read on the first page, so a fade that had only come
    // part of the way after this frame would fail.
    EXPECT_EQ(arrow(browser->m_ButtonPagePrev), on);
    EXPECT_EQ(arrow(browser->m_ButtonPageNext), off);
}

TEST_F(FileBrowsing, ADeletionThatEmptiesTheLastPageFallsBackAPage) {
    AddDesigns(11);
    Show();
    browser->OnClickButtonPage(1);
    // The rest means something only if d10 is alone on the last page, so the test stops here if it
    // is not.
    ASSERT_EQ(Shown(), std::vector<std::string>{"d10"});
    // The file goes without the browser being told. UpdatePanel then finds ten designs, which fill
    // one page, while the browser still stands on the second.
    std::filesystem::remove(m_data.File("d10.bq"));
    browser->UpdatePanel();
    EXPECT_EQ(PageLabel(), "1 / 1");
    EXPECT_EQ(Shown().size(), 10u);
}

// In a panel too low for a page of ten the page scrolls; each page shown anew starts at its top, and a
// redraw of the same page (after a deletion, or a step past an end) keeps the place.
TEST_F(FileBrowsing, APageThatScrollsShowsAnotherPageFromItsTopAndKeepsItsPlaceOnARedraw) {
    panel->GetComponent<RectTransform>()->Stretch(120, 200, 120, 220);
    AddDesigns(25);
    Show();
    ASSERT_TRUE(browser->m_Scroll);
    ScrollRect* scroll = browser->m_Scroll.Get();
    auto offset = [&] { return scroll->m_Content->AnchoredPosition().y; };
    auto scrollDown = [&] {
        scroll->SetVerticalNormalizedPosition(0);
        Run("frames 1\n");
        ASSERT_GT(offset(), 10.0f) << "the page is taller than its view";
    };
    scrollDown();
    const float down = offset();
    browser->UpdatePanel();
    Run("frames 1\n");
    EXPECT_FLOAT_EQ(offset(), down);
    browser->OnClickButtonPage(1);
    EXPECT_FLOAT_EQ(offset(), 0);
    scrollDown();
    browser->OnClickButtonPage(5);  // lands on the last page
    EXPECT_EQ(PageLabel(), "3 / 3");
    EXPECT_FLOAT_EQ(offset(), 0);
    scrollDown();
    const float lastDown = offset();
    browser->OnClickButtonPage(1);  // already the last page
    EXPECT_FLOAT_EQ(offset(), lastDown);
    panel->SetActive(false);
    Show();
    EXPECT_EQ(PageLabel(), "1 / 3");
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(FileBrowsing, ListsDesignsOnlyAndOpensTheNameItShows) {
    AddDesign("house.bq");  // the file house.bq.bq
    AddDesign("garden");
    // Each name misses in its own way: another extension, a longer one, upper case, .bq in the
    // middle, and an extension with no name before it.
    for (const char* foreign : {"notes.txt", "house.bqx", "HOUSE.BQ", "garden.bq.tmp", ".bq"}) std::ofstream(m_data.File(foreign)) << "x";
    // A folder with the right ending shows that the name alone does not make a design.
    std::filesystem::create_directories(m_data.File("folder.bq"));
    std::filesystem::create_directories(m_data.File("Screenshot"));
    Show();
    // Only the last .bq is cut off, so house.bq.bq is listed as house.bq. The names come back
    // sorted, whatever order they were written in.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"garden", "house.bq"}));
    // The shown name must lead back to its file. If opening cut a .bq that is already there, it
    // would look for house.bq, which does not exist.
    EXPECT_TRUE(manager->OpenBlockFile("house.bq"));
    EXPECT_EQ(manager->m_FileName, "house.bq");
}

TEST_F(FileBrowsing, ATappedFileButtonHandsItsNameToTheCallback) {
    AddDesigns(3);
    Show();
    SceneObject* second = browser->m_ButtonFile->Child(1);
    browser->OnClickButtonFile(second);  // no callback yet: nothing happens
    std::vector<std::string> tapped;
    browser->SetCallbackClickButtonFile([&tapped](const std::string& name) { tapped.push_back(name); });
    Run("click Canvas/TestPanel/FileBrowser/Files/Viewport/ButtonFile/ButtonFile1\nframes 1\n");
    EXPECT_EQ(tapped, std::vector<std::string>{"d01"});
}

TEST_F(FileBrowsing, ALongNameEndsInAnEllipsisShowsWholeInTheTooltipAndIsWhatATapHandsOn) {
    // Sixty wide letters cannot fit the label, while the short d00 can. Both go through the same
    // checks, and name == longName decides which outcome is expected.
    const std::string longName(60, 'w');
    AddDesign(longName);
    AddDesign("d00");
    Show();
    Run("frames 1\n");
    std::vector<std::string> tapped;
    browser->SetCallbackClickButtonFile([&tapped](const std::string& name) { tapped.push_back(name); });
    for (SceneObject* button : browser->m_ButtonFile->Children()) {
        if (!button->ActiveSelf()) continue;
        Text* label = button->FindChild("Text")->GetComponent<Text>();
        const std::string name = label->GetText();
        SCOPED_TRACE(name);
        const TextLayout& layout = label->Layout();
        // Has to stop the test, since back() below must not be called on an empty list.
        ASSERT_FALSE(layout.Glyphs().empty());
        EXPECT_EQ(layout.Shortened(), name == longName);
        // Every glyph drawn lies inside the label, the last one the ellipsis where the name is cut.
        const float width = label->GetRectTransform()->GetRect().width * label->PixelScale();
        for (const TextLayout::PlacedGlyph& g : layout.Glyphs()) {
            // Half a pixel of slack on either side allows for rounding of the glyph positions.
            EXPECT_GE(g.x, -0.5f);
            EXPECT_LE(g.x + g.glyph->width, width + 0.5f);
        }
        // The ellipsis is looked up through the label's own font face, because the font that
        // supplies it depends on the face. The glyphs are compared by address, which works only
        // while the font hands out the same object for the same index and pixel size.
        const FontLibrary::Resolved dots = FontLibrary::Get().Resolve(label->m_FontFace, U'\u2026');
        ASSERT_TRUE(dots.font);
        EXPECT_EQ(layout.Glyphs().back().glyph == &dots.font->Glyph(dots.glyphIndex, label->PixelSize()),
                  name == longName);
        EXPECT_EQ(button->GetComponent<Tooltip>()->m_Text, name);
        browser->OnClickButtonFile(button);
        EXPECT_EQ(tapped.back(), name);
    }
    // Proves that the loop did check two buttons and did not skip them as hidden.
    EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(FileBrowsing, ThumbnailsFillTheShownButtonsOneAFrameAndStopWhenHidden) {
    // Twelve designs make a full page of ten and a second page of two, d10 and d11.
    AddDesigns(12);
    ThumbnailQueue* queue = ThumbnailQueue::Of(m_editor.editBlockManager);
    // Show is not used here because it runs a frame, and a frame would already draw a picture
    // before the full queue could be counted.
    panel->SetActive(true);
    // Every button starts with the default picture and the page's ten are asked for.
    for (SceneObject* button : browser->m_ButtonFile->Children())
        EXPECT_EQ(button->FindChild("RawImage")->GetComponent<RawImage>()->GetTexture(), browser->m_DefaultTexture);
    EXPECT_EQ(queue->Pending(), 10u);
    Run("frames 4\n");
    int drawn = 0;
    for (SceneObject* button : browser->m_ButtonFile->Children())
        if (button->FindChild("RawImage")->GetComponent<RawImage>()->GetTexture() != browser->m_DefaultTexture) ++drawn;
    EXPECT_EQ(drawn, 4);  // one a frame
    // Paging redraws: the old page's pictures still waiting are dropped, the new page's two asked for
    // behind the one being drawn (which its button, showing another name now, will not take).
    browser->OnClickButtonPage(1);
    EXPECT_EQ(queue->Pending(), 3u);
    // Hiding happens with three pictures still pending, so the queue must drop them: at one a
    // frame, two frames could not draw them all.
    panel->SetActive(false);
    Run("frames 2\n");
    EXPECT_EQ(queue->Pending(), 0u);
    // An empty queue is not enough: the camera must be switched off too.
    EXPECT_FALSE(m_editor.editBlockManager->GetComponent<EditBlockManager>()->m_VirtualCamera->GetComponent<Camera>()->IsEnabled());
}

// A design over the preview's budget is not built for its picture: its button says "too large to
// preview" at once, the others are drawn one a frame as ever, and the log has nothing to say.
TEST_F(FileBrowsing, ADesignTooLargeToPreviewSaysSoWithoutBeingBuilt) {
    AddDesign("a small");
    std::vector<DesignFile::Block> many;
    for (size_t i = 0; i <= EditBlockManager::kPreviewLimits.maxBlocks; ++i)
        many.push_back({"block_cube", {static_cast<float>(i % 100) + 0.5f, 0.5f, static_cast<float>(i / 100) + 0.5f}, {0, 0, 0}});
    std::string error;
    ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), "b many blocks", many, error)) << error;
    std::ofstream(m_data.File("c many bytes.bq")) << std::string(EditBlockManager::kPreviewLimits.maxBytes + 1, ' ');
    LogCapture log;
    panel->SetActive(true);
    Run("frames 1\n");
    SceneObject* const* buttons = browser->m_ButtonFile->Children().data();
    const auto note = [&](int i) { return buttons[i]->FindChild("TooLarge"); };
    const auto picture = [&](int i) { return buttons[i]->FindChild("RawImage"); };
    EXPECT_NE(picture(0)->GetComponent<RawImage>()->GetTexture(), browser->m_DefaultTexture) << "drawn in the first frame";
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(note(i)->ActiveSelf());
        EXPECT_EQ(note(i)->GetComponent<Text>()->GetText(), "too large to preview");
        EXPECT_FALSE(picture(i)->ActiveSelf());
    }
    EXPECT_FALSE(note(0)->ActiveSelf());
    EXPECT_EQ(ThumbnailQueue::Of(m_editor.editBlockManager)->Pending(), 0u) << "the large ones cost no frame";
    EXPECT_FALSE(log.Contains("XML Load Error")) << "nothing is wrong with them";
    // A redraw of the page starts over: the notes go until the answer comes again.
    browser->UpdatePanel();
    EXPECT_TRUE(picture(1)->ActiveSelf());
}
