/*
 * Sets up the agent screens for screenshot tests: play rules for a new player run over the sample
 * reference tables, a container is filled with quiet doubles, and a view model is bound to the
 * caller's view. The three Show functions share SampleAgentsWorld and the file-wide rules, root
 * and spawn function, so one screen can be up at a time. Each normally returns a closure that
 * unbinds the view, destroys the view model, clears that shared state and drops the texts, and it
 * has to run before the next screen is shown. With no agent to show, the dossier and the heal
 * dialog record a test failure and return an empty function, which must not be called.
 */
#include "AgentsScreenVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "DialogVariants.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "MainBarTestWorld.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Views/Mappers.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>

namespace Screenshots {
namespace Agents = Vorn::Tarnwick::UIIoC::Game::Agents;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;
namespace Prefabs = Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory;
using CRef = ferrox::Ref<Vorn::DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;

// Shared by the prefab factories, which carry no state of their own. It is empty until a Show
// function stores the caller's function here, and EndSampleAgentsWorld empties it again.
SpawnPrefab& Spawner() {
    static SpawnPrefab spawn;
    return spawn;
}

// The sample content's prefabs, each instance made under the parent asked for.
class SamplePrefabs final : public System::Object, public Prefabs::IPrefabFactory {
    FERROX_CLASS(SamplePrefabs, System::Object)
public:
    SamplePrefabs() = default;
    // Fails loudly with the prefab's name, since a screen that asks for the bare prefab would
    // otherwise get something that was never placed under a parent.
    GameObjectRef CreatePrefab(System::String* name) override {
        ferrox::Throw<System::ArgumentException>("Prefab '" + ferrox::ToUtf8(name) +
                                                 "' is made only as an instance here");
    }
    GameObjectRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        // An empty spawn function is treated like an unknown path: both give null and end in the
        // exception below, which names the prefab. Calling the empty function would throw a bare
        // std::bad_function_call instead.
        GameObjectRef made = Spawner() ? Spawner()(ferrox::ToUtf8(name).c_str()) : nullptr;
        if (!made)
            ferrox::Throw<System::ArgumentException>("Prefab '" + ferrox::ToUtf8(name) +
                                                     "' does not exist");
        // Without a parent the instance stays wherever the spawn function left it.
        if (parent)
            made->get_transform()->SetParent(parent, false);
        return made;
    }
    GameObjectRef InstantiatePrefab(OndraEngine::GameObject*, OndraEngine::Transform*) override {
        ferrox::RaiseNullReference();
    }
};

// A clock standing at noon of 1 March 2026.
class StillClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(StillClock, System::Object)
public:
    StillClock() = default;
    // Gives the same instant on every call, so a remaining time computed from it cannot shrink
    // between two frames of the picture.
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    // The callback is dropped without being invoked. HasValidUtcTime already answers true, so a
    // caller that checks it first has no reason to wait for a reply.
    ObjectRef RequestUtcTime(bool,
                             ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

// Kept at file level because the container's factories capture nothing and read these when they
// are resolved; the Show functions also read s_rules. SampleAgentsWorld overwrites both on each
// call.
ferrox::Ref<M::Rules::PlayRules> s_rules;
ferrox::Ref<OndraEngine::Transform> s_root;

// A new player on the sample catalogue and a container with what the agent screens' own
// registrations need: the rules, quiet orders and main bar, the sample prefabs under the
// view's parent.
// Three more agents for sale than the sample catalogue's three: a cheap common one, a rare one
// and a legendary one locked until player level 5, so the list fills two rows; each shows a
// portrait the sample draws (of its characters that are not agents).
const char* kMoreAgents =
    R"(<r refClass="AgentRef" id="agent_more_0" nameId="IDS_MORE_AGENT_0" icon="agent_pic_dorin_vaskel" factionId="faction_0" rarity="Common" cost_MON="50" tDelta_O="1:3" tDelta_D="1:2"/>
    <r refClass="AgentRef" id="agent_more_1" nameId="IDS_MORE_AGENT_1" icon="sorvane" factionId="faction_1" rarity="Rare" cost_MON="250" tDelta_O="1:8" tDelta_D="1:6"/>
    <r refClass="AgentRef" id="agent_more_2" nameId="IDS_MORE_AGENT_2" icon="boss_leader" factionId="faction_2" rarity="Legendary" cost_MON="900" unlockType="PlayerLevel" unlockValue="5" tDelta_O="1:12" tDelta_D="1:10"/>)";

