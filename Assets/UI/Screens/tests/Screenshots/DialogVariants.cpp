/*
 * Connects the bundle dialog, the profile, the agent level-up notification and the agent picker to
 * working view models, so that they show a sample player's data. Each Show function builds a world
 * (a reference parsed from XML and play rules over it), makes the view model, gives the view its
 * factories through Setup and sets the view model last. Factories made with Static cannot capture,
 * so they reach the rules and the prefab spawner through static variables. Those variables, the
 * text catalogue and the shown pictures are shared state, so one variant has to be undone before
 * the next is shown. The returned function does that: it unbinds the view, destroys the view model
 * and then clears what that variant had set.
 */
#include "DialogVariants.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn;
// Not the build information's ::Tarnwick, which the batch's other files bring in.
namespace Tarnwick = Vorn::Tarnwick;

namespace M = Vorn::Tarnwick::Game::Model;
namespace Asset = Vorn::Tarnwick::UIIoC::Game::Common::Asset;

// One rarity whose first training level caps agents at level 3; levels cost 100 XP each. The
// agent wears the sample's portrait of that name (the sample draws no agent backgrounds).
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="3" t2_cap="5" t3_cap="7" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentLevelRef" id="l3" xpLevel="3" xp="100"/>
    <r refClass="AgentRef" id="mara" nameId="Mara Quell" icon="agent_mara" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>)";

// The rules over the records with a new player holding one agent at level 2 with 150 XP.
struct LevelUpWorld {
    // The world owns the reference, the rules and the notification together, so whoever holds the
    // world keeps all that the level-up view model is built from.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<ClientKit::Notifications::NotificationDigest> digest;
    ferrox::Ref<System::Object> notification;

    LevelUpWorld() {
        // The bare records are wrapped in a root, a table and a records element before parsing,
        // and the parser takes the text as raw bytes.
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto game = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(game, reference.Get(), clock.Get(), nullptr);
        auto state = M::State::PlayState::New();
        state->playerLevel = 1;
        // The state is put together by hand here, so its five miners are created one by one. They
        // and the donation time below take the clock's current time, so the player starts with no
        // time elapsed since any of them.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is complete before the rules receive it. SampleWorld differs here: it passes
        // no state at all.
        rules->AssignGame(game, state);

        // One training level of 1 puts the agent under the t1_cap of 3, so level 2 is not yet its
        // highest. With levels at 100 XP each, 150 XP lies between the 100 needed for level 2 and
        // the 200 needed for level 3.
        auto agent = ferrox::New<M::State::Agents::AgentState>();
        agent->agentRef = reference->Get<M::Reference::Agents::AgentRef>(S("mara"));
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(1);
        agent->xpLevel = 2;
        agent->xp = 150;
        agent->miner = M::State::Miner::New();
        rules->RegisterAgent(agent);

        // Refers to the agent by its passport, so it has to be the agent registered above, and the
        // new level repeats that agent's xpLevel of 2. The stats are given as an old value and a
        // rise: defense goes from 12 to 15, offense from 20 to 24.
        auto levelUp = ferrox::New<M::State::Notifications::AgentLevelUpNotification>();
        levelUp->agentId = agent->passport;
        levelUp->newAgentLevel = 2;
        levelUp->defenseOld = 12;
        levelUp->defenseDelta = 3;
        levelUp->offenseOld = 20;
        levelUp->offenseDelta = 4;
        auto wrapper = Vorn::Tarnwick::Notifications::PlayRulesNotification::New(nullptr, nullptr,
                                                                                 rules, true);
        wrapper->notification = levelUp;
        // The same wrapper goes into the digest and into the notification field, and
        // ShowAgentLevelUp passes both on: the view model gets the digest and the entry of it that
        // it is to show.
        digest = ClientKit::Notifications::NotificationDigest::New();
        digest->Append(wrapper);
        notification = wrapper;
    }
};

// Orders that do nothing: the pictures press no button.
class NoOrders final : public System::Object, public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(NoOrders, System::Object)
public:
    NoOrders() = default;
};

