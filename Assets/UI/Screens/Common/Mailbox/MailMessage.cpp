/*
 * Runs the frame shared by the mail message screens and the notification screen built on it, and
 * makes the texts for battle reports and mail summaries. A view's Wire connects its buttons to
 * Exit and DeleteMessage and the view model's Readables to its Show methods. The view model works
 * on a list of mails whose first entry supplies title and time. Init has to succeed before
 * anything else is called, because later code relies on its checks. A deletion sends one request
 * per mail, counts the answers and holds the screen until the last one, then leaves or reports an
 * error.
 */
#include "UI/Screens/Common/Mailbox/MailMessage.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdlib>

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;

// The cast to a reference throws std::bad_cast on a wrong type and needs a non-null object. Init
// has checked both before it stores the mailbox.
Ops::IMailbox& MailboxOf(const ObjectRef& mailbox) {
    return dynamic_cast<Ops::IMailbox&>(*mailbox);
}

// A widget that is not set is skipped. A null text is shown as an empty one, so the label does not
// keep its previous text.
void ShowLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

// Shown as it is, without a look-up in the catalogue.
void ShowLiteral(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                 ferrox::StringRef text) {
    // If a mail's text happened to be "IDS_ERROR", these very characters would appear, not the
    // catalogue's entry. Null is shown as empty, as in ShowLabel.
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

// Adds up the battle reports in the list and skips mails of other kinds. Influence keeps its sign,
// so gains and losses cancel out: changes of -10 and +4 give -6. An empty list gives the totals'
// initial values.
ReportTotals SumReports(GameMailList& mails) {
    ReportTotals totals;
    for (std::int32_t i = 0; i < mails.Count(); ++i)
        if (auto* report = dynamic_cast<Mailing::PvPReportMail*>(mails[i].Get())) {
            totals.influence += report->influenceDelta;
            // A report may carry no losses at all, or losses without money. Both are tested first,
            // because get_Item is meant for a key that is present.
            if (report->resourcesLost &&
                report->resourcesLost->ContainsKey(Tarnwick::Game::Model::Enums::Resource::Money))
                totals.money +=
                    report->resourcesLost->get_Item(Tarnwick::Game::Model::Enums::Resource::Money);
        }
    return totals;
}

// Puts the alliance tag in front of the name: tag "ABC" and name "Mira" give "[ABC] Mira", and
// without a tag just "Mira". The result is the players' raw text, so a caller has to escape it
// before it goes into a label.
std::u16string AttackerName(const Mailing::PvPReportMail& report) {
    std::u16string name = report.attackerName ? std::u16string(report.attackerName->View()) : u"";
    const auto& tag = report.attackerAllianceTag;
    if (!tag || tag->GetLength() == 0)
        return name;
    return u"[" + std::u16string(tag->View()) + u"] " + name;
}

// Only the first report names the attacker, while the count and the totals stand for the whole
// group. The caller has to pass values that belong together; nothing is compared here.
ferrox::StringRef ReportSummaryText(const Mailing::PvPReportMail& first, std::int32_t count,
                                    const ReportTotals& totals) {
    // The attacker is another player's text: escaped before it is formatted in.
    const ferrox::StringRef attacker =
        Common::Chat::EscapedText(ferrox::NewStringUtf16(AttackerName(first)).Get());
    // The winner is seen from the attacker's side, so an attacker's victory selects the reader's
    // defeat text. The arguments fill the text in this order: attacker, count, influence, money.
    // Signs are dropped, as the chosen text already tells the direction. The values are widened
    // before llabs because the magnitude of -2147483648 does not fit into 32 bits.
    return Strings::GetStringFormat(
        totals.attackerWon() ? "IDS_PVP_REPORT_LOOSE" : "IDS_PVP_REPORT_WIN",
        {ferrox::ToUtf8(attacker.Get()), std::to_string(count),
         std::to_string(std::llabs(static_cast<std::int64_t>(totals.influence))),
         std::to_string(std::llabs(static_cast<std::int64_t>(totals.money)))});
}

// Summaries of alliance mails and ShareInfusionMail are escaped; the casts match their subclasses
// too. Other summaries pass unchanged, with null turned into an empty text. A new kind of mail
// whose summary contains a player's words has to be added to this test.
ferrox::StringRef ShownMailSummary(Mailing::GameMail& mail) {
    const ferrox::StringRef summary = mail.GetSummary();
    if (dynamic_cast<Mailing::AllianceMail*>(&mail) ||
        dynamic_cast<Mailing::ShareInfusionMail*>(&mail))
        return Common::Chat::EscapedText(summary.Get());
    return summary ? summary : ferrox::NewString("");
}

// Groups the magnitude first and then sets the sign in front, so the grouping never sees a minus.
// With comma grouping, 1500 becomes "+1,500", -1500 becomes "-1,500", and 0 stays "0" without a
// sign.
ferrox::StringRef SignedGroupedNumber(std::int64_t value) {
    const std::string grouped =
        ferrox::ToUtf8(Common::DeviceGroupedNumber(std::llabs(value)).Get());
    if (value > 0)
        return ferrox::NewString("+" + grouped);
    if (value < 0)
        return ferrox::NewString("-" + grouped);
    return ferrox::NewString(grouped);
}

// --- the frame

VORN_DESCRIBE_SHELL_DELEGATE(ShowMailMessage)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromMailMessage)
VORN_DESCRIBE_SHELL_DELEGATE(MailMessageViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MailMessageAppearanceFactory)

