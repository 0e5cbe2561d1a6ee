// The class shop's abilities over the real rules and the real upgrade order run through the
// executor: an ability not bought yet, its purchase (the funds paid, the upgrade running with
// its countdown and progress, re-read as the clock moves), nothing sent while another ability
// upgrades, the message when funds are short (while another upgrades too), the locked texts, the
// last level, an upgrade of no duration, the countdown format, and the item opening the dialog
// through the navigation.
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Screens/ClassShop/PlayerClassAbilityViews.h"
#include "UI/Screens/ClassShop/PlayerClassView.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include <cmath>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop::Testing {
// The class shop screen's doubles (ClassShopScreenTests.cpp).
void RegisterClassShopScreenTestClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop::Testing

// The image is a function-local static, so the first call builds it and later calls return the
// same object. Its callback registers the game's own classes together with the store and class
// shop doubles, so one image serves the fixtures in this program.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "ClassShopTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::ClassShop::Testing::RegisterClassShopScreenTestClasses(
                image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Strings = std::vector<std::string>;
namespace R = Tarnwick::Game::Model::Reference::PlayerClasses;
using Tarnwick::Game::Model::Enums::Resource;

// The class "hacker" (level 1 at 0 XP, level 2 at 100). "ab": level 1 (100 CF, one hour),
// level 2 (200 CF, needs hacker at level 2); "bb": one level (50 CF, no time), needs "ab" at
// level 2 and hacker at level 2; "cc": one level of 10 CF and no time.
const char* const kClasses =
    R"(<r refClass="PlayerClassRef" id="hacker" nameId="Hacker" tag="h"/>
    <r refClass="PlayerClassLevelRef" id="h1" playerClassId="hacker" level="1" xp="0"/>
    <r refClass="PlayerClassLevelRef" id="h2" playerClassId="hacker" level="2" xp="100"/>
    <r refClass="PlayerClassAbilityRef" id="ab" nameId="Shock" classTags="h" isActiveAbility="true"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab1" abilityId="ab" abilityLevel="1" costCF="100" duration="3600"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab2" abilityId="ab" abilityLevel="2" costCF="200" duration="60" upgReqClassAtLevel="2"/>
    <r refClass="PlayerClassAbilityRef" id="bb" nameId="Blink" classTags="h"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="bb1" abilityId="bb" abilityLevel="1" costCF="50" upgReqClassId="hacker" upgReqClassAtLevel="2" upgReqAbilityId="ab" upgReqAbilityAtLevel="2"/>
    <r refClass="PlayerClassAbilityRef" id="cc" nameId="Cloak" classTags="h"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="cc1" abilityId="cc" abilityLevel="1" costCF="10" duration="0"/>)";

// Fixture for the ability tests. A test builds a World from reference XML, calls Prepare, and then
// gets view models from the container. Orders and messages end up as strings in the shared Seen()
// list, which is how a test tells what a click caused. The helpers are static because their state
// lives in the World passed in.
class AbilityTest : public EngineApiTest {
protected:
    // The base set-up runs before the catalogue is installed. Only some keys are given a text; a
    // key left out is shown as the key itself, which is why the dialog test expects
    // "IDS_NOT_OWNED". Names such as "Hacker" come through unchanged in the same way.
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_LOCKED"}, "Locked"},
               {{"", "IDS_MAX"}, "Max"},
               {{"", "IDS_UNLOCK_AT_X"}, "Unlock at {0}"},
               {{"", "IDS_REQUIRED_LEVEL"}, "level {0}"},
               {{"", "IDS_UPGRADE_X"}, "upgrade {0}"},
               {{"", "IDS_REQUIRE"}, "Requires "},
               {{"", "IDS_CANT_PURCHASE"}, "Can't purchase"},
               {{"", "IDS_CLASS_FUNDS_REQURED"}, "class funds required"}}}});
    }
    // Undoes SetUp in reverse: the strings go first, then the base fixture they were installed on
    // top of.
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Must run before a factory is resolved, because it is what registers the ability view models
    // in the container. It makes "hacker" the active class, who stands at level 1 in these tests,
    // so needs of class level 2 are unmet.
    static void Prepare(World& w, std::int32_t funds) {
        w.state->activePlayerClassRef =
            w.reference->Get<R::PlayerClassRef>(ferrox::NewString("hacker"));
        w.state->resources->set_Item(Resource::CF, funds);
        PlayerClassAbilityRegistration().Register(w.container.Get());
        // Stands in for the message dialog: caption and text are joined into one entry such as
        // "message Can't purchase: 10 class funds required", so a test can check both and their
        // order among other recorded events.
        w.container->Register<Common::MessageDialogCommand>([](ferrox::Ref<DI::Container>) {
            return Common::MessageDialogCommand::Static(
                [](ferrox::StringRef caption, ferrox::StringRef text,
                   ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                    Seen().push_back("message " + Text(caption) + ": " + Text(text));
                    // The command's result is an action; this double opens nothing and so has none
                    // to give back.
                    return nullptr;
                });
        });
    }
    // Repeated lookups of one id give the same reference object, and the navigation test relies on
    // this when it compares pointers.
    static AbilityRefPtr Ability(World& w, const char* id) {
        return w.reference->Get<R::PlayerClassAbilityRef>(ferrox::NewString(id));
    }
    // Builds the dialog's view model the way the screen does, through the registered factory. The
    // calling test owns the result and ends it with Destroy().
    static ferrox::Ref<IPlayerClassAbilityViewModel> Dialog(World& w, const char* id) {
        return w.container->Resolve<PlayerClassAbilityViewModelFactory>()->Invoke(
            Ability(w, id), Recording("close"));
    }
};

