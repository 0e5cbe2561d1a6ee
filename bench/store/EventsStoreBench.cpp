// The events store over the real rules with 20 visible offers. One simulated minute: the store
// opens (view model, view and one entry view per offer), the clock moves a second at a time and
// each second raises the rules' state change, as the game's timer does, so the store reads the
// offers again; then it closes. The baseline calls the rules' offer query as often (the first
// read and 60 re-reads). Each run counts the orders sent after the first read (saving the
// offers' start times): there must be none. Opening each tab (events, mystery boxes, the bank's
// six packs, the special store's four items) is set against making its entries alone, without
// any view. Each list keeps the rows it takes out in a pool, as the store's registrations give
// it one, so every opening after a run's first takes its rows from there (counted: rows_reused).
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Player/ResourceManager.h"
#include "Scene/DelayedCallManager.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Screens/Store/EventsStore/BundleStoreItems.h"
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// Measures how long the store's tabs take to open, and sets each against a run that makes the same
// entries without views. The engine is booted once per process, and each benchmark then builds its
// own store world from reference records written as XML. Small owner types open a tab in their
// constructor and close it in their destructor, so the scope of such an object decides what is
// timed. A row pool owned by the store world outlives the openings and carries rows from one to
// the next. Script exceptions end a single benchmark with a message, not the process.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "EventsStoreBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
        },
        nullptr,
        // The mouse-event pass of each frame asks the cameras.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

// The next frame's upkeep, untimed, as the player's frame does it: the delayed calls of the
// objects a round destroyed are dropped (without it they pile up, every later cancel walks them
// all and each round costs more than the one before), and the frame ends at the script run
// time's safe point, where a wanted cycle collection frees what a closed tab left in cycles (its
// rows' view models and their bindings hold each other). Without either the process grows for
// as long as the benchmark runs.
void NextFrame(benchmark::State& state) {
    // Expects the timer to be running and leaves it running, so the loops resume timing before
    // they call this.
    state.PauseTiming();
    GetDelayedCallManager().Update(kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame |
                                   kWaitForNextFrame);
    ferrox::RunSafePoint();
    state.ResumeTiming();
}

namespace St = Vorn::Tarnwick::UIIoC::Game::Store;
namespace MB = St::MysteryBoxStore;
using St::Testing::Seen;
using St::Testing::World;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;
using Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool;

constexpr int kOffers = 20;
// With the first read this makes 61 reads of the offers per round, in the store's run and in its
// baseline alike.
constexpr int kSeconds = 60;

// Derives from the test fixture to reach its suite setup from outside a test. TestBody is there to
// make the class concrete, although no object of it is created here.
struct Boot : EngineApiTest {
    static void Once() {
        // The comma expression runs the suite setup, then installs the catalogue, then yields
        // true. As the initialiser of a static it runs once for all benchmarks; if it throws, the
        // static stays uninitialised and the next call tries again.
        static const bool booted = (SetUpTestSuite(),
                                    Vorn::Localization::Testing::InstallCatalogues(
                                        {{"en", {{{"", "IDS_TIME_LEFT_BUNDLE"}, "{0}:{1}:{2}"}}}}),
                                    true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// 20 offers for a level-10 player who never paid, shown for 26 hours: agents, gear or both.
std::string Offers() {
    std::string xml =
        R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
        <r refClass="AgentRef" id="spy" nameId="Spy" icon="spy_icon" cost_HC="50" rarity="Epic" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
        <r refClass="GearRef" id="knife" nameId="Knife" icon="knife_icon" gearClass="Melee" gearType="Regular" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>)";
    for (int i = 0; i < kOffers; ++i) {
        const std::string n = std::to_string(i);
        // The remainder deals out the contents: of the 20 offers seven hold one agent, seven hold
        // two pieces of gear and six hold one of each, so the entries do not all take the same
        // path.
        const char* parts = i % 3 == 0   ? R"(agentIds="spy:1")"
                            : i % 3 == 1 ? R"(gearIds="knife:2")"
                                         : R"(agentIds="spy:1" gearIds="knife:1")";
        // The shared tag joins an item to its bundle record. For i = 7 the item offer7 and the
        // bundle part7 both carry t7, the price is 17 and, as 7 % 3 is 1, the content is two
        // knives. The 26 hours are far longer than the simulated minute, so no offer runs out
        // during a round.
        xml += R"(<r refClass="StoreItemRef" id="offer)" + n + R"(" nameId="Offer )" + n +
               R"(" type="Bundle" tag="t)" + n + R"(" price_HC=")" + std::to_string(10 + i) +
               R"("/><r refClass="StoreItemBundleRef" id="part)" + n + R"(" tag="t)" + n + R"(" )" +
               parts +
               R"( offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>)";
    }
    // The mystery-box tab's six boxes, one on sale.
    for (int i = 0; i < 6; ++i)
        xml += R"(<r refClass="MysteryBoxRef" id="box)" + std::to_string(i) + R"(" nameId="Box )" +
               std::to_string(i) + R"(" type="MboxGear")" + (i == 0 ? R"( isOnSale="true")" : "") +
               "/>";
    return xml;
}

