// The input field over a static font whose printable characters advance 10 (a space 5), lines
// 12 high: content-type presets, validation as tables (numbers checked against strtol and
// strtod), the length limit, Escape restoring the value before the end of editing, Return per
// line type, the copy buffer (a password field neither copies nor cuts), the on-screen keyboard
// path, the masked and windowed label, caret and highlight quads, the blink, and the pointer.
#include "UIDrawingTest.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Fonts/Font.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "IMGUI/GUIEventQueue.h"
#include "Input/InputEvent.h"
#include "Testing/FakeClock.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "UI/Canvas.h"
#include "ferrox/runtime/InternalCalls.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/InputField.h"
#include "engine-api/UI/Text.h"
#include "engine-api/Utilities/Time.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::HorizontalWrapMode;
using OndraEngine::TouchScreenKeyboardType;
using OndraEngine::Vector2;
using OndraEngine::VerticalWrapMode;
using OndraEngine::UI::InputField;
using UIText = OndraEngine::UI::Text;

int g_Platform = 2; // a desktop player: editing in place
std::int32_t RecordedPlatform() {
    return g_Platform;
}

// The on-screen keyboard as the user drives it.
class FakeKeyboard : public ScriptOnScreenKeyboard {
public:
    void Show(int type, bool autocorrectionIn, bool multilineIn, bool secureIn, bool,
              const std::string& textIn, const std::string&) override {
        ++opened;
        keyboardType = type;
        autocorrection = autocorrectionIn;
        multiline = multilineIn;
        secure = secureIn;
        text = textIn;
        done = canceled = false;
        active = true;
    }
    void Hide() override { active = false; }
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool IsActive() override { return active; }
    bool IsDone() override { return done; }
    bool WasCanceled() override { return canceled; }
    void SetInputHidden(bool) override {}
    int opened = 0;
    int keyboardType = -1;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool done = false;
    bool canceled = false;
    bool active = false;
    std::string text;
};

std::vector<std::string> g_Events;

std::uint32_t Packed(OndraEngine::Color32 c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

class UIInputFieldTest : public UIDrawingTest {
protected:
    static void SetUpTestSuite() {
        UIDrawingTest::SetUpTestSuite();
        // Before any call resolves the platform: the tests choose the player.
        ferrox::AddInternalCall("OndraEngine.Application::get_platform()", &RecordedPlatform);
        RegisterTextBindings();
    }
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Platform = 2;
        g_Events.clear();
        savedMaxTexture = gGraphicsCaps.maxTextureSize;
        gGraphicsCaps.maxTextureSize = 4096;
        previousKeyboard = ScriptOnScreenKeyboardSlot().Install(&keyboard);
        InputField::m_Keyboard = nullptr;
        GetGUIEventQueue().Clear();
    }
    void TearDown() override {
        InputField::m_Keyboard = nullptr;
        ScriptOnScreenKeyboardSlot().Install(previousKeyboard);
        gGraphicsCaps.maxTextureSize = savedMaxTexture;
        UIDrawingTest::TearDown();
    }

    // A static font whose printable characters advance 10 and a space 5.
    static Ref<OndraEngine::Font> StaticFont(int size) {
        auto* font = static_cast<::Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->SetFontSize(size);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0.1f, 0.2f, 0.05f, 0.06f), Rectf(1, 8, 8, -10),
                                   c == ' ' ? 5.0f : 10.0f, false, size, 0);
        return Wrap<OndraEngine::Font>(font);
    }

    // A field with its text child of the given size, the text left-aligned, nothing wrapped.
    Ref<InputField> MakeField(float w = 200.0f, float h = 40.0f) {
        Ref<GameObject> fieldObject = Child(root.Get(), "field", w, h);
        Ref<InputField> field = fieldObject->AddComponent<InputField>();
        Ref<GameObject> textObject = Child(fieldObject->get_transform().Get(), "text", w, h);
        text = textObject->AddComponent<UIText>();
        text->set_font(StaticFont(12).Get());
        text->set_fontSize(12);
        text->set_alignment(OndraEngine::TextAnchor::UpperLeft);
        text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
        text->set_verticalOverflow(VerticalWrapMode::Overflow);
        field->set_textComponent(text.Get());
        // Re-enable so the field hooks its text's callbacks.
        field->set_enabled(false);
        field->set_enabled(true);
        field->get_onValueChange()->AddListener(
            InputField::OnChangeEvent::Action::Static([](System::String* value) {
                g_Events.push_back("change " + Text(value));
            }).Get());
        field->get_onEndEdit()->AddListener(
            InputField::SubmitEvent::Action::Static([](System::String* value) {
                g_Events.push_back("end " + Text(value));
            }).Get());
        return field;
    }
    // Activation happens in the field's next late update.
    static void Activate(InputField* field) {
        field->ActivateInputField();
        field->LateUpdate();
        ASSERT_TRUE(field->get_isFocused());
    }
    static Ref<OndraEngine::Event> Key(int keyCode, char16_t character = 0, int modifiers = 0) {
        auto event = OndraEngine::Event::New();
        auto& record = *static_cast<InputEvent*>(event->m_Ptr);
        record.type = InputEvent::kKeyDown;
        record.keyCode = static_cast<int16_t>(keyCode);
        record.character = character;
        record.modifiers = modifiers;
        return event;
    }
    static InputField::EditState Press(InputField* field, int keyCode, char16_t character = 0,
                                       int modifiers = 0) {
        return field->KeyPressed(Key(keyCode, character, modifiers).Get());
    }
    static void Type(InputField* field, const std::string& typed) {
        for (char c : typed)
            Press(field, 0, static_cast<char16_t>(c));
        field->UpdateLabel();
    }
    static std::string Value(InputField* field) { return Text(field->get_text()); }

    FakeKeyboard keyboard;
    ScriptOnScreenKeyboard* previousKeyboard = nullptr;
    Ref<UIText> text;
    int savedMaxTexture = 0;
};

