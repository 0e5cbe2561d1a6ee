/*
 * Runs the shell's scene behaviours and shared dialogs, and registers the shell's classes with the
 * runtime image. A dialog wires its buttons in Awake and gets its close action from Setup; the
 * action is read only when a button is clicked, so the wiring does not depend on it. A click that
 * carries an answer stores it first and then runs the close action, so the code behind that action
 * can read it. The dialogs do not close themselves. A missing issue, caption or close action
 * raises a null reference at the point where it is needed.
 */
#include "UI/Shell/Common/ShellComponents.h"

#include "Foundation/DI/Injector.h"
#include "Localization/Strings.h"
#include "UI/Shell/Audio/AudioEventListener.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/IssueReport.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/SystemDialogs.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Shell/Layout/UILayoutRegistration.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "UI/Shell/Scene/SceneBehaviours.h"
#include "UI/Shell/Screens/ShellScreens.h"
#include "UI/Shell/Tutorial/TutorialRegistration.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueDialogResult;
using Localization::Strings;

namespace {

// The handler is a template argument, so it is fixed at compile time and a call names only the
// dialog and the button. The callback is given a Ref to the dialog, not the bare pointer.
template <auto Fn, class C> void OnClick(C* self, const ferrox::Ref<UIButton>& button) {
    EventDelegate::Add(button->onClick.Get(), EventCallback::Create<Fn>(ferrox::Ref<C>(self)));
}

// A dialog set up without an action fails here, on the click, and not in Setup.
void Run(const ferrox::Ref<DialogAction>& action) {
    if (!action)
        ferrox::RaiseNullReference();
    action->Invoke();
}

void SetActive(const ferrox::Ref<UIButton>& button, bool active) {
    button->get_gameObject()->SetActive(active);
}

// Upper-cases by invariant rules, so the result does not change with the player's culture. A null
// caption raises; it is not shown as empty text.
ferrox::StringRef UpperCaption(const ferrox::StringRef& caption) {
    if (!caption)
        ferrox::RaiseNullReference();
    return System::Strings::ToUpperInvariant(caption.Get());
}

} // namespace

// --- LevelStart

FERROX_DESCRIBE(LevelStart) {
    // The header expands the same list to declare the members, so a field added to the list is
    // both declared and recorded here.
    VORN_LEVELSTART_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
}

void LevelStart::Awake() {
    DI::Injector::TryInject<LevelStart>(ferrox::Ref<LevelStart>(this), awakeInjection);
}

// Has its own injection name, apart from the one Awake uses, so a scene can start different work
// at each of the two moments.
void LevelStart::Start() {
    DI::Injector::TryInject<LevelStart>(ferrox::Ref<LevelStart>(this), startInjection);
}

// --- UIRootSettings

FERROX_DESCRIBE(UIRootSettings) {
    VORN_UIROOTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, SetupUIRoot);
}

// Outside play mode the height is worked out again on each call, so a changed fixedWidth or screen
// size is picked up without a new Awake.
void UIRootSettings::Update() {
    if (!OndraEngine::Application::get_isPlaying())
        SetupUIRoot();
}

// Multiplies the design width by the screen's height-to-width ratio: 1280 on a 1920x1080 screen
// gives 1280 * 1080 / 1920 = 720, and on 2048x1536 it gives 960.
std::int32_t UIRootSettings::RootHeight(std::int32_t fixedWidth, std::int32_t screenWidth,
                                        std::int32_t screenHeight) {
    // Worked in floats so that the division keeps its fraction for the rounding: on 1366x768,
    // 983040 / 1366 is about 719.65 and becomes 720, where integer division would give 719.
    const float product = static_cast<float>(fixedWidth) * static_cast<float>(screenHeight);
    return OndraEngine::Mathf::RoundToInt(product / static_cast<float>(screenWidth));
}

void UIRootSettings::SetupUIRoot() {
    // Needs a UIRoot on the same game object; the result is used directly.
    ferrox::Ref<UIRoot> root = get_gameObject()->GetComponent<UIRoot>();
    const std::int32_t h =
        RootHeight(fixedWidth, OndraEngine::Screen::get_width(), OndraEngine::Screen::get_height());
    // All three take the same value, so the range from minimum to maximum holds only h.
    root->manualHeight = h;
    root->minimumHeight = h;
    root->maximumHeight = h;
}

// --- NetworkErrorDialog

FERROX_DESCRIBE(NetworkErrorDialog) {
    VORN_NETWORKERRORDIALOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, UpdateContent);
    FERROX_METHOD(builder, RetryClick);
    FERROX_METHOD(builder, RestartClick);
    FERROX_METHOD(builder, ShowSupport);
    FERROX_METHOD(builder, DetailsClick);
    FERROX_METHOD(builder, UpdateTextContent);
    FERROX_METHOD(builder, DetailsText);
}