// Returns the localisation component, not the UILabel, because that is the type of the views'
// label fields. The UILabel is added first, so it is already on the object when the second
// component arrives.
ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    go->AddComponent<UILabel>();
    return go->AddComponent<Label>();
}

// The lambda runs whenever the list needs a new entry view, and makes an object with six labelled
// children. Rows taken from the pool skip this work, which is why the first opening of a run costs
// more than the later ones.
ferrox::Ref<MB::BundleStoreItemViewFactory> EntryViews() {
    return MB::BundleStoreItemViewFactory::Static([] {
        GoRef go = OndraEngine::GameObject::New(S("BundleStoreItem").Get());
        auto view = go->AddComponent<MB::BundleStoreItemView>();
        view->NameLabel = LabelUnder(go, "Name");
        view->TimeLeft = LabelUnder(go, "TimeLeft");
        view->PriceLabel = LabelUnder(go, "Price");
        view->OffenseLabel = LabelUnder(go, "Offense");
        view->DefenseLabel = LabelUnder(go, "Defense");
        view->OneItemDescriptionLabel = LabelUnder(go, "Description");
        return view;
    });
}

// Passed by address as the maker for the box factory, so it takes no arguments and has to return a
// fresh view on each call. The fields are filled by hand because the view is made in code, with no
// prefab behind it.
ferrox::Ref<MB::MysteryBoxStoreItemView> BoxView() {
    GoRef go = OndraEngine::GameObject::New(S("MysteryBoxStoreItem").Get());
    auto view = go->AddComponent<MB::MysteryBoxStoreItemView>();
    view->ButtonLabel = LabelUnder(go, "ButtonLabel");
    view->BoxLabel = LabelUnder(go, "Box");
    view->NewGroup = OndraEngine::GameObject::New(S("New").Get());
    view->NewGroup->get_transform()->SetParent(go->get_transform().Get(), false);
    view->SaleBadge = OndraEngine::GameObject::New(S("Sale").Get());
    view->SaleBadge->get_transform()->SetParent(go->get_transform().Get(), false);
    return view;
}

// The world with the offers, the store registered, and the offers' start times saved once.
struct Store {
    World w;
    System::DateTime start;
    // The lists' rows kept between openings, one pool per list as the registrations keep them.
    ferrox::Ref<RowPool> rows = RowPool::New();
    // The records can be replaced by a derived store, while the events and box registrations are
    // made for whichever records are given. Derived constructors add their own registrations after
    // this body has run.
    explicit Store(const std::string& records = Offers()) : w(records) {
        St::EventsStoreRegistration().Register(w.container.Get());
        MB::MysteryBoxStoreRegistration().Register(w.container.Get());
        // Gives the container a factory that builds box views in code; OpenedBoxes resolves it
        // from there.
        w.container->Register<MB::MysteryBoxStoreItemViewFactory>(
            [](ferrox::Ref<Vorn::DI::Container>) {
                return MB::MysteryBoxStoreItemViewFactory::Static(&BoxView);
            });
        // Reads the offers once through the rules and once through the orders, so that their start
        // times are saved before a benchmark begins to count. Without this the first opening would
        // send those orders itself and they would show up in the counter.
        w.rules->GetBundlesOnSale();
        w.orders->GetBundlesOnSale();
        // Taken after the reads above; rounds that move the clock return to this moment.
        start = w.clock->now;
    }
    // The body runs before the members are destroyed, so the pool lets go of its rows while the
    // world they were made in still exists.
    ~Store() { rows->Dispose(); }
    // A copy would share the pool reference and dispose of the same pool a second time.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    std::size_t Orders() const {
        std::size_t n = 0;
        // rfind with position 0 can match at the start alone, which makes it a prefix test; the
        // resulting bool adds 0 or 1. A line such as "order:x" counts, "reorder:x" does not.
        for (const std::string& seen : Seen())
            n += seen.rfind("order:", 0) == 0;
        // Counts over the whole shared log, whoever wrote to it, so callers compare two counts
        // instead of using one as it stands.
        return n;
    }
};

