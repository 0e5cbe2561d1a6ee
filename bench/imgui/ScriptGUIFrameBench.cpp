// One GUI frame of 500 controls (labels and buttons, ten columns of five rows of ten) in
// nested GUILayout groups: the Layout event then the Repaint event through the script classes,
// the automatic layout and the native styles (text meshes made, nothing sent to a device),
// against Dear ImGui building the same widgets' draw lists on the CPU. The layout and repaint
// shares are reported as counters, with the script objects one frame makes and the growth of
// the live ones across the timed frames.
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
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIModule.h"
#include "Input/InputEvent.h"
#include "Player/PlayerSeams.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ratio>
#include <string>
#include <vector>

using namespace OndraEngine;

// The run time takes the storage of every script object of reference type from calloc (boxed
// values come from a pool); the engine allocates through its own heaps. Counting calloc calls
// during one frame therefore counts the script objects that frame makes.
namespace {
bool g_CountCalloc = false;
std::int64_t g_Callocs = 0;
} // namespace
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns calloc (a replacement would hand it blocks it never made): its
// allocation hook counts instead, every heap block of the frame and not only calloc's.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    if (g_CountCalloc)
        ++g_Callocs;
}
void OnSanitizedFree(const volatile void*) {}
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (g_CountCalloc)
        ++g_Callocs;
    return __libc_calloc(count, size);
}
#endif

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 5;
constexpr int kPerRow = 10; // 10 x 5 x 10 = 500 controls

struct Screen : NullPlayerScreenModule {
    int GetScreenWidth() override { return 4000; }
    int GetScreenHeight() override { return 2000; }
};

GUIKeyboardState g_Keyboard;
std::vector<ferrox::StringRef> g_Labels;
ferrox::StringRef g_Button;

void StartEngineOnce() {
    static bool started = false;
    if (started)
        return;
    started = true;
    static EngineLogCapture silence;
    AddScriptBindingRegistrations();
    RegisterInternalCallsAndModules();
    static const ferrox::ImageDefinition images[] = {
        {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    // Kept to the end of the process: the engine's shutdown would run among the static
    // destructors.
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
    font->SetFontSize(13);
    font->SetLineSpacingValue(15);
    for (uint32_t c = 32; c < 127; ++c)
        font->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 10, 7, -13), 7.0f, false, 13,
                               0);
    SetDefaultGUIFont(font);
    SetGUITargetSize(4000, 2000);
    static Screen screen;
    PlayerScreenModuleSlot().Install(&screen);
    ferrox::Ref<GUISkin> skin = GUIUtility::GetDefaultSkin();
    skin->m_Font = As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
    for (int i = 0; i < kColumns * kRows * kPerRow; ++i)
        g_Labels.push_back(ferrox::NewString("Item " + std::to_string(i)));
    g_Button = ferrox::NewString("Go");
    std::atexit([] {
        g_Labels.clear();
        g_Button = nullptr;
        (void)ferrox::Shutdown();
    });
}

void Frame() {
    int index = 0;
    GUILayout::BeginHorizontal(GUILayoutOptions());
    for (int column = 0; column < kColumns; ++column) {
        GUILayout::BeginVertical(GUILayoutOptions());
        for (int row = 0; row < kRows; ++row) {
            GUILayout::BeginHorizontal(GUILayoutOptions());
            for (int i = 0; i < kPerRow; ++i, ++index) {
                if (i % 2 == 0)
                    GUILayout::Label(g_Labels[index].Get(), GUILayoutOptions());
                else
                    GUILayout::Button(g_Button.Get(), GUILayoutOptions());
            }
            GUILayout::EndHorizontal();
        }
        GUILayout::EndVertical();
    }
    GUILayout::EndHorizontal();
}

// One event of the frame, bracketed the way the scripting bridge brackets OnGUI.
void Pass(int type) {
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(-1, -1);
    GUIState& state = GetGUIState();
    state.BeginGUIEvent(event);
    ::GUIClip::Reset(state.clip, *state.currentEvent);
    state.SetObjectGUIState(&g_Keyboard);
    try {
        GUIUtility::BeginGUI(0, 4242, 1);
        Frame();
        GUIUtility::EndGUI(1);
        state.EndOnGUI();
        ::GUIClip::EndOnGUI(state.clip, *state.currentEvent);
    } catch (const ferrox::ScriptException&) {
        std::abort(); // the frame is well formed
    }
}

std::int64_t LiveScriptObjects() {
    std::int64_t live = 0;
    for (const ferrox::CensusEntry& entry : ferrox::Census())
        live += entry.count;
    return live;
}

void BM_ScriptGUIFrame(benchmark::State& state) {
    StartEngineOnce();
    Pass(InputEvent::kLayout);
    Pass(InputEvent::kRepaint);
    const std::int64_t liveBefore = LiveScriptObjects();
    using Clock = std::chrono::steady_clock;
    Clock::duration layout{}, repaint{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Pass(InputEvent::kLayout);
        const auto t1 = Clock::now();
        Pass(InputEvent::kRepaint);
        const auto t2 = Clock::now();
        layout += t1 - t0;
        repaint += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["layout_us"] =
        std::chrono::duration<double, std::micro>(layout).count() / frames;
    state.counters["repaint_us"] =
        std::chrono::duration<double, std::micro>(repaint).count() / frames;
    state.counters["live_growth"] = static_cast<double>(LiveScriptObjects() - liveBefore);
    g_Callocs = 0;
    g_CountCalloc = true;
    Pass(InputEvent::kLayout);
    Pass(InputEvent::kRepaint);
    g_CountCalloc = false;
    state.counters["objects_made"] = static_cast<double>(g_Callocs);
    state.counters["controls"] = kColumns * kRows * kPerRow;
}
BENCHMARK(BM_ScriptGUIFrame)->Unit(benchmark::kMicrosecond);

void BM_DearImGuiFrame(benchmark::State& state) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(4000, 2000);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    std::vector<std::string> labels;
    for (int i = 0; i < kColumns * kRows * kPerRow; ++i)
        labels.push_back("Item " + std::to_string(i));
    std::int64_t vertices = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_NoDecoration);
        int index = 0;
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0)
                ImGui::SameLine();
            ImGui::BeginGroup();
            for (int row = 0; row < kRows; ++row) {
                for (int i = 0; i < kPerRow; ++i, ++index) {
                    if (i > 0)
                        ImGui::SameLine();
                    ImGui::PushID(index);
                    if (i % 2 == 0)
                        ImGui::TextUnformatted(labels[index].c_str());
                    else
                        ImGui::Button("Go");
                    ImGui::PopID();
                }
            }
            ImGui::EndGroup();
        }
        ImGui::End();
        ImGui::Render();
        vertices = ImGui::GetDrawData()->TotalVtxCount;
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["controls"] = kColumns * kRows * kPerRow;
    ImGui::DestroyContext();
}
BENCHMARK(BM_DearImGuiFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