// The funds equal the cost exactly, 100 against 100, so this also fixes the boundary: an exact
// match is enough to buy.
TEST_F(AbilityTest, BuyingTheFirstLevelPaysAndRunsTheUpgradeWithItsCountdown) {
    World w(kClasses);
    Prepare(w, 100);
    auto vm = Dialog(w, "ab");
    EXPECT_FALSE(vm->isPurchased()->get_value());
    EXPECT_EQ(vm->currentStatus()->get_value(), AbilityStatus::Available);
    // Nothing is owned yet, still the level reads 1 and not 0: before the purchase the current and
    // the next level both name the first one, out of a maximum of 2.
    EXPECT_EQ(vm->upgradeLevel()->get_value(), 1);
    EXPECT_EQ(vm->upgradeLevelMax()->get_value(), 2);
    EXPECT_EQ(vm->upgradeLevelNext()->get_value(), 1);
    EXPECT_EQ(vm->nextCostCF()->get_value(), 100);
    EXPECT_EQ(vm->currentCF()->get_value(), 100);
    EXPECT_TRUE(vm->isActiveAbility()->get_value());
    EXPECT_EQ(Text(vm->playerClassName()->get_value()), "Hacker");

    // The order runs within the click, so the lines below read its effects from the same view
    // model without a call to Changed(): 100 - 100 leaves 0, and the status has moved to
    // Upgrading.
    vm->ClickPurchase();
    EXPECT_EQ(Seen(), (Strings{"order:ability ab"}));
    EXPECT_EQ(vm->currentCF()->get_value(), 0);
    EXPECT_EQ(vm->currentStatus()->get_value(), AbilityStatus::Upgrading);
    EXPECT_FALSE(vm->canUpgrade()->get_value());
    // The clock has not moved since the purchase, so the whole duration of 3600 seconds is left
    // and the progress is still 0.
    EXPECT_EQ(Text(AbilityCountdown(vm->timeLeft()->get_value())), "01:00:00");
    EXPECT_NEAR(vm->upgradingProgress()->get_value(), 0.0f, 1e-6);

    // Half-way through: the volatile values follow the clock.
    w.clock->now = w.clock->now.AddSeconds(1800);
    // This view model is made after the clock has moved, so its first reading already lies 1800
    // seconds into the 3600: progress 0.5 with 30 minutes left. It also shows that the item and
    // the dialog read the same running upgrade.
    auto item =
        w.container->Resolve<PlayerClassAbilityItemViewModelFactory>()->Invoke(Ability(w, "ab"));
    EXPECT_NEAR(item->upgradingProgress()->get_value(), 0.5f, 1e-6);
    EXPECT_EQ(Text(AbilityCountdown(item->timeLeft()->get_value())), "00:30:00");
    item->Destroy();
    vm->Destroy();
}