struct Opened {
    ferrox::Ref<St::IEventsStoreViewModel> vm;
    GoRef root;
    ferrox::Ref<St::EventsStoreView> view;
    // The view model is set last because that is when the list is filled: by then the table, the
    // entry factory and the pool have to be in place. A pool handed over later would miss the
    // first rows.
    Opened(World& w, const ferrox::Ref<RowPool>& rows) {
        vm = St::EventsStoreRegistration::MakeViewModel(w.container.Get());
        root = OndraEngine::GameObject::New(S("EventsStoreView").Get());
        view = root->AddComponent<St::EventsStoreView>();
        GoRef items = OndraEngine::GameObject::New(S("Items").Get());
        items->get_transform()->SetParent(root->get_transform().Get(), false);
        view->Items = items->AddComponent<UIWidgetTable>();
        view->Setup(EntryViews());
        view->UsePool(rows);
        view->set_viewModel(vm);
    }
    // Closes in the reverse order. Clearing the view model first lets the list take its rows out,
    // into the pool, while the root still exists; destroying the root first would take the rows
    // with it.
    ~Opened() {
        view->set_viewModel(nullptr);
        // Destroy is reached through the concrete class here. A view model of another class gives
        // null from the cast and is left as it is.
        if (auto* destructible = dynamic_cast<St::EventsStoreViewModel*>(vm.Get()))
            destructible->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

// Builds "class: message". A null exception gives just ": ", and a null message leaves the part
// after the colon empty, so the result can be passed on in either case.
std::string Described(const ferrox::ScriptException& failure) {
    ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
    return (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
           (message ? ferrox::ToUtf8(message.Get()) : std::string());
}

// The store and the open tab are locals of run, so unwinding has already closed them when the
// handler reports the failure. Exceptions of other types pass through.
template <class F> void Guarded(benchmark::State& state, F run) {
    try {
        run();
    } catch (const ferrox::ScriptException& failure) {
        state.SkipWithError(Described(failure).c_str());
    }
}

void BM_EventsStoreOpenForAMinute(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        std::size_t lateOrders = 0;
        std::int32_t entries = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // Each round starts at the same moment; otherwise the clock would gain a minute per
            // round and the offers would in time run out.
            store.w.clock->now = store.start;
            const std::size_t before = store.Orders();
            state.ResumeTiming();
            {
                // The inner block puts the closing into the timed part, together with the opening
                // and the 60 changes.
                Opened opened(store.w, store.rows);
                for (int second = 0; second < kSeconds; ++second) {
                    // The clock moves before the change is raised, so the store reads the offers
                    // at the new time.
                    store.w.clock->now = store.w.clock->now.AddSeconds(1.0);
                    store.w.Changed();
                }
                // Read inside the block, as the view is gone after it.
                entries = opened.view->Items->get_transform()->get_childCount();
            }
            state.PauseTiming();
            // Adds up over all rounds, while the entries counter keeps the last round's value. The
            // log is cleared afterwards so that it does not grow and make each count slower; the
            // next round takes its starting count after that.
            lateOrders += store.Orders() - before;
            Seen().clear();
            state.ResumeTiming();
            NextFrame(state);
        }
        state.counters["entries"] = entries;
        state.counters["orders_after_first_read"] = static_cast<double>(lateOrders);
    });
}
BENCHMARK(BM_EventsStoreOpenForAMinute)->Unit(benchmark::kMillisecond);

// Moves the clock exactly as the store's run does but raises no change, so what remains is the
// cost of the queries themselves.
void BM_OfferQueryAsOften(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        std::int32_t offers = 0;
        for (auto _ : state) {
            state.PauseTiming();
            store.w.clock->now = store.start;
            state.ResumeTiming();
            // The size of the first result is kept for the counter, which shows that the query
            // returned the offers and not an empty list.
            offers = static_cast<std::int32_t>(store.w.rules->GetBundlesOnSale().size());
            for (int second = 0; second < kSeconds; ++second) {
                store.w.clock->now = store.w.clock->now.AddSeconds(1.0);
                benchmark::DoNotOptimize(store.w.rules->GetBundlesOnSale());
            }
            NextFrame(state);
        }
        state.counters["offers"] = offers;
    });
}
BENCHMARK(BM_OfferQueryAsOften)->Unit(benchmark::kMillisecond);