TEST_F(UIInputFieldTest, DefaultsAndContentTypePresets) {
    Ref<InputField> field = MakeField();
    EXPECT_EQ(field->get_contentType(), InputField::ContentType::Standard);
    EXPECT_EQ(field->get_asteriskChar(), u'*');
    EXPECT_FLOAT_EQ(field->get_caretBlinkRate(), 1.7f);
    EXPECT_EQ(Packed(OndraEngine::Color32(field->get_selectionColor())), 0xA8CEFFC0u);
    EXPECT_EQ(Value(field.Get()), "");
    EXPECT_FALSE(field->get_isFocused());

    using CT = InputField::ContentType;
    using LT = InputField::LineType;
    using IT = InputField::InputType;
    using CV = InputField::CharacterValidation;
    using K = TouchScreenKeyboardType;
    const struct {
        CT type;
        LT line;
        IT input;
        K keyboard;
        CV validation;
    } presets[] = {
        {CT::Autocorrected, LT::MultiLineNewline, IT::AutoCorrect, K::Default, CV::None},
        {CT::Standard, LT::MultiLineNewline, IT::Standard, K::Default, CV::None},
        {CT::IntegerNumber, LT::SingleLine, IT::Standard, K::NumberPad, CV::Integer},
        {CT::DecimalNumber, LT::SingleLine, IT::Standard, K::NumbersAndPunctuation, CV::Decimal},
        {CT::Alphanumeric, LT::SingleLine, IT::Standard, K::ASCIICapable, CV::Alphanumeric},
        {CT::Name, LT::SingleLine, IT::Standard, K::Default, CV::Name},
        {CT::EmailAddress, LT::SingleLine, IT::Standard, K::EmailAddress, CV::EmailAddress},
        {CT::Password, LT::SingleLine, IT::Password, K::Default, CV::None},
        {CT::Pin, LT::SingleLine, IT::Password, K::NumberPad, CV::Integer},
    };
    for (const auto& p : presets) {
        // Standard and Autocorrected keep the line type: start from a multi-line one.
        field->set_contentType(CT::Standard);
        field->set_lineType(LT::MultiLineNewline);
        field->set_contentType(p.type);
        EXPECT_EQ(field->get_contentType(), p.type);
        EXPECT_EQ(field->get_lineType(), p.line) << static_cast<int>(p.type);
        EXPECT_EQ(field->get_inputType(), p.input) << static_cast<int>(p.type);
        EXPECT_EQ(field->get_keyboardType(), p.keyboard) << static_cast<int>(p.type);
        EXPECT_EQ(field->get_characterValidation(), p.validation) << static_cast<int>(p.type);
    }
    // A setting changed by hand makes the preset Custom.
    field->set_keyboardType(K::Default);
    EXPECT_EQ(field->get_contentType(), CT::Custom);
    // The line type turns only the presets that fix it into Custom.
    field->set_contentType(CT::Standard);
    field->set_lineType(LT::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), CT::Standard);
    field->set_contentType(CT::EmailAddress);
    field->set_lineType(LT::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), CT::Custom);
}

