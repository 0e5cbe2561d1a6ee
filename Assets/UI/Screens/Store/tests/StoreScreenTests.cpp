// The store frame over the real rules: the placements reported for the start tab and for tab
// switches and closing, the start tab opening its sub-store once, the mystery-box badge's
// counts (on sale, unseen and unlocked) and the view's hidden zero badges, the close button
// doing nothing, a run's tab command selecting its tab on the open store, and the machine of
// sub-stores routing the bank and special-store events.
#include "EngineApiTest.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing {

// Four placements are recorded, the launch and close of the bank and of the store; the others do
// nothing. A placement outside those four therefore never shows up in the exact Seen() comparisons
// below.
class OffersDouble final : public System::Object, public Services::IPlayHavenService {
    FERROX_CLASS(OffersDouble, System::Object)
public:
    OffersDouble() = default;
    void Init() override {}
    void GameLaunch() override {}
    void BankLaunch() override { Seen().push_back("bankLaunch"); }
    void StoreLaunch() override { Seen().push_back("storeLaunch"); }
    void AgentInventoryLaunch() override {}
    void GearInventoryLaunch() override {}
    void BankClose() override { Seen().push_back("bankClose"); }
    void StoreClose() override { Seen().push_back("storeClose"); }
    void AgentInventoryClose() override {}
    void GearInventoryClose() override {}
    void OfferwallClosed() override {}
    void IAPCancelledInStore() override {}
    void TutorialEnd() override {}
    void InsufficientFundsHC() override {}
    void MissionCompleted(ferrox::StringRef) override {}
    void Abort() override {}
    void Destroy() override {}
    bool Enabled() override { return true; }
};
FERROX_DESCRIBE(OffersDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayHavenService>());
}

