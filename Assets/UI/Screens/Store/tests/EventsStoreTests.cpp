// The events store and its bundle offers over the real rules: the visible offers listed in the
// store's order with each start saved once (re-reads send nothing more), the entries named and
// sliding in; a one-item offer bought at once and any other opening the bundle dialog; an
// entry's portrait, stats, rarity and description for agent, gear and empty offers; the
// countdown's hours, minutes and seconds; an ended offer staying until the next state change;
// and the list's state holding the bundle dialog.
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Strings = std::vector<std::string>;
using Label = UIIoC::Common::Localization::LabelLocalization;
namespace MB = MysteryBoxStore;
namespace Refs = Tarnwick::Game::Model::Reference;

// At level 10, for a player who never paid: "solo" (one agent), "duo" (an agent and a gear),
// "kit" (gear only), "empty" (no parts) are shown for 26 hours; "later" needs level 20.
const char* const kOffers =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="spy" nameId="Spy" icon="spy_icon" cost_HC="50" rarity="Epic" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="GearRef" id="knife" nameId="Knife" icon="knife_icon" gearClass="Melee" gearType="Regular" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>
    <r refClass="StoreItemRef" id="solo" nameId="Solo" descriptionId="One spy" type="Bundle" tag="s" price_HC="30"/>
    <r refClass="StoreItemBundleRef" id="s1" tag="s" agentIds="spy:1" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>
    <r refClass="StoreItemRef" id="duo" nameId="Duo" type="Bundle" tag="d" price_HC="80"/>
    <r refClass="StoreItemBundleRef" id="d1" tag="d" agentIds="spy:1" gearIds="knife:1" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>
    <r refClass="StoreItemRef" id="later" nameId="Later" type="Bundle" tag="l" price_HC="10"/>
    <r refClass="StoreItemBundleRef" id="l1" tag="l" agentIds="spy:1" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="20" sgmt_LvlMax="30"/>)";

// Kept apart from kOffers so that a test expecting exactly duo and solo can load that text alone;
// appended to it, this makes a third listed offer. Its bundle names one gear id and no agent,
// which the entry counts as a single item.
const char* const kKit =
    R"(<r refClass="StoreItemRef" id="kit" nameId="Kit" descriptionId="A knife" type="Bundle" tag="k" price_HC="20"/>
    <r refClass="StoreItemBundleRef" id="k1" tag="k" gearIds="knife:2" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>)";
// An offer without parts (the rules cannot list it: only its entry is made).
const char* const kEmpty =
    R"(<r refClass="StoreItemRef" id="empty" nameId="Empty" descriptionId="Nothing" type="Bundle" tag="e" price_HC="5"/>)";

// Runs the store's real registration, view models and views against a World, which holds the
// rules, the state, the clock and the reference data parsed from the offer texts. What the store
// sends out lands in the shared Seen() log, so a test clears that log before the step it wants to
// check.
class EventsStoreTest : public EngineApiTest {
protected:
    // The base set-up runs first and the catalogue goes in on top of it. The time pattern has no
    // padding, which is why a full 26 hours later reads "26:0:0" and not "26:00:00".
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_TIME_LEFT_BUNDLE"}, "{0}:{1}:{2}"}}}});
    }
    // Undoes SetUp in reverse: the strings are dropped while the engine double is still up, then
    // the base class takes that down.
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    static void Compose(World& w) { EventsStoreRegistration().Register(w.container.Get()); }
    // Goes straight to the registration's view model maker and casts the result to the concrete
    // class, which gives a null reference if the type differs. The caller must call Destroy on the
    // store when done.
    static ferrox::Ref<EventsStoreViewModel> Open(World& w) {
        return ferrox::Ref<EventsStoreViewModel>(dynamic_cast<EventsStoreViewModel*>(
            EventsStoreRegistration::MakeViewModel(w.container.Get()).Get()));
    }
    // Reads the ids in list order, so comparing the result with a literal checks both which offers
    // are listed and how they are sorted.
    static Strings Ids(const ferrox::Ref<BundleEntries>& entries) {
        Strings ids;
        for (std::int32_t i = 0; i < entries->get_Count(); ++i)
            ids.push_back(Text(Entry(entries, i)->_itemRef->id));
        return ids;
    }
    // The cast to the concrete entry gives the tests its _itemRef and ReadTimeLeft. The index must
    // be below the list's count.
    static ferrox::Ref<MB::BundleStoreItemViewModel>
    Entry(const ferrox::Ref<BundleEntries>& entries, std::int32_t i) {
        return ferrox::Ref<MB::BundleStoreItemViewModel>(
            dynamic_cast<MB::BundleStoreItemViewModel*>(entries->get_Item(i).Get()));
    }
    // Makes an entry from the reference data alone, without the store's list. That allows an offer
    // the list cannot hold, and it saves no start time. No store owns the entry, so the test
    // destroys it.
    static ferrox::Ref<MB::BundleStoreItemViewModel> EntryOf(World& w, const char* offer) {
        return MB::BundleStoreItemViewModel::New(
            ObjectRef(w.rules), ObjectRef(w.orders),
            w.reference->Get<Refs::Items::StoreItemRef>(S(offer)), nullptr);
    }
    // The label widget is added before the localizing component, so it is already on the object
    // when that component arrives. The tests read the shown text back from the localizing
    // component.
    static ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // Each call of the factory builds a fresh row with the labels the tests need, plus a position
    // curve on a child of its own for the slide-in.
    static ferrox::Ref<MB::BundleStoreItemViewFactory> EntryViews() {
        return MB::BundleStoreItemViewFactory::Static([] {
            GoRef go = OndraEngine::GameObject::New(S("BundleStoreItem").Get());
            auto view = go->AddComponent<MB::BundleStoreItemView>();
            view->NameLabel = LabelUnder(go, "Name");
            view->TimeLeft = LabelUnder(go, "TimeLeft");
            view->PriceLabel = LabelUnder(go, "Price");
            view->OffenseLabel = LabelUnder(go, "Offense");
            GoRef curve = OndraEngine::GameObject::New(S("Curve").Get());
            curve->get_transform()->SetParent(go->get_transform().Get(), false);
            view->PositionCurve = curve->AddComponent<UIAnimationCurvesPosition>();
            return view;
        });
    }
};