TEST_F(UIInputFieldTest, ValidationTablesPerContentType) {
    using CT = InputField::ContentType;
    const struct {
        CT type;
        const char* typed;
        const char* value;
    } cases[] = {
        {CT::IntegerNumber, "123", "123"},
        {CT::IntegerNumber, "-45", "-45"},
        {CT::IntegerNumber, "4-5", "45"},
        {CT::IntegerNumber, "--3", "-3"},
        {CT::IntegerNumber, "1.5e3", "153"},
        {CT::IntegerNumber, " +7x", "7"},
        {CT::DecimalNumber, "3.14", "3.14"},
        {CT::DecimalNumber, "-0.5", "-0.5"},
        {CT::DecimalNumber, "1.2.3", "1.23"},
        {CT::DecimalNumber, ".25", ".25"},
        {CT::DecimalNumber, "2e5", "25"},
        {CT::Alphanumeric, "a-b_c1 Z", "abc1Z"},
        {CT::Name, "john smith", "John Smith"},
        {CT::Name, "aBC", "Abc"},
        {CT::Name, "a  b", "A B"},
        {CT::Name, "o'neil's", "O'neils"},
        {CT::Name, "x1y", "Xy"},
        {CT::EmailAddress, "a@@b..c", "a@b.c"},
        {CT::EmailAddress, "first.last+tag@ex-ample.org", "first.last+tag@ex-ample.org"},
        {CT::EmailAddress, "a b(c)", "abc"},
        {CT::Pin, "12a34", "1234"},
        {CT::Standard, "a b.c", "a b.c"},
    };
    for (const auto& c : cases) {
        Ref<InputField> field = MakeField();
        field->set_contentType(c.type);
        Activate(field.Get());
        Type(field.Get(), c.typed);
        const std::string value = Value(field.Get());
        EXPECT_EQ(value, c.value) << c.typed;
        // Whole numbers and decimals the field keeps read completely as C's numbers.
        if (c.type == CT::IntegerNumber || c.type == CT::Pin) {
            char* end = nullptr;
            const long parsed = std::strtol(value.c_str(), &end, 10);
            EXPECT_EQ(*end, '\0') << value;
            EXPECT_EQ(std::to_string(parsed), value);
        }
        if (c.type == CT::DecimalNumber) {
            char* end = nullptr;
            std::strtod(value.c_str(), &end);
            EXPECT_EQ(*end, '\0') << value;
        }
    }
    // Directly: nothing goes before a leading minus sign; a custom filter wins over validation.
    Ref<InputField> field = MakeField();
    field->set_contentType(CT::IntegerNumber);
    EXPECT_EQ(field->Validate(S("-12").Get(), 0, u'5'), 0);
    EXPECT_EQ(field->Validate(S("12").Get(), 0, u'-'), u'-');
    EXPECT_EQ(field->Validate(S("12").Get(), 1, u'-'), 0);
    field->set_onValidateInput(
        InputField::OnValidateInput::Static([](System::String*, std::int32_t, char16_t ch) {
            return ch == u'q' ? u'!' : static_cast<char16_t>(0);
        }).Get());
    Activate(field.Get());
    Type(field.Get(), "1q2q");
    EXPECT_EQ(Value(field.Get()), "!!");
}