void BM_EventsTabOpen(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        for (auto _ : state) {
            // Held by pointer so that the tab can be closed at a chosen point, with the timer
            // stopped; a plain local would be destroyed at the end of the round, after timing had
            // resumed.
            auto opened = std::make_unique<Opened>(store.w, store.rows);
            benchmark::DoNotOptimize(opened->view.Get());
            state.PauseTiming();
            opened.reset();
            state.ResumeTiming();
            NextFrame(state);
        }
        // The pool belongs to this call's store, so the count starts at zero here. With 20 rows
        // per opening, three rounds can reuse at most 40.
        state.counters["rows_reused"] = store.rows->ReusedCount();
    });
}
BENCHMARK(BM_EventsTabOpen)->Unit(benchmark::kMillisecond);

// The events tab's list alone: the offers read and an entry made and read for each.
void BM_EventsTabListAlone(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        // Resolved once before the loop, which keeps the container's lookup out of the measured
        // time.
        auto factory = store.w.container->Resolve<St::BundleStoreItemViewModelFactory>();
        for (auto _ : state) {
            auto offers = store.w.orders->GetBundlesOnSale();
            std::vector<St::BundleEntryRef> made;
            for (const auto& offer : offers) {
                St::BundleEntryRef entry = factory->Invoke(offer);
                // The values are read as a view would read them, so that any work done by the
                // getters is part of the measurement.
                benchmark::DoNotOptimize(entry->name()->get_value());
                benchmark::DoNotOptimize(entry->timeLeft()->get_value());
                made.push_back(std::move(entry));
            }
            state.PauseTiming();
            // No list owns these entries, so they are destroyed one by one here, outside the
            // timing as the closing is in BM_EventsTabOpen.
            for (auto& entry : made)
                St::EventsStoreViewModel::DestroyEntry(entry);
            state.ResumeTiming();
            NextFrame(state);
        }
    });
}
BENCHMARK(BM_EventsTabListAlone)->Unit(benchmark::kMillisecond);

// The mystery-box tab opened: its view model and view with an entry view per box.
struct OpenedBoxes {
    ferrox::Ref<MB::IMysteryBoxStoreViewModel> vm;
    GoRef root;
    ferrox::Ref<MB::MysteryBoxStoreView> view;
    OpenedBoxes(World& w, const ferrox::Ref<RowPool>& rows) {
        vm = MB::MysteryBoxStoreRegistration::MakeViewModel(w.container.Get(), nullptr);
        root = OndraEngine::GameObject::New(S("MysteryBoxStore").Get());
        view = root->AddComponent<MB::MysteryBoxStoreView>();
        GoRef items = OndraEngine::GameObject::New(S("Items").Get());
        items->get_transform()->SetParent(root->get_transform().Get(), false);
        view->Items = items->AddComponent<UIWidgetTable>();
        // Takes the factory from the container, where the store's constructor put it, whereas
        // Opened is given a factory made on the spot.
        view->Setup(w.container->Resolve<MB::MysteryBoxStoreItemViewFactory>(), nullptr);
        view->UsePool(rows);
        view->set_viewModel(vm);
    }
    // Follows the same order as ~Opened, for the same reason; here the interface itself offers
    // Destroy, so no cast is needed.
    ~OpenedBoxes() {
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    OpenedBoxes(const OpenedBoxes&) = delete;
    OpenedBoxes& operator=(const OpenedBoxes&) = delete;
};

void BM_BoxesTabOpen(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        std::int32_t entries = 0;
        for (auto _ : state) {
            auto opened = std::make_unique<OpenedBoxes>(store.w, store.rows);
            state.PauseTiming();
            // Read while the timer is stopped and before the reset below, which destroys the
            // table.
            entries = opened->view->Items->get_transform()->get_childCount();
            opened.reset();
            state.ResumeTiming();
            NextFrame(state);
        }
        state.counters["entries"] = entries;
        state.counters["rows_reused"] = store.rows->ReusedCount();
    });
}
BENCHMARK(BM_BoxesTabOpen)->Unit(benchmark::kMillisecond);

// The mystery-box tab's list alone: the boxes in store read and an entry made and read for each.
void BM_BoxesTabListAlone(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        Store store;
        auto factory = store.w.container->Resolve<MB::MysteryBoxStoreItemViewModelFactory>();
        auto screen =
            MB::MysteryBoxStoreRegistration::MakeViewModel(store.w.container.Get(), nullptr);
        // ReadBoxes is called on the concrete class. The pointer is borrowed from screen, which
        // therefore has to stay alive until the loop is done.
        auto* boxes = dynamic_cast<MB::MysteryBoxStoreViewModel*>(screen.Get());
        for (auto _ : state) {
            auto list = boxes->ReadBoxes();
            std::vector<MB::BoxEntryRef> made;
            for (std::int32_t i = 0; i < list->get_Count(); ++i) {
                MB::BoxEntryRef entry = factory->Invoke(list->get_Item(i));
                benchmark::DoNotOptimize(entry->name()->get_value());
                benchmark::DoNotOptimize(entry->isLocked()->get_value());
                benchmark::DoNotOptimize(entry->price()->get_value());
                made.push_back(std::move(entry));
            }
            state.PauseTiming();
            for (auto& entry : made)
                MB::MysteryBoxStoreViewModel::DestroyEntry(entry);
            state.ResumeTiming();
            NextFrame(state);
        }
        // Comes after the loop because the one view model serves all rounds.
        screen->Destroy();
    });
}
BENCHMARK(BM_BoxesTabListAlone)->Unit(benchmark::kMillisecond);