TEST_F(EventsStoreTest, TheVisibleOffersAreListedAndEachStartIsSavedOnce) {
    World w(kOffers);
    Compose(w);
    auto store = Open(w);
    auto entries = store->bundles();
    // In the rules' order of the store items; the level-20 offer is not shown.
    EXPECT_EQ(Ids(entries), (Strings{"duo", "solo"}));
    // One start order per visible offer, in the list's order. An order for "later" would show up
    // here as a third line.
    EXPECT_EQ(Seen(), (Strings{"order:offer duo", "order:offer solo"}));
    // The log shows that an order was sent; this shows that it was also carried out, so the rules
    // now hold the start.
    EXPECT_TRUE(
        w.rules->IsOfferTimerSaved(w.reference->Get<Refs::Items::StoreItemRef>(S("solo")).Get()));
    // Re-reads after state changes send nothing more.
    w.Changed();
    w.Changed();
    EXPECT_EQ(Count("order:offer solo"), 1);
    EXPECT_EQ(Count("order:offer duo"), 1);
    // The first store goes before the second opens, so the second one can learn of the running
    // offers from the saved state alone.
    store->Destroy();
    // Opening the store again later does not save them again either.
    auto again = Open(w);
    // Both offers are still listed because their saved starts are used again and the clock has not
    // moved.
    EXPECT_EQ(again->bundles()->get_Count(), 2);
    EXPECT_EQ(Count("order:offer solo"), 1);
    again->Destroy();
}