TEST_F(UIInputFieldTest, LimitOfFiveAndTheEditingKeys) {
    Ref<InputField> field = MakeField();
    field->set_characterLimit(5);
    Activate(field.Get());
    Type(field.Get(), "abcdefg");
    EXPECT_EQ(Value(field.Get()), "abcde");
    // One change per inserted character; the refused ones raise nothing.
    EXPECT_EQ(g_Events.size(), 5u);
    EXPECT_EQ(g_Events.back(), "change abcde");
    // Over the limit through the setter: a selection is still deleted, nothing inserted.
    field->set_text(S("abcdefg").Get());
    g_Events.clear();
    field->set_selectionAnchorPosition(7);
    field->set_selectionFocusPosition(6);
    Type(field.Get(), "x");
    EXPECT_EQ(Value(field.Get()), "abcdef");
    EXPECT_TRUE(g_Events.empty());

    field->set_characterLimit(0);
    field->set_text(S("one two.three").Get());
    field->MoveTextEnd(false);
    const int ctrl = InputEvent::kControl;
    const int shift = InputEvent::kShift;
    Press(field.Get(), 276, 0, ctrl); // to the start of "three"
    EXPECT_EQ(field->get_caretPosition(), 8);
    Press(field.Get(), 276, 0, ctrl);
    EXPECT_EQ(field->get_caretPosition(), 4);
    Press(field.Get(), 275, 0, ctrl);
    EXPECT_EQ(field->get_caretPosition(), 8);
    Press(field.Get(), 275, 0, shift);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 8);
    EXPECT_EQ(field->get_selectionFocusPosition(), 9);
    // Left without shift collapses the selection to its lower end.
    Press(field.Get(), 276);
    EXPECT_EQ(field->get_caretPosition(), 8);
    Press(field.Get(), 8); // Backspace
    EXPECT_EQ(Value(field.Get()), "one twothree");
    Press(field.Get(), 127); // Delete
    EXPECT_EQ(Value(field.Get()), "one twohree");
    Press(field.Get(), 278); // Home
    g_Events.clear();
    Press(field.Get(), 8); // nothing before the start: no event
    EXPECT_TRUE(g_Events.empty());
    Press(field.Get(), 279, 0, shift); // End with shift: selects all
    Press(field.Get(), 127);
    EXPECT_EQ(Value(field.Get()), "");
    Press(field.Get(), 127); // nothing after the end: one event only
    EXPECT_EQ(g_Events.size(), 1u);
    // A single-line field ignores tabs; a character the font lacks is not inserted.
    Press(field.Get(), 0, u'\t');
    Press(field.Get(), 0, u'\u00e9');
    EXPECT_EQ(Value(field.Get()), "");
}

TEST_F(UIInputFieldTest, EscapeRestoresBeforeEndEditAndReturnPerLineType) {
    Ref<InputField> field = MakeField();
    field->set_text(S("orig").Get());
    Activate(field.Get());
    g_Events.clear();
    // Activation selected everything: typing replaces it.
    for (char16_t c : {u'x', u'y'}) {
        InputEvent e;
        e.type = InputEvent::kKeyDown;
        e.character = c;
        GetGUIEventQueue().QueueEvent(e);
    }
    InputEvent escape;
    escape.type = InputEvent::kKeyDown;
    escape.keyCode = 27;
    GetGUIEventQueue().QueueEvent(escape);
    InputEvent after;
    after.type = InputEvent::kKeyDown;
    after.character = u'z';
    GetGUIEventQueue().QueueEvent(after);
    field->OnUpdateSelected(nullptr);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"change x", "change xy", "change orig", "end orig"}));
    // Popping stopped at the end of editing: the last key is still queued.
    EXPECT_EQ(GetGUIEventQueue().GetCount(), 1);
    GetGUIEventQueue().Clear();

    using LT = InputField::LineType;
    for (LT line : {LT::SingleLine, LT::MultiLineSubmit, LT::MultiLineNewline}) {
        field->set_lineType(line);
        field->set_text(S("ab").Get());
        Activate(field.Get());
        field->MoveTextEnd(false);
        g_Events.clear();
        const InputField::EditState state = Press(field.Get(), 13, u'\n');
        if (line == LT::MultiLineNewline) {
            EXPECT_EQ(state, InputField::EditState::Continue);
            EXPECT_EQ(Value(field.Get()), "ab\n");
            field->DeactivateInputField();
            EXPECT_EQ(g_Events.back(), "end ab\n");
        } else {
            EXPECT_EQ(state, InputField::EditState::Finish) << static_cast<int>(line);
            EXPECT_EQ(Value(field.Get()), "ab");
            field->DeactivateInputField();
            EXPECT_EQ(g_Events, (std::vector<std::string>{"end ab"}));
        }
    }
}

