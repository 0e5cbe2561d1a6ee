// The faction selection over the real rules and a new player of the sample's catalogue: the
// four known factions in display order whatever the state holds, the cards of missing factions
// left out (and logged), choosing through the real set-faction order and executor, then the
// faction-selected event, then the game, then the tutorial's region map; and the views: cards
// under the grid named by their index, appearing one after another, the button choosing.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayState.h"
#include "SampleReference.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "UI/Screens/Common/Settings/Settings.h"
#include "UI/Screens/FactionSelection/FactionSelectionRegistration.h"
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Screens/FactionSelection/FactionSelectionViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection::Testing {

namespace Rules = Tarnwick::Game::Model::Rules;
namespace Refs = Tarnwick::Game::Model::Reference;
using ObjectRef = ferrox::Ref<System::Object>;

// What happened, in order, across the doubles and the events.
std::vector<std::string>& Log() {
    // A function-local static, so it exists from the first call and every double and delegate
    // writes to the same list. It also outlives each test, which is why SetUp clears it.
    static std::vector<std::string> log;
    return log;
}

// A clock that moves only when a test writes now or calls SetUtcTime, so whatever the rules read
// through it is the same on each run. It reports its time as valid from the start, and freezing or
// unfreezing the sync has no effect.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Gives a null request and drops the callback without calling it. Code that waits for the
    // callback before going on would therefore wait forever with this clock.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    // The class macro names only System::Object as the parent, so the interface has to be added to
    // the runtime's description separately from the C++ base class.
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The order facade as far as the screen uses it: the set-faction order is the real one, run
// through the client's real order executor over the rules (what the facade does locally).
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    // Held as a plain object and cast when used. SetUp has to fill it before the first SetFaction,
    // which dereferences it without a null check.
    ObjectRef executor;
    // Logs the request, then builds the order and executes it before returning. An event or
    // command that follows the call in the same code path therefore already sees the new active
    // faction.
    void SetFaction(ferrox::Ref<FactionRef> faction, bool grantAgent) override {
        // Written before the order runs, so this line precedes whatever the order's effects log.
        // It must also stay above the move below, which empties faction. Choosing tech gives
        // "order faction_tech with agent".
        Log().push_back("order " + Text(faction->id) + (grantAgent ? " with agent" : ""));
        auto order = Tarnwick::Game::Model::Orders::SetFactionOrder::New();
        order->args->faction = std::move(faction);
        order->args->grantAgent = grantAgent;
        // The cast is to a reference, so an executor of another type throws std::bad_cast here
        // instead of leaving the order silently unplaced.
        dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Adds the two doubles and the recording audio manager to the image. A new double that is created
// with ferrox::New belongs in this list as well.
void RegisterFactionSelectionTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "FactionSelectionTests");
    ferrox::RegisterClass<LocalOrders>(image, "FactionSelectionTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection::Testing

// The image for this test program, built once on the first call and shared by its tests. The
// callback registers the game's classes first and then the doubles, which implement interfaces of
// the game.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"FactionSelectionTests",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              Vorn::Tarnwick::UIIoC::Game::FactionSelection::
                                                  Testing::RegisterFactionSelectionTestClasses(
                                                      image);
                                          },
                                          nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection::Testing {
namespace {

using CRef = ferrox::Ref<DI::Container>;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

// Sets up real rules, a real order executor and a small container, with doubles only at the edges:
// clock, order facade, audio and navigation commands. Tests build a screen with Screen(), act on
// its cards and compare Log() with the expected sequence.
class FactionSelectionTest : public EngineApiTest {
protected:
    // The order matters: the rules need the reference and the clock, the pipeline steps need the
    // rules, and the container's delegates need the static references. The registration comes
    // last, on top of the services it is given.
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span only views the bytes of xml, so the string is kept in a local variable that
        // lives through the whole parse.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        // Noon UTC on a fixed day, marked as UTC so that no local time zone enters into it.
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        // The game is assigned before the default play state is made, so the new player is created
        // with the rules already bound to that game.
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();

        // The steps work on the same rules object that the screen and the assertions read. An
        // executed order is therefore visible at once through GetActiveFaction and GetPlayState.
        auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(),
                                                                           rules, S("player-42"));
        orders = ferrox::New<LocalOrders>();
        // The same steps object is used twice: as the target that the pipeline factory is bound
        // to, and directly as the executor's own argument.
        orders->executor = ClientKit::Orders::OrderExecutorImpl::New(
            ClientKit::Orders::PipelineFactory::Bind(
                steps,
                [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                    // The delegate receives its target as a raw pointer. It is wrapped in a
                    // counted reference again before the builder takes it.
                    return ObjectRef(
                        ClientKit::Orders::PipelineBuilderImpl::New(
                            ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                            .Get());
                }),
            {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());

        events = Services::Analytics::GameEvents::New();
        events->OnTutorialStarted = System::Action<>::Static([] { Log().push_back("tutorial"); });
        // The active faction is read when the event is raised, not when the handler is attached.
        // If the event came before the order, the entry would end in "active none".
        events->OnFactionSelected = System::Action<>::Static(
            [] { Log().push_back("faction selected, active " + ActiveFaction()); });

        // The delegates below capture nothing, so they reach the fixture's objects through these
        // statics. They must be set before anything is resolved from the container.
        s_rules = rules;
        s_orders = orders;
        s_events = events;
        c = DI::Container::New();
        c->Register<Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
        c->Register<Services::Analytics::GameEvents>([](CRef) { return s_events; });
        // The echoing audio writes its music calls into the shared log, so the start of the music
        // can be checked in order with the events, as "music Gameplay_PVE".
        c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef {
            return Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Music, Log());
        });
        // Only logs, without entering a game. The active faction in the entry shows that the order
        // had taken effect by the time the game was asked for.
        c->Register<Common::ShowGameCommand>([](CRef) {
            return Common::ShowGameCommand::Static(
                [] { Log().push_back("show game, active " + ActiveFaction()); });
        });
        c->Register<Common::NavigateToDownloadedMapCommand>([](CRef) {
            return Common::NavigateToDownloadedMapCommand::Static([](ObjectRef location) {
                auto* map = dynamic_cast<Refs::World::LocationRef*>(location.Get());
                Log().push_back("map " + (map ? Text(map->id) : std::string("<none>")));
            });
        });
        // Adds the screen's own factories. ItemViewModelFactory, which Screen() resolves, is not
        // among the registrations above and comes from here.
        ferrox::New<FactionSelectionRegistration>()->Register(c.Get());
    }
    void TearDown() override {
        // The statics outlive the fixture object. They are released before the base class tears
        // down, or they would keep this test's rules, orders and events alive into the next one.
        s_rules = nullptr;
        s_orders = nullptr;
        s_events = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // Static so that delegates without captures can call it. It gives "none" while no faction has
    // been chosen, as is the case for a new player.
    static std::string ActiveFaction() {
        ferrox::Ref<FactionRef> active = s_rules->GetActiveFaction();
        return active ? Text(active->id) : "none";
    }
    // The state's factions replaced by these, in this order.
    void KeepFactions(const std::vector<std::string>& ids) {
        // The loyalties are the state's record of factions: the keys say which ones it holds. The
        // tests using this look only at which keys exist and in what order, so each value is 0.
        auto loyalties = rules->GetPlayState()->loyalties;
        loyalties->Clear();
        for (const std::string& id : ids) {
            ferrox::Ref<FactionRef> faction = reference->Get<FactionRef>(S(id.c_str()));
            // An unknown id marks the test as failed but returns only from this helper. The
            // calling test then goes on with the factions added so far.
            ASSERT_TRUE(faction) << id;
            loyalties->set_Item(faction, 0);
        }
    }
    // Each call builds a new view model, and building it already plays the music and raises the
    // tutorial event. Tests that look at later entries therefore clear the log after this call.
    // Factions must be arranged before it, since they are taken during construction.
    ferrox::Ref<FactionSelectionViewModel> Screen() {
        auto cards = FactionFactory::Bind(c, [](DI::Container* c, ferrox::Ref<FactionRef> f) {
            return c->Resolve<ItemViewModelFactory>()->Invoke(std::move(f));
        });
        return FactionSelectionViewModel::New(rules, cards, c->Resolve<Audio::IAudioManager>(),
                                              events);
    }
    // Reads the faction behind each card, which the card interface used here does not offer. The
    // cast is unchecked and relies on the registered factory making FactionViewModel cards.
    static std::vector<std::string> Ids(const ferrox::Ref<FactionCollection>& cards) {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; i < cards->get_Count(); ++i)
            ids.push_back(
                Text(static_cast<FactionViewModel*>(cards->get_Item(i).Get())->faction()->id));
        return ids;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<LocalOrders> orders;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    CRef c;
    // Copies of the references above for the container's delegates and ActiveFaction. SetUp and
    // TearDown must keep both sets in step.
    static inline ferrox::Ref<Rules::PlayRules> s_rules;
    static inline ferrox::Ref<LocalOrders> s_orders;
    static inline ferrox::Ref<Services::Analytics::GameEvents> s_events;
};

// Six factions in another order still give the four cards love, duty, tech, death; each card
// reads its faction's name, emblem and picture.
TEST_F(FactionSelectionTest, SixFactionsShowTheFourKnownOnesInDisplayOrder) {
    // The four known ids are scrambled and mixed with two others, so neither the order of the
    // state nor its size can produce the expected result by chance.
    KeepFactions({"faction_tech", "faction_1", "faction_death", "faction_love", "faction_2",
                  "faction_duty"});
    ferrox::Ref<FactionSelectionViewModel> screen = Screen();
    // Both entries are there before factions() is first called, which shows that they come from
    // construction, the music first.
    EXPECT_EQ((std::vector<std::string>{"music Gameplay_PVE", "tutorial"}), Log());
    ferrox::Ref<FactionCollection> cards = screen->factions();
    EXPECT_EQ(cards.Get(), screen->factions().Get()) << "one collection per screen";
    EXPECT_EQ(
        (std::vector<std::string>{"faction_love", "faction_duty", "faction_tech", "faction_death"}),
        Ids(cards));
    const char* icons[] = {"love", "duty", "tech", "death"};
    for (std::int32_t i = 0; i < 4; ++i) {
        ferrox::Ref<IFactionViewModel> card = cards->get_Item(i);
        ferrox::Ref<FactionRef> faction = static_cast<FactionViewModel*>(card.Get())->faction();
        EXPECT_EQ(icons[i], Text(card->icon()->get_value()));
        EXPECT_EQ(Text(faction->smallIcon), Text(card->smallIcon()->get_value()));
        EXPECT_EQ(Text(faction->get_name()), Text(card->name()->get_value()));
    }
    // The loop compares a card with its own faction's data. This literal ties one of them to a
    // known name, so that the two cannot be wrong together.
    EXPECT_EQ("faction_love_small", Text(cards->get_Item(0)->smallIcon()->get_value()));
    EXPECT_EQ(nullptr, rules->GetActiveFaction()) << "showing the screen changes nothing";
}

// Checks the picture lookup directly for the four ids, for ids outside the list and for a null
// pointer, then once through a card made by the container's factory.
TEST_F(FactionSelectionTest, PictureNamesFollowTheFourIdsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"faction_love", "love"},   {"faction_duty", "duty"}, {"faction_tech", "tech"},
        {"faction_death", "death"}, {"faction_0", ""},        {"", ""}};
    for (const auto& [id, icon] : cases)
        EXPECT_EQ(icon, std::string(FactionIconOf(S(id).Get()))) << id;
    EXPECT_EQ("", std::string(FactionIconOf(nullptr)));
    // A card made for another faction has no picture.
    ferrox::Ref<IFactionViewModel> other =
        c->Resolve<ItemViewModelFactory>()->Invoke(reference->Get<FactionRef>(S("faction_0")));
    EXPECT_EQ("", Text(other->icon()->get_value()));
}

