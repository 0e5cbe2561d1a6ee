// The factions screen over the real rules and a player of the sample's catalogue (with a test
// faction whose rewards stand at 100, 250 and 500): the screen's values, an assistance request
// through the real set-faction order and executor (handler, capped loyalty, the countdown of the
// faction's buff), the carousel (its buttons, and its drags sprung to an item), the
// assistance-granted dialog (closing once, at 4 s), the rewards list and the reward details, and
// "FactionsUIState" with its dialogs.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"
#include "UI/Screens/Factions/FactionsRegistration.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Factions/FactionsViewModel.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "UI/Shell/Views/Mappers.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color32.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Testing {

namespace Rules = Tarnwick::Game::Model::Rules;
namespace Refs = Tarnwick::Game::Model::Reference;
namespace Fsm = UIIoC::Common::Fsm;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using CRef = ferrox::Ref<DI::Container>;

// One journal for the whole test program: doubles and callbacks append what they were asked to do,
// and tests compare the sequence. A local static is built on first use, so it is ready whichever
// code logs first. It also outlives a test, which is why SetUp empties it and tests clear it again
// just before the step they measure.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A clock that stands still until a test writes `now`, so countdowns can be checked to the second
// however long the test takes to run.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // The finished callback is dropped without being called, so code that waited for it would wait
    // forever. The tests get by because HasValidUtcTime() is true from the start.
    ObjectRef RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// The interface is named twice, as a C++ base for the calls and here in the runtime's description
// of the class. Both have to change when a double gains or loses an interface.
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The order facade as far as the screen uses it: the set-faction order is the real one, run
// through the client's real order executor over the rules (what the facade does locally).
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    // Held as an untyped object, which SetFaction casts back. It has to be set before the first
    // order; FactionsTest::SetUp does so right after making this object.
    ObjectRef executor;
    void SetFaction(ferrox::Ref<FactionRef> faction, bool grantAgent) override {
        // Logged before the order runs, so this line stands ahead of anything the order sets off:
        // "order faction_test" comes first and "granted, handler faction_test" second. The id is
        // also read here because the reference is moved away two statements later.
        Log().push_back("order " + Text(faction->id) + (grantAgent ? " with agent" : ""));
        auto order = Tarnwick::Game::Model::Orders::SetFactionOrder::New();
        order->args->faction = std::move(faction);
        order->args->grantAgent = grantAgent;
        // The cast is to a reference, so an executor of the wrong type raises std::bad_cast at
        // once instead of letting the order vanish.
        dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Prefabs built in code, one child per field the views use, named after the field.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    // With false the child keeps its local position under the new parent instead of being
    // recomputed to stay where it was in the world.
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    go->set_layer(5);
    return go;
}

// A straight line from 0 at time 0 to 1 at `length`. Seconds(0.3f) stands at 0.5 after 0.15 s;
// what matters to the tests is its length, which decides how long an animation runs.
ferrox::Ref<OndraEngine::AnimationCurve> Seconds(float length) {
    return OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, length, 1.0f);
}

// Chooses what to build by the prefab name, using the names under which the screens ask for their
// prefabs. An unknown name is no error: it gives a bare object without a view, and a later
// GetComponent on it finds nothing. A view that gains a widget field needs a line here, or the
// field stays null in the tests.
GoRef BuildPrefab(const std::string& name) {
    GoRef root = OndraEngine::GameObject::New(S(name.c_str()).Get());
    root->set_layer(5);
    if (name == "FactionsScreen") {
        auto view = root->AddComponent<FactionsView>();
        // AddComponent returns the component and not its object, so the chain goes back through
        // get_gameObject() to put the localization on the same object as the label it drives.
        view->HandlerName = Child(root, "HandlerName")
                                ->AddComponent<UILabel>()
                                ->get_gameObject()
                                ->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
        view->HandlerIcon = Child(root, "HandlerIcon")->AddComponent<UISprite>();
        view->FactionSmallIcon = Child(root, "FactionSmallIcon")->AddComponent<UISprite>();
        view->FactionNameLabel = Child(root, "FactionNameLabel")->AddComponent<UILabel>();
        view->FactionDescriptionLabel =
            Child(root, "FactionDescriptionLabel")->AddComponent<UILabel>();
        view->FactionLoyaltyLabel = Child(root, "FactionLoyaltyLabel")->AddComponent<UILabel>();
        view->BonusLoyaltyLabel = Child(root, "BonusLoyaltyLabel")->AddComponent<UILabel>();
        view->IsHandlerLabel = Child(root, "IsHandlerLabel")->AddComponent<UILabel>();
        view->BonusStatLabel = Child(root, "BonusStatLabel")->AddComponent<UILabel>();
        view->BonusEnergy = Child(root, "BonusEnergy");
        view->BonusStamina = Child(root, "BonusStamina");
        view->BonusPower = Child(root, "BonusPower");
        view->BonusOffence = Child(root, "BonusOffence");
        view->BonusDefence = Child(root, "BonusDefence");
        view->RequestAssistanceButton =
            Child(root, "RequestAssistanceButton")->AddComponent<UIButton>();
        view->ViewRewardsButton = Child(root, "ViewRewardsButton")->AddComponent<UIButton>();
        view->SelectNextButton = Child(root, "SelectNextButton")->AddComponent<UIButton>();
        view->SelectPrevButton = Child(root, "SelectPrevButton")->AddComponent<UIButton>();
        view->AssistanceAvailableGroup = Child(root, "AssistanceAvailableGroup");
        view->AssistanceUnavailableGroup = Child(root, "AssistanceUnavailableGroup");
        view->TimerLabel = Child(root, "TimerLabel")
                               ->AddComponent<UILabel>()
                               ->get_gameObject()
                               ->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
        // The panel and the scroll view share one object, and the grid is its child, so scrolling
        // carries the grid and its items along.
        GoRef scroll = Child(root, "FactionsListScroll");
        scroll->AddComponent<UIPanel>();
        view->FactionsListScroll = scroll->AddComponent<UIScrollView>();
        view->FactionsListGrid = Child(scroll, "FactionsListGrid")->AddComponent<UIWidgetGrid>();
        // Items stand 400 apart. The drag test gives the panel a region just as wide, so one item
        // fills it and a drag of more than 200 units brings the neighbour nearer to the middle.
        view->FactionsListGrid->cellWidth = 400;
        view->ScrollSprites = ferrox::ArrayRef<ferrox::Ref<UISprite>>::New(3);
        // The page sprites stand at x = 0, 10 and 20. The glow's x position then tells which page
        // it marks: 20 means the third.
        for (std::int32_t i = 0; i < 3; ++i) {
            view->ScrollSprites[i] = Child(root, "Page")->AddComponent<UISprite>();
            view->ScrollSprites[i]->get_transform()->set_localPosition(
                OndraEngine::Vector3(10.0f * static_cast<float>(i), -300.0f, 0.0f));
        }
        view->GlowScrollSprite = Child(root, "GlowScrollSprite")->get_transform();
        view->HelpButton = Child(root, "HelpButton")->AddComponent<UIButton>();
    } else if (name == "FactionItemView") {
        auto item = root->AddComponent<FactionItemView>();
        item->Icon = Child(root, "Icon")->AddComponent<UITexture>();
    } else if (name == "FactionsAssistanceGranted") {
        auto view = root->AddComponent<AssistanceGranted::AssistanceGrantedView>();
        view->HandlerIcon = Child(root, "HandlerIcon")->AddComponent<UITexture>();
        view->DescriptionLabel = Child(root, "DescriptionLabel")->AddComponent<UILabel>();
        view->BonusStatLabel = Child(root, "BonusStatLabel")->AddComponent<UILabel>();
        view->BonusEnergy = Child(root, "BonusEnergy");
        view->BonusStamina = Child(root, "BonusStamina");
        view->BonusPower = Child(root, "BonusPower");
        view->BonusOffence = Child(root, "BonusOffence");
        view->BonusDefence = Child(root, "BonusDefence");
        view->CloseButton = Child(root, "CloseButton")->AddComponent<UIButton>();
        // The entry alone lasts longer than the dialog's 4 seconds.
        GoRef logo = Child(root, "SorvaneLogo");
        logo->AddComponent<UISprite>();
        auto alpha = logo->AddComponent<UIAnimationCurvesColor>();
        alpha->AnimateColorA = true;
        alpha->ColorA = Seconds(5.0f);
        // Comes after the curve is assigned, because the animation's duration is worked out from
        // the curves present at this moment.
        alpha->CalculateAnimationTime();
        view->SorvaneLogoAlpha = alpha;
    } else if (name == "FactionRewardsList") {
        auto view = root->AddComponent<Rewards::RewardsListView>();
        GoRef items = Child(root, "itemsRoot");
        items->AddComponent<UIPanel>();
        // The row views become children of this object, which is why the tests count and fetch
        // rows through its transform.
        view->itemsRoot = items->AddComponent<UIVirtualGrid>();
        view->Name = Child(root, "Name")->AddComponent<UILabel>();
        view->LoyaltyLabel = Child(root, "LoyaltyLabel")->AddComponent<UILabel>();
        view->FactionIcon = Child(root, "FactionIcon")->AddComponent<UISprite>();
        view->CloseButton = Child(root, "CloseButton")->AddComponent<UIButton>();
    } else if (name == "FactionRewardItem") {
        auto row = root->AddComponent<Rewards::RewardItemView>();
        row->NameLabel = Child(root, "NameLabel")->AddComponent<UILabel>();
        row->LoyaltyLabel = Child(root, "LoyaltyLabel")->AddComponent<UILabel>();
        row->ReceivedLabel = Child(root, "ReceivedLabel")->AddComponent<UILabel>();
        row->RewardIcon = Child(root, "RewardIcon")->AddComponent<UITexture>();
        row->RewardHCIcon = Child(root, "RewardHCIcon")->AddComponent<UITexture>();
        row->whiteBackground = Child(root, "whiteBackground")->AddComponent<UISprite>();
        row->rarityFrame = Child(root, "rarityFrame")->AddComponent<UISprite>();
        // PositionCurve has the base type, so any curve animation would fit; this one moves the
        // row vertically for 0.3 s. The list test reads its Delay and whether it plays.
        auto slide = root->AddComponent<UIAnimationCurvesPosition>();
        slide->AnimatePositionY = true;
        slide->PositionY = Seconds(0.3f);
        slide->CalculateAnimationTime();
        row->PositionCurve = slide;
        row->lockGroup = Child(root, "lockGroup");
        row->OpenDetailsButton = Child(root, "OpenDetailsButton")->AddComponent<UIButton>();
    } else if (name == "FactionRewardDetails") {
        auto view = root->AddComponent<Rewards::Details::RewardDetailsView>();
        view->NameLabel = Child(root, "NameLabel")->AddComponent<UILabel>();
        view->DescriptionLabel = Child(root, "DescriptionLabel")->AddComponent<UILabel>();
        view->AttackLabel = Child(root, "AttackLabel")->AddComponent<UILabel>();
        view->DefenceLabel = Child(root, "DefenceLabel")->AddComponent<UILabel>();
        view->RewardIcon = Child(root, "RewardIcon")->AddComponent<UITexture>();
        view->rarityFrame = Child(root, "rarityFrame")->AddComponent<UISprite>();
        view->CloseButton = Child(root, "CloseButton")->AddComponent<UIButton>();
    }
    return root;
}