TEST_F(UIInputFieldTest, CopyCutAndPasteAndNoneFromAPasswordField) {
    const int ctrl = InputEvent::kControl;
    Ref<InputField> field = MakeField();
    field->set_text(S("hello world").Get());
    Activate(field.Get());
    InputField::set_clipboard(S("before").Get());
    EXPECT_EQ(Text(InputField::get_clipboard()), "before");
    // Select "world", copy, cut, paste twice at the end.
    field->set_selectionAnchorPosition(6);
    field->set_selectionFocusPosition(11);
    Press(field.Get(), 99, u'c', ctrl);
    EXPECT_EQ(Text(InputField::get_clipboard()), "world");
    Press(field.Get(), 120, u'x', ctrl);
    EXPECT_EQ(Value(field.Get()), "hello ");
    Press(field.Get(), 118, u'v', ctrl);
    Press(field.Get(), 118, u'v', ctrl);
    EXPECT_EQ(Value(field.Get()), "hello worldworld");
    // 'c' with Shift as well is a character, not a copy.
    Press(field.Get(), 99, u'C', ctrl | InputEvent::kShift);
    EXPECT_EQ(Value(field.Get()), "hello worldworldC");

    Ref<InputField> secret = MakeField();
    secret->set_contentType(InputField::ContentType::Password);
    secret->set_text(S("hunter2").Get());
    Activate(secret.Get());
    Press(secret.Get(), 97, u'a', ctrl);
    Press(secret.Get(), 99, u'c', ctrl);
    EXPECT_EQ(Text(InputField::get_clipboard()), "world");
    Press(secret.Get(), 120, u'x', ctrl);
    EXPECT_EQ(Text(InputField::get_clipboard()), "world");
    EXPECT_EQ(Value(secret.Get()), "hunter2");
    // The label shows the mask; the value stays plain.
    EXPECT_EQ(Text(text->get_text()), "*******");
    secret->set_asteriskChar(u'#');
    secret->UpdateLabel();
    EXPECT_EQ(Text(text->get_text()), "#######");
    // Pasting into a password field is allowed.
    Press(secret.Get(), 118, u'v', ctrl);
    EXPECT_EQ(Value(secret.Get()), "world");
}

TEST_F(UIInputFieldTest, OnScreenKeyboardPath) {
    g_Platform = 8; // a phone: the keyboard owns the text
    ASSERT_TRUE(OndraEngine::TouchScreenKeyboard::get_isSupported());
    Ref<InputField> field = MakeField();
    field->set_contentType(InputField::ContentType::Pin);
    field->set_characterLimit(4);
    field->set_text(S("12").Get());
    g_Events.clear();
    Activate(field.Get());
    EXPECT_EQ(keyboard.opened, 1);
    EXPECT_EQ(keyboard.text, "12");
    EXPECT_TRUE(keyboard.secure);
    EXPECT_FALSE(keyboard.autocorrection);
    EXPECT_EQ(keyboard.keyboardType, static_cast<int>(TouchScreenKeyboardType::NumberPad));
    // Typed characters are not taken in place.
    Press(field.Get(), 0, u'9');
    EXPECT_EQ(Text(field->m_Text), "12");
    // The keyboard's text is validated, cut to the limit and written back.
    keyboard.text = "12a3456";
    field->LateUpdate();
    EXPECT_EQ(Text(field->m_Text), "1234");
    EXPECT_EQ(keyboard.text, "1234");
    EXPECT_EQ(field->get_caretPosition(), 4);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"change 1234"}));
    // Cancelled: the value at activation comes back before the end of editing.
    keyboard.done = keyboard.canceled = true;
    g_Events.clear();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(InputField::m_Keyboard, nullptr);
    EXPECT_FALSE(keyboard.active);
    EXPECT_EQ(Value(field.Get()), "12");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"change 12", "end 12"}));

    // A multi-line submit field ends editing at the first new line.
    Ref<InputField> notes = MakeField();
    notes->set_lineType(InputField::LineType::MultiLineSubmit);
    Activate(notes.Get());
    EXPECT_TRUE(keyboard.multiline);
    g_Events.clear();
    keyboard.text = "ab\rcd";
    notes->LateUpdate();
    EXPECT_FALSE(notes->get_isFocused());
    EXPECT_EQ(Value(notes.Get()), "ab");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"end ab"}));
    // The limit holds for a text ended early by that new line too.
    notes->set_characterLimit(2);
    Activate(notes.Get());
    keyboard.text = "wxyz\r";
    notes->LateUpdate();
    EXPECT_FALSE(notes->get_isFocused());
    EXPECT_EQ(Value(notes.Get()), "wx");
}

