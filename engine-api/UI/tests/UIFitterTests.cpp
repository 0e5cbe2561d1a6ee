// Fitters and the canvas scaler: a content size fitter takes the preferred or min size of its
// object (a layout group's too) and leaves an unconstrained axis alone; the aspect ratio fitter
// derives a side or fits into and covers its parent; the scaler's match modes, physical size
// with and without a reported density, world-space canvases, nested canvases and disabling.
#include "UIDrawingTest.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Player/PlayerSeams.h"
#include "UI/Canvas.h"
#include "seams/ServiceSlot.h"

#include "engine-api/UI/AspectRatioFitter.h"
#include "engine-api/UI/CanvasScaler.h"
#include "engine-api/UI/ContentSizeFitter.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/LayoutGroup.h"

#include <cmath>
#include <memory>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::UI::AspectRatioFitter;
using OndraEngine::UI::CanvasScaler;
using OndraEngine::UI::ContentSizeFitter;
using OndraEngine::UI::LayoutElement;

// Tests components that set sizes and scales, reading back the rect of an object or the scale
// factor of the canvas. Screen size and density come from two replaceable services whose fields a
// test changes before the next update. The paths differ: a content size fitter acts when the
// layout is rebuilt, an aspect ratio fitter as soon as its mode is set, and the scaler in its
// Update, called directly or by a frame.
class SizedScreen : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return width; }
    int GetScreenHeight() override { return height; }
    // Against a reference of 800 by 600 this is twice the width and the same height, so matching
    // by width and by height give different scales, 2 and 1.
    int width = 1600;
    int height = 600;
};

class DensityScreen : public NullScriptScreenManager {
public:
    float GetDPI() override { return dpi; }
    // Zero means that no density is reported, which sends the scaler to its fallback.
    float dpi = 0.0f;
};

class UIFitterTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        screenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), screen);
        densityInstall = std::make_unique<ScopedServiceInstall<ScriptScreenManager>>(
            ScriptScreenManagerSlot(), density);
    }
    // The objects are destroyed first, while the replaced services still answer; then the services
    // are taken out in the reverse order of installing.
    void TearDown() override {
        UIDrawingTest::TearDown();
        densityInstall.reset();
        screenInstall.reset();
    }
    // Gives null for an object with a plain transform, and SizeOf uses the result unchecked, so
    // pass only objects that have a rect transform.
    static Ref<RectTransform> RectOf(GameObject* go) {
        return OndraEngine::As<RectTransform>(go->get_transform().Get());
    }
    static Vector2 SizeOf(GameObject* go) {
        const OndraEngine::Rect r = RectOf(go)->get_rect();
        return Vector2(r.width(), r.height());
    }
    // Sets the mode on the native canvas behind the script object; the leading colons pick the
    // native class over the script one.
    void SetRenderMode(OndraEngine::Canvas* c, int mode) {
        static_cast<::Canvas*>(GetScriptingObjectCachedPtr(c))->SetRenderMode(mode);
    }
    // Marking only queues the rebuild; the canvas update that follows carries it out at once, so
    // sizes can be read right after the call.
    void Layout(GameObject* go) {
        OndraEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(RectOf(go).Get());
        OndraEngine::Canvas::ForceUpdateCanvases();
    }
    // Both services are declared before the installs that refer to them, so they are also
    // destroyed after them.
    SizedScreen screen;
    DensityScreen density;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> screenInstall;
    std::unique_ptr<ScopedServiceInstall<ScriptScreenManager>> densityInstall;
};

TEST_F(UIFitterTest, ContentSizeFitterTakesPreferredOrMinSize) {
    Ref<GameObject> go = Child(root.Get(), "fitted", 10.0f, 33.0f);
    auto element = go->AddComponent<LayoutElement>();
    element->set_minWidth(30.0f);
    element->set_preferredWidth(120.0f);
    // Below the starting height of 33, so the first check would notice if the minimum were applied
    // to an axis without a fit mode.
    element->set_minHeight(12.0f);
    auto fitter = go->AddComponent<ContentSizeFitter>();
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Layout(go.Get());
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).x, 120.0f);
    // Unconstrained: the height is left as it was.
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).y, 33.0f);

    fitter->set_horizontalFit(ContentSizeFitter::FitMode::MinSize);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
    // No explicit mark this time: changing the fit modes has to queue the rebuild by itself.
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).x, 30.0f);
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).y, 12.0f);
}

