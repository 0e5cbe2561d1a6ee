// The text editor's operations as tables, the copy-buffer route and index faults.
#include "IMGUITest.h"

#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/TextEditor.h"

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

using TextEditorTest = IMGUITest;

namespace {
// Sets the fields directly, with no clamping and no focus, so a test can start from positions
// outside the text. The style stays at the default.
ferrox::Ref<TextEditor> Editor(const char* text, int pos, int selectPos) {
    auto editor = TextEditor::New();
    editor->content = OndraEngine::GUIContent::New(S(text).Get());
    editor->pos = pos;
    editor->selectPos = selectPos;
    return editor;
}
} // namespace

TEST_F(TextEditorTest, StartsWithItsDefaults) {
    auto editor = TextEditor::New();
    EXPECT_EQ(Text(editor->content->get_text()), "");
    EXPECT_EQ(editor->style.Get(), OndraEngine::GUIStyle::get_none().Get());
    // -1 means that there is no alternative cursor.
    EXPECT_EQ(editor->get_altCursorPosition(), -1);
    EXPECT_EQ(editor->m_DblClickSnap, DblClickSnapping::WORDS);
}

// The selection runs between pos and selectPos in either order, and after a removal both end at
// its lower end. For 2 and 5 in "abcdefgh", characters 2 to 4 ("cde") go and both positions become
// 2.
TEST_F(TextEditorTest, DeleteSelectionTable) {
    struct Case {
        const char* text;
        int pos, selectPos;
        bool removed;
        const char* after;
        int posAfter;
    } cases[] = {
        {"abcdefgh", 10, 2, true, "ab", 2}, // pos clamped to 8 first
        {"abcdefgh", 2, 5, true, "abfgh", 2},
        {"abcdefgh", 3, 3, false, "abcdefgh", 3},
        {"", 0, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        auto editor = Editor(c.text, c.pos, c.selectPos);
        // Any value other than -1 will do; it shows whether the reset happened.
        editor->set_altCursorPosition(4);
        EXPECT_EQ(editor->DeleteSelection(), c.removed) << c.text;
        EXPECT_EQ(Text(editor->content->get_text()), c.after);
        EXPECT_EQ(editor->pos, c.posAfter);
        EXPECT_EQ(editor->selectPos, c.posAfter);
        // Only a removal resets the alternative cursor.
        EXPECT_EQ(editor->get_altCursorPosition(), c.removed ? -1 : 4);
    }
}

TEST_F(TextEditorTest, NegativeIndicesRaiseInsteadOfReadingOutside) {
    const std::string outOfRange = "System.ArgumentOutOfRangeException";
    // Each pair has a negative on a different side, since either position can be the start.
    // INT32_MAX with -5 also has a difference that doesn't fit in an int, so a length computed
    // before checking would overflow.
    for (auto [pos, selectPos] : {std::pair{-2, 3}, std::pair{4, -1}, std::pair{INT32_MAX, -5}}) {
        auto editor = Editor("hello", pos, selectPos);
        const std::string raised = Raised([&] { editor->DeleteSelection(); });
        // rfind with position 0 tests for a prefix, so the type is fixed but the rest of the
        // message is left open.
        EXPECT_EQ(raised.rfind(outOfRange, 0), 0u) << raised;
        EXPECT_EQ(Text(editor->content->get_text()), "hello");
        const std::string copied = Raised([&] { editor->Copy(); });
        EXPECT_EQ(copied.rfind(outOfRange, 0), 0u) << copied;
        // A failed copy must leave the buffer alone, just as the failed delete left the text
        // alone.
        EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "");
    }
}

TEST_F(TextEditorTest, ReplaceSelection) {
    auto editor = Editor("hello world", 1, 5);
    // "ello" (1 to 4) goes and "J" is inserted at 1, so both positions end behind it at 2.
    editor->ReplaceSelection(S("J").Get());
    EXPECT_EQ(Text(editor->content->get_text()), "hJ world");
    EXPECT_EQ(editor->pos, 2);
    EXPECT_EQ(editor->selectPos, 2);
}