// A missing faction does not fail the screen (which has no back or close action): the cards
// found show, and each missing one is logged.
TEST_F(FactionSelectionTest, MissingFactionsAreLoggedAndTheOthersShown) {
    // Two known factions in reverse display order and one unknown one. Love still comes before
    // tech, faction_0 gets no card, and duty and death are the two that must be logged.
    KeepFactions({"faction_tech", "faction_0", "faction_love"});
    ferrox::Ref<FactionSelectionViewModel> screen;
    EXPECT_EQ("", Raised([&] { screen = Screen(); }));
    ASSERT_TRUE(screen);
    EXPECT_EQ((std::vector<std::string>{"faction_love", "faction_tech"}), Ids(screen->factions()));
    const std::string logged = Logged();
    EXPECT_NE(std::string::npos, logged.find("no faction \"faction_duty\""));
    EXPECT_NE(std::string::npos, logged.find("no faction \"faction_death\""));
    // The log must name only what is missing, so a faction that was found may not appear in such a
    // message.
    EXPECT_EQ(std::string::npos, logged.find("no faction \"faction_love\""));
    // With no factions at all the screen still gives a collection, with a count of 0, instead of
    // null.
    KeepFactions({});
    EXPECT_EQ(0, Screen()->factions()->get_Count());
}

