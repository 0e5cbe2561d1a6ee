// The mystery box store over the real rules: a box above the player's level locked (disabled
// button, the level text, no new mark) until the level is reached; the new mark gone once the
// box has been looked at (a preferences change); the portraits by display order, a later entry
// winning; a row bound again to a box without portraits showing the prefab's pictures there, not
// the portraits of its box before; the entries named and only the first four sliding in; opening
// a box showing the shared dialog; and the store's state holding the bundle dialog, which its
// close returns from.
#include "EngineApiTest.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Events/GameEvents.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing {

// Preferences in memory that announce every write.
class BoxPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(BoxPrefs, System::Object)
public:
    BoxPrefs() = default;
    // Keyed by the box id in UTF-8. A key that is not there reads as 0, which the entries take as
    // a box not yet looked at.
    std::map<std::string, std::int32_t> values;
    // All listeners joined into one delegate, null while nobody listens. Tests read it after
    // destroying the store to see that every entry has unsubscribed.
    ferrox::Ref<System::Action<>> changed;
    void add_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    // Taking out the last handler leaves a null delegate, which is what the checks on changed rely
    // on. A handler must be the same one that was added, or it stays in the list.
    void remove_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    // Looks the key up with find and not with the index operator, so reading a missing key does
    // not create an entry for it.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(ferrox::ToUtf8(key.Get()));
        return found == values.end() ? 0 : found->second;
    }
    // The value is stored before the listeners are called, so one that reads the key back in its
    // handler gets the new value. Every write is announced, even one that changes nothing.
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        values[ferrox::ToUtf8(key.Get())] = value;
        if (changed)
            changed->Invoke();
    }
};
FERROX_DESCRIBE(BoxPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// A dialog state that records what reaches it.
class DialogDouble final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(DialogDouble, System::Object)
public:
    DialogDouble() = default;
    // Enter, Exit and the events all go to the one shared log, so a test can compare their order
    // in a single list.
    void Enter() override { Seen().push_back("enter bundle"); }
    void Exit() override { Seen().push_back("exit bundle"); }
    // Returning false reports the event as not handled here, which leaves it to the state machine.
    // That is how the hide event can first reach the dialog and then close it.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        Seen().push_back(std::string("bundle got ") + (evt ? evt->GetClass()->name : "null"));
        return false;
    }
};
FERROX_DESCRIBE(DialogDouble) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Outside the unnamed namespace so that the code setting up the class image can call it from
// another source file. A new test class in this file needs its own line here.
void RegisterMysteryBoxStoreTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BoxPrefs>(image, "StoreTests");
    ferrox::RegisterClass<DialogDouble>(image, "StoreTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Strings = std::vector<std::string>;
using Label = UIIoC::Common::Localization::LabelLocalization;
namespace Fsm = UIIoC::Common::Fsm;

// "locked" needs level 20; "spies" shows three portraits (two entries at place 2, the later
// wins; one at place 4 is ignored); four more plain boxes make six in store; "hidden" is not.
const char* const kBoxes =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="ann" icon="ann_icon" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="bo" icon="bo_icon" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="cy" icon="cy_icon" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="di" icon="di_icon" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="PackageItemRef" id="p1" packageTag="sp" itemId="ann" displayOrder="1"/>
    <r refClass="PackageItemRef" id="p2" packageTag="sp" itemId="bo" displayOrder="2"/>
    <r refClass="PackageItemRef" id="p3" packageTag="sp" itemId="cy" displayOrder="2"/>
    <r refClass="PackageItemRef" id="p4" packageTag="sp" itemId="di" displayOrder="4"/>
    <r refClass="MysteryBoxRef" id="locked" nameId="Vault" descriptionId="Deep" type="MboxAgent" levelReq="20"/>
    <r refClass="MysteryBoxRef" id="spies" nameId="Spies" type="MboxAgent" packageTag="sp" isOnSale="true" rarity="Epic" price_HC="40" saleprice_HC="30"/>
    <r refClass="MysteryBoxRef" id="b3" type="MboxGear" price_HC="25" saleprice_HC="5"/>
    <r refClass="MysteryBoxRef" id="b4" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="b5" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="b6" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="hidden" type="MboxGear" inStore="false"/>)";

