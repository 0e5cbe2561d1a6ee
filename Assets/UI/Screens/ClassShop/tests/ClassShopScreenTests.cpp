// The class shop screen over the real rules and the real class order: with no active class
// one of the first four is made active at once (inside a shorter list too); the plate of the
// active class centred and selected two frames after wiring (in a scroll view, sprung to the
// middle, and a drag ending on the plate nearest it); the arrows wrapping around the strip, one
// press selecting twice; the bastion slot following the class only outside a war;
// and the screen state with its machine of details states.
#include "EngineApiTest.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Localization/testing/CatalogueDouble.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/ClassShop/ClassShopScreen.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <set>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop::Testing {

namespace M = Tarnwick::Game::Model;
namespace Ops = Tarnwick::Game::Operators;
using ObjectRef = ferrox::Ref<System::Object>;

// The war digest with its war information (at war or not) and the bastion orders, recording
// the slot updates.
class WarDouble final : public System::Object,
                        public Ops::IWarfareDigest,
                        public M::Warfare::IWarfareInfo,
                        public Ops::IBastionOrders {
    // Only the base is named here; the three interfaces are made known to the runtime in
    // FERROX_DESCRIBE below.
    FERROX_CLASS(WarDouble, System::Object)
    using Event = ferrox::Ref<Ops::WarDigestEvent>;

public:
    WarDouble() = default;
    // When false, GetInfo answers null, which is the case of a player without war information.
    bool hasInfo = true;
    // Answered by InWar on the object that GetInfo hands out, so with hasInfo false there is
    // nothing to ask.
    bool inWar = false;
    // Starts at 0 with each new double, but a test that runs several cases on one double has to
    // reset it.
    int slotUpdates = 0;

    // Counts the call and drops the answer callback, so code that waits for the reply would not
    // get one.
    ObjectRef UpdateSlot(ferrox::Ref<Ops::ValidationAnswer>) override {
        ++slotUpdates;
        return nullptr;
    }
    ObjectRef SyncWarState(ferrox::Ref<Ops::ValidationAnswer>) override { return nullptr; }
    ObjectRef GetBastionSlots(ferrox::StringRef, ferrox::Ref<Ops::ValidationAnswer>) override {
        return nullptr;
    }

    // Hands out the double itself as a raw pointer, valid as long as War() holds the reference.
    M::Warfare::IWarfareInfo* GetInfo() override { return hasInfo ? this : nullptr; }
    bool InWar() override { return inWar; }
    // Handlers are dropped here and in the other event methods, so no test can raise a war event
    // through this double. Set the flags before the view model is opened instead of expecting a
    // change to be announced.
    void add_OnWarStateChanged(Event) override {}
    void remove_OnWarStateChanged(Event) override {}
    std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() override { return {}; }
    void add_OnSyncStarted(Event) override {}
    void remove_OnSyncStarted(Event) override {}
    void add_OnSyncStopped(Event) override {}
    void remove_OnSyncStopped(Event) override {}
    void add_OnBastionChanged(Event) override {}
    void remove_OnBastionChanged(Event) override {}
    void add_OnAllianceChanged(Event) override {}
    void remove_OnAllianceChanged(Event) override {}
    void add_OnNotificationCreated(ferrox::Ref<Ops::NotificationCreated>) override {}
    void remove_OnNotificationCreated(ferrox::Ref<Ops::NotificationCreated>) override {}
    void add_OnPacketHitsStarted(Event) override {}
    void remove_OnPacketHitsStarted(Event) override {}
    void add_OnPacketHitsResponseReceived(ferrox::Ref<Ops::PacketHitsResponseReceived>) override {}
    void
    remove_OnPacketHitsResponseReceived(ferrox::Ref<Ops::PacketHitsResponseReceived>) override {}
    void add_OnOpponentDigestSynced(Event) override {}
    void remove_OnOpponentDigestSynced(Event) override {}
    // From here down the answers are neutral: null, false, 0 or nothing done. A path that asks for
    // soldiers, structures or alliances finds none.
    ObjectRef StartWarfareWatch() override { return nullptr; }
    void StopWarfareWatch() override {}
    ferrox::Ref<Ops::WarDigestTypes::HitSoldierResult>
    HitSoldier(bool, ferrox::StringRef, Ops::WarDigestTypes::ClassPowerRef) override {
        return nullptr;
    }
    ObjectRef GetPlayerAllianceDigest() override { return nullptr; }
    ObjectRef GetOpponentAllianceDigest() override { return nullptr; }
    bool isSyncingWarState() override { return false; }
    bool HasValidBastion(bool) override { return false; }
    ferrox::Ref<M::Warfare::WarState> GetWarState() override { return nullptr; }
    ferrox::StringRef GetOpponentId() override { return nullptr; }
    ferrox::Ref<M::Alliances::Rules::AllianceRules> GetAllianceInfo() override { return nullptr; }
    ferrox::Ref<M::Alliances::Rules::AllianceRules> GetOpponentAllianceInfo() override {
        return nullptr;
    }
    ClientKit::Reference::StringList GetStructureIds(bool, bool) override { return nullptr; }
    ferrox::Ref<M::Warfare::StructureInfo> GetStructureInfo(bool, ferrox::StringRef) override {
        return nullptr;
    }
    ClientKit::Reference::StringList GetSoldierIds(bool, ferrox::StringRef) override {
        return nullptr;
    }
    ferrox::Ref<M::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef,
                                                    ferrox::StringRef) override {
        return nullptr;
    }
    ferrox::Ref<M::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef) override {
        return nullptr;
    }
    std::int32_t GetAWPoints(bool) override { return 0; }
    std::int32_t GetKeycardsLeft(bool) override { return 0; }
    std::pair<M::Warfare::PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(M::Warfare::SoldierInfo*,
                                       M::Warfare::SoldierInfo*) override {
        return {nullptr, false};
    }
    M::Warfare::PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef) override {
        return nullptr;
    }
};
// The container hands the double out as a System::Object, so the runtime has to know each
// interface it is asked for. One inherited in C++ but missing from this list would not be found
// through the runtime's class data.
FERROX_DESCRIBE(WarDouble) {
    builder.AddInterface(ferrox::ClassOf<Ops::IWarfareDigest>());
    builder.AddInterface(ferrox::ClassOf<M::Warfare::IWarfareInfo>());
    builder.AddInterface(ferrox::ClassOf<Ops::IBastionOrders>());
}

