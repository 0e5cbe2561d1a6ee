// OndraEngine.GUI's text field: text entry through the on-screen keyboard, with password masks.
#include "Text/TextMeshGenerator.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace OndraEngine {

using IMGUIChecks::RaiseNullReference;
using IMGUIChecks::StyleOrRaise;

namespace {

// A missing content and a content without text end in the same null reference error, so callers
// can use the result unchecked.
System::String* TextOrRaise(GUIContent* content) {
    if (content == nullptr || content->m_Text == nullptr)
        RaiseNullReference();
    return content->m_Text.Get();
}

// A negative maxLength means no limit, though missing text still raises. With maxLength 5, a text
// of eight UTF-16 units is replaced by its first five, while a text of exactly five keeps its
// string object.
void CutToMaxLength(GUIContent* content, std::int32_t maxLength) {
    System::String* text = TextOrRaise(content);
    if (maxLength >= 0 && text->GetLength() > maxLength)
        content->m_Text = System::Strings::Substring(text, 0, maxLength);
}

// Editors are state objects stored by control ID, so a field finds its editor again on later calls
// as long as it is drawn with the same ID.
ferrox::Ref<TextEditor> EditorFor(std::int32_t id) {
    return As<TextEditor>(
        GUIUtility::GetStateObject(ferrox::TypeObjectOf(ferrox::ClassOf<TextEditor>()).Get(), id)
            .Get());
}

EventType CurrentType() {
    ferrox::Ref<Event> current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    return current->get_type();
}
} // namespace

void GUI::DoTextField(Rect position, std::int32_t id, GUIContent* content, bool multiline,
                      std::int32_t maxLength, GUIStyle* style, System::String* secureText,
                      char16_t maskChar) {
    // The cut comes before the editor is filled, so the editor and the event handling below both
    // work with the shortened text.
    CutToMaxLength(content, maxLength);
    GUIUtility::CheckOnGUI();
    ferrox::Ref<TextEditor> editor = EditorFor(id);
    editor->content->m_Text = ferrox::StringRef(TextOrRaise(content));
    editor->SaveBackup();
    editor->position = position;
    editor->style = ferrox::Ref<GUIStyle>(style);
    editor->multiline = multiline;
    editor->controlID = id;
    editor->ClampPos();
    // The focus test comes first, so the event type is not asked for when another control has the
    // keyboard.
    if (GUIUtility::get_keyboardControl() == id && CurrentType() != EventType::Layout)
        editor->UpdateScrollOffsetIfNeeded();
    HandleTextFieldEventForTouchscreen(position, id, content, multiline, maxLength, style,
                                       secureText, maskChar, editor.Get());
}

// Two event types do work here: MouseDown opens the keyboard, and Repaint takes over its text and
// draws the field. For other types the method returns without drawing or changing the content.
void GUI::HandleTextFieldEventForTouchscreen(Rect position, std::int32_t id, GUIContent* content,
                                             bool multiline, std::int32_t maxLength,
                                             GUIStyle* style, System::String* secureText,
                                             char16_t maskChar, TextEditor* editor) {
    ferrox::Ref<Event> current = Event::get_current();
    if (current == nullptr || editor == nullptr)
        RaiseNullReference();
    const EventType type = current->get_type();
    if (type == EventType::MouseDown) {
        // A press outside the field returns before Use, so the event stays available to other
        // controls.
        if (!position.Contains(current->get_mousePosition()))
            return;
        GUIUtility::set_hotControl(id);
        // One field at a time is the active one. The previous field's editor drops its keyboard
        // here, so its next Repaint no longer copies text from it. The value -1 stands for no
        // active field.
        if (hotTextField != -1 && hotTextField != id)
            EditorFor(hotTextField)->keyboardOnScreen = nullptr;
        hotTextField = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        // For a password field the keyboard starts with secureText, not with the text in the
        // content.
        System::String* initial = secureText != nullptr ? secureText : TextOrRaise(content);
        editor->keyboardOnScreen = TouchScreenKeyboard::Open(
            initial, TouchScreenKeyboardType::Default, true, multiline, secureText != nullptr);
        current->Use();
        return;
    }
    if (type != EventType::Repaint)
        return;
    if (editor->keyboardOnScreen != nullptr) {
        content->m_Text = editor->keyboardOnScreen->get_text();
        // A keyboard without text counts as empty input; left null, the text would make
        // CutToMaxLength raise.
        if (content->m_Text == nullptr)
            content->m_Text = ferrox::EmptyString();
        CutToMaxLength(content, maxLength);
        // The text was copied above, so the last input is kept on the same Repaint that releases
        // the keyboard. The changed flag is set here once, when entry ends, and not for each
        // character typed.
        if (editor->keyboardOnScreen->get_done()) {
            editor->keyboardOnScreen = nullptr;
            set_changed(true);
            // A password measured outside Repaint and MouseDown was laid out in clear; those
            // text meshes leave the cache with the keyboard.
            if (secureText != nullptr)
                TextMeshGenerator::FlushAll();
        }
    }
    // Holds a reference to the real text while the mask may take its place in the content during
    // drawing.
    ferrox::StringRef kept(TextOrRaise(content));
    // Checked before the mask goes in, so a raise never leaves the mask in the caller's content.
    if (style == nullptr)
        RaiseNullReference();
    if (secureText != nullptr)
        content->m_Text = PasswordFieldGetStrToShow(kept.Get(), maskChar);
    style->Draw(position, content, id, false);
    // Puts the real text back after drawing. With the text "abc" and the mask '*', "***" is drawn
    // and the caller's content still says "abc".
    content->m_Text = kept;
}

// Masks for Repaint and MouseDown only; for other event types the password comes back unchanged.
// The mask has one character per UTF-16 unit, so a character stored as a surrogate pair shows as
// two.
ferrox::StringRef GUI::PasswordFieldGetStrToShow(System::String* password, char16_t maskChar) {
    const EventType type = CurrentType();
    if (type != EventType::Repaint && type != EventType::MouseDown)
        return ferrox::StringRef(password);
    if (password == nullptr)
        RaiseNullReference();
    return ferrox::NewStringUtf16(
        std::u16string(static_cast<std::size_t>(password->GetLength()), maskChar));
}

} // namespace OndraEngine
