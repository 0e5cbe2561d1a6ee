// A test double of the engine script API seam: it keeps the behaviours that asked for a
// persistent game object and delivers their frame and pause messages when the test says so.
#pragma once

#include "ClientKit/Timer/EngineScriptApi.h"
#include "ferrox/runtime/Object.h"

#include <vector>

namespace Vorn::ClientKit::Testing {

class FakeEngine final : public Common::EngineScriptApi {
public:
    FakeEngine() : m_Installed(Common::EngineScriptApiSlot(), *this) {}

    void AddPersistentBehaviour(ferrox::Ref<System::Object> behaviour) override {
        m_Behaviours.push_back(std::move(behaviour));
    }
    float DeltaTime() override {
        ++deltaTimeReads;
        return deltaTime;
    }

    // One engine frame: Update of every behaviour, in the order they were added.
    void Frame() {
        for (auto& behaviour : std::vector<ferrox::Ref<System::Object>>(m_Behaviours))
            if (auto* messages = dynamic_cast<Common::IEngineBehaviour*>(behaviour.Get()))
                messages->Update();
    }
    void Pause(bool paused) {
        for (auto& behaviour : std::vector<ferrox::Ref<System::Object>>(m_Behaviours))
            if (auto* messages = dynamic_cast<Common::IEngineBehaviour*>(behaviour.Get()))
                messages->OnApplicationPause(paused);
    }
    std::size_t BehaviourCount() const { return m_Behaviours.size(); }

    float deltaTime = 0.0f;
    int deltaTimeReads = 0;

private:
    ScopedServiceInstall<Common::EngineScriptApi> m_Installed;
    std::vector<ferrox::Ref<System::Object>> m_Behaviours;
};

} // namespace Vorn::ClientKit::Testing