FERROX_DESCRIBE(EvtShowMailMessage){
    VORN_EVTSHOWMAILMESSAGE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromMailMessage) {}
FERROX_DESCRIBE(IMailMessageViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The methods recorded here are the ones that this file turns into delegates: button actions,
// Readable sources and the answers to a deletion. The describe blocks of the views follow the same
// pattern.
FERROX_DESCRIBE(MailMessageViewModel) {
    VORN_MAILMESSAGEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassAbstract);
    FERROX_METHOD(builder, Exit);
    FERROX_METHOD(builder, DeleteMessage);
    FERROX_METHOD(builder, ReadTitle);
    FERROX_METHOD(builder, ReadTimeStamp);
    FERROX_METHOD(builder, HandleDeleted);
    FERROX_METHOD(builder, HandleDeleteFailed);
}

// All checks come before the first assignment, so a failed Init leaves the fields as they were.
// Only the first mail is tested for null. The two commands and the exit action may be null, since
// each is tested before use.
void MailMessageViewModel::Init(ferrox::Ref<GameMailList> mails,
                                ferrox::Ref<System::Object> mailbox,
                                ferrox::Ref<EnableScreenCommand> enableScreen,
                                ferrox::Ref<System::Action<>> onExit,
                                ferrox::Ref<MessageDialogCommand> showMessage) {
    if (!mails || mails->Count() == 0 || !(*mails)[0])
        ferrox::corlib::ThrowArgumentNull("mails");
    // The cast gives null for a missing mailbox and for an object of another type alike, so one
    // test covers both.
    if (!dynamic_cast<Ops::IMailbox*>(mailbox.Get()))
        ferrox::corlib::ThrowArgumentNull("mailbox");
    _gameMail = std::move(mails);
    _mailbox = std::move(mailbox);
    _enableScreen = std::move(enableScreen);
    _onExit = std::move(onExit);
    _showMessage = std::move(showMessage);
}

void MailMessageViewModel::OnDestroyed() {
    // A deletion still out when the screen goes gives the screen back here.
    m_Block.Release();
    // Answers can still arrive after this, because their delegates keep the object alive. With the
    // flag cleared, FinishDeletion returns at once, and neither the exit nor the error dialog runs
    // for a screen that is gone.
    m_Deleting = false;
    IMailMessageViewModel::OnDestroyed();
}

ferrox::StringRef MailMessageViewModel::ReadTitle() {
    return First()->GetTitle();
}

ferrox::StringRef MailMessageViewModel::ReadTimeStamp() {
    return ferrox::NewString(
        Common::Chat::LocalStampText(First()->timestamp, true, Strings::Locale()));
}