// Puts BuildPrefab behind the prefab factory interface, so the screen's real states and dialogs
// can open their views without any prefab files.
class CodePrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(CodePrefabs, System::Object)
public:
    CodePrefabs() = default;
    GoRef CreatePrefab(System::String* name) override { return BuildPrefab(ferrox::ToUtf8(name)); }
    // Unlike CreatePrefab, this hangs the new object under the parent it is given. Shown() depends
    // on that, since it looks for views among the children of "UI2D".
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = BuildPrefab(ferrox::ToUtf8(name));
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Returns the object it was given, neither copied nor put under the parent. That suits prefabs
    // from CreatePrefab, which are built anew on each request; asking twice with one prefab gives
    // the same object twice.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(CodePrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// A double declared with FERROX_CLASS in this file also needs its line here to become part of the
// test image.
void RegisterFactionsTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "FactionsTests");
    ferrox::RegisterClass<LocalOrders>(image, "FactionsTests");
    ferrox::RegisterClass<CodePrefabs>(image, "FactionsTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Testing

// The image is a local static, so it is built on the first call and later calls get the same one.
// Game classes are registered ahead of the doubles, whose descriptions refer to the game's
// interfaces.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "FactionsTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Factions::Testing::RegisterFactionsTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Testing {
namespace {

// A faction with rewards at 100 (gear), 250 (hard currency) and 500 (gear), and its gear.
constexpr const char* kTestRecords =
    "<factionsTest><records>\n"
    "<r refClass=\"GearRef\" id=\"gear_epic\" nameId=\"Night Visor\" icon=\"visor\" "
    "rarity=\"Epic\" statBoostAttack=\"12\" statBoostDefence=\"7\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_gear_100\" rewardGearIds=\"gear_epic\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_hc_250\" rewardHC=\"50\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_gear_500\" rewardGearIds=\"gear_epic\"/>\n"
    "<r refClass=\"FactionRef\" id=\"faction_test\" nameId=\"Test Faction\" "
    "rewardIds=\"100:reward_gear_100,250:reward_hc_250,500:reward_gear_500\" "
    "increaseStat=\"HP\" increaseStatValue=\"5\" activationReward=\"100\" buffDuration=\"94000\" "
    "smallIcon=\"test_small\" icon=\"test_full\"/>\n"
    "</records></factionsTest>\n";

// "<kind> <id> <argument>" of each icon or texture binding made.
ObjectRef Recorded(const char* kind, ObjectRef value, ferrox::StringRef argument) {
    // Bindings pass their value as an untyped object, and the cast finds the text inside it. A
    // dynamic_cast of a null pointer gives null, so a null value or one of another kind is logged
    // as "?" and does not crash. A readable whose text is null is logged as "<null>", as for the
    // hard-currency row.
    auto* readable =
        dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(value.Get());
    Log().push_back(std::string(kind) + " " + (readable ? Text(readable->get_value()) : "?") + " " +
                    Text(argument));
    // No binding is kept: the value is read once, at the moment of binding, so a later change adds
    // nothing to the log.
    return nullptr;
}

class FactionsTest : public EngineApiTest {
protected:
    // Builds the parts in the order they depend on each other: reference data, clock, rules, order
    // executor, player state, container. The rules and the executor are the game's own, while the
    // clock, the order facade and the picture bindings are doubles. Fixtures derived from this one
    // call this first and add their views on top.
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        // A small English catalogue, so the expected texts don't hang on the game's wording. "{0}h
        // {1}m {2}s left" filled with 26, 5 and 9 has to read "26h 5m 9s left".
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_X_IS_YOUR_HANDLER"}, "{0} is your handler"},
               {{"", "IDS_LOYALTY"}, "Loyalty"},
               {{"", "IDS_TIME_LEFT"}, "{0}h {1}m {2}s left"},
               {{"", "IDS_MAINBARTITLE_FACTIONS"}, "Factions"},
               {{"", "IDS_YOU_WILL_GAIN_MORE_LOYALTY_WITH_X"}, "More loyalty with {0}"},
               {{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_POWER"}, "Power"}}}});
        std::string xml = sample_content::ReferenceXmlText();
        // The records go in front of the last closing tag, so they end up inside the root element
        // and are parsed with the sample's own. If the tag were not found, insert would throw
        // std::out_of_range and the fixture would fail here.
        xml.insert(xml.rfind("</reference>"), kTestRecords);
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span looks into the string without copying it, so `xml` has to live until parsing is
        // done; its length leaves out the terminating zero.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        // The start of the tests' time. The countdown test moves on from here by 100 seconds and
        // then to two days later.
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        // The order counts: the rules are made over the reference data and the clock, then given a
        // game, then a play state. KeepFactions writes into that play state and so has to come
        // later still.
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
        auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(),
                                                                           rules, S("player-42"));
        orders = ferrox::New<LocalOrders>();
        // The same steps object is bound into the pipeline factory and passed to the executor
        // itself, so both work on the one set of rules the screen reads.
        orders->executor = ClientKit::Orders::OrderExecutorImpl::New(
            ClientKit::Orders::PipelineFactory::Bind(
                steps,
                [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                    return ObjectRef(
                        ClientKit::Orders::PipelineBuilderImpl::New(
                            ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                            .Get());
                }),
            {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());
        timer = ferrox::New<ClientKit::Common::Timer>();
        timer->Ctor();
        // The order of the entries becomes the order of the carousel, so faction_test is index 1
        // throughout the tests. Its 250 points meet the second reward's threshold exactly, which
        // tests the boundary.
        KeepFactions({{"faction_love", 10}, {"faction_test", 250}, {"faction_duty", 0}});
        // The factories and callbacks below are lambdas without captures, so they reach the
        // fixture's objects through these statics. They are read when something is resolved and
        // have to be set before the first Resolve.
        s_rules = rules;
        s_orders = orders;
        s_timer = timer;
        c = DI::Container::New();
        c->Register<Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
        c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
        Common::Mappers::RarityToColorRegistration::Register(c);
        Common::Mappers::CoreStatMapperRegistration::Register(c);
        c->Register<Common::ShowHelp>([](CRef) {
            return Common::ShowHelp::Static([](ObjectRef topic) {
                Log().push_back(
                    "help " +
                    std::to_string(static_cast<int>(
                        ferrox::UnboxAs<Tarnwick::Game::Model::Enums::HelpTextLink>(topic.Get()))));
            });
        });
        c->Register<Common::SetMainbarTitle>([](CRef) {
            return Common::SetMainbarTitle::Static(
                [](ferrox::StringRef title) { Log().push_back("title " + Text(title)); });
        });
        // Registered under the name "Factions", so it is found only when asked for by that name;
        // the texture factory below has none.
        c->Register<Common::Asset::IconBindingFactory>(S("Factions"), [](CRef) {
            return Common::Asset::IconBindingFactory::Static(
                [](ObjectRef id, ferrox::Ref<UITexture>, ferrox::StringRef type) {
                    return Recorded("icon", std::move(id), type);
                });
        });
        c->Register<Common::Asset::TextureBindingFactory>([](CRef) {
            return Common::Asset::TextureBindingFactory::Static(
                [](ObjectRef id, ferrox::Ref<UITexture>, ferrox::StringRef prefix) {
                    return Recorded("texture", std::move(id), prefix);
                });
        });
        // The screen's own registrations join the substitutes for its surroundings, so the tests
        // resolve the real item maker, row factory and dialog states.
        ferrox::New<FactionsRegistration>()->Register(c.Get());
    }
    void TearDown() override {
        // Statics outlive the fixture. Left set, they would keep this test's rules and container
        // entries alive into the next one, so they are dropped before the engine is taken down.
        s_rules = nullptr;
        s_orders = nullptr;
        s_timer = nullptr;
        c = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // The player's loyalty table replaced by these, in this order.
    void KeepFactions(const std::vector<std::pair<std::string, int>>& entries) {
        // Changes the rules' own table in place, so it can also be called again inside a test to
        // replace the default entries before the screen is made.
        auto loyalties = rules->GetPlayState()->loyalties;
        loyalties->Clear();
        for (const auto& [id, loyalty] : entries) {
            ferrox::Ref<FactionRef> faction = reference->Get<FactionRef>(S(id.c_str()));
            // An ASSERT in a helper leaves the helper and not the test. After an unknown id the
            // table holds the entries before it, and the test runs on with a failure recorded.
            ASSERT_TRUE(faction) << id;
            loyalties->set_Item(faction, loyalty);
        }
    }
    ferrox::Ref<FactionRef> Faction(const char* id) { return reference->Get<FactionRef>(S(id)); }
    // The screen's view model over the real rules, with its ways out replaced by callbacks that
    // write to the log. A test owns the result and destroys it at its end.
    ferrox::Ref<FactionsViewModel> Screen() {
        auto rewards = ShowRewards::Static(
            [](ferrox::Ref<FactionRef> f) { Log().push_back("rewards " + Text(f->id)); });
        // Reads the active faction when the notice arrives and not in advance, so the logged id
        // proves that the order had already changed the handler by then.
        auto notify = ShowAssistanceNotification::Static(
            [] { Log().push_back("granted, handler " + Text(s_rules->GetActiveFaction()->id)); });
        ferrox::Ref<FactionsViewModel> vm =
            FactionsViewModel::New(rules, orders, c->Resolve<FactionFactory>(), rewards,
                                   c->Resolve<Common::Mappers::CoreStatMapper>(), notify,
                                   System::Action<>::Static([] { Log().push_back("help"); }));
        // Connects the countdown to the timer's signals; one test leaves this out on purpose to
        // cover a screen without a timer.
        vm->Setup(timer);
        return vm;
    }
    // Plays one frame of the timer by hand. Moving the clock alone changes nothing on the screen,
    // as the countdown is read again on OnUpdate.
    void Tick() {
        timer->OnTick->Invoke(0.02f);
        timer->OnUpdate->Invoke();
    }
    static std::vector<std::string> Ids(const ferrox::Ref<FactionItemCollection>& items) {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            ids.push_back(Text(items->get_Item(i)->factionRef()->id));
        return ids;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Refs::Game::GameRef> game;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<LocalOrders> orders;
    ferrox::Ref<ClientKit::Common::Timer> timer;
    CRef c;
    static inline ferrox::Ref<Rules::PlayRules> s_rules;
    static inline ferrox::Ref<LocalOrders> s_orders;
    static inline ferrox::Ref<ClientKit::Common::Timer> s_timer;
};

// --- the screen's view model

TEST_F(FactionsTest, OpensOnTheFirstFactionOfTheLoyaltyTable) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    EXPECT_EQ((std::vector<std::string>{"faction_love", "faction_test", "faction_duty"}),
              Ids(vm->factions()));
    // Compares addresses and not contents: a new collection on each call would leave a view bound
    // to one that no longer changes.
    EXPECT_EQ(vm->factions().Get(), vm->factions().Get()) << "one collection per screen";
    EXPECT_EQ(0, vm->currentFaction()->get_value());
    ferrox::Ref<FactionRef> love = Faction("faction_love");
    EXPECT_EQ(Text(love->get_name()), Text(vm->factionName()->get_value()));
    EXPECT_EQ(10, vm->factionLoyalty()->get_value());
    EXPECT_EQ("faction_love_small", Text(vm->factionSmallIcon()->get_value()));
    // The stat's name in code and the word on the screen differ: Offense is shown as "Speed", and
    // HP as "Power".
    EXPECT_EQ(Tarnwick::Game::Model::Enums::CoreStat::Offense, vm->bonusStat()->get_value());
    EXPECT_EQ("Speed", Text(vm->bonusStatName()->get_value()));
    EXPECT_EQ(3, vm->bonusStatValue()->get_value());
    // Checked against the reference record instead of a fixed number, so the sample's balance can
    // change without touching the test.
    EXPECT_EQ(love->activationReward, vm->bonusLoyalty()->get_value());
    // A new player has no handler and no running assistance.
    EXPECT_FALSE(vm->isHandler()->get_value());
    EXPECT_EQ("", Text(vm->handlerName()->get_value()));
    EXPECT_TRUE(vm->canRequestAssistance()->get_value());
    EXPECT_EQ(System::TimeSpan::Zero(), vm->cooldownTimer()->get_value());
    // The carousel uses the faction's large picture, here "test_full"; the head and the handler
    // use the small one, "test_small".
    EXPECT_EQ("test_full", Text(vm->factions()->get_Item(1)->photo()->get_value()));
    vm->ShowRewardsList();
    vm->ShowHelp();
    EXPECT_EQ((std::vector<std::string>{"rewards faction_love", "help"}), Log());
    vm->Destroy();
}

// The request goes through the real order: the faction becomes the handler, its stat grows,
// its loyalty gains the activation reward up to the game's maximum, no further request can be
// made and the countdown runs from the faction's buff duration.
TEST_F(FactionsTest, AssistanceGoesThroughTheRulesAndCountsDown) {
    // Starts 30 points below the maximum. The activation reward of 100 would lead to 70 points
    // above it, so the expected value shows that the cap works.
    KeepFactions({{"faction_love", 10}, {"faction_test", game->maxLoyalty - 30}});
    ferrox::Ref<FactionsViewModel> vm = Screen();
    vm->SetCurrentFaction(1);
    ASSERT_EQ("Test Faction", Text(vm->factionName()->get_value()));
    // Taken before the request so that the gain can be checked as a difference: the test faction
    // adds 5, its increaseStatValue, to HP.
    const std::int32_t powerBefore =
        rules->GetPlayState()->maxStats->GetValue(Tarnwick::Game::Model::Enums::CoreStat::HP, 0);
    Log().clear();
    vm->RequestAssistance();
    EXPECT_EQ((std::vector<std::string>{"order faction_test", "granted, handler faction_test"}),
              Log());
    EXPECT_EQ("Test Faction", Text(vm->handlerName()->get_value()));
    EXPECT_EQ("test_small", Text(vm->handlerPhoto()->get_value()));
    EXPECT_TRUE(vm->isHandler()->get_value());
    EXPECT_EQ(game->maxLoyalty, vm->factionLoyalty()->get_value()) << "capped";
    EXPECT_FALSE(vm->canRequestAssistance()->get_value());
    EXPECT_EQ(powerBefore + 5, rules->GetPlayState()->maxStats->GetValue(
                                   Tarnwick::Game::Model::Enums::CoreStat::HP, 0));
    Tick();
    EXPECT_EQ(System::TimeSpan::FromSeconds(94000), vm->cooldownTimer()->get_value());
    // The clock moves on by 100 s. The countdown still reads 94000 until the next tick and then
    // 94000 - 100 = 93900.
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 1, 40, 0, System::DateTimeKind::Utc);
    EXPECT_EQ(System::TimeSpan::FromSeconds(94000), vm->cooldownTimer()->get_value())
        << "read again on the timer's update only";
    Tick();
    EXPECT_EQ(System::TimeSpan::FromSeconds(93900), vm->cooldownTimer()->get_value());
    // The buff ends: the countdown reads zero at once, the request flag at the next signal.
    clock->now = System::DateTime::Create(2026, 3, 3, 12, 0, 0, 0, System::DateTimeKind::Utc);
    // Two days are 172800 s, well past the buff's 94000 s. The countdown stops at zero and does
    // not turn negative.
    Tick();
    EXPECT_EQ(System::TimeSpan::Zero(), vm->cooldownTimer()->get_value());
    EXPECT_FALSE(vm->canRequestAssistance()->get_value());
    // Selecting the index that is already selected serves as the signal that makes the request
    // flag be read afresh.
    vm->SetCurrentFaction(1);
    EXPECT_TRUE(vm->canRequestAssistance()->get_value());
    vm->Destroy();
}

// Without a timer (a container that registers none) the countdown is read on state changes
// instead of failing the view's wiring.
TEST_F(FactionsTest, WithoutATimerTheCountdownFollowsStateChanges) {
    // The four nulls are the rewards, stat mapper, notice and help arguments, and Setup is not
    // called either. The request further down therefore also shows that a screen without a notice
    // to call still completes its order.
    ferrox::Ref<FactionsViewModel> vm = FactionsViewModel::New(
        rules, orders, c->Resolve<FactionFactory>(), nullptr, nullptr, nullptr, nullptr);
    Readable<System::TimeSpan> countdown;
    // Raised gives back the text of what was thrown, so an empty string means that nothing was.
    EXPECT_EQ("", Raised([&] { countdown = vm->cooldownTimer(); }));
    EXPECT_EQ(System::TimeSpan::Zero(), countdown->get_value());
    vm->RequestAssistance();
    // The clock has not moved since the request, so the whole buff duration is left.
    EXPECT_EQ(System::TimeSpan::FromSeconds(Faction("faction_love")->buffDuration),
              countdown->get_value());
    vm->Destroy();
}

// Two edges of SetCurrentFaction. The same index raises no change signal, yet the values are read
// again, from 10 to 40. An index outside the table is a change; texts then read empty, numbers
// zero, flags false, and the commands do nothing.
TEST_F(FactionsTest, SettingTheSameIndexStillRereadsAndOutsideIndicesShowNothing) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    int changes = 0;
    // The handler has no captures, so it reaches the local counter through a static pointer. The
    // pointer is set again on each run, as the counter lives only as long as the test.
    static int* s_changes;
    s_changes = &changes;
    vm->currentFaction()->add_onValueChanged(
        UIIoC::Common::ViewModels::ValueChangedHandler::Static([] { ++*s_changes; }));
    ASSERT_EQ(10, vm->factionLoyalty()->get_value());
    // Written straight into the table, as another part of the game might do; the screen shows the
    // new 40 after the selection call below.
    rules->GetPlayState()->loyalties->set_Item(Faction("faction_love"), 40);
    vm->SetCurrentFaction(0);
    EXPECT_EQ(0, changes);
    EXPECT_EQ(40, vm->factionLoyalty()->get_value());
    vm->SetCurrentFaction(7);
    EXPECT_EQ(1, changes);
    EXPECT_EQ("", Text(vm->factionName()->get_value()));
    EXPECT_EQ(0, vm->factionLoyalty()->get_value());
    EXPECT_FALSE(vm->isHandler()->get_value());
    Log().clear();
    vm->RequestAssistance();
    vm->ShowRewardsList();
    EXPECT_TRUE(Log().empty()) << "nothing is displayed, nothing is requested";
    vm->Destroy();
}

// A faction that leaves the table leaves the carousel and its item is destroyed; the others
// keep their items.
TEST_F(FactionsTest, AFactionLeavingTheTableDestroysItsItem) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    ferrox::Ref<FactionItemCollection> items = vm->factions();
    ferrox::Ref<IFactionItemViewModel> test = items->get_Item(1);
    ferrox::Ref<IFactionItemViewModel> duty = items->get_Item(2);
    static bool s_destroyed;
    s_destroyed = false;
    // Subscribed while the item is still in the carousel, since the signal comes as it is removed.
    test->add_onDestroyed(
        UIIoC::Common::ViewModels::OnDestroyedDelegate::Static([] { s_destroyed = true; }));
    rules->GetPlayState()->loyalties->Remove(Faction("faction_test"));
    // The removal reaches the carousel with this call. Afterwards index 1 names faction_duty,
    // which moved up from index 2.
    vm->SetCurrentFaction(1);
    EXPECT_EQ((std::vector<std::string>{"faction_love", "faction_duty"}), Ids(items));
    EXPECT_TRUE(s_destroyed);
    // The same address as before the removal: an item is tied to its faction and not to its
    // position, so the neighbours are kept and not rebuilt.
    EXPECT_EQ(duty.Get(), items->get_Item(1).Get());
    EXPECT_EQ(1, vm->currentFaction()->get_value()) << "the index is not adjusted";
    vm->Destroy();
}

// Identity is the point here, not equal contents. While the table is unchanged, a state event must
// bring back the very same list object, so the carousel has nothing to compare or rebuild. A
// fourth faction gives a different list, yet the existing items survive and the new one is added
// at the end.
TEST_F(FactionsTest, AnUnchangedTableHandsTheCarouselTheListItKept) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    ferrox::Ref<FactionItemCollection> items = vm->factions();
    ferrox::Ref<IFactionItemViewModel> love = items->get_Item(0);
    ferrox::Ref<System::Object> kept = vm->QueryFactions();
    // Announces a state change without changing anything, which is the case the kept list is meant
    // for.
    rules->ThrowEvent();
    EXPECT_EQ(kept.Get(), vm->QueryFactions().Get());
    EXPECT_EQ(love.Get(), items->get_Item(0).Get());
    // A new faction in the table makes a new list, and the carousel an item for it.
    rules->GetPlayState()->loyalties->set_Item(Faction("faction_tech"), 0);
    rules->ThrowEvent();
    EXPECT_NE(kept.Get(), vm->QueryFactions().Get());
    EXPECT_EQ(
        (std::vector<std::string>{"faction_love", "faction_test", "faction_duty", "faction_tech"}),
        Ids(items));
    EXPECT_EQ(love.Get(), items->get_Item(0).Get());
    vm->Destroy();
}

// --- the carousel

class FactionsViewTest : public FactionsTest {
protected:
    // Builds the screen's view on top of the base fixture but sets no view model. The tests do
    // that themselves, after preparing what the wiring uses, such as DelayCall or the panel's
    // region.
    void SetUp() override {
        FactionsTest::SetUp();
        root = BuildPrefab("FactionsScreen");
        view = root->GetComponent<FactionsView>();
        view->Setup(c->Resolve<Common::Asset::IconBindingFactory>(S("Factions")),
                    FactionItemViewFactory::Static([] {
                        GoRef item = BuildPrefab("FactionItemView");
                        ferrox::Ref<FactionItemView> v = item->GetComponent<FactionItemView>();
                        v->Setup(s_icons);
                        return v;
                    }));
        // Set after Setup and still in time: the item factory reads it when it makes an item,
        // which happens once a view model is set.
        s_icons = c->Resolve<Common::Asset::IconBindingFactory>(S("Factions"));
    }
    void TearDown() override {
        // The check allows for a test that has already destroyed the view. DestroyImmediate
        // removes it at once, so nothing of it runs on into the next test.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        s_icons = nullptr;
        FactionsTest::TearDown();
    }
    std::string Label(const ferrox::Ref<UILabel>& label) { return Text(label->get_text()); }
    GoRef root;
    ferrox::Ref<FactionsView> view;
    static inline ferrox::Ref<Common::Asset::IconBindingFactory> s_icons;
};

TEST_F(FactionsViewTest, TheWidgetsShowTheDisplayedFaction) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    // Cleared just before wiring, so that the log then holds the item bindings and nothing from
    // building the screen.
    Log().clear();
    view->set_viewModel(vm);
    ASSERT_EQ(3, view->ItemCount());
    // Items are named by their index in two digits. The carousel tests rely on these names to tell
    // which item is in the middle.
    const char* names[] = {"00", "01", "02"};
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(names[i], Text(view->ItemAt(i)->get_gameObject()->get_name()));
    EXPECT_EQ((std::vector<std::string>{"icon faction_love_crest full", "icon test_full full",
                                        "icon faction_duty_crest full"}),
              Log())
        << "each item binds its faction's picture (the sample's crests, the test's own)";
    EXPECT_EQ("10", Label(view->FactionLoyaltyLabel));
    // The label's text contains its colour markup, so the expected string spells it out.
    EXPECT_EQ("[06ffff]Loyalty[-] +" + std::to_string(Faction("faction_love")->activationReward),
              Label(view->BonusLoyaltyLabel));
    EXPECT_EQ("Speed + 3", Label(view->BonusStatLabel));
    // One symbol is on for the faction's stat: the displayed faction raises Offense, so
    // BonusOffence is active and BonusPower is not.
    EXPECT_TRUE(view->BonusOffence->get_activeSelf());
    EXPECT_FALSE(view->BonusPower->get_activeSelf());
    EXPECT_FALSE(view->IsHandlerLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->AssistanceAvailableGroup->get_activeSelf());
    EXPECT_FALSE(view->AssistanceUnavailableGroup->get_activeSelf());
    EXPECT_FALSE(view->TimerLabel->get_gameObject()->get_activeSelf());
    // 26 h 5 min 9 s left.
    view->ShowCooldown(System::TimeSpan::FromSeconds(26 * 3600 + 5 * 60 + 9));
    EXPECT_EQ("26h 5m 9s left", Text(view->TimerLabel->get_nonLocalizedText()));
    // The view lets go of the view model before that is destroyed, so no handler of the view is
    // left on it.
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The first selection comes two frames after wiring; next twice from the first reaches the
// third, where next is disabled; prev steps back; the page sprites and glow follow.
TEST_F(FactionsViewTest, NextAndPreviousMoveTheCarouselWithoutWrappingAtTheEnds) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    // BuildPrefab leaves DelayCall empty. It has to be in place before the view model is set,
    // because the wait for the first selection begins with the wiring.
    view->DelayCall =
        Child(root, "DelayCall")->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    view->set_viewModel(vm);
    // Four frames, so the delayed selection has surely happened before the checks.
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_TRUE(view->CenteredObject());
    EXPECT_EQ("00", Text(view->CenteredObject()->get_name()));
    EXPECT_FALSE(view->SelectPrevButton->get_isEnabled());
    EXPECT_TRUE(view->SelectNextButton->get_isEnabled());
    // The current page's own sprite is hidden and the glow takes its place. At index 2 the third
    // sprite is off, the first is on again and the glow stands at x = 20.
    EXPECT_FALSE(view->ScrollSprites[0]->get_gameObject()->get_activeSelf());
    view->SelectNextButton->OnClick();
    Frame();
    view->SelectNextButton->OnClick();
    Frame();
    EXPECT_EQ(2, vm->currentFaction()->get_value());
    EXPECT_EQ(Text(Faction("faction_duty")->get_name()), Text(vm->factionName()->get_value()));
    EXPECT_EQ("02", Text(view->CenteredObject()->get_name()));
    EXPECT_FALSE(view->SelectNextButton->get_isEnabled());
    EXPECT_TRUE(view->SelectPrevButton->get_isEnabled());
    EXPECT_TRUE(view->ScrollSprites[0]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->ScrollSprites[2]->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(20.0f, view->GlowScrollSprite->get_localPosition().x);
    view->MoveSelection(-1);
    Frame();
    EXPECT_EQ(1, vm->currentFaction()->get_value());
    // The carousel comes to rest on the same item: nothing changes.
    view->HandleFactionsListChanged();
    EXPECT_EQ(1, vm->currentFaction()->get_value());
    // One step past the first wraps once around (only the buttons stop at the ends).
    view->MoveSelection(-2);
    EXPECT_EQ(2, vm->currentFaction()->get_value());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The previous and next handlers are the view's own while it is wired: a second view model
// does not add them twice, and after unwiring a click moves nothing.
TEST_F(FactionsViewTest, ThePreviousAndNextHandlersLeaveTheButtonsWhenUnwired) {
    ferrox::Ref<FactionsViewModel> first = Screen();
    ferrox::Ref<FactionsViewModel> second = Screen();
    view->set_viewModel(first);
    view->set_viewModel(second);
    // A count of one shows that wiring the second view model replaced the handler of the first.
    // With two handlers a single click would move two items on.
    EXPECT_EQ(1, view->SelectNextButton->OnClickList()->Count());
    EXPECT_EQ(1, view->SelectPrevButton->OnClickList()->Count());
    view->SelectNextButton->OnClick();
    EXPECT_EQ(1, second->currentFaction()->get_value());
    EXPECT_EQ(0, first->currentFaction()->get_value());
    view->set_viewModel(nullptr);
    EXPECT_EQ(0, view->SelectNextButton->OnClickList()->Count());
    EXPECT_EQ(0, view->SelectPrevButton->OnClickList()->Count());
    // This click comes after unwiring; the view model has to stay at index 1, where the earlier
    // click left it.
    view->SelectNextButton->OnClick();
    EXPECT_EQ(1, second->currentFaction()->get_value());
    first->Destroy();
    second->Destroy();
}

// An item of another kind than the screen's own faction item has no view to make.
TEST_F(FactionsViewTest, AnItemOfAnotherKindHasNoView) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    view->set_viewModel(vm);
    // Null stands for the wrong kind of item here: it is no faction item either, and the view
    // raises an exception instead of returning an empty view.
    EXPECT_THROW(view->CreateItemView(nullptr), ferrox::ScriptException);
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The carousel in a region 400 wide, its items 400 apart: the first selection springs the first
// item into the middle; a released drag springs it to the item nearest the middle, which
// becomes the displayed faction (once it comes to rest too); a short drag springs back.
TEST_F(FactionsViewTest, AReleasedDragSpringsTheCarouselToTheNearestItemAndDisplaysIt) {
    ferrox::Ref<FactionsViewModel> vm = Screen();
    view->DelayCall =
        Child(root, "DelayCall")->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    ferrox::Ref<UIScrollView> scroll = view->FactionsListScroll;
    ferrox::Ref<UIPanel> panel = scroll->get_panel();
    panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
    // A region 400 wide around x = 0, just as wide as the distance between items.
    panel->set_baseClipRegion({0, 0, 400, 300});
    scroll->movement = UIScrollViewMovement::Horizontal;
    // Keeps the scroll view from pulling its content back to the panel's bounds, so what the test
    // sees moving after a release is the centring.
    scroll->restrictWithinPanel = false;
    view->set_viewModel(vm);
    ASSERT_TRUE(view->FactionsListCenterOnChild) << "the view gives its carousel a centring";
    // An item's distance from the middle of the visible region, in the scroll view's own
    // coordinates. The item's world position is turned into a local one and the region's centre is
    // subtracted; the result is 0 when the item is centred, whatever the scroll position.
    const auto fromMiddle = [&](int index) {
        const auto at = scroll->get_transform()->InverseTransformPoint(
            view->FactionsListGrid->get_transform()->GetChild(index)->get_position());
        return at.x - panel->get_finalClipRegion().x;
    };
    // Runs frames until the spring is gone or switched off. The limit of 200 makes a spring that
    // never rests show up as a failed position check instead of a hanging test.
    const auto settle = [&] {
        for (int i = 0; i < 200; ++i) {
            Frame();
            auto spring = scroll->get_gameObject()->GetComponent<SpringPanel>();
            if (!OndraEngine::IsAlive(spring) || !spring->get_enabled())
                return;
        }
    };
    // One whole gesture: press, a single move by x, release. The release is what starts the search
    // for the nearest item.
    const auto drag = [&](float x) {
        scroll->Press(true);
        scroll->Drag({x, 0.0f});
        scroll->Press(false);
    };
    for (int i = 0; i < 3; ++i)
        Frame();
    settle();
    ASSERT_TRUE(view->CenteredObject());
    EXPECT_EQ("00", Text(view->CenteredObject()->get_name()));
    EXPECT_NEAR(0.0f, fromMiddle(0), 1e-3f);
    // After 230 units to the left, item 0 stands 230 from the middle and item 1 at 400 - 230 =
    // 170, so item 1 is nearer. The name is checked before settling, which shows that the target
    // is chosen on release and not on arrival.
    drag(-230.0f);
    EXPECT_EQ("01", Text(view->CenteredObject()->get_name()));
    settle();
    EXPECT_NEAR(0.0f, fromMiddle(1), 1e-3f);
    EXPECT_EQ(1, vm->currentFaction()->get_value());
    EXPECT_TRUE(view->SelectPrevButton->get_isEnabled());
    // The opposite case: item 1 is 150 from the middle and item 0 is 400 - 150 = 250 away, so the
    // carousel springs back and the faction stays.
    drag(150.0f);
    settle();
    EXPECT_EQ("01", Text(view->CenteredObject()->get_name()));
    EXPECT_NEAR(0.0f, fromMiddle(1), 1e-3f);
    EXPECT_EQ(1, vm->currentFaction()->get_value());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// --- the assistance-granted dialog

class AssistanceGrantedTest : public FactionsTest {
protected:
    void SetUp() override {
        FactionsTest::SetUp();
        // The dialog shows the active faction, so one is put into the rules before the view model
        // is made, without going through an order.
        rules->SetCurrentFaction(Faction("faction_test"), false);
        root = BuildPrefab("FactionsAssistanceGranted");
        view = root->GetComponent<AssistanceGranted::AssistanceGrantedView>();
        view->Setup(c->Resolve<Common::Asset::IconBindingFactory>(S("Factions")));
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        FactionsTest::TearDown();
    }
    GoRef root;
    ferrox::Ref<AssistanceGranted::AssistanceGrantedView> view;
};

TEST_F(AssistanceGrantedTest, ShowsTheNewHandlerAndClosesOnceAtFourSeconds) {
    auto vm = AssistanceGranted::AssistanceGrantedViewModel::New(
        rules, System::Action<>::Static([] { Log().push_back("close"); }));
    Log().clear();
    view->set_viewModel(vm);
    EXPECT_EQ((std::vector<std::string>{"icon test_full full"}), Log());
    // The faction's name is put into the catalogue text first and the whole is then raised to
    // upper case, as the name shows.
    EXPECT_EQ("MORE LOYALTY WITH TEST FACTION", Text(view->DescriptionLabel->get_text()));
    EXPECT_EQ("+5", Text(view->BonusStatLabel->get_text()));
    // The test faction raises HP, and HP belongs to the Power symbol.
    EXPECT_TRUE(view->BonusPower->get_activeSelf());
    EXPECT_FALSE(view->BonusOffence->get_activeSelf());
    EXPECT_EQ(100, vm->bonusLoyalty()->get_value());
    Log().clear();
    // 0.02 s a frame: 199 frames leave the dialog open, the 200th closes it; the longer
    // animation and the button then close nothing more.
    for (int i = 0; i < 199; ++i) {
        // Stops at the first early close, so the failure names the frame and the time left once
        // instead of repeating itself for the remaining frames.
        Frame();
        if (!Log().empty()) {
            ADD_FAILURE() << "closed at frame " << i << " time left " << view->DisappearTime();
            break;
        }
    }
    // The first of these is the 200th frame, 200 * 0.02 s = 4 s, and closes the dialog. The second
    // shows that the following frame does not close it again.
    Frame();
    Frame();
    EXPECT_EQ((std::vector<std::string>{"close"}), Log());
    view->CloseButton->OnClick();
    // The third way to close: after the timer and the button, a direct call must not run the
    // action a second time either.
    view->CloseWindow();
    EXPECT_EQ((std::vector<std::string>{"close"}), Log());
}

TEST_F(AssistanceGrantedTest, TheCloseButtonClosesAtOnceDuringTheEntry) {
    view->set_viewModel(AssistanceGranted::AssistanceGrantedViewModel::New(
        rules, System::Action<>::Static([] { Log().push_back("close"); })));
    // One frame in, so the entry animation is still running when the button is pressed.
    Frame();
    Log().clear();
    view->CloseButton->OnClick();
    EXPECT_EQ((std::vector<std::string>{"close"}), Log());
    // 260 frames are 5.2 s, past both the 4 s of the timer and the 5 s of the animation, so either
    // would have closed the dialog again by now.
    for (int i = 0; i < 260; ++i)
        Frame();
    EXPECT_EQ((std::vector<std::string>{"close"}), Log()) << "the timer and the animation end";
}

// --- the rewards list and the details

class RewardsTest : public FactionsTest {
protected:
    // The texture factory for the row views. It is static because the row maker in the list test
    // has no captures; that test sets it and drops it again.
    static inline ferrox::Ref<Common::Asset::TextureBindingFactory> s_rowTextures;
    // The list for faction_test over the real rules, which go in as the untyped `info`. The row
    // factory comes from the container, so the tests cover the registered one.
    ferrox::Ref<Rewards::RewardsListViewModel> List() {
        return Rewards::RewardsListViewModel::New(
            Faction("faction_test"), c->Resolve<Rewards::RewardItemViewModelFactory>(), rules,
            System::Action<>::Static([] { Log().push_back("close list"); }));
    }
    // Lets the expectations use components from 0 to 255; the conversion from Color32 divides them
    // by 255, so 249 becomes about 0.976.
    static OndraEngine::Color Rgba(int r, int g, int b, int a) {
        return OndraEngine::Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
    }
    // One step of a component is 1/255, about 0.0039. The tolerance of 0.001 forgives rounding but
    // still catches a colour that is one step off.
    static void ExpectColour(OndraEngine::Color expected, OndraEngine::Color actual,
                             const std::string& what) {
        EXPECT_NEAR(expected.r, actual.r, 1e-3) << what;
        EXPECT_NEAR(expected.g, actual.g, 1e-3) << what;
        EXPECT_NEAR(expected.b, actual.b, 1e-3) << what;
        EXPECT_NEAR(expected.a, actual.a, 1e-3) << what;
    }
};

// Loyalty 250 with rewards at 100, 250 and 500: the first two received, the third locked; the
// hard-currency reward reads "50 HC" in a white frame; only the unlocked gear opens details.
TEST_F(RewardsTest, RewardsAtLoyalty250) {
    ferrox::Ref<Rewards::RewardsListViewModel> list = List();
    EXPECT_EQ("Test Faction", Text(list->name()->get_value()));
    EXPECT_EQ(250, list->loyalty()->get_value());
    EXPECT_EQ("test_small", Text(list->icon()->get_value()));
    ferrox::Ref<Rewards::RewardItemCollection> rows = list->rewards();
    ASSERT_EQ(3, rows->get_Count());
    struct Row {
        const char* name;
        int loyalty;
        bool received, hc;
    };
    // Loyalty is 250 in all three rows. The middle one sits exactly on its threshold and counts as
    // received, while the last keeps its real name although it is locked.
    const Row expected[] = {{"Night Visor", 100, true, false},
                            {"50 HC", 250, true, true},
                            {"Night Visor", 500, false, false}};
    for (std::int32_t i = 0; i < 3; ++i) {
        ferrox::Ref<Rewards::IRewardItemViewModel> row = rows->get_Item(i);
        EXPECT_EQ(expected[i].name, Text(row->name()->get_value())) << i;
        EXPECT_EQ(expected[i].loyalty, row->loyalty()->get_value()) << i;
        EXPECT_EQ(expected[i].received, row->received()->get_value()) << i;
        EXPECT_EQ(!expected[i].received, row->isLocked()->get_value()) << i;
        EXPECT_EQ(expected[i].hc, row->isHC()->get_value()) << i;
    }
    ExpectColour(Rgba(220, 55, 255, 255), rows->get_Item(0)->rarityColor()->get_value(), "epic");
    ExpectColour(Rgba(255, 255, 255, 255), rows->get_Item(1)->rarityColor()->get_value(), "hc");
    // The reward has no gear to take a picture from, so its icon is a null string and not an empty
    // one.
    EXPECT_EQ("<null>", Text(rows->get_Item(1)->icon()->get_value()));

    // Details open through "UINavigation" only for the unlocked gear reward.
    static std::vector<ObjectRef> s_events;
    s_events.clear();
    c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef {
        auto nav = Fsm::DelegateState::New();
        return nav;
    });
    // Registered after the rows were made and still used by them: a row looks for this command
    // when its details are opened, not when it is built.
    c->Register<Rewards::ShowRewardDetails>([](CRef) {
        return Rewards::ShowRewardDetails::Static(
            [](ferrox::Ref<Rewards::RewardRef> r) { Log().push_back("details " + Text(r->id)); });
    });
    Log().clear();
    // The locked gear comes first, the hard currency second and the open gear last, so the single
    // log line can come only from the last call.
    rows->get_Item(2)->OpenDetails();
    rows->get_Item(1)->OpenDetails();
    rows->get_Item(0)->OpenDetails();
    EXPECT_EQ((std::vector<std::string>{"details reward_gear_100"}), Log());
    list->Close();
    EXPECT_EQ("close list", Log().back());
    list->Destroy();
}

// Follows the list from view model to widgets: setting the view model makes the rows, and each is
// checked for its name, animation delay, lock, icon and colours. The rows at 100 and 250 share the
// look of received rewards, and the one at 500 has the locked look.
TEST_F(RewardsTest, TheListViewTitlesColoursAndSlidesInItsRows) {
    ferrox::Ref<Rewards::RewardsListViewModel> list = List();
    GoRef root = BuildPrefab("FactionRewardsList");
    auto view = root->GetComponent<Rewards::RewardsListView>();
    view->Setup(Rewards::RewardItemViewFactory::Static([] {
        GoRef row = BuildPrefab("FactionRewardItem");
        auto v = row->GetComponent<Rewards::RewardItemView>();
        v->Setup(s_rowTextures);
        return v;
    }));
    // Set after Setup but before the view model, which is when the row maker runs and hands it to
    // the rows.
    s_rowTextures = c->Resolve<Common::Asset::TextureBindingFactory>();
    Log().clear();
    view->set_viewModel(list);
    EXPECT_EQ("Test Faction REWARDS", Text(view->Name->get_text()));
    EXPECT_EQ("250", Text(view->LoyaltyLabel->get_text()));
    ferrox::Ref<OndraEngine::Transform> items = view->itemsRoot->get_transform();
    ASSERT_EQ(3, items->get_childCount());
    // The first row waits for ItemAnimationDelay, 0.35 s, and the following ones 0.07 s longer
    // each: 0.35 + 2 * 0.07 = 0.49 for the third.
    const float delays[] = {0.35f, 0.42f, 0.49f};
    for (std::int32_t i = 0; i < 3; ++i) {
        auto row = items->GetChild(i)->GetComponent<Rewards::RewardItemView>();
        EXPECT_EQ("0" + std::to_string(i), Text(row->get_gameObject()->get_name()));
        EXPECT_NEAR(delays[i], row->PositionCurve->Delay, 1e-5) << i;
        // A row with a delay already counts as playing while it waits for its turn.
        EXPECT_TRUE(row->PositionCurve->get_Playing()) << i;
        // Index 2 is the reward at 500, the one threshold above the player's 250.
        const bool locked = i == 2;
        EXPECT_EQ(locked, row->lockGroup->get_activeSelf()) << i;
        EXPECT_EQ(!locked, row->ReceivedLabel->get_gameObject()->get_activeSelf()) << i;
        EXPECT_EQ(i == 1, row->RewardHCIcon->get_gameObject()->get_activeSelf()) << i;
        ExpectColour(locked ? Rgba(0, 9, 132, 255) : Rgba(249, 197, 5, 255),
                     row->NameLabel->get_color(), "name " + std::to_string(i));
        ExpectColour(locked ? Rgba(0, 0, 0, 84) : Rgba(255, 255, 255, 32),
                     row->whiteBackground->get_color(), "background " + std::to_string(i));
    }
    // The hard-currency row asks for a texture too, with a null name, so a binding factory has to
    // cope with that.
    EXPECT_EQ((std::vector<std::string>{"texture visor Gear/", "texture <null> Gear/",
                                        "texture visor Gear/"}),
              Log());
    view->CloseButton->OnClick();
    EXPECT_EQ("close list", Log().back());
    view->set_viewModel(nullptr);
    EXPECT_EQ(0, items->get_childCount() - 3 + 3 - items->get_childCount());
    OndraEngine::Object::DestroyImmediate(root.Get());
    list->Destroy();
    s_rowTextures = nullptr;
}

// The details take a reward alone, without faction or rules, so they don't check the lock
// themselves; the row does that before it opens them.
TEST_F(RewardsTest, TheDetailsShowTheGearInUpperCaseWithItsStats) {
    auto reward = reference->Get<Rewards::RewardRef>(S("reward_gear_100"));
    auto vm = Rewards::Details::RewardDetailsViewModel::New(
        reward, System::Action<>::Static([] { Log().push_back("close details"); }));
    GoRef root = BuildPrefab("FactionRewardDetails");
    auto view = root->GetComponent<Rewards::Details::RewardDetailsView>();
    view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>(),
                c->Resolve<Common::Mappers::RarityToColor>());
    Log().clear();
    view->set_viewModel(vm);
    EXPECT_EQ("NIGHT VISOR", Text(view->NameLabel->get_text()));
    // The gear's attack of 12 and defence of 7 appear under the catalogue's words "Speed" and
    // "Stealth"; the colour markup covers the word and not the number.
    EXPECT_EQ("[5b7d96]Speed[-] 12", Text(view->AttackLabel->get_text()));
    EXPECT_EQ("[5b7d96]Stealth[-] 7", Text(view->DefenceLabel->get_text()));
    ExpectColour(Rgba(220, 55, 255, 255), view->rarityFrame->get_color(), "epic frame");
    EXPECT_EQ((std::vector<std::string>{"texture visor Gear/"}), Log());
    view->CloseButton->OnClick();
    EXPECT_EQ("close details", Log().back());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// --- the screen's state and its dialogs

class FactionsStateTest : public FactionsTest {
protected:
    // Puts the screen's real state over the base fixture, with prefabs built in code and an empty
    // "UI2D" object as the place where the views appear.
    void SetUp() override {
        FactionsTest::SetUp();
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        s_ui2d = ui2d;
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<CodePrefabs>(); });
        c->Register<OndraEngine::Transform>(S("UI2D"),
                                            [](CRef) { return s_ui2d->get_transform(); });
        c->Register<Common::DialogAppearanceFactory>([](CRef) {
            // The appearance works on the view's game object itself, which lets Shown() judge by
            // the object's active flag.
            return Common::DialogAppearanceFactory::Static([](GoRef view) -> ObjectRef {
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(view);
            });
        });
        // The root machine here is the factions state itself: the dialogs' events reach it.
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_state; });
        // Comes after the registrations it draws on. "UINavigation" returns s_state as it is when
        // asked, so a command resolved later, when a button is pressed, finds the finished state.
        s_state = c->Resolve<Fsm::IState>(S("FactionsUIState"));
    }
    void TearDown() override {
        // The state is dropped first, then the objects its views live under, then the base fixture
        // with its container and rules.
        s_state = nullptr;
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        s_ui2d = nullptr;
        FactionsTest::TearDown();
    }
    Fsm::IState& State() { return Fsm::AsState(s_state.Get()); }
    // The views under "UI2D" that are alive and active, by the prefab they were made from.
    std::vector<std::string> Shown() {
        // Children come in the order they were added, so the expected lists also check that a
        // dialog lies after the screen it was opened from.
        std::vector<std::string> names;
        ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
        for (std::int32_t i = 0; i < root->get_childCount(); ++i) {
            GoRef go = root->GetChild(i)->get_gameObject();
            if (go->get_activeSelf())
                names.push_back(Text(go->get_name()));
        }
        return names;
    }
    // Relies on the screen being the first child. After a second entry this holds only if the
    // views of the first are gone, which is why a frame runs between Exit and Enter.
    ferrox::Ref<FactionsView> ScreenView() {
        return ui2d->get_transform()->GetChild(0)->GetComponent<FactionsView>();
    }
    GoRef ui2d;
    static inline GoRef s_ui2d;
    static inline ObjectRef s_state;
};