// A second ability bought while the first upgrades: with the funds it sends nothing; short of
// them it still says what the level costs.
TEST_F(AbilityTest, WhileAnotherAbilityUpgradesNothingIsSentAndShortFundsAreStillTold) {
    // Both rows first pay 100 for "ab". From 500 that leaves 400, plenty for the 10 of "cc", so
    // the running upgrade alone holds the order back and no message appears. From 105 it leaves 5,
    // which is short of 10, and the message about funds comes up in spite of the running upgrade.
    const struct {
        int funds;
        Strings seen;
        int fundsAfter;
    } cases[] = {
        {500, {}, 400},
        {105, {"message Can't purchase: 10 class funds required"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.funds);
        // A fresh world for each row, so the upgrade started in one row is not still running in
        // the next.
        World w(kClasses);
        Prepare(w, c.funds);
        auto first = Dialog(w, "ab");
        first->ClickPurchase();
        auto other = Dialog(w, "cc");
        // Drops the "order:ability ab" entry of the first purchase, so that what follows comes
        // from the second click alone.
        Seen().clear();
        other->ClickPurchase();
        EXPECT_EQ(Seen(), c.seen);
        // The balance has lost the price of the first ability and nothing more, which shows that
        // the refused click took no funds.
        EXPECT_EQ(other->currentCF()->get_value(), c.fundsAfter);
        EXPECT_FALSE(other->isPurchased()->get_value());
        first->Destroy();
        other->Destroy();
    }
}

TEST_F(AbilityTest, ShortOfFundsItSaysWhatTheLevelCostsAndSendsNothing) {
    World w(kClasses);
    // One less than the cost of 100, the other side of the boundary in the first test.
    Prepare(w, 99);
    auto vm = Dialog(w, "ab");
    vm->ClickPurchase();
    EXPECT_EQ(Seen(), (Strings{"message Can't purchase: 100 class funds required"}));
    EXPECT_EQ(vm->currentCF()->get_value(), 99);
    vm->Destroy();
}

// Two cases of the locked text: needs that can be listed, and a level that has none.
TEST_F(AbilityTest, LockedLevelsNameWhatTheyNeed) {
    World w(kClasses);
    Prepare(w, 0);
    auto blink = Dialog(w, "bb");
    // "bb" asks for hacker at level 2 and "ab" at level 2, while the class is at level 1 and "ab"
    // is not owned. Both needs are therefore listed, the class first: "Hacker" with "level 2",
    // then "Shock" with "upgrade 2", joined by a comma and put into "Unlock at {0}".
    EXPECT_EQ(blink->currentStatus()->get_value(), AbilityStatus::Locked);
    EXPECT_EQ(Text(blink->lockedString()->get_value()),
              "Unlock at Hacker level 2, Shock upgrade 2");
    // The first level of "ab" has no needs to name, so its text falls back to the plain word. The
    // text is filled in even though such a level counts as Available and not as Locked.
    auto shock = Dialog(w, "ab");
    EXPECT_EQ(Text(shock->lockedString()->get_value()), "Locked");
    blink->Destroy();
    shock->Destroy();
}

TEST_F(AbilityTest, TheLastLevelIsFullAndAnUpgradeOfNoTimeShowsComplete) {
    World w(kClasses);
    Prepare(w, 10);
    auto cloak = Dialog(w, "cc");
    // The duration is 0, so elapsed time over duration would divide by zero. The progress has to
    // read as complete instead, here even before the ability is bought.
    EXPECT_NEAR(cloak->upgradingProgress()->get_value(), 1.0f, 1e-6);
    // Owned at its only level: full, nothing more to buy.
    auto owned =
        ferrox::New<Tarnwick::Game::Model::State::PlayerClasses::PlayerClassAbilityState>();
    // The ability is put straight into the player's state, without an order, so no funds are paid
    // and no upgrade runs.
    owned->abilityRef = Ability(w, "cc");
    owned->upgrade = w.reference->Get<R::PlayerClassAbilityUpgradeRef>(ferrox::NewString("cc1"));
    w.state->playerClassAbilities->Add(owned);
    // A direct edit of the state announces nothing by itself. This call makes the existing view
    // model read it again; without it the checks below would still see the unowned ability.
    w.Changed();
    EXPECT_TRUE(cloak->isPurchased()->get_value());
    EXPECT_EQ(cloak->currentStatus()->get_value(), AbilityStatus::Full);
    EXPECT_EQ(Text(cloak->lockedString()->get_value()), "Max");
    // With no level after this one, both the next cost and the next level number fall to 0. Here 0
    // means none, not a free upgrade.
    EXPECT_EQ(cloak->nextCostCF()->get_value(), 0);
    EXPECT_EQ(cloak->upgradeLevelNext()->get_value(), 0);
    // The 10 CF would cover the cost of "cc", so it is the full status and not the balance that
    // stops this click. It gives neither an order nor a message about funds.
    cloak->ClickPurchase();
    EXPECT_EQ(Seen(), Strings{});
    cloak->Destroy();
}

// The first value is 93903 seconds, or 1 day, 2 hours, 5 minutes and 3 seconds. The hours must be
// counted over the whole span: taking just the hours part beside the day would show 02:05:03 and
// lose 24 hours.
TEST_F(AbilityTest, TheCountdownShowsWholeHoursBeyondADay) {
    EXPECT_EQ(Text(AbilityCountdown(System::TimeSpan::FromSeconds(26 * 3600 + 5 * 60 + 3))),
              "26:05:03");
    EXPECT_EQ(Text(AbilityCountdown(System::TimeSpan::Zero())), "00:00:00");
}

TEST_F(AbilityTest, TheItemOpensTheDialogThroughTheNavigation) {
    World w(kClasses);
    Prepare(w, 0);
    auto item =
        w.container->Resolve<PlayerClassAbilityItemViewModelFactory>()->Invoke(Ability(w, "ab"));
    item->Click();
    // This has to be an ASSERT, since the next line takes the last event from the list, which is
    // undefined when the list is empty.
    ASSERT_EQ(w.Dispatched(), (Strings{"EvtShowPlayerClassAbility"}));
    auto* evt = dynamic_cast<EvtShowPlayerClassAbility*>(w.navigation->events.back().Get());
    ASSERT_TRUE(evt);
    // Compares identity, not just the id: the event must carry the very reference object the item
    // was made for.
    EXPECT_EQ(evt->abilityRef.Get(), Ability(w, "ab").Get());
    item->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {
namespace {

using Label = UIIoC::Common::Localization::LabelLocalization;

// Makes a named object under the root and returns it, so that a test can add the component a view
// field expects in the same expression.
ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& root,
                                           const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(root->get_transform().Get(), false);
    return go;
}

// The plain label and the localizing one sit on the same object. Tests read the text from the
// returned component and reach the colour through its game object's UILabel.
ferrox::Ref<Label> LabelAt(const ferrox::Ref<OndraEngine::GameObject>& root, const char* name) {
    auto go = Child(root, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<Label>();
}

// Engine colours are floats from 0 to 1 while the tests give channels from 0 to 255. A stored
// 66/255, about 0.2588, scales back to 66; the tolerance of half a step absorbs rounding but still
// rejects 65 and 67.
bool Near(const OndraEngine::Color& c, int r, int g, int b, int a) {
    auto near = [](float v, int byte) { return std::abs(v * 255.0f - byte) < 0.5f; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b) && near(c.a, a);
}

// Binds the real dialog view to the real view model, so the click on the button goes through the
// view, the order and the state, and then back into the labels.
TEST_F(AbilityTest, TheDialogShowsANewAbilityAndTheFundsSpentOnItsPurchase) {
    World w(kClasses);
    Prepare(w, 150);
    auto root = OndraEngine::GameObject::New(S("PlayerClassAbilityView").Get());
    auto view = root->AddComponent<PlayerClassAbilityView>();
    view->LockedPart = Child(root, "Locked");
    view->BuyButton = Child(root, "Buy")->AddComponent<UIButton>();
    view->BuyButtonLabel = LabelAt(root, "BuyLabel");
    view->CurrentCFLabel = LabelAt(root, "CF");
    view->StatusLabel = LabelAt(root, "Status");
    view->StatusValueLabel = LabelAt(root, "StatusValue");
    view->StatusLabelBackground = Child(root, "StatusBack")->AddComponent<UISprite>();
    view->ArrowSprite = Child(root, "Arrow");
    view->NextUpgradeFullGroup = Child(root, "NextFull");
    view->UpgradingLabel = LabelAt(root, "Upgrading");
    view->FloatingCFLabel = LabelAt(root, "Floating");
    auto vm = Dialog(w, "ab");
    // The widgets are assigned before this call because binding fills them at once: the checks
    // that follow read them with no further step.
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->StatusLabel->get_nonLocalizedText()), "IDS_NOT_OWNED");
    EXPECT_TRUE(Near(view->StatusLabelBackground->get_color(), 255, 66, 60, 255));
    EXPECT_FALSE(view->StatusValueLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->BuyButtonLabel->get_nonLocalizedText()), "IDS_PURCHASE");
    EXPECT_TRUE(view->BuyButton->get_isEnabled());
    EXPECT_FALSE(view->LockedPart->get_activeSelf());
    EXPECT_FALSE(view->ArrowSprite->get_activeSelf());
    EXPECT_EQ(Text(view->CurrentCFLabel->get_nonLocalizedText()), "150");
    // The first balance shown plays nothing.
    EXPECT_FALSE(view->FloatingCFLabel->get_nonLocalizedText());

    // Clicks through the widget and not the view model. The balance goes from 150 to 50, and the
    // floating label shows the difference, -100, not the new amount.
    view->BuyButton->OnClick();
    EXPECT_EQ(Text(view->CurrentCFLabel->get_nonLocalizedText()), "50");
    EXPECT_EQ(Text(view->FloatingCFLabel->get_nonLocalizedText()), "-100");
    // Upgrading: the button disabled, the purchase countdown.
    EXPECT_FALSE(view->BuyButton->get_isEnabled());
    // The catalogue of this fixture lacks the key, so the bare key shows and has no {0} for a
    // countdown. The item test further down installs a text with the placeholder.
    EXPECT_EQ(Text(view->UpgradingLabel->get_nonLocalizedText()), "IDS_PURCHASING");
    vm->Destroy();
}

// Fewer widgets are assigned here than in ItemView(): no slider, upgrading label or level labels.
// The view has to bind and refresh with those fields left unset.
TEST_F(AbilityTest, ALockedItemShowsItsNeedOnRedAndItsCost) {
    World w(kClasses);
    Prepare(w, 0);
    auto root = OndraEngine::GameObject::New(S("PlayerClassAbilityItem").Get());
    auto view = root->AddComponent<PlayerClassAbilityItemView>();
    view->LockedPart = Child(root, "Locked");
    view->UpgradingPart = Child(root, "Upgrading");
    view->NormalPart = Child(root, "Normal");
    view->CostGroup = Child(root, "Cost");
    view->NextCostLabel = LabelAt(root, "NextCost");
    view->NameLabel = LabelAt(root, "Name");
    view->StatusLabel = LabelAt(root, "Status");
    view->StatusLabelBackground = Child(root, "StatusBack")->AddComponent<UISprite>();
    view->ClickButton = Child(root, "Click")->AddComponent<UIButton>();
    auto vm =
        w.container->Resolve<PlayerClassAbilityItemViewModelFactory>()->Invoke(Ability(w, "bb"));
    view->set_viewModel(vm);
    // The view turns the text into capitals; the view model itself gives "Unlock at Hacker level
    // 2, Shock upgrade 2". The name below gets the same treatment, from "Blink" to "BLINK".
    EXPECT_EQ(Text(view->StatusLabel->get_nonLocalizedText()),
              "UNLOCK AT HACKER LEVEL 2, SHOCK UPGRADE 2");
    EXPECT_TRUE(Near(view->StatusLabelBackground->get_color(), 255, 66, 60, 255));
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "BLINK");
    EXPECT_TRUE(Near(view->NameLabel->get_gameObject()->GetComponent<UILabel>()->get_color(), 0, 9,
                     132, 255));
    // The cost stays visible although the level is locked and the player has no funds, so the
    // price is known before the needs are met.
    EXPECT_EQ(Text(view->NextCostLabel->get_nonLocalizedText()), "50");
    EXPECT_TRUE(view->CostGroup->get_activeSelf());
    // The locked, normal and upgrading parts exclude each other: exactly one of the three is
    // active.
    EXPECT_TRUE(view->LockedPart->get_activeSelf());
    EXPECT_FALSE(view->NormalPart->get_activeSelf());
    EXPECT_FALSE(view->UpgradingPart->get_activeSelf());
    // Being locked blocks the purchase but not the click: the item still asks the navigation to
    // open the dialog.
    view->ClickButton->OnClick();
    EXPECT_EQ(w.Dispatched(), (Strings{"EvtShowPlayerClassAbility"}));
    vm->Destroy();
}

