// The mystery box dialog over a box of 60 agents in five rarities (12 each, the player owning
// every other one): opened as its state opens it, one state change of the rules (every tile's
// owned count read again, nothing changed), then closed. The baseline asks the rules the same
// questions alone: the rarities with their chances, the headline agents, the free boxes, the
// prices, each group's entries with their owned counts, and after the change the free boxes and
// the 60 owned counts again. The views of the state change are counted: a change that changes
// nothing makes none. The dialog's view is kept whole between openings, as its registration
// keeps it (KeptDialogView): a closed dialog's view stays inactive with its five groups and 60
// tiles in its table, still bound to the groups' view models (kept while the box is the same),
// so each later opening activates it, binds it to its new view model (taking its groups back
// where they are, refreshed) and lays out its table; only the first opening makes views
// (dialogs_reused: 1 per opening). The timed round holds all the player waits for in that frame:
// the activation as a new instance would come active, the binding, the layout, the change, and
// on closing the deactivation the appearance's close ends with, the unbinding and the view
// model's destruction.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "DialogsTestWorld.h"

#include "Scene/DelayedCallManager.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxKeptDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <string>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MysteryBoxBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Testing::RegisterDialogsTestClasses(image);
        },
        nullptr,
        // The mouse-event pass of each frame asks the cameras.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

namespace Common = Vorn::Tarnwick::UIIoC::Game::Common;
namespace Box = Common::MysteryBoxDialog;
namespace Ref = Vorn::Tarnwick::Game::Model::Reference;
using Common::Testing::World;
using Vorn::Tarnwick::Game::Model::Enums::Rarity;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;

constexpr int kPerRarity = 12;
const char* const kRarities[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

// Five rarities, 60 agents, the box over them with weights and display orders, and the
// player's agents (every other one of the box).
std::string BoxRecords() {
    std::string xml;
    for (const char* rarity : kRarities)
        xml += std::string(R"(<r refClass="AgentRarityRef" id="r_)") + rarity + R"(" rarity=")" +
               rarity + R"(" t1_cap="5"/>)";
    xml +=
        R"(<r refClass="MysteryBoxRef" id="box" type="MboxAgent" packageTag="pk" keysCount="1" keysCount3="3" keysCount10="10" price_HC="100" price_HC3="250" price_HC10="800" saleprice_HC="80" saleprice_HC3="200" saleprice_HC10="700" isOnSale="true" hasPack10="true"/>)";
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < kPerRarity; ++i) {
            const std::string id = "a" + std::to_string(r * kPerRarity + i);
            xml += R"(<r refClass="AgentRef" id=")" + id + R"(" rarity=")" + kRarities[r] +
                   R"(" icon="i)" + id + R"(" nameId="N)" + id +
                   R"(" rate_OFF="1" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>)";
            xml += R"(<r refClass="PackageItemRef" id="p)" + id + R"(" packageTag="pk" itemId=")" +
                   id + R"(" quantity="1" weight=")" + std::to_string(50 - 10 * r) +
                   R"(" displayOrder=")" + std::to_string(r * kPerRarity + i + 1) + R"("/>)";
        }
    return xml;
}

