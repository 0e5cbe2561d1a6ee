// Appearances and the exclusive slot, over real game objects, components and the kit's tweens.
#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Scene/AddComponent.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/CycleCollector.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

namespace AppearanceTesting {

using namespace Appearances;
using Strings = std::vector<std::string>;

// One list shared by the occupants and probes, so a test can check the order of events across
// several objects. It outlives each test, so the fixture clears it.
Strings& Events() {
    static Strings events;
    return events;
}

// A slot occupant that records its notifications.
class Occupant final : public System::Object, public IExclusive {
    FERROX_CLASS(Occupant, System::Object)
public:
    std::string name;
    static ferrox::Ref<Occupant> New(std::string n) {
        auto o = ferrox::New<Occupant>();
        o->name = std::move(n);
        return o;
    }
    std::function<void()> onExcluded; // run after the exclusion is recorded
    // The entry is written before the callback runs, so anything the callback records comes after
    // it.
    void NotifyExcluded() override {
        Events().push_back(name + " excluded");
        if (onExcluded)
            onExcluded();
    }
};
FERROX_DESCRIBE(Occupant) {
    builder.AddInterface(ferrox::ClassOf<IExclusive>());
}

// An event handler that records a tag and, when given, whether the object is active.
class Probe final : public System::Object {
    FERROX_CLASS(Probe, System::Object)
public:
    std::string tag;
    ferrox::Ref<OndraEngine::GameObject> watched;
    // The state is read when the event fires, which shows on which side of the activation change
    // the event falls. A probe tagged "a opening" over an inactive object records "a opening
    // (inactive)".
    void Run() {
        std::string entry = tag;
        if (watched)
            entry += watched->get_activeSelf() ? " (active)" : " (inactive)";
        Events().push_back(entry);
    }
    static ferrox::Ref<AppearanceEvent> Make(std::string tag,
                                             ferrox::Ref<OndraEngine::GameObject> watched = {}) {
        auto p = ferrox::New<Probe>();
        p->tag = std::move(tag);
        p->watched = std::move(watched);
        return AppearanceEvent::Create<&Probe::Run>(p);
    }
};
FERROX_DESCRIBE(Probe) {}

void Watch(IAppearance& a, const std::string& name,
           ferrox::Ref<OndraEngine::GameObject> watched = {}) {
    a.add_onOpening(Probe::Make(name + " opening", watched));
    a.add_onOpened(Probe::Make(name + " opened", watched));
    a.add_onClosing(Probe::Make(name + " closing", watched));
    a.add_onClosed(Probe::Make(name + " closed", watched));
    // This probe gets no object to watch: by the time it runs the object may be gone, so the bare
    // tag is recorded.
    a.add_onDestroyed(Probe::Make(name + " destroyed"));
}

// Gives each test an empty event list and destroys the game objects it made through Object. An
// object obtained another way must be added to objects to be cleaned up as well.
class AppearanceTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Events().clear();
    }
    void TearDown() override {
        // Some tests destroy their objects themselves, so those no longer alive are skipped. This
        // runs before the base fixture is torn down.
        for (auto& o : objects)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Object(const char* name) {
        objects.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return objects.back();
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
};

TEST_F(AppearanceTest, TheSlotNotifiesThePreviousOccupantOnlyWhenAnotherTakesIt) {
    using Slot = ExclusiveSlot<ferrox::Ref<Occupant>>;
    auto a = Occupant::New("a");
    auto b = Occupant::New("b");
    auto c = Occupant::New("c");
    struct Step {
        char op; // 'p' put, 'f' forget
        ferrox::Ref<Occupant> who;
        Strings events;
        Occupant* after;
    };
    auto slot = Slot::New();
    // Putting b a second time notifies nobody, and forgetting a while b holds the slot changes
    // nothing. Forgetting b empties the slot without a notification, so c then enters with nobody
    // to exclude. Putting null excludes c and leaves the slot empty.
    const Step steps[] = {{'p', a, {}, a.Get()},
                          {'p', b, {"a excluded"}, b.Get()},
                          {'p', b, {}, b.Get()},
                          {'f', a, {}, b.Get()},
                          {'f', b, {}, nullptr},
                          {'p', c, {}, c.Get()},
                          {'p', nullptr, {"c excluded"}, nullptr}};
    int i = 0;
    for (const Step& s : steps) {
        // Cleared at each step, so the comparison covers that step's events and not those before
        // it.
        Events().clear();
        if (s.op == 'p')
            slot->Put(s.who);
        else
            slot->Forget(s.who);
        EXPECT_EQ(Events(), s.events) << "step " << i;
        EXPECT_EQ(slot->Current().Get(), s.after) << "step " << i;
        ++i;
    }
}

TEST_F(AppearanceTest, AnOccupantForgettingItselfWhenExcludedStillLetsTheNewcomerIn) {
    auto slot = ExclusiveSlot<ferrox::Ref<Occupant>>::New();
    auto a = Occupant::New("a");
    auto b = Occupant::New("b");
    // Re-enters the slot from inside Put. If b were already the occupant during the notification,
    // Current would not be null and the other text would be recorded; "slot free" shows that b is
    // stored afterwards.
    a->onExcluded = [&] {
        slot->Forget(a);
        Events().push_back(slot->Current() ? "a still in" : "slot free");
    };
    Events().clear();
    slot->Put(a);
    slot->Put(b);
    EXPECT_EQ(Events(), (Strings{"a excluded", "slot free"}));
    EXPECT_EQ(slot->Current().Get(), b.Get());
    // The callback refers to this test's locals by reference, so it is dropped before they go out
    // of scope.
    a->onExcluded = nullptr;
}

TEST_F(AppearanceTest, AGameObjectAppearanceCompletesWithinTheCall) {
    auto go = Object("View");
    go->SetActive(false);
    auto a = GameObjectAppearance::New(go);
    Watch(*a, "a", go);
    a->Open();
    // No frame is run between the call and this check. The opening event comes before the object
    // is activated and the opened event after it.
    EXPECT_EQ(Events(), (Strings{"a opening (inactive)", "a opened (active)"}));
    Events().clear();
    a->Close();
    EXPECT_EQ(Events(), (Strings{"a closing (active)", "a closed (inactive)"}));
    Events().clear();
    a->Destroy();
    a->Destroy(); // the object is gone: only the event
    EXPECT_EQ(Events(), (Strings{"a destroyed", "a destroyed"}));
}

TEST_F(AppearanceTest, AnInvertedAppearanceSwapsDirectionsAndEvents) {
    auto go = Object("View");
    auto inner = GameObjectAppearance::New(go);
    auto a = InvertedAppearance::New(inner);
    Watch(*a, "inverted", go);
    // Opening the inverted appearance closes the inner one. The object starts active, so the inner
    // closing event arrives as "inverted opening (active)" and its closed event as "inverted
    // opened (inactive)".
    a->Open();
    EXPECT_EQ(Events(), (Strings{"inverted opening (active)", "inverted opened (inactive)"}));
    EXPECT_FALSE(go->get_activeSelf());
}

// A decorator that listens to the appearance it decorates holds it, and is held by it through
// that listener: once nothing else holds the two, the cycle collector frees them.
TEST_F(AppearanceTest, ADecoratorAndTheAppearanceItListensToAreCollectedTogether) {
    using Slot = ExclusiveSlot<ferrox::Ref<ExclusiveAppearance>>;
    // Nothing is put into this slot, so it holds no reference to the exclusive appearance and
    // cannot keep it from being collected.
    auto slot = Slot::New();
    auto inner = GameObjectAppearance::New(Object("View"));
    auto other = GameObjectAppearance::New(Object("Other"));
    auto inverted = InvertedAppearance::New(inner);
    auto exclusive = ExclusiveAppearance::New(other, slot);
    // The handlers do nothing; what matters is that binding them makes the inner appearance refer
    // back to its decorator, which closes the cycle.
    inner->add_onClosed(AppearanceEvent::Bind(inverted, [](InvertedAppearance*) {}));
    other->add_onClosed(AppearanceEvent::Bind(exclusive, [](ExclusiveAppearance*) {}));
    // Weak references watch the objects without keeping them alive, so a null Lock afterwards
    // means the object was freed.
    const ferrox::WeakRef<InvertedAppearance> weakInverted(inverted);
    const ferrox::WeakRef<GameObjectAppearance> weakInner(inner);
    const ferrox::WeakRef<ExclusiveAppearance> weakExclusive(exclusive);
    inverted = nullptr;
    inner = nullptr;
    exclusive = nullptr;
    other = nullptr;
    // With the locals cleared, each pair is still held by its own two references, so reference
    // counting alone would never free it.
    ferrox::CollectCycles();
    EXPECT_EQ(weakInverted.Lock(), nullptr);
    EXPECT_EQ(weakInner.Lock(), nullptr);
    EXPECT_EQ(weakExclusive.Lock(), nullptr);
}

TEST_F(AppearanceTest, AGroupDrivesEveryMemberAndReportsThroughTheFirst) {
    auto g1 = Object("One");
    auto g2 = Object("Two");
    auto g3 = Object("Three");
    auto m1 = GameObjectAppearance::New(g1);
    auto m2 = GameObjectAppearance::New(g2);
    auto m3 = GameObjectAppearance::New(g3);
    Watch(*m2, "second");
    // The order of this list matters: the group passes on the events of m1, its first member,
    // while m2 reports to its own listeners alone.
    auto group = MultiAppearance::New({AppearanceRef(m1), AppearanceRef(m2), AppearanceRef(m3)});
    group->add_onClosed(Probe::Make("group closed", g3));
    group->Close();
    // The first member's closed event runs before the third member is closed.
    EXPECT_EQ(Events(), (Strings{"group closed (active)", "second closing", "second closed"}));
    EXPECT_FALSE(g1->get_activeSelf() || g2->get_activeSelf() || g3->get_activeSelf());
    // With no first member there is nothing to report through, so neither call records an event.
    // The list was not cleared, and the count of 3 is what the first group left.
    auto empty = MultiAppearance::New();
    empty->add_onOpened(Probe::Make("never"));
    empty->Open();
    empty->Destroy();
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(AppearanceTest, OpeningAnExclusiveAppearanceClosesAndDestroysThePreviousHolder) {
    using Slot = ExclusiveSlot<ferrox::Ref<ExclusiveAppearance>>;
    auto slot = Slot::New();
    auto goA = Object("A");
    auto goB = Object("B");
    // Both appearances share one slot, and that is what lets opening b reach a. Only a is watched,
    // so b's own events do not appear in the lists below.
    auto a = ExclusiveAppearance::New(GameObjectAppearance::New(goA), slot);
    auto b = ExclusiveAppearance::New(GameObjectAppearance::New(goB), slot);
    Watch(*a, "a");
    a->Open();
    a->Open(); // already the holder: not closed
    EXPECT_EQ(Events(), (Strings{"a opening", "a opened", "a opening", "a opened"}));
    Events().clear();
    b->Open();
    // The previous holder is closed before it is destroyed, so its listeners see the full closing
    // sequence.
    EXPECT_EQ(Events(), (Strings{"a closing", "a closed", "a destroyed"}));
    EXPECT_EQ(slot->Current().Get(), b.Get());
    EXPECT_FALSE(goA->get_activeSelf());
    EXPECT_TRUE(goB->get_activeSelf());
    // Destroying the current holder also gives up the slot, so it does not keep a destroyed
    // appearance as its occupant.
    b->Destroy();
    EXPECT_EQ(slot->Current().Get(), nullptr);
}

TEST_F(AppearanceTest, ATweenedAppearanceWaitsTwoFramesToOpenAndClosesAtOnce) {
    auto go = Object("Panel");
    go->SetActive(false);
    auto tween = go->AddComponent<TweenAlpha>();
    tween->duration = 0.04f;
    // Starts disabled, so that the tween becoming enabled later marks the moment it is played.
    tween->set_enabled(false);
    go->AddComponent<UIPlayTween>();
    auto a = go->AddComponent<TweenedAppearance>();
    Watch(*a, "t", go);
    a->Open();
    // Unlike the plain game object appearance, this one activates the object before it reports
    // opening. The tween has not started yet.
    EXPECT_EQ(Events(), (Strings{"t opening (active)"}));
    EXPECT_FALSE(tween->get_enabled());
    Frame();
    EXPECT_FALSE(tween->get_enabled());
    Frame();
    EXPECT_TRUE(tween->get_enabled()); // played forwards on the second frame
    // Waits for the second event but gives up after 5 frames, so an event that never comes fails
    // the check below and does not hang the test.
    for (int i = 0; i < 5 && Events().size() < 2; ++i)
        Frame();
    EXPECT_EQ(Events(), (Strings{"t opening (active)", "t opened (active)"}));
    Events().clear();
    a->Close();
    EXPECT_EQ(Events(), (Strings{"t closing (active)"}));
    EXPECT_TRUE(tween->get_enabled()); // backwards, within the call
    // A negative amount per delta means that the tween runs in reverse.
    EXPECT_LT(tween->get_amountPerDelta(), 0.0f);
    for (int i = 0; i < 5 && Events().size() < 2; ++i)
        Frame();
    // The object stays active while the tween plays backwards and is already inactive when closed
    // is reported.
    EXPECT_EQ(Events(), (Strings{"t closing (active)", "t closed (inactive)"}));
}

TEST_F(AppearanceTest, ClosingATweenedAppearanceWhileItOpensNeverReportsItOpened) {
    auto go = Object("Panel");
    auto tween = go->AddComponent<TweenAlpha>();
    tween->duration = 0.04f;
    tween->set_enabled(false);
    go->AddComponent<UIPlayTween>();
    auto a = go->AddComponent<TweenedAppearance>();
    Watch(*a, "t");
    a->Open();
    Frame();
    // One frame has passed and the tween would start on the second, so the opening is still
    // pending here.
    a->Close(); // before the forward tween started
    // More frames than the tween needs, so a leftover opening would have time to show up as an
    // extra "t opened".
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(Events(), (Strings{"t opening", "t closing", "t closed"}));
}

// A legacy clip of the given length (one float curve, played once).
AnimationClip* Clip(const char* name, float length) {
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    clip->SetName(name);
    clip->m_FloatCurves.resize(1);
    // The two keys run from value 0 at time 0 to value 1 at the given length. With a length of 0.1
    // the curve ends at 0.1 seconds, which sets how long the clip plays.
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(length, 1));
    return clip;
}

TEST_F(AppearanceTest, AnAnimatedAppearanceReportsOnlyTheClipItLastPlayedOnceItStopped) {
    // Built as a native object because the clips are set on the native Animation component. The
    // scripting side sees it through the wrapper fetched below.
    GameObject* native = CreateGameObject("Animated", "Transform", "Animation", nullptr);
    auto* animation =
        static_cast<::Animation*>(native->QueryComponentExactClass(::Animation::kClassID));
    animation->SetClips(
        {Clip("open", 0.1f)->GetInstanceID(), Clip("close", 0.1f)->GetInstanceID()});
    // The wrapper goes into objects so that TearDown destroys this one too, since it was not made
    // through Object.
    objects.push_back(
        OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(native)));
    auto go = objects.back();
    go->SetActive(false);
    auto a = go->AddComponent<AnimatedAppearance>();
    // These names must match the ones given to the clips above, as they select which clip is
    // played.
    a->openAnimationName = S("open");
    a->closeAnimationName = S("close");
    Watch(*a, "a", go);
    const auto run = [](int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    };

    a->Open();
    EXPECT_EQ(Events(), (Strings{"a opening (active)"}));
    run(2); // the clip still plays
    EXPECT_EQ(Events(), (Strings{"a opening (active)"}));
    run(8); // the clip stops; its end is seen in the next update
    EXPECT_EQ(Events(), (Strings{"a opening (active)", "a opened (active)"}));

    // Closed while the opening clip still plays: that opening never reports opened.
    Events().clear();
    a->Open();
    // Two frames are too few for the opening clip to end, as the first half of the test showed, so
    // Close interrupts it.
    run(2);
    a->Close();
    EXPECT_EQ(Events(), (Strings{"a opening (active)", "a closing (active)"}));
    // Long enough for either clip to finish, yet only the closing one is reported, because it was
    // the last one played.
    run(10);
    EXPECT_EQ(Events(),
              (Strings{"a opening (active)", "a closing (active)", "a closed (inactive)"}));
    EXPECT_FALSE(go->get_activeSelf());

    a->Destroy();
    EXPECT_EQ(Events().back(), "a destroyed");
}