// A details state that records what reaches it.
class DetailsDouble final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(DetailsDouble, System::Object)
public:
    DetailsDouble() = default;
    // Set after creation, since ferrox::New is given no arguments; it is read only when something
    // is recorded.
    std::string name;
    // Writes to the same log as the orders and the recorded actions, so a test can check the order
    // between all of them.
    void Enter() override { Store::Testing::Seen().push_back("enter " + name); }
    void Exit() override { Store::Testing::Seen().push_back("exit " + name); }
    // Logs the runtime class name of the event, for example "gear got EvtShowGearDetails", or
    // "null" when there is no event.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        Store::Testing::Seen().push_back(name + " got " + (evt ? evt->GetClass()->name : "null"));
        return false;
    }
};
FERROX_DESCRIBE(DetailsDouble) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Has to run before a test creates either double with ferrox::New; another double needs its own
// line here.
void RegisterClassShopScreenTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<WarDouble>(image, "ClassShopTests");
    ferrox::RegisterClass<DetailsDouble>(image, "ClassShopTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop::Testing

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {
namespace {

using namespace Store::Testing;
using namespace ClassShop::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Strings = std::vector<std::string>;
namespace R = Tarnwick::Game::Model::Reference::PlayerClasses;
namespace Fsm = UIIoC::Common::Fsm;

// Five classes in reference order.
const char* const kFive =
    R"(<r refClass="PlayerClassRef" id="c1" nameId="Hacker" tag="t1" art="art1" icon="icon1"/>
    <r refClass="PlayerClassRef" id="c2" nameId="Gunner" tag="t2"/>
    <r refClass="PlayerClassRef" id="c3" nameId="Medic" tag="t3"/>
    <r refClass="PlayerClassRef" id="c4" nameId="Scout" tag="t4"/>
    <r refClass="PlayerClassRef" id="c5" nameId="Ghost" tag="t5"/>)";

// Fewer classes than the four among which one is drawn, to show that the draw stays inside the
// list.
const char* const kTwo =
    R"(<r refClass="PlayerClassRef" id="c1" nameId="Hacker" tag="t1"/>
    <r refClass="PlayerClassRef" id="c2" nameId="Gunner" tag="t2"/>)";

// Holds the double outside the fixture object because the static helpers and the container's
// functions need it too. It is filled in SetUp and emptied in TearDown.
ferrox::Ref<WarDouble>& War() {
    static ferrox::Ref<WarDouble> war;
    return war;
}

// The usual path of a test is a World of its own, Compose to fill its container, Activate to
// choose the class, Open for the view model, then View or ScrolledView to wire the screen. Frames
// pass only when a test asks for them, and Close takes the screen down. Activate has to come
// before Open, because opening without an active class draws one and sends an order.
class ClassShopTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The base fixture goes up first and comes down last, so the catalogue and the double live
        // wholly inside it.
        EngineApiTest::SetUp();
        // The English catalogue has no entries, so tests can rely on a name being present but not
        // on a translation.
        Localization::Testing::InstallCatalogues({{"en", {}}});
        War() = ferrox::New<WarDouble>();
    }
    void TearDown() override {
        // The reference is static and would otherwise keep the double alive into the next test,
        // past the base fixture's teardown.
        War() = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    static void Compose(World& w) {
        // Each registrator is a temporary that is gone after its line, so what it registers cannot
        // depend on it.
        PlayerClassViewRegistration().Register(w.container.Get());
        PlayerClassAbilityRegistration().Register(w.container.Get());
        ClassShopRegistration().Register(w.container.Get());
        // Does nothing when invoked, so a click on a gear opens no details in these tests.
        w.container->Register<Gear::ShowGearPurchase>([](ferrox::Ref<DI::Container>) {
            return Gear::ShowGearPurchase::Static([](GearRefPtr) {});
        });
        // War() is read when the service is resolved, not now. The return type is spelled out
        // because the lambda would otherwise return a Ref to WarDouble.
        w.container->Register<Ops::IWarfareDigest>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return War(); });
        // The same double as the digest, so the updates are counted on the object that also says
        // whether there is a war.
        w.container->Register<Ops::IBastionOrders>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return War(); });
        w.container->Register<SelectablePlayerClassItemViewFactory>([](ferrox::Ref<DI::Container>) {
            return SelectablePlayerClassItemViewFactory::Static([] {
                // The name does not last: once wired, the plates are named by their place, "02"
                // for the third, and Centred relies on those names.
                GoRef go = OndraEngine::GameObject::New(S("Plate").Get());
                auto plate = go->AddComponent<SelectablePlayerClassItemView>();
                GoRef mark = OndraEngine::GameObject::New(S("Active").Get());
                mark->get_transform()->SetParent(go->get_transform().Get(), false);
                plate->ActivePlayerClassPart = mark;
                GoRef name = OndraEngine::GameObject::New(S("Name").Get());
                name->get_transform()->SetParent(go->get_transform().Get(), false);
                // The plain label goes on before the localization component that shares its
                // object.
                name->AddComponent<UILabel>();
                plate->NameLabel =
                    name->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
                return plate;
            });
        });
    }
    static void Activate(World& w, const char* id) {
        // Writes the state directly instead of going through the order, so the log stays empty and
        // later checks see only what the screen sends.
        w.state->activePlayerClassRef = w.reference->Get<R::PlayerClassRef>(S(id));
    }
    static ferrox::Ref<ClassShopViewModel> Open(World& w) {
        // The cast gives access to SelectPlayerClass and Destroy on the concrete type; another
        // type would yield a null Ref. The reference returned by MakeViewModel lives until the end
        // of the statement, so the object survives until the new Ref holds it.
        return ferrox::Ref<ClassShopViewModel>(dynamic_cast<ClassShopViewModel*>(
            ClassShopRegistration::MakeViewModel(w.container.Get(), Recording("close")).Get()));
    }
    // Answers "none" instead of failing, so a comparison shows the missing class in its message.
    static std::string Active(World& w) {
        auto active = w.rules->GetActivePlayerClass();
        return active ? Text(active->id) : std::string("none");
    }
    // The screen's view with its strip, arrows and frame counter, wired to `vm`.
    static ferrox::Ref<ClassShopView> View(World& w, const ferrox::Ref<ClassShopViewModel>& vm) {
        GoRef root = OndraEngine::GameObject::New(S("ClassShopScreen").Get());
        auto view = root->AddComponent<ClassShopView>();
        GoRef items = OndraEngine::GameObject::New(S("Items").Get());
        items->get_transform()->SetParent(root->get_transform().Get(), false);
        view->Items = items->AddComponent<UIGrid>();
        view->ItemsCenter = items->AddComponent<UICenterOnChild>();
        // Both fields point to the same component: this strip has a single centring.
        view->PlatesCenterOnChild = view->ItemsCenter;
        view->DelayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
        // Walks over the addresses of the two button fields, so the assignment in the loop writes
        // straight into the view.
        for (auto [field, name] :
             {std::pair{&view->NextClassButton, "Next"}, {&view->PrevClassButton, "Prev"}}) {
            GoRef go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            *field = go->AddComponent<UIButton>();
        }
        // Comes before the view model is set, because wiring makes the plates with this factory.
        view->Setup(w.container->Resolve<SelectablePlayerClassItemViewFactory>(), nullptr);
        // Wiring happens here, so the strip, the buttons and the frame counter have to be assigned
        // above.
        view->set_viewModel(ferrox::Ref<IClassShopViewModel>(vm));
        return view;
    }
    // The view's strip as the screen lays it out: the plates 300 apart along a grid inside a
    // horizontal scroll view whose region (300 wide) has its middle at the view's origin; the
    // strip's centring is the one the view adds itself.
    static ferrox::Ref<ClassShopView> ScrolledView(World& w,
                                                   const ferrox::Ref<ClassShopViewModel>& vm) {
        GoRef root = OndraEngine::GameObject::New(S("ClassShopScreen").Get());
        auto view = root->AddComponent<ClassShopView>();
        GoRef scroll = OndraEngine::GameObject::New(S("ScrollView").Get());
        scroll->get_transform()->SetParent(root->get_transform().Get(), false);
        auto panel = scroll->AddComponent<UIPanel>();
        // Gives the panel a region to centre in without cutting off what lies outside it.
        panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
        panel->set_baseClipRegion({0, 0, 300, 300});
        view->ScrollView = scroll->AddComponent<UIScrollView>();
        view->ScrollView->movement = UIScrollViewMovement::Horizontal;
        // Switched off so that the centring alone decides where a released drag ends, with no
        // second pull back to the edges.
        view->ScrollView->restrictWithinPanel = false;
        GoRef items = OndraEngine::GameObject::New(S("Items").Get());
        // The strip hangs under the scroll view and not under the root as in View, so that moving
        // the scroll view moves the plates.
        items->get_transform()->SetParent(scroll->get_transform().Get(), false);
        view->Items = items->AddComponent<UIGrid>();
        view->Items->arrangement = UIGridArrangement::Horizontal;
        // Equal to the width of the region, so one plate fills it and neighbouring plates are one
        // region apart.
        view->Items->cellWidth = 300.0f;
        // Puts the first plate at the strip's origin, so plate 2 lies 600 along it and has to be
        // brought back by that much.
        view->Items->pivot = UIWidgetPivot::Left;
        view->DelayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
        view->Setup(w.container->Resolve<SelectablePlayerClassItemViewFactory>(), nullptr);
        view->set_viewModel(ferrox::Ref<IClassShopViewModel>(vm));
        return view;
    }
    // Where plate `index` stands from the middle of the strip's region, along the strip.
    static float FromMiddle(const ferrox::Ref<ClassShopView>& view, int index) {
        // Plate and region are compared in the scroll view's own space, because scrolling shifts
        // the region there while the plates stay. With the strip moved 600 to the left, the
        // region's middle is at 600 and plate 2 is at 600 too, which gives 0. A positive result
        // lies to the right.
        auto space = view->ScrollView->get_transform();
        const auto at = space->InverseTransformPoint(
            view->Items->get_transform()->GetChild(index)->get_position());
        return at.x - view->ScrollView->get_panel()->get_finalClipRegion().x;
    }
    // Clock frames (the springs) with the view's own frames, until the strip's spring stops.
    static void Settle(const ferrox::Ref<ClassShopView>& view) {
        // The limit turns a spring that does not come to rest into a failed check afterwards
        // instead of an endless loop.
        for (int i = 0; i < 200; ++i) {
            Frame();
            Frames(view, 1);
            // Looked up anew after each frame, since the spring may be missing, destroyed or just
            // disabled on arrival. A missing spring also ends the wait, so the movement has to be
            // started before Settle is called.
            auto spring = view->ScrollView->get_gameObject()->GetComponent<SpringPanel>();
            if (!OndraEngine::IsAlive(spring) || !spring->get_enabled())
                return;
        }
    }
    static std::string Centred(const ferrox::Ref<ClassShopView>& view) {
        // Reads the strip's centring, not the active class: the two can differ until the selection
        // has been made.
        GoRef centred = view->ItemsCenter->get_centeredObject();
        return centred ? Text(centred->get_name()) : std::string("none");
    }
    static void Frames(const ferrox::Ref<ClassShopView>& view, int count) {
        for (int i = 0; i < count; ++i) {
            // Delayed calls run before the view's own update, so a centring that falls due in a
            // frame is seen by the view in that same frame.
            view->DelayCall->Update();
            view->Update();
        }
    }
    static void Close(const ferrox::Ref<ClassShopView>& view,
                      const ferrox::Ref<ClassShopViewModel>& vm) {
        GoRef root = view->get_gameObject();
        // The view lets go of the view model before that is destroyed, and the objects go last, so
        // no bound view is left looking at a dead model.
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
};