// --- the bank and special tabs, whose rows the views make from resource prefabs

namespace Bank = Vorn::Tarnwick::UIIoC::Game::Bank;

GoRef ChildOf(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A bank row with every part its view drives.
GoRef BankRowPrefab() {
    GoRef go = OndraEngine::GameObject::New(S("BankIAPItemView").Get());
    go->AddComponent<UIWidget>();
    ferrox::Ref<Bank::BankIAPItemView> row = go->AddComponent<Bank::BankIAPItemView>();
    // The list holds the addresses of the row's fields, so the loop can assign through them.
    // Spelling out std::pair once fixes the element type and the later braces convert to it, which
    // works because all the fields in a list have one type; the objects without a label therefore
    // get a list of their own below.
    for (auto [field, name] : {std::pair{&row->GoldAmount, "Gold"},
                               {&row->SaleGoldAmount, "SaleGold"},
                               {&row->SaleOldGoldAmount, "SaleOldGold"},
                               {&row->PercentFree, "PercentFree"},
                               {&row->OldPrice, "OldPrice"},
                               {&row->Price, "Price"},
                               {&row->upperBadgeLabel, "UpperBadge"},
                               {&row->lowerBadgeLabel, "LowerBadge"},
                               {&row->BadgeText, "BadgeText"},
                               {&row->ToggleExpandLabel, "ToggleLabel"},
                               {&row->CollapsedBundleTextLabel, "Collapsed"}})
        *field = LabelUnder(go, name);
    for (auto [field, name] : {std::pair{&row->LoadingGroup, "Loading"},
                               {&row->ContentGroup, "Content"},
                               {&row->upperBadgeGroup, "UpperGroup"},
                               {&row->upperBadgeRed, "UpperRed"},
                               {&row->upperBadgePurple, "UpperPurple"},
                               {&row->lowerBadgeGroup, "LowerGroup"},
                               {&row->lowerBadgeRed, "LowerRed"},
                               {&row->lowerBadgePurple, "LowerPurple"},
                               {&row->BundlePart, "Bundle"},
                               {&row->ExpandedPart, "Expanded"},
                               {&row->NormalPriceGroup, "Normal"},
                               {&row->SalePriceGroup, "SalePrice"},
                               {&row->MoreFreeGroup, "MoreFree"},
                               {&row->ButtonGroup, "Buttons"}})
        *field = ChildOf(go, name);
    row->BuyButton = ChildOf(go, "Buy")->AddComponent<UIButton>();
    row->ToggleExpandButton = ChildOf(go, "Toggle")->AddComponent<UIButton>();
    row->BundleItems = ChildOf(go, "BundleItems")->AddComponent<UIWidgetTable>();
    return go;
}

// A template, so the agent and gear views can share it by having fields of the same names.
// Renaming one of these fields in either view breaks the build here.
template <class View> void StoreRowParts(const GoRef& go, View& view) {
    for (auto [field, name] : {std::pair{&view.NameLabel, "Name"},
                               {&view.possesion, "Possession"},
                               {&view.OffenseLabel, "Offense"},
                               {&view.DefenseLabel, "Defense"},
                               {&view.PriceLabel, "Price"},
                               {&view.DescriptionLabel, "Description"}})
        *field = LabelUnder(go, name);
    view.NameWidget = ChildOf(go, "NameWidget")->AddComponent<UIWidget>();
    view.IconGlowWidget = ChildOf(go, "Glow")->AddComponent<UIWidget>();
    view.BuyButton = ChildOf(go, "Buy")->AddComponent<UIButton>();
}

GoRef AgentRowPrefab() {
    GoRef go = OndraEngine::GameObject::New(S("StoreAgentItemView").Get());
    auto view = go->AddComponent<St::StoreAgentItemView>();
    StoreRowParts(go, *view);
    view->DetailsButton = ChildOf(go, "Details")->AddComponent<UIButton>();
    return go;
}

GoRef GearRowPrefab() {
    GoRef go = OndraEngine::GameObject::New(S("StoreGearItemView").Get());
    StoreRowParts(go, *go->AddComponent<St::StoreGearItemView>());
    return go;
}

// Does not go through StoreRowParts, as this view is given a different set of parts: two groups of
// energy sprites and a fill button in place of the attack, defence and buy parts.
GoRef EnergyRowPrefab() {
    GoRef go = OndraEngine::GameObject::New(S("StoreEnergyItemView").Get());
    auto view = go->AddComponent<St::StoreEnergyItemView>();
    for (auto [field, name] : {std::pair{&view->CurrentLabel, "Current"},
                               {&view->CapLabel, "Cap"},
                               {&view->FillPriceLabel, "Price"},
                               {&view->ButtonFreeAmount, "FreeAmount"},
                               {&view->NameLabel, "Name"},
                               {&view->DescriptionLabel, "Description"},
                               {&view->RefillAmount, "Refill"}})
        *field = LabelUnder(go, name);
    for (auto [field, name] : {std::pair{&view->PVEEnergySprite, "PveSprite"},
                               {&view->PVPEnergySprite, "PvpSprite"},
                               {&view->PVEEnergyIcon, "PveIcon"},
                               {&view->PVPEnergyIcon, "PvpIcon"},
                               {&view->ButtonBuyGroup, "BuyGroup"},
                               {&view->ButtonFreeGroup, "FreeGroup"}})
        *field = ChildOf(go, name);
    view->FillButton = ChildOf(go, "Fill")->AddComponent<UIButton>();
    return go;
}

// The row prefabs the bank and special lists load by name, installed once for every run.
void InstallRowPrefabs() {
    // The resource manager and its container are shared by the whole process, so a second run of a
    // benchmark must not install them again; the static sees to that.
    static const bool installed = [] {
        auto* resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        // The keys are the prefabs' object names in lower case: the object BankIAPItemView is
        // found under bankiapitemview. A new row type needs its key in that form.
        for (auto [key, make] : {std::pair{"bankiapitemview", &BankRowPrefab},
                                 {"storeagentitemview", &AgentRowPrefab},
                                 {"storegearitemview", &GearRowPrefab},
                                 {"storeenergyitemview", &EnergyRowPrefab}}) {
            GoRef go = make();
            // The prefab is there to be copied, so it is kept inactive and takes no part in the
            // frames itself.
            go->SetActive(false);
            resources->m_Container.emplace(
                key, ObjectReference{static_cast<::Object*>(GetScriptingObjectCachedPtr(go.Get()))
                                         ->GetInstanceID()});
            // The container stores an instance ID, which keeps nothing alive. These references do,
            // for the rest of the process. The static is one vector for all four prefabs although
            // it is declared inside the loop.
            static std::vector<GoRef> kept;
            kept.push_back(go);
        }
        return true;
    }();
    static_cast<void>(installed);
}

// Whether the list's first row, copied from its prefab, still reaches its own parts. A copy of a
// prefab made in code does not carry the views' fields (a loaded prefab's stored fields do), so
// these rows bind to no parts: their openings leave out the parts' updates.
template <class View> bool WholeRow(const ferrox::Ref<UIWidgetTable>& items) {
    // An empty list has no row to ask, and reports false like a row without its parts.
    if (items->get_transform()->get_childCount() == 0)
        return false;
    ferrox::Ref<View> row =
        items->get_transform()->GetChild(0)->get_gameObject()->template GetComponent<View>();
    // Picks the fields to test when the template is compiled: a view with a GoldAmount is taken
    // for a bank row and must also reach its bundle table, the others are tested by their
    // NameLabel. A missing component makes row null, and the result is false.
    if constexpr (requires { row->GoldAmount; })
        return row && row->GoldAmount && row->BundleItems;
    else
        return row && row->NameLabel;
}

// Six packs in display order: one on sale with more gold, one with a badge. No bundle: its
// entries' table is one of the parts the copied rows lack.
std::string Packs() {
    std::string xml;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // Gold and price grow with the index and the display order follows it: p0 gives 100 for 1
        // and p5 gives 600 for 6. The sale falls on p1, where 300 instead of 200 gold agrees with
        // its moreFree of 50.
        xml += R"(<r refClass="IAPRef" id="p)" + n + R"(" productId="com.p)" + n + R"(" gainHC=")" +
               std::to_string(100 * (i + 1)) + R"(" defaultPrice=")" + std::to_string(i + 1) +
               R"(" isVisible="true" order=")" + n + '"' +
               (i == 1 ? R"( onSale="true" saleGainHC="300" moreFree="50")" : "") +
               (i == 2 ? R"( badge="Most Popular")" : "") + "/>";
    }
    return xml;
}

