// The fatal-error dialog through its registrations: spawned under "UI2D", stacked over the
// click blocker, answered by its buttons, gone after its close.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/SystemDialogs.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace DialogTesting {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
namespace ViewModels = UIIoC::Common::ViewModels;
using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueDialogCommand;
using ClientKit::Issues::IssueDialogResult;
using ClientKit::Issues::IssueResultHandler;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

static std::string s_log;
// The commands spawn their dialogs and hand nothing back, so the prefab factory leaves the latest
// one of each kind here. Tests set these to null after use, so that a later check cannot pass on
// an old dialog.
static ferrox::Ref<FatalErrorDialog> s_dialog;
static ferrox::Ref<NetworkErrorDialog> s_network;

// The click blocker behind the dialogs.
class Blocker final : public System::Object, public IAppearance {
    FERROX_CLASS(Blocker, System::Object)
public:
    Blocker() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override { s_log += "blocker-open "; }
    // Open and Close write to the log and raise no events, so the blocker never reports that it
    // has finished. The dialogs' answers have to come without that.
    void Close() override { s_log += "blocker-close "; }
    void Destroy() override {}
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_DECLARE_FIELD)
};
FERROX_DESCRIBE(Blocker) {
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
}

// Makes the "FatalErrorDialog" prefab: the component with its labels and buttons.
class DialogPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(DialogPrefabs, System::Object)
public:
    DialogPrefabs() = default;
    // The name picks between two prefabs: "NetworkErrorDialog" gives that dialog, and any other
    // name gives the fatal-error one.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        if (ferrox::ToUtf8(name) == "NetworkErrorDialog")
            return NetworkPrefab(name);
        auto go = OndraEngine::GameObject::New(name);
        auto d = go->AddComponent<FatalErrorDialog>();
        // Makes a named child under the dialog's root, so that hiding the root takes the labels
        // and buttons with it.
        auto part = [&](const char* n) {
            auto child = OndraEngine::GameObject::New(ferrox::NewString(n).Get());
            child->get_transform()->SetParent(go->get_transform().Get(), false);
            return child;
        };
        d->captionLabel = part("Caption")->AddComponent<UILabel>();
        d->messageLabel = part("Message")->AddComponent<UILabel>();
        d->retryButton = part("Retry")->AddComponent<UIButton>();
        d->skipButton = part("Skip")->AddComponent<UIButton>();
        d->haltButton = part("Halt")->AddComponent<UIButton>();
        // Called by hand once the labels and buttons are in place, because they did not exist yet
        // when the component was added.
        d->Awake();
        go->SetActive(false); // the prefab's root starts hidden
        s_dialog = d;
        return go;
    }
    // Built like the other prefab, with Awake after the parts are set and the root hidden last,
    // but kept in s_network.
    static ferrox::Ref<OndraEngine::GameObject> NetworkPrefab(System::String* name) {
        auto go = OndraEngine::GameObject::New(name);
        auto d = go->AddComponent<NetworkErrorDialog>();
        auto part = [&](const char* n) {
            auto child = OndraEngine::GameObject::New(ferrox::NewString(n).Get());
            child->get_transform()->SetParent(go->get_transform().Get(), false);
            return child;
        };
        d->TitleLabel = part("Title")->AddComponent<UILabel>();
        d->MessageLabel = part("Message")->AddComponent<UILabel>();
        d->ErrorCodeLabel = part("Code")->AddComponent<UILabel>();
        d->DetailsButton = part("Details")->AddComponent<UIButton>();
        d->SupportButton = part("Support")->AddComponent<UIButton>();
        d->RetryButton = part("Retry")->AddComponent<UIButton>();
        d->RestartButton = part("Restart")->AddComponent<UIButton>();
        d->Awake();
        go->SetActive(false);
        s_network = d;
        return go;
    }
    // Attaches the new object to the given parent, which lets a test check where a dialog was
    // spawned.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(DialogPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Carries no data. It is the target that the bound handlers need, and their results go to the log.
