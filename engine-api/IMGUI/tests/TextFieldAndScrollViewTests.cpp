// The text field with a keyboard stand-in, and scroll views: bars, clip offsets and the wheel.
#include "IMGUITest.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "IMGUI/GUIClip.h"
#include "IMGUI/GUIStyle.h"
#include "Text/TextMeshGenerator.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/TextEditor.h"

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

namespace {
using Style = OndraEngine::GUIStyle;

// The on-screen keyboard as the user drives it: its text and done flag are set by the test.
class FakeKeyboard : public ScriptOnScreenKeyboard {
public:
    // Opening resets the done flag along with the text. Otherwise a keyboard finished for one
    // field would close the next field's at once.
    void Show(int, bool, bool, bool secureIn, bool, const std::string& textIn,
              const std::string&) override {
        ++opened;
        secure = secureIn;
        text = textIn;
        done = false;
        active = true;
    }
    void Hide() override { active = false; }
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool IsActive() override { return active; }
    bool IsDone() override { return done; }
    bool WasCanceled() override { return false; }
    void SetInputHidden(bool) override {}
    int opened = 0;
    bool secure = false;
    bool done = false;
    bool active = false;
    std::string text;
};

// A scroll bar style with a fixed thickness. Only one dimension is given by the callers; 0 leaves
// the other free to follow the view.
ferrox::Ref<Style> Bar(float fixedWidth, float fixedHeight) {
    auto style = Style::New();
    auto* native = static_cast<::GUIStyle*>(style->m_Ptr);
    native->m_FixedWidth = fixedWidth;
    native->m_FixedHeight = fixedHeight;
    return style;
}
} // namespace

class GUITextFieldTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        // Install returns the keyboard that was in place, which TearDown has to put back.
        m_Previous = ScriptOnScreenKeyboardSlot().Install(&keyboardDevice);
        // Static, so a field left open by an earlier test would otherwise still count as the
        // active one. -1 means that no field is active.
        GUI::hotTextField = -1;
    }
    void TearDown() override {
        // The slot holds the address of a member of this fixture, so it must let go before the
        // fixture is destroyed.
        ScriptOnScreenKeyboardSlot().Install(m_Previous);
        GUI::hotTextField = -1;
        IMGUITest::TearDown();
    }
    // One event of the field with ID `id` at (0, 0, 100, 20); returns content.text after it.
    std::string Field(int type, float x, int id,
                      const ferrox::Ref<OndraEngine::GUIContent>& content, int maxLength = -1,
                      const char* secure = nullptr) {
        // The pointer is at y = 10, so x alone decides whether it hits the field: 10 is inside,
        // 200 is outside.
        EXPECT_EQ(Pass(type, Vector2f(x, 10),
                       [&] {
                           // A secure text makes this a password field. The real text then travels
                           // in that argument, and content need not hold it beforehand.
                           GUI::DoTextField(Rect(0, 0, 100, 20), id, content.Get(), false,
                                            maxLength, style.Get(),
                                            secure != nullptr ? S(secure).Get() : nullptr, u'*');
                       }),
                  "");
        return Text(content->get_text());
    }
    FakeKeyboard keyboardDevice;
    ScriptOnScreenKeyboard* m_Previous = nullptr;
    // Created with the fixture object, before SetUp runs, so it can't depend on anything that
    // SetUp prepares.
    ferrox::Ref<Style> style = Style::New();
};

TEST_F(GUITextFieldTest, TapOpensTheKeyboardAndDoneRaisesChangedOnce) {
    auto content = OndraEngine::GUIContent::New(S("agent").Get());
    // Editor state is kept by control ID. The tests here use different IDs so that none picks up
    // an editor another has left behind.
    Field(InputEvent::kMouseDown, 10, 501, content);
    EXPECT_EQ(keyboardDevice.opened, 1);
    EXPECT_EQ(keyboardDevice.text, "agent");
    EXPECT_FALSE(keyboardDevice.secure);
    EXPECT_EQ(GUI::hotTextField, 501);
    EXPECT_EQ(GUIUtility::get_hotControl(), 501);
    keyboardDevice.text = "agent smith";
    // Starts at the opposite of the expected value, which shows that the pass really wrote it.
    bool changed = true;
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(10, 10),
                   [&] {
                       GUI::DoTextField(Rect(0, 0, 100, 20), 501, content.Get(), false, -1,
                                        style.Get(), nullptr, u'*');
                       changed = GUI::get_changed();
                   }),
              "");
    // While the keyboard is open, its text is copied into the content on each pass, but changed
    // stays false until the user is done.
    EXPECT_EQ(Text(content->get_text()), "agent smith");
    EXPECT_FALSE(changed);
    keyboardDevice.done = true;
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(10, 10),
                   [&] {
                       GUI::DoTextField(Rect(0, 0, 100, 20), 501, content.Get(), false, -1,
                                        style.Get(), nullptr, u'*');
                       changed = GUI::get_changed();
                   }),
              "");
    EXPECT_TRUE(changed);
    // Finishing detached the keyboard from the field, so later text in the device must no longer
    // arrive.
    keyboardDevice.text = "ignored now";
    EXPECT_EQ(Field(InputEvent::kRepaint, 10, 501, content), "agent smith");
}