TEST_F(UIFitterTest, ContentSizeFitterWrapsItsLayoutGroup) {
    Ref<GameObject> panel = Child(root.Get(), "panel", 10.0f, 10.0f);
    auto group = panel->AddComponent<OndraEngine::UI::HorizontalLayoutGroup>();
    auto padding = ferrox::New<OndraEngine::RectOffset>();
    padding->Ctor(10, 10, 0, 0);
    group->set_padding(padding.Get());
    group->set_spacing(5.0f);
    // Without forced expansion the children keep to their preferred width instead of sharing out
    // spare room.
    group->set_childForceExpandWidth(false);
    auto fitter = panel->AddComponent<ContentSizeFitter>();
    // The preferred width to expect is the padding 10 + 10, two children of 50 and one gap of 5,
    // which makes 125.
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Ref<GameObject> items[2];
    for (auto& item : items) {
        item = Child(RectOf(panel.Get()).Get(), "item", 10.0f, 10.0f);
        item->AddComponent<LayoutElement>()->set_preferredWidth(50.0f);
    }
    Layout(panel.Get());
    // The fitter sizes the panel before the group places the children inside it.
    EXPECT_FLOAT_EQ(SizeOf(panel.Get()).x, 125.0f);
    // Up from 10 to the preferred 50, so the group placed its children with the fitted width and
    // not with the panel's first 10.
    EXPECT_FLOAT_EQ(SizeOf(items[1].Get()).x, 50.0f);
}

// The ratio is width divided by height. Width and height are the expected result for a 300 by 100
// object in a 400 by 200 parent.
struct AspectCase {
    const char* name;
    AspectRatioFitter::AspectMode mode;
    float ratio;
    float width, height;
};

TEST_F(UIFitterTest, AspectRatioFitterDerivesFitsAndCovers) {
    using M = AspectRatioFitter::AspectMode;
    // At ratio 2, width 300 gives height 150, and height 100 gives width 200. At ratio 1, the
    // largest square inside 400 by 200 has side 200 and the smallest that covers it 400. At ratio
    // 4 the parent's width is the limit: 400 / 4 = 100. With no mode the object keeps 300 by 100.
    const AspectCase cases[] = {
        {"width controls height", M::WidthControlsHeight, 2.0f, 300.0f, 150.0f},
        {"height controls width", M::HeightControlsWidth, 2.0f, 200.0f, 100.0f},
        {"fit in parent", M::FitInParent, 1.0f, 200.0f, 200.0f},
        {"envelope parent", M::EnvelopeParent, 1.0f, 400.0f, 400.0f},
        {"fit in parent, wide", M::FitInParent, 4.0f, 400.0f, 100.0f},
        {"none", M::None, 2.0f, 300.0f, 100.0f},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, since the fitter overwrites the size that the next case would
        // start from.
        Ref<GameObject> parent = Child(root.Get(), "parent", 400.0f, 200.0f);
        Ref<GameObject> go = Child(RectOf(parent.Get()).Get(), "fitted", 300.0f, 100.0f);
        auto fitter = go->AddComponent<AspectRatioFitter>();
        EXPECT_FLOAT_EQ(fitter->get_aspectRatio(), 1.0f);
        fitter->set_aspectRatio(c.ratio);
        // The change applies at once, without a layout stage.
        fitter->set_aspectMode(c.mode);
        EXPECT_NEAR(SizeOf(go.Get()).x, c.width, 1e-3);
        EXPECT_NEAR(SizeOf(go.Get()).y, c.height, 1e-3);
    }
}

TEST_F(UIFitterTest, AspectRatioFitterUnderAPlainTransformSeesNoParentSize) {
    Ref<GameObject> plain = GameObject::New(S("plain").Get());
    // Not made through Child, so it has to be entered by hand for TearDown to destroy it.
    made.push_back(plain);
    Ref<GameObject> go = Child(plain->get_transform().Get(), "fitted", 300.0f, 100.0f);
    auto fitter = go->AddComponent<AspectRatioFitter>();
    EXPECT_EQ(fitter->GetParentSize(), Vector2(0.0f, 0.0f));
    // Covering a parent of size zero takes no size, so the object shrinks from 300 by 100 to
    // nothing; it does not keep its old size.
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).x, 0.0f);
    EXPECT_FLOAT_EQ(SizeOf(go.Get()).y, 0.0f);
}

struct ScaleCase {
    const char* name;
    int screenWidth, screenHeight;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float scale;
};

