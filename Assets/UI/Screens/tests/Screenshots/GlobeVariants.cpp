/*
 * Places the globe in the world under the scene layout's 3D camera and feeds it from sample play
 * rules and temporary preferences. The globe's factories call static functions that reach the
 * rules, UI root and spawner through one shared world, so that world has to be published before
 * the view is set up and withdrawn after it is destroyed. Missing prefabs or scene objects are
 * reported as test failures. Because camera and preference stores are shared too, the returned
 * function restores the one and uninstalls the other.
 */
#include "GlobeVariants.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Preferences/PlatformStores.h"
#include "SampleReference.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace Screenshots {
namespace Globe = Vorn::Tarnwick::UIIoC::Game::Globe;

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn::Tarnwick;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using TransformRef = ferrox::Ref<OndraEngine::Transform>;
using ObjectRef = ferrox::Ref<System::Object>;

// Bundles what the spot and location factories need. The constructor fills only the reference and
// the rules; `spawn` and `uiRoot` are assigned by ShowSampleGlobe before any factory can run.
struct GlobeWorld {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<UIRoot> uiRoot;
    SpawnObject spawn;

    GlobeWorld() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // `xml` owns the bytes and the span only views them, so the parse has to finish within
        // this scope.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
        auto game = reference->Get<Game::Model::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = Game::Model::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        // An explicitly created play state is passed here, so no default state is assigned
        // afterwards.
        rules->AssignGame(game, Game::Model::State::PlayState::New());
    }
};

// The world the static delegates read while the globe is shown.
std::shared_ptr<GlobeWorld>& Shown() {
    static std::shared_ptr<GlobeWorld> world;
    return world;
}

// Needs a published world with a callable spawner. The cast gives null both for a missing prefab
// and for an object that is not a GameObject, so one check covers both; the failure is recorded
// and null is returned without stopping the test.
GameObjectRef Spawn(const char* prefab) {
    GameObjectRef made(dynamic_cast<OndraEngine::GameObject*>(Shown()->spawn(prefab)));
    if (!made)
        ADD_FAILURE() << "the sample content has no prefab " << prefab;
    return made;
}

// Spawns a prefab, attaches it to `parent` and answers its component of type T. A missing prefab
// and a missing component are reported separately, and either one gives null, so the caller has to
// check.
template <class T> ferrox::Ref<T> SpawnUnder(const char* prefab, const TransformRef& parent) {
    const GameObjectRef made = Spawn(prefab);
    if (!made)
        return nullptr;
    made->get_transform()->SetParent(parent.Get(), false);
    ferrox::Ref<T> view = made->GetComponent<T>();
    if (!view)
        ADD_FAILURE() << "the prefab " << prefab << " has no " << ferrox::ClassOf<T>()->name;
    return view;
}

