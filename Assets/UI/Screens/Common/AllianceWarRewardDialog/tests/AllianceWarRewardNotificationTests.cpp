// The alliance war result dialog over the real notification digest: its values and labels, the
// one sound it plays (also for a lost war), the reveal it builds for the result shown, both
// buttons, the command that opens it and its state, which shows a new
// "AllianceWarRewardNotification" under "UI2D" when started by its event.
#include "ClientKit/Notifications/NotificationDigest.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/AllianceWarRewardDialog/AllianceWarRewardNotification.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog::Testing {

namespace N = Tarnwick::Game::Model::State::Notifications;
namespace GA = ::Vorn::UI::GameActions;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using CurvesRef = ferrox::Ref<UIAnimationCurvesBase>;

// The fakes and the fixture's container entries all write to this one list, so a test can check
// the order of calls across them. It is a function-local static that outlives a test, which is why
// SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Takes the place of the "UINavigation" state. It accepts any event, logs the event's class name
// and keeps the event, so a test can check both that something was dispatched and what it carried.
class RecordingNavigation final : public System::Object, public Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        // A null event is logged as "null" and not dereferenced, so a dispatch without an event
        // shows up as a failed comparison and not as a crash.
        Log().push_back(evt ? evt->GetClass()->name : "null");
        last = evt;
        return true;
    }
    // Holds a reference, so the event is still alive when the test casts it after the command has
    // returned.
    ObjectRef last;
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// "AllianceWarRewardNotification": the view with both result labels, the four gains, the two
// buttons and every curve of its reveal.
class DialogPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(DialogPrefabs, System::Object)
public:
    DialogPrefabs() = default;
    // Builds a new tree on each call. The name goes only to the root object; whatever it is, the
    // same dialog comes back, so the "spawn" line in the log is what proves which prefab was asked
    // for.
    GoRef CreatePrefab(System::String* name) override {
        GoRef go = OndraEngine::GameObject::New(name);
        auto view = go->AddComponent<AllianceWarRewardNotificationView>();
        view->victoryLabel = Child(go, "Victory");
        view->defeatLabel = Child(go, "Defeat");
        view->classFundsLabel = Child(go, "CF")->AddComponent<UILabel>();
        view->classXPLabel = Child(go, "ClassXP")->AddComponent<UILabel>();
        view->allianceXPLabel = Child(go, "AllianceXP")->AddComponent<UILabel>();
        view->xpLabel = Child(go, "XP")->AddComponent<UILabel>();
        view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        view->CrossButton = Child(go, "Cross")->AddComponent<UIButton>();
        // Each curve sits on a child of its own, which gives every field a distinct component. The
        // reveal test compares component pointers, so two fields sharing one curve would hide a
        // mix-up.
        view->VictoryScaleCurve = Child(go, "VScale")->AddComponent<UIAnimationCurvesScale>();
        view->VictoryAlphaCurve = Child(go, "VAlpha")->AddComponent<UIAnimationCurvesColor>();
        view->DefeatScaleCurve = Child(go, "DScale")->AddComponent<UIAnimationCurvesScale>();
        view->DefeatAlphaCurve = Child(go, "DAlpha")->AddComponent<UIAnimationCurvesColor>();
        view->LeavesScaleCurve = Child(go, "LScale")->AddComponent<UIAnimationCurvesScale>();
        view->LeavesAlphaCurve = Child(go, "LAlpha")->AddComponent<UIAnimationCurvesColor>();
        view->RewardsRevealGroup = Child(go, "Rewards")->AddComponent<UIAnimationCurvesGroup>();
        view->ClaimButtonAlphaCurve = Child(go, "Claim")->AddComponent<UIAnimationCurvesColor>();
        return go;
    }
    // Only this way of making the dialog writes "spawn" to the log; CreatePrefab alone stays
    // silent.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        Log().push_back("spawn " + ferrox::ToUtf8(name));
        return go;
    }
    // Hands back the prefab itself, not a copy, and ignores the parent.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(DialogPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Must run before the fixture makes these classes with ferrox::New; the image at the end of the
// file calls it right after the game's own classes are registered.
void RegisterWarRewardTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingNavigation>(image, "WarRewardTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<DialogPrefabs>(image, "WarRewardTests");
}

