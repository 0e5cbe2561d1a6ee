// The input field's settings, activation, key handling, editing primitives and validation. Its
// display side (the window, caret, selection and point mapping) is InputFieldDisplay.cpp.
#include "engine-api/UI/InputField.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Text.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace OndraEngine::UI {

namespace {

bool FieldMissing(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

bool IsMacPlatform() {
    switch (Application::get_platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::OSXWebPlayer:
        return true;
    default:
        return false;
    }
}

std::u16string ViewOf(System::String* s) {
    return s == nullptr ? std::u16string() : std::u16string(s->View());
}

} // namespace

void InputField::Ctor() {
    m_ContentType = ContentType::Standard;
    m_InputType = InputType::Standard;
    m_AsteriskChar = u'*';
    m_KeyboardType = TouchScreenKeyboardType::Default;
    m_LineType = LineType::SingleLine;
    m_CharacterValidation = CharacterValidation::None;
    m_EndEdit = ferrox::New<SubmitEvent>();
    m_EndEdit->Ctor();
    m_OnValueChange = ferrox::New<OnChangeEvent>();
    m_OnValueChange->Ctor();
    m_SelectionColor = Color(168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f);
    m_Text = ferrox::NewString("");
    m_CaretBlinkRate = 1.7f;
    m_Vbo = VertexList::New();
    m_OriginalText = ferrox::NewString("");
    m_ProcessingEvent = Event::New();
    Selectable::Ctor();
}

// --- values and positions ---

std::int32_t InputField::CompositionLength() {
    ferrox::StringRef composition = Input::get_compositionString();
    return composition == nullptr ? 0 : composition->GetLength();
}

void InputField::ClampPos(std::int32_t& pos) {
    const std::int32_t length = get_text()->GetLength();
    if (pos < 0)
        pos = 0;
    else if (pos > length)
        pos = length;
}

std::u16string InputField::Value() {
    return ViewOf(get_text().Get());
}

void InputField::SetValue(const std::u16string& value) {
    m_Text = ferrox::NewStringUtf16(value);
}

ferrox::Ref<System::String> InputField::get_text() {
    if (!(m_Keyboard == nullptr) && m_Keyboard->get_active() &&
        TouchScreenKeyboard::get_isSupported()) {
        ferrox::StringRef keyboardText = m_Keyboard->get_text();
        return keyboardText == nullptr ? ferrox::NewString("") : keyboardText;
    }
    return m_Text == nullptr ? ferrox::NewString("") : m_Text;
}

void InputField::set_text(System::String* value) {
    ferrox::StringRef v = value == nullptr ? ferrox::NewString("") : ferrox::StringRef(value);
    if (get_text()->Equals(v.Get()))
        return;
    m_Text = v;
    if (!(m_Keyboard == nullptr))
        m_Keyboard->set_text(v.Get());
    if (m_CaretPosition > m_Text->GetLength())
        m_CaretPosition = m_CaretSelectPosition = m_Text->GetLength();
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::set_caretBlinkRate(float value) {
    if (SetPropertyUtility::SetStruct(m_CaretBlinkRate, value) && m_AllowInput)
        SetCaretActive();
}

void InputField::set_textComponent(Text* value) {
    SetPropertyUtility::SetClass(m_TextComponent, value);
}
void InputField::set_placeholder(Graphic* value) {
    SetPropertyUtility::SetClass(m_Placeholder, value);
}
void InputField::set_onEndEdit(SubmitEvent* value) {
    SetPropertyUtility::SetClass(m_EndEdit, value);
}
void InputField::set_onValueChange(OnChangeEvent* value) {
    SetPropertyUtility::SetClass(m_OnValueChange, value);
}
void InputField::set_onValidateInput(OnValidateInput* value) {
    SetPropertyUtility::SetClass(m_OnValidateInput, value);
}
void InputField::set_selectionColor(Color value) {
    SetPropertyUtility::SetColor(m_SelectionColor, value);
}
void InputField::set_characterLimit(std::int32_t value) {
    SetPropertyUtility::SetStruct(m_CharacterLimit, value);
}
void InputField::set_asteriskChar(char16_t value) {
    SetPropertyUtility::SetStruct(m_AsteriskChar, value);
}

bool InputField::get_shouldHideMobileInput() {
    switch (Application::get_platform()) {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::BlackBerryPlayer:
        return m_HideMobileInput;
    default:
        return true;
    }
}
void InputField::set_shouldHideMobileInput(bool value) {
    SetPropertyUtility::SetStruct(m_HideMobileInput, value);
}

void InputField::set_contentType(ContentType value) {
    if (SetPropertyUtility::SetStruct(m_ContentType, value))
        EnforceContentType();
}

void InputField::set_lineType(LineType value) {
    if (SetPropertyUtility::SetStruct(m_LineType, value))
        SetToCustomIfContentTypeIsNot(ContentType::Standard, ContentType::Autocorrected);
}
void InputField::set_inputType(InputType value) {
    if (SetPropertyUtility::SetStruct(m_InputType, value))
        SetToCustomIfContentTypeIsNot(ContentType::Custom, ContentType::Custom);
}
void InputField::set_keyboardType(TouchScreenKeyboardType value) {
    if (SetPropertyUtility::SetStruct(m_KeyboardType, value))
        SetToCustomIfContentTypeIsNot(ContentType::Custom, ContentType::Custom);
}
void InputField::set_characterValidation(CharacterValidation value) {
    if (SetPropertyUtility::SetStruct(m_CharacterValidation, value))
        SetToCustomIfContentTypeIsNot(ContentType::Custom, ContentType::Custom);
}

void InputField::SetToCustomIfContentTypeIsNot(ContentType a, ContentType b) {
    if (m_ContentType == ContentType::Custom || m_ContentType == a || m_ContentType == b)
        return;
    set_contentType(ContentType::Custom);
}

void InputField::EnforceContentType() {
    struct Preset {
        bool singleLine;
        InputType input;
        TouchScreenKeyboardType keyboard;
        CharacterValidation validation;
    };
    using K = TouchScreenKeyboardType;
    using V = CharacterValidation;
    Preset preset{};
    switch (m_ContentType) {
    case ContentType::Standard:
        preset = {false, InputType::Standard, K::Default, V::None};
        break;
    case ContentType::Autocorrected:
        preset = {false, InputType::AutoCorrect, K::Default, V::None};
        break;
    case ContentType::IntegerNumber:
        preset = {true, InputType::Standard, K::NumberPad, V::Integer};
        break;
    case ContentType::DecimalNumber:
        preset = {true, InputType::Standard, K::NumbersAndPunctuation, V::Decimal};
        break;
    case ContentType::Alphanumeric:
        preset = {true, InputType::Standard, K::ASCIICapable, V::Alphanumeric};
        break;
    case ContentType::Name:
        preset = {true, InputType::Standard, K::Default, V::Name};
        break;
    case ContentType::EmailAddress:
        preset = {true, InputType::Standard, K::EmailAddress, V::EmailAddress};
        break;
    case ContentType::Password:
        preset = {true, InputType::Password, K::Default, V::None};
        break;
    case ContentType::Pin:
        preset = {true, InputType::Password, K::NumberPad, V::Integer};
        break;
    default:
        return;
    }
    if (preset.singleLine)
        m_LineType = LineType::SingleLine;
    m_InputType = preset.input;
    m_KeyboardType = preset.keyboard;
    m_CharacterValidation = preset.validation;
}

void InputField::set_caretPosition(std::int32_t value) {
    set_selectionAnchorPosition(value);
    set_selectionFocusPosition(value);
}
void InputField::set_selectionAnchorPosition(std::int32_t value) {
    if (CompositionLength() != 0)
        return;
    set_caretPositionInternal(value);
}
void InputField::set_selectionFocusPosition(std::int32_t value) {
    if (CompositionLength() != 0)
        return;
    set_caretSelectPositionInternal(value);
}

ferrox::Ref<TextGenerator> InputField::get_cachedInputTextGenerator() {
    if (m_InputTextCache == nullptr)
        m_InputTextCache = TextGenerator::New();
    return m_InputTextCache;
}

ferrox::Ref<System::String> InputField::get_clipboard() {
    ferrox::Ref<TextEditor> editor = TextEditor::New();
    editor->Paste();
    ferrox::StringRef pasted = editor->content->get_text();
    return pasted == nullptr ? ferrox::NewString("") : pasted;
}

void InputField::set_clipboard(System::String* value) {
    ferrox::Ref<TextEditor> editor = TextEditor::New();
    editor->content = GUIContent::New(value);
    editor->OnFocus();
    editor->Copy();
}

// --- events ---

void InputField::SendOnValueChanged() {
    if (m_OnValueChange != nullptr)
        m_OnValueChange->Invoke(get_text().Get());
}

void InputField::SendOnSubmit() {
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text.Get());
}

// --- activation ---

void InputField::ActivateInputField() {
    if (FieldMissing(m_TextComponent.Get()) || FieldMissing(m_TextComponent->get_font().Get()) ||
        !IsActive() || !IsInteractable())
        return;
    if (get_isFocused() && !(m_Keyboard == nullptr) && !m_Keyboard->get_active()) {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text.Get());
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal() {
    ferrox::Ref<EventSystems::EventSystem> system = EventSystems::EventSystem::get_current();
    if (!FieldMissing(system.Get()) &&
        system->get_currentSelectedGameObject().Get() != get_gameObject().Get())
        system->SetSelectedGameObjectWithCache(get_gameObject().Get());
    if (TouchScreenKeyboard::get_isSupported()) {
        if (Input::get_touchSupported())
            TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        const bool password = m_InputType == InputType::Password;
        m_Keyboard = TouchScreenKeyboard::Open(m_Text.Get(), m_KeyboardType,
                                               !password && m_InputType == InputType::AutoCorrect,
                                               get_multiLine(), password);
    } else {
        Input::set_imeCompositionMode(IMECompositionMode::On);
        OnFocus();
    }
    m_AllowInput = true;
    m_OriginalText = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::OnFocus() {
    SelectAll();
}

void InputField::DeactivateInputField() {
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    if (!FieldMissing(m_TextComponent.Get()) && IsInteractable()) {
        if (m_WasCanceled)
            set_text(m_OriginalText.Get());
        if (!(m_Keyboard == nullptr)) {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnSubmit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    MarkGeometryAsDirty();
}

void InputField::OnSelect(EventSystems::BaseEventData* eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(EventSystems::BaseEventData* eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(EventSystems::PointerEventData* eventData) {
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    ActivateInputField();
}

void InputField::OnSubmit(EventSystems::BaseEventData* /*eventData*/) {
    if (!IsActive() || !IsInteractable() || get_isFocused())
        return;
    m_ShouldActivateNextUpdate = true;
}

// --- per frame ---

void InputField::LateUpdate() {
    if (m_ShouldActivateNextUpdate) {
        m_ShouldActivateNextUpdate = false;
        if (!get_isFocused()) {
            ActivateInputFieldInternal();
            return;
        }
    }
    if (!TouchScreenKeyboard::get_isSupported() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
    if ((m_Keyboard == nullptr) || !m_Keyboard->get_active()) {
        if (!(m_Keyboard == nullptr) && m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    const std::u16string typed = ViewOf(m_Keyboard->get_text().Get());
    if (typed != ViewOf(m_Text.Get())) {
        // The limit also holds for a text ended early by a submitting new line.
        const auto limited = [&](std::u16string& value) {
            if (m_CharacterLimit > 0 && value.size() > static_cast<std::size_t>(m_CharacterLimit))
                value.resize(static_cast<std::size_t>(m_CharacterLimit));
        };
        std::u16string built;
        for (char16_t c : typed) {
            if (c == 3 || c == 13)
                c = u'\n';
            if (m_OnValidateInput != nullptr) {
                ferrox::StringRef sofar = ferrox::NewStringUtf16(built);
                c = m_OnValidateInput->Invoke(sofar.Get(), static_cast<std::int32_t>(built.size()),
                                              c);
            } else if (m_CharacterValidation != CharacterValidation::None) {
                ferrox::StringRef sofar = ferrox::NewStringUtf16(built);
                c = Validate(sofar.Get(), static_cast<std::int32_t>(built.size()), c);
            }
            if (m_LineType == LineType::MultiLineSubmit && c == u'\n') {
                limited(built);
                SetValue(built);
                m_Keyboard->set_text(m_Text.Get());
                OnDeselect(nullptr);
                return;
            }
            if (c != 0)
                built.push_back(c);
        }
        limited(built);
        SetValue(built);
        const std::int32_t length = m_Text->GetLength();
        set_caretPositionInternal(length);
        set_caretSelectPositionInternal(length);
        if (ViewOf(m_Keyboard->get_text().Get()) != built)
            m_Keyboard->set_text(m_Text.Get());
        SendOnValueChanged();
        UpdateLabel();
    }
    if (m_Keyboard->get_done()) {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnUpdateSelected(EventSystems::BaseEventData* eventData) {
    if (!get_isFocused())
        return;
    bool consumedEvent = false;
    while (Event::PopEvent(m_ProcessingEvent.Get())) {
        if (m_ProcessingEvent->get_rawType() != EventType::KeyDown)
            continue;
        consumedEvent = true;
        if (KeyPressed(m_ProcessingEvent.Get()) == EditState::Finish) {
            DeactivateInputField();
            break;
        }
    }
    if (consumedEvent)
        UpdateLabel();
    if (eventData != nullptr)
        eventData->Use();
}

// --- keys ---

InputField::EditState InputField::KeyPressed(Event* evt) {
    const auto modifiers = static_cast<std::int32_t>(evt->get_modifiers());
    const auto has = [&](EventModifiers m) {
        return (modifiers & static_cast<std::int32_t>(m)) != 0;
    };
    const bool ctrl = IsMacPlatform() ? has(EventModifiers::Command) : has(EventModifiers::Control);
    const bool shift = has(EventModifiers::Shift);
    const bool ctrlOnly = ctrl && !has(EventModifiers::Alt) && !shift;
    switch (static_cast<std::int32_t>(evt->get_keyCode())) {
    case 8: // Backspace
        Backspace();
        return EditState::Continue;
    case 127: // Delete
        ForwardSpace();
        return EditState::Continue;
    case 278: // Home
        MoveTextStart(shift);
        return EditState::Continue;
    case 279: // End
        MoveTextEnd(shift);
        return EditState::Continue;
    case 97: // A
        if (ctrlOnly) {
            SelectAll();
            return EditState::Continue;
        }
        break;
    case 99: // C: a password field never hands its text to the copy buffer.
        if (ctrlOnly) {
            if (m_InputType != InputType::Password)
                set_clipboard(ferrox::NewStringUtf16(GetSelectedString()).Get());
            return EditState::Continue;
        }
        break;
    case 118: // V
        if (ctrlOnly) {
            Append(get_clipboard().Get());
            return EditState::Continue;
        }
        break;
    case 120: // X: as C, a password field cuts nothing.
        if (ctrlOnly) {
            if (m_InputType != InputType::Password) {
                set_clipboard(ferrox::NewStringUtf16(GetSelectedString()).Get());
                Delete();
                SendOnValueChanged();
                UpdateLabel();
            }
            return EditState::Continue;
        }
        break;
    case 276: // LeftArrow
        MoveLeft(shift, ctrl);
        return EditState::Continue;
    case 275: // RightArrow
        MoveRight(shift, ctrl);
        return EditState::Continue;
    case 273: // UpArrow
        MoveUp(shift, true);
        return EditState::Continue;
    case 274: // DownArrow
        MoveDown(shift, true);
        return EditState::Continue;
    case 13:  // Return
    case 271: // KeypadEnter
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    case 27: // Escape
        m_WasCanceled = true;
        return EditState::Finish;
    default:
        break;
    }
    char16_t c = evt->get_character();
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    if (c == 13 || c == 3)
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    if (c == 0 && CompositionLength() > 0)
        UpdateLabel();
    return EditState::Continue;
}

bool InputField::IsValidChar(char16_t c) {
    if (c == 127)
        return false;
    if (c == u'\t' || c == u'\n')
        return true;
    ferrox::Ref<Font> font =
        FieldMissing(m_TextComponent.Get()) ? nullptr : m_TextComponent->get_font();
    return !FieldMissing(font.Get()) && font->HasCharacter(c);
}

// --- editing primitives ---

void InputField::Append(System::String* input) {
    if (TouchScreenKeyboard::get_isSupported() || input == nullptr)
        return;
    const std::u16string chars = ViewOf(input);
    for (char16_t c : chars)
        if (c >= u' ')
            Append(c);
}

void InputField::Append(char16_t input) {
    if (TouchScreenKeyboard::get_isSupported())
        return;
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(get_text().Get(), get_caretPositionInternal(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text().Get(), get_caretPositionInternal(), input);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c) {
    Delete();
    std::u16string value = Value();
    if (m_CharacterLimit > 0 && value.size() >= static_cast<std::size_t>(m_CharacterLimit))
        return;
    const auto at = static_cast<std::size_t>(
        std::clamp<std::int32_t>(m_CaretPosition, 0, static_cast<std::int32_t>(value.size())));
    value.insert(value.begin() + static_cast<std::ptrdiff_t>(at), c);
    SetValue(value);
    const std::int32_t next = get_caretPositionInternal() + 1;
    set_caretPositionInternal(next);
    set_caretSelectPositionInternal(next);
    SendOnValueChanged();
}

void InputField::Delete() {
    if (!get_hasSelection())
        return;
    std::u16string value = Value();
    const auto length = static_cast<std::int32_t>(value.size());
    const std::int32_t from = std::clamp(
        std::min(get_caretPositionInternal(), get_caretSelectPositionInternal()), 0, length);
    const std::int32_t to = std::clamp(
        std::max(get_caretPositionInternal(), get_caretSelectPositionInternal()), 0, length);
    value.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    SetValue(value);
    set_caretPositionInternal(from);
    set_caretSelectPositionInternal(from);
}

void InputField::Backspace() {
    if (get_hasSelection()) {
        Delete();
    } else {
        const std::int32_t at = get_caretPositionInternal();
        std::u16string value = Value();
        if (at <= 0 || at > static_cast<std::int32_t>(value.size()))
            return;
        value.erase(static_cast<std::size_t>(at - 1), 1);
        SetValue(value);
        set_caretSelectPositionInternal(at - 1);
        set_caretPositionInternal(at - 1);
    }
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::ForwardSpace() {
    if (get_hasSelection()) {
        Delete();
    } else {
        const std::int32_t at = get_caretPositionInternal();
        std::u16string value = Value();
        if (at < 0 || at >= static_cast<std::int32_t>(value.size()))
            return;
        value.erase(static_cast<std::size_t>(at), 1);
        SetValue(value);
    }
    SendOnValueChanged();
    UpdateLabel();
}

std::u16string InputField::GetSelectedString() {
    if (!get_hasSelection())
        return {};
    const std::u16string value = Value();
    const auto length = static_cast<std::int32_t>(value.size());
    const std::int32_t from = std::clamp(
        std::min(get_caretPositionInternal(), get_caretSelectPositionInternal()), 0, length);
    const std::int32_t to = std::clamp(
        std::max(get_caretPositionInternal(), get_caretSelectPositionInternal()), 0, length);
    return value.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

void InputField::SelectAll() {
    set_caretPositionInternal(get_text()->GetLength());
    set_caretSelectPositionInternal(0);
}

void InputField::MoveTextStart(bool shift) {
    set_caretSelectPositionInternal(0);
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift) {
    set_caretSelectPositionInternal(get_text()->GetLength());
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
    UpdateLabel();
}

namespace {
bool IsSeparator(char16_t c) {
    return std::find(std::begin(InputField::kSeparators), std::end(InputField::kSeparators), c) !=
           std::end(InputField::kSeparators);
}
} // namespace

std::int32_t InputField::FindtNextWordBegin() {
    const std::u16string value = Value();
    const auto length = static_cast<std::int32_t>(value.size());
    const std::int32_t from = get_caretSelectPositionInternal() + 1;
    if (from >= length)
        return length;
    for (std::int32_t i = std::max(from, 0); i < length; ++i)
        if (IsSeparator(value[static_cast<std::size_t>(i)]))
            return i + 1;
    return length;
}

std::int32_t InputField::FindtPrevWordBegin() {
    const std::int32_t from = get_caretSelectPositionInternal() - 2;
    if (from < 0)
        return 0;
    const std::u16string value = Value();
    for (std::int32_t i = std::min(from, static_cast<std::int32_t>(value.size()) - 1); i >= 0; --i)
        if (IsSeparator(value[static_cast<std::size_t>(i)]))
            return i + 1;
    return 0;
}

void InputField::MoveLeft(bool shift, bool ctrl) {
    if (get_hasSelection() && !shift) {
        const std::int32_t low =
            std::min(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(low);
        set_caretSelectPositionInternal(low);
        return;
    }
    const std::int32_t target = ctrl ? FindtPrevWordBegin() : get_caretSelectPositionInternal() - 1;
    set_caretSelectPositionInternal(target);
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
}

void InputField::MoveRight(bool shift, bool ctrl) {
    if (get_hasSelection() && !shift) {
        const std::int32_t high =
            std::max(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(high);
        set_caretSelectPositionInternal(high);
        return;
    }
    const std::int32_t target = ctrl ? FindtNextWordBegin() : get_caretSelectPositionInternal() + 1;
    set_caretSelectPositionInternal(target);
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
}

std::int32_t InputField::DetermineCharacterLine(std::int32_t charPos, TextGenerator* generator) {
    if (!get_multiLine())
        return 0;
    const std::int32_t count = generator->get_lineCount();
    ferrox::Ref<TextGenerator::List<UILineInfo>> lines = generator->get_lines();
    for (std::int32_t i = 0; i < count - 1; ++i)
        if (lines->get_Item(i + 1).startCharIdx > charPos)
            return i;
    return std::max(count - 1, 0);
}

std::int32_t InputField::LineUpCharacterPosition(std::int32_t originalPos, bool goToFirstChar) {
    TextGenerator* gen = get_cachedInputTextGenerator().Get();
    if (originalPos >= gen->get_characterCountVisible())
        return 0;
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    const UICharInfo origin = chars->get_Item(originalPos);
    const std::int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line - 1 < 0)
        return goToFirstChar ? 0 : originalPos;
    ferrox::Ref<TextGenerator::List<UILineInfo>> lines = gen->get_lines();
    const std::int32_t endCharIdx = lines->get_Item(line).startCharIdx - 1;
    for (std::int32_t i = lines->get_Item(line - 1).startCharIdx; i < endCharIdx; ++i)
        if (chars->get_Item(i).cursorPos.x >= origin.cursorPos.x)
            return i;
    return endCharIdx;
}

std::int32_t InputField::LineDownCharacterPosition(std::int32_t originalPos, bool goToLastChar) {
    TextGenerator* gen = get_cachedInputTextGenerator().Get();
    if (originalPos >= gen->get_characterCountVisible())
        return get_text()->GetLength();
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    const UICharInfo origin = chars->get_Item(originalPos);
    const std::int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line + 1 >= gen->get_lineCount())
        return goToLastChar ? get_text()->GetLength() : originalPos;
    const std::int32_t endCharIdx = GetLineEndPosition(gen, line + 1);
    ferrox::Ref<TextGenerator::List<UILineInfo>> lines = gen->get_lines();
    for (std::int32_t i = lines->get_Item(line + 1).startCharIdx; i < endCharIdx; ++i)
        if (chars->get_Item(i).cursorPos.x >= origin.cursorPos.x)
            return i;
    return endCharIdx;
}

void InputField::MoveUp(bool shift, bool goToFirstChar) {
    if (get_hasSelection() && !shift) {
        const std::int32_t low =
            std::min(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(low);
        set_caretSelectPositionInternal(low);
    }
    const std::int32_t target =
        get_multiLine() ? LineUpCharacterPosition(get_caretSelectPositionInternal(), goToFirstChar)
                        : 0;
    set_caretSelectPositionInternal(target);
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
}

void InputField::MoveDown(bool shift, bool goToLastChar) {
    if (get_hasSelection() && !shift) {
        const std::int32_t high =
            std::max(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(high);
        set_caretSelectPositionInternal(high);
    }
    const std::int32_t target =
        get_multiLine() ? LineDownCharacterPosition(get_caretSelectPositionInternal(), goToLastChar)
                        : get_text()->GetLength();
    set_caretSelectPositionInternal(target);
    if (!shift)
        set_caretPositionInternal(get_caretSelectPositionInternal());
}

// --- validation ---

char16_t InputField::Validate(System::String* text, std::int32_t pos, char16_t ch) {
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    const std::u16string value = ViewOf(text);
    const auto has = [&](char16_t c) { return value.find(c) != std::u16string::npos; };
    const auto length = static_cast<std::int32_t>(value.size());
    // The character at an index clamped into the text, or the fallback for an empty text.
    const auto at = [&](std::int32_t i, char16_t empty) {
        if (length == 0)
            return empty;
        return value[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
    };
    switch (m_CharacterValidation) {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        if (pos == 0 && length > 0 && value[0] == u'-')
            return 0;
        if (ch >= u'0' && ch <= u'9')
            return ch;
        if (ch == u'-' && pos == 0)
            return ch;
        if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !has(u'.'))
            return ch;
        return 0;
    case CharacterValidation::Alphanumeric:
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            return ch;
        return 0;
    case CharacterValidation::Name: {
        const char16_t c1 = at(pos, u' ');
        const char16_t c2 = at(pos + 1, u'\n');
        if (ch >= u'a' && ch <= u'z')
            return c1 == u' ' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
        if (ch >= u'A' && ch <= u'Z')
            return c1 != u' ' && c1 != u'\'' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
        if (ch == u' ')
            return c1 != u' ' && c1 != u'\'' && c2 != u' ' && c2 != u'\'' ? ch : 0;
        if (ch == u'\'')
            return c1 != u' ' && c1 != u'\'' && c2 != u'\'' && !has(u'\'') ? ch : 0;
        return 0;
    }
    case CharacterValidation::EmailAddress: {
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            return ch;
        if (ch == u'@')
            return has(u'@') ? 0 : ch;
        if (std::u16string_view(kEmailSpecialCharacters).find(ch) != std::u16string_view::npos)
            return ch;
        if (ch == u'.') {
            const char16_t c1 = at(pos, u' ');
            const char16_t c2 = at(pos + 1, u' ');
            return c1 != u'.' && c2 != u'.' ? ch : 0;
        }
        return 0;
    }
    default:
        return ch;
    }
}

// --- pointer and drag ---

bool InputField::MayDrag(EventSystems::PointerEventData* eventData) {
    return IsActive() && IsInteractable() &&
           eventData->button == EventSystems::PointerEventData::InputButton::Left &&
           !FieldMissing(m_TextComponent.Get()) && (m_Keyboard == nullptr);
}

void InputField::OnPointerDown(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    ferrox::Ref<EventSystems::EventSystem> system = EventSystems::EventSystem::get_current();
    if (!FieldMissing(system.Get()))
        system->SetSelectedGameObject(get_gameObject().Get(), eventData);
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    if (TouchScreenKeyboard::get_isSupported() &&
        ((m_Keyboard == nullptr) || !m_Keyboard->get_active())) {
        OnSelect(eventData);
        return;
    }
    if (hadFocus) {
        const Vector2 local = ScreenToLocal(eventData->position);
        const std::int32_t at = GetCharacterIndexFromPosition(local) + m_DrawStart;
        set_caretPositionInternal(at);
        set_caretSelectPositionInternal(at);
        UpdateLabel();
    }
    eventData->Use();
}

void InputField::OnBeginDrag(EventSystems::PointerEventData* eventData) {
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(EventSystems::PointerEventData* eventData) {
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::OnDrag(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    RectTransform* textRect = m_TextComponent->get_rectTransform().Get();
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        textRect, eventData->position, eventData->get_pressEventCamera().Get(), local);
    set_caretSelectPositionInternal(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        textRect, eventData->position, eventData->get_pressEventCamera().Get());
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr) {
        ferrox::Ref<System::Object> routine = DragOutsideRoutine(this, eventData);
        m_DragCoroutine = StartCoroutine(routine.Get());
    }
    eventData->Use();
}

bool InputField::DragOutsideStep(EventSystems::PointerEventData* eventData) {
    if (!m_UpdateDrag || !m_DragPositionOutOfBounds)
        return false;
    RectTransform* textRect = m_TextComponent->get_rectTransform().Get();
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        textRect, eventData->position, eventData->get_pressEventCamera().Get(), local);
    const Rect rect = textRect->get_rect();
    if (get_multiLine()) {
        if (local.y > rect.yMax())
            MoveUp(true, true);
        else if (local.y < rect.yMin())
            MoveDown(true, true);
    } else {
        if (local.x < rect.xMin())
            MoveLeft(true, false);
        else if (local.x > rect.xMax())
            MoveRight(true, false);
    }
    UpdateLabel();
    return true;
}

// --- state ---

void InputField::DoStateTransition(SelectionState state, bool instant) {
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    if (m_Text == nullptr)
        m_Text = ferrox::NewString("");
    m_DrawStart = 0;
    m_DrawEnd = m_Text->GetLength();
    if (!FieldMissing(m_TextComponent.Get())) {
        ferrox::Ref<InputField> self(this);
        m_TextComponent->RegisterDirtyVerticesCallback(
            Events::OndraAction::Create<&InputField::MarkGeometryAsDirty>(self).Get());
        m_TextComponent->RegisterDirtyVerticesCallback(
            Events::OndraAction::Create<&InputField::UpdateLabel>(self).Get());
        UpdateLabel();
    }
}

void InputField::OnDisable() {
    m_BlinkCoroutine = nullptr;
    DeactivateInputField();
    if (!FieldMissing(m_TextComponent.Get())) {
        ferrox::Ref<InputField> self(this);
        m_TextComponent->UnregisterDirtyVerticesCallback(
            Events::OndraAction::Create<&InputField::MarkGeometryAsDirty>(self).Get());
        m_TextComponent->UnregisterDirtyVerticesCallback(
            Events::OndraAction::Create<&InputField::UpdateLabel>(self).Get());
    }
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (!FieldMissing(m_CachedInputRenderer.Get()))
        m_CachedInputRenderer->SetVertices(nullptr);
    Selectable::OnDisable();
}

FERROX_DESCRIBE(InputField::SubmitEvent) {
    builder.Constructor<&InputField::SubmitEvent::Ctor>();
}

FERROX_DESCRIBE(InputField::OnChangeEvent) {
    builder.Constructor<&InputField::OnChangeEvent::Ctor>();
}

FERROX_DESCRIBE(InputField::OnValidateInput) {}

FERROX_DESCRIBE(InputField) {
    using ferrox::kMethodStatic;
    using ferrox::kMethodVirtual;
    ONDRA_INPUT_FIELD_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&InputField::Ctor>();
    builder.AddInterface(ferrox::ClassOf<EventSystems::IUpdateSelectedHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IBeginDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IEndDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerClickHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::ISubmitHandler>());
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, set_text);
    FERROX_METHOD(builder, get_isFocused);
    FERROX_METHOD(builder, get_caretBlinkRate);
    FERROX_METHOD(builder, set_caretBlinkRate);
    FERROX_METHOD(builder, get_textComponent);
    FERROX_METHOD(builder, set_textComponent);
    FERROX_METHOD(builder, get_placeholder);
    FERROX_METHOD(builder, set_placeholder);
    FERROX_METHOD(builder, get_onEndEdit);
    FERROX_METHOD(builder, set_onEndEdit);
    FERROX_METHOD(builder, get_onValueChange);
    FERROX_METHOD(builder, set_onValueChange);
    FERROX_METHOD(builder, get_onValidateInput);
    FERROX_METHOD(builder, set_onValidateInput);
    FERROX_METHOD(builder, get_selectionColor);
    FERROX_METHOD(builder, set_selectionColor);
    FERROX_METHOD(builder, get_characterLimit);
    FERROX_METHOD(builder, set_characterLimit);
    FERROX_METHOD(builder, get_asteriskChar);
    FERROX_METHOD(builder, set_asteriskChar);
    FERROX_METHOD(builder, get_shouldHideMobileInput);
    FERROX_METHOD(builder, set_shouldHideMobileInput);
    FERROX_METHOD(builder, get_contentType);
    FERROX_METHOD(builder, set_contentType);
    FERROX_METHOD(builder, get_lineType);
    FERROX_METHOD(builder, set_lineType);
    FERROX_METHOD(builder, get_inputType);
    FERROX_METHOD(builder, set_inputType);
    FERROX_METHOD(builder, get_keyboardType);
    FERROX_METHOD(builder, set_keyboardType);
    FERROX_METHOD(builder, get_characterValidation);
    FERROX_METHOD(builder, set_characterValidation);
    FERROX_METHOD(builder, get_multiLine);
    FERROX_METHOD(builder, get_caretPosition);
    FERROX_METHOD(builder, set_caretPosition);
    FERROX_METHOD(builder, get_selectionAnchorPosition);
    FERROX_METHOD(builder, set_selectionAnchorPosition);
    FERROX_METHOD(builder, get_selectionFocusPosition);
    FERROX_METHOD(builder, set_selectionFocusPosition);
    FERROX_METHOD(builder, get_wasCanceled);
    FERROX_METHOD(builder, get_cachedInputTextGenerator);
    FERROX_METHOD(builder, get_clipboard, kMethodStatic);
    FERROX_METHOD(builder, set_clipboard, kMethodStatic);
    FERROX_METHOD(builder, ActivateInputField);
    FERROX_METHOD(builder, DeactivateInputField);
    FERROX_METHOD(builder, SelectAll);
    FERROX_METHOD(builder, MoveTextStart);
    FERROX_METHOD(builder, MoveTextEnd);
    FERROX_METHOD(builder, ProcessEvent);
    FERROX_METHOD(builder, ScreenToLocal);
    FERROX_METHOD(builder, GetCharacterIndexFromPosition);
    FERROX_METHOD(builder, LateUpdate, kMethodVirtual);
    FERROX_METHOD(builder, OnBeginDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnEndDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnUpdateSelected, kMethodVirtual);
    FERROX_METHOD(builder, Rebuild, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerClick, kMethodVirtual);
    FERROX_METHOD(builder, OnSubmit, kMethodVirtual);
    FERROX_METHOD(builder, IsDestroyed, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, DoStateTransition, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerDown, kMethodVirtual);
    FERROX_METHOD(builder, OnSelect, kMethodVirtual);
    FERROX_METHOD(builder, OnDeselect, kMethodVirtual);
}

} // namespace OndraEngine::UI