TEST_F(ClassShopTest, WithoutAnActiveClassOneOfTheFirstFourIsMadeActiveAtOnce) {
    std::set<std::string> drawn;
    // With an even draw among four, 24 rounds would all give the same class about once in 4^23
    // runs. If the draw wrongly covered all five, they would miss c5 in about 0.5% of runs
    // (0.8^24).
    for (int round = 0; round < 24; ++round) {
        // A new World each round, because the class made active by one opening would stop the next
        // from drawing.
        World w(kFive);
        Compose(w);
        auto vm = Open(w);
        // Looks for the order of the class that is now active, so one check covers both the order
        // and its effect. It holds in later rounds because the log starts empty with each World.
        ASSERT_EQ(Count("order:class " + Active(w)), 1)
            << "one order, and it made the class active";
        drawn.insert(Active(w));
        EXPECT_EQ(vm->playerClass()->get_value()->name()->get_value()->ToUtf8().empty(), false);
        vm->Destroy();
    }
    EXPECT_EQ(drawn.count("c5"), 0u) << "the fifth class is never drawn";
    EXPECT_GT(drawn.size(), 1u) << "drawn, not fixed";
    // An even draw over four places would fall outside these two classes half of the time, so
    // eight rounds would hide the mistake only once in 256 runs.
    for (int round = 0; round < 8; ++round) {
        World w(kTwo);
        Compose(w);
        auto vm = Open(w);
        EXPECT_TRUE(Active(w) == "c1" || Active(w) == "c2") << "inside a shorter list";
        vm->Destroy();
    }
}