struct Answers final : System::Object {
    FERROX_CLASS(Answers, System::Object)
public:
    Answers() = default;
};
FERROX_DESCRIBE(Answers) {}

// These are static because the container's factories take no captures. TearDown clears them so
// that nothing lives on into the next test.
static ferrox::Ref<OndraEngine::GameObject> s_root;
static ferrox::Ref<Blocker> s_blocker;
static ferrox::Ref<Services::Analytics::GameEvents> s_events;

class SystemDialogsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // One entry, for the text id IDS_ISSUE, makes up the whole catalogue. TearDown removes it
        // again through Strings::Destroy.
        Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_ISSUE"}, "Issue"}}}});
        s_log.clear();
        c = DI::Container::New();
        s_root = OndraEngine::GameObject::New(ferrox::NewString("UI2D").Get());
        s_blocker = ferrox::New<Blocker>();
        // Resolving makes a new factory object, which does no harm: the factory keeps no state of
        // its own, and the dialogs are noted in the statics.
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<DialogPrefabs>(); });
        c->Register<OndraEngine::Transform>(ferrox::NewString(kUI2D),
                                            [](CRef) { return s_root->get_transform(); });
        c->Register<IAppearance>(ferrox::NewString("clickBlockerAppearance"),
                                 [](CRef) -> ObjectRef { return s_blocker; });
        // The real registrations come on top of the doubles above, so the commands, the slots and
        // the dialogs in these tests are the program's own.
        DialogAppearanceFactoryRegistration::Register(c);
        FatalErrorDialogRegistration::Register(c);
        NetworkErrorDialogRegistration::Register(c);
        s_events = Services::Analytics::GameEvents::New();
        // Analytics is replaced by a log entry, so its place among the other events can be
        // checked.
        s_events->OnNetworkError = Services::Analytics::GameEventTypes::OnText::Bind(
            ferrox::New<Answers>(), [](Answers*, ferrox::StringRef code) {
                s_log += "analytics:" + ferrox::ToUtf8(code.Get()) + " ";
            });
        // The factory reads s_events when it is called, so it gives the object set just above.
        c->Register<Services::Analytics::GameEvents>([](CRef) { return s_events; });
    }
    // The root goes first, and the dialogs spawned under it go along with it. The base fixture is
    // torn down last, after the references are dropped.
    void TearDown() override {
        if (OndraEngine::IsAlive(s_root))
            OndraEngine::Object::DestroyImmediate(s_root.Get());
        s_root = nullptr;
        s_blocker = nullptr;
        s_dialog = nullptr;
        s_network = nullptr;
        s_events = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Logs the answer as its number. In these tests 0 comes from the retry button and 2 from the
    // halt or restart button.
    static ferrox::Ref<IssueResultHandler> Handler() {
        return IssueResultHandler::Bind(ferrox::New<Answers>(), [](Answers*, IssueDialogResult r) {
            s_log += "answer:" + std::to_string(static_cast<int>(r)) + " ";
        });
    }
    CRef c;
};

