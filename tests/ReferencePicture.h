#pragma once
// Screenshots compared with reference pictures kept in tests/data. TESSAREL_UPDATE_REFERENCE=1 writes
// the references instead of comparing (the test then skips); every comparison also writes the
// picture it got next to the system's temporary files, so a failure can be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"

namespace test_support {

struct PictureDifference {
    int differingPixels = 0;  // pixels whose worst channel differs by more than 32
    int changedPixels = 0;    // pixels that differ at all
    int thickChangedAreas = 0;  // 3 x 3 squares of pixels that all changed
    double meanDifference = 0;
};

inline PictureDifference ComparePictures(const platform::Image& a, const platform::Image& b) {
    PictureDifference d;
    double total = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(static_cast<int>(a.At(x, y)[c]) - static_cast<int>(b.At(x, y)[c]));
                worst = std::max(worst, diff);
                total += diff;
            }
            if (worst > 32) ++d.differingPixels;
            if (worst > 0) ++d.changedPixels;
        }
    }
    d.meanDifference = total / (3.0 * std::max(1, a.width * a.height));
    auto changed = [&](int x, int y) { return std::memcmp(a.At(x, y), b.At(x, y), 3) != 0; };
    for (int y = 0; y + 2 < a.height; ++y)
        for (int x = 0; x + 2 < a.width; ++x) {
            bool all = true;
            for (int dy = 0; dy < 3 && all; ++dy)
                for (int dx = 0; dx < 3 && all; ++dx) all = changed(x + dx, y + dy);
            if (all) ++d.thickChangedAreas;
        }
    return d;
}

// Rasterisers may differ in the last bit of an edge; a changed look changes many pixels a lot.
inline void ExpectWithinReferenceTolerance(const PictureDifference& d, const platform::Image& shot,
                                           const std::string& what) {
    EXPECT_LE(d.differingPixels, shot.width * shot.height / 500) << what;
    EXPECT_LT(d.meanDifference, 1.0) << what;
}

// Identical: every pixel. IdenticalButDepthTies: every pixel but those where two surfaces reach the
// same depth within the depth buffer's precision: the seams where faces meet (a side face between
// two cubes touches the tops along the line between them) and the corners where four cubes meet.
// Which surface shows there follows the order in which they are drawn, and a hidden face left out
// shows there no more. Such pixels form points and lines at most two pixels wide; a face more or
// less, or another shade, changes whole areas. WithinTolerance: as the UI screenshot allows, for
// pictures whose meshes changed on purpose.
enum class Match { Identical, IdenticalButDepthTies, WithinTolerance };

// Compares `shot` with tests/data/<name>.png as `match` asks.
inline void ExpectReferencePicture(const platform::Image& shot, const std::string& name, Match match) {
    const std::string reference = std::string(TESSAREL_TEST_DATA) + "/" + name + ".png";
    const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    platform::Files::WriteAllBytes(actual, platform::EncodePng(shot));
    if (std::getenv("TESSAREL_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(TESSAREL_TEST_DATA);
        ASSERT_TRUE(platform::Files::WriteAllBytes(reference, platform::EncodePng(shot)));
        GTEST_SKIP() << "reference picture written to " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in) << "no reference picture " << reference << " (TESSAREL_UPDATE_REFERENCE=1 writes it)";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::Image expected;
    ASSERT_TRUE(platform::DecodePng(bytes, expected));
    ASSERT_EQ(expected.width, shot.width);
    ASSERT_EQ(expected.height, shot.height);
    const PictureDifference d = ComparePictures(shot, expected);
    if (match == Match::Identical) {
        EXPECT_EQ(d.changedPixels, 0) << name << ": see " << actual;
    } else if (match == Match::IdenticalButDepthTies) {
        EXPECT_EQ(d.thickChangedAreas, 0) << name << ": a whole area changed; see " << actual;
        EXPECT_LE(d.changedPixels, shot.width * shot.height / 200) << name << ": see " << actual;
    } else {
        ExpectWithinReferenceTolerance(d, shot, name + ": see " + actual);
    }
}

}  // namespace test_support