TEST_F(ClassShopTest, TheActiveClassPlateIsCentredAndSelectedTwoFramesAfterWiring) {
    World w(kFive);
    Compose(w);
    Activate(w, "c3");
    auto vm = Open(w);
    // Sets the baseline: the order expected further down comes from the centring and not from the
    // opening.
    EXPECT_EQ(Seen(), Strings{}) << "an active class sends nothing on opening";
    auto view = View(w, vm);
    // The plates are there as soon as the view is wired, before any frame has passed.
    ASSERT_EQ(view->Items->get_transform()->get_childCount(), 5);
    auto plate = view->Items->get_transform()->GetChild(2)->get_gameObject();
    EXPECT_EQ(Text(plate->get_name()), "02");
    // The mark follows the active class and not the centring, so it shows although nothing is
    // centred yet.
    EXPECT_TRUE(plate->GetComponent<SelectablePlayerClassItemView>()
                    ->ActivePlayerClassPart->get_activeSelf());
    Frames(view, 1);
    EXPECT_EQ(Seen(), Strings{}) << "not yet after one frame";
    Frames(view, 1);
    EXPECT_EQ(Centred(view), "02");
    // The selection is not skipped for a class that is already active, so one order for c3 is
    // expected here.
    EXPECT_EQ(Seen(), Strings{"order:class c3"}) << "the active class is sent again";
    // Further frames with the same plate in the middle must stay silent, or the screen would send
    // an order every frame.
    Frames(view, 3);
    EXPECT_EQ(Count("order:class c3"), 1) << "the same plate is not selected again";
    Close(view, vm);
}