// The rules over the sample catalogue with a new player of its default game.
struct SampleWorld {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;

    // Leaves the rules with a game but hands them no play state. A variant that needs the player's
    // state therefore checks GetPlayState and calls AssignDefaultPlayState itself, as the profile
    // and the picker do.
    SampleWorld() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        // The game's id comes from the manifest's default configuration name, so the sample
        // reference needs a GameRef record under that name.
        auto game = reference->Get<M::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        // Created without a game; the AssignGame call that follows supplies it.
        rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
    }
};

// Holds the prefab spawner where factories without captures can reach it. ShowSampleBundle and
// ShowSampleProfile fill it before the view can ask for a row, and their undo functions empty it,
// which also releases whatever the spawner captured.
SpawnView& Spawner() {
    static SpawnView spawn;
    return spawn;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Declares IPlayOrders to the runtime for NoOrders, whose members come from NullPlayOrdersMembers.
// This is what lets an instance stand where a view model expects the player's orders.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::NoOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Puts NoOrders into the caller's image; it is the one class described to the runtime here, and
// the Show functions create it through ferrox::New.
void RegisterDialogVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<NoOrders>(image, "ScreenshotTests");
}

// NoOrders sits in an unnamed namespace, so other sources cannot name it. This hands them an
// instance as a plain System::Object.
ferrox::Ref<System::Object> NewNoOrders() {
    using namespace TARNWICK_TEST_UNIT;
    return ferrox::New<NoOrders>();
}

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Box = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog;

// The rules the offer panel's static factories read while it shows.
ferrox::Ref<M::Rules::PlayRules>& OfferRules() {
    // Kept apart from the s_rules variables because those are local to their Show functions, out
    // of reach of the factories made in ShowOfferPanel.
    static ferrox::Ref<M::Rules::PlayRules> rules;
    return rules;
}

