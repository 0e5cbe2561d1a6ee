// A targeted tap's pixel read from the record of the drawn widgets: a button's face before a
// widget, the last drawn of several, a path's whole last parts only, the lower edge's middle.
#include "Classes/HeadlessTapTarget.h"

#include <gtest/gtest.h>

#include <string>

namespace TARNWICK_TEST_UNIT {
namespace {

const std::string kRecord =
    "screen\t1334\t750\n"
    "panel\t0\tUISceneLayout(Clone)/UI2D/Home\t0\t3000\t1\t-\n"
    "widget\t1\tUISprite\tUISceneLayout(Clone)/UI2D/Home/Tile/Button\t100 200 300 260\t-\t-\t1.00\n"
    "widget\t2\tUISprite\tUISceneLayout(Clone)/UI2D/Tutorial/Arrow/arrowSprite\t500 100 540 "
    "180\t-\t-\t1.00\n"
    "widget\t3\tUISprite\tUISceneLayout(Clone)/UI2D/Home/Other/TileButton\t0 0 10 10\t-\t-\t1.00\n"
    "button\tUISceneLayout(Clone)/UI2D/Home/Tile/Button\tUISceneLayout(Clone)/UI2D/Home/Tile/"
    "Button\t110 210 290 250\tMissions\t-\n"
    "button\tUISceneLayout(Clone)/UI2D/Dialog/Ok\tUISceneLayout(Clone)/UI2D/Dialog/Ok\t600 600 "
    "700 640\tOk\t-\n"
    "button\tUISceneLayout(Clone)/UI2D/Dialog2/Ok\tUISceneLayout(Clone)/UI2D/Dialog2/Ok\t800 600 "
    "900 640\tOk\t-\n";

TEST(HeadlessTapTarget, ReadsThePlaceOfTheNamedWidget) {
    const struct {
        const char* suffix;
        bool tip;
        bool found;
        int x, y;
    } cases[] = {
        {"Tile/Button", false, true, 200, 230}, // the button's face, not its widget's box
        {"Ok", false, true, 850, 620},          // the last of two
        {"Dialog/Ok", false, true, 650, 620},   // a longer suffix picks one
        {"arrowSprite", true, true, 520, 179},  // the lower edge's middle
        {"Arrow/arrowSprite", false, true, 520, 140},
        {"Button", false, true, 200, 230}, // ".../TileButton" is not ".../Button"
        {"ileButton", false, false, 0, 0}, // a part of a name is no match
        {"Missing", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const TapPoint point = FindTapTarget(kRecord, c.suffix, c.tip);
        EXPECT_EQ(point.found, c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

TEST(HeadlessTapTarget, ABrokenLineIsSkipped) {
    const std::string record = "button\tA/B\tA/B\tnot a box\tOk\t-\n"
                               "widget\t1\tUISprite\tA/B\t10 20 30 40\t-\t-\t1.00\n"
                               "button\tA/C\n";
    const TapPoint point = FindTapTarget(record, "B", false);
    ASSERT_TRUE(point.found);
    EXPECT_EQ(point.x, 20);
    EXPECT_EQ(point.y, 30);
    EXPECT_FALSE(FindTapTarget(record, "C", false).found);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