// Choosing places the order first (the rules make the faction active and grant its agent),
// then raises the faction-selected event, then enters the game.
TEST_F(FactionSelectionTest, ChoosingSendsTheOrderThenTheEventThenShowsTheGame) {
    ferrox::Ref<FactionSelectionViewModel> screen = Screen();
    // An ASSERT, because the test goes on to take the card at index 2.
    ASSERT_EQ(4, screen->factions()->get_Count());
    // Counted beforehand because the test does not assume how many agents a new player starts
    // with. Only the difference of one is checked.
    const std::int32_t agentsBefore = rules->GetPlayState()->agents->Count();
    // Drops the music and tutorial entries that building the screen left behind.
    Log().clear();
    // Index 2 in the display order love, duty, tech, death is tech.
    screen->factions()->get_Item(2)->Choose();
    EXPECT_EQ((std::vector<std::string>{"order faction_tech with agent",
                                        "faction selected, active faction_tech",
                                        "show game, active faction_tech"}),
              Log());
    EXPECT_EQ("faction_tech", Text(rules->GetActiveFaction()->id));
    EXPECT_EQ(agentsBefore + 1, rules->GetPlayState()->agents->Count())
        << "the faction's agent joins";
}

// The tutorial step's override from the faction selection to the region map opens the map of
// its location after the game; any other override, or none, only shows the game.
TEST_F(FactionSelectionTest, TheTutorialsRegionMapOverrideOpensTheMapAfterTheGame) {
    struct Case {
        bool exclusion;
        UIScreen from, to;
        bool map;
    };
    // The first row is the one that opens the map. The second differs from it only in the source
    // screen, the third only in the target, and the last adds no override, so its two screens
    // serve only the failure message.
    const Case cases[] = {
        {true, UIScreen::FactionSelection, UIScreen::RegionMap, true},
        {true, UIScreen::Home, UIScreen::RegionMap, false},
        {true, UIScreen::FactionSelection, UIScreen::Globe, false},
        {false, UIScreen::FactionSelection, UIScreen::RegionMap, false},
    };
    for (const Case& k : cases) {
        // A new player each time: the faction is chosen once.
        rules->AssignDefaultPlayState();
        // The rules object is shared by all rows. Without this the first row's override could
        // still be in force in the last one, which expects no map.
        rules->RemoveAllExclusions();
        if (k.exclusion)
            rules->AddExclusion(Ex::UI_OverrideScreen::Create(k.from, k.to, S("location_1")));
        // Built after the state has been replaced, because the view model takes its factions from
        // the state when it is made.
        ferrox::Ref<FactionSelectionViewModel> screen = Screen();
        Log().clear();
        screen->factions()->get_Item(0)->Choose();
        std::vector<std::string> expected = {"order faction_love with agent",
                                             "faction selected, active faction_love",
                                             "show game, active faction_love"};
        // The map entry is appended, not compared separately, so the test also fixes its place
        // after "show game".
        if (k.map)
            expected.push_back("map location_1");
        EXPECT_EQ(expected, Log()) << static_cast<int>(k.from) << "->" << static_cast<int>(k.to);
    }
}