namespace {

// Runs the dialog's real registration and a real digest over faked navigation, audio, prefabs and
// dialog hiding. The container's factories capture nothing, so the two objects they share with the
// test, the "UI2D" root and the navigation, are reached through static members that SetUp fills
// and TearDown empties.
class WarRewardTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        // The static copy is what the Transform entry below reads when it is resolved, so it has
        // to be set before a dialog is opened.
        s_ui2d = ui2d;
        s_nav = ferrox::New<RecordingNavigation>();
        c = DI::Container::New();
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_nav; });
        c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef {
            // The echoing audio writes played sounds into the same log as the prefab factory, so
            // the test sees the sound and the spawn in their real order.
            return Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Sound, Log());
        });
        // Hiding is only logged here. The dialog therefore stays up after a click until the test
        // exits its state.
        c->Register<Common::HideMainbarDialog>([](CRef) {
            return Common::HideMainbarDialog::Static([] { Log().push_back("hide"); });
        });
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<DialogPrefabs>(); });
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_ui2d->get_transform(); });
        c->Register<Common::DialogAppearanceFactory>([](CRef) {
            return Common::DialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
        });
        AllianceWarRewardNotificationRegistrationSteps::Register(c);
        digest = ClientKit::Notifications::NotificationDigest::New();
    }
    // The "UI2D" tree goes first, then the static and container references, and the engine's own
    // teardown comes last, so nothing made by the test is still held when the engine closes.
    void TearDown() override {
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        s_ui2d = nullptr;
        s_nav = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // A pending warfare notification of the war's reward, in the digest.
    ObjectRef Reward(bool victory, std::int32_t cf, std::int32_t allianceXP, std::int32_t classXP,
                     std::int32_t xp) {
        auto reward = ferrox::New<Tarnwick::Game::Model::Warfare::AllianceWarReward>();
        reward->victory = victory;
        reward->cf = cf;
        reward->allianceXP = allianceXP;
        reward->classXP = classXP;
        reward->xp = xp;
        // Three layers are built: the reward's figures, the model's notification around them, and
        // the digest's wrapper around that. The wrapper is what is returned, because it is what
        // the digest holds as pending and what the dialog's event carries.
        auto inner = ferrox::New<N::AllianceWarRewardNotification>();
        inner->reward = reward;
        auto wrapper = ferrox::New<Tarnwick::Notifications::WarfareNotification>();
        wrapper->notification = inner;
        digest->Append(wrapper);
        return wrapper;
    }
    // Enters the state and then dispatches the event that starts the dialog. The caller must exit
    // the returned state and run a frame before opening another, because ShownView accepts only a
    // single dialog under "UI2D".
    ObjectRef Open(const ObjectRef& notification) {
        ObjectRef state = c->Resolve<AllianceWarRewardNotificationUIStateFactory>()->Invoke();
        auto& face = Fsm::AsState(state.Get());
        face.Enter();
        auto evt = ferrox::New<EvtShowAllianceWarRewardNotification>();
        evt->digest = digest;
        evt->notification = notification;
        face.Dispatch(evt);
        return state;
    }
    // Returns null unless "UI2D" has exactly one child, so both a dialog that never appeared and
    // one left over from an earlier pass fail the caller's ASSERT_TRUE.
    ferrox::Ref<AllianceWarRewardNotificationView> ShownView() {
        ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
        if (root->get_childCount() != 1)
            return nullptr;
        return root->GetChild(0)
            ->get_gameObject()
            ->GetComponent<AllianceWarRewardNotificationView>();
    }
    // The curves the reveal plays together after its wait, in order.
    static std::vector<System::Object*> Revealed(AllianceWarRewardNotificationView& view) {
        // The list stays empty when the reveal does not have the expected shape of a sequence of
        // two steps, a real-time wait and then a group played together. An empty list can't equal
        // the six expected curves, so a wrong shape fails the comparison.
        std::vector<System::Object*> played;
        auto* sequence = dynamic_cast<GA::ActionSequence*>(view.reveal().Get());
        if (!sequence || sequence->actions->get_Count() != 2)
            return played;
        if (!dynamic_cast<GA::ActionDelayRealtimeSec*>(sequence->actions->get_Item(0).Get()))
            return played;
        auto* accord = dynamic_cast<GA::ActionAccord*>(sequence->actions->get_Item(1).Get());
        if (!accord)
            return played;
        for (std::int32_t i = 0; i < accord->actions->get_Count(); ++i) {
            GA::GameAction* action = accord->actions->get_Item(i).Get();
            // Single curves and curve groups are different action kinds with different fields, so
            // both are tried. An action of another kind adds nothing to the list.
            if (auto* curves = dynamic_cast<GA::ActionCurves*>(action))
                played.push_back(curves->_curves.Get());
            else if (auto* group = dynamic_cast<GA::ActionCurvesGroup*>(action))
                played.push_back(group->_curvesGroup.Get());
        }
        return played;
    }

    ferrox::Ref<ClientKit::Notifications::NotificationDigest> digest;
    GoRef ui2d;
    CRef c;
    // Static because the container's capture-free lambdas have no other way to reach the current
    // test's objects.
    static inline GoRef s_ui2d;
    static inline ferrox::Ref<RecordingNavigation> s_nav;
};

