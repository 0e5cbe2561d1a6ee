// Script-side controls against pointer sequences: boxes, buttons, the repeat button, sliders,
// scrollers and the window delegate.
#include "IMGUITest.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "IMGUI/GUIStyle.h"
#include "Textures/Texture2D.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

namespace {
using Style = OndraEngine::GUIStyle;

// Feeds script-side controls one event at a time and checks the value each call returns, the
// event's type afterwards and what was drawn. Time comes from a settable counter, so the delays of
// repeating controls are tested without waiting. The controls keep their hot control, trough side
// and scroller ID in shared state between calls. The steps inside a test therefore depend on their
// order, and a sequence normally ends with a release or an explicit reset.
std::int64_t g_Now = 0;
std::int64_t FakeNow() {
    return g_Now;
}
// One millisecond is 10000 clock units, so a unit is 100 nanoseconds; 250 * kMs is 2,500,000
// units.
constexpr std::int64_t kMs = 10000;

// Sets the width directly on the native style behind the script object. Passing 0 gives a thumb
// without a fixed width, as the paging test needs.
ferrox::Ref<Style> Thumb(float fixedWidth) {
    auto style = Style::New();
    static_cast<::GUIStyle*>(style->m_Ptr)->m_FixedWidth = fixedWidth;
    return style;
}
} // namespace

class GUIControlTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        // Each test starts at the same nonzero time and moves the clock only by adding to g_Now,
        // so repeat timing does not depend on the machine's speed.
        g_Now = 1000000 * kMs;
        GUI::SetClock(&FakeNow);
    }
    // One slider call in an event of `type` with the pointer at x (trough at 0, 0).
    float SliderAt(int type, float x, float value, float size, float start, float end,
                   const ferrox::Ref<Style>& thumb, Rect trough = Rect(0, 0, 120, 20)) {
        // The slider keeps no value of its own: the caller passes the current value in and gets
        // the new one back. A sequence has to feed each result into the next call.
        float result = 0;
        // Pass yields an empty string when the event raised no error, which is why each helper
        // compares it with "".
        EXPECT_EQ(Pass(type, Vector2f(x, 5),
                       [&] {
                           // The ID is requested with the same hint, focus type and rectangle in
                           // each event. The slider thus gets the same ID from press to release,
                           // and a drag is recognised as belonging to the earlier press.
                           const int id =
                               GUIUtility::GetControlID(GUI::sliderHash == 0 ? 1 : GUI::sliderHash,
                                                        OndraEngine::FocusType::Passive, trough);
                           result = GUI::Slider(trough, value, size, start, end, slider.Get(),
                                                thumb.Get(), true, id);
                       }),
                  "");
        return result;
    }
    // Style of the trough; the thumb's style is passed to each call because its width differs
    // between tests.
    ferrox::Ref<Style> slider = Style::New();
};

TEST_F(GUIControlTest, HintsAreTheStringHashesOfTheirNames) {
    // Set before any control ran: a script may read them first.
    EXPECT_EQ(GUI::boxHash, 66987);
    EXPECT_EQ(GUI::repeatButtonHash, 1449353389);
    EXPECT_EQ(GUI::sliderHash, -1815780095);
    EXPECT_EQ(GUI::scrollviewHash, 66348818);
    // Calls the hash function itself, so a change to the algorithm shows up here even if the
    // stored constants stay as they are.
    EXPECT_EQ(GUIHintHash(u"button"), -1377687758);
}

TEST_F(GUIControlTest, BoxTakesAnIDInEveryEventAndDrawsOnRepaint) {
    std::vector<int32_t> ids;
    auto body = [&] {
        GUI::Box(Rect(0, 0, 50, 20), OndraEngine::GUIContent::Temp(S("box").Get()).Get(),
                 Style::New().Get());
        // Takes the ID that follows the box. If the box took one in only one of the two events,
        // later controls would get different IDs in layout and repaint, and the comparison below
        // would fail.
        ids.push_back(GUIUtility::GetControlID(1, OndraEngine::FocusType::Passive));
    };
    EXPECT_EQ(Pass(InputEvent::kLayout, body), "");
    EXPECT_TRUE(s_Renderer.texts.empty());
    EXPECT_EQ(Pass(InputEvent::kRepaint, body), "");
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(s_Renderer.texts.size(), 1u);
}