Readable<ferrox::StringRef> MailMessageViewModel::title() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&MailMessageViewModel::ReadTitle>(
            ferrox::Ref<MailMessageViewModel>(this)));
}

Readable<ferrox::StringRef> MailMessageViewModel::timeStamp() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&MailMessageViewModel::ReadTimeStamp>(
            ferrox::Ref<MailMessageViewModel>(this)));
}

void MailMessageViewModel::Exit() {
    // The local reference keeps the action alive while it runs, even if leaving the screen clears
    // the field.
    if (ferrox::Ref<System::Action<>> exit = _onExit)
        exit->Invoke();
}

// A second press while answers are still out is ignored, so no mail is sent for deletion twice in
// one run.
void MailMessageViewModel::DeleteMessage() {
    if (m_Deleting)
        return;
    // An answer may arrive inside Delete and lead to Exit, which can drop the last outside
    // reference. This one keeps the object alive until the loop is done, and the delegates below
    // take their own.
    const ferrox::Ref<MailMessageViewModel> keep(this);
    m_Deleting = true;
    if (_enableScreen)
        m_Block = Common::ScreenBlock::Take(_enableScreen);
    // The full number is set before the first request. With three mails answered at once the count
    // runs 3, 2, 1, 0 and the deletion finishes once. Counting up with each request would reach
    // zero after the first answer and finish too early.
    m_Pending = _gameMail->Count();
    m_Failed = 0;
    // Copied: a deletion answered at once changes the inbox, not this list.
    ferrox::Ref<GameMailList> mails = GameMailList::New();
    for (std::int32_t i = 0; i < _gameMail->Count(); ++i)
        mails->Add((*_gameMail)[i]);
    for (std::int32_t i = 0; i < mails->Count(); ++i)
        MailboxOf(_mailbox).Delete(
            (*mails)[i], Ops::MailFinished::Create<&MailMessageViewModel::HandleDeleted>(keep),
            Ops::MailFailed::Create<&MailMessageViewModel::HandleDeleteFailed>(keep));
}

void MailMessageViewModel::HandleDeleted() {
    --m_Pending;
    FinishDeletion();
}

// A failure counts as an answer too, otherwise the screen would stay blocked. The exception itself
// is not shown; only the number of failures decides the outcome.
void MailMessageViewModel::HandleDeleteFailed(ferrox::Ref<System::Exception>) {
    --m_Pending;
    ++m_Failed;
    FinishDeletion();
}

// Called after each answer, but acts only on the last one. With three mails and one failure, the
// third answer finds m_Pending at 0 and m_Failed at 1, so the dialog is shown and the screen stays
// open.
void MailMessageViewModel::FinishDeletion() {
    if (m_Pending > 0 || !m_Deleting)
        return;
    const ferrox::Ref<MailMessageViewModel> keep(this);
    // The flag and the block are given back before Exit or the dialog runs. After a failure the
    // player can therefore use the dialog and press delete again.
    m_Deleting = false;
    m_Block.Release();
    if (m_Failed == 0) {
        Exit();
        return;
    }
    if (ferrox::Ref<MessageDialogCommand> show = _showMessage)
        show->Invoke(Strings::GetString("IDS_ERROR"), Strings::GetString("IDS_ERROR"),
                     System::Action<>::Static([] {}));
}

// --- a notification

FERROX_DESCRIBE(INotificationMailViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(NotificationMailViewModel) {
    VORN_NOTIFICATIONMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadTitle);
    FERROX_METHOD(builder, ReadSummary);
}

ferrox::Ref<NotificationMailViewModel>
NotificationMailViewModel::New(ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> mailbox,
                               ferrox::Ref<EnableScreenCommand> enableScreen,
                               ferrox::Ref<MessageDialogCommand> showMessage,
                               ferrox::Ref<System::Action<>> onExit) {
    ferrox::Ref<NotificationMailViewModel> vm = ferrox::New<NotificationMailViewModel>();
    // Init comes first, because First() below depends on its check of the list. enableScreen and
    // showMessage are passed as copies since they are moved into this class's own fields further
    // down; the other three are not needed again.
    vm->Init(std::move(mails), std::move(mailbox), enableScreen, std::move(onExit), showMessage);
    auto* notification = dynamic_cast<Mailing::NotificationMail*>(vm->First().Get());
    if (!notification)
        ferrox::Throw<System::ArgumentException>("The first mail is no notification.");
    vm->_notificationMail = ferrox::Ref<Mailing::NotificationMail>(notification);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_messageDialogCommand = std::move(showMessage);
    return vm;
}

