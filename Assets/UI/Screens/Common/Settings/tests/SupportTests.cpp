// The support form: its checks in order (name, e-mail address, description of at least 30),
// each failing one shown in the message dialog; a good form is sent as typed and closes; the
// state its registration makes for the factory, which no machine of the game enters.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/Settings/Support/SupportScreen.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Testing {

// Points at the log of the running test and is null between tests. The fakes and the captureless
// callbacks hold no reference to the fixture, so they reach the log through here.
inline std::vector<std::string>* s_log = nullptr;
// With no log set the entry is dropped, so a late callback after TearDown does no harm.
inline void Note(const std::string& what) {
    if (s_log)
        s_log->push_back(what);
}

// Stands in for the support service by writing each issue to the log. Both event accessors discard
// their handler, so word of a sent issue never comes back, and the form has to close without it.
class RecordingIssues final : public System::Object, public IIssueToSupport {
    FERROX_CLASS(RecordingIssues, System::Object)
public:
    RecordingIssues() = default;
    void add_onIssueSent(ferrox::Ref<IssueSentHandler>) override {}
    void remove_onIssueSent(ferrox::Ref<IssueSentHandler>) override {}
    // Leaves one entry with the type as its number and the three texts untouched, so stray spaces
    // remain visible: name " Ann " with type 0 begins "send 0  Ann |", one space being the
    // separator and one typed.
    void SendIssue(IssueType type, ferrox::StringRef name, ferrox::StringRef email,
                   ferrox::StringRef description) override {
        Note("send " + std::to_string(static_cast<int>(type)) + " " + ::Text(name) + "|" +
             ::Text(email) + "|" + ::Text(description));
    }
};

// Settings whose one useful member is the support service; the other getters return default values
// and the actions do nothing.
class IssueSettings final : public System::Object, public ISettings {
    FERROX_CLASS(IssueSettings, System::Object)
public:
    IssueSettings() = default;
    Switch get_isSoundEnabled() override { return {}; }
    Switch get_isMusicEnabled() override { return {}; }
    Switch get_areNotificationsEnabled() override { return {}; }
    ferrox::Ref<System::Object> get_facebookLogin() override { return {}; }
    // A new object on every call is enough, because what it records goes to the shared log and not
    // into the object.
    ferrox::Ref<System::Object> get_issueToSupport() override {
        return ferrox::New<RecordingIssues>();
    }
    void ShowLicense() override {}
    void ShowForum() override {}
    void ShowLegal() override {}
    void ShowMoreGames() override {}
    void SaveLocal() override {}
    void LoadLocal() override {}
    void ResetNumSessions() override {}
    ferrox::StringRef get_gameVersion() override { return {}; }
    ferrox::StringRef get_credits() override { return {}; }
    ferrox::StringRef get_buildTag() override { return {}; }
    ferrox::StringRef get_abTesting() override { return {}; }
    void set_abTesting(ferrox::StringRef) override {}
    std::int32_t get_numSessions() override { return 0; }
};

// The "SupportView" prefab: the view and its widgets.
class SupportPrefabs final : public System::Object,
                             public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(SupportPrefabs, System::Object)
public:
    SupportPrefabs() = default;
    // Builds the same support view whatever name is asked for; the name reaches only the object
    // and the log entry, which is how a test sees which prefab was requested.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        auto view = go->AddComponent<SupportView>();
        // Gives every widget its own object under the view's root.
        auto child = [&](const char* n) {
            auto c = OndraEngine::GameObject::New(S(n).Get());
            c->get_transform()->SetParent(go->get_transform().Get(), false);
            return c;
        };
        // No prefab asset is loaded here, so the view's widget fields are filled by hand. A widget
        // added to the view needs a line here too.
        view->NameInput = child("Name")->AddComponent<UIInput>();
        view->EmailInput = child("Email")->AddComponent<UIInput>();
        view->DescriptionInput = child("Description")->AddComponent<UIInput>();
        view->IssueTypeLabel = child("Type")->AddComponent<UILabel>();
        view->IssueTypeButton = child("TypeButton")->AddComponent<UIButton>();
        view->SubmitButton = child("Submit")->AddComponent<UIButton>();
        view->CloseButton = child("Close")->AddComponent<UIButton>();
        Note("spawn " + ferrox::ToUtf8(name));
        return go;
    }
    // Goes through CreatePrefab and so logs the same "spawn" entry. The parent matters: the second
    // test looks for the view as child 0 of its root.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Hands back the very object it was given, with no copy, no new parent and no log entry.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