struct OpenedBank {
    ferrox::Ref<Bank::IBankViewModel> vm;
    GoRef root;
    ferrox::Ref<Bank::BankView> view;
    OpenedBank(World& w, const ferrox::Ref<RowPool>& rows) {
        // BM_BankTabListAlone fills its event with the same amount, so the view models of both
        // runs are made from equal input.
        auto evt = ferrox::New<St::EvtShowBank>();
        evt->goldRequired = 250;
        vm = Bank::BankRegistration::MakeViewModel(w.container.Get(), evt);
        root = OndraEngine::GameObject::New(S("BankView").Get());
        view = root->AddComponent<Bank::BankView>();
        view->ItemsRoot = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
        view->GoldAmount = LabelUnder(root, "Gold");
        // Makes views for the entries of a bundle, not for the packs. The packs' own rows come
        // from the installed prefabs.
        view->Setup(Bank::BankIAPBundleItemViewFactory::Static([] {
                        GoRef go = OndraEngine::GameObject::New(S("Entry").Get());
                        auto entry = go->AddComponent<Bank::BankIAPBundleItemView>();
                        entry->ItemLabel = LabelUnder(go, "Label");
                        return entry;
                    }),
                    nullptr);
        view->UsePool(rows);
        view->set_viewModel(vm);
    }
    // The rows have to leave the table before the root is destroyed, so the view model is cleared
    // first, as in the other tabs.
    ~OpenedBank() {
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    OpenedBank(const OpenedBank&) = delete;
    OpenedBank& operator=(const OpenedBank&) = delete;
};

// Swaps the offers for the packs. The base constructor has finished by the time the body runs, so
// the container already exists when the bank is registered in it.
struct BankStore : Store {
    BankStore() : Store(Packs()) { Bank::BankRegistration().Register(w.container.Get()); }
};

void BM_BankTabOpen(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        // Needs the booted engine, hence after Boot::Once, and has to come before the first
        // opening, whose rows are loaded from these prefabs.
        InstallRowPrefabs();
        BankStore store;
        std::int32_t rows = 0;
        bool partsCopied = false;
        for (auto _ : state) {
            auto opened = std::make_unique<OpenedBank>(store.w, store.rows);
            state.PauseTiming();
            rows = opened->view->ItemsRoot->get_transform()->get_childCount();
            // Checked while the tab is still open. The counter shows it as 1 or 0, which tells
            // whether the measured openings include the updates of the rows' parts.
            partsCopied = WholeRow<Bank::BankIAPItemView>(opened->view->ItemsRoot);
            opened.reset();
            state.ResumeTiming();
            NextFrame(state);
        }
        state.counters["rows"] = rows;
        state.counters["parts_copied"] = partsCopied;
        state.counters["rows_reused"] = store.rows->ReusedCount();
    });
}
BENCHMARK(BM_BankTabOpen)->Unit(benchmark::kMillisecond);