// One preferences object shared by the fixture, the container and the test bodies. SetUp fills it
// and TearDown clears it, so it is null between tests.
ferrox::Ref<BoxPrefs>& Prefs() {
    static ferrox::Ref<BoxPrefs> prefs;
    return prefs;
}

// Builds the box store over a World and the in-memory preferences. A test changes the state, the
// reference data or the preferences and then looks at the entries or at views built by hand from
// the helpers below.
class MysteryBoxStoreTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_LEVEL_X_REQUIRED"}, "Level {0} required"},
               {{"", "IDS_OPEN_BOX"}, "Open"},
               {{"", "IDS_OFFER_ENDS_IN"}, "Ends in {0}"}}}});
        // A new object for each test: with no values stored, every unlocked box starts out as new,
        // and no listener is carried over from the test before.
        Prefs() = ferrox::New<BoxPrefs>();
    }
    // The preferences object is released first, while the engine double that SetUp brought up
    // still exists.
    void TearDown() override {
        Prefs() = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // The container is given the same object that Prefs() returns, so a SetInt in a test body
    // reaches the entries as if the game had written it. Call this before Open, which takes its
    // parts from the container.
    static void Compose(World& w) {
        MysteryBoxStoreRegistration().Register(w.container.Get());
        w.container->Register<Services::IPlayerPrefsWrapper>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return Prefs(); });
    }
    // The close callback writes "close" to the log instead of leaving a screen. The caller must
    // destroy the store, which also ends its entries' listening to the preferences.
    static ferrox::Ref<MysteryBoxStoreViewModel> Open(World& w) {
        return ferrox::Ref<MysteryBoxStoreViewModel>(dynamic_cast<MysteryBoxStoreViewModel*>(
            MysteryBoxStoreRegistration::MakeViewModel(w.container.Get(), Recording("close"))
                .Get()));
    }
    // Searches by id, so tests do not depend on a box's position. Null means the box is not
    // listed, which some tests check for, so a caller that needs the box has to be sure it is
    // there.
    static ferrox::Ref<MysteryBoxStoreItemViewModel> Box(const ferrox::Ref<BoxEntries>& boxes,
                                                         const char* id) {
        for (std::int32_t i = 0; i < boxes->get_Count(); ++i) {
            auto entry = ferrox::Ref<MysteryBoxStoreItemViewModel>(
                dynamic_cast<MysteryBoxStoreItemViewModel*>(boxes->get_Item(i).Get()));
            if (Text(entry->_mysteryBox->id) == id)
                return entry;
        }
        return nullptr;
    }
    static ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // Attaches an empty object under the parent; the caller adds the component it needs, or uses
    // the object itself as a part to be switched on and off.
    static GoRef ChildOf(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    // Leaves the three portrait widgets unset, so a row from here shows no pictures; the portrait
    // test adds them itself. The curve sits on a child, which matters when a test searches for it
    // from the row.
    static ferrox::Ref<MysteryBoxStoreItemView> EntryView() {
        GoRef go = OndraEngine::GameObject::New(S("MysteryBoxStoreItem").Get());
        auto view = go->AddComponent<MysteryBoxStoreItemView>();
        view->OpenButton = ChildOf(go, "Open")->AddComponent<UIButton>();
        view->ButtonLabel = LabelUnder(go, "ButtonLabel");
        view->BoxLabel = LabelUnder(go, "Box");
        view->NewGroup = ChildOf(go, "New");
        view->SaleBadge = ChildOf(go, "Sale");
        view->PositionCurve = ChildOf(go, "Curve")->AddComponent<UIAnimationCurvesPosition>();
        return view;
    }
};

TEST_F(MysteryBoxStoreTest, ABoxAboveThePlayersLevelStaysLockedUntilTheLevelIsReached) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w);
    auto locked = Box(store->mysteryBoxes(), "locked");
    ASSERT_TRUE(locked);
    auto view = EntryView();
    view->set_viewModel(ferrox::Ref<IMysteryBoxStoreItemViewModel>(locked));
    // Three signs of the lock are checked together: the button is off, its text names the level 20
    // from levelReq, and there is no new mark although the preferences hold nothing for this box.
    EXPECT_FALSE(view->OpenButton->get_isEnabled());
    EXPECT_EQ(Text(view->ButtonLabel->get_nonLocalizedText()), "Level 20 required");
    EXPECT_FALSE(view->NewGroup->get_activeSelf()) << "no new mark while locked";
    EXPECT_EQ(Text(view->BoxLabel->get_nonLocalizedText()), "VAULT");
    // Writing the level alone is not enough: the entry works out its lock again when the state
    // change is announced. Level 20 equals the requirement, so this also checks that reaching the
    // level is sufficient.
    w.state->playerLevel = 20;
    w.Changed();
    EXPECT_TRUE(view->OpenButton->get_isEnabled());
    EXPECT_EQ(Text(view->ButtonLabel->get_nonLocalizedText()), "Open");
    EXPECT_TRUE(view->NewGroup->get_activeSelf());
    // The object is fetched while the view is still in use, then the view is unbound before its
    // object and the store are destroyed.
    GoRef go = view->get_gameObject();
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
    store->Destroy();
}