// Collects in one ordered list what the fakes and callbacks report, so a test can compare both the
// events and their order.
class SupportTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log = &log;
    }
    // Unhooks the log before the base class tears down, so nothing noted from then on is recorded,
    // and the pointer does not outlive the fixture that owns the list.
    void TearDown() override {
        s_log = nullptr;
        EngineApiTest::TearDown();
    }
    // Replaces the message dialog with a log entry of the form "message caption: text". The action
    // passed in is ignored and never run, and the returned one does nothing.
    static ferrox::Ref<MessageDialogCommand> Messages() {
        return MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text,
               ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                Note("message " + ::Text(caption) + ": " + ::Text(text));
                return System::Action<>::Static([] {});
            });
    }
    // Builds a view model without view or container. Its close action logs "close", while the
    // second test's logs "closed".
    ferrox::Ref<SupportViewModel> Make() {
        return SupportViewModel::New(ObjectRef(ferrox::New<IssueSettings>()), {},
                                     System::Action<>::Static([] { Note("close"); }),
                                     ObjectRef(Messages()));
    }
    std::vector<std::string> log;
};

// Every row gets a new view model and a cleared log, and the whole log is compared. A failing row
// therefore proves that exactly one message was shown, nothing was sent and the form stayed open.
// The first row breaks all three rules, yet only the name is reported.
TEST_F(SupportTest, TheFirstFailingCheckIsShownAndAGoodFormIsSentAsTyped) {
    // Exactly the minimum length and all spaces: it passes, so the description is counted
    // untrimmed, unlike the name, for which blanks count as empty. The row with 29 letters fails
    // just below the limit.
    const std::string thirty(30, ' ');
    struct Case {
        const char* name;
        const char* email;
        std::string description;
        // Either the one full log entry expected, or the word "send" for the pair of entries a
        // good form leaves.
        const char* outcome;
    } const cases[] = {
        {"   ", "not an address", "", "message IDS_ERROR: IDS_PLEASE_ENTER_A_NAME"},
        // Ideographic, em and no-break spaces: white space as trimming sees it.
        {"\u3000\u2003\u00a0\t", "not an address", "",
         "message IDS_ERROR: IDS_PLEASE_ENTER_A_NAME"},
        {"Ann", "ann@example", thirty, "message IDS_ERROR: IDS_EMAIL_ENTERED_IS_NOT_CORRECT"},
        {"Ann", "ann @example.com", thirty, "message IDS_ERROR: IDS_EMAIL_ENTERED_IS_NOT_CORRECT"},
        {"Ann", "@example.com", thirty, "message IDS_ERROR: IDS_EMAIL_ENTERED_IS_NOT_CORRECT"},
        {"Ann", "ann@exa_mple.com", thirty, "message IDS_ERROR: IDS_EMAIL_ENTERED_IS_NOT_CORRECT"},
        {"Ann", "ann@example.com", std::string(29, 'x'),
         "message IDS_ERROR: IDS_PLEASE_ENTER_DETAILED_DESCRIPTION_IT_MUST_BE_AT_LEAST_X_SYMBOLS"},
        {" Ann ", "a.n+n-1@mail-box.example.co", thirty, "send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        log.clear();
        auto vm = Make();
        vm->name()->set_value(S(c.name));
        vm->email()->set_value(S(c.email));
        vm->description()->set_value(S(c.description.c_str()));
        vm->Submit();
        // No type was picked, and the form still goes out with type 0. The name keeps its outer
        // spaces, and sending comes before closing.
        if (std::string(c.outcome) == "send") {
            EXPECT_EQ(log, (std::vector<std::string>{
                               "send 0  Ann |a.n+n-1@mail-box.example.co|" + thirty, "close"}));
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{c.outcome}));
        }
        vm->Destroy();
    }
    // A name never typed counts as empty.
    log.clear();
    Make()->Submit();
    EXPECT_EQ(log, (std::vector<std::string>{"message IDS_ERROR: IDS_PLEASE_ENTER_A_NAME"}));
}