// The bank's list alone: the packs read and a row made and read for each.
void BM_BankTabListAlone(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        BankStore store;
        auto evt = ferrox::New<St::EvtShowBank>();
        evt->goldRequired = 250;
        auto screen = Bank::BankRegistration::MakeViewModel(store.w.container.Get(), evt);
        auto* bank = dynamic_cast<Bank::BankViewModel*>(screen.Get());
        for (auto _ : state) {
            auto packs = bank->ReadPacks();
            std::vector<Bank::BankItemViewModelRef> made;
            for (std::int32_t i = 0; i < packs->get_Count(); ++i) {
                Bank::BankItemViewModelRef row = bank->MakeRow(packs->get_Item(i));
                // MakeRow returns a general row type. A row of another kind is still made, timed
                // and destroyed, but its values are not read.
                if (auto* pack = dynamic_cast<Bank::IBankIAPItemViewModel*>(row.Get())) {
                    benchmark::DoNotOptimize(pack->goldAmount()->get_value());
                    benchmark::DoNotOptimize(pack->priceString()->get_value());
                }
                made.push_back(std::move(row));
            }
            state.PauseTiming();
            // Rows go back through the view model that made them, so they have to be destroyed
            // before screen is.
            for (auto& row : made)
                bank->DestroyRow(row);
            state.ResumeTiming();
            NextFrame(state);
        }
        screen->Destroy();
    });
}
BENCHMARK(BM_BankTabListAlone)->Unit(benchmark::kMillisecond);

