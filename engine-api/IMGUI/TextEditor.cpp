// OndraEngine.TextEditor.
#include "engine-api/IMGUI/TextEditor.h"

#include "engine-api/IMGUI/GUIUtility.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace OndraEngine {

namespace {
// The content's text; a null content or text raises NullReferenceException.
System::String* TextOf(const ferrox::Ref<GUIContent>& content) {
    // The order of the tests matters: || stops at a null content before m_Text is read through it.
    if (content == nullptr || content->m_Text == nullptr)
        ferrox::Throw<System::NullReferenceException>(
            "Object reference not set to an instance of an object");
    // The pointer refers to the string content holds now. After an edit assigns m_Text, fetch it
    // again, as ReplaceSelection does once DeleteSelection has run.
    return content->m_Text.Get();
}
} // namespace

// Used by both ways of creating an editor: New calls it directly, and the description at the end
// registers it as the script constructor.
void TextEditor::Ctor() {
    content = GUIContent::New();
    style = GUIStyle::get_none();
    position = Rect(0, 0, 0, 0);
    scrollOffset = Vector2(0, 0);
    graphicalCursorPos = Vector2(0, 0);
    graphicalSelectCursorPos = Vector2(0, 0);
    m_DblClickSnap = DblClickSnapping::WORDS;
    // -1 lies below every text index and so means that no alternate cursor is set.
    m_iAltCursorPos = -1;
}

ferrox::Ref<TextEditor> TextEditor::New() {
    auto editor = ferrox::New<TextEditor>();
    editor->Ctor();
    return editor;
}

