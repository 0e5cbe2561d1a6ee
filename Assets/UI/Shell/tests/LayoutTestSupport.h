// What the layout and tutorial tests share: an asset provider that builds the scene layout, the
// input adapter and the home view as prefabs (the layout's objects named as the game's baked
// one names them) and counts its loads, and a fixture over a container with the shell's and
// the layout's registrations in it.
#pragma once

#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/Views/PrefabFactory/IAssetsProvider.h"
#include "engine-api/Objects/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting {

class LayoutAssets final : public System::Object, public ClientKit::DLC::IAssetsProvider {
    FERROX_CLASS(LayoutAssets, System::Object)
public:
    LayoutAssets() = default;
    ferrox::Ref<OndraEngine::Object> LoadObject(System::String* name, System::Type* type) override;
    // Loads by prefab name (each instance the prefab factory makes loads once).
    std::map<std::string, int> loads;

private:
    std::map<std::string, ferrox::Ref<OndraEngine::GameObject>> m_Prefabs;
};

// The game object at a path under the object ("UI2D/ClickBlocker").
ferrox::Ref<OndraEngine::GameObject> At(const ferrox::Ref<OndraEngine::GameObject>& root,
                                        const char* path);

class LayoutTest : public EngineApiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new active object at the top of the scene, destroyed after the test.
    ferrox::Ref<OndraEngine::GameObject> Make(const char* name, bool active = true);
    // The container (also the process-wide one) with the shell's, the layout's and the timer's
    // registrations, over `assets`.
    ferrox::Ref<DI::Container> c;
    ferrox::Ref<LayoutAssets> assets;
    ferrox::Ref<System::Object> timer;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

void RegisterLayoutTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting
