/*
 * Shows the facility list as a new player sees it, computed by the real rules over the sample
 * catalogue. The list's view model makes groups through one factory, each group makes its items
 * through another, and the view gets matching prefab instances from the caller's spawner. These
 * factories capture nothing, so they share the world, spawner and timer through one static record,
 * filled first. The closure returned at the end unbinds the view and resets the statics, including
 * the remembered category, so that one picture leaves nothing behind for the next.
 */
#include "BaseScreenVariants.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "SampleReference.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <memory>
#include <span>
#include <string>

namespace Screenshots {
namespace {

using namespace Vorn;
namespace M = Vorn::Tarnwick::Game::Model;
namespace F = Vorn::Tarnwick::UIIoC::Game::Facilities;

// Orders that do nothing: the pictures press no button.
class BaseScreenNoOrders final : public System::Object,
                                 public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // The C++ base supplies the do-nothing members; the runtime learns of the interface from the
    // description further down.
    FERROX_CLASS(BaseScreenNoOrders, System::Object)
public:
    BaseScreenNoOrders() = default;
};

// A timer that never ticks: a picture is one still moment.
class StillTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(StillTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    StillTimer() = default;
    // Handlers are dropped, not stored, so a subscriber is never called or kept alive by this
    // timer, and removing one that was never added is harmless.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

// The rules over the sample catalogue with a new player of its default game, as the offline
// start builds it.
struct NewPlayerWorld {
    // Declared before the rules, which are built from its raw pointer: members go in reverse
    // order, so the rules are released first.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;

    NewPlayerWorld() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto game = reference->Get<M::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        // The game is assigned before the default play state, which is then set up for that game.
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
    }
};

// What the static delegates read while a picture is shown.
struct Shown {
    std::shared_ptr<NewPlayerWorld> world;
    SpawnView spawn;
    ferrox::Ref<StillTimer> timer;
};
// There is one record, so one facility list can be shown at a time; a second call replaces what
// the first one's factories read.
Shown& Current() {
    static Shown shown;
    return shown;
}

// Needs a spawner in the record, and trusts it to return the class named by the second argument,
// as the cast checks nothing. A null result stays null.
template <class V> ferrox::Ref<V> Spawned(const char* prefab, const char* viewClass) {
    return ferrox::Ref<V>(static_cast<V*>(Current().spawn(prefab, viewClass)));
}

} // namespace

FERROX_DESCRIBE(BaseScreenNoOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
FERROX_DESCRIBE(StillTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

// The two classes are private to this source, so they can be registered from nowhere else.
void RegisterBaseScreenVariantClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BaseScreenNoOrders>(image, "ScreenshotTests");
    ferrox::RegisterClass<StillTimer>(image, "ScreenshotTests");
}

std::function<void()> ShowFacilityListOfNewPlayer(F::FacilityListView& view, SpawnView spawn) {
    // Filled before any factory or model is made, because everything below reads it.
    Current() = {std::make_shared<NewPlayerWorld>(), std::move(spawn), ferrox::New<StillTimer>()};
    auto items = F::FacilityItemFactory::Static([](Vorn::Tarnwick::UIIoC::Game::FacilityRefRef facility) {
        auto item = F::FacilityItemViewModel::New(Current().world->rules, std::move(facility),
                                                  System::Action<>::Static([] {}));
        // Each item is set up before it is handed over, so the group receives it ready to show.
        item->Setup(Current().timer);
        return ferrox::Ref<F::IFacilityItemViewModel>(item);
    });
    static ferrox::Ref<F::FacilityItemFactory> s_items;
    // Assigned apart from the declaration on purpose: a static's initialiser runs on the first
    // call alone, and a second picture would otherwise find the null left by the closure.
    s_items = items;
    auto groups = F::GroupViewModelFactory::Static(
        [](ferrox::StringRef name, F::FacilityType type, bool expanded) {
            // The lambda can name the static item factory without capturing it, which a local
            // variable would not allow.
            auto group = F::FacilityGroupViewModel::New(std::move(name), type, s_items,
                                                        Current().world->rules, expanded);
            group->Setup(Current().timer);
            return ferrox::Ref<F::IFacilityGroupViewModel>(group);
        });
    // The income category, remembered from an earlier visit, opens.
    F::FacilityListViewModel::_currentCategoryIndex = 1;
    // The category index is a static member, so it is set before the model is made and outlives
    // the model.
    auto vm = F::FacilityListViewModel::New(Current().world->rules,
                                            ferrox::New<BaseScreenNoOrders>(), groups, nullptr);
    vm->Setup(Current().timer);
    ferrox::Ref<F::FacilityListView> self(&view);
    self->Setup(F::CategoryFactory::Static([](ferrox::Ref<F::FacilityItemPool> pool) {
                    ferrox::Ref<F::FacilityGroupView> category =
                        Spawned<F::FacilityGroupView>("FacilityGroup", "FacilityGroupView");
                    // If the spawner made nothing, the pool is not handed on and the view gets
                    // null.
                    if (category)
                        category->Setup(std::move(pool));
                    return category;
                }),
                F::FacilityItemViewCreator::Static([] {
                    return Spawned<F::FacilityItemView>("FacilityItem", "FacilityItemView");
                }));
    // Binding follows the view's setup, so both creators are there when groups and items are asked
    // for.
    self->set_viewModel(vm);
    return [self, vm] {
        // The view lets go of the model before the model is destroyed, and the item factory and
        // record go after both, as groups read them.
        self->set_viewModel(nullptr);
        vm->Destroy();
        s_items = nullptr;
        Current() = {};
        // Undoes the 1 set above, so a list opened later does not start from this picture's
        // category.
        F::FacilityListViewModel::_currentCategoryIndex = -1;
    };
}

} // namespace Screenshots