TEST_F(GUITextFieldTest, MaxLengthCutsWhatTheKeyboardHolds) {
    auto content = OndraEngine::GUIContent::New(S("abcdefg").Get());
    // The cut also applies to text that was already there, on a layout event and without any
    // keyboard.
    EXPECT_EQ(Field(InputEvent::kLayout, 200, 502, content, 5), "abcde");
    Field(InputEvent::kMouseDown, 10, 502, content, 5);
    keyboardDevice.text = "1234567";
    // The keyboard itself knows no limit. Its seven characters are cut to five when the field
    // takes them over.
    EXPECT_EQ(Field(InputEvent::kRepaint, 10, 502, content, 5), "12345");
    auto unlimited = OndraEngine::GUIContent::New(S("abcdefg").Get());
    // A negative maximum means no limit.
    EXPECT_EQ(Field(InputEvent::kRepaint, 200, 503, unlimited, -1), "abcdefg");
}

TEST_F(GUITextFieldTest, TappingAnotherFieldDetachesTheFirstKeyboard) {
    auto first = OndraEngine::GUIContent::New(S("one").Get());
    auto second = OndraEngine::GUIContent::New(S("two").Get());
    Field(InputEvent::kMouseDown, 10, 504, first);
    Field(InputEvent::kMouseDown, 10, 505, second);
    EXPECT_EQ(keyboardDevice.opened, 2);
    EXPECT_EQ(keyboardDevice.text, "two");
    auto editorType = ferrox::TypeObjectOf(ferrox::ClassOf<TextEditor>());
    // The same type and ID give the editor that the field itself used, so the test can look at its
    // keyboard reference.
    auto firstEditor = As<TextEditor>(GUIUtility::GetStateObject(editorType.Get(), 504).Get());
    EXPECT_EQ(firstEditor->keyboardOnScreen, nullptr);
    keyboardDevice.text = "typed";
    // Both fields share a single device, so a first field still attached would take the text meant
    // for the second.
    EXPECT_EQ(Field(InputEvent::kRepaint, 10, 504, first), "one");
    EXPECT_EQ(Field(InputEvent::kRepaint, 10, 505, second), "typed");
}

TEST_F(GUITextFieldTest, PasswordFieldsMaskAndReturnTheRealText) {
    auto content = OndraEngine::GUIContent::New(S("").Get());
    Field(InputEvent::kMouseDown, 10, 506, content, -1, "pw12");
    EXPECT_TRUE(keyboardDevice.secure);
    EXPECT_EQ(keyboardDevice.text, "pw12");
    // Drops what the mouse event drew, so the count below covers the repaint alone.
    s_Renderer.Clear();
    // The content holds the mask only while it is drawn; the caller gets the real text back.
    EXPECT_EQ(Field(InputEvent::kRepaint, 10, 506, content, -1, "pw12"), "pw12");
    ASSERT_EQ(s_Renderer.texts.size(), 1u);
    EXPECT_EQ(s_Renderer.texts[0].text, "****"); // one mask character per character
    std::string shown[3];
    // The mask is for events where the text can be seen or hit. Layout gets the real text.
    const int types[3] = {InputEvent::kRepaint, InputEvent::kMouseDown, InputEvent::kLayout};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            Pass(types[i], Vector2f(500, 500),
                 [&] { shown[i] = Text(GUI::PasswordFieldGetStrToShow(S("pw12").Get(), u'*')); }),
            "");
    EXPECT_EQ(shown[0], "****");
    EXPECT_EQ(shown[1], "****");
    EXPECT_EQ(shown[2], "pw12");
}