// An item view with every widget of the status area and the upgrading part.
ferrox::Ref<PlayerClassAbilityItemView> ItemView() {
    auto root = OndraEngine::GameObject::New(S("PlayerClassAbilityItem").Get());
    auto view = root->AddComponent<PlayerClassAbilityItemView>();
    view->LockedPart = Child(root, "Locked");
    view->UpgradingPart = Child(root, "Upgrading");
    view->NormalPart = Child(root, "Normal");
    view->CostGroup = Child(root, "Cost");
    view->NextCostLabel = LabelAt(root, "NextCost");
    view->NameLabel = LabelAt(root, "Name");
    view->DescLabelBack = Child(root, "DescBack")->AddComponent<UISprite>();
    view->UpgradingLabel = LabelAt(root, "UpgradingText");
    view->UpgradingSlider = Child(root, "Slider")->AddComponent<UISlider>();
    view->StatusLabel = LabelAt(root, "Status");
    view->StatusValueLabel = LabelAt(root, "StatusValue");
    view->StatusValueMaxLabel = LabelAt(root, "StatusValueMax");
    view->StatusLabelBackground = Child(root, "StatusBack")->AddComponent<UISprite>();
    return view;
}

// The frame clock the registered view-model factories hand their view models.
ferrox::Ref<ClientKit::Common::Timer>& FrameClock() {
    // Returned by reference so that a test can set the timer, fire its frames and clear it. As a
    // static it outlives the test, so whoever sets it must also reset it.
    static ferrox::Ref<ClientKit::Common::Timer> timer;
    return timer;
}