TEST_F(EventsStoreTest, TheEntriesAreNamedInOrderAndTheFirstFourSlideIn) {
    World w(std::string(kOffers) + kKit);
    Compose(w);
    auto store = Open(w);
    GoRef root = OndraEngine::GameObject::New(S("EventsStoreView").Get());
    auto view = root->AddComponent<EventsStoreView>();
    GoRef items = OndraEngine::GameObject::New(S("Items").Get());
    items->get_transform()->SetParent(root->get_transform().Get(), false);
    view->Items = items->AddComponent<UIWidgetTable>();
    // The row factory must be in place before the view model is set, since binding the list is
    // what creates the rows.
    view->Setup(EntryViews());
    view->set_viewModel(ferrox::Ref<IEventsStoreViewModel>(store));
    auto strip = view->Items->get_transform();
    // Stops the test here on a wrong count, as the GetChild calls below need indices 0 to 2 to
    // exist.
    ASSERT_EQ(strip->get_childCount(), 3);
    EXPECT_EQ(Text(strip->GetChild(0)->get_gameObject()->get_name()), "b00");
    EXPECT_EQ(Text(strip->GetChild(2)->get_gameObject()->get_name()), "b02");
    // Three rows slide in and each adds 0.07 to the starting 0.6, which gives 0.81. With more than
    // four rows the sum would stop growing at four steps.
    EXPECT_NEAR(view->ItemAnimationDelay, 0.6f + 3 * 0.07f, 1e-5f);
    auto first = strip->GetChild(0)->get_gameObject()->GetComponent<MB::BundleStoreItemView>();
    // The reference name is "Duo"; the view puts it in capitals.
    EXPECT_EQ(Text(first->NameLabel->get_nonLocalizedText()), "DUO");
    EXPECT_EQ(Text(first->PriceLabel->get_nonLocalizedText()), "80");
    EXPECT_EQ(Text(first->TimeLeft->get_nonLocalizedText()), "26:0:0");
    // The view lets go of the view model before the store is destroyed, so no row is left bound to
    // a dead entry; the objects go last.
    view->set_viewModel(nullptr);
    store->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(EventsStoreTest, AOneItemOfferIsBoughtAtOnceAndAnyOtherOpensTheBundleDialog) {
    World w(kOffers);
    Compose(w);
    w.state->resources->set_Item(Tarnwick::Game::Model::Enums::Resource::CF, 0);
    auto store = Open(w);
    auto entries = store->bundles();
    // Opening the store has already logged the two start orders. They are cleared so that the
    // checks below see what the taps alone cause.
    Seen().clear();
    ASSERT_EQ(Ids(entries), (Strings{"duo", "solo"}));
    ASSERT_TRUE(Entry(entries, 1)->isSingleItem()->get_value());
    EXPECT_FALSE(Entry(entries, 0)->isSingleItem()->get_value());
    // "duo" holds an agent and a gear, so the tap sends a navigation event for the dialog and no
    // buy order.
    Entry(entries, 0)->Open();
    EXPECT_EQ(Seen(), Strings{"nav:EvtShowBundle"});
    auto shown =
        dynamic_cast<Common::BundleDialog::EvtShowBundle*>(w.navigation->events.back().Get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(Text(shown->bundle->id), "duo");
    Seen().clear();
    // Taken after the dialog was opened and just before the purchase, so the difference of 30 is
    // the price_HC of "solo" and nothing else.
    const std::int32_t gold = w.Gold();
    Entry(entries, 1)->Open();
    EXPECT_EQ(Seen(), Strings{"order:buy solo 1 free"});
    EXPECT_EQ(w.Gold(), gold - 30);
    // The order's execution changes the state: the bought offer leaves the list.
    EXPECT_EQ(Ids(entries), Strings{"duo"});
    store->Destroy();
}

// A one-item offer is paid through the spend-gold command: with exactly its price it is bought
// at once, without a confirmation; one gold short shows the not-enough-gold notification (whose
// closing opens the bank) and sends nothing, where a bare order would leave the tap unanswered.
TEST_F(EventsStoreTest, AOneItemOfferShortOfGoldShowsTheNotificationAndBuysNothing) {
    // short_ is how much gold is missing from the price, seen is the log expected after the tap,
    // and left is the offers still listed then.
    struct Case {
        const char* name;
        std::int32_t short_;
        Strings seen;
        Strings left;
    };
    // With a price of 30, "exact" starts with 30 gold, ends with 0 and loses the offer from the
    // list; "one short" starts with 29, keeps them and keeps both offers.
    const Case cases[] = {
        {"exact", 0, {"order:buy solo 1 free"}, {"duo"}},
        {"one short", 1, {"notEnoughGold"}, {"duo", "solo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the purchase in the first cannot change the gold or the
        // offers of the second.
        World w(kOffers);
        Compose(w);
        w.state->resources->set_Item(Tarnwick::Game::Model::Enums::Resource::CF, 0);
        auto store = Open(w);
        auto entries = store->bundles();
        ASSERT_EQ(Ids(entries), (Strings{"duo", "solo"}));
        auto solo = Entry(entries, 1);
        const std::int32_t price = solo->priceValue()->get_value();
        ASSERT_EQ(price, 30);
        // The balance is written into the state after the store has opened and without a Changed()
        // call, so the tap itself has to look at the current gold.
        w.state->resources->set_Item(Tarnwick::Game::Model::Enums::Resource::HC, price - c.short_);
        Seen().clear();
        solo->Open();
        EXPECT_EQ(Seen(), c.seen);
        EXPECT_EQ(w.Gold(), c.short_ == 0 ? 0 : price - c.short_);
        EXPECT_EQ(Ids(entries), c.left);
        if (c.short_ != 0) {
            // The world keeps the callback given to the notification. Checking it first avoids
            // invoking a null one; invoking it then plays the player closing the notification.
            ASSERT_TRUE(w.goldNotificationClose);
            Seen().clear();
            w.goldNotificationClose->Invoke();
            EXPECT_EQ(Seen(), Strings{"bank:0"});
        }
        store->Destroy();
    }
}

TEST_F(EventsStoreTest, AnEntryShowsItsFirstItemsPortraitStatsAndRarity) {
    World w(std::string(kOffers) + kKit + kEmpty);
    Compose(w);
    auto solo = EntryOf(w, "solo");
    auto agent = w.reference->Get<Refs::Agents::AgentRef>(S("spy"));
    // The agent's expected stats come from the same rules the entry uses, so tuning those rules
    // does not break this test. The gear's values further down are the plain 6 and 2 of its
    // reference line.
    auto stats = Tarnwick::Game::Model::Rules::PlayRules::GetAgentStats(agent.Get(), 1, 1);
    EXPECT_EQ(Text(solo->iconAgent()->get_value()), "spy_icon");
    EXPECT_EQ(Text(solo->iconGear()->get_value()), "");
    EXPECT_EQ(solo->offense()->get_value(), stats->GetValue(CoreStat::Offense, 0));
    EXPECT_EQ(solo->defense()->get_value(), stats->GetValue(CoreStat::Defense, 0));
    EXPECT_EQ(solo->rarity()->get_value(), Rarity::Epic);
    EXPECT_EQ(Text(solo->description()->get_value()), "One spy");
    EXPECT_EQ(solo->priceValue()->get_value(), 30);
    auto kit = EntryOf(w, "kit");
    EXPECT_EQ(Text(kit->iconGear()->get_value()), "knife_icon");
    EXPECT_EQ(Text(kit->iconAgent()->get_value()), "");
    EXPECT_EQ(kit->offense()->get_value(), 6);
    EXPECT_EQ(kit->defense()->get_value(), 2);
    EXPECT_EQ(kit->rarity()->get_value(), Rarity::Rare);
    EXPECT_TRUE(kit->isSingleItem()->get_value()) << "one gear entry";
    // Without parts there is no first item to show. The name still comes from the offer, but the
    // description is blank although the offer has a descriptionId, the stats are zero and the
    // rarity falls back to Common.
    auto empty = EntryOf(w, "empty");
    EXPECT_EQ(Text(empty->name()->get_value()), "Empty");
    EXPECT_EQ(Text(empty->description()->get_value()), "");
    EXPECT_EQ(empty->offense()->get_value(), 0);
    EXPECT_EQ(empty->rarity()->get_value(), Rarity::Common);
    EXPECT_FALSE(empty->isSingleItem()->get_value());
    EXPECT_EQ(empty->timeLeft()->get_value().Ticks(), 0) << "never started";
    // These entries were made by EntryOf and belong to no list, so the test has to destroy them.
    for (auto& entry : {solo, kit, empty})
        entry->Destroy();
}

TEST_F(EventsStoreTest, TheCountdownSplitsIntoHoursMinutesAndSecondsAndAnEndedOfferWaits) {
    struct Case {
        double seconds;
        std::int64_t hours, minutes, seconds_;
    };
    // 90,061 s is 25 × 3,600 + 60 + 1, so 25 hours, 1 minute and 1 second: the hours run past 24
    // and do not roll over into days. The other two cases sit just below a minute and exactly on
    // an hour.
    for (const Case c : {Case{90061, 25, 1, 1}, Case{59, 0, 0, 59}, Case{3600, 1, 0, 0}}) {
        const MB::HoursMinutesSeconds parts =
            MB::SplitTimeLeft(System::TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(parts.hours, c.hours) << c.seconds;
        EXPECT_EQ(parts.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(parts.seconds, c.seconds_) << c.seconds;
    }
    World w(kOffers);
    Compose(w);
    auto store = Open(w);
    auto entries = store->bundles();
    // 26 hours from the first read; 3,539 s later 90,061 s are left.
    w.clock->now = w.clock->now.AddSeconds(3539);
    EXPECT_EQ(Entry(entries, 1)->ReadTimeLeft().TotalSeconds(), 90061.0);
    // One second more than the 90,061 left, so the time left becomes minus one second and is not
    // held at zero.
    w.clock->now = w.clock->now.AddSeconds(90062);
    EXPECT_LT(Entry(entries, 1)->ReadTimeLeft().Ticks(), 0) << "below zero once ended";
    EXPECT_EQ(entries->get_Count(), 2) << "still listed until the next state change";
    // Both offers started at the same moment, so this one state change removes both. The ended
    // offers are not started afresh.
    w.Changed();
    EXPECT_EQ(entries->get_Count(), 0);
    store->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store