struct Boot : EngineApiTest {
    static void Once() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A localised label: the text component and its localisation beside it, as the prefabs hold them.
ferrox::Ref<VORN_MYSTERYBOX_LABEL> Label(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<VORN_MYSTERYBOX_LABEL>();
}

std::int64_t g_Groups = 0;
std::int64_t g_Tiles = 0;

ferrox::Ref<Box::MysteryBoxAgentItemView> MakeTile() {
    ++g_Tiles;
    GoRef root = OndraEngine::GameObject::New(S("MysteryBoxAgentItem").Get());
    auto tile = root->AddComponent<Box::MysteryBoxAgentItemView>();
    tile->NameLabel = Label(root, "Name");
    tile->LevelLabel = Child(root, "Level")->AddComponent<UILabel>();
    tile->StatusLabel = Child(root, "Status")->AddComponent<UILabel>();
    return tile;
}

ferrox::Ref<Box::MysteryBoxAgentRarityView> MakeGroup() {
    ++g_Groups;
    GoRef root = OndraEngine::GameObject::New(S("MysteryBoxAgentRarity").Get());
    auto group = root->AddComponent<Box::MysteryBoxAgentRarityView>();
    group->Label = Label(root, "Label");
    group->ItemsGrid = Child(root, "Grid")->AddComponent<UIWidgetGrid>();
    group->Setup(Box::MysteryBoxAgentItemViewFactory::Static(&MakeTile));
    return group;
}

using Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool;

// The dialog's pool, as its registration gives it to the view.
ferrox::Ref<RowPool> DialogPool(World& w) {
    return w.container->TryResolve<RowPool>(S("MysteryBoxDialogRows"));
}

ferrox::Ref<Box::KeptDialogView> KeptDialog(World& w) {
    return w.container->Resolve<Box::KeptDialogView>();
}

// An opening as the dialog's state runs it: the view kept from the last opening, activated as a
// new instance of the prefab would be (else made), then bound to a new view model; closing
// deactivates it as the appearance's closing does, destroys it as the appearance does (the view
// unbinds and goes to the keeper, its groups in place) and then the view model.
struct Dialog {
    explicit Dialog(World& w) {
        auto evt = ferrox::New<Common::EvtShowMysteryBox>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
        vm = Box::MysteryBoxDialogRegistration::MakeViewModel(w.container.Get(), evt, nullptr);
        view = KeptDialog(w)->Take();
        if (view) {
            root = view->get_gameObject();
            root->SetActive(true);
        } else {
            root = OndraEngine::GameObject::New(S("MysteryBoxDialog").Get());
            view = root->AddComponent<Box::MysteryBoxDialogView>();
            view->Buy1PriceLabel = Label(root, "Buy1Price");
            view->Buy3PriceLabel = Label(root, "Buy3Price");
            view->FreeButtonLabel = Label(root, "Free");
            view->TimerLabel = Label(root, "Timer");
            view->ItemsGrid = Child(root, "Items")->AddComponent<UIWidgetTable>();
        }
        view->Setup(nullptr, Box::MysteryBoxAgentRarityViewFactory::Static(&MakeGroup), nullptr);
        view->UsePool(DialogPool(w));
        view->UseKeeper(KeptDialog(w));
        view->set_viewModel(vm);
    }
    ~Dialog() {
        root->SetActive(false);
        Vorn::Tarnwick::UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(root.Get());
        vm->Destroy();
    }
    ferrox::Ref<Box::IMysteryBoxDialogViewModel> vm;
    GoRef root;
    ferrox::Ref<Box::MysteryBoxDialogView> view;
};

World& TheWorld() {
    Boot::Once();
    static World* world = [] {
        auto* w = new World(BoxRecords());
        Box::MysteryBoxRegistration().Register(w->container.Get());
        for (std::int32_t i = 0; i < 5 * kPerRarity; i += 2) {
            auto agent =
                w->reference->Get<Ref::Agents::AgentRef>(S(("a" + std::to_string(i)).c_str()));
            w->rules->AcquireItem(ferrox::Ref<Ref::Items::ItemRef>(agent), 1, {});
        }
        return w;
    }();
    return *world;
}

void Guarded(benchmark::State& state, void (*body)(benchmark::State&)) {
    try {
        body(state);
    } catch (const ferrox::ScriptException& failure) {
        ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
        const std::string text =
            (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
            (message ? ferrox::ToUtf8(message.Get()) : std::string());
        state.SkipWithError(text.c_str());
    }
}

void OpenSignalClose(benchmark::State& state) {
    World& w = TheWorld();
    std::int64_t changeGroups = 0;
    std::int64_t changeTiles = 0;
    const std::int64_t groupsBefore = g_Groups, tilesBefore = g_Tiles;
    const std::int32_t reusedBefore = DialogPool(w)->ReusedCount();
    const std::int32_t dialogsBefore = KeptDialog(w)->ReusedCount();
    for (auto _ : state) {
        {
            Dialog dialog(w);
            const std::int64_t groups = g_Groups, tiles = g_Tiles;
            w.rules->ThrowEvent(); // what an order ends with; nothing in the box's view changed
            changeGroups += g_Groups - groups;
            changeTiles += g_Tiles - tiles;
        }
        // The next frame, untimed: the player's frames drop the delayed calls of the destroyed
        // objects; without it they pile up and every later cancel walks them all, so each
        // round would cost more than the one before.
        state.PauseTiming();
        GetDelayedCallManager().Update(kRunFixedFrameRate | kRunDynamicFrameRate |
                                       kRunStartupFrame | kWaitForNextFrame);
        state.ResumeTiming();
    }
    const auto perOpening = [&](double count) { return count / state.iterations(); };
    state.counters["groups_made"] = perOpening(static_cast<double>(g_Groups - groupsBefore));
    state.counters["tiles_made"] = perOpening(static_cast<double>(g_Tiles - tilesBefore));
    state.counters["views_reused"] =
        perOpening(static_cast<double>(DialogPool(w)->ReusedCount() - reusedBefore));
    state.counters["dialogs_reused"] =
        perOpening(static_cast<double>(KeptDialog(w)->ReusedCount() - dialogsBefore));
    state.counters["views_made_by_the_change"] = static_cast<double>(changeGroups + changeTiles);
}

void BM_DialogOpenedOneStateChangeClosed(benchmark::State& state) {
    Guarded(state, &OpenSignalClose);
}
BENCHMARK(BM_DialogOpenedOneStateChangeClosed)->Unit(benchmark::kMicrosecond);

// What the dialog and its tiles ask of the rules, asked directly.
void RulesAlone(benchmark::State& state) {
    World& w = TheWorld();
    auto box = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
    Vorn::Tarnwick::Game::Model::Rules::PlayRules& rules = *w.rules;
    std::int64_t sum = 0;
    for (auto _ : state) {
        auto rarities = Box::RarityItemsOf(box.Get());
        auto best = Box::UpdateBestAgents(box.Get());
        sum += rules.GetFreeMboxCount() + Common::MysteryBoxPurchase::PriceOf(box.Get(), 1) +
               Common::MysteryBoxPurchase::PriceOf(box.Get(), 3) + best->Count();
        for (std::int32_t r = 0; r < rarities->get_Count(); ++r) {
            const Rarity rarity = rarities->get_Item(r)->rarity;
            for (const auto& entry : *box->itemsPackage) {
                auto* agent = dynamic_cast<Ref::Agents::AgentRef*>(entry->item.Get());
                if (agent && agent->rarity == rarity)
                    sum += rules.GetOwnedAgentCount(agent);
            }
        }
        sum += rules.GetFreeMboxCount();
        for (const auto& entry : *box->itemsPackage)
            if (auto* agent = dynamic_cast<Ref::Agents::AgentRef*>(entry->item.Get()))
                sum += rules.GetOwnedAgentCount(agent);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SameRulesQueriesAlone(benchmark::State& state) {
    Guarded(state, &RulesAlone);
}
BENCHMARK(BM_SameRulesQueriesAlone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