// Call this before view models are made from the factories, so that they get this timer and a test
// can step frames by hand.
void RegisterFrameClock(World& w) {
    FrameClock() = ferrox::New<ClientKit::Common::Timer>();
    FrameClock()->Ctor();
    // The callback reads FrameClock() when the container asks for the timer, not at registration,
    // so the holder must still be set at that moment.
    w.container->Register<ClientKit::Common::ITimer>(
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return FrameClock(); });
}

// A fully upgraded item shows its level on green without a cost; an item whose purchase runs
// shows the upgrading part, its countdown and progress following the frame clock.
TEST_F(AbilityTest, AnItemShowsItsLevelWhenFullAndItsCountdownWhileUpgrading) {
    // SetUp gives these keys no text. The {0} matters here: it is the place where the countdown
    // appears in the label.
    Localization::Testing::InstallCatalogues({{"en",
                                               {{{"", "IDS_LEVEL"}, "Level"},
                                                {{"", "IDS_PURCHASING"}, "Purchasing {0}"},
                                                {{"", "IDS_UPGRADING"}, "Upgrading {0}"}}}});
    World w(kClasses);
    Prepare(w, 100);
    RegisterFrameClock(w);
    auto owned =
        ferrox::New<Tarnwick::Game::Model::State::PlayerClasses::PlayerClassAbilityState>();
    // "cc" is owned at its only level before any view model exists, so the first item below starts
    // out full.
    owned->abilityRef = Ability(w, "cc");
    owned->upgrade = w.reference->Get<R::PlayerClassAbilityUpgradeRef>(ferrox::NewString("cc1"));
    w.state->playerClassAbilities->Add(owned);
    w.Changed();
    auto factory = w.container->Resolve<PlayerClassAbilityItemViewModelFactory>();

    auto full = ItemView();
    auto fullVm = factory->Invoke(Ability(w, "cc"));
    full->set_viewModel(fullVm);
    EXPECT_EQ(Text(full->StatusLabel->get_nonLocalizedText()), "Level");
    EXPECT_TRUE(Near(full->StatusLabelBackground->get_color(), 0, 178, 110, 255));
    EXPECT_TRUE(full->StatusValueLabel->get_gameObject()->get_activeSelf());
    // The level and the maximum go to two labels, "1" and "/1", which read together as 1/1.
    EXPECT_EQ(Text(full->StatusValueLabel->get_nonLocalizedText()), "1");
    EXPECT_EQ(Text(full->StatusValueMaxLabel->get_nonLocalizedText()), "/1");
    EXPECT_TRUE(Near(full->NameLabel->get_gameObject()->GetComponent<UILabel>()->get_color(), 249,
                     197, 5, 255));
    EXPECT_TRUE(Near(full->DescLabelBack->get_color(), 255, 255, 255, 32));
    EXPECT_FALSE(full->CostGroup->get_activeSelf());
    EXPECT_FALSE(full->LockedPart->get_activeSelf());
    EXPECT_TRUE(full->NormalPart->get_activeSelf());
    EXPECT_FALSE(full->UpgradingPart->get_activeSelf());

    // This item is bound before the purchase, so it starts with its cost showing. The purchase is
    // then made through a separate dialog view model, and the item has to follow through the
    // shared player state.
    auto running = ItemView();
    auto runningVm = factory->Invoke(Ability(w, "ab"));
    running->set_viewModel(runningVm);
    EXPECT_TRUE(running->CostGroup->get_activeSelf());
    EXPECT_FALSE(running->UpgradingPart->get_activeSelf());
    auto dialog = Dialog(w, "ab");
    dialog->ClickPurchase();
    EXPECT_EQ(Seen(), (Strings{"order:ability ab"}));
    EXPECT_TRUE(running->UpgradingPart->get_activeSelf());
    EXPECT_FALSE(running->CostGroup->get_activeSelf());
    EXPECT_FALSE(running->NormalPart->get_activeSelf());
    // The countdown is read each frame while the upgrade runs.
    FrameClock()->OnUpdate->Invoke();
    EXPECT_EQ(Text(running->UpgradingLabel->get_nonLocalizedText()), "Purchasing 01:00:00");
    EXPECT_NEAR(running->UpgradingSlider->get_value(), 0.0f, 1e-6);
    // Half-way, with no change of the player's state: the next frame re-reads both.
    w.clock->now = w.clock->now.AddSeconds(1800);
    // Now 1800 of the 3600 seconds are gone. Neither Changed() nor an order was called in between,
    // so the frame alone brings the label to 00:30:00 and the slider to 0.5.
    FrameClock()->OnUpdate->Invoke();
    EXPECT_EQ(Text(running->UpgradingLabel->get_nonLocalizedText()), "Purchasing 00:30:00");
    EXPECT_NEAR(running->UpgradingSlider->get_value(), 0.5f, 1e-6);
    // The view models are destroyed while the timer they were given still exists; the static
    // holder is cleared last so that the timer does not carry over into another test.
    dialog->Destroy();
    runningVm->Destroy();
    fullVm->Destroy();
    FrameClock() = nullptr;
}