// A spot as the globe's registration makes it, with no map or dialog to open.
ObjectRef MakeSpot(ferrox::Ref<Globe::ILocationViewModel> location, GameObjectRef region,
                   TransformRef parent, TransformRef modelRoot, TransformRef infoRoot,
                   ObjectRef steering, ObjectRef, ferrox::Ref<UIButton> button) {
    GlobeWorld& world = *Shown();
    // All three parts are spawned before the check below, so one run reports every missing prefab
    // and not just the first.
    auto info = SpawnUnder<Globe::GlobeSpotInfoEvent>("GlobeSpotInfoEvent", infoRoot);
    auto tag = SpawnUnder<Globe::GlobeSpotInfoTag>("GlobeSpotInfoTag", infoRoot);
    auto spot = SpawnUnder<Globe::GlobeSpotEvent>("GlobeSpotEvent", parent);
    if (!info || !tag || !spot)
        return nullptr;
    // The info panel gets its location as its model as well, while the tag only needs steering and
    // the UI root here. Both are set up before the spot receives them.
    info->Setup(location, steering, world.uiRoot.Get());
    info->set_viewModel(location);
    tag->Setup(steering, world.uiRoot.Get());
    // One shared action that does nothing stands in for both of the spot's actions.
    const auto none = System::Action<>::Static([] {});
    spot->Setup(location->location()->get_value(), region, none, none, world.rules, steering,
                modelRoot, info, tag, button);
    return spot;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleGlobe(Globe::Globe3DView& view, SpawnObject spawn,
                                      const std::filesystem::path& folder) {
    using namespace TARNWICK_TEST_UNIT;
    // This folder has to be one the test can lose: the returned function deletes it with
    // everything in it.
    std::filesystem::create_directories(folder);
    // Installed before the first preference is written, so that the writes below land in this
    // folder. On failure the answer is an empty function, which the caller must not call.
    if (!::Tarnwick::Platform::InstallPlatformStores(folder.string())) {
        ADD_FAILURE() << "no preference stores in " << folder;
        return {};
    }
    // The first location was opened from the globe and is the current one; the others never were.
    OndraEngine::PlayerPrefs::SetInt(S("LOCATION_OPENING_location_0").Get(), 1);
    // Names the same location as the key above. Both are written before the view models are made,
    // so the globe starts from them.
    OndraEngine::PlayerPrefs::SetString(S("CURRENT_LOCATION").Get(), S("location_0").Get());
    auto world = std::make_shared<GlobeWorld>();
    world->spawn = std::move(spawn);
    // Published before Setup, because Spawn, MakeSpot and the location factory dereference this
    // pointer without a check.
    Shown() = world;
    const auto ui2d = OndraEngine::GameObject::Find(S("UI2D").Get());
    const auto camera3D = OndraEngine::GameObject::Find(S("Camera3D").Get());
    if (!ui2d || !camera3D) {
        ADD_FAILURE() << "the scene layout has no UI2D or Camera3D";
        return {};
    }
    // MakeSpot passes this root to the info panel and tag of each spot, so it has to be set before
    // the globe makes any.
    world->uiRoot = ui2d->GetComponent<UIRoot>();
    const auto steering = camera3D->GetComponent<UIIoC::Game::Common::CameraSteering>();
    const auto lens = camera3D->GetComponent<OndraEngine::Camera>();
    if (!steering || !lens) {
        ADD_FAILURE() << "the scene layout's Camera3D has no steering or camera";
        return {};
    }
    // The globe steers the layout's 3D camera, which the other pictures share: put back after.
    const auto cameraAt = camera3D->get_transform();
    // Copied as values now, before Setup gets the steering, so they hold the layout's own camera
    // and not the globe's.
    const OndraEngine::Vector3 position = cameraAt->get_position();
    const OndraEngine::Quaternion rotation = cameraAt->get_rotation();
    const float fov = lens->get_fieldOfView();
    const float nearPlane = lens->get_nearClipPlane();
    const float farPlane = lens->get_farClipPlane();
    // The globe lives in the world, not in the 2D UI it was placed under.
    view.get_transform()->SetParent(nullptr, false);
    auto locations = Globe::LocationViewModelFactory::Static([](Globe::LocationRefRef location) {
        return ferrox::Ref<Globe::ILocationViewModel>(
            Globe::LocationViewModel::New(std::move(location), Shown()->rules));
    });
    auto globe =
        Globe::GlobeViewModel::New(world->rules, locations, System::Action<>::Static([] {}));
    ferrox::Ref<Globe::Globe3DView> self(&view);
    // The view model goes in directly through Setup here, with no separate binding step, which is
    // why the cleanup destroys the view instead of setting a null model.
    view.Setup(globe, nullptr, nullptr, nullptr, nullptr, steering, nullptr, nullptr,
               Globe::SpotNamePanelFactory::Static([] { return Spawn("Globe2D"); }),
               Globe::SpotEventFactory::Static(&MakeSpot));
    // `folder` is captured by value because the parameter is only a reference and may be gone when
    // the cleanup runs. `world` is captured too, so the world outlives the reset of the shared
    // pointer below.
    return
        [self, world, globe, folder, cameraAt, lens, position, rotation, fov, nearPlane, farPlane] {
            // The view goes before its model, and both go while the world is still published for
            // the static factories.
            self->Destroy();
            globe->Destroy();
            // Restored after the view is destroyed, so the globe can't move the camera again
            // afterwards.
            cameraAt->set_position(position);
            cameraAt->set_rotation(rotation);
            lens->set_fieldOfView(fov);
            lens->set_nearClipPlane(nearPlane);
            lens->set_farClipPlane(farPlane);
            ::Tarnwick::Platform::UninstallPlatformStores();
            // The stores are uninstalled first, so nothing is using the files when they are
            // deleted.
            std::filesystem::remove_all(folder);
            Shown() = nullptr;
        };
}

} // namespace Screenshots
