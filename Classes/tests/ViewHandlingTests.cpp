// The screen record and the screen manager's requests, the root controller for a requested
// orientation, the main view's layout flag and the status bar the view controllers ask for.
#include "Classes/Orientation.h"
#include "Classes/SplashScreen.h"
#include "Classes/UI/ViewHandling.h"

#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// GetScreenRecord() hands out one record shared by the whole process, so the fixture resets it on
// both sides: no test starts with an orientation or request left by another, and none leaves its
// own behind.
class ScreenTest : public ::testing::Test {
public:
    void SetUp() override { ResetScreenRecord(); }
    void TearDown() override { ResetScreenRecord(); }
};

TEST_F(ScreenTest, RequestsTakeTheShapeOfTheOrientation) {
    struct Case {
        int requestedOrientation, currentOrientation, w, h, storedW, storedH;
    };
    // Codes 1 and 2 store the request upright, 3 lays it on its side, and 5 follows the current
    // orientation: 768x1024 with current 3 becomes 1024x768, while 1024x768 with current 1 becomes
    // 768x1024. A size that already has the wanted shape is stored as given, a zero width
    // included.
    const Case cases[] = {{1, 1, 1024, 768, 768, 1024}, {3, 1, 768, 1024, 1024, 768},
                          {5, 3, 768, 1024, 1024, 768}, {5, 1, 1024, 768, 768, 1024},
                          {2, 1, 640, 960, 640, 960},   {1, 1, 0, 768, 0, 768}};
    for (const Case& c : cases) {
        ResetScreenRecord();
        GetScreenRecord().requestedOrientation = c.requestedOrientation;
        GetScreenRecord().currentOrientation = c.currentOrientation;
        GetScreenManagerIPhone().RequestResolution(c.w, c.h, true, 60);
        EXPECT_EQ(GetScreenRecord().requestedWidth, c.storedW) << c.w << "x" << c.h;
        EXPECT_EQ(GetScreenRecord().requestedHeight, c.storedH) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenTest, ScreenSizeCorrectsTheOrientationAndFollowsTheRequest) {
    // The shape of the size decides, and the code passed with it counts only while the two agree:
    // 750x1334 with code 4 ends as orientation 1.
    OndraUpdateScreenSize(750, 1334, 1);
    EXPECT_EQ(GetScreenRecord().currentOrientation, 1);
    EXPECT_EQ(GetScreenManagerIPhone().GetWidth(), 750);
    OndraUpdateScreenSize(1334, 750, 1); // a portrait code with a landscape size
    EXPECT_EQ(GetScreenRecord().currentOrientation, 3);
    OndraUpdateScreenSize(750, 1334, 4);
    EXPECT_EQ(GetScreenRecord().currentOrientation, 1);

    // The request is made while the screen is upright, and the test feeds the screen size once
    // more before it reads the rendering resolution.
    GetScreenManagerIPhone().RequestResolution(640, 1136, true, 60);
    OndraUpdateScreenSize(750, 1334, 1);
    int w = 0, h = 0;
    OndraGetRenderingResolution(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 1136);
    OndraUpdateScreenSize(1334, 750, 3); // turned: the request turns with it
    EXPECT_EQ(GetScreenManagerIPhone().GetWidth(), 1136);
    EXPECT_EQ(GetScreenManagerIPhone().GetHeight(), 640);
    GetScreenManagerIPhone().RequestResolution(0, 0, true, 60); // cleared
    OndraUpdateScreenSize(1334, 750, 3);
    OndraGetRenderingResolution(w, h);
    EXPECT_EQ(w, 1334);
    // The system resolution is the screen's own size and is read apart from the rendering one,
    // which a request can replace.
    OndraGetSystemResolution(w, h);
    EXPECT_EQ(h, 750);
}

TEST_F(ScreenTest, RootControllers) {
    struct Case {
        int requested;
        bool atLeast80;
        RootController controller;
        int mask;
    };
    // Each mask is 1 shifted left by the orientation code, so code 3 gives 8; 30 is 2 + 4 + 8 +
    // 16, all four orientations together. Code 3 without atLeast80 gets the autorotating
    // controller and yet the mask 8 alone.
    const Case cases[] = {{1, true, RootController::kPortraitOnly, 2},
                          {2, true, RootController::kPortraitUpsideDownOnly, 4},
                          {3, true, RootController::kLandscapeLeftOnly, 8},
                          {4, true, RootController::kLandscapeRightOnly, 16},
                          {3, false, RootController::kAutorotating, 8},
                          {5, true, RootController::kAutorotating, 30}};
    for (const Case& c : cases) {
        // The record is filled before the mask is asked for: kAutorotating appears with both 8 and
        // 30, so the controller by itself does not settle the answer.
        GetScreenRecord().requestedOrientation = c.requested;
        const RootController controller = RootControllerFor(c.requested, c.atLeast80);
        EXPECT_EQ(controller, c.controller) << c.requested;
        EXPECT_EQ(SupportedInterfaceOrientations(controller), c.mask) << c.requested;
    }
    EngineLogCapture log;
    // A code outside the table falls back to the portrait controller and leaves a message in the
    // log.
    EXPECT_EQ(RootControllerFor(9, true), RootController::kPortraitOnly);
    ASSERT_FALSE(log.Console().empty());
}

TEST_F(ScreenTest, LayingOutTheSameSizeAgainRecreatesNothing) {
    OndraView view;
    // Sizes are given in points and recorded in pixels: 375 at scale 2 is 750, and 667 after the
    // turn is 1334.
    view.Init(375.0f, 667.0f, 2.0f);
    EXPECT_EQ(GetScreenRecord().systemWidth, 750);
    view.LayoutSubviews(375.0f, 667.0f);
    EXPECT_FALSE(view.RecreateView());
    view.LayoutSubviews(667.0f, 375.0f);
    EXPECT_TRUE(view.RecreateView());
    EXPECT_EQ(GetScreenRecord().systemWidth, 1334);
    // The flag raised by the new size stays up until it is cleared here.
    view.ClearRecreateView();
    EXPECT_FALSE(view.RecreateView());
}

TEST_F(ScreenTest, SleepTimeoutAndTheForbiddenOrientationCall) {
    GetScreenManagerIPhone().SetSleepTimeout(-1);
    EXPECT_EQ(GetScreenManagerIPhone().GetSleepTimeout(), -1);
    // The timeout read back need not be the one set: 30 comes back as 15, whereas -1 comes back
    // unchanged.
    GetScreenManagerIPhone().SetSleepTimeout(30);
    EXPECT_EQ(GetScreenManagerIPhone().GetSleepTimeout(), 15);
    EngineLogCapture log;
    GetScreenRecord().currentOrientation = 1;
    GetScreenManagerIPhone().SetScreenOrientation(3);
    EXPECT_EQ(GetScreenManagerIPhone().GetScreenOrientation(), 1);
    // The count is asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(log.Console().size(), 1u);
    EXPECT_EQ(log.Console()[0].text, "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

TEST(StatusBar, FromTheBundleInformation) {
    struct Case {
        std::optional<bool> hidden;
        const char* style;
        bool expectHidden;
        int expectStyle;
    };
    const Case cases[] = {
        {std::nullopt, "", true, 0},
        {false, "UIStatusBarStyleDefault", false, 0},
        {true, "UIStatusBarStyleBlackOpaque", true, 1},
        {false, "UIStatusBarStyleBlackTranslucent", false, 1},
        {std::nullopt, "UIStatusBarStyleLightContent", true, 0},
    };
    for (const Case& c : cases) {
        const StatusBarAppearance appearance = StatusBarAppearanceFor(c.hidden, c.style);
        EXPECT_EQ(appearance.hidden, c.expectHidden) << c.style;
        EXPECT_EQ(appearance.style, c.expectStyle) << c.style;
    }
}

// The controllers read the bundle once: a later change of it changes nothing.
TEST(StatusBar, ReadOnceForTheProcess) {
    // The bundle information is shared by the process, so it is saved here and put back at the end
    // for the tests that follow.
    const BundleInfo saved = GetBundleInfo();
    GetBundleInfo().statusBarHidden = false;
    GetBundleInfo().statusBarStyle = "UIStatusBarStyleBlackOpaque";
    const bool hidden = PrefersStatusBarHidden();
    const int style = PreferredStatusBarStyle();
    GetBundleInfo().statusBarHidden = !hidden;
    // The replacement is chosen to differ from what was read: had the style been read again, a 1
    // would now turn into 0 and a 0 into 1. An earlier test may already have caused the single
    // reading, so the values are compared with themselves and not with fixed ones.
    GetBundleInfo().statusBarStyle = style == 1 ? "" : "UIStatusBarStyleBlackOpaque";
    EXPECT_EQ(PrefersStatusBarHidden(), hidden);
    EXPECT_EQ(PreferredStatusBarStyle(), style);
    GetBundleInfo() = saved;
}

} // namespace
