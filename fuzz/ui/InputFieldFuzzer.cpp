// The canvas input field driven by random programs: key presses of every editing key with any
// modifiers, typed and pasted characters, values set from outside, caret and selection
// positions of any value, content and line types, character limits, activation and the end of
// editing, the on-screen keyboard's text (a phone player) and the shown window with its caret
// and highlight quads. The run time's exceptions are accepted answers; a crash, a leak, a
// sanitizer report or a value grown past the character limit by typing is a fault.
//
// Input: a program of an operation byte and its arguments; it ends where its bytes end.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/IMGUIModule.h"
#include "Input/InputEvent.h"
#include "Input/InputManager.h"
#include "Player/PlayerSeams.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Time/TimeManager.h"
#include "UI/ScriptBindings/UIBindings.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/InputField.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Text.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace OndraEngine;
using OndraEngine::UI::InputField;

namespace {

struct Screen : NullPlayerScreenModule {
    int GetScreenWidth() override { return 640; }
    int GetScreenHeight() override { return 480; }
};

// The on-screen keyboard: the program writes its text and its done and cancel flags.
struct Keyboard : ScriptOnScreenKeyboard {
    void Show(int, bool, bool, bool, bool, const std::string& textIn, const std::string&) override {
        text = textIn;
        active = true;
        done = canceled = false;
    }
    void Hide() override { active = false; }
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool IsActive() override { return active; }
    bool IsDone() override { return done; }
    bool WasCanceled() override { return canceled; }
    void SetInputHidden(bool) override {}
    std::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
};

int g_Platform = 2;
std::int32_t Platform() {
    return g_Platform;
}

Keyboard g_Keyboard;
ferrox::Ref<OndraEngine::Font> g_Font;

void StartEngineOnce() {
    static EngineLogCapture silence;
    static bool started = false;
    if (!started) {
        started = true;
        AddScriptBindingRegistrations();
        AddInternalCallRegistration(&RegisterUIBindings);
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        // Kept to the end of the process and never shut down: the engine's own shutdown would
        // run among the static destructors, after function-local statics it still uses.
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &UIBindingsModule(),
                           &IMGUIModule(),  &TextModule(),           &TextBindingsModule()};
        static EngineWorld* world = new EngineWorld(options);
        (void)world;
        RegisterTextBindings();
        ferrox::AddInternalCall("OndraEngine.Application::get_platform()", &Platform);
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The composition string and the unscaled time the field reads.
        SetManagerInContext(kTimeManager, CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kInputManager, CreateGameManagerFromCode(InputManager::kClassID));
        static Screen screen;
        PlayerScreenModuleSlot().Install(&screen);
        ScriptOnScreenKeyboardSlot().Install(&g_Keyboard);
        // A static font: printable characters advance 10, a space 5, lines 12 high.
        auto* font = static_cast<::Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->SetFontSize(12);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(1, 8, 8, -10),
                                   c == ' ' ? 5.0f : 10.0f, false, 12, 0);
        g_Font = ferrox::Ref<OndraEngine::Font>(
            static_cast<OndraEngine::Font*>(GetScriptingWrapperForObject(font)));
        // The script classes' static references go while the run time is whole, before the
        // static destructors reach it.
        std::atexit([] {
            g_Font = nullptr;
            InputField::m_Keyboard = nullptr;
            (void)ferrox::Shutdown();
        });
    }
    silence.Clear();
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool More() const { return m_At < m_Size; }
    std::uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::string Text(std::size_t most) {
        std::string text;
        const std::size_t n = Byte() % (most + 1);
        for (std::size_t i = 0; i < n && More(); ++i)
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// The editing keys and a few others; any other byte is a plain character key.
constexpr int kKeys[] = {8, 127, 278, 279, 97, 99, 118, 120, 276, 275, 273, 274, 13, 271, 27, 9};

ferrox::Ref<Event> KeyEvent(int keyCode, char16_t character, int modifiers) {
    ferrox::Ref<Event> event = Event::New();
    auto& record = *static_cast<InputEvent*>(event->m_Ptr);
    record.type = InputEvent::kKeyDown;
    record.keyCode = static_cast<std::int16_t>(keyCode);
    record.character = character;
    record.modifiers = modifiers;
    return event;
}

std::u16string Wide(const std::string& bytes) {
    std::u16string wide;
    for (char c : bytes)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const ferrox::ScriptException&) {
    }
}

