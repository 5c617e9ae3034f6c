// The palette's stored form.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "palette/EditBlockList.h"



// ---------------------------------------------------------------------------------------------
// The stored form.

TEST(PaletteStoredForm, AnglesReadBackToTheSameFloatsFromTheirShortestDigits) {
    const float angles[] = {0.1f, 1e-5f, 359.999f, -0.0f, 1.0f / 3.0f, 123456789.0f, 1e-45f, 3.4e38f, 90.0f};
    EditBlockList list;
    for (float a : angles) list.editBlocks.push_back({"block_cube", {a, -a, 270.0f}});
    const std::string text = list.ToJson();
    EXPECT_NE(text.find(R"({"x":0.1,"y":-0.1,"z":270.0})"), std::string::npos) << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
    EditBlockList back;
    std::string error;
    ASSERT_TRUE(EditBlockList::FromJson(text, back, error)) << error;
    ASSERT_EQ(back.editBlocks.size(), list.editBlocks.size());
    for (size_t i = 0; i < list.editBlocks.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::bit_cast<uint32_t>(back.editBlocks[i].rotation[axis]),
                      std::bit_cast<uint32_t>(list.editBlocks[i].rotation[axis]))
                << "entry " << i << " axis " << axis;
}

TEST(PaletteStoredForm, TextOfAnotherFormIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "nothing is stored"},
        {"{\"editBlocks\":[", "not JSON"},
        {"[]", "no \"editBlocks\" array"},
        {"{\"editBlocks\":{}}", "no \"editBlocks\" array"},
        {"{\"editBlocks\":[7]}", "entry 0: no text \"id\""},
        {R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0,"y":0,"z":0}},{"id":4}]})", "entry 1: no text \"id\""},
        {R"({"editBlocks":[{"id":"block_cube"}]})", "entry 0: no object \"rotation\""},
        {R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0,"y":"90","z":0}}]})", "no number \"y\""},
        {R"({"editBlocks":[{"id":"block_cubic","rotation":{"x":0,"y":0,"z":0}}]})", "no block is named \"block_cubic\""},
    };
    const EditBlockList::KnownId known = [](const std::string& id) { return id == "block_cube"; };
    for (const Case& c : cases) {
        EditBlockList list{{{"kept", {1, 2, 3}}}};
        std::string error;
        EXPECT_FALSE(EditBlockList::FromJson(c.text, list, error, known)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(list.editBlocks.size(), 1u) << "a refused text leaves the list as it was";
    }
    EditBlockList list;
    std::string error;
    EXPECT_TRUE(EditBlockList::FromJson(
        R"({"v":2,"editBlocks":[{"extra":[],"rotation":{"z":3,"w":9,"y":2,"x":1},"id":"block_cube"}]})", list, error,
        known))
        << "keys beyond the form, in any order: " << error;
    EXPECT_EQ(list.editBlocks.at(0), (EditBlock{"block_cube", {1, 2, 3}}));
}