// The sample catalogue with `agents` added to its agents' table.
std::string WithAgents(std::string xml, const std::string& agents) {
    const std::string end = "</records></agents>";
    // The closing tags are matched literally, so the new records land last in the agents' table.
    // If the sample's layout changes and the tags are not found, the XML comes back unchanged and
    // the extra agents are simply absent.
    const std::size_t at = xml.find(end);
    if (!agents.empty() && at != std::string::npos)
        xml.insert(at, agents);
    return xml;
}

// Replaces the shared rules and root, then returns a container whose factories hand them out. The
// extra agents have to be in the XML before it is parsed, and the rules need the parsed tables, so
// the steps run in that order. A null clock stands for the offline play time.
CRef SampleAgentsWorld(OndraEngine::Transform* parent, ObjectRef clock = nullptr,
                       const std::string& moreAgents = std::string()) {
    using namespace Vorn;
    const std::string xml = WithAgents(sample_content::ReferenceXmlText(), moreAgents);
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    if (!clock)
        clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    // The clock comes in as a plain object and is cast to its time interface; an object that does
    // not implement ITimeProvider would reach the rules as null.
    s_rules = M::Rules::PlayRules::New(nullptr, reference.Get(),
                                       dynamic_cast<ClientKit::Common::ITimeProvider*>(clock.Get()),
                                       nullptr);
    s_rules->AssignGame(game, nullptr);
    s_rules->AssignDefaultPlayState(); // a new player's
    s_root = ferrox::Ref<OndraEngine::Transform>(parent);

    CRef c = DI::Container::New();
    // Reads s_rules at the time of resolving, so a resolve after EndSampleAgentsWorld would give
    // null.
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
    c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) { return NewNoOrders(); });
    c->Register<Prefabs::IPrefabFactory>(
        [](CRef) -> ObjectRef { return ferrox::New<SamplePrefabs>(); });
    // Registered under a name, so a screen has to ask for the transform by kUI2D to get the view's
    // parent.
    c->Register<OndraEngine::Transform>(ferrox::NewString(Tarnwick::UIIoC::Game::Common::kUI2D),
                                        [](CRef) { return s_root; });
    // The main bar is not part of these pictures; this command and the next accept their arguments
    // and do nothing.
    c->Register<Tarnwick::UIIoC::Game::Common::SetMainbarTitle>([](CRef) {
        return Tarnwick::UIIoC::Game::Common::SetMainbarTitle::Static([](ferrox::StringRef) {});
    });
    c->Register<Tarnwick::UIIoC::Game::Common::SetMainBarVisibility>([](CRef) {
        return Tarnwick::UIIoC::Game::Common::SetMainBarVisibility::Static([](bool, bool) {});
    });
    // The portraits, backgrounds and gear pictures, as content delivery gives them.
    RegisterSamplePictures(*c);
    return c;
}

// Run this after the view model is destroyed, as the rules it was built on are released here. The
// localized texts are not touched; the closures drop those separately.
void EndSampleAgentsWorld() {
    s_rules = nullptr;
    s_root = nullptr;
    Spawner() = nullptr;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Tells the runtime about the interface the C++ class already inherits; the two have to be kept in
// step.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::SamplePrefabs) {
    builder.AddInterface(ferrox::ClassOf<Prefabs::IPrefabFactory>());
}

FERROX_DESCRIBE(TARNWICK_TEST_UNIT::StillClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

// A runtime class added to this file needs a line here as well as its FERROX_DESCRIBE.
void RegisterAgentsScreenVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<SamplePrefabs>(image, "ScreenshotTests");
    ferrox::RegisterClass<StillClock>(image, "ScreenshotTests");
}

