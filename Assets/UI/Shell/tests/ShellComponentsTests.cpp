// The shell's behaviours on real components: the level start's injections, the root height,
// and what the dialogs show and answer.
#include "ClientKit/Issues/IssuesRegistration.h"
#include "EngineApiTest.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Common/IssueReport.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueDialogResult;
namespace L = Localization::Testing;

// Builds real shell components on engine objects and checks what they show and how they answer.
// The fixture installs a small English catalogue; a test then makes a dialog and its widgets
// through Make, Label and Button, runs Awake and Setup, clicks, and compares texts, result and the
// log kept by Calls. The catalogues and the injector's container outlive a single test, so
// TearDown has to clear them. The last part supplies the class image for the test program, and its
// registration list must cover the managed classes that the tests create.
std::string U8(const ferrox::StringRef& s) {
    return ferrox::ToUtf8(s.Get());
}

// Keeps callbacks as one letter each, in the order they ran, so one string comparison checks both
// count and order: "icic" means that the issue's own callback came before the closing one, twice.
struct Calls final : System::Object {
    FERROX_CLASS(Calls, System::Object)
public:
    Calls() = default;
    std::string log;
    // A letter other than c or s is logged as i, so a new letter needs its own case before a test
    // can tell it apart. The lambdas capture nothing and get the Calls object as their argument,
    // so actions made from one object share one log.
    ferrox::Ref<DialogAction> Note(char c) {
        switch (c) {
        case 'c':
            return DialogAction::Bind(ferrox::Ref<Calls>(this), [](Calls* s) { s->log += 'c'; });
        case 's':
            return DialogAction::Bind(ferrox::Ref<Calls>(this), [](Calls* s) { s->log += 's'; });
        default:
            return DialogAction::Bind(ferrox::Ref<Calls>(this), [](Calls* s) { s->log += 'i'; });
        }
    }
};
FERROX_DESCRIBE(Calls) {}

