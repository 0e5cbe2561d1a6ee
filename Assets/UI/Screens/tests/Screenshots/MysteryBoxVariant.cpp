/*
 * Stages two pictures over the sample catalogue and a new player's rules: the mystery box dialog
 * with its contents, and the opening of a box with three fixed rewards. Both put what their
 * factories need into one static state, build a view model from an argument struct, set up the
 * view with its factories and bind the two last. Each returns a function that unbinds the view and
 * then empties the state, the pictures and the texts. The state is shared, so one picture has to
 * be undone before the other is shown.
 */
#include "MysteryBoxVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"
#include "UI/Shell/Icons/IconSetter.h"

#include <cstdint>
#include <span>
#include <string>

namespace Screenshots {
namespace Open = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen;
namespace Box = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Common = Vorn::Tarnwick::UIIoC::Game::Common;
namespace M = Vorn::Tarnwick::Game::Model;

// What the static factories read while the dialog shows.
struct Shown {
    ferrox::Ref<M::Rules::PlayRules> rules;
    // Kept here because the rarity rows' view models are handed this same factory to make their
    // agents with.
    ferrox::Ref<Box::AgentItemViewModelFactory> agents;
    // The view side of the same nesting: a rarity row is set up with this factory and takes its
    // agent tiles from it.
    ferrox::Ref<Box::MysteryBoxAgentItemViewFactory> agentViews;
    // Filled for the dialog only; the opening makes no tiles through Spawned() and leaves it
    // empty.
    SpawnView spawn;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

// Makes a view from a prefab by the spawn function and gives null when there is none or it returns
// null, so callers test the result before Setup. The static_cast checks nothing: viewClass has to
// name the same class as View.
template <class View> ferrox::Ref<View> Spawned(const char* prefab, const char* viewClass) {
    System::Object* made = Current().spawn ? Current().spawn(prefab, viewClass) : nullptr;
    return ferrox::Ref<View>(static_cast<View*>(made));
}

// The sample catalogue and a new player's rules over it, kept in `shown`.
ferrox::Ref<Vorn::ClientKit::Reference::Reference> NewPlayerOnTheSample(Shown& shown) {
    using namespace Vorn;
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only points into xml, which therefore has to stay in scope throughout the parse.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // The game is assigned before the default state, so the rules already have their game when the
    // new player's state is made.
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's
    // Handed back so that the caller can look up boxes and agents in it and hold it for as long as
    // the view is bound.
    return reference;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleMysteryBox(Box::MysteryBoxDialogView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues(
        {{"en",
          {{{"Reference", "IDS_MBOX_AGENTS"}, "Agent box"},
           {{"Reference", "IDS_MBOX_AGENTS_DESC"}, "Recruits of every rarity"},
           {{"Reference", "IDS_MBOX_SALE"}, "Sale"}}}});
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    shown.spawn = std::move(spawn);
    // Sets shown.rules, which the arguments below and the factories' view models take, so it comes
    // before both.
    auto reference = NewPlayerOnTheSample(shown);

    shown.agents = Box::AgentItemViewModelFactory::Static(
        [](ferrox::Ref<Box::AgentRef> agent) -> ferrox::Ref<Box::IMysteryBoxAgentItemViewModel> {
            // The rules are read from Current() when an agent is made, not when the factory is, so
            // the state must stay filled while the dialog is bound.
            return Box::MysteryBoxAgentItemViewModel::New(Current().rules, nullptr,
                                                          std::move(agent), nullptr);
        });
    shown.agentViews = Box::MysteryBoxAgentItemViewFactory::Static(
        []() -> ferrox::Ref<Box::MysteryBoxAgentItemView> {
            auto tile = Spawned<Box::MysteryBoxAgentItemView>("MysteryBoxAgentItem",
                                                              "MysteryBoxAgentItemView");
            if (tile)
                tile->Setup(
                    ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>());
            return tile;
        });
    Box::MysteryBoxDialogViewModel::Args args;
    args.playInfo = shown.rules;
    args.playOrders = NewNoOrders();
    // The box is looked up in the same tables the rules were made over, so the dialog and the
    // rules share one set of reference objects.
    args.mysteryBox = reference->Get<Box::MysteryBoxRef>(S("mbox_agents"));
    args.commonItemFactory = Box::CommonItemViewModelFactory::Static(
        [](ferrox::Ref<Box::ItemRef> item,
           std::int32_t count) -> ferrox::Ref<Box::IMysteryBoxCommonItemViewModel> {
            return Box::MysteryBoxCommonItemViewModel::New(std::move(item), count);
        });
    args.agentItemFactory = shown.agents;
    args.agentRarityFactory = Box::AgentRarityViewModelFactory::Static(
        [](ferrox::Ref<Box::MysteryBoxRef> box, Box::Rarity rarity,
           std::int32_t chance) -> ferrox::Ref<Box::IMysteryBoxAgentRarityViewModel> {
            // Passes the shared agent factory on, so control runs from the dialog to a rarity and
            // from there to the agents in it.
            return Box::MysteryBoxAgentRarityViewModel::New(std::move(box), rarity, chance, nullptr,
                                                            Current().agents, Current().rules);
        });
    auto vm = Box::MysteryBoxDialogViewModel::New(args);

    ferrox::Ref<Box::MysteryBoxDialogView> self(&view);
    self->Setup(
        Box::MysteryBoxCommonItemViewFactory::Static(
            []() -> ferrox::Ref<Box::MysteryBoxCommonItemView> {
                // Common items get their pictures through a factory named for
                // "MysteryBoxCommonItems", while the agent tiles above use the default one.
                auto tile = Spawned<Box::MysteryBoxCommonItemView>("MysteryBoxCommonItem",
                                                                   "MysteryBoxCommonItemView");
                if (tile)
                    tile->Setup(
                        ShownPictureFactory<
                            ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>(
                            "MysteryBoxCommonItems"));
                return tile;
            }),
        Box::MysteryBoxAgentRarityViewFactory::Static(
            []() -> ferrox::Ref<Box::MysteryBoxAgentRarityView> {
                auto row = Spawned<Box::MysteryBoxAgentRarityView>("MysteryBoxAgentRarity",
                                                                   "MysteryBoxAgentRarityView");
                // A row that could not be made is returned as null without a Setup, as with the
                // two kinds of tile.
                if (row)
                    row->Setup(Current().agentViews);
                return row;
            }),
        nullptr);
    // Bound only after Setup has given the view its factories, since binding may already ask for
    // tiles and rows.
    self->set_viewModel(vm);
    // The reference is captured to keep the catalogue alive up to the undo. The view is unbound
    // first, because the factories read the rules from the state that is emptied here.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

std::function<void()> ShowSampleMysteryBoxOpening(Open::MysteryBoxOpenView& view) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_LVL_X"}, "LVL {0}"},
                                   {{"", "IDS_SPEED"}, "Speed"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_FREE"}, "Free"},
                                   {{"", "IDS_CROSS"}, "x"}}}});
    // Copies the whole state of the shared random generator before it is seeded. The fixed seed
    // makes what is drawn from it the same in each run, and the copy lets the undo function put
    // the old sequence back, so that other pictures are not affected.
    const ScriptRandom saved = GetScriptRandom();
    GetScriptRandom().Seed(2024);
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    auto reference = NewPlayerOnTheSample(shown);
    Open::MysteryBoxOpenViewModel::Args args;
    args.playInfo = shown.rules;
    args.orders = NewNoOrders();
    args.mysteryBox = reference->Get<Box::MysteryBoxRef>(S("mbox_agents"));
    args.allAgents = Box::AgentList::New();
    // Fills a list passed by reference, so the empty list has to be made first; the line above
    // does that.
    Common::MysteryBoxPurchase::FillAllAgents(args.mysteryBox.Get(), *args.allAgents);
    args.rewards = Box::AgentList::New();
    // The rewards are named outright and not drawn, in the order agent_0, agent_1, agent_2, so
    // they do not depend on the seed.
    for (const char* id : {"agent_0", "agent_1", "agent_2"})
        args.rewards->Add(reference->Get<Box::AgentRef>(S(id)));
    args.itemFactory = Open::MysteryBoxOpenItemViewModelFactory::Static(
        [](ferrox::Ref<Box::AgentList> all, ferrox::Ref<Box::AgentList> rewards,
           std::int32_t index) -> ferrox::Ref<Open::IMysteryBoxOpenItemViewModel> {
            // An item gets both lists and its index, and so can pick its own agent; the lists are
            // shared by reference with the other items.
            return Open::MysteryBoxOpenItemViewModel::New(Current().rules, std::move(all),
                                                          std::move(rewards), index);
        });
    args.fanfareItemFactory = Open::MysteryBoxFanfareItemViewModelFactory::Static(
        [](ferrox::Ref<Box::AgentRef> agent) -> ferrox::Ref<Open::IMysteryBoxFanfareItemViewModel> {
            return Open::MysteryBoxFanfareItemViewModel::New(Current().rules, std::move(agent),
                                                             nullptr);
        });
    // Closing does nothing here, but the view model still gets a delegate it can invoke.
    args.onClose = System::Action<>::Static([] {});
    auto vm = Open::MysteryBoxOpenViewModel::New(args);
    ferrox::Ref<Open::MysteryBoxOpenView> self(&view);
    namespace Asset = ::Vorn::Tarnwick::UIIoC::Game::Common::Asset;
    // The factories differ by the kind of picture they bind: character icons, a progress
    // indicator, a plain icon, and an agent's icon and background.
    self->Setup(ShownPictureFactory<Asset::IconSetterFactory>("Characters"),
                ShownPictureFactory<Asset::IProgressIndicator>(),
                ShownPictureFactory<Asset::Icon>("Dummy"),
                ShownPictureFactory<Asset::AgentIconBindingFactory>(),
                ShownPictureFactory<Asset::AgentBackgroundBindingFactory>());
    self->set_viewModel(vm);
    // The generator is restored only after the view model is gone, so nothing it draws up to then
    // can shift the restored sequence.
    return [self, vm, reference, saved] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        GetScriptRandom() = saved;
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