TEST_F(MysteryBoxStoreTest, TheNewMarkGoesOnceTheBoxHasBeenLookedAtAndOpeningShowsTheDialog) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w);
    auto spies = Box(store->mysteryBoxes(), "spies");
    EXPECT_TRUE(spies->isNew()->get_value());
    EXPECT_TRUE(spies->onSale()->get_value());
    spies->Open();
    EXPECT_EQ(Seen(), Strings{"nav:EvtShowMysteryBox"});
    auto shown = dynamic_cast<Common::EvtShowMysteryBox*>(w.navigation->events.back().Get());
    ASSERT_TRUE(shown);
    // Compares the pointers, so the dialog must be given the very reference object of the entry
    // and not merely one with the same id.
    EXPECT_EQ(shown->mysteryBox.Get(), spies->_mysteryBox.Get());
    // The dialog notes the box as seen; the list follows at once.
    Prefs()->SetInt(S("spies"), 1);
    // No Changed() call comes before this, so the preferences' own announcement must be what
    // clears the mark.
    EXPECT_FALSE(spies->isNew()->get_value());
    store->Destroy();
    EXPECT_FALSE(Prefs()->changed) << "the entries stop listening when destroyed";
}

TEST_F(MysteryBoxStoreTest, PortraitsFollowTheDisplayOrderAndALaterEntryAtAPlaceWins) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w);
    auto spies = Box(store->mysteryBoxes(), "spies");
    // The three places are filled from displayOrder 1, 2 and 3. Place 2 is claimed by "bo" and
    // then by "cy", so "cy" is shown; "di" at 4 has no place and appears nowhere.
    EXPECT_EQ(Text(spies->iconLeft()->get_value()), "ann_icon");
    EXPECT_EQ(Text(spies->iconCenter()->get_value()), "cy_icon");
    EXPECT_EQ(Text(spies->iconRight()->get_value()), "<null>") << "no entry at place 3";
    auto plain = Box(store->mysteryBoxes(), "b3");
    EXPECT_EQ(Text(plain->iconLeft()->get_value()), "<null>");
    EXPECT_EQ(Text(plain->name()->get_value()), "_") << "a box without a name";
    EXPECT_EQ(spies->rarity()->get_value(), Rarity::Epic);
    store->Destroy();
}

// The portraits' binding as the shell's: an empty id leaves the texture as it is, any other shows
// that id's picture (one texture object per id, made on first use).
std::map<std::string, ferrox::Ref<OndraEngine::Texture2D>>& Portraits() {
    // Lives as long as the program, so the test that fills it also clears it. Keeping each texture
    // here lets a picture found on a widget be traced back to its id by pointer.
    static std::map<std::string, ferrox::Ref<OndraEngine::Texture2D>> portraits;
    return portraits;
}

ObjectRef BindPortrait(ObjectRef id, ferrox::Ref<UITexture> texture, ferrox::StringRef) {
    // The id arrives as a plain object and is read through its value interface. If the cast fails
    // it is treated like a null id, and the texture is left alone.
    auto* value =
        dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(id.Get());
    const std::string name = value ? Text(value->get_value()) : "<null>";
    if (name == "<null>" || name.empty())
        return nullptr;
    ferrox::Ref<OndraEngine::Texture2D>& picture = Portraits()[name];
    if (!picture)
        picture = ferrox::New<OndraEngine::Texture2D>();
    texture->set_mainTexture(picture);
    // Returns null, so there is nothing to release later: the id is read once when bound, and
    // later changes to it are not followed.
    return nullptr;
}