// Null becomes an empty text here, whereas the frame's ReadTitle passes on whatever the mail
// returns.
ferrox::StringRef NotificationMailViewModel::ReadTitle() {
    ferrox::StringRef text = _notificationMail->GetTitle();
    return text ? text : ferrox::NewString("");
}

ferrox::StringRef NotificationMailViewModel::ReadSummary() {
    ferrox::StringRef text = _notificationMail->GetSummary();
    return text ? text : ferrox::NewString("");
}

// Differs from the inherited title() only in the capital letter. That one feeds the frame's
// upper-case heading, this one the notification's TitleLabel, which shows the text as written.
Readable<ferrox::StringRef> NotificationMailViewModel::Title() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&NotificationMailViewModel::ReadTitle>(
            ferrox::Ref<NotificationMailViewModel>(this)));
}

Readable<ferrox::StringRef> NotificationMailViewModel::Summary() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&NotificationMailViewModel::ReadSummary>(
            ferrox::Ref<NotificationMailViewModel>(this)));
}

// --- the views

FERROX_DESCRIBE(MailMessageView) {
    VORN_MAILMESSAGEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTimeStamp);
    FERROX_METHOD(builder, ShowTitle);
}

// Needs the view model to be set, since its Readables are fetched here. Buttons are optional and
// skipped when missing; a missing label is dealt with later, in ShowLabel.
void MailMessageView::Wire() {
    const ferrox::Ref<MailMessageView> self(this);
    const ferrox::Ref<IMailMessageViewModel> vm = get_viewModel();
    if (exitButton)
        AddBinding(UIButtonBinding::Create(
            exitButton, System::Action<>::Create<&IMailMessageViewModel::Exit>(vm)));
    if (deleteMessageButton)
        AddBinding(UIButtonBinding::Create(
            deleteMessageButton,
            System::Action<>::Create<&IMailMessageViewModel::DeleteMessage>(vm)));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&MailMessageView::ShowTimeStamp>(self),
        vm->timeStamp()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&MailMessageView::ShowTitle>(self), vm->title()));
}

void MailMessageView::ShowTimeStamp(ferrox::StringRef stamp) {
    ShowLabel(timeStampLabel, std::move(stamp));
}

void MailMessageView::ShowTitle(ferrox::StringRef text) {
    // The invariant form makes "mail" into "MAIL" on every device, also under Turkish settings,
    // where the usual rule gives a dotted capital I. Null is passed on and ShowLabel turns it into
    // an empty text.
    ShowLabel(title, text ? System::Strings::ToUpperInvariant(text.Get()) : nullptr);
}

FERROX_DESCRIBE(NotificationMailView) {
    VORN_NOTIFICATIONMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTitleText);
    FERROX_METHOD(builder, ShowSummary);
}

// The frame is bound first, so with a view model of another kind the exit, deletion, title and
// time still work and only the notification's two texts are left unbound.
void NotificationMailView::Wire() {
    MailMessageView::Wire();
    auto* vm = dynamic_cast<INotificationMailViewModel*>(get_viewModel().Get());
    if (!vm)
        return;
    const ferrox::Ref<NotificationMailView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&NotificationMailView::ShowTitleText>(self),
        vm->Title()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&NotificationMailView::ShowSummary>(self),
        vm->Summary()));
}

void NotificationMailView::ShowTitleText(ferrox::StringRef text) {
    ShowLiteral(TitleLabel, std::move(text));
}

void NotificationMailView::ShowSummary(ferrox::StringRef text) {
    ShowLiteral(SummaryLabel, std::move(text));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