TEST_F(UIInputFieldTest, LabelWindowAndPlaceholder) {
    Ref<InputField> field = MakeField(50.0f, 20.0f);
    Ref<GameObject> placeholderObject = Child(field->get_transform().Get(), "placeholder");
    Ref<UIText> placeholder = placeholderObject->AddComponent<UIText>();
    field->set_placeholder(placeholder.Get());
    field->UpdateLabel();
    EXPECT_TRUE(placeholder->get_enabled());
    EXPECT_EQ(Text(text->get_text()), "");

    field->set_text(S("abcdefghij").Get());
    EXPECT_FALSE(placeholder->get_enabled());
    // Not editing: the window from the start (five characters of 10 fit in 50).
    EXPECT_EQ(Text(text->get_text()), "abcde");
    Activate(field.Get());
    // The focus is at 0 after select-all.
    EXPECT_EQ(Text(text->get_text()), "abcde");
    field->MoveTextEnd(false);
    // The window ends at the caret.
    EXPECT_EQ(Text(text->get_text()), "fghij");
    EXPECT_EQ(field->m_DrawStart, 5);
    field->MoveTextStart(false);
    EXPECT_EQ(Text(text->get_text()), "abcde");
    // Ending the edit puts both positions at 0 and shows the beginning again.
    field->MoveTextEnd(false);
    field->DeactivateInputField();
    field->UpdateLabel();
    EXPECT_EQ(field->m_DrawStart, 0);
    EXPECT_EQ(Text(text->get_text()), "abcde");
    // A window in the middle: the caret moved left of the window start pulls the start along.
    Activate(field.Get());
    field->MoveTextEnd(false);
    field->set_caretPosition(3);
    field->UpdateLabel();
    EXPECT_EQ(Text(text->get_text()), "defgh");
}

TEST_F(UIInputFieldTest, MultiLineWindowScrollsByWholeLines) {
    // Room for two lines of 12 (30 high): the window follows the caret line by line.
    Ref<InputField> field = MakeField(200.0f, 30.0f);
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_text(S("a\nb\nc\nd").Get());
    Activate(field.Get());
    field->MoveTextEnd(false);
    EXPECT_EQ(field->m_DrawStart, 4);
    EXPECT_EQ(Text(text->get_text()), "c\nd");
    field->MoveTextStart(false);
    EXPECT_EQ(field->m_DrawStart, 0);
    EXPECT_EQ(field->m_DrawEnd, 4);
    EXPECT_EQ(Text(text->get_text()), "a\nb\n");
}