// Resolves the state factory from a container holding fakes, then enters and exits the state by
// hand, since no machine drives it.
TEST_F(SupportTest, TheRegistrationsStateShowsTheFormAndItsSelectionKeepsNotSelected) {
    // Static so that the captureless registration below can use it.
    static ferrox::Ref<OndraEngine::GameObject> s_root;
    s_root = OndraEngine::GameObject::New(S("UI2D").Get());
    auto c = DI::Container::New();
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](CRef) -> ObjectRef { return ferrox::New<SupportPrefabs>(); });
    c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                        [](CRef) { return s_root->get_transform(); });
    c->Register<ISettings>([](CRef) -> ObjectRef { return ferrox::New<IssueSettings>(); });
    c->Register<MessageDialogCommand>([](CRef) { return Messages(); });
    // Puts a plain appearance in place of the dialog's own and logs when it is made.
    c->Register<Common::UpTweenedStackedDialogAppearanceFactory>([](CRef) {
        return Common::UpTweenedStackedDialogAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject> go) -> ObjectRef {
                Note("appearance");
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
    });
    // The test itself registers no SupportUIStateFactory, so the Resolve that follows depends on
    // this call.
    AgentPickerRegistration::Register(c);
    ObjectRef state = c->Resolve<SupportUIStateFactory>()->Invoke(
        System::Action<>::Static([] { Note("closed"); }));
    auto& fsm = UIIoC::Common::Fsm::AsState(state.Get());
    fsm.Enter();
    // The full log shows one view spawned, and its appearance made only afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"spawn SupportView", "appearance"}));
    auto view = s_root->get_transform()->GetChild(0)->get_gameObject()->GetComponent<SupportView>();
    ASSERT_TRUE(view);
    // The label is expected to show the text's identifier itself.
    EXPECT_EQ(::Text(view->IssueTypeLabel->get_text()), "IDS_ISSUE_TYPE_DESC_NOT_SELECTED");
    // A click on the type button leaves the type as it was.
    view->IssueTypeButton->OnClick();
    EXPECT_EQ(view->get_viewModel()->issueType()->get_value(), IssueType::NotSelected);
    // The close button must reach the action passed to Invoke.
    view->CloseButton->OnClick();
    EXPECT_EQ(log.back(), "closed");
    // The state is left while its view still exists; the root is destroyed after that.
    fsm.Exit();
    OndraEngine::Object::DestroyImmediate(s_root.Get());
    // The static outlives the test, so it is cleared to keep no reference to the destroyed root.
    s_root = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Testing

namespace SupportTesting = Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Testing;
// The fakes are passed around as plain object references, so each one's interface is declared to
// the runtime here as well as in its C++ base list.
FERROX_DESCRIBE(SupportTesting::RecordingIssues) {
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Game::Common::Settings::IIssueToSupport>());
}
FERROX_DESCRIBE(SupportTesting::IssueSettings) {
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Game::Common::Settings::ISettings>());
}
FERROX_DESCRIBE(SupportTesting::SupportPrefabs) {
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// A further fake needs its own line here besides its description above.
void RegisterSupportTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SupportTesting::RecordingIssues>(image, "SupportTests");
    ferrox::RegisterClass<SupportTesting::IssueSettings>(image, "SupportTests");
    ferrox::RegisterClass<SupportTesting::SupportPrefabs>(image, "SupportTests");
}