TEST_F(ClassShopTest, TheArrowsWrapAroundTheStripAndEachPressSelectsTwice) {
    World w(kFive);
    Compose(w);
    // Starts on the last class so that the first press already has to wrap.
    Activate(w, "c5");
    auto vm = Open(w);
    auto view = View(w, vm);
    // Lets the initial centring finish; its order is then cleared from the log so that only the
    // presses are counted.
    Frames(view, 2);
    ASSERT_EQ(Centred(view), "04");
    Seen().clear();
    // Takes effect without a frame: from place 4 of 5 the next is (4 + 1) % 5 = 0, plate "00".
    view->NextClassButton->OnClick();
    EXPECT_EQ(Centred(view), "00") << "past the last comes the first";
    EXPECT_EQ(Seen(), Strings{"order:class c1"});
    // The second order comes with this frame, after the one sent by the press itself. A change
    // that drops either of them breaks the expected pair.
    Frames(view, 1);
    EXPECT_EQ(Seen(), (Strings{"order:class c1", "order:class c1"}));
    EXPECT_EQ(Active(w), "c1");
    Seen().clear();
    // From place 0 one step back gives 4, not -1.
    view->PrevClassButton->OnClick();
    EXPECT_EQ(Centred(view), "04") << "before the first comes the last";
    Frames(view, 1);
    EXPECT_EQ(Seen(), (Strings{"order:class c5", "order:class c5"}));
    // The plates follow the state: the mark moves with the active class.
    auto strip = view->Items->get_transform();
    // Both plates are checked, since a mark that is set but not removed from the old plate would
    // pass the first check alone.
    EXPECT_TRUE(strip->GetChild(4)
                    ->get_gameObject()
                    ->GetComponent<SelectablePlayerClassItemView>()
                    ->ActivePlayerClassPart->get_activeSelf());
    EXPECT_FALSE(strip->GetChild(0)
                     ->get_gameObject()
                     ->GetComponent<SelectablePlayerClassItemView>()
                     ->ActivePlayerClassPart->get_activeSelf());
    Close(view, vm);
}

