// The script-side immediate-mode GUI driven by random call sequences: the input is a program of
// text-editor steps (contents, cursor and selection indices of any value, selection, deletion,
// replacement, copy, paste, backup, scroll offset) run inside one GUI pass, then a program of
// GUILayout calls (groups opened and closed in any order, spaces, labels, buttons, rectangles
// with options of any kind and value, scroll views) run as the body of a Layout, a Repaint and
// a MouseDown pass with automatic layout. The run time's exceptions (argument, null reference,
// invalid cast, invalid operation, index, the layout's mismatch errors) are accepted answers;
// a crash, a leak or a sanitizer report is a fault.
//
// Input: byte 0 is the length n of the editor program; bytes 1..n are the editor program; the
// rest is the layout program. Both are sequences of an operation byte and its arguments; a
// program ends where its bytes end.
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIClip.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIModule.h"
#include "Input/InputEvent.h"
#include "Player/PlayerSeams.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace OndraEngine;

namespace {

struct Screen : NullPlayerScreenModule {
    int GetScreenWidth() override { return 640; }
    int GetScreenHeight() override { return 480; }
};

GUIKeyboardState g_Keyboard;

void StartEngineOnce() {
    static EngineLogCapture silence;
    static bool started = false;
    if (!started) {
        started = true;
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        // Kept to the end of the process and never shut down: the engine's own shutdown would
        // run among the static destructors, after function-local statics it still uses.
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &IMGUIModule()};
        static EngineWorld* world = new EngineWorld(options);
        (void)world;
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        CreateGUIManager();
        auto* font = static_cast<::Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->SetFontSize(10);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 8, 10, -10), 10.0f, false,
                                   10, 0);
        SetDefaultGUIFont(font);
        SetGUITargetSize(640, 480);
        static Screen screen;
        PlayerScreenModuleSlot().Install(&screen);
        ferrox::Ref<GUISkin> skin = GUIUtility::GetDefaultSkin();
        if (skin == nullptr)
            std::abort();
        skin->m_Font = As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
        // The script classes' static references go while the run time is whole, before the
        // static destructors reach it.
        std::atexit([] { (void)ferrox::Shutdown(); });
    }
    silence.Clear();
}

// One GUI event around `body`, bracketed the way the scripting bridge brackets OnGUI.
void Pass(int type, Vector2f mouse, int layout, const std::function<void()>& body) {
    InputEvent event;
    event.type = type;
    event.mousePosition = mouse;
    event.button = 0;
    event.clickCount = 1;
    GUIState& state = GetGUIState();
    state.BeginGUIEvent(event);
    ::GUIClip::Reset(state.clip, *state.currentEvent);
    state.SetObjectGUIState(&g_Keyboard);
    try {
        GUIUtility::BeginGUI(0, 4242, layout);
        body();
        GUIUtility::EndGUI(layout);
        state.EndOnGUI();
        ::GUIClip::EndOnGUI(state.clip, *state.currentEvent);
    } catch (const ferrox::ScriptException& e) {
        GUIUtility::EndGUIFromException(e.Get());
        ::GUIClip::Clear(state.clip);
        state.EndOnGUI();
    }
}