TEST_F(SystemDialogsTest, TheFatalErrorCommandShowsTheDialogAndReportsRetryAndRestart) {
    struct Case {
        bool retry;
        const char* log;
    };
    for (const Case& k : {Case{true, "issue-retry blocker-close answer:0 "},
                          Case{false, "issue-halt blocker-close answer:2 "}}) {
        auto issue = Issue::New();
        issue->CanBeRetried = true;
        issue->CanBeSkipped = false;
        issue->CanBeHalted = true;
        auto sink = ferrox::New<Answers>();
        issue->OnRetry =
            ClientKit::Issues::IssueCallback::Bind(sink, [](Answers*) { s_log += "issue-retry "; });
        issue->OnHalt =
            ClientKit::Issues::IssueCallback::Bind(sink, [](Answers*) { s_log += "issue-halt "; });
        // Caught here so that a failure shows the script exception's own text and type. FAIL then
        // leaves the test.
        try {
            c->Resolve<IssueDialogCommand>(ferrox::NewString("openFatalErrorDialogCommand"))
                ->Invoke(issue, Handler());
        } catch (const ferrox::ScriptException& e) {
            FAIL() << ferrox::corlib::ObjectToUtf8(e.Get()) << " "
                   << e.Get()->GetClass()->FullName();
        }
        ASSERT_TRUE(s_dialog);
        // Taken before the click, because the dialog may be destroyed by its close and could not
        // be asked afterwards.
        auto go = s_dialog->get_gameObject();
        EXPECT_TRUE(go->get_activeSelf());
        EXPECT_EQ(go->get_transform()->get_parent().Get(), s_root->get_transform().Get());
        // Follows from CanBeSkipped being false on the issue.
        EXPECT_FALSE(s_dialog->skipButton->get_isEnabled());
        // Showing the dialog opens the blocker and calls neither the issue's callbacks nor the
        // result handler.
        EXPECT_EQ(s_log, "blocker-open ");
        s_log.clear();
        // Runs the button's click handlers directly, without any input handling. The log shows the
        // issue's own callback running first, ahead of the close and the answer.
        EventDelegate::Execute(
            (k.retry ? s_dialog->retryButton : s_dialog->haltButton)->onClick.Get());
        // Popped and hidden first (the blocker closes with the slot's last hide), then answered.
        EXPECT_EQ(s_log, k.log);
        // Either way of going is accepted: the object may be destroyed or just hidden.
        EXPECT_FALSE(OndraEngine::IsAlive(go) && go->get_activeSelf());
        s_log.clear();
        s_dialog = nullptr;
    }
}

TEST_F(SystemDialogsTest, TheNetworkErrorCommandReportsToAnalyticsShowsAndAnswersOnce) {
    struct Case {
        bool warning;
        bool restart;
        const char* before;
        const char* after;
    };
    // The reported code is the source code followed by the issue code, "S7" and "42" giving
    // "S742". A mere warning is not reported, so the log stays empty in the second case.
    for (const Case& k :
         {Case{false, false, "analytics:S742 ", "answer:0 "}, Case{true, true, "", "answer:2 "}}) {
        auto issue = Issue::New();
        issue->SourceCode = ferrox::NewString("S7");
        issue->IssueCode = ferrox::NewString("42");
        issue->justWarning = k.warning;
        issue->CanBeRetried = true;
        c->Resolve<IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"))
            ->Invoke(issue, Handler());
        // Read before any button is pressed: the report goes out when the dialog is shown. No
        // blocker entry appears for this dialog.
        EXPECT_EQ(s_log, k.before);
        ASSERT_TRUE(s_network);
        auto go = s_network->get_gameObject();
        EXPECT_TRUE(go->get_activeSelf());
        // Visible because the issue allows a retry.
        EXPECT_TRUE(s_network->RetryButton->get_gameObject()->get_activeSelf());
        s_log.clear();
        EventDelegate::Execute(
            (k.restart ? s_network->RestartButton : s_network->RetryButton)->onClick.Get());
        // The whole log is compared, so a second answer from the same click would fail.
        EXPECT_EQ(s_log, k.after);
        EXPECT_FALSE(OndraEngine::IsAlive(go) && go->get_activeSelf());
        s_log.clear();
        s_network = nullptr;
    }
}

// Restart restarts the client once the answer is reported (the issue's own callbacks do
// nothing there); Retry leaves the start-up to the issue's retry.
TEST_F(SystemDialogsTest, TheNetworkErrorDialogsRestartRestartsTheClientAfterTheAnswer) {
    // Registered in this test alone. In the other tests the restart button gives its answer and
    // nothing after it.
    c->Register<System::Action<>>(ferrox::NewString("restartClient"), [](CRef) {
        return System::Action<>::Bind(ferrox::New<Answers>(),
                                      [](Answers*) { s_log += "restart-client "; });
    });
    for (const auto& [restart, after] :
         {std::pair{true, "answer:2 restart-client "}, std::pair{false, "answer:0 "}}) {
        auto issue = Issue::New();
        issue->CanBeRetried = true;
        c->Resolve<IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"))
            ->Invoke(issue, Handler());
        ASSERT_TRUE(s_network);
        // Drops what the showing logged, since this issue is no warning and may have been
        // reported.
        s_log.clear();
        EventDelegate::Execute(
            (restart ? s_network->RestartButton : s_network->RetryButton)->onClick.Get());
        EXPECT_EQ(s_log, after);
        s_log.clear();
        s_network = nullptr;
    }
}

