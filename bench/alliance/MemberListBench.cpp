// The member list's contribution mode over an alliance of 10,000 members: the screen's view model
// is made, its leaderboard answered at once with every member, the list bound to its view over a
// virtual grid of 1000 pixels (rows of 260) and scrolled by one frame. The baseline sets the
// labels of the same visible rows from a plain vector of names and scores; a second one does so
// on the same screen through the same two frames; a third first joins the answer with the roster
// into that vector. Each run reports the row views and member view models made, which stay
// within the rows the window shows.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListScreen.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Bench {

namespace T = Vorn::Tarnwick;
namespace ML = T::UIIoC::Game::AllianceNew::MemberList;
using AllianceRules = T::Game::Model::Alliances::Rules::AllianceRules;
using AllyState = T::Game::Model::Alliances::State::AllyState;
using Rank = T::Game::Model::Alliances::Terms::AllyRank;
using Entries = T::Game::Play::PlayOrdersTypes::PlayerEntryList;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;

// The roster, the leaderboard entries and the plain vectors are all filled to this size, so the
// benchmarks work on the same amount of data, and the list's count is compared with it after the
// scroll.
constexpr std::int32_t kMembers = 10000;
// Being an integer, it makes the row divisions further down whole-number ones: 4830 / 260 gives
// row 18, not 18.58.
constexpr std::int32_t kRowHeight = 260;
// The row arithmetic takes half of this above the scroll position and half below it. With the
// position at 20 * 260 + 130 = 5330, the middle of the row with index 20, the window spans 4830 to
// 5830.
constexpr float kWindow = 1000.0f;
// The one scroll frame: from the top to the 20th row.
constexpr float kScrolledTo = 20.0f * kRowHeight + 130.0f;

// An alliance's cache holding its summary and roster; it asks for nothing.
class Digest final : public System::Object, public T::Services::IAllianceDigest {
    FERROX_CLASS(Digest, System::Object)
public:
    Digest() = default;
    // Must be set before GetRosterCount runs, since that reads through it without a null check.
    // World sets it right after making the digest.
    ferrox::Ref<AllianceRules> rules;
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    // Handlers are dropped, not stored, so no sync event ever comes from this digest. Callers have
    // to find their data through the getters, which is why both validity answers are fixed at
    // true.
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return true; }
    bool HasValidRoster() override { return true; }
    // Counted from the roster itself, so it follows what World adds and does not depend on the
    // separately set membersCount.
    std::int32_t GetRosterCount() override { return rules->GetRoster()->Count(); }
};
FERROX_DESCRIBE(Digest) {
    builder.AddInterface(ferrox::ClassOf<T::Services::IAllianceDigest>());
}