TEST_F(GUIControlTest, ButtonClicksOnReleaseInside) {
    const Rect rect(10, 10, 80, 20);
    // Starts as true, so the false expected after the press has to come from the button.
    bool clicked = true;
    auto button = [&] { clicked = GUI::Button(rect, S("Go").Get()); };
    EXPECT_EQ(Pass(InputEvent::kMouseDown, Vector2f(20, 15), button), "");
    EXPECT_FALSE(clicked);
    EXPECT_EQ(Pass(InputEvent::kMouseUp, Vector2f(20, 15), button), "");
    EXPECT_TRUE(clicked);
}

TEST_F(GUIControlTest, RepeatButtonSequence) {
    const Rect rect(0, 0, 40, 40);
    auto style = Style::New();
    // The button reports being held during repaints, not on the press: pressed at 10 it gives
    // false, then true on a repaint inside and false once the pointer is at 60, outside the
    // 40-pixel width. A release gives true only inside.
    struct Step {
        int type;
        float x;
        bool result;
    } steps[] = {{InputEvent::kMouseDown, 10, false}, {InputEvent::kRepaint, 10, true},
                 {InputEvent::kRepaint, 60, false},   {InputEvent::kMouseUp, 60, false},
                 {InputEvent::kMouseDown, 10, false}, {InputEvent::kMouseUp, 10, true}};
    for (const Step& step : steps) {
        // Starts as the opposite of the expected result, so a call that never assigned it would
        // fail the step.
        bool held = !step.result;
        EXPECT_EQ(Pass(step.type, Vector2f(step.x, 10),
                       [&] {
                           held =
                               GUI::DoRepeatButton(rect, OndraEngine::GUIContent::get_none().Get(),
                                                   style.Get(), OndraEngine::FocusType::Passive);
                       }),
                  "");
        EXPECT_EQ(held, step.result) << step.type << " at " << step.x;
    }
    // The last release has to give up the hot control, or later controls would find it taken.
    EXPECT_EQ(GUIUtility::get_hotControl(), 0);
}

TEST_F(GUIControlTest, PlainSliderJumpsToThePointerAndDrags) {
    // The thumb's centre goes to the pointer: a press at 50 puts its left edge at 50 - 10 = 40.
    // The trough leaves 120 - 20 = 100 pixels for 100 values, so that is value 40, and a drag of
    // 10 pixels adds 10.
    auto thumb = Thumb(20);
    // 120-pixel trough, thumb 20: one pixel per value unit.
    EXPECT_EQ(SliderAt(InputEvent::kMouseDown, 50, 0, 0, 0, 100, thumb), 40.0f);
    EXPECT_EQ(LastEventType(), InputEvent::kUsed);
    EXPECT_EQ(SliderAt(InputEvent::kMouseDrag, 60, 40, 0, 0, 100, thumb), 50.0f);
    EXPECT_EQ(SliderAt(InputEvent::kMouseUp, 60, 50, 0, 0, 100, thumb), 50.0f);
    EXPECT_EQ(GUIUtility::get_hotControl(), 0);
    // A release while another control is hot is left alone.
    GUIUtility::set_hotControl(999);
    // The value is returned unchanged and the event keeps its type, so the control that is hot can
    // still handle the release.
    EXPECT_EQ(SliderAt(InputEvent::kMouseUp, 60, 50, 0, 0, 100, thumb), 50.0f);
    EXPECT_EQ(LastEventType(), InputEvent::kMouseUp);
}