TEST_F(TextEditorTest, CopyAndPasteThroughTheCopyBuffer) {
    GUIUtility::set_systemCopyBuffer(S("abc").Get());
    auto reader = TextEditor::New();
    // The result tells whether anything was inserted, and the cursor moves behind the pasted text.
    EXPECT_TRUE(reader->Paste());
    EXPECT_EQ(Text(reader->content->get_text()), "abc");
    EXPECT_EQ(reader->pos, 3);
    EXPECT_EQ(reader->selectPos, 3);

    GUIUtility::set_systemCopyBuffer(S("").Get());
    auto empty = TextEditor::New();
    // An empty buffer changes nothing, and the caller learns that from the result.
    EXPECT_FALSE(empty->Paste());
    EXPECT_EQ(Text(empty->content->get_text()), "");

    // Writing through a throwaway editor.
    auto writer = TextEditor::New();
    writer->content = OndraEngine::GUIContent::New(S("secret plan").Get());
    // Focus selects the whole text of a single-line editor, and Copy takes only the selection.
    // Without this call nothing would be selected or copied.
    writer->OnFocus();
    writer->Copy();
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "secret plan");

    GUIUtility::set_systemCopyBuffer(S("kept").Get());
    auto blank = TextEditor::New();
    blank->content = OndraEngine::GUIContent::New(S("").Get());
    blank->OnFocus();
    // An empty selection must not overwrite what the buffer already holds.
    blank->Copy();
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "kept");

    auto password = Editor("hunter2", 0, 7);
    password->isPasswordField = true;
    // All seven characters are selected, so it is the password flag alone that stops the copy.
    password->Copy();
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "kept");

    // The cursor lies behind the other end of the selection. Copy orders the two and takes
    // characters 1 to 3.
    auto part = Editor("abcdef", 4, 1);
    part->Copy();
    EXPECT_EQ(Text(GUIUtility::get_systemCopyBuffer()), "bcd");
}

TEST_F(TextEditorTest, FocusAndClamping) {
    auto single = Editor("abcde", 2, 2);
    single->OnFocus();
    // The cursor goes to the start and the other end to the length, 5. A multi-line editor keeps
    // no selection and puts both at 0.
    EXPECT_EQ(single->pos, 0);
    EXPECT_EQ(single->selectPos, 5);
    EXPECT_TRUE(single->get_hasFocus());
    auto multi = Editor("abcde", 2, 4);
    multi->multiline = true;
    multi->OnFocus();
    EXPECT_EQ(multi->pos, 0);
    EXPECT_EQ(multi->selectPos, 0);

    // A script exception inside the pass comes back as text, so comparing with the empty string
    // catches a failure that the checks in the body would miss.
    bool ok = Pass(InputEvent::kRepaint, [&] {
                  GUIUtility::set_keyboardControl(0);
                  auto editor = Editor("abcde", -3, 9);
                  // ClampPos compares this ID with the keyboard control, and so notices a focus
                  // change that nobody reported to the editor.
                  editor->controlID = 55;
                  editor->set_altCursorPosition(20);
                  // Clamps all three positions to the text: -3 becomes 0, while 9 and 20 become 5.
                  editor->ClampPos();
                  EXPECT_EQ(editor->pos, 0);
                  EXPECT_EQ(editor->selectPos, 5);
                  EXPECT_EQ(editor->get_altCursorPosition(), 5);
                  EXPECT_FALSE(editor->get_hasFocus());
                  GUIUtility::set_keyboardControl(55);
                  editor->ClampPos(); // gains focus: a single-line editor selects all
                  EXPECT_TRUE(editor->get_hasFocus());
                  EXPECT_EQ(editor->selectPos, 5);
                  editor->scrollOffset = Vector2(4, 4);
                  GUIUtility::set_keyboardControl(0);
                  // Losing the keyboard control ends the focus and scrolls the field back to its
                  // start.
                  editor->ClampPos();
                  EXPECT_FALSE(editor->get_hasFocus());
                  EXPECT_EQ(editor->scrollOffset.x, 0.0f);
                  auto none = Editor("abc", 1, 1);
                  none->set_altCursorPosition(-1);
                  // -1 is a marker and not a position. Clamping it to 0 would create a second
                  // cursor at the start of the text.
                  none->ClampPos();
                  EXPECT_EQ(none->get_altCursorPosition(), -1);
              }) == "";
    EXPECT_TRUE(ok);
}