// Each showing makes its own dialog object; closing one reports that dialog's answer and leaves
// the other up.
TEST_F(SystemDialogsTest, TwoNetworkErrorDialogsAreTwoObjectsEachAnsweringForItself) {
    // Opens one dialog and takes it out of s_network, so the next call cannot return the same one
    // by mistake. The issue is a warning, which keeps analytics entries out of the log compared
    // below.
    auto open = [&] {
        auto issue = Issue::New();
        issue->CanBeRetried = true;
        issue->justWarning = true;
        c->Resolve<IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"))
            ->Invoke(issue, Handler());
        ferrox::Ref<NetworkErrorDialog> shown = s_network;
        s_network = nullptr;
        return shown;
    };
    ferrox::Ref<NetworkErrorDialog> first = open();
    ferrox::Ref<NetworkErrorDialog> second = open();
    ASSERT_TRUE(first && second);
    auto firstObject = first->get_gameObject();
    auto secondObject = second->get_gameObject();
    EXPECT_NE(firstObject.Get(), secondObject.Get());
    EXPECT_TRUE(firstObject->get_activeSelf());
    EXPECT_TRUE(secondObject->get_activeSelf());

    // The later dialog is closed first, and with the other button, so the two answers differ and a
    // mix-up would show in the log.
    EventDelegate::Execute(second->RestartButton->onClick.Get());
    EXPECT_EQ(s_log, "answer:2 ");
    EXPECT_FALSE(OndraEngine::IsAlive(secondObject) && secondObject->get_activeSelf());
    // The first dialog must still be up here. A close that went by type or by prefab name could
    // take it down as well.
    EXPECT_TRUE(OndraEngine::IsAlive(firstObject) && firstObject->get_activeSelf());
    s_log.clear();
    EventDelegate::Execute(first->RetryButton->onClick.Get());
    EXPECT_EQ(s_log, "answer:0 ");
    EXPECT_FALSE(OndraEngine::IsAlive(firstObject) && firstObject->get_activeSelf());
}

TEST_F(SystemDialogsTest, AMissingResultCallbackIsRefusedAtTheCommand) {
    // The null handler is refused when the command is invoked, not later when a button would need
    // it.
    EXPECT_THROW(c->Resolve<IssueDialogCommand>(ferrox::NewString("openFatalErrorDialogCommand"))
                     ->Invoke(Issue::New(), nullptr),
                 ferrox::ScriptException);
    // An empty log shows that the refusal comes before the blocker is opened.
    EXPECT_EQ(s_log, "");
}

TEST_F(SystemDialogsTest, TheSlotsAreSharedAcrossChildContainers) {
    // The same name resolves to the same slot from parent and child. With separate slots, dialogs
    // opened through different containers would not know of each other and could not wait for each
    // other's hides.
    auto child = c->Child();
    ObjectRef a = c->Resolve<IStackedSlot>(ferrox::NewString("dialogStackedSlot"));
    ObjectRef b = child->Resolve<IStackedSlot>(ferrox::NewString("dialogStackedSlot"));
    // The other name stands for a separate slot, so its stack is independent of the first.
    ObjectRef other = c->Resolve<IStackedSlot>(ferrox::NewString("dialogStackedSlotNoBlur"));
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_NE(a.Get(), other.Get());
}

} // namespace DialogTesting

// Puts the classes defined for these tests into the image under "Tests", where the runtime finds
// them when a test makes one.
void RegisterDialogTestClasses(ferrox::Image& image) {
    using namespace DialogTesting;
    ferrox::RegisterClass<Blocker>(image, "Tests");
    ferrox::RegisterClass<DialogPrefabs>(image, "Tests");
    ferrox::RegisterClass<Answers>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