// Player prefs held in a plain map that a test fills directly. Only GetInt is answered here; the
// rest of the wrapper comes from the null base. Writing to the map raises no event, so a test that
// changes it calls World::Changed() before it reads the badge again.
class SeenPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(SeenPrefs, System::Object)
public:
    SeenPrefs() = default;
    std::map<std::string, std::int32_t> values;
    // An absent key and a stored 0 both read as 0, and the badge takes either as an unseen box.
    // The lookup uses find, so reading a key never adds it to the map.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(ferrox::ToUtf8(key.Get()));
        return found == values.end() ? 0 : found->second;
    }
};
FERROX_DESCRIBE(SeenPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// A sub-store's state that records what reaches it.
class SubStoreDouble final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(SubStoreDouble, System::Object)
public:
    SubStoreDouble() = default;
    // Prefix of the entries this state records. It is set to the same text as the state's
    // container key, so the list in Seen() reads as the route through the machine.
    std::string name;
    void Enter() override { Seen().push_back("enter " + name); }
    void Exit() override { Seen().push_back("exit " + name); }
    // The event kind is not recorded, only the class name of the event, or "null" when there is
    // none.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        Seen().push_back(name + " got " + (evt ? evt->GetClass()->name : "null"));
        return false; // as a sub-store: the store's machine reacts
    }
};
FERROX_DESCRIBE(SubStoreDouble) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Covers the three classes defined here. The doubles that World itself creates are registered
// apart, by RegisterStoreTestClasses.
void RegisterStoreScreenTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<OffersDouble>(image, "StoreTests");
    ferrox::RegisterClass<SeenPrefs>(image, "StoreTests");
    ferrox::RegisterClass<SubStoreDouble>(image, "StoreTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing

namespace Vorn::Tarnwick::UIIoC::Game::Store {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using Strings = std::vector<std::string>;

// "onsale" on sale, "plain" not, "locked" above the player's level 10.
const char* const kBoxes =
    R"(<r refClass="MysteryBoxRef" id="onsale" type="MboxGear" isOnSale="true"/>
    <r refClass="MysteryBoxRef" id="plain" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="locked" type="MboxGear" levelReq="20"/>)";

// The prefs live in a static because the container's factory in Compose captures nothing and still
// has to return the very object whose values a test edits.
ferrox::Ref<SeenPrefs>& Prefs() {
    static ferrox::Ref<SeenPrefs> prefs;
    return prefs;
}

class StoreScreenTest : public EngineApiTest {
protected:
    void TearDown() override {
        // A static reference would outlive the test, so it is dropped here, before the base
        // fixture tears down what the object belongs to.
        Prefs() = nullptr;
        EngineApiTest::TearDown();
    }
    // Adds to the world's container what the store frame needs beyond the shared world. Call it
    // after the World is built and before Open. New prefs are made on each call, so each case
    // starts with no box marked as seen.
    static void Compose(World& w) {
        Prefs() = ferrox::New<SeenPrefs>();
        CRef c = w.container;
        // Each resolution may get a new double; that does no harm, because all of them write to
        // the one Seen() list.
        c->Register<Services::IPlayHavenService>(
            [](CRef) -> ObjectRef { return ferrox::New<OffersDouble>(); });
        // Unlike the placements service, this returns one shared object, so a value written
        // through Prefs() after the store is open is the value the badge reads next.
        c->Register<Services::IPlayerPrefsWrapper>([](CRef) -> ObjectRef { return Prefs(); });
        // The amount is part of the entry, so "bank 0" proves both that the command ran and that
        // it was given 0.
        c->Register<NavigateToBankCommand>([](CRef) {
            return NavigateToBankCommand::Static(
                [](std::int32_t gold) { Seen().push_back("bank " + std::to_string(gold)); });
        });
        c->Register<NavigateToMysteryBoxStore>([](CRef) {
            return NavigateToMysteryBoxStore::Static([] { Seen().push_back("boxes"); });
        });
        c->Register<NavigateToSpecialStore>([](CRef) {
            return NavigateToSpecialStore::Static([] { Seen().push_back("specials"); });
        });
        c->Register<NavigateToEventsStore>(
            [](CRef) { return NavigateToEventsStore::Static([] { Seen().push_back("events"); }); });
    }
    // Builds the view model through the store's own registration, from a show event that carries
    // the start tab and no focus item. The start tab's placement and sub-store command have
    // already run when this returns, so tests can check Seen() at once. The cast gives a null
    // reference if the registration returns another type.
    static ferrox::Ref<StoreViewModel> Open(World& w, UIShopTab tab) {
        auto evt = ferrox::New<Common::EvtShowStore>();
        evt->shopTab = tab;
        evt->focusItem = StoreFocusItem::None;
        return ferrox::Ref<StoreViewModel>(dynamic_cast<StoreViewModel*>(
            StoreRegistration::MakeViewModel(w.container.Get(), evt).Get()));
    }
};

TEST_F(StoreScreenTest, OpeningOnGoldReportsTheBankLaunchAndOpensTheBankUnfocused) {
    World w;
    Compose(w);
    auto store = Open(w, UIShopTab::Gold);
    // World's constructor empties Seen() and Compose records nothing, so the list holds exactly
    // what opening did. The order is checked too: on gold the placement comes before the command,
    // while on the boxes tab it comes after.
    EXPECT_EQ(Seen(), (Strings{"bankLaunch", "bank 0"}));
    store->Destroy();
    EXPECT_EQ(Seen().back(), "bankClose");
}

TEST_F(StoreScreenTest, OpeningOnBoxesReportsTheStoreLaunchOnceAfterRequestingTheBoxes) {
    World w;
    Compose(w);
    auto store = Open(w, UIShopTab::MystBoxes);
    EXPECT_EQ(Seen(), (Strings{"boxes", "storeLaunch"}));
    // To gold and back: one bank launch, no further store launch.
    Seen().clear();
    // Setting the property stands for a tab switch without a view. The session began on the boxes,
    // so this first visit to gold still reports a bank launch; the return to the boxes runs their
    // command again but adds no placement.
    store->currentTab()->set_value(UIShopTab::Gold);
    store->currentTab()->set_value(UIShopTab::MystBoxes);
    EXPECT_EQ(Seen(), (Strings{"bankLaunch", "bank 0", "boxes"}));
    Seen().clear();
    store->Destroy();
    // Gold was visited as well, yet exactly one closing is reported, and it is the store's.
    EXPECT_EQ(Seen(), (Strings{"storeClose"}));
}

TEST_F(StoreScreenTest, TheStartTabOpensItsSubStoreOnceAndCloseDoesNothing) {
    for (auto [tab, entry] :
         {std::pair{UIShopTab::Specials, "specials"}, std::pair{UIShopTab::Events, "events"}}) {
        // World is a local of the loop body, so it is destroyed before the next case builds its
        // own. That matters because the container's factories all go through the single
        // World::s_World pointer.
        World w;
        Compose(w);
        auto store = Open(w, tab);
        // Counting one entry leaves any placement out of the check. A start tab that opened its
        // sub-store both on creation and on binding would give 2 here.
        EXPECT_EQ(Count(entry), 1) << entry;
        EXPECT_EQ(store->currentTab()->get_value(), tab);
        // Emptied so that the next check sees only what the click causes, not the entries from
        // opening.
        Seen().clear();
        store->ClickClose();
        EXPECT_EQ(Seen(), Strings{});
        store->Destroy();
    }
}

TEST_F(StoreScreenTest, TheBoxBadgeCountsSalesAndUnseenUnlockedBoxes) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w, UIShopTab::Specials);
    // onsale: on sale and unseen 2; plain: unseen 1; locked: 0.
    EXPECT_EQ(store->mystBoxCountBadge()->get_value(), 3);
    // With both boxes seen, only the sale is left: "onsale" gives 1 and "plain" gives 0. "locked"
    // needs level 20 against the world's level 10, so it adds nothing at any point.
    Prefs()->values["onsale"] = 1;
    Prefs()->values["plain"] = 1;
    // The badge is computed again when the rules raise their state change; editing the prefs map
    // alone would leave it at 3.
    w.Changed();
    EXPECT_EQ(store->mystBoxCountBadge()->get_value(), 1);
    // An explicit 0 is unseen again, so "onsale" counts twice, once for the sale and once as
    // unseen, while "plain" stays at 0. That makes 2, the number the view is expected to show
    // further down.
    Prefs()->values["onsale"] = 0;
    w.Changed();
    EXPECT_EQ(store->mystBoxCountBadge()->get_value(), 2);
    EXPECT_EQ(store->bankCountBadge()->get_value(), 0);
    EXPECT_EQ(store->offersCountBadge()->get_value(), 0);

    // The view: zero badges hidden, the others numbered; the events badge is never bound.
    using Label = UIIoC::Common::Localization::LabelLocalization;
    auto root = OndraEngine::GameObject::New(S("StoreView").Get());
    auto view = root->AddComponent<StoreView>();
    // Makes a named object under the view's root. The view's fields are assigned by hand from
    // these, as no prefab is loaded.
    auto child = [&](const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    view->MystBoxesCounterObject = child("BoxesCounter");
    view->MystBoxesCounteLabel = view->MystBoxesCounterObject->AddComponent<Label>();
    view->GoldCounterObject = child("GoldCounter");
    view->GoldCounterLabel = view->GoldCounterObject->AddComponent<Label>();
    view->SpecialCounterObject = child("SpecialCounter");
    view->SpecialCounterLabel = view->SpecialCounterObject->AddComponent<Label>();
    // This counter gets no label, since nothing writes a number to it.
    view->EventsCounterObject = child("EventsCounter");
    view->GoldButtonView = child("Gold")->AddComponent<UIToggle>();
    view->SpecialsButtonView = child("Specials")->AddComponent<UIToggle>();
    view->MystBoxesButtonView = child("Boxes")->AddComponent<UIToggle>();
    view->EventsButtonView = child("Events")->AddComponent<UIToggle>();
    // Binding comes after all the fields are assigned: the checks that follow expect the counters
    // and toggles to show the view model's values already, with no further change raised.
    view->set_viewModel(store);
    EXPECT_TRUE(view->MystBoxesCounterObject->get_activeSelf());
    EXPECT_EQ(Text(view->MystBoxesCounteLabel->get_nonLocalizedText()), "2");
    EXPECT_FALSE(view->GoldCounterObject->get_activeSelf());
    EXPECT_FALSE(view->SpecialCounterObject->get_activeSelf());
    // Still active as it was created. An unbound counter is neither hidden at zero nor filled in,
    // unlike the gold and special ones just above.
    EXPECT_TRUE(view->EventsCounterObject->get_activeSelf());
    EXPECT_TRUE(view->SpecialsButtonView->get_value());
    EXPECT_FALSE(view->GoldButtonView->get_value());
    store->Destroy();
}