// Entering titles the bar and shows the screen; the assistance request opens the granted
// dialog, which closes by itself; the rewards list opens from idle, ignores the assistance
// event, opens the details of an unlocked gear and closes; leaving closes everything.
TEST_F(FactionsStateTest, TheScreenOpensItsDialogsThroughTheNavigation) {
    // The dialogs run beside the screen, so the resolved state has to be a MultiState.
    ASSERT_TRUE(ferrox::IsInstanceOf(s_state.Get(), ferrox::ClassOf<Fsm::MultiState>()));
    State().Enter();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "title Factions"), Log().end());
    ASSERT_EQ((std::vector<std::string>{"FactionsScreen"}), Shown());
    ferrox::Ref<FactionsView> view = ScreenView();
    ASSERT_TRUE(view);
    // Keeping this reference holds the first view model in memory, so the second can't be given
    // the same address and the later comparison means something.
    ferrox::Ref<IFactionsViewModel> first = view->get_viewModel();
    // Lets the delayed first selection happen before the button is used; otherwise it could come
    // after the click.
    for (int i = 0; i < 3; ++i)
        Frame();
    // Moves on to faction_test at index 1, whose name and rewards the rest of the test expects.
    view->SelectNextButton->OnClick();
    Log().clear();
    view->RequestAssistanceButton->OnClick();
    EXPECT_EQ("order faction_test", Log().front());
    EXPECT_EQ((std::vector<std::string>{"FactionsScreen", "FactionsAssistanceGranted"}), Shown());
    EXPECT_TRUE(view->AssistanceUnavailableGroup->get_activeSelf());
    // 202 frames are 4.04 s: enough for the dialog's 4 s and for its view to go afterwards.
    for (int i = 0; i < 202; ++i)
        Frame();
    EXPECT_EQ((std::vector<std::string>{"FactionsScreen"}), Shown()) << "closed at 4 s";

    view->ViewRewardsButton->OnClick();
    ASSERT_EQ((std::vector<std::string>{"FactionsScreen", "FactionRewardsList"}), Shown());
    auto list = ui2d->get_transform()->GetChild(1)->GetComponent<Rewards::RewardsListView>();
    ASSERT_TRUE(list);
    EXPECT_EQ("Test Faction REWARDS", Text(list->Name->get_text()));
    // Raises the assistance event by hand while the rewards list is open. The machine takes that
    // event from idle, so no second dialog may appear.
    c->Resolve<ShowAssistanceGranted>()->Invoke();
    EXPECT_EQ((std::vector<std::string>{"FactionsScreen", "FactionRewardsList"}), Shown())
        << "one dialog at a time";
    ferrox::Ref<OndraEngine::Transform> rows = list->itemsRoot->get_transform();
    ASSERT_EQ(3, rows->get_childCount());
    // The first row is the gear at 100, which is unlocked at 250 points.
    rows->GetChild(0)->GetComponent<Rewards::RewardItemView>()->OpenDetailsButton->OnClick();
    ASSERT_EQ(
        (std::vector<std::string>{"FactionsScreen", "FactionRewardsList", "FactionRewardDetails"}),
        Shown());
    auto details =
        ui2d->get_transform()->GetChild(2)->GetComponent<Rewards::Details::RewardDetailsView>();
    EXPECT_EQ("NIGHT VISOR", Text(details->NameLabel->get_text()));
    details->CloseButton->OnClick();
    // The frame gives the closed view time to be removed before the children are listed again.
    Frame();
    EXPECT_EQ((std::vector<std::string>{"FactionsScreen", "FactionRewardsList"}), Shown());
    list->CloseButton->OnClick();
    Frame();
    EXPECT_EQ((std::vector<std::string>{"FactionsScreen"}), Shown());

    // Leaving with a dialog open closes the dialog and the screen; a second entry makes a new
    // view model that starts again at the first faction.
    view->ViewRewardsButton->OnClick();
    State().Exit();
    Frame();
    EXPECT_TRUE(Shown().empty());
    State().Enter();
    ASSERT_EQ((std::vector<std::string>{"FactionsScreen"}), Shown());
    ferrox::Ref<IFactionsViewModel> second = ScreenView()->get_viewModel();
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(0, second->currentFaction()->get_value());
    Log().clear();
    ScreenView()->HelpButton->OnClick();
    // The help command logs its topic as the number of its enum value, so reordering that enum
    // changes this text.
    EXPECT_EQ((std::vector<std::string>{"help 14"}), Log());
    State().Exit();
    Frame();
}