// Runs one step; a run-time exception ends that step only.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const ferrox::ScriptException&) {
    }
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Done() const { return m_At >= m_Size; }
    std::uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    // Mostly small indices around the text, sometimes far out of range.
    std::int32_t Index() {
        const std::uint8_t b = Byte();
        switch (b >> 6) {
        case 0:
            return b & 0x3f;
        case 1:
            return -static_cast<std::int32_t>(b & 0x3f);
        case 2:
            return (b & 1) ? std::numeric_limits<std::int32_t>::max()
                           : std::numeric_limits<std::int32_t>::min();
        default:
            return static_cast<std::int32_t>((b & 0x3f) * 1000);
        }
    }
    float Float() {
        static const float kSpecial[] = {0.0f,
                                         -1.0f,
                                         1e30f,
                                         -1e30f,
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN(),
                                         0.5f};
        const std::uint8_t b = Byte();
        if (b >= 0xf8)
            return kSpecial[b & 7];
        return static_cast<float>(b) * 2.0f - 40.0f;
    }
    // Text of up to 31 UTF-16 units: letters, spaces, new lines, and lone surrogates.
    ferrox::StringRef Text() {
        const std::uint8_t length = Byte() & 0x1f;
        std::u16string text;
        for (std::uint8_t i = 0; i < length; ++i) {
            const std::uint8_t b = Byte();
            if (b == 0xff)
                text.push_back(u'\n');
            else if (b >= 0xf0)
                text.push_back(static_cast<char16_t>(0xd800 + (b & 0x0f) * 0x100));
            else if (b >= 0xe0)
                text.push_back(u' ');
            else
                text.push_back(static_cast<char16_t>(u'a' + b % 26));
        }
        return ferrox::NewStringUtf16(text);
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// Copy and paste double the text every few steps; past this length a run only measures how
// fast a long text is laid out, so the editor program stops there.
constexpr std::int32_t kLongestEditorText = 4096;

std::int32_t EditorTextLength(TextEditor& editor) {
    if (editor.content == nullptr)
        return 0;
    System::String* text = editor.content->get_text().Get();
    return text != nullptr ? text->GetLength() : 0;
}

void RunEditor(Reader& in) {
    // The copy buffer is the process's own: each input starts from an empty one, so a run
    // replays alone as it ran among others.
    GUIUtility::set_systemCopyBuffer(ferrox::NewString("").Get());
    auto editor = TextEditor::New();
    editor->content->set_text(ferrox::NewString("hello world").Get());
    editor->style = OndraEngine::GUIStyle::New();
    editor->position = Rect(0, 0, 80, 20);
    while (!in.Done() && EditorTextLength(*editor) <= kLongestEditorText) {
        const std::uint8_t op = in.Byte() % 17;
        Step([&] {
            switch (op) {
            case 0:
                if (editor->content != nullptr)
                    editor->content->set_text(in.Text().Get());
                break;
            case 1:
                editor->pos = in.Index();
                break;
            case 2:
                editor->selectPos = in.Index();
                break;
            case 3:
                editor->SelectAll();
                break;
            case 4:
                editor->DeleteSelection();
                break;
            case 5:
                editor->ReplaceSelection(in.Text().Get());
                break;
            case 6:
                editor->Copy();
                break;
            case 7:
                editor->Paste();
                break;
            case 8:
                editor->ClampPos();
                break;
            case 9:
                editor->SaveBackup();
                break;
            case 10:
                editor->UpdateScrollOffset();
                break;
            case 11:
                editor->OnFocus();
                break;
            case 12:
                editor->OnLostFocus();
                break;
            case 13:
                editor->ClearCursorPos();
                break;
            case 14:
                editor->multiline = !editor->multiline;
                editor->isPasswordField = !editor->isPasswordField;
                break;
            case 15:
                editor->position = Rect(in.Float(), in.Float(), in.Float(), in.Float());
                break;
            default:
                GUIUtility::set_systemCopyBuffer(in.Text().Get());
                break;
            }
        });
    }
}

GUILayoutOptions Options(Reader& in) {
    const std::int32_t count = in.Byte() % 4;
    auto options = GUILayoutOptions::New(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t kind = in.Byte();
        switch (kind % 6) {
        case 0:
            options[i] = GUILayout::Width(in.Float());
            break;
        case 1:
            options[i] = GUILayout::Height(in.Float());
            break;
        case 2:
            options[i] = GUILayout::MinWidth(in.Float());
            break;
        case 3:
            options[i] = GUILayout::ExpandWidth((kind & 8) != 0);
            break;
        case 4:
            options[i] = GUILayout::ExpandHeight((kind & 8) != 0);
            break;
        default:
            // Any kind with a float or an integer value (the wrong kind is an invalid cast).
            options[i] = GUILayoutOption::New(static_cast<GUILayoutOption::Type>(in.Byte() % 16),
                                              (kind & 8) != 0 ? ferrox::Box(in.Float())
                                                              : ferrox::Box(in.Index()));
            break;
        }
    }
    return options;
}

// The layout program as a pass body: the same calls in every event of the frame.
void RunLayout(const std::vector<std::uint8_t>& program) {
    Reader in(program.data(), program.size());
    ferrox::Ref<OndraEngine::GUIStyle> wrapping = OndraEngine::GUIStyle::New();
    wrapping->set_wordWrap(true);
    Vector2 scroll(0, 0);
    while (!in.Done()) {
        const std::uint8_t op = in.Byte() % 13;
        switch (op) {
        case 0:
            GUILayout::BeginHorizontal(Options(in));
            break;
        case 1:
            GUILayout::BeginVertical(Options(in));
            break;
        case 2:
            GUILayout::EndHorizontal();
            break;
        case 3:
            GUILayout::EndVertical();
            break;
        case 4:
            GUILayout::Space(in.Float());
            break;
        case 5:
            GUILayout::FlexibleSpace();
            break;
        case 6:
            GUILayout::Label(in.Text().Get(), Options(in));
            break;
        case 7:
            GUILayout::Button(in.Text().Get(), Options(in));
            break;
        case 8: {
            const float width = in.Float();
            const float height = in.Float();
            GUILayoutUtility::GetRect(width, height, wrapping.Get(), Options(in));
            break;
        }
        case 9:
            scroll = GUILayout::BeginScrollView(Vector2(in.Float(), in.Float()), Options(in));
            break;
        case 10:
            GUILayout::EndScrollView();
            break;
        case 11:
            GUILayout::Label(in.Text().Get(), wrapping.Get(), Options(in));
            break;
        default:
            GUILayout::BeginHorizontal(wrapping.Get(), Options(in));
            break;
        }
    }
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    using Bytes = std::vector<std::uint8_t>;
    auto program = [](Bytes editor, Bytes layout) {
        Bytes input{static_cast<std::uint8_t>(editor.size())};
        input.insert(input.end(), editor.begin(), editor.end());
        input.insert(input.end(), layout.begin(), layout.end());
        return input;
    };
    return {
        // Select all, copy, delete, paste.
        program({3, 6, 4, 7}, {}),
        // Indices out of range, then deletion and replacement.
        program({1, 0x45, 2, 0x81, 4, 5, 3, 1, 2, 3}, {}),
        // A row of a label and a button inside a column.
        program({}, {1, 0, 0, 0, 6, 4, 1, 2, 3, 4, 7, 2, 10, 11, 0, 2, 3}),
        // A scroll view with a wrapped label and fixed options.
        program({}, {9, 10, 10, 1, 0, 100, 11, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 10}),
        // Unbalanced groups and an option of the wrong kind.
        program({}, {0, 1, 5, 0x80, 3, 3, 2, 2}),
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartEngineOnce();
    if (size == 0)
        return 0;
    const std::size_t editorSize = std::min<std::size_t>(data[0], size - 1);
    Reader editor(data + 1, editorSize);
    Pass(InputEvent::kRepaint, Vector2f(0, 0), 0, [&] { RunEditor(editor); });
    const std::vector<std::uint8_t> layout(data + 1 + editorSize, data + size);
    if (!layout.empty()) {
        const Vector2f mouse(static_cast<float>(layout[0]) * 2.0f,
                             static_cast<float>(layout.back()) * 2.0f);
        for (int type : {InputEvent::kLayout, InputEvent::kRepaint, InputEvent::kLayout,
                         InputEvent::kMouseDown, InputEvent::kMouseUp})
            Pass(type, mouse, 1, [&] { RunLayout(layout); });
    }
    GetSharedGUIControlState().hotControl = 0;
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