// The dialog's offer panel over the same bundle, its entries the mystery box tiles made from
// their sample prefabs; the dialog's view model destroys the panel with itself.
void ShowOfferPanel(Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleDialogView& view,
                    Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleDialogViewModel& vm,
                    ferrox::Ref<M::Reference::Items::StoreItemRef> bundle) {
    namespace Bundle = Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog;
    // Records the failure without stopping the test: ShowSampleBundle goes on to bind the dialog
    // and still returns its undo function, so the shared state gets cleared.
    if (!view.BundleView) {
        ADD_FAILURE() << "the dialog has no offer panel";
        return;
    }
    // The panel's view factories are in place before ShowOffer gives the dialog an offer, so its
    // entries can be made as soon as the offer is shown.
    view.BundleView->Setup(
        Bundle::BundleAgentItemViewFactory::Static(
            []() -> ferrox::Ref<Bundle::BundleAgentItemView> {
                // The cast is unchecked, so the class name given to the spawner has to match the
                // type cast to. A null from the spawner passes through the cast and is caught by
                // the test below, and the entry is then returned as null.
                ferrox::Ref<Bundle::BundleAgentItemView> entry(
                    static_cast<Bundle::BundleAgentItemView*>(
                        Spawner()("BundleAgentItem", "BundleAgentItemView")));
                if (entry && entry->AgentView)
                    entry->AgentView->Setup(ShownPictureFactory<Asset::AgentIconBindingFactory>());
                return entry;
            }),
        Bundle::BundleCommonItemViewFactory::Static(
            []() -> ferrox::Ref<Bundle::BundleCommonItemView> {
                ferrox::Ref<Bundle::BundleCommonItemView> entry(
                    static_cast<Bundle::BundleCommonItemView*>(
                        Spawner()("BundleCommonItem", "BundleCommonItemView")));
                if (entry && entry->ItemView)
                    entry->ItemView->Setup(ShownPictureFactory<Asset::AgentIconBindingFactory>(
                        "MysteryBoxCommonItems"));
                return entry;
            }));
    // The offer's entries reuse the mystery box view models, each wrapped in a bundle one. The
    // agent factory ignores the count it is given, while the common item factory passes it on.
    auto agents = Bundle::BundleAgentItemViewModelFactory::Static(
        [](ferrox::Ref<M::Reference::Agents::AgentRef> agent,
           std::int32_t) -> ferrox::Ref<Bundle::IBundleAgentItemViewModel> {
            return Bundle::BundleAgentItemViewModel::New(Box::MysteryBoxAgentItemViewModel::New(
                OfferRules(), nullptr, std::move(agent), nullptr));
        });
    auto items = Bundle::BundleCommonItemViewModelFactory::Static(
        [](ferrox::Ref<M::Reference::Items::ItemRef> item,
           std::int32_t count) -> ferrox::Ref<Bundle::IBundleCommonItemViewModel> {
            return Bundle::BundleCommonItemViewModel::New(
                Box::MysteryBoxCommonItemViewModel::New(std::move(item), count));
        });
    // OfferRules has to be set before this point: it is read here at once and again by the agent
    // factory whenever an entry is made.
    vm.ShowOffer(Bundle::BundleViewModel::New(OfferRules(), ferrox::New<NoOrders>(), agents, items,
                                              nullptr, std::move(bundle), nullptr));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()>
ShowSampleBundle(Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleDialogView& view,
                 SpawnView spawn, bool offer) {
    using namespace TARNWICK_TEST_UNIT;
    namespace Bundle = Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog;
    using namespace Vorn;
    // Installed before the world and the view models exist, so the texts can be found from the
    // first lookup on. The undo function's Strings::Destroy takes the catalogue down again.
    InstallScreenshotCatalogues({{"en",
                                  // The catalogue's own texts are read in its context.
                                  {{{"Reference", "IDS_BUNDLE_SAMPLE"}, "Field kit"},
                                   {{"Reference", "IDS_BUNDLE_SAMPLE_DESC"},
                                    "An agent, gear and supplies for the first missions"},
                                   {{"Reference", "IDS_FIELD_RADIO"}, "Field radio"},
                                   {{"Reference", "IDS_FIELD_RADIO_DESC"}, "Listens in"},
                                   {{"", "IDS_ADDITIONAL_CONTENT"}, "and {0} more"},
                                   {{"", "IDS_FREE_MYSTERY_BOX"}, "Free box"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_SPEED"}, "Speed"}}}});
    // Moved into the static holder first, as the view factories below call it from lambdas that
    // capture nothing.
    Spawner() = std::move(spawn);
    StartShownPictures(); // the tiles' portraits and item pictures
    // Shared ownership lets the returned function hold the world: std::function needs copyable
    // captures, and its copies then share one world. The undo call does not release it; it goes
    // when the last copy of that function is destroyed.
    auto world = std::make_shared<SampleWorld>();
    // The delegates are static (no captures): the rules they read stay here while shown.
    static ferrox::Ref<M::Rules::PlayRules> s_rules;
    // Assigned apart from the declaration because a static's initialiser runs once only; a second
    // show would otherwise keep the value left by the first undo, which is null.
    s_rules = world->rules;
    OfferRules() = world->rules;
    // Reads s_rules when an item is made, not when the factory is, so the rules have to stay set
    // for as long as the dialog is bound.
    auto contentViewModels = Bundle::BundleContentItemViewModelFactory::Static(
        [](ferrox::Ref<M::Reference::Items::ItemRef> item,
           std::int32_t count) -> ferrox::Ref<Bundle::IBundleContentItemViewModel> {
            return Bundle::BundleContentItemViewModel::New(s_rules, std::move(item), count);
        });
    // Needs no shared state: a stat row is built entirely from the icon, name and amount it is
    // handed.
    auto statViewModels = Bundle::BundleItemStatViewModelFactory::Static(
        [](ferrox::StringRef icon, ferrox::StringRef name,
           std::int32_t amount) -> ferrox::Ref<Bundle::IBundleItemStatViewModel> {
            return Bundle::BundleItemStatViewModel::New(std::move(icon), std::move(name), amount);
        });
    // Each content row gets its picture factories right after it is spawned, before the dialog
    // receives it. The null test skips this when the spawner returned nothing.
    auto contentViews = Bundle::BundleContentItemViewFactory::Static(
        []() -> ferrox::Ref<Bundle::BundleContentItemView> {
            ferrox::Ref<Bundle::BundleContentItemView> item(
                static_cast<Bundle::BundleContentItemView*>(
                    Spawner()(Bundle::kBundleContentItemPrefab, "BundleContentItemView")));
            if (item)
                item->Setup(ShownPictureFactory<Asset::AgentIconBindingFactory>(),
                            ShownPictureFactory<Asset::TextureBindingFactory>(), nullptr);
            return item;
        });
    auto statViews =
        Bundle::BundleItemStatViewFactory::Static([]() -> ferrox::Ref<Bundle::BundleItemStatView> {
            return ferrox::Ref<Bundle::BundleItemStatView>(static_cast<Bundle::BundleItemStatView*>(
                Spawner()(Bundle::kBundleItemStatPrefab, "BundleItemStatView")));
        });
    // The dialog and the offer panel look up the same record, store_bundle_sample, so both show
    // one bundle.
    auto vm = Bundle::BundleDialogViewModel::New(
        world->rules, ferrox::New<NoOrders>(),
        world->reference->Get<M::Reference::Items::StoreItemRef>(S("store_bundle_sample")),
        contentViewModels, statViewModels, nullptr, nullptr);
    ferrox::Ref<Bundle::BundleDialogView> self(&view);
    // Setup comes before set_viewModel because the view makes its rows with these factories once
    // it has a view model to show.
    self->Setup(contentViews, statViews);
    // The offer is put on the view model before the view is bound to it, so the binding finds the
    // panel's content already there.
    if (offer)
        ShowOfferPanel(
            *self, *vm,
            world->reference->Get<M::Reference::Items::StoreItemRef>(S("store_bundle_sample")));
    self->set_viewModel(vm);
    // The order matters: the view lets go of the view model first, then the view model is
    // destroyed, and the static rules and spawner are cleared last, so a factory called during
    // either step still finds them. The captured references keep the view and its view model alive
    // until then.
    return [self, vm, world] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        s_rules = nullptr;
        OfferRules() = nullptr;
        Spawner() = nullptr;
        EndShownPictures();
        Localization::Strings::Destroy();
    };
}

// Installs no text catalogue and starts no shown pictures, which is why its undo function has
// neither to take down.
std::function<void()>
ShowSampleProfile(Vorn::Tarnwick::UIIoC::Game::APDistribution::DistributionView& view,
                  SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AP = Vorn::Tarnwick::UIIoC::Game::APDistribution;
    namespace Mappers = Vorn::Tarnwick::UIIoC::Game::Common::Mappers;
    using M::Enums::CoreStat;
    Spawner() = std::move(spawn);
    auto world = std::make_shared<SampleWorld>();
    // SampleWorld passes no play state to AssignGame, so the default one is assigned if the rules
    // have none; the profile's view models are built over that state.
    if (!world->rules->GetPlayState())
        world->rules->AssignDefaultPlayState();
    // The delegates are static (no captures): the rules they read stay here while shown.
    static ferrox::Ref<M::Rules::PlayRules> s_rules;
    s_rules = world->rules;
    // The stat's name mapper returns the fixed text STAT for every stat, and the delegate that
    // would open the stat effects does nothing, so the rows need no catalogue and no further
    // screen.
    auto rows = AP::StatViewModelFactory::Static([](CoreStat stat) {
        return AP::StatRef(AP::NewStatViewModel(
            s_rules, ferrox::New<NoOrders>(),
            Vorn::Tarnwick::UIIoC::Game::StatEffects::ShowStatEffects::Static([](CoreStat) {}),
            Mappers::CoreStatMapper::Static([](CoreStat) { return S("STAT"); }), stat));
    });
    // The view model receives factories for its parts instead of finished parts. The lambdas, the
    // nested ones included, can use s_rules without capturing it because it is a static variable.
    auto vm = AP::DistributionViewModel::New(
        s_rules, nullptr, AP::TopInventoryViewModelFactory::Static([] {
            return ferrox::Ref<AP::ITopInventoryViewModel>(AP::TopInventoryViewModel::New(
                s_rules, AP::GearItemViewModelFactory::Static([](AP::ProfileGearRef gear) {
                    return AP::GearSlotRef(AP::GearItemViewModel::New(s_rules, gear, nullptr));
                }),
                AP::AgentItemViewModelFactory::Static(
                    [](AP::ProfileAgentRef agent, std::int32_t level) {
                        return AP::AgentSlotRef(AP::AgentItemViewModel::New(agent, level));
                    })));
        }),
        AP::RechargersViewModelFactory::Static([] {
            return ferrox::Ref<AP::IRechargersViewModel>(
                AP::RechargersViewModel::New(s_rules, ferrox::New<NoOrders>()));
        }),
        AP::GeneralPlayerInfoViewModelFactory::Static([] {
            return ferrox::Ref<AP::IGeneralPlayerInfoViewModel>(
                AP::GeneralPlayerInfoViewModel::New(s_rules, ferrox::New<NoOrders>(), nullptr,
                                                    nullptr, System::Action<>::Static([] {})));
        }),
        AP::StatisticViewModelFactory::Static([] {
            return ferrox::Ref<AP::IStatisticViewModel>(AP::StatisticViewModel::New(s_rules));
        }),
        rows);
    ferrox::Ref<AP::DistributionView> self(&view);
    // Each part of the profile is spawned from its own prefab, and the name pairs have to match
    // the casts: the second string names the component class that the result is cast to.
    self->Setup(
        AP::GeneralPlayerInfoFactory::Static([] {
            return ferrox::Ref<AP::GeneralPlayerInfoView>(static_cast<AP::GeneralPlayerInfoView*>(
                Spawner()("GeneralPlayerInfoItem", "GeneralPlayerInfoView")));
        }),
        AP::StatViewFactory::Static([] {
            return ferrox::Ref<AP::StatView>(
                static_cast<AP::StatView*>(Spawner()("StatItem", "StatView")));
        }),
        AP::StatisticViewFactory::Static([] {
            return ferrox::Ref<AP::StatisticView>(
                static_cast<AP::StatisticView*>(Spawner()("StatisticItem", "StatisticView")));
        }),
        AP::TopInventoryViewFactory::Static([] {
            ferrox::Ref<AP::TopInventoryView> top(static_cast<AP::TopInventoryView*>(
                Spawner()("TopInventoryItem", "TopInventoryView")));
            // The top inventory makes further views of its own, so it gets a factory here before
            // it is handed over. Its agent slots do not go through the spawner: the prefab passed
            // in is cloned under the given parent.
            if (top)
                top->Setup(nullptr,
                           AP::AgentItemViewFactory::Static(
                               [](ferrox::Ref<OndraEngine::GameObject> parent,
                                  ferrox::Ref<OndraEngine::GameObject> prefab) {
                                   auto made = NGUITools::AddChild(parent.Get(), prefab.Get());
                                   // Gives null when no child could be made, so the component is
                                   // looked up only on an object that exists.
                                   return made ? made->GetComponent<AP::AgentItemView>() : nullptr;
                               }));
            return top;
        }),
        AP::RechargersViewFactory::Static([] {
            return ferrox::Ref<AP::RechargersView>(
                static_cast<AP::RechargersView*>(Spawner()("RechargersItem", "RechargersView")));
        }));
    self->set_viewModel(vm);
    // Unbinds and destroys before clearing the statics, as the factories read s_rules and the
    // spawner for as long as the view is bound.
    return [self, vm, world] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        s_rules = nullptr;
        OfferRules() = nullptr;
        Spawner() = nullptr;
    };
}

// Needs neither the spawner nor static rules: the view takes two picture factories and makes no
// rows from prefabs, so the undo function has only the pictures and the texts to take down.
std::function<void()> ShowAgentLevelUp(
    Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::AgentLvlUpNotificationView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace LvlUp = Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_LEVELED_UP"}, "{0} LEVELED UP"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_SPEED"}, "Speed"},
                                   {{"", "IDS_MAXIMUM_LEVEL_REACHED"}, "Maximum level"},
                                   {{"", "IDS_NEXT_LEVEL_IN_X_XP"}, "Next level in {0} XP"}}}});
    auto world = std::make_shared<LevelUpWorld>();
    // The notification passed here is the very wrapper that the digest holds, and the rules are
    // those the agent was registered with, so the passport in the notification leads to that
    // agent.
    auto vm = LvlUp::AgentLvlUpNotificationViewModel::New(world->rules, world->digest,
                                                          world->notification, nullptr);
    ferrox::Ref<LvlUp::AgentLvlUpNotificationView> self(&view);
    // Started before the picture factories are made and the view is bound, and matched by
    // EndShownPictures in the undo function.
    StartShownPictures(); // the agent's photo and its background
    self->Setup(ShownPictureFactory<Asset::AgentIconBindingFactory>(),
                ShownPictureFactory<Asset::AgentBackgroundBindingFactory>());
    self->set_viewModel(vm);
    return [self, vm, world] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndShownPictures();
        Localization::Strings::Destroy();
    };
}

