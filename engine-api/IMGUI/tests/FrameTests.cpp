// The script-side frame of a GUI pass: the guard, the end-of-pass exception rule, control IDs,
// state objects, the copy buffer and the default skin.
#include "IMGUITest.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

using GUIFrameTest = IMGUITest;

namespace {
// Builds an exception with an optional inner one. The new exception takes its own reference to
// inner, so a temporary passed by the caller stays alive as part of the chain.
ferrox::ExceptionRef Make(const ferrox::Class* cls, System::Exception* inner = nullptr) {
    ferrox::ExceptionRef exception = ferrox::CreateException(cls, "x");
    exception->m_innerException = ferrox::ExceptionRef(inner);
    return exception;
}
} // namespace

TEST_F(GUIFrameTest, GUICallsOutsideAPassRaise) {
    const std::string expected =
        "System.ArgumentException: You can only call GUI functions from inside OnGUI.";
    EXPECT_EQ(Raised([] {
                  GUI::Box(Rect(0, 0, 1, 1), OndraEngine::GUIContent::get_none().Get(),
                           OndraEngine::GUIStyle::get_none().Get());
              }),
              expected);
    // Reading the skin is guarded as well, not just drawing.
    EXPECT_EQ(Raised([] { GUI::get_skin(); }), expected);
    EXPECT_EQ(Raised([] { GUIUtility::CheckOnGUI(); }), expected);
    // None of the refused calls may leave a pass open, so the depth is still 0.
    EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 0);
    // Label does not check.
    EXPECT_EQ(Raised([] {
                  GUI::Label(Rect(0, 0, 1, 1), OndraEngine::GUIContent::get_none().Get(),
                             OndraEngine::GUIStyle::get_none().Get());
              }),
              "");
}

TEST_F(GUIFrameTest, EndGUIFromExceptionSwallowsExitGUIOneLevelDeep) {
    const ferrox::Class* exit = ferrox::ClassOf<ExitGUIException>();
    const ferrox::Class* argument = ferrox::ClassOf<System::ArgumentException>();
    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(Make(exit).Get()));
    // The exit exception may be the exception itself or its direct inner one, as here.
    EXPECT_TRUE(GUIUtility::EndGUIFromException(Make(argument, Make(exit).Get()).Get()));
    // Two wrappers put the exit exception at the second inner level, where it's no longer found,
    // so the exception counts as a real error.
    EXPECT_FALSE(GUIUtility::EndGUIFromException(
        Make(argument, Make(argument, Make(exit).Get()).Get()).Get()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(Make(argument).Get()));
}

TEST_F(GUIFrameTest, ExitGUIEndsAPassSilentlyAndOtherExceptionsLeaveIt) {
    // Thrown from the body, this reaches the catch block in Pass, where EndGUIFromException
    // returns true and the result stays "".
    EXPECT_EQ(Pass(InputEvent::kRepaint, [] { ferrox::Throw<ExitGUIException>(""); }), "");
    EXPECT_EQ(Pass(InputEvent::kRepaint, [] { ferrox::corlib::ThrowInvalidOperation("boom"); }),
              "System.InvalidOperationException: boom");
    // Either way the pass ended: the depth is back to 0.
    EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 0);
}

TEST_F(GUIFrameTest, EveryPassStartsOnTheDefaultSkinWithChangedCleared) {
    auto custom = ScriptableObject::CreateInstance<GUISkin>();
    // Making a skin current also installs its font as the default GUI font, so the custom skin
    // borrows the grid font to keep text metrics exact.
    custom->m_Font = GUIUtility::GetDefaultSkin()->m_Font;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 1);
                       // This pass leaves both the skin and the changed flag altered on purpose;
                       // the next one has to start from the defaults regardless.
                       GUI::set_skin(custom.Get());
                       GUI::set_changed(true);
                   }),
              "");
    ferrox::Ref<GUISkin> seen;
    // Starts as true so that the final check proves the second pass really reported false.
    bool changed = true;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       seen = GUI::get_skin();
                       changed = GUI::get_changed();
                   }),
              "");
    EXPECT_EQ(seen.Get(), GUIUtility::GetDefaultSkin().Get());
    // The default skin also stays current after the pass has ended.
    EXPECT_EQ(GUISkin::current.Get(), seen.Get());
    EXPECT_FALSE(changed);
}