std::function<void()> ShowSampleAgentsScreen(Agents::AgentsScreenView& view, SpawnPrefab spawn) {
    using namespace TARNWICK_TEST_UNIT;
    // The IDS_MORE_AGENT ids are the nameId values in kMoreAgents, so adding an agent there calls
    // for a name here.
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_SPEED"}, "Speed"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_LVL_X_SLASH_Y"}, "LVL {0}/{1}"},
                                   {{"Reference", "IDS_MORE_AGENT_0"}, "Ada Vell"},
                                   {{"Reference", "IDS_MORE_AGENT_1"}, "Bram Osk"},
                                   {{"Reference", "IDS_MORE_AGENT_2"}, "Cyra Lune"}}}});
    // Stored before anything is resolved, because CreateInstance throws while the spawn function
    // is empty.
    Spawner() = std::move(spawn);
    CRef c = SampleAgentsWorld(view.get_transform()->get_parent().Get(), nullptr, kMoreAgents);
    Agents::AgentsScreenRegistrationSteps::Register(c);
    ferrox::Ref<Agents::AgentsScreenView> self(&view);
    auto vm = c->Resolve<Agents::AgentsScreenViewModelFactory>()->Invoke();
    // The view gets its factory before the view model, so that binding finds it in place.
    self->Setup(c->Resolve<Agents::AgentAssignViewFactory>(), nullptr, nullptr);
    self->set_viewModel(vm);
    // The captures keep the view, the view model and the container alive until the picture is
    // taken. The view lets go of the model before it is destroyed, and the shared rules go after
    // that.
    return [self, vm, c] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndSampleAgentsWorld();
        Vorn::Localization::Strings::Destroy();
    };
}

std::function<void()> ShowSampleDossier(Agents::AgentsDossierView& view, SpawnPrefab spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    namespace Mappers = Tarnwick::UIIoC::Game::Common::Mappers;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_SPEED"}, "Speed"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_LVL_X_SLASH_Y"}, "LVL {0}/{1}"}}}});
    Spawner() = std::move(spawn);
    CRef c = SampleAgentsWorld(view.get_transform()->get_parent().Get());
    ferrox::New<Agents::AgentsDossierRegistration>()->Register(c.Get());
    // The first agent in the list is the one shown, so a missing or empty list has to be caught
    // before get_Item(0).
    auto agents = s_rules->GetAgents();
    if (!agents || agents->get_Count() == 0) {
        ADD_FAILURE() << "a new player has no agent";
        EndSampleAgentsWorld();
        return {};
    }
    Agents::DossierActions actions;
    // One do-nothing action serves all four buttons; the picture presses none of them.
    actions.close = actions.assign = actions.showHealAgent = actions.showHelp =
        System::Action<>::Static([] {});
    auto vm = Agents::AgentsDossierViewModel::New(
        s_rules, NewNoOrders(), agents->get_Item(0)->agentRef, Agents::AgentMode::GetDefaultMode(),
        actions,
        Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
            [](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
               ferrox::Ref<System::Action<>>, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {}),
        c->Resolve<Agents::DossierGearFactory>(),
        ferrox::New<Tarnwick::UIIoC::Game::MainBar::Testing::PrefsDouble>());
    vm->Setup(nullptr);
    ferrox::Ref<Agents::AgentsDossierView> self(&view);
    namespace Asset = Tarnwick::UIIoC::Game::Common::Asset;
    // The factories come from the container, while rarity colours use the game's own mapping
    // function, so the picture shows the real colours.
    self->Setup(c->Resolve<Asset::CharactersIconBindingWithShiftingFactory>(),
                c->Resolve<Asset::AgentBackgroundBindingFactory>(),
                c->Resolve<Agents::DossierGearViewFactory>(),
                Mappers::RarityToColor::Static(&Mappers::RarityColor));
    self->set_viewModel(vm);
    return [self, vm, c] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndSampleAgentsWorld();
        Vorn::Localization::Strings::Destroy();
    };
}

// Takes no spawn function, so a prefab request from this dialog would end in CreateInstance's
// exception.
std::function<void()> ShowSampleHealDialog(Agents::HealAgentView& view) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues(
        {{"en", {{{"", "IDS_X_IS_RECOVERING"}, "Your agent {0} is recovering"}}}});
    // The rules get the still clock, so the injury below and later readings of the countdown share
    // one instant.
    CRef c = SampleAgentsWorld(view.get_transform()->get_parent().Get(), ferrox::New<StillClock>());
    auto agents = s_rules->GetAgents();
    if (!agents || agents->get_Count() == 0) {
        ADD_FAILURE() << "a new player has no agent";
        EndSampleAgentsWorld();
        return {};
    }
    // The agent is injured before the view model is made, so the model finds it already
    // recovering.
    s_rules->IncapacitateAgent(agents->get_Item(0));
    auto vm = Agents::HealAgentViewModel::New(
        s_rules, NewNoOrders(), agents->get_Item(0)->agentRef, System::Action<>::Static([] {}),
        System::Action<>::Static([] {}),
        Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
            [](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
               ferrox::Ref<System::Action<>>, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {}),
        false);
    ferrox::Ref<Agents::HealAgentView> self(&view);
    self->set_viewModel(vm);
    return [self, vm, c] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndSampleAgentsWorld();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
