// The agents list of the agents screen's buy and assign tab, over the real rules: 150 owned
// agents and 150 for sale (some locked by level), 300 cards in 100 rows of three, every row and
// card made and read as the bound view reads them.
// - One state change (the rules' OnSomeStateChanged): every row re-reads its window of the list.
//   The screen runs the list's query once per signal and shares it with the rows; the baseline
//   gives each row a query of its own, so each row sorts the whole list again. "queriesPerSignal"
//   counts the lists made (a new list is a query run); the rows' windows must match.
// - One timer tick with 50 of the owned agents injured: every card's volatile values (healing
//   price, countdown) are read again, the clock a second later each time; the baseline reads the
//   50 agents' healing prices alone at the same times.
#include "AgentsTestWorld.h"
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Agents/AgentAssignViewModel.h"
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"
#include "UI/Screens/Agents/TeamPresets.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "AgentsListBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentsTestClasses(image);
        },
        nullptr,
        // The mouse-event pass of each frame asks the cameras.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

namespace A = Vorn::Tarnwick::UIIoC::Game::Agents;
namespace M = Vorn::Tarnwick::Game::Model;
using ObjectRef = ferrox::Ref<System::Object>;
using A::AgentGroup::AgentList;
using A::AgentGroup::AgentQuery;

constexpr int kOwned = 150;
constexpr int kForSale = 150;
constexpr int kInjured = 50;
const char* const kRarities[] = {"Common", "Rare", "Epic", "Legendary"};

std::string AgentRecords() {
    std::string xml;
    for (int i = 0; i < kOwned + kForSale; ++i) {
        const std::string id = "a" + std::to_string(i);
        // A fifth of those for sale need a level above the player's.
        const bool locked = i >= kOwned && i % 5 == 0;
        xml += "<r refClass=\"AgentRef\" id=\"" + id + "\" nameId=\"Agent " + id + "\" rarity=\"" +
               kRarities[i % 4] + "\" cost_MON=\"" + std::to_string(100 + (i * 37) % 900) +
               "\" rate_OFF=\"" + std::to_string(1 + i % 5) + "\" rate_DEF=\"" +
               std::to_string(1 + i % 3) + "\" tDelta_O=\"1:1\" tDelta_D=\"1:1\"" +
               (locked ? " unlockType=\"PlayerLevel\" unlockValue=\"" + std::to_string(7 + i % 9) +
                             "\""
                       : std::string()) +
               "/>";
    }
    return xml;
}

// The queries the rows ran: a list not seen before is a new run.
struct Queries {
    static inline std::int64_t runs = 0;
    // Held, so that no later list takes its place in memory.
    static inline ferrox::Ref<AgentList> last;
    static void Saw(const ferrox::Ref<AgentList>& list) {
        if (list.Get() != last.Get()) {
            ++runs;
            last = list;
        }
    }
};

struct World : A::Testing::AgentsTest {
    void TestBody() override {}
    static inline World* s_World = nullptr;
    static inline bool s_QueryPerRow = false;
    static inline ferrox::Ref<AgentQuery> s_Given;
    ferrox::Ref<A::AgentAssignViewModel> assign;
    std::vector<A::Testing::AgentStateRef> owned;