TEST_F(AbilityTest, TheDialogStateIsStartedByItsEvent) {
    World w(kClasses);
    Prepare(w, 0);
    ObjectRef state =
        w.container->Resolve<PlayerClassAbilityUIStateFactory>()->Invoke(Recording("close"));
    // The factory's result is held as a plain object, so the cast checks its actual type: a null
    // or another kind of state fails here.
    EXPECT_TRUE(dynamic_cast<UIIoC::Common::Fsm::MultiState*>(state.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {
namespace {

// "gunner" counts two handguns and two clothes; "pistol" and "rifle" are handguns, "coat" is
// clothes without an icon.
const char* const kGunner =
    R"(<r refClass="PlayerClassRef" id="gunner" nameId="Gunner" tag="g" battleGearClassesIds="Handguns,Handguns,Clothes,Clothes"/>
    <r refClass="PlayerClassLevelRef" id="g1l" playerClassId="gunner" level="1" xp="0"/>
    <r refClass="GearRef" id="pistol" icon="pistol_icon" gearClass="Handguns" statBoostAttack="5" rarity="Rare"/>
    <r refClass="GearRef" id="coat" gearClass="Clothes" statBoostAttack="1"/>)";

// Adds the class details on top of the ability fixture and reuses its texts, its Prepare and its
// message double.
class ClassViewTest : public AbilityTest {
protected:
    // Call it after Prepare, whose registrations share the same container. Clicking a piece of
    // gear records "gear" and its id, which lets a test find out which gear an item stands for.
    // The view model returned has no class until SetClass is called.
    static ferrox::Ref<IPlayerClassViewModel> Details(World& w) {
        PlayerClassViewRegistration().Register(w.container.Get());
        w.container->Register<Gear::ShowGearPurchase>([](ferrox::Ref<DI::Container>) {
            return Gear::ShowGearPurchase::Static(
                [](GearRefPtr gear) { Seen().push_back("gear " + Text(gear->id)); });
        });
        return w.container->Resolve<PlayerClassViewModelFactory>()->Invoke();
    }
    static ClassRefPtr Class(World& w, const char* id) {
        return w.reference->Get<R::PlayerClassRef>(ferrox::NewString(id));
    }
};

// Prepare has made "hacker" the active class, still the level, the XP and the lists are empty. The
// details show the class given to SetClass, not the active one; just the funds come from the
// player's state.
TEST_F(ClassViewTest, WithoutAClassOnlyTheFundsShow) {
    World w(std::string(kClasses) + kGunner);
    Prepare(w, 1234);
    auto vm = Details(w);
    EXPECT_EQ(vm->currentCF()->get_value(), 1234);
    EXPECT_EQ(Text(vm->description()->get_value()), "_");
    EXPECT_EQ(Text(vm->battleGearClasses()->get_value()), "");
    EXPECT_EQ(vm->level()->get_value(), 0);
    EXPECT_EQ(vm->levelMax()->get_value(), 0);
    EXPECT_EQ(vm->xpMax()->get_value(), 0);
    EXPECT_EQ(vm->currentBattleGears()->get_Count(), 0);
    // The three groups are added up because the test cares whether there are abilities at all, not
    // which group holds them.
    EXPECT_EQ(vm->attackAbilities()->get_Count() + vm->buffAbilities()->get_Count() +
                  vm->passiveAbilities()->get_Count(),
              0);
    vm->Destroy();
}

TEST_F(ClassViewTest, AClassShowsItsLevelsGearSummaryGearAndAbilities) {
    World w(std::string(kClasses) + kGunner);
    Prepare(w, 0);
    w.Give("pistol", 1);
    w.Give("coat", 1);
    auto vm = Details(w);
    vm->SetClass(Class(w, "hacker"));
    // With 0 XP the hacker is at level 1 of 2, and xpMax is the threshold of the next level, the
    // 100 XP of level 2.
    EXPECT_EQ(vm->level()->get_value(), 1);
    EXPECT_EQ(vm->levelMax()->get_value(), 2);
    EXPECT_EQ(vm->xpMax()->get_value(), 100);
    EXPECT_EQ(vm->xpCurrent()->get_value(), 0);
    // The hacker's reference lists no battle gear classes, so the summary is the placeholder "_".
    EXPECT_EQ(Text(vm->battleGearClasses()->get_value()), "_");
    EXPECT_GT(vm->attackAbilities()->get_Count() + vm->buffAbilities()->get_Count() +
                  vm->passiveAbilities()->get_Count(),
              0);

    vm->SetClass(Class(w, "gunner"));
    const std::string summary = Text(vm->battleGearClasses()->get_value());
    // The four listed ids count up to two Handguns and two Clothes. The counts are equal, so
    // neither has to come first and both orders are accepted.
    EXPECT_TRUE(summary == "TOP 2 Handguns, 2 Clothes" || summary == "TOP 2 Clothes, 2 Handguns")
        << summary;
    // At the last level there is no next: xpMax 0.
    EXPECT_EQ(vm->xpMax()->get_value(), 0);
    auto gears = vm->currentBattleGears();
    // Both owned pieces belong to classes the gunner counts. This is an ASSERT because a shorter
    // list would let the loop below pass with fewer checks.
    ASSERT_EQ(gears->get_Count(), 2);
    for (std::int32_t i = 0; i < gears->get_Count(); ++i) {
        auto item = gears->get_Item(i);
        // Cleared for each item, so the size of 1 proves that one click opens one purchase. The
        // recorded id then tells the pieces apart, and the order of the list is not assumed.
        Seen().clear();
        item->ClickGear();
        ASSERT_EQ(Seen().size(), 1u);
        if (Seen()[0] == "gear coat") {
            EXPECT_EQ(Text(item->iconId()->get_value()), "");
        } else {
            EXPECT_EQ(Seen()[0], "gear pistol");
            EXPECT_EQ(Text(item->iconId()->get_value()), "pistol_icon");
        }
        // White is expected for both pieces, including the pistol, whose reference has the rarity
        // "Rare".
        const OndraEngine::Color white = item->rarityColor()->get_value();
        EXPECT_TRUE(white.r == 1.0f && white.g == 1.0f && white.b == 1.0f);
    }
    // The gunner's tag is "g" and the abilities carry "h", so after the switch from the hacker no
    // ability may be left in the lists.
    EXPECT_EQ(vm->attackAbilities()->get_Count() + vm->buffAbilities()->get_Count() +
                  vm->passiveAbilities()->get_Count(),
              0);
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {
namespace {

// Takes one bound view through no class, the gunner and the hacker. The later steps check that
// what the previous class left behind is removed as well as that the new content is added.
TEST_F(ClassViewTest, TheViewListsTheGearAndTheAbilitiesByGroupAndShowsTheLevels) {
    World w(std::string(kClasses) + kGunner);
    Prepare(w, 2500);
    w.Give("pistol", 1);
    auto vm = Details(w);
    auto root = OndraEngine::GameObject::New(S("PlayerClassPart").Get());
    auto view = root->AddComponent<PlayerClassView>();
    view->CurrentCFLabel = LabelAt(root, "CF");
    view->LevelLabel = LabelAt(root, "Level");
    view->DescLabel = LabelAt(root, "Desc");
    view->GearClassesDescLabel = LabelAt(root, "GearClasses");
    view->ClassProgressLabel = LabelAt(root, "Progress");
    view->ClassProgressSlider = Child(root, "Slider")->AddComponent<UIProgressBar>();
    view->NoGearOwned = LabelAt(root, "NoGear");
    view->GearItems = Child(root, "Gears")->AddComponent<UIGrid>();
    view->GearsWidget = Child(root, "GearsWidget")->AddComponent<UIWidget>();
    // The anchor sits on the same object as GearsWidget. The view moves its bottom edge with the
    // content, and the test watches that through bottomAbsolute.
    auto gearsAnchor = view->GearsWidget->get_gameObject()->AddComponent<UIWidgetAnchor>();
    view->AbilityItems = Child(root, "Abilities")->AddComponent<UIWidgetTable>();
    // The item factories are handed over before the view model is bound, ready for when the lists
    // are filled. A call makes a new object, named "gear" or "ability" at first; the view gives it
    // another name when it places it.
    view->Setup(nullptr, ClassShopGearItemViewFactory::Static([] {
                    return OndraEngine::GameObject::New(S("gear").Get())
                        ->AddComponent<ClassShopGearItemView>();
                }),
                PlayerClassAbilityItemViewFactory::Static([] {
                    return OndraEngine::GameObject::New(S("ability").Get())
                        ->AddComponent<PlayerClassAbilityItemView>();
                }));
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->CurrentCFLabel->get_nonLocalizedText()), "2,500");
    EXPECT_EQ(Text(view->DescLabel->get_nonLocalizedText()), "_");
    // The maximum follows as a subscript in the colour F9C505, which is 249, 197, 5, the same
    // colour a full item uses for its name.
    EXPECT_EQ(Text(view->LevelLabel->get_nonLocalizedText()), "0[sub][F9C505]/0[-][/sub]");
    EXPECT_EQ(Text(view->ClassProgressLabel->get_nonLocalizedText()), "0[sub][F9C505]/0[-][/sub]");
    // With 0 of 0 XP a plain ratio would divide by zero; the bar shows full instead.
    EXPECT_FLOAT_EQ(view->ClassProgressSlider->get_value(), 1.0f);
    EXPECT_TRUE(view->NoGearOwned->get_gameObject()->get_activeSelf());
    EXPECT_EQ(gearsAnchor->bottomAbsolute, -173);

    vm->SetClass(Class(w, "gunner"));
    // An ASSERT, because the next check reads child 0. The one owned piece, the pistol, is a
    // Handgun and so counts for the gunner.
    ASSERT_EQ(view->GearItems->get_transform()->get_childCount(), 1);
    EXPECT_EQ(Text(view->GearItems->get_transform()->GetChild(0)->get_gameObject()->get_name()),
              "00");
    EXPECT_FALSE(view->NoGearOwned->get_gameObject()->get_activeSelf());
    // With gear to show, the bottom edge moves from -173 to -653, 480 units further down, and the
    // notice about missing gear is hidden.
    EXPECT_EQ(gearsAnchor->bottomAbsolute, -653);
    EXPECT_EQ(Text(view->LevelLabel->get_nonLocalizedText()), "1[sub][F9C505]/1[-][/sub]");

    vm->SetClass(Class(w, "hacker"));
    // The pistol is still owned, but the hacker counts no gear classes, so the list empties. The
    // count is read straight after SetClass, so the old item must have left the grid by then, not
    // at some later frame.
    EXPECT_EQ(view->GearItems->get_transform()->get_childCount(), 0);
    EXPECT_TRUE(view->NoGearOwned->get_gameObject()->get_activeSelf());
    EXPECT_EQ(gearsAnchor->bottomAbsolute, -173);
    EXPECT_EQ(Text(view->ClassProgressLabel->get_nonLocalizedText()),
              "0[sub][F9C505]/100[-][/sub]");
    std::vector<std::string> names;
    auto table = view->AbilityItems->get_transform();
    for (std::int32_t i = 0; i < table->get_childCount(); ++i)
        names.push_back(Text(table->GetChild(i)->get_gameObject()->get_name()));
    // Without this check an empty table would pass, since the loop below would have nothing to
    // test.
    ASSERT_FALSE(names.empty());
    // Calling rfind with position 0 and comparing to 0 tests whether the name starts with the
    // prefix. The digit keeps the prefixes apart: "ab0" does not begin with "a0". A name still
    // reading "ability" matches none of them, so an item the view did not rename fails.
    for (const std::string& name : names)
        EXPECT_TRUE(name.rfind("a0", 0) == 0 || name.rfind("ab0", 0) == 0 ||
                    name.rfind("p0", 0) == 0)
            << name;
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