TEST_F(WarRewardTest, TheDialogShowsTheResultAndGainsPlaysTheSoundAndRevealsTheResultShown) {
    struct Case {
        bool victory;
        std::int32_t cf, allianceXP, classXP, xp;
        const char* texts;
    };
    for (const Case& k : {Case{true, 40, 25, 10, 300, "+40 +25 +10 +300"},
                          Case{false, 0, 0, 0, 0, "+0 +0 +0 +0"}}) {
        // The second pass would otherwise still see the sound and spawn of the first.
        Log().clear();
        ObjectRef state = Open(Reward(k.victory, k.cf, k.allianceXP, k.classXP, k.xp));
        // A lost war plays the same fanfare.
        EXPECT_EQ(Log(), (std::vector<std::string>{"sound AllianceWarVictory",
                                                   "spawn AllianceWarRewardNotification"}));
        ferrox::Ref<AllianceWarRewardNotificationView> view = ShownView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->victoryLabel->get_activeSelf(), k.victory);
        EXPECT_EQ(view->defeatLabel->get_activeSelf(), !k.victory);
        // The texts are joined as class funds, alliance XP, class XP and XP. The won war with 40,
        // 25, 10 and 300 gives "+40 +25 +10 +300"; the lost one checks that zero still gets its
        // sign, as "+0".
        EXPECT_EQ(Text(view->classFundsLabel->get_text()) + " " +
                      Text(view->allianceXPLabel->get_text()) + " " +
                      Text(view->classXPLabel->get_text()) + " " + Text(view->xpLabel->get_text()),
                  k.texts);
        // Order matters here: the result shows scale before alpha, while the leaves show alpha
        // before scale. The curves of the other result must be absent, so a lost war may hold only
        // the defeat pair.
        const std::vector<System::Object*> expected = {
            k.victory ? view->VictoryScaleCurve.Get() : view->DefeatScaleCurve.Get(),
            k.victory ? view->VictoryAlphaCurve.Get() : view->DefeatAlphaCurve.Get(),
            view->LeavesAlphaCurve.Get(),
            view->LeavesScaleCurve.Get(),
            view->RewardsRevealGroup.Get(),
            view->ClaimButtonAlphaCurve.Get()};
        EXPECT_EQ(Revealed(*view), expected) << "the wait, then the result's curves together";
        // No time has been advanced since opening, so this shows that wiring starts the reveal by
        // itself.
        EXPECT_EQ(view->reveal()->_state, GA::ActionState::Started);
        Fsm::AsState(state.Get()).Exit();
        // The frame lets the closed dialog's object go, so that ShownView finds just one child on
        // the next pass. The digest is then reset because no button was clicked here to mark the
        // reward as read.
        Frame();
        digest->Reset();
    }
}

TEST_F(WarRewardTest, EitherButtonMarksTheNotificationReadThenHidesTheDialog) {
    for (int which = 0; which < 2; ++which) {
        ObjectRef notification = Reward(true, 1, 2, 3, 4);
        ObjectRef state = Open(notification);
        ferrox::Ref<AllianceWarRewardNotificationView> view = ShownView();
        ASSERT_TRUE(view);
        // Drops the sound and the spawn of the opening, so that what remains is the click's own
        // effect.
        Log().clear();
        EventDelegate::Execute(which == 0 ? view->CloseButton->onClick.Get()
                                          : view->CrossButton->onClick.Get());
        EXPECT_EQ(Log(), std::vector<std::string>{"hide"});
        // With its only notification read, the digest has nothing pending. The next pass can then
        // append a fresh one.
        EXPECT_FALSE(digest->GetPending());
        // The faked hide leaves the dialog standing, so the state is exited by hand; after a frame
        // the view must be gone.
        Fsm::AsState(state.Get()).Exit();
        Frame();
        EXPECT_FALSE(OndraEngine::IsAlive(view));
    }
}

TEST_F(WarRewardTest, TheCommandDispatchesTheRewardAndReadsAnythingElse) {
    auto command = c->Resolve<MainBar::Notifications::AllianceWarRewardNotificationCommand>();
    ObjectRef notification = Reward(false, 5, 5, 5, 5);
    command->Invoke(digest, notification);
    ASSERT_EQ(Log(), std::vector<std::string>{"EvtShowAllianceWarRewardNotification"});
    auto* evt = dynamic_cast<EvtShowAllianceWarRewardNotification*>(s_nav->last.Get());
    ASSERT_TRUE(evt);
    EXPECT_TRUE(evt->notification == notification);
    // Dispatching alone must not mark the reward as read; that is left to the dialog's buttons.
    EXPECT_TRUE(digest->GetPending() == notification);

    // A warfare notification without a reward has no dialog to show: read, nothing opened.
    digest->MarkAsRead(notification);
    Log().clear();
    // The wrapper and its inner notification both exist here and only the reward is null, so the
    // command has to look down to the innermost layer to turn it away.
    auto empty = ferrox::New<Tarnwick::Notifications::WarfareNotification>();
    empty->notification = ferrox::New<N::AllianceWarRewardNotification>();
    digest->Append(empty);
    command->Invoke(digest, empty);
    EXPECT_TRUE(Log().empty());
    // Null means that the command marked the empty notification as read, since the first one was
    // already read before this one was appended.
    EXPECT_FALSE(digest->GetPending());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog::Testing

// Supplies the class image these tests run on. It is a function-local static, built on the first
// call, and each call returns the same object.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiWarRewardTests",
        [](ferrox::Image& image) {
            // The game's classes go in first, as the test classes name game interfaces in their
            // descriptions.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog::Testing::
                RegisterWarRewardTestClasses(image);
        },
        nullptr};
    return image;
}