    World() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
        LoadWorld(AgentRecords());
        for (int i = 0; i < kOwned; ++i)
            owned.push_back(Own(("a" + std::to_string(i)).c_str(), {1}, 1 + i % 9));
        s_World = this;
    }
    ~World() override {
        if (assign)
            assign->Destroy();
        s_World = nullptr;
        s_Given = nullptr;
        Queries::last = nullptr;
    }
    // The screen's query shared by the rows, or (the baseline) a query of each row's own.
    static ferrox::Ref<AgentQuery> RowQuery(ferrox::Ref<AgentQuery> given) {
        if (s_QueryPerRow)
            return AgentQuery::Static([] {
                ferrox::Ref<AgentList> list = s_World->assign->Query();
                Queries::Saw(list);
                return list;
            });
        s_Given = std::move(given);
        return AgentQuery::Static([] {
            ferrox::Ref<AgentList> list = s_Given->Invoke();
            Queries::Saw(list);
            return list;
        });
    }
    void Open(bool queryPerRow) {
        s_QueryPerRow = queryPerRow;
        auto groups = A::AgentAssignGroupFactory::Static(
            [](ObjectRef mode, ferrox::Ref<AgentQuery> query, std::int32_t first,
               std::int32_t count) -> A::GroupRef {
                return A::AgentGroup::AgentGroupViewModel::New(
                    s_World->rules, mode, RowQuery(std::move(query)),
                    A::AgentGroup::AgentFactory::Static(
                        [](ferrox::Ref<A::AgentRef> agent, ObjectRef mode) {
                            auto card = A::AgentItem::AgentItemViewModel::New(
                                s_World->rules, s_World->orders, agent, mode, nullptr,
                                System::Action<>::Static([] {}));
                            card->Setup(s_World->timer);
                            return A::AgentGroup::ItemViewModelRef(card);
                        }),
                    first, count);
            });
        auto presets = A::TeamPresetItemViewModelFactory::Static(
            [](std::int32_t index, ObjectRef) -> A::PresetItemRef {
                return A::TeamPresetItemViewModel::New(
                    s_World->rules, s_World->orders, index,
                    A::SlotFactory::Static([](A::TeamSlot) { return A::SlotItemRef(); }));
            });
        assign = A::AgentAssignViewModel::New(rules, groups, presets,
                                              A::MainBarAction::Static([](bool) {}),
                                              System::Action<>::Static([] {}));
        // What the bound list reads: every row, every card's shown values.
        auto rows = assign->groups();
        for (std::int32_t r = 0; r < rows->get_Count(); ++r) {
            auto cards = rows->get_Item(r)->agents();
            for (std::int32_t i = 0; i < cards->get_Count(); ++i) {
                auto card = cards->get_Item(i);
                card->level()->get_value();
                card->availableAction()->get_value();
                card->healingPrice()->get_value();
                card->incapacitationRemainingTime()->get_value();
            }
        }
    }
    // The agent ids of every row, in order.
    std::vector<std::string> Rows() {
        std::vector<std::string> ids;
        auto rows = assign->groups();
        for (std::int32_t r = 0; r < rows->get_Count(); ++r) {
            auto cards = rows->get_Item(r)->agents();
            for (std::int32_t i = 0; i < cards->get_Count(); ++i)
                ids.push_back(
                    Text(dynamic_cast<A::AgentItem::AgentItemViewModel&>(*cards->get_Item(i))
                             ._agentRef->id));
        }
        return ids;
    }
    std::vector<std::string> Expected() {
        std::vector<std::string> ids;
        auto all = assign->Query();
        for (std::int32_t i = 0; i < all->get_Count(); ++i)
            ids.push_back(Text(all->get_Item(i)->id));
        return ids;
    }
};

template <class F> void Guarded(benchmark::State& state, F&& run) {
    try {
        run();
    } catch (const ferrox::ScriptException& failure) {
        const std::string text = failure.Get() ? failure.Get()->GetClass()->FullName() + ": " +
                                                     ferrox::ExceptionMessage(failure.Get())
                                               : std::string("script exception");
        state.SkipWithError(text.c_str());
    }
}

void Signal(benchmark::State& state, bool queryPerRow) {
    Guarded(state, [&] {
        World w;
        w.Open(queryPerRow);
        if (w.assign->groups()->get_Count() != 100) {
            state.SkipWithError("the list does not have 100 rows");
            return;
        }
        Queries::runs = 0;
        Queries::last = nullptr;
        for (auto _ : state)
            w.rules->ThrowEvent();
        state.counters["queriesPerSignal"] = benchmark::Counter(static_cast<double>(Queries::runs),
                                                                benchmark::Counter::kAvgIterations);
        if (w.Rows() != w.Expected())
            state.SkipWithError("the rows do not show the list's order");
    });
}

void BM_SignalWithAQueryPerRow(benchmark::State& state) {
    Signal(state, true);
}
BENCHMARK(BM_SignalWithAQueryPerRow);

void BM_SignalWithTheRowsSharedQuery(benchmark::State& state) {
    Signal(state, false);
}
BENCHMARK(BM_SignalWithTheRowsSharedQuery);

void Injure(World& w) {
    for (int i = 0; i < kInjured; ++i)
        w.rules->IncapacitateAgent(w.owned[static_cast<std::size_t>(i * 3)]);
    w.rules->ThrowEvent();
}

void BM_TickWithFiftyInjuredAgents(benchmark::State& state) {
    Guarded(state, [&] {
        World w;
        w.Open(false);
        Injure(w);
        for (auto _ : state) {
            w.Later(1);
            w.timer->Step();
        }
    });
}
BENCHMARK(BM_TickWithFiftyInjuredAgents);

void BM_FiftyHealingPricesAlone(benchmark::State& state) {
    Guarded(state, [&] {
        World w;
        w.Open(false);
        Injure(w);
        for (auto _ : state) {
            w.Later(1);
            std::int32_t total = 0;
            for (int i = 0; i < kInjured; ++i) {
                auto agent =
                    w.rules->GetAgentState(w.owned[static_cast<std::size_t>(i * 3)]->agentRef->id);
                std::int32_t money = 0;
                if (auto price = w.rules->GetHealingResourcesRequired(agent.Get()))
                    price->TryGetValue(M::Enums::Resource::Money, &money);
                total += money;
            }
            benchmark::DoNotOptimize(total);
        }
    });
}
BENCHMARK(BM_FiftyHealingPricesAlone);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