TEST_F(UIInputFieldTest, CaretAndTwoLineSelectionQuads) {
    Ref<InputField> field = MakeField(200.0f, 60.0f);
    field->set_text(S("abc").Get());
    Activate(field.Get());
    field->set_caretPosition(2);
    field->UpdateLabel();
    Fill(text.Get());
    // Not editing draws nothing; editing, a caret one unit wide and a font size high.
    const auto caret = Fill(field.Get());
    ASSERT_EQ(caret.size(), 4u);
    const OndraEngine::UICharInfo at2 =
        text->get_cachedTextGenerator()->get_characters()->get_Item(2);
    EXPECT_FLOAT_EQ(caret[0].position.x, at2.cursorPos.x);
    EXPECT_FLOAT_EQ(caret[1].position.x, at2.cursorPos.x + 1.0f);
    EXPECT_FLOAT_EQ(caret[2].position.y, at2.cursorPos.y);
    EXPECT_FLOAT_EQ(caret[2].position.y - caret[1].position.y, 12.0f);
    EXPECT_EQ(Packed(caret[0].color), Packed(OndraEngine::Color32(text->get_color())));

    // A selection over two lines of a multi-line field: one quad per line.
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_text(S("abc\ndef").Get());
    field->set_selectionAnchorPosition(1);
    field->set_selectionFocusPosition(6);
    field->UpdateLabel();
    Fill(text.Get());
    const auto quads = Fill(field.Get());
    ASSERT_EQ(quads.size(), 8u);
    auto chars = text->get_cachedTextGenerator()->get_characters();
    // First line from 'b' to the end of the line, second from 'd' to 'e'.
    EXPECT_FLOAT_EQ(quads[0].position.x, chars->get_Item(1).cursorPos.x);
    EXPECT_FLOAT_EQ(quads[4].position.x, chars->get_Item(4).cursorPos.x);
    EXPECT_FLOAT_EQ(quads[5].position.x,
                    chars->get_Item(5).cursorPos.x + chars->get_Item(5).charWidth);
    EXPECT_LT(quads[7].position.y, quads[3].position.y);
    EXPECT_EQ(Packed(quads[0].color), 0xA8CEFFC0u);
    // Up and down move between the lines at the same column.
    field->set_caretPosition(5);
    field->UpdateLabel();
    Press(field.Get(), 273);
    EXPECT_EQ(field->get_caretPosition(), 1);
    Press(field.Get(), 274);
    EXPECT_EQ(field->get_caretPosition(), 5);
    Press(field.Get(), 274); // on the last line: to the end
    EXPECT_EQ(field->get_caretPosition(), 7);
    // A point on the second line, right half of 'e', maps to the index after it.
    const float lineHeight = 12.0f;
    const Vector2 onE(chars->get_Item(5).cursorPos.x + 8.0f,
                      text->get_rectTransform()->get_rect().yMax() - lineHeight - 2.0f);
    EXPECT_EQ(field->GetCharacterIndexFromPosition(onE), 6);
    // Left of the first character of the line: its start.
    EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(-150.0f, onE.y)), 4);

    // A caret past the rect's right edge (a line wider than the rect) is drawn at its xMax.
    text->get_rectTransform()->set_sizeDelta(Vector2(50.0f, 60.0f));
    field->set_text(S("abcdefghijklmnop").Get());
    field->MoveTextEnd(false);
    Fill(text.Get());
    const auto clamped = Fill(field.Get());
    ASSERT_EQ(clamped.size(), 4u);
    EXPECT_FLOAT_EQ(clamped[0].position.x, 25.0f);
}