TEST_F(UIFitterTest, ScalerMatchesScreenToReferenceResolution) {
    using M = CanvasScaler::ScreenMatchMode;
    // At 1600 by 600 the ratios to the reference are 2 for width and 1 for height. Expand takes
    // the smaller and shrink the larger. A match value blends them geometrically: halfway is the
    // square root of 2 * 1, about 1.414, not the average 1.5. A value of 7 is clamped to 1, which
    // is height alone. At the reference size both ratios are 1, so every mode gives 1.
    const ScaleCase cases[] = {
        {"match width", 1600, 600, M::MatchWidthOrHeight, 0.0f, 2.0f},
        {"match height", 1600, 600, M::MatchWidthOrHeight, 1.0f, 1.0f},
        {"match halfway", 1600, 600, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {"match clamped", 1600, 600, M::MatchWidthOrHeight, 7.0f, 1.0f},
        {"expand", 1600, 600, M::Expand, 0.0f, 1.0f},
        {"shrink", 1600, 600, M::Shrink, 0.0f, 2.0f},
        {"reference, match", 800, 600, M::MatchWidthOrHeight, 0.3f, 1.0f},
        {"reference, expand", 800, 600, M::Expand, 0.0f, 1.0f},
        {"reference, shrink", 800, 600, M::Shrink, 0.0f, 1.0f},
    };
    SetRenderMode(canvas.Get(), ::Canvas::kScreenSpaceOverlay);
    auto scaler = rootObject->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Differs from the neutral 100, so the checks show that it is handed to the canvas, and
    // unscaled in this mode.
    scaler->set_referencePixelsPerUnit(64.0f);
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.width = c.screenWidth;
        screen.height = c.screenHeight;
        scaler->set_screenMatchMode(c.match);
        scaler->set_matchWidthOrHeight(c.matchWidthOrHeight);
        scaler->Update();
        EXPECT_NEAR(canvas->get_scaleFactor(), c.scale, 1e-4);
        EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 64.0f);
    }
    // The player loop runs the scaler's update every frame.
    screen.width = 1600;
    // The last case left the canvas at scale 1 on an 800 wide screen. With 1600 by 600 again,
    // shrink gives 2, but only if the frame really ran the update.
    scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    Frame();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 2.0f);
    // Disabling hands the canvas the neutral values.
    scaler->set_enabled(false);
    // Both values differ from what the canvas held just before, 2 and 64, so the reset is visible.
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f);
}

TEST_F(UIFitterTest, ScalerPhysicalSizeWorldSpaceAndNestedCanvases) {
    SetRenderMode(canvas.Get(), ::Canvas::kScreenSpaceOverlay);
    auto scaler = rootObject->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    // No density reported: the fallback 96 against 72 points per inch.
    scaler->Update();
    EXPECT_NEAR(canvas->get_scaleFactor(), 96.0f / 72.0f, 1e-4);
    // The scale rises by 96 / 72 while the pixels per unit take the inverse: 100 * 72 / 96 = 75.
    EXPECT_NEAR(canvas->get_referencePixelsPerUnit(), 75.0f, 1e-4);
    density.dpi = 254.0f;
    scaler->set_physicalUnit(CanvasScaler::Unit::Millimeters);
    scaler->Update();
    // An inch is 25.4 millimetres, so 254 dots per inch are 10 pixels per millimetre.
    EXPECT_NEAR(canvas->get_scaleFactor(), 10.0f, 1e-4);
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->set_scaleFactor(3.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 3.0f);
    // Back from the density-dependent value to the plain 100, as this mode does not convert it.
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f);

    // World space: the dynamic pixels per unit whatever the mode.
    SetRenderMode(canvas.Get(), ::Canvas::kWorldSpace);
    // The mode is still constant pixel size with factor 3, so a result of 4 shows that world space
    // ignores both.
    scaler->set_dynamicPixelsPerUnit(4.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 4.0f);

    // A scaler on a nested canvas never changes it.
    Ref<GameObject> inner = Child(root.Get(), "inner");
    auto nested = inner->AddComponent<OndraEngine::Canvas>();
    // If the inner canvas counted as a root, the scaler would be entitled to change it and the
    // check below would mean nothing.
    ASSERT_FALSE(nested->get_isRootCanvas());
    // Read before the scaler is added, so that a change made on adding it would be caught as well.
    const float before = nested->get_scaleFactor();
    auto innerScaler = inner->AddComponent<CanvasScaler>();
    innerScaler->set_scaleFactor(5.0f);
    innerScaler->Update();
    EXPECT_FLOAT_EQ(nested->get_scaleFactor(), before);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