void Run(Reader& in, InputField* field, UI::Text* text) {
    while (in.More()) {
        const std::uint8_t op = in.Byte();
        const std::int32_t before = field->m_Text->GetLength();
        bool typed = false;
        Step([&] {
            switch (op % 16) {
            case 0: { // an editing key
                const int key = kKeys[in.Byte() % std::size(kKeys)];
                const int modifiers = in.Byte() & 0x0f;
                field->ProcessEvent(
                    KeyEvent(key, static_cast<char16_t>(in.Byte()), modifiers).Get());
                typed = true;
                break;
            }
            case 1: // a typed character
                field->ProcessEvent(KeyEvent(0, static_cast<char16_t>(in.Byte()), 0).Get());
                typed = true;
                break;
            case 2:
                field->set_text(ferrox::NewStringUtf16(Wide(in.Text(40))).Get());
                break;
            case 3:
                field->set_contentType(static_cast<InputField::ContentType>(in.Byte() % 10));
                break;
            case 4:
                field->set_lineType(static_cast<InputField::LineType>(in.Byte() % 3));
                break;
            case 5: {
                const auto anchor = static_cast<std::int8_t>(in.Byte());
                const auto focus = static_cast<std::int8_t>(in.Byte());
                field->set_selectionAnchorPosition(anchor);
                field->set_selectionFocusPosition(focus);
                break;
            }
            case 6:
                field->set_characterLimit(in.Byte() % 12);
                break;
            case 7:
                field->ActivateInputField();
                field->LateUpdate();
                break;
            case 8:
                field->DeactivateInputField();
                break;
            case 9: { // the keyboard's text, then the field's late update
                g_Keyboard.text = in.Text(40);
                const std::uint8_t flags = in.Byte();
                g_Keyboard.done = (flags & 1) != 0;
                g_Keyboard.canceled = (flags & 2) != 0;
                g_Keyboard.active = (flags & 4) == 0;
                field->LateUpdate();
                typed = true;
                break;
            }
            case 10:
                g_Platform = (in.Byte() & 1) != 0 ? 8 : 2;
                break;
            case 11: { // the label, the text's own layout and the caret or highlight quads
                field->UpdateLabel();
                auto list = UI::VertexList::New();
                text->OnFillVBO(list.Get());
                list->Clear();
                field->OnFillVBO(list.Get());
                field->UpdateGeometry();
                break;
            }
            case 12:
                switch (in.Byte() % 3) {
                case 0:
                    field->SelectAll();
                    break;
                case 1:
                    field->MoveTextStart((in.Byte() & 1) != 0);
                    break;
                default:
                    field->MoveTextEnd((in.Byte() & 1) != 0);
                    break;
                }
                break;
            case 13:
                field->set_asteriskChar(static_cast<char16_t>(in.Byte()));
                break;
            case 14: { // queued keys taken by the update-selected handler
                const std::uint8_t count = in.Byte() % 8;
                for (std::uint8_t i = 0; i < count; ++i) {
                    InputEvent e;
                    e.type = InputEvent::kKeyDown;
                    e.keyCode = static_cast<std::int16_t>(kKeys[in.Byte() % std::size(kKeys)]);
                    e.character = static_cast<char16_t>(in.Byte());
                    GetGUIEventQueue().QueueEvent(e);
                }
                field->OnUpdateSelected(nullptr);
                GetGUIEventQueue().Clear();
                typed = true;
                break;
            }
            default: { // a point mapped to a character
                const Vector2 p(static_cast<float>(static_cast<std::int8_t>(in.Byte())) * 2.0f,
                                static_cast<float>(static_cast<std::int8_t>(in.Byte())));
                const std::int32_t index = field->GetCharacterIndexFromPosition(p);
                if (index < 0)
                    std::abort();
                break;
            }
            }
        });
        // Typing never grows a value past the limit (the setter may: it is not limited).
        const std::int32_t limit = field->get_characterLimit();
        const std::int32_t after = field->m_Text->GetLength();
        // A cancelled edit restores the value held at activation, whatever its length.
        const bool restored = field->get_wasCanceled() && !field->get_isFocused();
        // While the on-screen keyboard is open the field edits the keyboard's text, which the
        // field's late update cuts to the limit; a key edit in between may hold more.
        const bool keyboardText = !(InputField::m_Keyboard == nullptr) &&
                                  InputField::m_Keyboard->get_active() &&
                                  TouchScreenKeyboard::get_isSupported();
        if (typed && !restored && !keyboardText && limit > 0 && after > limit && after > before)
            std::abort();
    }
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    return {
        // Activate, type "ab", select all, copy, paste, Backspace, the label and quads.
        {7, 1, 'a', 1, 'b', 12, 0, 0, 4, 99, 0, 0, 4, 118, 0, 0, 0, 0, 11},
        // A limit of 3, a password, typing five characters, Escape through the queue.
        {6, 3, 3, 7, 7, 1, '1', 1, '2', 1, '3', 1, '4', 1, '5', 11, 14, 2, 14, 0},
        // Multi-line text with positions past the end, arrows up and down, the quads.
        {4,    2, 2,  9, 'a', 'b', '\n', 'c', 'd', '\n', 'e', 'f', 7, 5,   100,
         0xf0, 0, 10, 0, 0,   11,  0,    11,  1,   0,    11,  15,  3, 0xfa},
        // A phone: the keyboard's text validated as a pin, cut to the limit, then done.
        {10, 1, 3, 8, 6, 4, 7, 9, 7, '1', 'x', '2', '3', '4', '5', '6', 0, 9, 0, 1, 11},
        // Every content type in turn with a name typed at the end.
        {7,   3, 5,   1, 'j', 1, 'o', 1, ' ', 1, ' ', 1, 'd', 3, 6,   1, '@', 1,
         '@', 1, '.', 1, '.', 3, 2,   1, '-', 1, '-', 3, 3,   1, '.', 1, '.', 11},
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartEngineOnce();
    g_Platform = 2;
    g_Keyboard = Keyboard{};
    InputField::m_Keyboard = nullptr;
    ferrox::Ref<GameObject> fieldObject = GameObject::New(ferrox::NewString("field").Get());
    fieldObject->AddComponent<RectTransform>()->set_sizeDelta(Vector2(60.0f, 30.0f));
    ferrox::Ref<GameObject> textObject = GameObject::New(ferrox::NewString("text").Get());
    ferrox::Ref<RectTransform> textRect = textObject->AddComponent<RectTransform>();
    textRect->SetParent(fieldObject->get_transform().Get(), false);
    textRect->set_sizeDelta(Vector2(60.0f, 30.0f));
    textObject->AddComponent<CanvasRenderer>();
    ferrox::Ref<UI::Text> text = textObject->AddComponent<UI::Text>();
    text->set_font(g_Font.Get());
    text->set_fontSize(12);
    ferrox::Ref<InputField> field = fieldObject->AddComponent<InputField>();
    field->set_textComponent(text.Get());
    field->set_enabled(false);
    field->set_enabled(true);
    Reader in(data, size);
    Run(in, field.Get(), text.Get());
    Step([&] { field->DeactivateInputField(); });
    InputField::m_Keyboard = nullptr;
    GetGUIEventQueue().Clear();
    for (const ferrox::Ref<GameObject>& go : {textObject, fieldObject})
        OndraEngine::Object::DestroyImmediate(
            go.Get()); // the caret object goes with the field's object
    return 0;
}

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        int index = 0;
        for (const std::vector<std::uint8_t>& seed : Seeds()) {
            const std::string path = std::string(directory) + "/seed-" + std::to_string(index++);
            if (FILE* file = std::fopen(path.c_str(), "wb")) {
                std::fwrite(seed.data(), 1, seed.size(), file);
                std::fclose(file);
            }
        }
        std::exit(0);
    }
    return 0;
}