void TextEditor::ClearCursorPos() {
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

// A multiline editor starts with the caret at 0 and nothing selected; a single-line one selects
// its whole text, so typing replaces it.
void TextEditor::OnFocus() {
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    m_HasFocus = true;
}

void TextEditor::OnLostFocus() {
    m_HasFocus = false;
    scrollOffset = Vector2(0, 0);
}

// Puts the caret at the start and the other end after the last character: for "abc", pos is 0 and
// selectPos is 3.
void TextEditor::SelectAll() {
    pos = 0;
    selectPos = TextOf(content)->GetLength();
    ClearCursorPos();
}

// Negative indices reach the substring step, which raises ArgumentOutOfRangeException as the
// run time's Substring does: nothing is read outside the text.
bool TextEditor::DeleteSelection() {
    System::String* text = TextOf(content);
    const std::int32_t length = text->GetLength();
    // Both ends are capped before they are compared, so two positions past the end collapse to an
    // empty selection and nothing is deleted.
    if (pos > length)
        pos = length;
    if (selectPos > length)
        selectPos = length;
    if (pos == selectPos)
        return false;
    // Either end may be the lower one. The text before the lower and from the higher is kept, and
    // both ends move to the lower: "abcdef" with 1 and 4 becomes "aef" with both at 1.
    if (pos < selectPos) {
        content->m_Text =
            System::Strings::Concat(System::Strings::Substring(text, 0, pos).Get(),
                                    System::Strings::Substring(text, selectPos).Get());
        selectPos = pos;
    } else {
        content->m_Text =
            System::Strings::Concat(System::Strings::Substring(text, 0, selectPos).Get(),
                                    System::Strings::Substring(text, pos).Get());
        pos = selectPos;
    }
    ClearCursorPos();
    return true;
}

// Also serves as plain insertion, since an empty selection deletes nothing; a null replacement
// counts as empty text. With "abcdef", ends 1 and 4 and "XY", the deletion leaves "aef", the
// insertion gives "aXYef" and the caret lands at 1 + 2 = 3.
void TextEditor::ReplaceSelection(System::String* replace) {
    DeleteSelection();
    System::String* text = TextOf(content);
    ferrox::StringRef inserted =
        replace != nullptr ? ferrox::StringRef(replace) : ferrox::EmptyString();
    content->m_Text = System::Strings::Insert(text, pos, inserted.Get());
    pos = selectPos = pos + inserted->GetLength();
    // Needed even after DeleteSelection, which returns before its own clearing when nothing was
    // selected.
    ClearCursorPos();
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = true;
}

// Scrolls just far enough to keep the caret in view, one axis at a time. Content smaller than the
// view resets that axis to 0.
void TextEditor::UpdateScrollOffset() {
    if (style == nullptr)
        ferrox::Throw<System::NullReferenceException>(
            "Object reference not set to an instance of an object");
    graphicalCursorPos = style->GetCursorPixelPosition(
        Rect(0, 0, position.width(), position.height()), content.Get(), pos);
    ferrox::Ref<RectOffset> padding = style->get_padding();
    const float left = static_cast<float>(padding->left());
    const float right = static_cast<float>(padding->right());
    const float top = static_cast<float>(padding->top());
    const float bottom = static_cast<float>(padding->bottom());
    // The view without its padding; only its width and height are used below.
    const Rect r(position.x() + left, position.y() + top, position.width() - left - right,
                 position.height() - top - bottom);
    const float contentWidth = style->CalcSize(content.Get()).x;
    const float contentHeight = style->CalcHeight(content.Get(), position.width());
    if (contentWidth < position.width()) {
        scrollOffset.x = 0;
    } else {
        // With width 100, padding 5 on each side and offset 0, a caret at 150 gives 151 > 90, so
        // the offset becomes 150 - 90 = 60. Moving back to 20 then gives 20 < 65 and an offset of
        // 15.
        if (graphicalCursorPos.x + 1 > scrollOffset.x + r.width())
            scrollOffset.x = graphicalCursorPos.x - r.width();
        if (graphicalCursorPos.x < scrollOffset.x + left)
            scrollOffset.x = graphicalCursorPos.x - left;
    }
    const float lineHeight = style->get_lineHeight();
    if (contentHeight < r.height()) {
        scrollOffset.y = 0;
    } else {
        // The whole caret line must fit, hence lineHeight. With inner height 40, top 5, line
        // height 10 and offset 0, a caret at 100 gives 110 > 45 and an offset of 100 - 40 - 5 + 10
        // = 65.
        if (graphicalCursorPos.y + lineHeight > scrollOffset.y + r.height() + top)
            scrollOffset.y = ((graphicalCursorPos.y - r.height()) - top) + lineHeight;
        if (graphicalCursorPos.y < scrollOffset.y + top)
            scrollOffset.y = graphicalCursorPos.y - top;
        // Pulls the view back when the text has become shorter than the old offset allows for.
        // Content only slightly taller than the view can make this negative (42 - 40 - 5 - 5 =
        // -8), which the max below turns into 0.
        if (scrollOffset.y > 0 && contentHeight - scrollOffset.y < r.height())
            scrollOffset.y = ((contentHeight - r.height()) - top) - bottom;
        scrollOffset.y = std::max(0.0f, scrollOffset.y);
    }
}

void TextEditor::UpdateScrollOffsetIfNeeded() {
    if (!m_TextHeightPotentiallyChanged)
        return;
    UpdateScrollOffset();
    // Cleared only after the update, so an exception there leaves the request standing for the
    // next call.
    m_TextHeightPotentiallyChanged = false;
}

void TextEditor::SaveBackup() {
    // Keeping the reference is enough, because edits here put a new string in m_Text and do not
    // alter the old one.
    oldText = ferrox::StringRef(TextOf(content));
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::Copy() {
    // An empty selection or a password field leaves the copy buffer as it was.
    if (pos == selectPos || isPasswordField)
        return;
    System::String* text = TextOf(content);
    // Works for a selection made in either direction: ends 5 and 2 give from 2 and count 3.
    const std::int32_t from = std::min(pos, selectPos);
    // Substring refuses a negative start; the count must not overflow before it gets there.
    const std::int32_t count = from < 0 ? 0 : std::max(pos, selectPos) - from;
    GUIUtility::set_systemCopyBuffer(System::Strings::Substring(text, from, count).Get());
}

bool TextEditor::Paste() {
    ferrox::StringRef buffer = GUIUtility::get_systemCopyBuffer();
    // Returns before touching the text, so pasting from an empty buffer does not delete the
    // selection.
    if (buffer == nullptr || buffer->GetLength() == 0)
        return false;
    ReplaceSelection(buffer.Get());
    return true;
}

// Brings focus into line with the keyboard control first, because OnFocus may move both ends; the
// clamping then covers the new positions. At most one of the two handlers runs, as their ID tests
// are opposites.
void TextEditor::ClampPos() {
    const std::int32_t keyboard = GUIUtility::get_keyboardControl();
    if (m_HasFocus && controlID != keyboard)
        OnLostFocus();
    if (!m_HasFocus && controlID == keyboard)
        OnFocus();
    const std::int32_t length = TextOf(content)->GetLength();
    // Raises negative positions to 0 too, whereas DeleteSelection caps only the upper end.
    pos = std::clamp(pos, 0, length);
    selectPos = std::clamp(selectPos, 0, length);
    // Only the upper end is limited, so the -1 for an unset cursor survives.
    if (m_iAltCursorPos > length)
        m_iAltCursorPos = length;
}

FERROX_DESCRIBE(TextEditor) {
    // The field list is a macro applied to FERROX_RECORD_FIELD, so fields are added in that list
    // and not here, while methods are named one by one below.
    ONDRA_TEXTEDITOR_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TextEditor::Ctor>();
    FERROX_METHOD(builder, ClearCursorPos);
    FERROX_METHOD(builder, OnFocus);
    FERROX_METHOD(builder, OnLostFocus);
    FERROX_METHOD(builder, SelectAll);
    FERROX_METHOD(builder, DeleteSelection);
    FERROX_METHOD(builder, ReplaceSelection);
    FERROX_METHOD(builder, UpdateScrollOffset);
    FERROX_METHOD(builder, UpdateScrollOffsetIfNeeded);
    FERROX_METHOD(builder, SaveBackup);
    FERROX_METHOD(builder, Copy);
    FERROX_METHOD(builder, Paste);
    FERROX_METHOD(builder, ClampPos);
    FERROX_METHOD(builder, get_hasFocus);
}

} // namespace OndraEngine