// The special store at level 10: the two refills, an agent and a gear upsell.
const char* const kUpsells =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="a1" nameId="Spy" cost_HC="50" rarity="Epic" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="AgentUpsellRef" id="up10" agentId="a1" minLevel="5" maxLevel="15" maxCount="1"/>
    <r refClass="GearRef" id="g1" nameId="Knife" gearClass="Melee" gearType="Regular" priceHC="30" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>
    <r refClass="GearUpsellRef" id="gup10" gearId="g1" minLevel="10" maxLevel="10" maxCount="1"/>)";

// Both upsells apply at level 10: the agent's range is 5 to 15 and the gear's is 10 to 10, which
// includes its bounds. Changing the player's level in the test world would therefore drop the gear
// row first.
struct SpecialStore : Store {
    SpecialStore() : Store(kUpsells) { St::SpecialStoreRegistration().Register(w.container.Get()); }
};

struct OpenedSpecial {
    ferrox::Ref<St::ISpecialStoreViewModel> vm;
    GoRef root;
    ferrox::Ref<St::SpecialStoreView> view;
    // Unlike the other tabs this one needs no Setup call with a factory, since its rows are all
    // loaded from prefabs. The pool still has to be set before the view model.
    OpenedSpecial(World& w, const ferrox::Ref<RowPool>& rows) {
        vm = St::SpecialStoreRegistration::MakeViewModel(w.container.Get());
        root = OndraEngine::GameObject::New(S("SpecialStoreView").Get());
        view = root->AddComponent<St::SpecialStoreView>();
        view->ItemsRoot = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
        view->UsePool(rows);
        view->set_viewModel(vm);
    }
    ~OpenedSpecial() {
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    OpenedSpecial(const OpenedSpecial&) = delete;
    OpenedSpecial& operator=(const OpenedSpecial&) = delete;
};

void BM_SpecialTabOpen(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        InstallRowPrefabs();
        SpecialStore store;
        std::int32_t rows = 0;
        bool partsCopied = false;
        for (auto _ : state) {
            auto opened = std::make_unique<OpenedSpecial>(store.w, store.rows);
            state.PauseTiming();
            rows = opened->view->ItemsRoot->get_transform()->get_childCount();
            // Asks for the energy view because the refills come first in the list. A first row of
            // another kind would have no such component and would be reported as false.
            partsCopied = WholeRow<St::StoreEnergyItemView>(opened->view->ItemsRoot);
            opened.reset();
            state.ResumeTiming();
            NextFrame(state);
        }
        state.counters["rows"] = rows;
        state.counters["parts_copied"] = partsCopied;
        state.counters["rows_reused"] = store.rows->ReusedCount();
    });
}
BENCHMARK(BM_SpecialTabOpen)->Unit(benchmark::kMillisecond);

// The special store's list alone: the records built and an item made and read for each.
void BM_SpecialTabListAlone(benchmark::State& state) {
    Guarded(state, [&] {
        Boot::Once();
        SpecialStore store;
        auto screen = St::SpecialStoreRegistration::MakeViewModel(store.w.container.Get());
        auto* special = dynamic_cast<St::SpecialStoreViewModel*>(screen.Get());
        for (auto _ : state) {
            auto records = special->BuildItems();
            std::vector<St::StoreItemViewModelRef> made;
            for (std::int32_t i = 0; i < records->get_Count(); ++i) {
                St::StoreItemViewModelRef item = special->MakeItem(records->get_Item(i));
                // Tries the three kinds in turn and reads one value from the one that fits, so an
                // item is read once. The parts of a row differ by kind, and the general item type
                // gives no common value to read.
                if (auto* energy = dynamic_cast<St::IStoreEnergyItemViewModel*>(item.Get()))
                    benchmark::DoNotOptimize(energy->current()->get_value());
                else if (auto* agent = dynamic_cast<St::IStoreAgentItemViewModel*>(item.Get()))
                    benchmark::DoNotOptimize(agent->price()->get_value());
                else if (auto* gear = dynamic_cast<St::IStoreGearItemViewModel*>(item.Get()))
                    benchmark::DoNotOptimize(gear->price()->get_value());
                made.push_back(std::move(item));
            }
            state.PauseTiming();
            // Released by the view model that made them while the timer is stopped, so the
            // measured time covers building and reading alone.
            for (auto& item : made)
                special->ReleaseItem(item);
            state.ResumeTiming();
            NextFrame(state);
        }
        // The view model is shared by all rounds and is destroyed once the last round's items have
        // been released.
        screen->Destroy();
    });
}
BENCHMARK(BM_SpecialTabListAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