TEST_F(GUITextFieldTest, ClosingAPasswordKeyboardFlushesMeasuredClearText) {
    auto content = OndraEngine::GUIContent::New(S("").Get());
    Field(InputEvent::kMouseDown, 10, 507, content, -1, "secret");
    // A layout measures the field with the clear password.
    EXPECT_EQ(Pass(InputEvent::kLayout,
                   [&] {
                       style->CalcSize(
                           OndraEngine::GUIContent::Temp(
                               GUI::PasswordFieldGetStrToShow(S("secret").Get(), u'*').Get())
                               .Get());
                   }),
              "");
    // Makes sure that the clear text really was measured and cached; otherwise the last check
    // would pass without a flush.
    EXPECT_GT(TextMeshGenerator::CacheSize(), 0u);
    keyboardDevice.text = "secret";
    keyboardDevice.done = true;
    // This pass sees the done flag, closes the keyboard and empties the mesh cache, and then draws
    // the masked text again.
    Field(InputEvent::kRepaint, 10, 507, content, -1, "secret");
    // Only the masked text drawn after the flush remains.
    EXPECT_LE(TextMeshGenerator::CacheSize(), 1u);
}

TEST_F(GUITextFieldTest, APasswordFieldWithoutAStyleKeepsTheRealText) {
    auto content = OndraEngine::GUIContent::New(S("pw12").Get());
    // The null style raises while the mask stands in for the password. The content must get the
    // real text back even though the call ends by an exception.
    const std::string raised = Pass(InputEvent::kRepaint, Vector2f(10, 10), [&] {
        GUI::DoTextField(Rect(0, 0, 100, 20), 508, content.Get(), false, -1, nullptr,
                         S("pw12").Get(), u'*');
    });
    EXPECT_NE(raised.find("NullReferenceException"), std::string::npos) << raised;
    EXPECT_EQ(Text(content->get_text()), "pw12"); // never the mask
}