void NetworkErrorDialog::Awake() {
    OnClick<&NetworkErrorDialog::RetryClick>(this, RetryButton);
    OnClick<&NetworkErrorDialog::RestartClick>(this, RestartButton);
    OnClick<&NetworkErrorDialog::DetailsClick>(this, DetailsButton);
    OnClick<&NetworkErrorDialog::ShowSupport>(this, SupportButton);
    // Starts hidden. UpdateContent switches the retry and support buttons but leaves this one as
    // it is.
    SetActive(DetailsButton, false);
}

void NetworkErrorDialog::Setup(ferrox::Ref<Issue> issue, ferrox::Ref<DialogAction> showSupport,
                               ferrox::Ref<DialogAction> closeAction) {
    // Stored before UpdateContent, which reads _issue. A null issue therefore raises from there,
    // with the new values already in place.
    _issue = std::move(issue);
    _showSupport = std::move(showSupport);
    _closeAction = std::move(closeAction);
    UpdateContent();
}

void NetworkErrorDialog::UpdateContent() {
    if (!_issue)
        ferrox::RaiseNullReference();
    TitleLabel->set_text(
        Strings::GetString(_issue->justWarning ? "IDS_TITLE_ATTENTION" : "IDS_TITLE_ERROR"));
    ErrorCodeLabel->set_text(IssueCodeLine(*_issue));
    // Retry and support are hidden when the issue does not offer them. The restart button is not
    // touched, so that answer does not depend on the issue.
    SetActive(RetryButton, _issue->CanBeRetried);
    SetActive(SupportButton, _issue->HelpShiftAvailable);
    UpdateTextContent();
}

void NetworkErrorDialog::RetryClick() {
    // Set before the close action runs, because that action may read it.
    result = IssueDialogResult::Retry;
    Run(_closeAction);
}

void NetworkErrorDialog::RestartClick() {
    result = IssueDialogResult::Restart;
    Run(_closeAction);
}

// Sets no result and does not run the close action, so asking for support does not count as an
// answer.
void NetworkErrorDialog::ShowSupport() {
    Run(_showSupport);
}

void NetworkErrorDialog::DetailsClick() {
    // The message and the report take turns in one label; _issue is not changed, so either can be
    // built again on the next click.
    showDetails = !showDetails;
    UpdateTextContent();
}

void NetworkErrorDialog::UpdateTextContent() {
    if (showDetails) {
        // Both paths set the size because they share the label: otherwise the message would keep
        // the report's 35 after switching back.
        MessageLabel->set_fontSize(35);
        MessageLabel->set_text(DetailsText());
    } else {
        MessageLabel->set_fontSize(62);
        // An issue without a message shows empty text, so no null string reaches ToUpperInvariant.
        MessageLabel->set_text(System::Strings::ToUpperInvariant(
            _issue->Message ? _issue->Message.Get() : ferrox::EmptyString().Get()));
    }
}

ferrox::StringRef NetworkErrorDialog::DetailsText() {
    if (!_issue)
        ferrox::RaiseNullReference();
    return IssueReport(*_issue, MAX_DETAILS_LEN);
}

// --- ConfirmationDialog

FERROX_DESCRIBE(ConfirmationDialog) {
    VORN_CONFIRMATIONDIALOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, SetCaption);
    FERROX_METHOD(builder, SetMessage);
    FERROX_METHOD(builder, YesClick);
    // m_IsPositive is not in the recorded field list; the runtime description offers it only
    // through this pair of accessors.
    FERROX_METHOD(builder, get_isPositive);
    FERROX_METHOD(builder, set_isPositive);
}

void ConfirmationDialog::Awake() {
    // Shared by the cross and the no button. It leaves m_IsPositive alone, so the answer stays
    // false unless YesClick or set_isPositive made it true.
    auto close = [](ConfirmationDialog* self) { Run(self->_closeAction); };
    EventDelegate::Add(closeButton->onClick.Get(),
                       EventCallback::Bind(ferrox::Ref<ConfirmationDialog>(this), close));
    OnClick<&ConfirmationDialog::YesClick>(this, yesButton);
    EventDelegate::Add(noButton->onClick.Get(),
                       EventCallback::Bind(ferrox::Ref<ConfirmationDialog>(this), close));
}

void ConfirmationDialog::SetCaption(ferrox::StringRef caption) {
    captionLabel->set_text(UpperCaption(caption));
}

void ConfirmationDialog::SetMessage(ferrox::StringRef message) {
    messageLabel->set_text(std::move(message));
}

void ConfirmationDialog::YesClick() {
    // Must come before the close action, or code reading the answer there would still see a no.
    m_IsPositive = true;
    Run(_closeAction);
}

// --- MessageDialog

FERROX_DESCRIBE(MessageDialog) {
    VORN_MESSAGEDIALOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, SetCaption);
    FERROX_METHOD(builder, SetMessage);
}