// Owns the engine objects that its helpers make. A test that creates an object without Make has to
// destroy it itself.
class ShellComponentsTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The engine comes up first and goes down last, because the objects destroyed in TearDown
        // still need it.
        EngineApiTest::SetUp();
        // The patterns are short enough to work out expected texts by hand: "Code {0}" filled with
        // "S7 42" gives "Code S7 42". The environment entry has no placeholder, since it is only a
        // heading above the key and value lines.
        L::InstallCatalogues({{"en",
                               {{{"", "IDS_TITLE_ERROR"}, "Error"},
                                {{"", "IDS_TITLE_ATTENTION"}, "Attention"},
                                {{"", "IDS_ERROR_CODE"}, "Code {0}"},
                                {{"", "IDS_ERROR_MESSAGE"}, "Msg {0}"},
                                {{"", "IDS_ERROR_SOURCE"}, "Src {0}"},
                                {{"", "IDS_ERROR_ISSUE"}, "Iss {0}"},
                                {{"", "IDS_ERROR_DETAILS"}, "Det {0}"},
                                {{"", "IDS_ERROR_ENVIRONMENT"}, "Env"},
                                {{"", "IDS_ISSUE"}, "Issue"}}}});
    }
    void TearDown() override {
        // A test may already have destroyed an object, directly or along with its parent, so only
        // those still alive are destroyed here.
        for (auto& o : made)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        Localization::Strings::Destroy();
        // The level start test registers an injection in the shared container; without this reset
        // it would still be there for the tests that follow.
        DI::Injector::ResetForTests();
        EngineApiTest::TearDown();
    }
    // Records the object before handing it out, so it is cleaned up even when an assertion ends
    // the test early.
    ferrox::Ref<OndraEngine::GameObject> Make(const char* name) {
        made.push_back(OndraEngine::GameObject::New(ferrox::NewString(name).Get()));
        return made.back();
    }
    // The label gets a root object of its own and is not a child of the dialog, so a check of
    // activeSelf sees only what the dialog did to that widget.
    ferrox::Ref<UILabel> Label(const char* name) { return Make(name)->AddComponent<UILabel>(); }
    ferrox::Ref<UIButton> Button(const char* name) { return Make(name)->AddComponent<UIButton>(); }
    // Runs the onClick list at once, with no pointer input and no frame in between. The handlers
    // must be attached by then, so the tests call Awake and Setup before they click.
    static void Click(const ferrox::Ref<UIButton>& b) { EventDelegate::Execute(b->onClick.Get()); }
    // The texts differ from field to field, so two fields swapped in a report show up as a
    // mismatch. Environment is an empty map: the report then ends with the bare "Env" heading.
    static ferrox::Ref<Issue> MakeIssue() {
        auto issue = Issue::New();
        issue->SourceCode = ferrox::NewString("S7");
        issue->IssueCode = ferrox::NewString("42");
        issue->Message = ferrox::NewString("lost link");
        issue->SourceName = ferrox::NewString("backend");
        issue->IssueName = ferrox::NewString("timeout");
        issue->Details = ferrox::NewString("trace");
        issue->Environment = ferrox::New<ClientKit::Issues::IssueEnvironmentMap>();
        return issue;
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

TEST_F(ShellComponentsTest, TheRootHeightFollowsTheDesignWidthAndRoundsToTheNearest) {
    struct Case {
        int w, h, height;
    };
    // The height is fixedWidth * h / w, rounded to the nearest whole number. 1280 * 640 / 1136 is
    // 721.1 and gives 721, while 1280 * 750 / 1334 is 719.6 and gives 720, so neither cutting off
    // nor rounding up would pass. The last case is a portrait screen.
    for (const Case& c : {Case{2048, 1536, 960}, Case{1024, 768, 960}, Case{1136, 640, 721},
                          Case{960, 640, 853}, Case{1334, 750, 720}, Case{640, 1136, 2272}})
        EXPECT_EQ(UIRootSettings::RootHeight(1280, c.w, c.h), c.height) << c.w << "x" << c.h;
    // Halves go away from zero, as the engine's rounding does: 1 x 5 / 2 = 2.5.
    EXPECT_EQ(UIRootSettings::RootHeight(1, 2, 5), 3);

    auto go = Make("Root");
    auto root = go->AddComponent<UIRoot>();
    auto settings = go->AddComponent<UIRootSettings>();
    // Pins the default width, because the expected height below is computed with the same 1280.
    EXPECT_EQ(settings->fixedWidth, 1280);
    settings->SetupUIRoot();
    const int expected = UIRootSettings::RootHeight(1280, OndraEngine::Screen::get_width(),
                                                    OndraEngine::Screen::get_height());
    // Minimum and maximum equal the manual height, which leaves the root no range in which to pick
    // another one.
    EXPECT_EQ(root->manualHeight, expected);
    EXPECT_EQ(root->minimumHeight, expected);
    EXPECT_EQ(root->maximumHeight, expected);
}

TEST_F(ShellComponentsTest, TheLevelStartRunsTheNamedInjectionsAndIgnoresUnknownNames) {
    // Static, so the injection can reach it without a capture. It outlives the test, hence the
    // clear before use when the test is repeated in one process.
    static std::vector<std::string> seen;
    seen.clear();
    auto container = DI::Injector::GetContainerInstance();
    container->RegisterInjection<LevelStart>(
        ferrox::NewString("main.Awake"),
        [](ferrox::Ref<DI::Container>, ferrox::Ref<LevelStart>) { seen.push_back("awake"); });
    auto start = Make("Level")->AddComponent<LevelStart>();
    start->awakeInjection = ferrox::NewString("main.Awake");
    // A name without a registration must be passed over silently: Start adds nothing to the list
    // and does not throw.
    start->startInjection = ferrox::NewString("env.Start"); // registered by nobody here
    start->Awake();
    start->Start();
    EXPECT_EQ(seen, std::vector<std::string>{"awake"});
}

TEST_F(ShellComponentsTest, TheNetworkErrorDialogShowsTheIssueAndAnswersItsButtons) {
    auto go = Make("NetworkErrorDialog");
    go->SetActive(false);
    auto d = go->AddComponent<NetworkErrorDialog>();
    d->TitleLabel = Label("Title");
    d->MessageLabel = Label("Message");
    d->ErrorCodeLabel = Label("Code");
    d->DetailsButton = Button("Details");
    d->SupportButton = Button("Support");
    d->RetryButton = Button("Retry");
    d->RestartButton = Button("Restart");
    d->Awake();
    // Awake alone hides the details button, before any issue has been set.
    EXPECT_FALSE(d->DetailsButton->get_gameObject()->get_activeSelf());

    auto calls = ferrox::New<Calls>();
    auto issue = MakeIssue();
    // The two flags are set to opposite values, so the checks on the retry and support buttons
    // cannot both pass if the dialog ignores the flags or mixes them up.
    issue->CanBeRetried = false;
    issue->HelpShiftAvailable = true;
    // The support action comes before the closing action. Both have the same type, so the compiler
    // would not notice them swapped; the final log does.
    d->Setup(issue, calls->Note('s'), calls->Note('c'));
    EXPECT_EQ(U8(d->TitleLabel->get_text()), "Error");
    // The code is the source code, a space and the issue code, put into the "Code {0}" pattern.
    EXPECT_EQ(U8(d->ErrorCodeLabel->get_text()), "Code S7 42");
    EXPECT_EQ(U8(d->MessageLabel->get_text()), "LOST LINK");
    EXPECT_EQ(d->MessageLabel->get_fontSize(), 62);
    EXPECT_FALSE(d->RetryButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(d->SupportButton->get_gameObject()->get_activeSelf());

    // Each click switches between the short upper-case message at size 62 and the full report at
    // size 35. The second click below shows that text and size both come back.
    d->DetailsClick();
    EXPECT_EQ(d->MessageLabel->get_fontSize(), 35);
    EXPECT_EQ(U8(d->MessageLabel->get_text()), "\nCode S7 42\n\nMsg lost link\n\nSrc backend\nIss "
                                               "timeout\n\nDet trace\n\nEnv\n");
    d->DetailsClick();
    EXPECT_EQ(U8(d->MessageLabel->get_text()), "LOST LINK");
    EXPECT_EQ(d->MessageLabel->get_fontSize(), 62);

    // The dialog holds on to the issue it was given, so changes to that object show after
    // UpdateContent without another Setup.
    issue->justWarning = true;
    issue->SourceCode = ferrox::EmptyString();
    d->UpdateContent();
    EXPECT_EQ(U8(d->TitleLabel->get_text()), "Attention");
    // Two spaces are right here: one belongs to the pattern, the other separates the now empty
    // source code from 42.
    EXPECT_EQ(U8(d->ErrorCodeLabel->get_text()), "Code  42");

    // Retry is already the result before any click. Restart is therefore clicked first, so that
    // the later change back to Retry can be seen.
    EXPECT_EQ(d->result, IssueDialogResult::Retry);
    Click(d->RestartButton);
    EXPECT_EQ(d->result, IssueDialogResult::Restart);
    Click(d->RetryButton);
    EXPECT_EQ(d->result, IssueDialogResult::Retry);
    Click(d->SupportButton);
    // Restart and Retry each run the closing action, whereas Support runs only its own and leaves
    // the dialog open.
    EXPECT_EQ(calls->log, "ccs");
}

TEST_F(ShellComponentsTest, DetailsAreCutTo3000CharactersNeverInsideASurrogatePair) {
    // The pair fills positions 2999 and 3000, so a plain cut at 3000 would keep its first half
    // alone. The cut moves back by one unit and leaves 2999.
    std::u16string longText(2999, u'a');
    longText += u"\U0001F600"; // a pair at 2999..3000
    longText += u"tail";
    auto cut = CutAtCharacter(ferrox::NewStringUtf16(longText).Get(), 3000);
    EXPECT_EQ(cut->GetLength(), 2999);
    std::u16string exact(3000, u'b');
    exact += u"more";
    // With no pair at the border the full 3000 units stay, so the step back happens only when it
    // is needed.
    EXPECT_EQ(CutAtCharacter(ferrox::NewStringUtf16(exact).Get(), 3000)->GetLength(), 3000);
    EXPECT_EQ(U8(CutAtCharacter(ferrox::NewString("short").Get(), 3000)), "short");
    // A negative limit means no cut: 3000 + 4 units come back.
    EXPECT_EQ(CutAtCharacter(ferrox::NewStringUtf16(exact).Get(), -1)->GetLength(), 3004);

    auto issue = MakeIssue();
    issue->Details = ferrox::NewStringUtf16(longText);
    issue->Environment->Add(ferrox::NewString("os"), ferrox::NewString("linux"));
    const std::string report = U8(IssueReport(*issue, NetworkErrorDialog::MAX_DETAILS_LEN));
    // The report applies the same cut to the details, then goes on with the environment, so a long
    // trace cannot push the later lines out.
    EXPECT_NE(report.find("Det " + std::string(2999, 'a') + "\n\nEnv\nos: linux\n"),
              std::string::npos);
}

TEST_F(ShellComponentsTest, TheConfirmationDialogTellsYesFromNoAndTheCross) {
    auto d = Make("ConfirmationDialog")->AddComponent<ConfirmationDialog>();
    d->captionLabel = Label("Caption");
    d->messageLabel = Label("Message");
    d->closeButton = Button("Close");
    d->yesButton = Button("Yes");
    d->noButton = Button("No");
    d->Awake();
    auto calls = ferrox::New<Calls>();
    d->Setup(calls->Note('c'));
    d->SetCaption(ferrox::NewString("Leave alliance?"));
    d->SetMessage(ferrox::NewString("Really leave?"));
    // The caption is turned to upper case, the message is shown as given.
    EXPECT_EQ(U8(d->captionLabel->get_text()), "LEAVE ALLIANCE?");
    EXPECT_EQ(U8(d->messageLabel->get_text()), "Really leave?");
    // No and the cross come before Yes, since the answer must still be negative after both. All
    // three run the closing action, which makes "ccc".
    Click(d->noButton);
    Click(d->closeButton);
    EXPECT_FALSE(d->get_isPositive());
    Click(d->yesButton);
    EXPECT_TRUE(d->get_isPositive());
    EXPECT_EQ(calls->log, "ccc");
    // A null caption raises a script exception instead of showing an empty label.
    EXPECT_THROW(d->SetCaption(nullptr), ferrox::ScriptException);

    // Scripts read and write the answer through the isPositive property.
    const ferrox::Class* cls = ferrox::ClassOf<ConfirmationDialog>();
    ferrox::ExceptionRef error;
    bool no = false;
    void* setArgs[] = {&no};
    // Arguments are passed as pointers to their values. The answer is true from the Yes click, so
    // writing false has a visible effect.
    ASSERT_TRUE(ferrox::InvokeValue(ferrox::FindMethod(cls, "set_isPositive", 1), d.Get(), setArgs,
                                    nullptr, &error));
    EXPECT_FALSE(d->get_isPositive());
    d->set_isPositive(true);
    // Starts as false, the opposite of the value just set, so a getter that wrote nothing would
    // fail the check.
    bool read = false;
    ASSERT_TRUE(ferrox::InvokeValue(ferrox::FindMethod(cls, "get_isPositive", 0), d.Get(), nullptr,
                                    &read, &error));
    EXPECT_TRUE(read);
}

TEST_F(ShellComponentsTest, TheMessageDialogClosesFromBothButtons) {
    auto d = Make("MessageDialog")->AddComponent<MessageDialog>();
    d->captionLocalization = Label("Caption");
    d->messageLocalization = Label("Message");
    d->closeButton = Button("Close");
    d->crossButton = Button("Cross");
    d->Awake();
    auto calls = ferrox::New<Calls>();
    d->Setup(calls->Note('c'));
    d->SetCaption(ferrox::NewString("Done"));
    EXPECT_EQ(U8(d->captionLocalization->get_text()), "DONE");
    // Both buttons run the same action and no result is kept, so the caller cannot tell them
    // apart.
    Click(d->closeButton);
    Click(d->crossButton);
    EXPECT_EQ(calls->log, "cc");
}

TEST_F(ShellComponentsTest, TheFatalErrorDialogReportsTheChoiceAfterTheIssuesOwnCallback) {
    auto d = Make("FatalErrorDialog")->AddComponent<FatalErrorDialog>();
    d->captionLabel = Label("Caption");
    d->messageLabel = Label("Message");
    d->retryButton = Button("Retry");
    d->skipButton = Button("Skip");
    d->haltButton = Button("Halt");
    d->Awake();
    auto calls = ferrox::New<Calls>();
    auto issue = MakeIssue();
    issue->CanBeRetried = true;
    issue->CanBeSkipped = false;
    issue->CanBeHalted = true;
    // Both callbacks log i and the closing action logs c, so the log shows the order within each
    // click.
    issue->OnRetry = calls->Note('i');
    issue->OnHalt = calls->Note('i');
    d->Setup(issue, calls->Note('c'));
    EXPECT_EQ(U8(d->captionLabel->get_text()), "Issue");
    const std::string report = U8(d->messageLabel->get_text());
    // The environment map is empty, so the report ends right after its heading. A report under
    // five characters would make substr throw.
    EXPECT_EQ(report.substr(report.size() - 5), "\nEnv\n");
    EXPECT_TRUE(d->retryButton->get_isEnabled());
    // A choice that is not allowed stays in view but disabled, unlike the network dialog's retry
    // button, which is hidden.
    EXPECT_FALSE(d->skipButton->get_isEnabled());
    d->RetryClick();
    EXPECT_EQ(d->result, IssueDialogResult::Retry);
    d->HaltClick();
    // Halting is reported as Restart; the result has to be read with that in mind.
    EXPECT_EQ(d->result, IssueDialogResult::Restart);
    EXPECT_EQ(calls->log, "icic");
}

// Declared by hand so that the registration lambda below can call them. A signature or namespace
// that does not match the definition shows up only when linking.
void RegisterBlockerTestClasses(ferrox::Image& image);
void RegisterHistoryTestClasses(ferrox::Image& image);
void RegisterCommandTestClasses(ferrox::Image& image);
void RegisterStackTestClasses(ferrox::Image& image);
void RegisterStateTestClasses(ferrox::Image& image);
void RegisterNavigationTestClasses(ferrox::Image& image);
void RegisterNavigationReferenceClasses(ferrox::Image& image);
void RegisterDialogTestClasses(ferrox::Image& image);
void RegisterSmallDialogTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

namespace Vorn::Tarnwick::UIIoC::Game::Audio {
void RegisterAudioTestClasses(ferrox::Image& image);
}

// The image is a function-local static: it is built on the first call, and the returned reference
// stays valid for the rest of the run.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiShellTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::IAllianceDigest>(
                image, "Vorn.Tarnwick.Services");
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::IPlayerAllianceDigest>(
                image, "Vorn.Tarnwick.Services");
            Vorn::Tarnwick::Game::Model::Rules::RegisterRulesInterfaces(image);
            Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
            Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterBlockerTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterHistoryTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterCommandTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterStackTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterStateTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterNavigationTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterDialogTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterSmallDialogTestClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Audio::RegisterAudioTestClasses(image);
            // After the model's enumerations (registered with the audio test's classes).
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterNavigationReferenceClasses(image);
            // Calls is created with ferrox::New, so it needs a registration like the product
            // classes above it.
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Common::Calls>(image, "Tests");
        },
        nullptr};
    return image;
}