// Answers a contribution leaderboard at once with the prepared entries.
class Orders final : public System::Object, public T::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(Orders, System::Object)
public:
    Orders() = default;
    // World fills this once and each request hands out the same list object. A receiver that
    // changed it would change the answer for the following iterations too.
    Entries entries;
    void
    GetPlayerLeaderboardOrFail(ferrox::StringRef, std::int32_t, std::int32_t,
                               ferrox::Ref<T::Game::Play::PlayerLeaderboardReceived> onResponse,
                               ferrox::Ref<System::Action<>>) override {
        // The answer arrives before the request returns, so a caller must be ready for it when it
        // asks. The other arguments are ignored, the failure callback is never invoked, and a null
        // onResponse gets no answer.
        if (onResponse)
            onResponse->Invoke(entries);
    }
};
FERROX_DESCRIBE(Orders) {
    builder.AddInterface(ferrox::ClassOf<T::Game::Play::IPlayOrders>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    // Static because a reference to it is returned; it is built on the first call and lives until
    // the process ends.
    static const EngineApiTestImage image{"MemberListBench",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              ferrox::RegisterClass<Bench::Digest>(image, "Bench");
                                              ferrox::RegisterClass<Bench::Orders>(image, "Bench");
                                          },
                                          nullptr,
                                          // The mouse-event pass of each frame asks the cameras.
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

// Gives the benchmarks the fixture's start-up and frame step without a test run. Only its static
// members are used here and no Boot object is made; the empty TestBody is there for the base
// class.
struct Boot : EngineApiTest {
    static void Once() {
        // The static's initialiser runs once per process, however many benchmarks call Once and
        // however often the library repeats them. The comma operator fixes the order: the engine
        // is set up first, then the catalogue is installed, and the final true is what gets
        // stored.
        static const bool booted = (SetUpTestSuite(),
                                    Vorn::Localization::Testing::InstallCatalogues(
                                        {{"en", {{{"", "IDS_FUNDS"}, "Funds"}}}}),
                                    true);
        static_cast<void>(booted);
    }
    // Advances the engine by one frame. Each screen benchmark needs two: one for the new widgets
    // to find each other, one to take in the changed clip offset.
    static void Step() { Frame(); }
    void TestBody() override {}
};

// Makes the object first and attaches it to the parent afterwards, then returns it bare so that
// the caller can add the component it needs. The parent must not be null.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold. The text changes byte by byte, so "Agent_18" becomes
    // "AGENT_18", while the bytes of a multi-byte character are not treated as one letter.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The rules over the sample's catalogue and an alliance of kMembers, all answered on the board.
struct World {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<T::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Digest> digest;
    ferrox::Ref<Orders> orders;

    // The order matters: the tables are parsed before the game record is looked up in them, and
    // the rules exist before the game is assigned. The default alliance state is applied before
    // its fields are overwritten, since GetState is dereferenced at once.
    World() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span only borrows the bytes of xml, so the string has to stay alive and unchanged
        // throughout the parse.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
        auto game = reference->Get<T::Game::Model::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules =
            T::Game::Model::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        digest = ferrox::New<Digest>();
        digest->rules = AllianceRules::New(nullptr, reference.Get());
        digest->rules->ApplyDefaultAllianceState();
        auto state = digest->rules->GetState();
        state->name = S("Night_Owls");
        state->displayName = S("Night_Owls");
        state->level = 3;
        // Set by hand and not derived from the roster, so it has to agree with the number of
        // members the loop below adds.
        state->membersCount = kMembers;
        state->bastion = nullptr;
        // Starting from a fresh list leaves exactly kMembers members, with member i at index i.
        state->roster = T::Game::Model::Alliances::State::RosterList::Element::New();
        orders = ferrox::New<Orders>();
        orders->entries = Entries::Element::New();
        for (std::int32_t i = 0; i < kMembers; ++i) {
            auto ally = ferrox::New<AllyState>();
            // The same id goes into the member and into the leaderboard entry. It is the key that
            // ties a score to a nickname, so the two must be built from the same text.
            const std::string id = "p-" + std::to_string(i);
            ally->playerId = S(id.c_str());
            ally->nickname = S(("Agent_" + std::to_string(i)).c_str());
            ally->rank = i == 0 ? Rank::Leader : Rank::Member;
            // Levels cycle through 1 to 40: member 39 has level 40 and member 40 is back at 1.
            ally->playerLevel = 1 + i % 40;
            ally->battleRank = 1;
            ally->teamLeaderTrainingLevel = 2;
            state->roster->Add(ally);
            auto entry = ferrox::New<Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>();
            entry->playerId = S(id.c_str());
            // Scores fall by 7 per member, from 5000000 down to 4930007 for the last one. They are
            // distinct and already in descending order, so place i on the leaderboard belongs to
            // member i, and the plain vectors can use the same index without sorting.
            entry->score = 5000000 - 7 * static_cast<std::int64_t>(i);
            orders->entries->Add(entry);
        }
    }
};

// The factory lambdas in MakeList capture nothing and reach the world through this pointer. It
// must point to a living World whenever the list may make a view model.
World* s_world = nullptr;
// Counts the calls of MakeRow. The baseline that builds its rows by hand raises it too, so the
// list benchmark sets it back to zero at the start of each iteration.
std::int32_t s_made = 0;
// The member view models made (the list makes one for a row when the row is first read).
std::int32_t s_viewModels = 0;

// Builds one row the way a prefab would supply it, with each widget on a child object of its own.
// Caption and Amount are attached to the row itself and not to the Contributions object, so they
// are siblings of that group.
ferrox::Ref<ML::MemberView> MakeRow() {
    ++s_made;
    GoRef go = OndraEngine::GameObject::New(S("AllianceMemberItem").Get());
    auto row = go->AddComponent<ML::MemberView>();
    row->NameLabel = Child(go, "Name")->AddComponent<UILabel>();
    row->LevelLabel = Child(go, "Level")->AddComponent<UILabel>();
    row->RankLabel = Child(go, "Rank")->AddComponent<UILabel>();
    row->TrainingLevelLabel = Child(go, "Training")->AddComponent<UILabel>();
    row->ContributionsGroup = Child(go, "Contributions");
    row->ContributionsCaption = Child(go, "Caption")->AddComponent<UILabel>();
    row->ContributionsLabel = Child(go, "Amount")->AddComponent<UILabel>();
    return row;
}

// Wires the list's services to the world. Just the flat list's factory counts its view models;
// those made for ranked groups are left out, so the view_models counter speaks for the flat list
// alone.
ferrox::Ref<ML::MemberListViewModel> MakeList(World& w) {
    ML::MemberListServices s;
    s.playInfo = w.rules;
    s.playOrders = w.orders;
    s.digest = w.digest;
    s.memberFactory =
        ML::MemberMaker::Static([](ObjectRef ally, ML::SortMode type,
                                   std::int64_t amount) -> ferrox::Ref<ML::IMemberViewModel> {
            ++s_viewModels;
            return ML::MemberViewModel::New(s_world->rules, nullptr, s_world->digest,
                                            std::move(ally), type, amount, nullptr);
        });
    s.rankedGroupFactory =
        ML::RankedGroupMaker::Static([](Rank rank) -> ferrox::Ref<ML::IGroupViewModel> {
            // Each group gets its own row factory, which makes members with no sort mode and an
            // amount of 0, because no score is passed to it.
            auto rows = ML::RankedMemberFactory::Static(
                [](ObjectRef ally) -> ferrox::Ref<ML::IMemberViewModel> {
                    return ML::MemberViewModel::New(s_world->rules, nullptr, s_world->digest,
                                                    std::move(ally), ML::SortMode::None, 0,
                                                    nullptr);
                });
            return ML::RankedGroupViewModel::New(s_world->digest, rank, rows);
        });
    return ML::MemberListViewModel::New(s);
}

// The screen's widgets: the flat list's window, its scroll view, visibility provider and grid.
struct Screen {
    GoRef root;
    ferrox::Ref<ML::MemberListView> view;
    ferrox::Ref<UIPanel> panel;

    // The panel, scroll view and visibility provider share the Members object, and the grid sits
    // on a child of it. Setup comes last, when the view's widget fields are filled in, and hands
    // over MakeRow as the maker of rows.
    Screen() {
        root = OndraEngine::GameObject::New(S("AllianceMemberListScreen").Get());
        view = root->AddComponent<ML::MemberListView>();
        view->AllianceNameLevelLabel = Child(root, "NameLevel")->AddComponent<UILabel>();
        view->MembersCountLabel = Child(root, "Count")->AddComponent<UILabel>();
        view->SortedByLabel = Child(root, "SortedBy")->AddComponent<UILabel>();
        GoRef members = Child(root, "Members");
        panel = members->AddComponent<UIPanel>();
        panel->set_baseClipRegion({0.0f, 0.0f, 580.0f, kWindow});
        view->MembersScroll = members->AddComponent<UICustomScrollView>();
        view->MembersScroll->movement = UIScrollViewMovement::Vertical;
        view->MembersVisibilityProvider = members->AddComponent<UIVirtualGridScroll>();
        // One cell per line turns the grid into a single column, so row i covers 260 * i to 260 *
        // (i + 1). The plain baselines rely on this when they work out the visible rows.
        view->MembersVisibilityProvider->maxPerLine = 1;
        view->MembersVisibilityProvider->cellSize = kRowHeight;
        view->MembersLayout = Child(members, "Rows")->AddComponent<UIVirtualGrid>();
        view->Setup(nullptr, nullptr, nullptr, ML::MemberViewMaker::Static(&MakeRow));
    }
    // The view model is taken off first, while the widgets still exist, and then the whole tree is
    // destroyed. This also works for a screen that never had a view model.
    ~Screen() {
        if (view)
            view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    // A copy would share the root, and both destructors would destroy it.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// SkipWithError marks the run as failed but does not leave the benchmark loop, so a caller inside
// the loop has to break out itself.
void Report(benchmark::State& state, const std::string& failure) {
    state.SkipWithError(failure.c_str());
}

// Gives "Type: message". A missing message leaves "Type: ", and an empty exception reference gives
// just ": ", so neither case dereferences null.
std::string Described(const ferrox::ScriptException& failure) {
    ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
    return (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
           (message ? ferrox::ToUtf8(message.Get()) : std::string());
}

void ContributionListOpenBindScroll(benchmark::State& state) {
    Boot::Once();
    World w;
    // Set before the first list is made, because the member factories read it.
    s_world = &w;
    std::int32_t mostMade = 0, mostShown = 0, mostViewModels = 0;
    for (auto _ : state) {
        s_made = 0;
        s_viewModels = 0;
        auto list = MakeList(w);
        // The prepared answer comes back during the request, so no frame has to pass between
        // asking for the scores and building the screen.
        list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
        auto screen = std::make_unique<Screen>();
        Boot::Step(); // the grid scroll finds its panel and scroll view
        screen->view->set_viewModel(ferrox::Ref<ML::IMemberListViewModel>(list));
        // Rows run downwards, so the offset is negative: -5330. It is set directly on the panel,
        // without a drag or a spring, and the frame after it lets the grid react.
        screen->panel->set_clipOffset({0.0f, -kScrolledTo});
        Boot::Step();
        // The checks, the counters and the teardown are kept out of the measured time. What is
        // measured is making the list, building the screen, binding and the two frames.
        state.PauseTiming();
        if (list->members()->get_Count() != kMembers) {
            Report(state, "the list does not hold every member");
            state.ResumeTiming();
            break;
        }
        auto* provider = screen->view->MembersVisibilityProvider.Get();
        // Both ends are inclusive, hence the + 1: items 18 to 22 are 5 rows. The maximum over the
        // iterations is kept, so a single run that makes too many rows still shows in the
        // counters.
        mostShown = std::max(mostShown, provider->get_LastPotentiallyVisibleItem() -
                                            provider->get_FirstPotentiallyVisibleItem() + 1);
        mostMade = std::max(mostMade, s_made);
        mostViewModels = std::max(mostViewModels, s_viewModels);
        // The screen goes first, so the view has let go of the list before the list is destroyed.
        screen.reset();
        list->Destroy();
        state.ResumeTiming();
    }
    state.counters["rows_made"] = mostMade;
    state.counters["rows_shown"] = mostShown;
    state.counters["view_models"] = mostViewModels;
    // The world is a local and ends with this function, so the pointer must not outlast it.
    s_world = nullptr;
}

// Turns a script exception into a failed run of this benchmark, so the others can still go on.
// Other C++ exception types are not caught.
void BM_ContributionListOpenBindScroll(benchmark::State& state) {
    try {
        ContributionListOpenBindScroll(state);
    } catch (const ferrox::ScriptException& failure) {
        Report(state, Described(failure));
    }
}
BENCHMARK(BM_ContributionListOpenBindScroll)->Unit(benchmark::kMillisecond);

struct PlainRow {
    std::string name;
    std::int64_t score;
};

// The rows the list's window shows after the scroll (as many as the virtual list binds).
struct PlainRows {
    std::vector<ferrox::Ref<UILabel>> names, amounts;
    GoRef root;
    std::int32_t first = 0, last = -1;
    PlainRows() {
        root = OndraEngine::GameObject::New(S("Rows").Get());
        first = static_cast<std::int32_t>(kScrolledTo - kWindow / 2) / kRowHeight;
        last = static_cast<std::int32_t>(kScrolledTo + kWindow / 2) / kRowHeight;
        for (std::int32_t i = first; i <= last; ++i) {
            GoRef row = Child(root, "Row");
            names.push_back(Child(row, "Name")->AddComponent<UILabel>());
            amounts.push_back(Child(row, "Amount")->AddComponent<UILabel>());
        }
    }
    ~PlainRows() { OndraEngine::Object::DestroyImmediate(root.Get()); }
    PlainRows(const PlainRows&) = delete;
    PlainRows& operator=(const PlainRows&) = delete;
    // Slot k holds the labels of row first + k, so row 18 goes to slot 0 and row 22 to slot 4. The
    // vector must reach beyond last, here at least 23 rows, since the index is not checked.
    void Show(const std::vector<PlainRow>& rows) {
        for (std::int32_t i = first; i <= last; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - first);
            const PlainRow& row = rows[static_cast<std::size_t>(i)];
            names[k]->set_text(ferrox::NewString(Upper(row.name)));
            amounts[k]->set_text(ferrox::NewString(std::to_string(row.score)));
        }
    }
};

// The labels are made before the loop and no frame is stepped. Only uppercasing, making the
// strings and setting the texts is measured.
void BM_VisibleLabelsFromPlainVector(benchmark::State& state) {
    Boot::Once();
    std::vector<PlainRow> rows;
    for (std::int32_t i = 0; i < kMembers; ++i)
        rows.push_back({"Agent_" + std::to_string(i), 5000000 - 7 * static_cast<std::int64_t>(i)});
    PlainRows shown;
    for (auto _ : state)
        shown.Show(rows);
    state.counters["rows_shown"] = static_cast<double>(shown.names.size());
}
BENCHMARK(BM_VisibleLabelsFromPlainVector)->Unit(benchmark::kMillisecond);

// The same screen opened and stepped through the same two frames, its visible rows made as the
// list makes them and their labels set from a plain vector: what the list costs beyond the
// screen's own frame.
void BM_ScreenFramesWithLabelsFromPlainVector(benchmark::State& state) {
    Boot::Once();
    std::vector<PlainRow> rows;
    for (std::int32_t i = 0; i < kMembers; ++i)
        rows.push_back({"Agent_" + std::to_string(i), 5000000 - 7 * static_cast<std::int64_t>(i)});
    const std::int32_t first = static_cast<std::int32_t>(kScrolledTo - kWindow / 2) / kRowHeight;
    const std::int32_t last = static_cast<std::int32_t>(kScrolledTo + kWindow / 2) / kRowHeight;
    for (auto _ : state) {
        // No view model is bound to this screen, so the rows come from the loop below and not from
        // the list.
        auto screen = std::make_unique<Screen>();
        Boot::Step();
        screen->panel->set_clipOffset({0.0f, -kScrolledTo});
        for (std::int32_t i = first; i <= last; ++i) {
            ferrox::Ref<ML::MemberView> row = MakeRow();
            // Placing the row under the grid makes it part of the screen's tree, so it goes away
            // with the screen in the untimed part.
            row->get_transform()->SetParent(screen->view->MembersLayout->get_transform().Get(),
                                            false);
            const PlainRow& shown = rows[static_cast<std::size_t>(i)];
            row->NameLabel->set_text(ferrox::NewString(Upper(shown.name)));
            row->ContributionsLabel->set_text(ferrox::NewString(std::to_string(shown.score)));
        }
        Boot::Step();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["rows_shown"] = last - first + 1;
}
BENCHMARK(BM_ScreenFramesWithLabelsFromPlainVector)->Unit(benchmark::kMillisecond);

// The answer joined with the roster by player id into the plain vector, then the labels.
void BM_JoinIntoPlainVectorThenVisibleLabels(benchmark::State& state) {
    Boot::Once();
    World w;
    PlainRows shown;
    auto roster = w.digest->rules->GetRoster();
    for (auto _ : state) {
        std::unordered_map<std::string, std::string> names;
        names.reserve(static_cast<std::size_t>(kMembers));
        for (std::int32_t i = 0; i < roster->Count(); ++i) {
            ferrox::Ref<AllyState> ally = roster->get_Item(i);
            // emplace keeps the first nickname if an id comes twice. Here the ids are unique, so
            // the map ends with one entry per member.
            names.emplace(ferrox::ToUtf8(ally->playerId.Get()),
                          ferrox::ToUtf8(ally->nickname.Get()));
        }
        std::vector<PlainRow> rows;
        rows.reserve(static_cast<std::size_t>(kMembers));
        for (std::int32_t i = 0; i < w.orders->entries->get_Count(); ++i) {
            auto entry = w.orders->entries->get_Item(i);
            auto found = names.find(ferrox::ToUtf8(entry->playerId.Get()));
            // An entry whose player is not in the roster is skipped, which would move later rows
            // up. Here each one is found, so row 18 is Agent_18 with 5000000 - 126 = 4999874.
            if (found != names.end())
                rows.push_back({found->second, entry->score});
        }
        shown.Show(rows);
    }
}
BENCHMARK(BM_JoinIntoPlainVectorThenVisibleLabels)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Bench

// Supplies main, so the benchmark library drives the program; the engine is started by the first
// Boot::Once.
BENCHMARK_MAIN();