// Uses Bind where the bundle and the profile use Static: the rules are the delegate's target and
// reach the lambda as its first argument, so no static variable has to be set or cleared.
std::function<void()>
ShowSamplePicker(Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentPickerView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace Picker = Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker;
    // The sample agents' names are the catalogue's texts of their keys.
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_LVL_X"}, "Lvl {0}"},
                                   {{"Reference", "IDS_MARA"}, "Mara"},
                                   {{"Reference", "IDS_VOSS"}, "Voss"},
                                   {{"Reference", "IDS_ILYA"}, "Ilya"},
                                   {{"Reference", "IDS_BRANDT"}, "Brandt"},
                                   {{"Reference", "IDS_NOOR"}, "Noor"},
                                   {{"Reference", "IDS_CASTELL"}, "Castell"}}}});
    auto world = std::make_shared<SampleWorld>();
    // The picker lists the agents of the player's state, so the default state has to be assigned
    // before the query can run.
    if (!world->rules->GetPlayState())
        world->rules->AssignDefaultPlayState();
    // Every agent the player holds, as the player's own picker command offers them.
    auto query = Picker::QueryAgentsDelegate::Bind(
        world->rules, [](M::Rules::PlayRules* from) -> ferrox::Ref<Picker::AgentStateList> {
            // Copies the agents into a fresh list on each call, so the picker does not work on the
            // list GetAgents returned. If the rules return no agents at all, the result is an
            // empty list and not null.
            ferrox::Ref<Picker::AgentStateList> offered = Picker::AgentStateList::New();
            if (auto agents = from->GetAgents())
                for (std::int32_t i = 0; i < agents->Count(); ++i)
                    offered->Add((*agents)[i]);
            return offered;
        });
    // Bound to the same rules as the query, so an entry is made over the rules that offered its
    // agent.
    auto entries = Picker::AgentViewModelFactory::Bind(
        world->rules,
        [](M::Rules::PlayRules* from,
           Picker::AgentStateRef agent) -> ferrox::Ref<Picker::IAgentViewModel> {
            return Picker::AgentViewModel::New(ferrox::Ref<System::Object>(from), std::move(agent),
                                               nullptr);
        });
    auto vm = Picker::AgentPickerViewModel::New(world->rules, query, entries, nullptr, nullptr);
    ferrox::Ref<Picker::AgentPickerView> self(&view);
    StartShownPictures(); // the agents' portraits
    self->Setup(ShownPictureFactory<Asset::TextureBindingFactory>());
    // Set last, when the query, the entry factory and the portraits' factory are all in place for
    // the entries it brings up.
    self->set_viewModel(vm);
    // The view is unbound before the pictures and the texts go, so it no longer shows anything
    // that depends on them. The captured world keeps the rules alive for the two bound delegates.
    return [self, vm, world] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndShownPictures();
        Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
