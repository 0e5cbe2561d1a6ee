// OndraEngine.UI.InputField: the editable text box of the canvas UI. A selectable that shows its
// value through a Text component (only the window of the value around the caret), edits either
// through the on-screen keyboard (copied back each frame) or in place from hardware key events,
// validates characters by content type, limits the length, keeps a caret and a selection drawn
// into a renderer of its own, and reports changes and the end of editing.
#pragma once

#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/Selectable.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/corlib/System/Delegate.h"

#include <array>
#include <cstdint>
#include <string>

namespace OndraEngine {
// Names are enough here because the header mentions these types only through pointers and Ref.
// Code that calls their methods has to include the defining headers itself.
class CanvasRenderer;
class Event;
class RectTransform;
class TextGenerator;
} // namespace OndraEngine

namespace OndraEngine::UI {

class Graphic;
// Text is known here by name only, whereas Graphic's own header is already included above. A
// source file that touches the text component's members needs Text's header as well.
class Text;

// The editing state centres on two indices into the value: m_CaretPosition is the fixed end of the
// selection and m_CaretSelectPosition the moving end, and equal indices mean a bare caret. The
// accessors add the length of the text being composed when they read either index, so stored and
// reported positions differ while a composition is open.
class InputField : public Selectable,
                   public EventSystems::IUpdateSelectedHandler,
                   public EventSystems::IBeginDragHandler,
                   public EventSystems::IDragHandler,
                   public EventSystems::IEndDragHandler,
                   public EventSystems::IPointerClickHandler,
                   public EventSystems::ISubmitHandler,
                   public ICanvasElement {
    FERROX_CLASS(InputField, Selectable)
public:
    // The numbers do not line up with those of the enums below, so a cast cannot translate between
    // them. Alphanumeric, for example, is 4 here but 3 in CharacterValidation, and Password is 7
    // here but 2 in InputType.
    enum class ContentType : std::int32_t {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    enum class InputType : std::int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
    enum class CharacterValidation : std::int32_t {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5
    };
    // Two of the three values count as multi-line: get_multiLine is true for 1 and 2 and false for
    // 0. A new value stays single-line to its callers until that test names it.
    enum class LineType : std::int32_t {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2
    };
    // KeyPressed hands this back so that its caller learns whether the key ended the editing.
    // ProcessEvent drops it.
    enum class EditState : std::int32_t { Continue = 0, Finish = 1 };

    // InputField/SubmitEvent: listeners take the value at the end of editing.
    class SubmitEvent final : public Events::OndraEventOf<System::String*> {
        FERROX_CLASS(SubmitEvent, Events::OndraEventOf<System::String*>)
    public:
        SubmitEvent() = default;
    };
    // InputField/OnChangeEvent: listeners take the new value.
    class OnChangeEvent final : public Events::OndraEventOf<System::String*> {
        FERROX_CLASS(OnChangeEvent, Events::OndraEventOf<System::String*>)
    public:
        OnChangeEvent() = default;
    };
    // InputField/OnValidateInput: (text, index, added character) -> character to insert, 0 to
    // refuse it.
    class OnValidateInput final
        : public ferrox::corlib::DelegateImpl<OnValidateInput, char16_t, System::String*,
                                              std::int32_t, char16_t> {
        // In the DelegateImpl arguments above, the class itself comes first, then the result type,
        // then the parameters in call order. The handler's shape is therefore char16_t(String*,
        // int32, char16_t), the same order that Validate takes.
        FERROX_CLASS(OnValidateInput, System::MulticastDelegate)
    public:
        OnValidateInput() = default;
    };

    static constexpr float kHScrollSpeed = 0.05f;
    static constexpr float kVScrollSpeed = 0.1f;
    // As a string literal this array ends in a zero: 19 characters, 20 elements. A loop bounded by
    // the array size would also match the character 0. The dot and the at sign are not in the
    // list, so code that accepts them has to test for them separately.
    static constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";
    // Unlike the e-mail list this one is built from braces and has no terminating zero. Walk it by
    // its bound of three elements; reading it as a C string would run past the end.
    static constexpr char16_t kSeparators[] = {u' ', u'.', u','};
    // The one open on-screen keyboard, shared by every field.
    static inline ferrox::Ref<TouchScreenKeyboard> m_Keyboard;

// Each entry gives a type, a name and an access tag, and whatever macro is passed as F decides
// what becomes of them. Types are spelled from the global namespace so the list can also be
// expanded outside this class. Every line but the last needs its backslash, and a // comment
// inside would swallow the rest of the list, because lines are joined before comments are removed.
// A type with a comma outside parentheses would be split into two arguments.
#define ONDRA_INPUT_FIELD_FIELDS(F)                                                                \
    F(ferrox::Ref<::OndraEngine::UI::Text>, m_TextComponent, ::ferrox::kFieldFamily)               \
    F(ferrox::Ref<::OndraEngine::UI::Graphic>, m_Placeholder, ::ferrox::kFieldFamily)              \
    F(::OndraEngine::UI::InputField::ContentType, m_ContentType, ::ferrox::kFieldPrivate)          \
    F(::OndraEngine::UI::InputField::InputType, m_InputType, ::ferrox::kFieldFamily)               \
    F(char16_t, m_AsteriskChar, ::ferrox::kFieldFamily)                                            \
    F(::OndraEngine::TouchScreenKeyboardType, m_KeyboardType, ::ferrox::kFieldFamily)              \
    F(::OndraEngine::UI::InputField::LineType, m_LineType, ::ferrox::kFieldPrivate)                \
    F(bool, m_HideMobileInput, ::ferrox::kFieldFamily)                                             \
    F(::OndraEngine::UI::InputField::CharacterValidation, m_CharacterValidation,                   \
      ::ferrox::kFieldPrivate)                                                                     \
    F(std::int32_t, m_CharacterLimit, ::ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<::OndraEngine::UI::InputField::SubmitEvent>, m_EndEdit, ::ferrox::kFieldPrivate) \
    F(ferrox::Ref<::OndraEngine::UI::InputField::OnChangeEvent>, m_OnValueChange,                  \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::UI::InputField::OnValidateInput>, m_OnValidateInput,              \
      ::ferrox::kFieldPrivate)                                                                     \
    F(::OndraEngine::Color, m_SelectionColor, ::ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::String>, m_Text, ::ferrox::kFieldFamily)                                 \
    F(float, m_CaretBlinkRate, ::ferrox::kFieldPrivate)                                            \
    F(std::int32_t, m_CaretPosition, ::ferrox::kFieldFamily)                                       \
    F(std::int32_t, m_CaretSelectPosition, ::ferrox::kFieldFamily)                                 \
    F(ferrox::Ref<::OndraEngine::RectTransform>, caretRectTrans, ::ferrox::kFieldPrivate)          \
    F(ferrox::Ref<::OndraEngine::TextGenerator>, m_InputTextCache, ::ferrox::kFieldFamily)         \
    F(ferrox::Ref<::OndraEngine::CanvasRenderer>, m_CachedInputRenderer, ::ferrox::kFieldPrivate)  \
    F(bool, m_PreventFontCallback, ::ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<::OndraEngine::UI::VertexList>, m_Vbo, ::ferrox::kFieldFamily)                   \
    F(bool, m_AllowInput, ::ferrox::kFieldPrivate)                                                 \
    F(bool, m_ShouldActivateNextUpdate, ::ferrox::kFieldPrivate)                                   \
    F(bool, m_UpdateDrag, ::ferrox::kFieldPrivate)                                                 \
    F(bool, m_DragPositionOutOfBounds, ::ferrox::kFieldPrivate)                                    \
    F(bool, m_CaretVisible, ::ferrox::kFieldFamily)                                                \
    F(ferrox::Ref<::OndraEngine::Coroutine>, m_BlinkCoroutine, ::ferrox::kFieldPrivate)            \
    F(float, m_BlinkStartTime, ::ferrox::kFieldPrivate)                                            \
    F(std::int32_t, m_DrawStart, ::ferrox::kFieldFamily)                                           \
    F(std::int32_t, m_DrawEnd, ::ferrox::kFieldFamily)                                             \
    F(ferrox::Ref<::OndraEngine::Coroutine>, m_DragCoroutine, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::String>, m_OriginalText, ::ferrox::kFieldPrivate)                        \
    F(bool, m_WasCanceled, ::ferrox::kFieldPrivate)                                                \
    F(bool, m_HasDoneFocusTransition, ::ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<::OndraEngine::Event>, m_ProcessingEvent, ::ferrox::kFieldPrivate)
    // Applies FERROX_DECLARE_FIELD to each entry of the list. The inline accessors below rely on
    // names introduced here, such as m_AllowInput and m_CaretPosition, so renaming an entry means
    // changing those accessors too.
    ONDRA_INPUT_FIELD_FIELDS(FERROX_DECLARE_FIELD)

    InputField() = default;
    // The defaulted constructor above does not call this, so creating the C++ object and running
    // Ctor are two separate steps.
    void Ctor();

    // --- settings ---
    ferrox::Ref<System::String> get_text();
    void set_text(System::String* value);
    // Focus is read from m_AllowInput alone. A raised m_ShouldActivateNextUpdate does not count,
    // nor is the selectable's own selection state consulted.
    bool get_isFocused() {
        return m_AllowInput;
    }
    float get_caretBlinkRate() {
        return m_CaretBlinkRate;
    }
    void set_caretBlinkRate(float value);
    ferrox::Ref<Text> get_textComponent() {
        return m_TextComponent;
    }
    void set_textComponent(Text* value);
    ferrox::Ref<Graphic> get_placeholder() {
        return m_Placeholder;
    }
    void set_placeholder(Graphic* value);
    ferrox::Ref<SubmitEvent> get_onEndEdit() {
        return m_EndEdit;
    }
    void set_onEndEdit(SubmitEvent* value);
    ferrox::Ref<OnChangeEvent> get_onValueChange() {
        return m_OnValueChange;
    }
    void set_onValueChange(OnChangeEvent* value);
    ferrox::Ref<OnValidateInput> get_onValidateInput() {
        return m_OnValidateInput;
    }
    void set_onValidateInput(OnValidateInput* value);
    Color get_selectionColor() {
        return m_SelectionColor;
    }
    void set_selectionColor(Color value);
    std::int32_t get_characterLimit() {
        return m_CharacterLimit;
    }
    void set_characterLimit(std::int32_t value);
    char16_t get_asteriskChar() {
        return m_AsteriskChar;
    }
    void set_asteriskChar(char16_t value);
    // The keyboard's own input line is ours to hide on the platforms that have one.
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value);
    // The content type is a stored value, not one worked out from the line, input, keyboard and
    // validation settings, each of which has its own field. The getters do nothing to reconcile
    // them, so any agreement between them has to be kept on the writing side.
    ContentType get_contentType() {
        return m_ContentType;
    }
    void set_contentType(ContentType value);
    LineType get_lineType() {
        return m_LineType;
    }
    void set_lineType(LineType value);
    InputType get_inputType() {
        return m_InputType;
    }
    void set_inputType(InputType value);
    TouchScreenKeyboardType get_keyboardType() {
        return m_KeyboardType;
    }
    void set_keyboardType(TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() {
        return m_CharacterValidation;
    }
    void set_characterValidation(CharacterValidation value);
    // Worked out from m_LineType on each call, so there is no second flag to keep in step when the
    // line type changes.
    bool get_multiLine() {
        return m_LineType == LineType::MultiLineNewline || m_LineType == LineType::MultiLineSubmit;
    }
    // Reports the moving end of the selection, not the field called m_CaretPosition. With
    // m_CaretPosition at 2, m_CaretSelectPosition at 5 and nothing being composed, the result is
    // 5.
    std::int32_t get_caretPosition() {
        return get_caretSelectPositionInternal();
    }
    void set_caretPosition(std::int32_t value);
    // The fixed end of the selection, which is what m_CaretPosition holds; in the same example
    // this gives 2. It may be larger than the focus position when the selection runs backwards.
    std::int32_t get_selectionAnchorPosition() {
        return get_caretPositionInternal();
    }
    void set_selectionAnchorPosition(std::int32_t value);
    // Same value as get_caretPosition; the two names differ only in what the caller wants to
    // express.
    std::int32_t get_selectionFocusPosition() {
        return get_caretSelectPositionInternal();
    }
    void set_selectionFocusPosition(std::int32_t value);
    bool get_wasCanceled() {
        return m_WasCanceled;
    }
    ferrox::Ref<TextGenerator> get_cachedInputTextGenerator();
    // The process's copy buffer.
    static ferrox::Ref<System::String> get_clipboard();
    static void set_clipboard(System::String* value);

    // --- editing ---
    void ActivateInputField();
    void DeactivateInputField();
    void SelectAll();
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    // Discards the EditState. A caller that must react when a key finishes the editing should call
    // KeyPressed directly.
    void ProcessEvent(Event* e) {
        KeyPressed(e);
    }
    EditState KeyPressed(Event* evt);
    // One call takes and returns a single UTF-16 unit. A character beyond the 16-bit range
    // consists of two units, so it can only pass through as two separate calls, each seeing half
    // of it.
    char16_t Validate(System::String* text, std::int32_t pos, char16_t ch);

    // --- display ---
    Vector2 ScreenToLocal(Vector2 screen);
    std::int32_t GetCharacterIndexFromPosition(Vector2 pos);
    void UpdateLabel();
    void MarkGeometryAsDirty();
    static std::int32_t GetLineStartPosition(TextGenerator* gen, std::int32_t line);
    static std::int32_t GetLineEndPosition(TextGenerator* gen, std::int32_t line);

    // Slots beyond the selectable's, in order.
    virtual void LateUpdate();
    void OnBeginDrag(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    void OnEndDrag(EventSystems::PointerEventData* eventData) override;
    void OnUpdateSelected(EventSystems::BaseEventData* eventData) override;
    // The two overloads share a name, so a subclass that overrides just one hides the other from
    // calls made through the subclass type, unless it adds a using-declaration. A literal 0 as
    // argument is ambiguous, since it converts equally well to a null pointer and to a character.
    virtual void Append(System::String* input);
    virtual void Append(char16_t input);
    void Rebuild(CanvasUpdate update) override;
    void OnPointerClick(EventSystems::PointerEventData* eventData) override;
    void OnSubmit(EventSystems::BaseEventData* eventData) override;
    // The qualified call bypasses virtual dispatch. Written without UIBehaviour:: it would find
    // this override again and recurse without end.
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }
    // Qualified for the same reason as IsDestroyed: the plain name would call itself.
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }

    void OnEnable() override;
    void OnDisable() override;
    void DoStateTransition(SelectionState state, bool instant) override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnSelect(EventSystems::BaseEventData* eventData) override;
    void OnDeselect(EventSystems::BaseEventData* eventData) override;

    // The blink and the drag-outside coroutines (InputFieldRoutines.cpp), and their steps.
    static ferrox::Ref<System::Object> CaretBlinkRoutine(InputField* field);
    static ferrox::Ref<System::Object>
    DragOutsideRoutine(InputField* field, EventSystems::PointerEventData* eventData);
    bool CaretBlinkStep();
    bool DragOutsideStep(EventSystems::PointerEventData* eventData);
    void UpdateGeometry();
    void OnFillVBO(VertexList* vbo);

protected:
    void SendOnValueChanged();
    void SendOnSubmit();

private:
    // Both internal getters add this to the stored index. With a stored position of 4 and a
    // composition of length 3, they report 7.
    std::int32_t CompositionLength();
    // Not the inverse of the setter while text is being composed. Storing back a reported 7 puts 7
    // in the field, not the 4 it came from, so code that moves the caret relative to its stored
    // place should start from m_CaretPosition.
    std::int32_t get_caretPositionInternal() {
        return m_CaretPosition + CompositionLength();
    }
    // The value is stored first and then limited in place, so m_CaretPosition can be out of range
    // until ClampPos returns. Callers may pass an index that overshoots and should read the field
    // again to learn where it ended up.
    void set_caretPositionInternal(std::int32_t value) {
        m_CaretPosition = value;
        ClampPos(m_CaretPosition);
    }
    std::int32_t get_caretSelectPositionInternal() {
        return m_CaretSelectPosition + CompositionLength();
    }
    // Moves only the focus end. With both indices at 2, setting this one to 5 in a long enough
    // text selects from 2 to 5; to move a bare caret, both ends have to be set.
    void set_caretSelectPositionInternal(std::int32_t value) {
        m_CaretSelectPosition = value;
        ClampPos(m_CaretSelectPosition);
    }
    // Both sides add the same composition length, so it cancels out and the stored indices decide:
    // 2 and 5 with a composition of 3 compare as 5 and 8. The test says nothing about order, so
    // code that cuts out the range must first find which end is smaller.
    bool get_hasSelection() {
        return get_caretPositionInternal() != get_caretSelectPositionInternal();
    }
    // Works on the caller's variable through the reference and returns nothing, so pass the field
    // itself; limiting a copy would leave the field unchanged.
    void ClampPos(std::int32_t& pos);
    // Returns a separate string, so editing the result does not change the field's value. Its size
    // is unsigned while the caret indices are signed: an index of -1 compared directly with size()
    // converts to a huge number, so check the lower bound first.
    std::u16string Value();
    void SetValue(const std::u16string& value);
    void EnforceContentType();
    void SetToCustomIfContentTypeIsNot(ContentType a, ContentType b);
    void ActivateInputFieldInternal();
    void OnFocus();
    bool MayDrag(EventSystems::PointerEventData* eventData);
    bool IsValidChar(char16_t c);
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void ForwardSpace();
    std::u16string GetSelectedString();
    std::int32_t FindtNextWordBegin();
    std::int32_t FindtPrevWordBegin();
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void MoveUp(bool shift, bool goToFirstChar);
    void MoveDown(bool shift, bool goToLastChar);
    std::int32_t DetermineCharacterLine(std::int32_t charPos, TextGenerator* generator);
    std::int32_t LineUpCharacterPosition(std::int32_t originalPos, bool goToFirstChar);
    std::int32_t LineDownCharacterPosition(std::int32_t originalPos, bool goToLastChar);
    std::int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator);
    // The range comes back through the last two parameters, so they must be real variables, and
    // the caller decides whether those are m_DrawStart and m_DrawEnd or locals.
    void SetDrawRangeToContainCaretPosition(TextGenerator* gen, std::int32_t caretPos,
                                            std::int32_t& drawStart, std::int32_t& drawEnd);
    void SetCaretVisible();
    void SetCaretActive();
    void AssignPositioningIfNeeded();
    void GenerateCursor(VertexList* vbo, Vector2 roundingOffset);
    void GenerateHightlight(VertexList* vbo, Vector2 roundingOffset);
    void CreateCaretObject();
    float DrawingHeight();

    // Four vertices, enough for one quad. The array and its flag are ordinary C++ members outside
    // the field list, so nothing that expands that list will see them.
    std::array<UIVertex, 4> m_CursorVerts{};
    // The array starts out value-initialised, so its contents alone cannot show whether it has
    // been set up; this flag records that. Clear it if the vertices ever need building again.
    bool m_CursorVertsMade = false;
};

} // namespace OndraEngine::UI