TEST_F(TextEditorTest, BackupAndNullContent) {
    auto editor = Editor("abc", 1, 2);
    editor->SaveBackup();
    EXPECT_EQ(Text(editor->oldText), "abc");
    EXPECT_EQ(editor->oldPos, 1);
    EXPECT_EQ(editor->oldSelectPos, 2);
    // From here the editor has no content. Methods that read the text must raise the ordinary null
    // reference error.
    editor->content = nullptr;
    const std::string nullRef =
        "System.NullReferenceException: Object reference not set to an instance of an object";
    EXPECT_EQ(Raised([&] { editor->SelectAll(); }), nullRef);
    EXPECT_EQ(Raised([&] { editor->SaveBackup(); }), nullRef);
    editor->content = OndraEngine::GUIContent::New(S("x").Get());
    // The content is back and the style is missing instead: the scroll offset is measured through
    // the style.
    editor->style = nullptr;
    EXPECT_EQ(Raised([&] { editor->UpdateScrollOffset(); }), nullRef);
}

TEST_F(TextEditorTest, ScrollOffsetFollowsTheCursor) {
    // Grid font: every character is 10 pixels wide.
    auto style = OndraEngine::GUIStyle::New();
    style->get_padding()->set_left(4);
    auto narrow = Editor("abc", 3, 3);
    narrow->style = style;
    narrow->position = Rect(0, 0, 200, 20);
    // Left over from a longer text. The three characters need about 30 of 200 pixels, so the
    // offset must return to 0.
    narrow->scrollOffset = Vector2(30, 30);
    narrow->UpdateScrollOffset();
    EXPECT_EQ(narrow->scrollOffset.x, 0.0f);
    EXPECT_EQ(narrow->scrollOffset.y, 0.0f);

    auto wide = Editor("abcdefghijklmnopqrstuvwxyz", 26, 26);
    wide->style = style;
    wide->position = Rect(0, 0, 104, 20); // r.width = 100
    wide->UpdateScrollOffset();
    const float cursorX = wide->graphicalCursorPos.x;
    EXPECT_GT(cursorX, 100.0f);
    // The cursor lies right of the view, so the text moves just far enough to put it at the right
    // edge of the 100 visible pixels.
    EXPECT_EQ(wide->scrollOffset.x, cursorX - 100.0f);
    wide->pos = wide->selectPos = 2;
    wide->UpdateScrollOffset();
    // Index 2 is now left of the view, so the text scrolls back to the cursor, less the 4 pixels
    // of padding that belong to the view's edge.
    EXPECT_EQ(wide->scrollOffset.x, wide->graphicalCursorPos.x - 4.0f);
    EXPECT_GE(wide->scrollOffset.y, 0.0f);
}

TEST_F(TextEditorTest, VerticalScrollKeepsTheCursorLineInViewAndPullsBackDown) {
    auto style = OndraEngine::GUIStyle::New();
    auto editor = Editor("a\nb\nc\nd\ne", 9, 9); // cursor on the fifth line
    editor->style = style;
    editor->multiline = true;
    editor->position = Rect(0, 0, 200, 24); // two lines of the grid font
    const float line = style->get_lineHeight();
    ASSERT_GT(line, 0.0f);
    editor->UpdateScrollOffset();
    const float cursorY = editor->graphicalCursorPos.y;
    EXPECT_GT(cursorY, 24.0f);
    // The cursor's line ends at the bottom edge of the view.
    EXPECT_EQ(editor->scrollOffset.y, cursorY - 24.0f + line);

    // Lines removed below the view: the offset comes back so the last line sits at the bottom.
    auto shorter = Editor("a\nb\nc", 5, 5); // cursor on the third line
    shorter->style = style;
    shorter->multiline = true;
    shorter->position = Rect(0, 0, 200, 24);
    // Far beyond the end of the three lines, as if many lines below had just been deleted.
    shorter->scrollOffset = Vector2(0, 200);
    shorter->UpdateScrollOffset();
    const float height = style->CalcHeight(shorter->content.Get(), 200);
    ASSERT_GT(height, 24.0f);
    // Three lines of 12 pixels are 36 high, so the offset falls from 200 to 36 - 24 = 12.
    EXPECT_EQ(shorter->scrollOffset.y, height - 24.0f);

    // A cursor above the view scrolls up to it, never past the top.
    shorter->pos = shorter->selectPos = 0;
    shorter->UpdateScrollOffset();
    EXPECT_EQ(shorter->scrollOffset.y, 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
