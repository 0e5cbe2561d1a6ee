/*
 * Builds one engine world per test suite, with the script runtime, a GUI manager, a fixed-width
 * font and a recording renderer, and takes it down again in dependency order. SetUp and TearDown
 * reset the process-wide GUI state around each test, since the world itself is shared. Pass
 * brackets a test body like an OnGUI call and turns a script exception that leaves it into text;
 * Raised does the same for calls that need no pass.
 */
#include "IMGUITest.h"

#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIClip.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIModule.h"
#include "Text/TextMeshGenerator.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/testing/RuntimeEnvironment.h"

// Only script exceptions become text; a C++ exception of another type passes through to the test
// framework.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

namespace {
void StartRuntime() {
    // Static, so the definitions outlive this call.
    static const ferrox::ImageDefinition images[] = {
        {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
        {"IMGUITests", &RegisterIMGUITestClasses}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

} // namespace

Font* NewGridFont(int instanceID, float advance) {
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, instanceID, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetFontSize(10);
    font->SetLineSpacingValue(12);
    // Covers codes 32 to 126, the printable ASCII range. With the default advance of 10, "abc"
    // measures 30 pixels.
    for (uint32_t c = 32; c < 127; ++c)
        font->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 8, advance, -10), advance,
                               false, 10, 0);
    return font;
}

void IMGUITest::SetUpTestSuite() {
    // Bindings and internal calls are registered before the runtime starts and before the world
    // and its modules are created.
    AddScriptBindingRegistrations();
    RegisterInternalCallsAndModules();
    StartRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule(), &ScriptBindingsModule(), &IMGUIModule()};
    s_World = new EngineWorld(options);
    {
        // Keeps the messages logged while the manager loads in a capture of their own, which ends
        // with this block.
        EngineLogCapture startLog;
        s_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        s_Manager->m_AssemblyNames = {"OndraEngine.dll", "", "IMGUITests.dll"};
        s_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    CreateGUIManager();
    s_Font = NewGridFont();
    SetDefaultGUIFont(s_Font);
    GUIRenderServicesSlot().Install(&s_Renderer);
    SetGUITargetSize(1000, 1000);
    // Every pass makes the default skin current, which sets the skin's font as the default GUI
    // font: the stand-in default skin carries the grid font.
    ferrox::Ref<OndraEngine::GUISkin> skin = OndraEngine::GUIUtility::GetDefaultSkin();
    ASSERT_NE(skin, nullptr);
    skin->m_Font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(s_Font));
    ASSERT_NE(skin->m_Font, nullptr);
}

void IMGUITest::TearDownTestSuite() {
    SetGUITargetSize(0, 0);
    GUIRenderServicesSlot().Reset();
    // The default font and the cached text meshes are dropped before the font is destroyed, so
    // that neither refers to a dead object. The world goes last, after the objects created in it.
    SetDefaultGUIFont(nullptr);
    TextMeshGenerator::FlushAll();
    ReleaseGUIManager();
    DestroySingleObject(s_Font);
    s_Font = nullptr;
    DestroySingleObject(s_Manager);
    s_Manager = nullptr;
    delete s_World;
    s_World = nullptr;
}

void IMGUITest::SetUp() {
    log = std::make_unique<EngineLogCapture>();
    s_Renderer.Clear();
    // Shared state outlives a single test, so a hot control or clipboard text from one would
    // otherwise be seen by the next.
    GetSharedGUIControlState().hotControl = 0;
    SetSystemCopyBuffer("");
    OndraEngine::GUI::SetClock(nullptr);
}

// Repeats the resets of SetUp and also clears the scroll statics, which a test may leave set when
// it ends in the middle of a drag.
void IMGUITest::TearDown() {
    OndraEngine::GUI::SetClock(nullptr);
    OndraEngine::GUI::scrollControlID = 0;
    OndraEngine::GUI::scrollTroughSide = 0;
    GetSharedGUIControlState().hotControl = 0;
    SetSystemCopyBuffer("");
    log.reset();
}

std::string IMGUITest::Logged() const {
    std::string text;
    for (const CapturedLog& entry : log->Logs())
        text += entry.message + "\n";
    return text;
}

// The order matters: the event becomes current first, because the clip reset reads it through the
// state, and BeginGUI follows once the keyboard state is attached. An exception skips EndGUI, so
// the catch block closes the pass by the other route.
std::string IMGUITest::Pass(int type, Vector2f mouse, const std::function<void()>& body, int layout,
                            int modifiers) {
    using namespace OndraEngine;
    InputEvent event;
    event.type = type;
    event.mousePosition = mouse;
    event.modifiers = modifiers;
    GUIState& state = GetGUIState();
    state.BeginGUIEvent(event);
    ::GUIClip::Reset(state.clip, *state.currentEvent);
    // The keyboard state belongs to the fixture, so it carries over between passes of one test but
    // starts afresh in the next.
    state.SetObjectGUIState(&keyboard);
    std::string result;
    try {
        GUIUtility::BeginGUI(0, 4242, layout);
        body();
        GUIUtility::EndGUI(layout);
        state.EndOnGUI();
        ::GUIClip::EndOnGUI(state.clip, *state.currentEvent);
    } catch (const ferrox::ScriptException& e) {
        // This both ends the script side of the pass and decides the result: true for an exit
        // exception, which yields "".
        const bool swallowed = GUIUtility::EndGUIFromException(e.Get());
        ::GUIClip::Clear(state.clip);
        state.EndOnGUI();
        if (!swallowed)
            result = e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    // Read from the current record and not from the local event, because the body may have changed
    // the type, for example by using the event. -1 means that no event is current.
    m_LastType = state.currentEvent != nullptr ? state.currentEvent->type : -1;
    return result;
}