// A run that names a tab's command on an open store selects the tab as a tap does: its toggle
// lights, the others go out and the tab's sub-store opens once; with no store open (the last
// one destroyed) the command runs alone.
TEST_F(StoreScreenTest, ARunsTabCommandSelectsThatTabOnTheOpenStore) {
    namespace Runner = Common::CommandRunner;
    // One row per command: the name given to the runner, the tab it should select and the entry
    // its sub-store command records.
    struct Case {
        const char* command;
        UIShopTab tab;
        const char* entry;
    };
    for (const Case& one : {Case{"NavigateToSpecialStore", UIShopTab::Specials, "specials"},
                            Case{"NavigateToEventsStore", UIShopTab::Events, "events"}}) {
        World w;
        Compose(w);
        // The runner is reached through free functions and is not part of World. Each case
        // therefore turns it on, offers it the new container and turns it off at the end, so that
        // the next test does not find it enabled.
        Runner::SetEnabled(true);
        Runner::Offer(w.container);
        // Neither case targets gold, so starting there guarantees that the command has a tab
        // change to make.
        auto store = Open(w, UIShopTab::Gold);
        auto root = OndraEngine::GameObject::New(S("StoreView").Get());
        auto view = root->AddComponent<StoreView>();
        // Only the four toggles are given to this view; it has no counter objects or labels.
        auto toggle = [&](const char* name) {
            auto go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            return go->AddComponent<UIToggle>();
        };
        view->GoldButtonView = toggle("Gold");
        view->SpecialsButtonView = toggle("Specials");
        view->MystBoxesButtonView = toggle("Boxes");
        view->EventsButtonView = toggle("Events");
        view->set_viewModel(store);
        // Gold has to be lit first, or finding it out after the command would prove nothing.
        ASSERT_TRUE(view->GoldButtonView->get_value()) << one.command;
        Seen().clear();
        EXPECT_EQ(Runner::Run(one.command), Runner::RunResult::Ran) << one.command;
        EXPECT_EQ(store->currentTab()->get_value(), one.tab) << one.command;
        // The exact list rules out a double opening, once by the command and once by the tab
        // change. It also shows that moving from gold to this tab reports no placement.
        EXPECT_EQ(Seen(), Strings{one.entry}) << one.command;
        const std::map<UIShopTab, ferrox::Ref<UIToggle>> lit = {
            {UIShopTab::Gold, view->GoldButtonView},
            {UIShopTab::Specials, view->SpecialsButtonView},
            {UIShopTab::MystBoxes, view->MystBoxesButtonView},
            {UIShopTab::Events, view->EventsButtonView}};
        // All four toggles are checked, not just the new one. For "NavigateToSpecialStore" the
        // specials toggle must be on and gold, boxes and events off.
        for (const auto& [tab, button] : lit)
            EXPECT_EQ(button->get_value(), tab == one.tab)
                << one.command << " tab " << static_cast<int>(tab);
        // The selected tab again: nothing more opens.
        Seen().clear();
        EXPECT_EQ(Runner::Run(one.command), Runner::RunResult::Ran) << one.command;
        EXPECT_EQ(Seen(), Strings{}) << one.command;
        store->Destroy();
        // A second store is opened and destroyed so that the latest one known is already closed.
        // If the runner still reached it, its tab would move away from gold, which the last check
        // of this case would show.
        auto closed = Open(w, UIShopTab::Gold);
        closed->Destroy();
        Seen().clear();
        EXPECT_EQ(Runner::Run(one.command), Runner::RunResult::Ran) << one.command;
        EXPECT_EQ(Seen(), Strings{one.entry}) << one.command;
        EXPECT_EQ(closed->currentTab()->get_value(), UIShopTab::Gold) << one.command;
        Runner::SetEnabled(false);
    }
}