// A 20-pixel trough with a 20-pixel thumb leaves no pixels per value: the value stays put
// (finite) whether the press grabs the thumb or the drag does not move.
TEST_F(GUIControlTest, ATroughWithoutRoomKeepsItsValue) {
    auto thumb = Thumb(20);
    const Rect trough(0, 0, 20, 20);
    EXPECT_EQ(SliderAt(InputEvent::kMouseDown, 10, 30, 0, 0, 100, thumb, trough), 30.0f);
    // Covers a drag that stays at the press point, one to the right and one to the left. With 20 -
    // 20 = 0 pixels of travel, a division by pixels per value would not give a finite number.
    for (const float x : {10.0f, 15.0f, 2.0f})
        EXPECT_EQ(SliderAt(InputEvent::kMouseDrag, x, 30, 0, 0, 100, thumb, trough), 30.0f) << x;
    EXPECT_EQ(SliderAt(InputEvent::kMouseUp, 10, 30, 0, 0, 100, thumb, trough), 30.0f);
}

TEST_F(GUIControlTest, ANarrowThumbIsGrabbedWithinTwelvePixels) {
    // The thumb covers x 58 to 62, so the press at 55 is 3 pixels to its left. It still counts as
    // a grab: the value stays exactly 50, where a jump to the pointer would have changed it.
    auto thumb = Thumb(4);
    // Value 50 in 0..100 over 116 px: thumb at x = 58.
    EXPECT_EQ(SliderAt(InputEvent::kMouseDown, 55, 50, 0, 0, 100, thumb), 50.0f);
    EXPECT_EQ(GUIUtility::get_hotControl() != 0, true);
}

TEST_F(GUIControlTest, TroughPressesPageAndRepeat) {
    // Without a fixed width the thumb's length follows from the size of 20. A nonzero size is also
    // what makes a press in the trough page and not jump.
    auto thumb = Thumb(0);
    // Scrollbar 0..100, size 20, value 0: a press far right pages by 18.
    float value = SliderAt(InputEvent::kMouseDown, 110, 0, 20, 0, 100, thumb);
    // A page is nine tenths of the visible size: 20 * 0.9 = 18.
    EXPECT_EQ(value, 18.0f);
    EXPECT_EQ(GUI::scrollTroughSide, 1);
    // Before 250 ms nothing moves; then one page per Repaint at least 30 ms apart.
    value = SliderAt(InputEvent::kRepaint, 110, value, 20, 0, 100, thumb);
    EXPECT_EQ(value, 18.0f);
    // Moves the clock to exactly the first delay, which is already enough for a second page: 18 +
    // 18 = 36.
    g_Now += 250 * kMs;
    value = SliderAt(InputEvent::kRepaint, 110, value, 20, 0, 100, thumb);
    EXPECT_EQ(value, 36.0f);
    // The clock has not moved since the last page, so this repaint must not add another one.
    value = SliderAt(InputEvent::kRepaint, 110, value, 20, 0, 100, thumb);
    EXPECT_EQ(value, 36.0f);
    for (int i = 0; i < 10; ++i) {
        g_Now += 30 * kMs;
        value = SliderAt(InputEvent::kRepaint, 110, value, 20, 0, 100, thumb);
    }
    // Ten more pages would give 36 + 180 = 216, but the value may not pass the end less the size,
    // 100 - 20 = 80. The check is an upper bound, not an exact resting place.
    EXPECT_LE(value, 80.0f);
    // Reversed: a press after the thumb subtracts.
    GUIUtility::set_hotControl(0);
    // The range runs from 100 down to 0, so the same press on the right lowers the value by a
    // page: 80 - 18 = 62. The hot control was cleared by hand above because the earlier press was
    // never released.
    EXPECT_EQ(SliderAt(InputEvent::kMouseDown, 110, 80, 20, 100, 0, thumb), 62.0f);
}

