#include "IMGUI/IMGUIModule.h"

#include "Core/Modules/EngineModule.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"
#include "Input/TouchInput.h"
#include "Player/PlayerSeams.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"

namespace {

class IMGUIPlayerModule final : public PlayerGUIModule {
public:
    void CreateGUIManager() override { CreateGUIState(); }
    void ReleaseGUIManager() override { DestroyGUIState(); }
    // The touch emulation's events enter the GUI event queue. Dispatching them to the
    // scripts' OnGUI is the GUI manager's, which waits for the script-side GUI classes.
    void ProcessQueuedEvents() override {
        GUIEventQueue& queue = GetGUIEventQueue();
        for (const InputEvent& event : GetTouchInput().TakeQueuedEvents())
            queue.QueueEvent(event);
    }
    bool WasLastEventUsed() override { return false; }
    void Repaint() override {}
    void ClearEventQueue() override {
        GetGUIEventQueue().Clear();
        AdvanceFontFrameCounter();
    }
    void SetDefaultFont() override {}
    void GarbageCollectTextMeshes(int) override { TextMeshGenerator::GarbageCollect(); }
    void DeleteAllTextMeshGenerators() override { TextMeshGenerator::FlushAll(); }
};

IMGUIPlayerModule g_PlayerModule;

void InstallIMGUIServices() {
    CreateGUIEventQueue();
    PlayerGUIModuleSlot().Install(&g_PlayerModule);
}
void UninstallIMGUIServices() {
    PlayerGUIModuleSlot().Reset();
    DestroyGUIState();
}

} // namespace

const EngineModule& IMGUIModule() {
    static const EngineModuleAccessor needs[] = {&TextModule};
    static const EngineModule module{.name = "imgui",
                                     .needs = needs,
                                     .installServices = &InstallIMGUIServices,
                                     .uninstallServices = &UninstallIMGUIServices};
    return module;
}