TEST_F(AppearanceTest, AppearancesWithoutTheirComponentRaiseTheNullReferenceError) {
    auto go = Object("Bare");
    auto tweened = go->AddComponent<TweenedAppearance>();
    auto animated = go->AddComponent<AnimatedAppearance>();
    // The object has neither the tween player nor the animation the two appearances work with. The
    // expected text is the exception type followed by an empty message.
    EXPECT_EQ(Raised([&] { tweened->Open(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { animated->Close(); }), "System.NullReferenceException: ");
    auto none = ExclusiveAppearance::New(AppearanceRef(),
                                         ExclusiveSlot<ferrox::Ref<ExclusiveAppearance>>::New());
    // Checks that some error is raised for a missing inner appearance, without fixing which one.
    EXPECT_NE(Raised([&] { none->Close(); }), "");
}

TEST_F(AppearanceTest, ABehaviourAppearanceEnablesAndFinallyRemovesOnlyItsComponent) {
    auto go = Object("Holder");
    auto tween = go->AddComponent<TweenScale>();
    auto a = FerroxBehaviourAppearance::New(tween);
    Watch(*a, "b");
    // Closed first because a new component starts enabled, so both calls make a visible change.
    a->Close();
    EXPECT_FALSE(tween->get_enabled());
    a->Open();
    EXPECT_TRUE(tween->get_enabled());
    a->Destroy();
    // Runs a frame so that the destruction has taken effect before the component is checked. The
    // game object that carried it must still be alive.
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(tween));
    EXPECT_TRUE(OndraEngine::IsAlive(go));
    EXPECT_EQ(Events(), (Strings{"b closing", "b closed", "b opening", "b opened", "b destroyed"}));
}

} // namespace AppearanceTesting

// Lists the classes declared with FERROX_CLASS above; a further one added to these tests belongs
// here too. The fixture is an ordinary C++ class and is not registered.
void RegisterAppearanceTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AppearanceTesting::Occupant>(image, "Vorn.Tests");
    ferrox::RegisterClass<AppearanceTesting::Probe>(image, "Vorn.Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