void MessageDialog::Awake() {
    // Both buttons do the same and no answer is stored, since a message offers no choice.
    auto close = [](MessageDialog* self) { Run(self->_closeAction); };
    EventDelegate::Add(closeButton->onClick.Get(),
                       EventCallback::Bind(ferrox::Ref<MessageDialog>(this), close));
    EventDelegate::Add(crossButton->onClick.Get(),
                       EventCallback::Bind(ferrox::Ref<MessageDialog>(this), close));
}

void MessageDialog::SetCaption(ferrox::StringRef caption) {
    captionLocalization->set_text(UpperCaption(caption));
}

void MessageDialog::SetMessage(ferrox::StringRef message) {
    messageLocalization->set_text(std::move(message));
}

// --- FatalErrorDialog

FERROX_DESCRIBE(FatalErrorDialog) {
    VORN_FATALERRORDIALOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, RetryClick);
    FERROX_METHOD(builder, SkipClick);
    FERROX_METHOD(builder, HaltClick);
}

void FatalErrorDialog::Awake() {
    OnClick<&FatalErrorDialog::RetryClick>(this, retryButton);
    OnClick<&FatalErrorDialog::SkipClick>(this, skipButton);
    OnClick<&FatalErrorDialog::HaltClick>(this, haltButton);
}

void FatalErrorDialog::Setup(ferrox::Ref<Issue> issue, ferrox::Ref<DialogAction> closeAction) {
    // Checked before anything is stored, so a null issue leaves the earlier issue, action and
    // labels as they were.
    if (!issue)
        ferrox::RaiseNullReference();
    _issue = std::move(issue);
    _closeAction = std::move(closeAction);
    captionLabel->set_text(Strings::GetString("IDS_ISSUE"));
    messageLabel->set_text(IssueReport(*_issue, -1));
    // Answers the issue does not allow are disabled but stay visible, unlike the network dialog's
    // retry button, which is hidden.
    retryButton->set_isEnabled(_issue->CanBeRetried);
    skipButton->set_isEnabled(_issue->CanBeSkipped);
    haltButton->set_isEnabled(_issue->CanBeHalted);
}

namespace {

// Common path of the three answers: the result is stored, then the issue's own callback runs, then
// the close action. Skip, for example, sets Skip, invokes OnSkip if there is one, and closes.
void AnswerIssue(FatalErrorDialog& d, IssueDialogResult result,
                 const ferrox::Ref<ClientKit::Issues::IssueCallback>& own) {
    d.result = result;
    // The callback is optional, but the close action is not. If the callback raises, the close
    // action is not reached.
    if (own)
        own->Invoke();
    Run(d._closeAction);
}

} // namespace

void FatalErrorDialog::RetryClick() {
    AnswerIssue(*this, IssueDialogResult::Retry, _issue->OnRetry);
}

void FatalErrorDialog::SkipClick() {
    AnswerIssue(*this, IssueDialogResult::Skip, _issue->OnSkip);
}

void FatalErrorDialog::HaltClick() {
    // Halting is reported as Restart, the same result the network dialog's restart button gives,
    // while the callback is the issue's OnHalt.
    AnswerIssue(*this, IssueDialogResult::Restart, _issue->OnHalt);
}

// The six behaviours defined above go under kShellNamespace. The other groups choose the namespace
// in their own functions, as RegisterUIStateClasses does with kShellStatesNamespace.
void RegisterShellClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LevelStart>(image, kShellNamespace);
    ferrox::RegisterClass<UIRootSettings>(image, kShellNamespace);
    ferrox::RegisterClass<NetworkErrorDialog>(image, kShellNamespace);
    ferrox::RegisterClass<ConfirmationDialog>(image, kShellNamespace);
    ferrox::RegisterClass<MessageDialog>(image, kShellNamespace);
    ferrox::RegisterClass<FatalErrorDialog>(image, kShellNamespace);
    RegisterBlockerClasses(image);
    RegisterHistoryClasses(image);
    RegisterNavigationOpsClasses(image);
    RegisterNavigationEventClasses(image);
    RegisterScreenSeamClasses(image);
    RegisterNavigationCommandClasses(image);
    RegisterStackedSlotClasses(image);
    RegisterUIStateClasses(image);
    RegisterRegistrationToolClasses(image);
    RegisterUINavigationClasses(image);
    RegisterSystemDialogClasses(image);
    RegisterSpendGoldClasses(image);
    RegisterDialogAppearanceFactoryClasses(image);
    RegisterSmallDialogClasses(image);
    RegisterSceneBehaviourClasses(image);
    RegisterAssetFactoryClasses(image);
    Asset::RegisterIconClasses(image);
    RegisterCatalogueTypeClasses(image);
    RegisterLayoutClasses(image);
    Tutorial::RegisterTutorialClasses(image);
    Audio::RegisterAudioClasses(image);
    Audio::RegisterAudioEventClasses(image);
    RegisterShellScreenClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