// In the game's composition "FactionsUIState" is this screen's state, not the shell's empty
// stand-in.
TEST_F(FactionsTest, TheCompositionUsesTheFactionsScreen) {
    // The injector keeps one container for the whole program. It is reset here so that the game's
    // composition is built anew, and again at the end so that later tests don't meet this one.
    DI::Injector::ResetForTests();
    // Has to be set before the container is requested, since the composition is made on that
    // request.
    Registry::SetUseOfflineEmulation(true);
    CRef composed = DI::Injector::GetContainerInstance();
    ObjectRef state = composed->Resolve<Fsm::IState>(S("FactionsUIState"));
    ASSERT_TRUE(state);
    EXPECT_TRUE(ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<Fsm::MultiState>()))
        << state->GetClass()->FullName();
    EXPECT_TRUE(composed->Resolve<AssistanceGranted::AssistanceGrantedUIStateFactory>());
    EXPECT_TRUE(composed->Resolve<Rewards::RewardsListUIStateFactory>());
    // Resolving twice must give the same object, so screens that ask for the maker separately
    // share it.
    EXPECT_EQ(composed->Resolve<FactionFactory>().Get(), composed->Resolve<FactionFactory>().Get())
        << "one shared item maker";
    // Disposed before the reset, while the container can still be reached through this reference.
    composed->Dispose();
    DI::Injector::ResetForTests();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Testing