TEST_F(GUIFrameTest, ControlIDsRepeatAcrossEventsOfAFrame) {
    std::vector<int32_t> layoutIDs, repaintIDs;
    // Both events run the same calls with the same hints in the same order, which is what lets the
    // IDs match. A control present in only one of the two events could shift the IDs of those
    // after it.
    auto body = [](std::vector<int32_t>& ids) {
        ids.push_back(GUIUtility::GetControlID(7, OndraEngine::FocusType::Passive));
        ids.push_back(
            GUIUtility::GetControlID(8, OndraEngine::FocusType::Keyboard, Rect(0, 0, 5, 5)));
    };
    EXPECT_EQ(Pass(InputEvent::kLayout, [&] { body(layoutIDs); }), "");
    EXPECT_EQ(Pass(InputEvent::kRepaint, [&] { body(repaintIDs); }), "");
    EXPECT_EQ(layoutIDs, repaintIDs);
    // Guards against a trivial match in which every control gets the same ID.
    EXPECT_NE(layoutIDs[0], layoutIDs[1]);
}

TEST_F(GUIFrameTest, StateObjectsAreKeptByExactClass) {
    auto editorType = ferrox::TypeObjectOf(ferrox::ClassOf<TextEditor>());
    auto stateType = ferrox::TypeObjectOf(ferrox::ClassOf<SliderState>());
    // State is looked up by control ID, here 7, together with the class asked for. The same pair
    // returns the same object.
    auto a1 = GUIUtility::GetStateObject(editorType.Get(), 7);
    auto a2 = GUIUtility::GetStateObject(editorType.Get(), 7);
    EXPECT_EQ(a1.Get(), a2.Get());
    // The editor's constructor ran: it has a content.
    EXPECT_NE(static_cast<TextEditor*>(a1.Get())->content, nullptr);
    // Asking for another class under ID 7 replaces the stored editor instead of returning it.
    auto b = GUIUtility::GetStateObject(stateType.Get(), 7);
    EXPECT_EQ(b->GetClass(), ferrox::ClassOf<SliderState>());
    auto a3 = GUIUtility::GetStateObject(editorType.Get(), 7);
    // The editor was displaced by the slider state, so a new one is made. a1 still holds the old
    // object, so its address can't have been reused and the inequality is meaningful.
    EXPECT_NE(a3.Get(), a1.Get());
}

TEST_F(GUIFrameTest, CopyBufferReadsBackWhatWasWritten) {
    // SetUp empties the buffer before each test, so the first read gives "".
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "");
    // The two escaped bytes are the UTF-8 form of one non-ASCII character, so the round trip also
    // covers conversion to a script string and back.
    GUIUtility::set_systemCopyBuffer(S("agent \xc3\xa9").Get());
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "agent \xc3\xa9");
}

TEST_F(GUIFrameTest, HotAndKeyboardControl) {
    // The hot control lives in shared state and can be set outside a pass.
    GUIUtility::set_hotControl(12);
    EXPECT_EQ(GetSharedGUIControlState().hotControl, 12);
    EXPECT_EQ(GUIUtility::get_hotControl(), 12);
    int keyboardSeen = 0;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       // The keyboard control is set and read within a pass, where Pass has
                       // attached the fixture's own keyboard state.
                       GUIUtility::set_keyboardControl(33);
                       keyboardSeen = GUIUtility::get_keyboardControl();
                   }),
              "");
    EXPECT_EQ(keyboardSeen, 33);
}

} // namespace TARNWICK_TEST_UNIT