TEST_F(UIInputFieldTest, CaretBlinkAndTheCaretObject) {
    Ref<InputField> field = MakeField();
    field->set_text(S("abc").Get());
    field->ActivateInputField();
    Frame(); // the late update activates and starts the blink
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_TRUE(field->m_CaretVisible);
    const float start = OndraEngine::Time::get_unscaledTime();
    float flipped = -1.0f;
    for (int i = 0; i < 40 && flipped < 0.0f; ++i) {
        Frame();
        if (!field->m_CaretVisible)
            flipped = OndraEngine::Time::get_unscaledTime() - start;
    }
    // Half of 1/1.7 s, within a frame of 0.02 s.
    EXPECT_NEAR(flipped, 0.5f / 1.7f, 0.025f);
    // A rate of 0 gives a steady caret.
    field->set_caretBlinkRate(0.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    field->UpdateLabel();
    for (int i = 0; i < 30; ++i) {
        Frame();
        ASSERT_TRUE(field->m_CaretVisible) << i;
    }
    // The geometry update made the caret object beside the text, first under the field.
    OndraEngine::Canvas::ForceUpdateCanvases();
    Ref<OndraEngine::Transform> first = field->get_transform()->GetChild(0);
    EXPECT_EQ(Text(first->get_gameObject()->get_name()), "field Input Caret");
    EXPECT_EQ(first->get_gameObject()->GetComponent<OndraEngine::CanvasRenderer>() == nullptr,
              false);
    field->DeactivateInputField();
}

// Pointer handling on an overlay canvas (screen points are world points): a press on a focused
// field puts the caret at the character under it, a drag selects up to the character under the
// pointer, and a press on an unfocused field only starts the activation.
TEST_F(UIInputFieldTest, PressPlacesTheCaretAndADragSelects) {
    static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
        ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
    Ref<InputField> field = MakeField(200.0f, 20.0f);
    field->set_text(S("abcdefgh").Get());
    Fill(text.Get());
    auto chars = text->get_cachedTextGenerator()->get_characters();
    // The screen point over the left part of character i (the text's own space is its rect's).
    const auto over = [&](int i) {
        const OndraEngine::UICharInfo info = chars->get_Item(i);
        const OndraEngine::Vector3 world = text->get_transform()->TransformPoint(
            OndraEngine::Vector3{info.cursorPos.x + 2.0f, info.cursorPos.y - 5.0f, 0.0f});
        auto data = ferrox::New<OndraEngine::EventSystems::PointerEventData>();
        data->Ctor(nullptr);
        data->position = Vector2{world.x, world.y};
        return data;
    };
    EXPECT_EQ(field->GetCharacterIndexFromPosition(field->ScreenToLocal(over(3)->position)), 3);
    // Not focused: the press asks for activation and moves no caret.
    field->OnPointerDown(over(3).Get());
    EXPECT_FALSE(field->get_isFocused());
    field->OnPointerClick(over(3).Get());
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    field->OnPointerDown(over(3).Get());
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_selectionFocusPosition(), 3);
    field->OnBeginDrag(over(3).Get());
    field->OnDrag(over(6).Get());
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_selectionFocusPosition(), 6);
    field->OnEndDrag(over(6).Get());
    // A right-button press changes nothing.
    Ref<OndraEngine::EventSystems::PointerEventData> right = over(1);
    right->button = OndraEngine::EventSystems::PointerEventData::InputButton::Right;
    field->OnPointerDown(right.Get());
    EXPECT_EQ(field->get_selectionFocusPosition(), 6);
    field->DeactivateInputField();
}

// A drag that leaves a single-line field to the right keeps extending the selection, one
// character every 0.05 s, until the drag ends.
TEST_F(UIInputFieldTest, DraggingPastTheRightEdgeScrollsTheSelection) {
    static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
        ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
    Ref<InputField> field = MakeField(50.0f, 20.0f);
    field->set_text(S("abcdefghijklmnopqrst").Get());
    Activate(field.Get());
    field->set_caretPosition(0);
    field->UpdateLabel();
    Fill(text.Get()); // the shown window laid out, as the frame's canvas update does
    auto corners = ferrox::ArrayRef<OndraEngine::Vector3>::New(4);
    text->get_rectTransform()->GetWorldCorners(corners);
    auto outside = ferrox::New<OndraEngine::EventSystems::PointerEventData>();
    outside->Ctor(nullptr);
    outside->position = Vector2{corners[2].x + 30.0f, (corners[0].y + corners[2].y) * 0.5f};
    field->OnBeginDrag(outside.Get());
    field->OnDrag(outside.Get());
    ASSERT_NE(field->m_DragCoroutine, nullptr);
    // Past the right edge: the end of the shown window (five characters fit in 50), and one
    // more at once from the coroutine's first step.
    const std::int32_t start = field->get_selectionFocusPosition();
    EXPECT_EQ(start, 6);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 0);
    for (int i = 0; i < 13; ++i)
        Frame(); // 0.26 s
    const std::int32_t moved = field->get_selectionFocusPosition();
    EXPECT_GE(moved - start, 4);
    EXPECT_LE(moved - start, 6);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 0);
    // The window follows the focus to the right and ends at it.
    EXPECT_EQ(field->m_DrawEnd, moved);
    EXPECT_EQ(field->m_DrawStart, moved - 5);
    field->OnEndDrag(outside.Get());
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(field->get_selectionFocusPosition(), moved);
    EXPECT_EQ(field->m_DragCoroutine, nullptr);
    field->DeactivateInputField();
}

} // namespace TARNWICK_TEST_UNIT