TEST_F(MysteryBoxStoreTest, ARowBoundAgainToABoxWithoutPortraitsShowsThePrefabsPictures) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w);
    auto view = EntryView();
    GoRef go = view->get_gameObject();
    view->IconLeft = ChildOf(go, "IconLeft")->AddComponent<UITexture>();
    view->IconCenter = ChildOf(go, "IconCenter")->AddComponent<UITexture>();
    view->IconRight = ChildOf(go, "IconRight")->AddComponent<UITexture>();
    // The prefab's own picture in the middle (a box without portraits shows it there).
    Portraits()["crate"] = ferrox::New<OndraEngine::Texture2D>();
    // Set before the view is bound for the first time, so that the row has an own picture to go
    // back to. The left and right widgets start with none.
    view->IconCenter->set_mainTexture(Portraits()["crate"]);
    // The portrait binding is handed over once the icon widgets exist and before the first box is
    // set; the same view then keeps it through all the boxes below.
    view->Setup(Common::Asset::AgentIconBindingFactory::Static(&BindPortrait), nullptr);
    // Turns the textures on the widgets back into ids. "none" is a widget without a texture, and
    // "?" would be a texture that is not in the map.
    const auto shown = [&view] {
        Strings names;
        for (const ferrox::Ref<UITexture>& icon :
             {view->IconLeft, view->IconCenter, view->IconRight}) {
            ferrox::Ref<OndraEngine::Texture> picture = icon->get_mainTexture();
            std::string name = picture ? "?" : "none";
            for (const auto& [id, portrait] : Portraits())
                if (picture.Get() == portrait.Get())
                    name = id;
            names.push_back(name);
        }
        return names;
    };
    // The row keeps its widgets between its boxes, as a row the list takes back from its pool:
    // bound to a box without portraits it shows what a new row shows, the prefab's pictures.
    const struct {
        const char* box;
        Strings portraits; // left, centre, right
    } kBoxesInTurn[] = {
        {"b3", {"none", "crate", "none"}},     {"spies", {"ann_icon", "cy_icon", "none"}},
        {"b3", {"none", "crate", "none"}},     {"spies", {"ann_icon", "cy_icon", "none"}},
        {"locked", {"none", "crate", "none"}},
    };
    for (const auto& turn : kBoxesInTurn) {
        SCOPED_TRACE(turn.box);
        view->set_viewModel(
            ferrox::Ref<IMysteryBoxStoreItemViewModel>(Box(store->mysteryBoxes(), turn.box)));
        EXPECT_EQ(shown(), turn.portraits);
        // The row is unbound between boxes, as it would be on its way back to a pool, so restoring
        // the pictures is tested across a null view model.
        view->set_viewModel(nullptr);
    }
    OndraEngine::Object::DestroyImmediate(go.Get());
    // The map is static, so the textures are dropped here and do not live on into the next test.
    Portraits().clear();
    store->Destroy();
}