// --- the views

class FactionSelectionViewTest : public FactionSelectionTest {
protected:
    void SetUp() override {
        FactionSelectionTest::SetUp();
        root = OndraEngine::GameObject::New(S("FactionSelectionScreen").Get());
        // A layer other than the default 0, so the test can tell that the cards were given the
        // layer of their surroundings and did not simply keep their own.
        root->set_layer(5);
        view = root->AddComponent<FactionSelectionView>();
        grid = OndraEngine::GameObject::New(S("Grid").Get());
        // False keeps the local position, rotation and scale instead of recalculating them from
        // the world ones.
        grid->get_transform()->SetParent(root->get_transform().Get(), false);
        grid->set_layer(5);
        view->Grid = grid->AddComponent<UIGrid>();
        // Two cards to a row in cells of 500 by 320. The expected distances in the layout test
        // come from these numbers and must change with them.
        view->Grid->maxPerLine = 2;
        view->Grid->cellWidth = 500;
        view->Grid->cellHeight = 320;
        view->Setup(FactionViewFactory::Static([] { return NewCard(); }));
        // Static because the card factory's delegate captures nothing, and therefore reset for
        // each test.
        s_cards = 0;
    }
    void TearDown() override {
        // The scene objects go before the base class releases the container and rules that the
        // view's cards work with. The check allows for a test that has already destroyed the root.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        FactionSelectionTest::TearDown();
    }
    // A card as the prefab "FactionItem" holds it, with a texture factory that binds nothing.
    static ferrox::Ref<FactionView> NewCard() {
        ++s_cards;
        ferrox::Ref<OndraEngine::GameObject> go =
            OndraEngine::GameObject::New(S("FactionItem").Get());
        ferrox::Ref<FactionView> card = go->AddComponent<FactionView>();
        // Makes a named child of the card. It captures go by reference, which is sound because it
        // is called only within this function.
        auto child = [&go](const char* name) {
            ferrox::Ref<OndraEngine::GameObject> part = OndraEngine::GameObject::New(S(name).Get());
            part->get_transform()->SetParent(go->get_transform().Get(), false);
            return part;
        };
        // The prefab's links are filled in by hand: each widget sits on its own child, while the
        // two curves sit on the card itself.
        card->Icon = child("Icon")->AddComponent<UITexture>();
        card->SmallIcon = child("SmallIcon")->AddComponent<UISprite>();
        card->NameLabel = child("NameLabel")->AddComponent<UILabel>();
        card->ChooseButton = child("ChooseButton")->AddComponent<UIButton>();
        card->AlphaCurve = go->AddComponent<UIAnimationCurvesColor>();
        card->PositionCurve = go->AddComponent<UIAnimationCurvesPosition>();
        card->Setup(Common::Asset::TextureBindingFactory::Static(
            [](ObjectRef, ferrox::Ref<UITexture>, ferrox::StringRef prefix) -> ObjectRef {
                // Logs the prefix, so a test can count how many pictures were asked for. The null
                // result stands for no binding.
                Log().push_back("picture under " + Text(prefix));
                return nullptr;
            }));
        return card;
    }
    ferrox::Ref<OndraEngine::GameObject> root, grid;
    ferrox::Ref<FactionSelectionView> view;
    static inline int s_cards = 0;
};

