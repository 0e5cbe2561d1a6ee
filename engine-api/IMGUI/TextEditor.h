// OndraEngine.TextEditor: the editing state of one text field (cursor and selection indices in
// UTF-16 units, focus, scroll offset, backup), and the route to the process-wide copy buffer:
// a throwaway editor reads it (Paste) or writes it (content, OnFocus, Copy).
#pragma once

#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// Declares the state and the operations of a text editor as a runtime class whose fields all come
// from one macro list. The list gives the type, name and visibility of each field, and the class
// body expands it into members. The methods declared here share those members, so a cursor move, a
// focus change or a backup is visible to the next call. Only the accessors for focus and the
// alternate cursor have bodies here, and they touch the listed fields directly.
enum class DblClickSnapping : std::uint8_t { WORDS = 0, PARAGRAPHS = 1 };
FERROX_ENUM(DblClickSnapping);

// F is applied once per field as (type, name, visibility), so what the list produces depends on
// the macro passed in. A new field belongs here and not in the class body, or other expansions of
// the list would not see it.
#define ONDRA_TEXTEDITOR_FIELDS(F)                                                                 \
    F(ferrox::Ref<OndraEngine::TouchScreenKeyboard>, keyboardOnScreen, ferrox::kFieldPublic)       \
    F(std::int32_t, pos, ferrox::kFieldPublic)                                                     \
    F(std::int32_t, selectPos, ferrox::kFieldPublic)                                               \
    F(std::int32_t, controlID, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<OndraEngine::GUIContent>, content, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, style, ferrox::kFieldPublic)                             \
    F(Rect, position, ferrox::kFieldPublic)                                                        \
    F(bool, multiline, ferrox::kFieldPublic)                                                       \
    F(bool, hasHorizontalCursorPos, ferrox::kFieldPublic)                                          \
    F(bool, isPasswordField, ferrox::kFieldPublic)                                                 \
    F(bool, m_HasFocus, ferrox::kFieldPrivate)                                                     \
    F(Vector2, scrollOffset, ferrox::kFieldPublic)                                                 \
    F(bool, m_TextHeightPotentiallyChanged, ferrox::kFieldPrivate)                                 \
    F(Vector2, graphicalCursorPos, ferrox::kFieldPublic)                                           \
    F(Vector2, graphicalSelectCursorPos, ferrox::kFieldPublic)                                     \
    F(bool, m_MouseDragSelectsWholeWords, ferrox::kFieldPrivate)                                   \
    F(std::int32_t, m_DblClickInitPos, ferrox::kFieldPrivate)                                      \
    F(DblClickSnapping, m_DblClickSnap, ferrox::kFieldPrivate)                                     \
    F(bool, m_bJustSelected, ferrox::kFieldPrivate)                                                \
    F(std::int32_t, m_iAltCursorPos, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<System::String>, oldText, ferrox::kFieldPublic)                                  \
    F(std::int32_t, oldPos, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, oldSelectPos, ferrox::kFieldPublic)

class TextEditor : public System::Object {
    FERROX_CLASS(TextEditor, System::Object)
public:
    // The expansion sits under the public label. Whether C++ code can reach a member is therefore
    // decided here, while the kFieldPrivate or kFieldPublic mark is only data handed to the macro.
    ONDRA_TEXTEDITOR_FIELDS(FERROX_DECLARE_FIELD)

    TextEditor() = default;
    // Separate from the defaulted C++ constructor, which runs no code written in this class.
    void Ctor();
    static ferrox::Ref<TextEditor> New();

    void ClearCursorPos();
    void OnFocus();
    void OnLostFocus();
    void SelectAll();
    bool DeleteSelection();
    void ReplaceSelection(System::String* replace);
    void UpdateScrollOffset();
    void UpdateScrollOffsetIfNeeded();
    void SaveBackup();
    void Copy();
    bool Paste();
    void ClampPos();
    // Reads the stored flag as it stands and computes nothing, so it is as current as the last
    // write to m_HasFocus.
    bool get_hasFocus() { return m_HasFocus; }
    std::int32_t get_altCursorPosition() { return m_iAltCursorPos; }
    // Stores the value unchecked: no clamping to the text and no change to pos or selectPos.
    void set_altCursorPosition(std::int32_t value) { m_iAltCursorPos = value; }
};

} // namespace OndraEngine