// The page dots: every dot shows but the selected class's, whose place the glow takes; the
// glow follows the selection made by the initial centring and by the arrows.
TEST_F(ClassShopTest, TheGlowTakesTheSelectedClassDotAndTheOtherDotsShow) {
    World w(kFive);
    Compose(w);
    Activate(w, "c3");
    auto vm = Open(w);
    auto view = View(w, vm);
    GoRef dots = OndraEngine::GameObject::New(S("ScrollSprites").Get());
    dots->get_transform()->SetParent(view->get_transform().Get(), false);
    // Assigned after wiring but before any frame passes, early enough for the first selection,
    // which comes two frames later.
    view->ScrollSprites = ferrox::ArrayRef<ferrox::Ref<UISprite>>::New(5);
    for (int i = 0; i < 5; ++i) {
        GoRef dot = OndraEngine::GameObject::New(S("Dot").Get());
        dot->get_transform()->SetParent(dots->get_transform().Get(), false);
        // Dot i stands at 24 * i, so the place of the glow tells which dot it covers: 48 is dot 2.
        dot->get_transform()->set_localPosition(OndraEngine::Vector3{24.0f * i, -34.0f, 0.0f});
        view->ScrollSprites[i] = dot->AddComponent<UISprite>();
    }
    GoRef glow = OndraEngine::GameObject::New(S("Glow").Get());
    glow->get_transform()->SetParent(dots->get_transform().Get(), false);
    view->GlowScrollSprite = glow->get_transform();
    // Turns the dots into a string with one character each, 'o' for shown and '-' for hidden, so a
    // failure shows the whole row at once.
    auto shown = [&] {
        std::string marks;
        for (int i = 0; i < 5; ++i)
            marks += view->ScrollSprites[i]->get_gameObject()->get_activeSelf() ? 'o' : '-';
        return marks;
    };
    // The steps build on each other: place 2 after the centring, 3 after "next", 1 after two
    // presses back. The glow is expected at 48, 72 and 24. Changing the order of the rows changes
    // the expected values.
    struct Step {
        const char* what;
        int press; // 0 none, 1 next, -1 previous
        const char* dots;
        float glowX;
    } steps[] = {{"initial centring", 0, "oo-oo", 48.0f},
                 {"next", 1, "ooo-o", 72.0f},
                 {"previous twice", -1, "o-ooo", 24.0f}};
    for (const Step& step : steps) {
        if (step.press == 1)
            view->NextClassButton->OnClick();
        if (step.press == -1) {
            view->PrevClassButton->OnClick();
            // A frame between the two presses lets the first selection finish before the second
            // starts.
            Frames(view, 1);
            view->PrevClassButton->OnClick();
        }
        // Two frames are what the initial centring needs; for the presses they leave time for the
        // selection that follows a frame later.
        Frames(view, 2);
        EXPECT_EQ(shown(), step.dots) << step.what;
        // An exact comparison works because the places are small whole numbers, and it also
        // requires the glow to have arrived after two frames.
        EXPECT_EQ(glow->get_transform()->get_localPosition().x, step.glowX) << step.what;
    }
    Close(view, vm);
}