TEST_F(FactionSelectionViewTest, CardsStandUnderTheGridNamedByIndexAndAppearInTurn) {
    ferrox::Ref<FactionSelectionViewModel> screen = Screen();
    Log().clear();
    // Setting the view model is what creates the cards. The assertions that follow need no frame
    // to pass.
    view->set_viewModel(screen);
    ASSERT_EQ(4, view->ItemCount());
    EXPECT_EQ(4, s_cards);
    EXPECT_EQ(4, grid->get_transform()->get_childCount());
    const char* names[] = {"00", "01", "02", "03"};
    // The first card waits 0.5 seconds and each further one 0.07 more: 0.5 + 3 * 0.07 = 0.71 for
    // the fourth.
    const float delays[] = {0.5f, 0.57f, 0.64f, 0.71f};
    for (std::int32_t i = 0; i < 4; ++i) {
        ferrox::Ref<FactionView> card = view->ItemAt(i);
        EXPECT_EQ(names[i], Text(card->get_gameObject()->get_name()));
        EXPECT_EQ(grid->get_transform().Get(), card->get_transform()->get_parent().Get());
        EXPECT_EQ(5, card->get_gameObject()->get_layer());
        // Compared with a tolerance, since sums of such fractions are not exact in floating point.
        EXPECT_NEAR(delays[i], card->AlphaCurve->Delay, 1e-5);
        EXPECT_NEAR(delays[i], card->PositionCurve->Delay, 1e-5);
        EXPECT_TRUE(card->AlphaCurve->get_Playing());
        EXPECT_EQ(Text(screen->factions()->get_Item(i)->name()->get_value()),
                  Text(card->NameLabel->get_text()));
    }
    EXPECT_EQ("faction_death_small", Text(view->ItemAt(3)->SmallIcon->get_spriteName()));
    // The grid laid them out two to a row, in name order.
    const auto at = [&](std::int32_t i) {
        return view->ItemAt(i)->get_transform()->get_localPosition();
    };
    // Index 1 is one cell to the right of index 0. Index 2 starts the second row, and as y grows
    // upwards it lies 320 lower, hence the reversed subtraction below.
    EXPECT_FLOAT_EQ(at(1).x - at(0).x, 500.0f);
    EXPECT_FLOAT_EQ(at(0).y - at(2).y, 320.0f);
    EXPECT_EQ(4u, std::count(Log().begin(), Log().end(), std::string("picture under Factions/")));

    // The second card's button chooses duty; leaving the screen removes the cards.
    Log().clear();
    // Clicks the widget itself, so the path from the button's binding through the card's view
    // model to the order is covered.
    view->ItemAt(1)->ChooseButton->OnClick();
    EXPECT_EQ("order faction_duty with agent", Log().at(0));
    EXPECT_EQ("faction_duty", Text(rules->GetActiveFaction()->id));
    view->set_viewModel(nullptr);
    EXPECT_EQ(0, view->ItemCount());
}