TEST_F(GUITextFieldTest, OutsideAPassTheFieldRaisesAfterCutting) {
    auto content = OndraEngine::GUIContent::New(S("abcdef").Get());
    EXPECT_EQ(Raised([&] {
                  GUI::DoTextField(Rect(0, 0, 10, 10), 1, content.Get(), false, 3, style.Get(),
                                   nullptr, u'*');
              }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
    // The maximum of 3 is applied before the check for a running pass, so the content is already
    // cut when the exception arrives.
    EXPECT_EQ(Text(content->get_text()), "abc");
}

class GUIScrollViewTest : public IMGUITest {
protected:
    // The position that BeginScrollView returned and the clip entry it pushed, taken together
    // while the view is open.
    struct Result {
        Vector2 scroll{0, 0};
        GUIClipEntry clip;
    };
    Result View(int type, Vector2f mouse, Rect position, Vector2 scroll, Rect view,
                const ferrox::Ref<Style>& horizontal, const ferrox::Ref<Style>& vertical,
                Vector2f delta = Vector2f(0, 0)) {
        Result result;
        InputEvent event;
        EXPECT_EQ(Pass(type, mouse,
                       [&] {
                           // Pass builds the event without a wheel delta, so it is filled in here,
                           // before the view can read it.
                           GetGUIState().currentEvent->delta = delta;
                           result.scroll = GUI::BeginScrollView(position, scroll, view, false,
                                                                false, horizontal.Get(),
                                                                vertical.Get(), background.Get());
                           // EndScrollView pops this entry, so it has to be copied first. The
                           // scroll value is likewise taken before End handles the wheel, so a
                           // wheel event shows up only at the next Begin.
                           result.clip = GetGUIState().clip.entries.back();
                           GUI::EndScrollView(true);
                       }),
                  "");
        return result;
    }
    ferrox::Ref<Style> background = Style::New();
    ferrox::Ref<Style> hbar = Bar(0, 15);
    ferrox::Ref<Style> vbar = Bar(15, 0);
};

TEST_F(GUIScrollViewTest, OnlyTheNeededBarsAreShown) {
    s_Renderer.Clear();
    Result r = View(InputEvent::kRepaint, Vector2f(500, 500), Rect(0, 0, 200, 200), Vector2(7, 0),
                    Rect(0, 0, 100, 300), hbar, vbar);
    // The content is 300 high in a view of 200, so a vertical bar takes 15 of the width. The
    // content's width of 100 fits, so the height stays whole.
    EXPECT_EQ(r.clip.physicalRect.width, 185.0f);
    EXPECT_EQ(r.clip.physicalRect.height, 200.0f);
    EXPECT_EQ(r.scroll.x, 0.0f); // no horizontal bar: forced to 0
    Result both = View(InputEvent::kRepaint, Vector2f(500, 500), Rect(0, 0, 200, 200),
                       Vector2(0, 0), Rect(0, 0, 190, 300), hbar, vbar);
    // 190 would fit into 200, but the vertical bar leaves only 185. That makes a horizontal bar
    // necessary too, which takes 15 of the height.
    EXPECT_EQ(both.clip.physicalRect.width, 185.0f);
    EXPECT_EQ(both.clip.physicalRect.height, 185.0f);
}

TEST_F(GUIScrollViewTest, ScrollOffsetsAreRoundedAwayFromHalves) {
    Result r = View(InputEvent::kRepaint, Vector2f(500, 500), Rect(0, 0, 200, 200),
                    Vector2(10.5f, 20.4f), Rect(0, 0, 400, 400), hbar, vbar);
    // The clip moves the content against the scroll position, hence the signs. 10.5 rounds to 11
    // and 20.4 to 20, so content lands on whole pixels.
    EXPECT_EQ(r.clip.scrollOffset.x, -11.0f);
    EXPECT_EQ(r.clip.scrollOffset.y, -20.0f);
}

TEST_F(GUIScrollViewTest, WheelScrollsTwentyPixelsPerUnitForTheNextBegin) {
    const Rect position(0, 0, 200, 200), view(0, 0, 100, 300);
    View(InputEvent::kScrollWheel, Vector2f(50, 50), position, Vector2(0, 0), view, hbar, vbar,
         Vector2f(0, 3));
    // The view consumes the wheel event, so controls around it don't scroll as well.
    EXPECT_EQ(LastEventType(), InputEvent::kUsed);
    Result next =
        View(InputEvent::kLayout, Vector2f(50, 50), position, Vector2(0, 0), view, hbar, vbar);
    // The wheel's result is kept in the view's state: 3 * 20 = 60 comes back although the caller
    // passed 0 again.
    EXPECT_EQ(next.scroll.y, 60.0f);
    // Clamped to the view's height less the visible height.
    View(InputEvent::kScrollWheel, Vector2f(50, 50), position, Vector2(0, 60), view, hbar, vbar,
         Vector2f(0, 50));
    next = View(InputEvent::kLayout, Vector2f(50, 50), position, Vector2(0, 0), view, hbar, vbar);
    // 60 + 50 * 20 = 1060 is cut to 300 - 200 = 100.
    EXPECT_EQ(next.scroll.y, 100.0f);
}

TEST_F(GUIScrollViewTest, WithoutAHorizontalBarStyleWideContentIsClamped) {
    Result r = View(InputEvent::kRepaint, Vector2f(500, 500), Rect(0, 0, 200, 200), Vector2(500, 0),
                    Rect(0, 0, 300, 100), Style::get_none(), vbar);
    // Without a bar the position isn't forced to 0 but limited to the range that exists: 300 - 200
    // = 100.
    EXPECT_EQ(r.scroll.x, 100.0f);
}

TEST_F(GUIScrollViewTest, EveryEventTakesTheSameSevenIDs) {
    std::vector<int32_t> afterLayout, afterRepaint;
    auto body = [&](std::vector<int32_t>& out) {
        GUI::BeginScrollView(Rect(0, 0, 200, 200), Vector2(0, 0), Rect(0, 0, 100, 300), false,
                             false, hbar.Get(), vbar.Get(), background.Get());
        // The first ID handed out after the view opens. It is the same in both passes only if
        // Begin took equally many IDs for each event; otherwise controls inside would lose their
        // state between Layout and Repaint.
        out.push_back(GUIUtility::GetControlID(5, OndraEngine::FocusType::Passive));
        GUI::EndScrollView(true);
    };
    EXPECT_EQ(Pass(InputEvent::kLayout, [&] { body(afterLayout); }), "");
    EXPECT_EQ(Pass(InputEvent::kRepaint, [&] { body(afterRepaint); }), "");
    EXPECT_EQ(afterLayout, afterRepaint);
}

TEST_F(GUIScrollViewTest, EndWithoutBeginFailsBeforeAnyClipIsPopped) {
    std::string raised;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       const size_t depth = GetGUIState().clip.entries.size();
                       // Caught inside the body, so the pass itself ends normally and the clip
                       // depth can be compared while it is still running.
                       raised = Raised([] { GUI::EndScrollView(true); });
                       // Popping a clip before noticing the missing Begin would remove one that
                       // belongs to the surrounding pass.
                       EXPECT_EQ(GetGUIState().clip.entries.size(), depth);
                   }),
              "");
    EXPECT_EQ(raised.rfind("System.InvalidOperationException", 0), 0u) << raised;
}

} // namespace TARNWICK_TEST_UNIT