// Drives the built state without a view or the surrounding navigation: two doubles stand in for
// the sub-stores, and the order of their entries shows how the machine routes each event.
TEST_F(StoreScreenTest, TheMachineRoutesTheBankAndSpecialStoreEvents) {
    World w;
    Compose(w);
    // Static so that the factories below, which capture nothing, can name them.
    static ferrox::Ref<SubStoreDouble> bankState, specialState;
    bankState = ferrox::New<SubStoreDouble>();
    bankState->name = "BankUIState";
    specialState = ferrox::New<SubStoreDouble>();
    specialState->name = "SpecialStoreUIState";
    // The machine finds its sub-stores in the container by these names, so both are registered
    // before the state is built.
    w.container->Register<UIIoC::Common::Fsm::IState>(S("BankUIState"),
                                                      [](CRef) -> ObjectRef { return bankState; });
    w.container->Register<UIIoC::Common::Fsm::IState>(
        S("SpecialStoreUIState"), [](CRef) -> ObjectRef { return specialState; });
    ObjectRef built = StoreRegistration::BuildState(w.container.Get());
    auto* multi = dynamic_cast<UIIoC::Common::Fsm::MultiState*>(built.Get());
    // Stops the test here if the build gives another type, since the pointer is dereferenced
    // below.
    ASSERT_TRUE(multi);
    // The inner machine is the second part; the frame ignores these events while idle.
    Seen().clear();
    // This reference keeps the machine alive while "inner" is used. The reference cast after it
    // throws if the part is not a state, where a pointer cast would give null.
    ObjectRef machine = multi->_states[1];
    auto& inner = dynamic_cast<UIIoC::Common::Fsm::IState&>(*machine);
    inner.Enter();
    auto bank = ferrox::New<EvtShowBank>();
    // Entering the machine opened no sub-store, so this first event enters the bank and reaches it
    // once. The second finds the bank current and reaches it twice, which makes the three
    // EvtShowBank entries expected below.
    inner.Dispatch<EvtShowBank>(bank);
    inner.Dispatch<EvtShowBank>(bank);
    inner.Dispatch<Common::EvtNavigateToSpecialStore>(
        ferrox::New<Common::EvtNavigateToSpecialStore>());
    // A second EvtShowBank is offered to the bank first and then forwarded, without leaving it;
    // the special store's event leaves the bank for the special store and starts it.
    EXPECT_EQ(Seen(), (Strings{"enter BankUIState", "BankUIState got EvtShowBank",
                               "BankUIState got EvtShowBank", "BankUIState got EvtShowBank",
                               "BankUIState got EvtNavigateToSpecialStore", "exit BankUIState",
                               "enter SpecialStoreUIState",
                               "SpecialStoreUIState got EvtShowSpecialStore"}));
    // Cleared after the last dispatch, because from here on the factories would return null. Left
    // set, the statics would hold the doubles past the end of the test.
    bankState = nullptr;
    specialState = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store