TEST_F(ClassShopTest, TheStripSpringsToTheActivePlateAndADragEndsOnThePlateNearestTheMiddle) {
    World w(kFive);
    Compose(w);
    Activate(w, "c3");
    auto vm = Open(w);
    auto view = ScrolledView(w, vm);
    ASSERT_TRUE(view->ItemsCenter) << "the view gives its strip a centring";
    EXPECT_EQ(view->ItemsCenter->get_gameObject().Get(), view->Items->get_gameObject().Get());
    Frames(view, 2);
    EXPECT_EQ(Centred(view), "02");
    // The plate counts as centred before the strip has moved there, so its position can be checked
    // only after the spring has stopped.
    Settle(view);
    EXPECT_NEAR(FromMiddle(view, 2), 0.0f, 1e-3f) << "the spring brought the active plate in";
    Seen().clear();
    // A drag by a little more than half a plate to the left ends on the next plate.
    view->ScrollView->Press(true);
    // Puts plate 2 at -170 and plate 3 at 300 - 170 = 130 from the middle, so plate 3 is nearer.
    // The turning point is 150, half a plate.
    view->ScrollView->Drag({-170.0f, 0.0f});
    view->ScrollView->Press(false);
    // Centring is decided on release, before the spring has moved the strip.
    EXPECT_EQ(Centred(view), "03");
    Settle(view);
    EXPECT_NEAR(FromMiddle(view, 3), 0.0f, 1e-3f);
    // A drag gives a single order, whereas an arrow press gives two.
    EXPECT_EQ(Seen(), Strings{"order:class c4"}) << "the centred plate is selected once";
    EXPECT_EQ(Active(w), "c4");
    // A short drag springs back to the same plate and selects nothing.
    Seen().clear();
    view->ScrollView->Press(true);
    // Puts plate 3 at 80 and plate 2 at -220 from the middle, so plate 3 stays the nearest.
    view->ScrollView->Drag({80.0f, 0.0f});
    view->ScrollView->Press(false);
    Settle(view);
    EXPECT_EQ(Centred(view), "03");
    EXPECT_NEAR(FromMiddle(view, 3), 0.0f, 1e-3f);
    EXPECT_EQ(Seen(), Strings{});
    Close(view, vm);
}