// The game's container: the faction selection's state factory replaces the navigation's empty
// stand-in (the shell registers that one before), and the services' settings are the player
// settings.
TEST_F(FactionSelectionTest, TheCompositionUsesTheFactionSelectionAndTheSettings) {
    // The injector's container is global, so one left by earlier code is dropped first. The
    // offline setting is made before the container is asked for, so that it is in place when the
    // container is composed.
    DI::Injector::ResetForTests();
    Registry::SetUseOfflineEmulation(true);
    CRef game = DI::Injector::GetContainerInstance();
    ObjectRef state = game->Resolve<Common::FactionSelectionUIStateFactory>()->Invoke();
    ASSERT_TRUE(state);
    EXPECT_TRUE(ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<Common::UIState>()))
        << "not the stand-in's empty state but " << state->GetClass()->FullName();
    ObjectRef settings = game->Resolve<Services::ISettings>();
    EXPECT_TRUE(dynamic_cast<Common::Settings::Settings*>(settings.Get()));
    // Both interfaces must lead to the same instance, or a setting changed through one would not
    // be seen through the other.
    EXPECT_EQ(settings.Get(), game->Resolve<Common::Settings::ISettings>().Get());
    // Disposes of the container and clears the global one, so that later tests do not meet its
    // services.
    game->Dispose();
    DI::Injector::ResetForTests();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection::Testing