TEST_F(MysteryBoxStoreTest, TheSixBoxesInStoreAreNamedInOrderAndTheFirstFourSlideIn) {
    World w(kBoxes);
    Compose(w);
    // Replaces the row views with ones built by EntryView; the view gets this factory by resolving
    // it from the container further down.
    w.container->Register<MysteryBoxStoreItemViewFactory>([](ferrox::Ref<DI::Container>) {
        return MysteryBoxStoreItemViewFactory::Static(&EntryView);
    });
    auto store = Open(w);
    GoRef root = OndraEngine::GameObject::New(S("MysteryBoxStore").Get());
    auto view = root->AddComponent<MysteryBoxStoreView>();
    view->Items = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->Setup(w.container->Resolve<MysteryBoxStoreItemViewFactory>(), nullptr);
    view->set_viewModel(ferrox::Ref<IMysteryBoxStoreViewModel>(store));
    auto strip = view->Items->get_transform();
    ASSERT_EQ(strip->get_childCount(), 6) << "the box not in store is not listed";
    EXPECT_EQ(Text(strip->GetChild(0)->get_gameObject()->get_name()), "m00");
    EXPECT_EQ(Text(strip->GetChild(5)->get_gameObject()->get_name()), "m05");
    // Six rows but four steps: 0.6 + 4 × 0.07 = 0.88. The fifth and sixth rows add nothing to the
    // delay.
    EXPECT_NEAR(view->ItemAnimationDelay, 0.6f + 4 * 0.07f, 1e-5f);
    // EntryView puts the curve on a child of the row, so it has to be searched for in the
    // children.
    auto last =
        strip->GetChild(5)->get_gameObject()->GetComponentInChildren<UIAnimationCurvesPosition>();
    EXPECT_FALSE(last->get_Playing()) << "the fifth and sixth appear without sliding";
    view->set_viewModel(nullptr);
    store->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(MysteryBoxStoreTest, TheStoresStateHoldsTheBundleDialogAndItsCloseReturnsToTheList) {
    World w(kBoxes);
    Compose(w);
    // Puts the recording double in place of the real bundle dialog. The close action handed to the
    // factory is ignored, since this test closes the dialog through an event.
    w.container->Register<Common::BundleDialog::BundleUIStateFactory>(
        [](ferrox::Ref<DI::Container>) {
            return Common::BundleDialog::BundleUIStateFactory::Static(
                [](ferrox::Ref<System::Action<>>) {
                    return ObjectRef(ferrox::New<DialogDouble>());
                });
        });
    // The factory gives back a plain object, which the casts below open up: a combined state whose
    // element 1 is the state machine that switches between the list and the dialog.
    ObjectRef state =
        w.container->Resolve<MysteryBoxStoreUIStateFactory>()->Invoke(Recording("back"));
    auto* multi = dynamic_cast<Fsm::MultiState*>(state.Get());
    ASSERT_TRUE(multi);
    auto machine = ferrox::Ref<Fsm::Fsm>(dynamic_cast<Fsm::Fsm*>(multi->_states[1].Get()));
    machine->Enter();
    // The first show event enters the dialog and is then passed on to it. The hide event reaches
    // the dialog first and then makes it exit. The second show event enters it again, which proves
    // that the machine was back at the list.
    machine->Dispatch(ferrox::New<Common::BundleDialog::EvtShowBundle>());
    machine->Dispatch(ferrox::New<EvtHideMysteryBoxStoreItem>());
    machine->Dispatch(ferrox::New<Common::BundleDialog::EvtShowBundle>());
    EXPECT_EQ(Seen(), (Strings{"enter bundle", "bundle got EvtShowBundle",
                               "bundle got EvtHideMysteryBoxStoreItem", "exit bundle",
                               "enter bundle", "bundle got EvtShowBundle"}));
    // The registered hide action is checked on its own: invoking it must send the same event that
    // was dispatched by hand above.
    w.container->Resolve<HideMysteryBoxStoreItem>()->Invoke();
    EXPECT_EQ(w.Dispatched().back(), "EvtHideMysteryBoxStoreItem");
    // Comes after the log has been compared, so whatever leaving the machine records does not
    // disturb the expected list.
    machine->Exit();
}

// The price block of a box: the sale part and the prices by the box's sale flag, the common price
// struck through when the view asks for it, the timer always at zero.
TEST_F(MysteryBoxStoreTest, ThePriceBlockShowsTheSalePriceOnlyOnSaleAndStrikesTheCommonPrice) {
    World w(kBoxes);
    Compose(w);
    auto store = Open(w);
    // "b3" has a sale price of 5 but is not on sale, so its current price stays 25. "spies" is on
    // sale, so the current price is 30 while the other two labels keep 40. The [s] and [-] marks
    // around the common price are the strike-through, and appear when strike is set.
    const struct {
        const char* box;
        bool strike;
        bool sale;
        const char* current;
        const char* price;
        const char* common;
    } kCases[] = {
        {"b3", true, false, "25", "25", "[s]25[-]"},
        {"b3", false, false, "25", "25", "25"},
        {"spies", true, true, "30", "40", "[s]40[-]"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.box) + (c.strike ? " struck" : " plain"));
        GoRef go = OndraEngine::GameObject::New(S("Price").Get());
        auto view = go->AddComponent<PricedView>();
        // Set before the view model, because the labels are written when it is bound.
        view->strikeCommonPrice = c.strike;
        view->TimerLabel = LabelUnder(go, "Timer");
        view->CurentPriceLabel = LabelUnder(go, "Current");
        view->CommonPriceLabel = LabelUnder(go, "Common");
        view->PriceLabel = LabelUnder(go, "Price");
        view->SalePart = ChildOf(go, "Sale");
        view->NonSalePart = ChildOf(go, "NonSale");
        // The price part is taken from a real entry of the open store, so the sale flag and both
        // prices come through the same path as on the screen.
        view->set_viewModel(Box(store->mysteryBoxes(), c.box)->price()->get_value());
        EXPECT_EQ(view->SalePart->get_activeSelf(), c.sale);
        EXPECT_EQ(view->NonSalePart->get_activeSelf(), !c.sale);
        EXPECT_EQ(Text(view->CurentPriceLabel->get_nonLocalizedText()), c.current);
        EXPECT_EQ(Text(view->PriceLabel->get_nonLocalizedText()), c.price);
        EXPECT_EQ(Text(view->CommonPriceLabel->get_nonLocalizedText()), c.common);
        EXPECT_EQ(Text(view->TimerLabel->get_nonLocalizedText()), "Ends in 00:00:00");
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
    store->Destroy();
}

// A box taken out of the store leaves the list at the next state change: its entry is destroyed
// (it stops following the preferences) and its row goes; the others stay.
TEST_F(MysteryBoxStoreTest, ABoxLeavingTheStoreTakesItsEntryAndRowAway) {
    World w(kBoxes);
    Compose(w);
    w.container->Register<MysteryBoxStoreItemViewFactory>([](ferrox::Ref<DI::Container>) {
        return MysteryBoxStoreItemViewFactory::Static(&EntryView);
    });
    auto store = Open(w);
    GoRef root = OndraEngine::GameObject::New(S("MysteryBoxStore").Get());
    auto view = root->AddComponent<MysteryBoxStoreView>();
    view->Items = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->Setup(w.container->Resolve<MysteryBoxStoreItemViewFactory>(), nullptr);
    view->set_viewModel(ferrox::Ref<IMysteryBoxStoreViewModel>(store));
    auto strip = view->Items->get_transform();
    ASSERT_EQ(strip->get_childCount(), 6);
    // The reference taken here keeps the entry object reachable after the list has dropped it, so
    // its box can be changed and the removal followed.
    auto gone = Box(store->mysteryBoxes(), "b4");
    ASSERT_TRUE(gone);
    // Changes the loaded reference data in place. The list does not notice until Changed()
    // announces a new state, when it filters the boxes again.
    gone->_mysteryBox->inStore = false;
    w.Changed();
    EXPECT_EQ(store->mysteryBoxes()->get_Count(), 5);
    EXPECT_FALSE(Box(store->mysteryBoxes(), "b4"));
    EXPECT_EQ(strip->get_childCount(), 5) << "the row is detached from the list";
    // Destroyed: a preferences change reaches the remaining entries only.
    Prefs()->SetInt(S("b4"), 1);
    EXPECT_TRUE(Box(store->mysteryBoxes(), "b3")->isNew()->get_value());
    view->set_viewModel(nullptr);
    store->Destroy();
    // Checked after the store is destroyed, when the remaining five have unsubscribed too; a
    // handler still held by the removed entry would keep this delegate from being null.
    EXPECT_FALSE(Prefs()->changed) << "every entry stopped listening, the removed one included";
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// The list is the mystery box shop for the analytics while it lives.
TEST_F(MysteryBoxStoreTest, TheListReportsTheMysteryBoxShopFeature) {
    World w(kBoxes);
    Compose(w);
    // Both handlers are set before the view model is made, because the start of the feature is
    // reported while it is being built.
    auto events = Services::Analytics::GameEvents::New();
    events->OnFeatureStarted = Services::Analytics::GameEventTypes::OnFeature::Static(
        [](Services::Analytics::GameFeature f) {
            Seen().push_back("feature " + std::to_string(static_cast<int>(f)));
        });
    events->OnCurrentFeatureEnded =
        Services::Analytics::GameEventTypes::None::Static([] { Seen().push_back("ended"); });
    // Built directly and not through Open, so that the test can pass in its own events object; the
    // entry factory still comes from the container.
    auto store = MysteryBoxStoreViewModel::New(
        ObjectRef(w.rules), nullptr, w.container->Resolve<MysteryBoxStoreItemViewModelFactory>(),
        Recording("close"), events);
    store->Close();
    store->Destroy();
    // Close calls the close callback without ending the feature; the end is reported by Destroy.
    // The number is the feature's enum value, so renumbering that enum changes this text.
    EXPECT_EQ(Seen(), (Strings{"feature 11", "close", "ended"}));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
