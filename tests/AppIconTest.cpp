// The app's icon: one picture for the window and for the icon files the build installs.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/EditorHost.h"
#include "platform/io/Files.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "tests/TestSupport.h"

using namespace platform;

TEST(AppIcon, IsABlockPictureOnATileWithTransparentCornersAtEverySize) {
    for (int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const Image icon = AppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.At(0, 0)[3], 0) << "the corner outside the rounded tile";
        EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0);
        EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255) << "the middle is covered";
        // Colours of their own, not a blank tile: the blocks' faces differ from the sky behind them.
        int coloured = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = icon.At(x, y);
                coloured += p[3] == 255 && std::abs(int(p[0]) - int(p[2])) > 60;
            }
        EXPECT_GT(coloured, size * size / 10);
    }
}

TEST(AppIcon, TheWindowShowsThePictureOfTheInstalledIconFiles) {
    test_support::TemporaryFolder folder;
    CommandLine options;
    options.headless = true;
    options.frames = 0;
    options.dataDir = folder.Path().string();
    Image shown;
    bool opened = false;
    EditorHost::Run(options, [&](Scene&) {
        opened = Display::Current() != nullptr;
        if (opened) shown = Display::Current()->Icon();
    });
    SKIP_OR_FAIL_UNLESS(opened, "headless OpenGL ES display");
    ASSERT_EQ(shown.width, EditorHost::kIconSize);
    EXPECT_EQ(shown.rgba, AppIcon(EditorHost::kIconSize).rgba);

    // The build draws the installed icons with the same code (tessarel-icon), next to the program.
    const std::filesystem::path file = std::filesystem::path(TESSAREL_BINARY).parent_path() / "icons" / "64x64" / "tessarel.png";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Files::ReadAllBytes(file.string(), bytes)) << file;
    Image installed;
    ASSERT_TRUE(DecodePng(bytes, installed));
    EXPECT_EQ(installed.rgba, shown.rgba);
}