// An empty slider ignores presses and drags; its Repaint draws the trough and a thumb at the
// trough's start, the thumb's own length long (a finite rectangle).
TEST_F(GUIControlTest, AnEmptySliderTakesNoInputAndDrawsBothStyles) {
    auto* texture = static_cast<::Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(4, 4, kTexFormatARGB32, 0);
    auto thumb = Thumb(20);
    for (const ferrox::Ref<Style>& style : {slider, thumb}) {
        ::GUIStyle& native = *static_cast<::GUIStyle*>(style->m_Ptr);
        // The same texture goes on the normal and the hover state, because the pointer lies over
        // the trough and either state could be the one drawn.
        native.m_Normal.m_Background.SetInstanceID(texture->GetInstanceID());
        native.m_Hover.m_Background.SetInstanceID(texture->GetInstanceID());
    }
    EXPECT_EQ(SliderAt(InputEvent::kMouseDown, 50, 5, 0, 5, 5, thumb), 5.0f);
    // Start and end are both 5, so the range is empty. The event must not be marked as used, which
    // leaves it for other controls.
    EXPECT_EQ(LastEventType(), InputEvent::kMouseDown);
    EXPECT_EQ(GUIUtility::get_hotControl(), 0);
    s_Renderer.Clear();
    EXPECT_EQ(SliderAt(InputEvent::kRepaint, 50, 5, 0, 5, 5, thumb), 5.0f);
    // Asserted before the loop indexes the records. The order matters too: the trough is drawn
    // first and the thumb on top of it.
    ASSERT_EQ(s_Renderer.textures.size(), 2u);
    const Rectf expected[2] = {Rectf(0, 0, 120, 20), Rectf(0, 0, 20, 20)};
    for (int i = 0; i < 2; ++i) {
        const Rectf& drawn = s_Renderer.textures[size_t(i)].rect;
        EXPECT_EQ(drawn.x, expected[i].x) << i;
        EXPECT_EQ(drawn.y, expected[i].y) << i;
        EXPECT_EQ(drawn.width, expected[i].width) << i;
        EXPECT_EQ(drawn.height, expected[i].height) << i;
    }
    // The texture was created by hand, outside the fixture, so the test has to destroy it.
    DestroySingleObject(texture);
}

TEST_F(GUIControlTest, ScrollerButtonsStepAndRepeat) {
    auto skin = ScriptableObject::CreateInstance<GUISkin>();
    skin->Apply();
    auto left = Style::New();
    auto right = Style::New();
    // Each end button takes 10 of the 140 pixels, which leaves a 120-pixel trough. The right
    // button covers 130 to 140, so x 135 hits it.
    static_cast<::GUIStyle*>(left->m_Ptr)->m_FixedWidth = 10;
    static_cast<::GUIStyle*>(right->m_Ptr)->m_FixedWidth = 10;
    const Rect position(0, 0, 140, 20);
    auto scroll = [&](int type, float x, float value, float leftValue, float rightValue) {
        float result = 0;
        EXPECT_EQ(Pass(type, Vector2f(x, 5),
                       [&] {
                           result = GUI::Scroller(position, value, 10, leftValue, rightValue,
                                                  skin->get_horizontalScrollbar().Get(),
                                                  skin->get_horizontalScrollbarThumb().Get(),
                                                  left.Get(), right.Get(), true);
                       }),
                  "");
        return result;
    };
    // The right button at x 135: +10 at once, then +10 after 250 ms, at most every 30 ms.
    float value = scroll(InputEvent::kMouseDown, 135, 0, 0, 100);
    value = scroll(InputEvent::kRepaint, 135, value, 0, 100);
    EXPECT_EQ(value, 10.0f);
    // No time has passed since the first step, so the value has to stay at 10.
    value = scroll(InputEvent::kRepaint, 135, value, 0, 100);
    EXPECT_EQ(value, 10.0f);
    g_Now += 250 * kMs;
    value = scroll(InputEvent::kRepaint, 135, value, 0, 100);
    EXPECT_EQ(value, 20.0f);
    // Twenty more steps of 10 would reach 220. The scroller stops at the end less the size, 100 -
    // 10 = 90.
    for (int i = 0; i < 20; ++i) {
        g_Now += 30 * kMs;
        value = scroll(InputEvent::kRepaint, 135, value, 0, 100);
    }
    EXPECT_EQ(value, 90.0f);
    value = scroll(InputEvent::kMouseUp, 135, value, 0, 100);
    // The release clears the repeating button's ID; the reversed sequence below starts from that
    // state.
    EXPECT_EQ(GUI::scrollControlID, 0);
    // Reversed range: the right button subtracts and the value stays in [0, 90].
    value = scroll(InputEvent::kMouseDown, 135, 5, 100, 0);
    value = scroll(InputEvent::kRepaint, 135, value, 100, 0);
    // From 5, one step of 10 down would be -5, which is held at the lower limit 0.
    EXPECT_EQ(value, 0.0f);
    scroll(InputEvent::kMouseUp, 135, value, 100, 0);
}

