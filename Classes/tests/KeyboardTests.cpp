// The on-screen keyboard's model: show, the system keyboard's notifications, Done, Return and
// Cancel, the hidden input for keyboards with a Return key, positions and the script records.
#include "Classes/DeviceFacts.h"
#include "Classes/ScriptServices.h"
#include "Classes/UI/Keyboard.h"

#include "Device/DeviceProfile.h"
#include "Ferrox/Bindings/OnScreenKeyboard.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

namespace {

// The keyboard delegate, the main view's size and the device profile are shared by the whole
// program, so they are reset both before and after a test.
class KeyboardTest : public ::testing::Test {
public:
    void SetUp() override {
        KeyboardDelegate::Destroy();
        // The phone's portrait view, whatever an earlier test of the program left.
        KeyboardDelegate::SetMainViewSize(320.0f, 568.0f);
        Tarnwick::Platform::SetDeviceProfile(Tarnwick::Platform::DeviceProfile());
        // Follows the change of profile, so that facts taken from an earlier device are not kept.
        ResetDeviceFacts();
    }
    void TearDown() override {
        KeyboardDelegate::Destroy();
        KeyboardDelegate::SetMainViewSize(320.0f, 568.0f);
        // Later tests read the default device.
        Tarnwick::Platform::SetDeviceProfile(Tarnwick::Platform::DeviceProfile());
        ResetDeviceFacts();
        while (Tarnwick::Platform::GetMainRunLoop().RunPending() != 0) {
        }
    }
    // Runs a single turn of the loop, enough for the input to become first responder. The host
    // keyboard's did-show comes a turn later, so a test either runs the loop again or calls
    // KeyboardDidShow with a frame of its own.
    KeyboardDelegate& Open(int type, bool multiline, const char* text) {
        OndraKeyboardShow(type, true, multiline, false, false, text, "name");
        Tarnwick::Platform::GetMainRunLoop().RunPending(); // ShowUI on the next turn
        return KeyboardDelegate::Instance();
    }
    // Sits on the bottom edge of the portrait view: 352 + 216 = 568.
    const KeyboardRect kKeyboard{0.0f, 352.0f, 320.0f, 216.0f};
};

// Cancelling also counts as done, so a caller has to ask for the cancellation separately to tell
// the two endings apart.
TEST_F(KeyboardTest, CancelKeepsTheInitialTextAndEndsTheInput) {
    KeyboardDelegate& keyboard = Open(0, false, "Agent");
    EXPECT_TRUE(keyboard.textField.firstResponder);
    EXPECT_TRUE(OndraKeyboardIsActive());
    keyboard.textField.text = "Agent Smith"; // typed
    EXPECT_EQ(OndraKeyboardGetText(), "Agent Smith");
    keyboard.TextInputCancel();
    EXPECT_EQ(OndraKeyboardGetText(), "Agent");
    EXPECT_TRUE(OndraKeyboardIsDone());
    EXPECT_TRUE(OndraKeyboardWasCanceled());
    // The did-show has not run in this test, so the hiding is reported by hand; after it the input
    // is no longer active and the area is empty.
    keyboard.KeyboardWillHide();
    EXPECT_FALSE(OndraKeyboardIsActive());
    EXPECT_EQ(keyboard.QueryArea(), KeyboardRect());
}

TEST_F(KeyboardTest, ReturnEndsLikeDone) {
    // A null initial text is accepted here.
    KeyboardDelegate& keyboard = Open(0, false, nullptr);
    keyboard.textField.text = "x";
    EXPECT_TRUE(keyboard.TextFieldShouldReturn());
    EXPECT_TRUE(OndraKeyboardIsDone());
    EXPECT_FALSE(OndraKeyboardWasCanceled());
    EXPECT_EQ(OndraKeyboardGetText(), "x");
    EXPECT_FALSE(keyboard.textField.firstResponder);
}

TEST_F(KeyboardTest, AFrameBelowTheViewIsTheKeyboardHiding) {
    KeyboardDelegate& keyboard = Open(0, false, "");
    keyboard.KeyboardDidShow(&kKeyboard);
    // The toolbar is 48 points high and rests on the keyboard, so its top is at 352 - 48 = 304.
    // The field gets what 54 and 100 points leave of the width: 320 - 54 - 100 = 166.
    EXPECT_EQ(keyboard.fieldToolbar.frame, (KeyboardRect{0.0f, 352.0f - 48.0f, 320.0f, 48.0f}));
    EXPECT_EQ(keyboard.textField.frame.width, 320.0f - 54.0f - 100.0f);
    EXPECT_FALSE(keyboard.fieldToolbar.hidden);
    // Its top equals the view's height of 568, so no part of it is visible, and a change to this
    // frame has to act as a hide.
    const KeyboardRect gone{0.0f, 568.0f, 320.0f, 216.0f};
    keyboard.textField.firstResponder = false;
    keyboard.KeyboardDidChangeFrame(&gone);
    EXPECT_FALSE(keyboard.Active());
    EXPECT_TRUE(keyboard.fieldToolbar.hidden);
    EXPECT_EQ(keyboard.QueryArea(), KeyboardRect());
}

TEST_F(KeyboardTest, HiddenInputOnlyForKeyboardsWithAReturnKey) {
    // Requested before either keyboard opens and holds for both: the number pad ignores it and
    // keeps its toolbar, while the text keyboard obeys.
    OndraKeyboardSetInputHidden(true);
    KeyboardDelegate& numbers = Open(4, false, ""); // number pad
    numbers.KeyboardDidShow(&kKeyboard);
    EXPECT_FALSE(numbers.InputHidden());
    EXPECT_FALSE(numbers.fieldToolbar.hidden);
    EXPECT_EQ(numbers.textField.returnKeyType, 0);
    // Opens the same delegate again, so the checks on the number pad have to come before this.
    KeyboardDelegate& text = Open(0, false, "");
    text.KeyboardDidShow(&kKeyboard);
    EXPECT_TRUE(text.InputHidden());
    EXPECT_TRUE(text.fieldToolbar.hidden);
    EXPECT_EQ(text.textField.returnKeyType, 9);
    // With the input hidden the area is the keyboard alone, without the 48 points of the toolbar.
    EXPECT_EQ(text.QueryArea(), kKeyboard);
}

// The text view's height depends on the device, and its lower edge stays on the keyboard: the tops
// are 352 - 75 = 277 and 352 - 100 = 252. The delegate is not destroyed between the passes, so a
// height kept from the first device would fail the second.
TEST_F(KeyboardTest, MultilineHeightFollowsTheDensity) {
    struct Case {
        const char* model;
        float height;
    };
    for (const Case& c : {Case{"iPhone7,2", 75.0f}, Case{"iPad3,1", 100.0f}}) {
        Tarnwick::Platform::DeviceProfile profile;
        profile.model = c.model;
        Tarnwick::Platform::SetDeviceProfile(profile);
        ResetDeviceFacts();
        KeyboardDelegate& keyboard = Open(0, true, "lines");
        keyboard.KeyboardDidShow(&kKeyboard);
        EXPECT_EQ(keyboard.textView.frame,
                  (KeyboardRect{0.0f, 352.0f - c.height, 320.0f, c.height}))
            << c.model;
        EXPECT_EQ(OndraKeyboardGetText(), "lines");
    }
}

TEST_F(KeyboardTest, AScriptKeyboardReopensEmptyWithItsRecord) {
    // The record of a script keyboard object reaches the keyboard through the engine's slot.
    ApplicationScriptKeyboard application;
    // Declared after the service it installs and before the record, so on leaving the test the
    // record goes first, then the installation, then the service.
    ScopedServiceInstall<ScriptOnScreenKeyboard> installed(ScriptOnScreenKeyboardSlot(),
                                                           application);
    OnScreenKeyboard record;
    // The first false shows up as autocorrectionType 1, and the two trues as a secure field and
    // keyboardAppearance 1.
    record.Create("first", 7, false, false, true, true, "e-mail");
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    EXPECT_EQ(keyboard.textField.text, "first");
    EXPECT_EQ(keyboard.textField.keyboardType, 7);
    EXPECT_EQ(keyboard.textField.autocorrectionType, 1);
    EXPECT_EQ(keyboard.textField.keyboardAppearance, 1);
    EXPECT_TRUE(keyboard.textField.secure);
    record.SetActive(false);
    EXPECT_TRUE(OndraKeyboardIsDone());
    // Reopening takes the settings from the record, so the placeholder returns, but the text
    // starts empty instead of as "first". It also clears the done state that closing left.
    record.SetActive(true);
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    EXPECT_EQ(keyboard.textField.text, "");
    EXPECT_EQ(keyboard.textField.placeholder, "e-mail");
    EXPECT_FALSE(OndraKeyboardIsDone());
    EXPECT_FALSE(record.IsDone());
    EXPECT_TRUE(record.IsActive());
    record.SetText("agent@tarnwick");
    EXPECT_EQ(record.GetText(), "agent@tarnwick");
    // Destroying the record leaves the keyboard on screen.
    record.Destroy();
    EXPECT_TRUE(record.placeholder.empty());
    EXPECT_TRUE(OndraKeyboardIsActive());
    EXPECT_TRUE(keyboard.textField.firstResponder);
}

// The host's stand-in system keyboard: it comes up with the first responder, its did-show places
// the input above it, and each way of ending the input takes it down, so input is no longer
// active.
TEST_F(KeyboardTest, EachEndTakesTheSystemKeyboardDown) {
    // The ending is a plain function pointer, which works because the lambdas below capture
    // nothing.
    struct Case {
        const char* name;
        void (*end)(KeyboardDelegate&);
        bool canceled;
        const char* text;
    };
    const Case cases[] = {
        {"Done", [](KeyboardDelegate& k) { k.TextInputDone(); }, false, "typed"},
        {"Return", [](KeyboardDelegate& k) { k.TextFieldShouldReturn(); }, false, "typed"},
        {"Cancel", [](KeyboardDelegate& k) { k.TextInputCancel(); }, true, "start"},
        {"hide", [](KeyboardDelegate&) { OndraKeyboardHide(); }, false, "typed"},
    };
    // The passes share one delegate, so opening has to clear the state of the pass before: "hide"
    // follows "Cancel" and must not still read as canceled.
    for (const Case& c : cases) {
        KeyboardDelegate& keyboard = Open(0, false, "start");
        Tarnwick::Platform::GetMainRunLoop().RunPending(); // the keyboard's did-show
        EXPECT_EQ(keyboard.fieldToolbar.frame, (KeyboardRect{0.0f, 352.0f - 48.0f, 320.0f, 48.0f}))
            << c.name;
        EXPECT_FALSE(keyboard.fieldToolbar.hidden) << c.name;
        // The area joins toolbar and keyboard: it starts at 304 and is 48 + 216 = 264 high.
        EXPECT_EQ(keyboard.QueryArea(), (KeyboardRect{0.0f, 304.0f, 320.0f, 264.0f})) << c.name;
        keyboard.textField.text = "typed";
        // The loop is not run between this and the checks, so each ending has to take effect at
        // once.
        c.end(keyboard);
        EXPECT_FALSE(OndraKeyboardIsActive()) << c.name;
        EXPECT_TRUE(OndraKeyboardIsDone()) << c.name;
        EXPECT_EQ(OndraKeyboardWasCanceled(), c.canceled) << c.name;
        EXPECT_EQ(OndraKeyboardGetText(), c.text) << c.name;
        EXPECT_EQ(keyboard.QueryArea(), KeyboardRect()) << c.name;
        EXPECT_TRUE(keyboard.fieldToolbar.hidden) << c.name;
    }
}

// Opening has already queued the did-show when the input ends. If it were still acted on, the area
// would come back for an input that is closed.
TEST_F(KeyboardTest, AnInputClosedBeforeTheKeyboardShowedStaysClosed) {
    KeyboardDelegate& keyboard = Open(0, false, "");
    keyboard.TextInputDone();
    Tarnwick::Platform::GetMainRunLoop().RunPending(); // the late did-show is dropped
    EXPECT_FALSE(keyboard.Active());
    EXPECT_EQ(keyboard.QueryArea(), KeyboardRect());
}

TEST_F(KeyboardTest, TheKeyboardSpansTheMainView) {
    Tarnwick::Platform::DeviceProfile profile;
    profile.model = "iPhone7,2"; // 326 dpi: a 75-point text view
    Tarnwick::Platform::SetDeviceProfile(profile);
    ResetDeviceFacts();
    // Set before opening, as the host keyboard's frame is taken from the view: its top is 667 -
    // 216 = 451, and the text view's is 451 - 75 = 376.
    KeyboardDelegate::SetMainViewSize(375.0f, 667.0f);
    KeyboardDelegate& keyboard = Open(0, true, "");
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    EXPECT_EQ(KeyboardDelegate::HostKeyboardFrame(), (KeyboardRect{0.0f, 451.0f, 375.0f, 216.0f}));
    EXPECT_EQ(keyboard.textView.frame, (KeyboardRect{0.0f, 451.0f - 75.0f, 375.0f, 75.0f}));
    EXPECT_FALSE(keyboard.textView.hidden);
}

TEST_F(KeyboardTest, ReorientationTakesTheInputDownAndPutsItBack) {
    KeyboardDelegate& keyboard = Open(0, false, "kept");
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    // Takes the input off the screen without ending it: after the rotation it must not read as
    // done, and its text must be intact.
    KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(keyboard.textField.firstResponder);
    EXPECT_TRUE(keyboard.fieldToolbar.hidden);
    KeyboardDelegate::FinishReorientation();
    // The input is put back on a later turn of the loop, so the checks have to wait for it.
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    EXPECT_TRUE(keyboard.textField.firstResponder);
    EXPECT_TRUE(keyboard.Active());
    EXPECT_FALSE(keyboard.Done());
    EXPECT_FALSE(keyboard.fieldToolbar.hidden);
    EXPECT_EQ(OndraKeyboardGetText(), "kept");
}

// SetUp destroyed the delegate, so the queries and the hide have to cope without one. The last
// check comes after them to show that none of them created it.
TEST_F(KeyboardTest, WithoutAnInstanceNothingIsActive) {
    EXPECT_FALSE(OndraKeyboardIsActive());
    EXPECT_FALSE(OndraKeyboardIsDone());
    EXPECT_FALSE(OndraKeyboardWasCanceled());
    EXPECT_EQ(OndraKeyboardGetText(), "");
    OndraKeyboardHide();
    EXPECT_FALSE(KeyboardDelegate::Exists());
}

} // namespace