TEST_F(ClassShopTest, TheBastionSlotFollowsTheClassOnlyOutsideAWar) {
    struct Case {
        bool hasInfo, inWar;
        int updates;
    };
    // The fourth combination, no information but at war, is left out because without information
    // the double cannot be asked about a war.
    for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        World w(kFive);
        Compose(w);
        // With a class already active, opening does not select one of its own, and the only
        // selection is the one made below.
        Activate(w, "c1");
        War()->hasInfo = c.hasInfo;
        War()->inWar = c.inWar;
        // The double is shared by all cases of this test, while the World is new in each, so the
        // count has to be reset by hand.
        War()->slotUpdates = 0;
        auto vm = Open(w);
        vm->SelectPlayerClass(w.reference->Get<R::PlayerClassRef>(S("c2")));
        // The class changes in all three cases; only the bastion slot depends on the war.
        EXPECT_EQ(Active(w), "c2");
        EXPECT_EQ(War()->slotUpdates, c.updates) << c.hasInfo << c.inWar;
        // Passing null after a real selection shows that it neither sends an order nor repeats the
        // last one.
        vm->SelectPlayerClass(nullptr);
        EXPECT_EQ(Count("order:class c2"), 1) << "a missing class is ignored";
        vm->Destroy();
    }
}

TEST_F(ClassShopTest, TheStateHostsTheGearDetailsAndTheAbilityDialog) {
    World w(kFive);
    Compose(w);
    // Registered before the screen's state is made, so that the state gets these recording
    // details.
    w.container->Register<Gear::Details::GearDetailsUIStateFactory>([](ferrox::Ref<DI::Container>) {
        // The action passed in is dropped, so the double does not ask to be left; leaving has to
        // come from an event.
        return Gear::Details::GearDetailsUIStateFactory::Static([](ferrox::Ref<System::Action<>>) {
            auto details = ferrox::New<DetailsDouble>();
            details->name = "gear";
            return ObjectRef(details);
        });
    });
    w.container->Register<PlayerClassAbilityUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return PlayerClassAbilityUIStateFactory::Static([](ferrox::Ref<System::Action<>>) {
            auto details = ferrox::New<DetailsDouble>();
            details->name = "ability";
            return ObjectRef(details);
        });
    });
    ObjectRef state =
        w.container->Resolve<Common::ClassShopUIStateFactory>()->Invoke(Recording("back"));
    // A raw pointer that is valid while state holds the object.
    auto* multi = dynamic_cast<Fsm::MultiState*>(state.Get());
    ASSERT_TRUE(multi);
    // Index 1 depends on the order in which the state puts its parts together; a change there has
    // to be followed here. The Ref keeps the machine for the rest of the test.
    auto machine = ferrox::Ref<Fsm::Fsm>(dynamic_cast<Fsm::Fsm*>(multi->_states[1].Get()));
    ASSERT_TRUE(machine);
    // Only the machine is entered, not the whole state, and entering it alone logs nothing.
    machine->Enter();
    machine->Dispatch(ferrox::New<Gear::EvtShowGearDetails>());
    // The details state that is being left still receives the exit event and only then exits, as
    // the expected log shows.
    machine->Dispatch(ferrox::New<EvtExitToClassShop>());
    // A single event both enters the ability state and is passed on to it, so the new state can
    // read what it has to show.
    machine->Dispatch(ferrox::New<EvtShowPlayerClassAbility>());
    EXPECT_EQ(Seen(),
              (Strings{"enter gear", "gear got EvtShowGearDetails", "gear got EvtExitToClassShop",
                       "exit gear", "enter ability", "ability got EvtShowPlayerClassAbility"}));
    // The exit command goes through the navigation.
    w.container->Resolve<ExitToClassShop>()->Invoke();
    EXPECT_EQ(w.Dispatched().back(), "EvtExitToClassShop");
    // Comes after the log has been checked, so an exit of the ability state is not part of the
    // expected list.
    machine->Exit();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