TEST_F(GUIControlTest, ScrollbarsLookUpTheirPartsByName) {
    auto skin = ScriptableObject::CreateInstance<GUISkin>();
    // Borrows the default skin's font so that the new skin has one to draw with.
    skin->m_Font = GUIUtility::GetDefaultSkin()->m_Font;
    skin->Apply();
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       GUI::set_skin(skin.Get());
                       GUI::HorizontalScrollbar(Rect(0, 0, 100, 10), 0, 10, 0, 100,
                                                skin->get_horizontalScrollbar().Get());
                       GUI::VerticalScrollbar(Rect(0, 0, 10, 100), 0, 10, 0, 100,
                                              skin->get_verticalScrollbar().Get());
                   }),
              "");
    // The skin's own scrollbar styles find their thumbs and buttons, so nothing is logged. This is
    // the baseline for the custom style below.
    EXPECT_EQ(Logged(), "");
    // The part names are formed from the style's name plus a suffix, so a style called "odd" asks
    // for "oddthumb", "oddleftbutton" and "oddrightbutton". A missing part is logged with the
    // skin's name and the event type, and the call raises no error.
    auto odd = Style::New();
    odd->set_name(S("odd").Get());
    skin->set_name(S("Custom").Get());
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       GUI::set_skin(skin.Get());
                       GUI::HorizontalScrollbar(Rect(0, 0, 100, 10), 0, 10, 0, 100, odd.Get());
                   }),
              "");
    EXPECT_EQ(Logged(), "Unable to find style 'oddthumb' in skin 'Custom' Repaint\n"
                        "Unable to find style 'oddleftbutton' in skin 'Custom' Repaint\n"
                        "Unable to find style 'oddrightbutton' in skin 'Custom' Repaint\n");
}

TEST_F(GUIControlTest, WindowDelegateRestoresTheSkinAlsoWithoutAFunction) {
    auto windowSkin = ScriptableObject::CreateInstance<GUISkin>();
    windowSkin->m_Font = GUIUtility::GetDefaultSkin()->m_Font;
    ferrox::Ref<GUISkin> during;
    std::string raised;
    // The window function's lambda captures nothing, so it reaches the local result through this
    // static pointer. It is set again on each run, since a static initialiser would run only once.
    static ferrox::Ref<GUISkin>* s_During = nullptr;
    s_During = &during;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       auto func = WindowFunction::Bind(
                           windowSkin, [](GUISkin*, std::int32_t) { *s_During = GUI::get_skin(); });
                       GUI::CallWindowDelegate(func.Get(), 3, windowSkin.Get(), 0, 0, 0,
                                               Style::New().Get());
                       // Checked inside the pass, straight after the call, so it sees what the
                       // delegate call itself left in force.
                       EXPECT_EQ(GUI::get_skin().Get(), GUIUtility::GetDefaultSkin().Get());
                       // A null function raises, but the error is caught here so that the skin can
                       // be checked afterwards: it has to be back to the default on this path as
                       // well.
                       raised = Raised([&] {
                           GUI::CallWindowDelegate(nullptr, 3, windowSkin.Get(), 0, 0, 0,
                                                   Style::New().Get());
                       });
                       EXPECT_EQ(GUI::get_skin().Get(), GUIUtility::GetDefaultSkin().Get());
                   }),
              "");
    // Shows that the window's skin really was in force while the function ran; without it, a call
    // that never switched skins would also pass the restore checks.
    EXPECT_EQ(during.Get(), windowSkin.Get());
    EXPECT_EQ(
        raised,
        "System.NullReferenceException: Object reference not set to an instance of an object");
}

} // namespace TARNWICK_TEST_UNIT
