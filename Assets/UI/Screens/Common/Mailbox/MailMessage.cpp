#include "UI/Screens/Common/Mailbox/MailMessage.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Rules/PlayRules/PlayRules.h"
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
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;

Ops::IMailbox& MailboxOf(const ObjectRef& mailbox) {
    return dynamic_cast<Ops::IMailbox&>(*mailbox);
}

void ShowLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

ReportTotals SumReports(GameMailList& mails) {
    ReportTotals totals;
    for (std::int32_t i = 0; i < mails.Count(); ++i)
        if (auto* report = dynamic_cast<Mailing::PvPReportMail*>(mails[i].Get())) {
            totals.influence += report->influenceDelta;
            if (report->resourcesLost &&
                report->resourcesLost->ContainsKey(Tarnwick::Game::Model::Enums::Resource::Money))
                totals.money +=
                    report->resourcesLost->get_Item(Tarnwick::Game::Model::Enums::Resource::Money);
        }
    return totals;
}

std::u16string AttackerName(const Mailing::PvPReportMail& report) {
    std::u16string name = report.attackerName ? std::u16string(report.attackerName->View()) : u"";
    const auto& tag = report.attackerAllianceTag;
    if (!tag || tag->GetLength() == 0)
        return name;
    return u"[" + std::u16string(tag->View()) + u"] " + name;
}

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

void MailMessageViewModel::Init(ferrox::Ref<GameMailList> mails,
                                ferrox::Ref<System::Object> mailbox,
                                ferrox::Ref<EnableScreenCommand> enableScreen,
                                ferrox::Ref<System::Action<>> onExit,
                                ferrox::Ref<MessageDialogCommand> showMessage) {
    if (!mails || mails->Count() == 0 || !(*mails)[0])
        ferrox::corlib::ThrowArgumentNull("mails");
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
    if (ferrox::Ref<System::Action<>> exit = _onExit)
        exit->Invoke();
}

void MailMessageViewModel::DeleteMessage() {
    if (m_Block.IsHeld())
        return;
    const ferrox::Ref<MailMessageViewModel> keep(this);
    if (_enableScreen)
        m_Block = Common::ScreenBlock::Take(_enableScreen);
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

void MailMessageViewModel::HandleDeleteFailed(ferrox::Ref<System::Exception>) {
    --m_Pending;
    ++m_Failed;
    FinishDeletion();
}

void MailMessageViewModel::FinishDeletion() {
    if (m_Pending > 0 || !m_Block.IsHeld())
        return;
    const ferrox::Ref<MailMessageViewModel> keep(this);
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
    FERROX_METHOD(builder, ReadMessage);
}

ferrox::Ref<NotificationMailViewModel>
NotificationMailViewModel::New(ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> mailbox,
                               ferrox::Ref<EnableScreenCommand> enableScreen,
                               ferrox::Ref<MessageDialogCommand> showMessage,
                               ferrox::Ref<System::Action<>> onExit) {
    ferrox::Ref<NotificationMailViewModel> vm = ferrox::New<NotificationMailViewModel>();
    vm->Init(std::move(mails), std::move(mailbox), std::move(enableScreen), std::move(onExit),
             std::move(showMessage));
    return vm;
}

ferrox::StringRef NotificationMailViewModel::ReadMessage() {
    return First()->GetSummary();
}

Readable<ferrox::StringRef> NotificationMailViewModel::message() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&NotificationMailViewModel::ReadMessage>(
            ferrox::Ref<NotificationMailViewModel>(this)));
}

// --- a report group

FERROX_DESCRIBE(IPvpReportViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(PvpReportViewModel) {
    VORN_PVPREPORTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GoSolo);
    FERROX_METHOD(builder, GoSocial);
    FERROX_METHOD(builder, ReadAttacker);
    FERROX_METHOD(builder, ReadAttacksCount);
    FERROX_METHOD(builder, ReadInfluenceText);
    FERROX_METHOD(builder, ReadMoneyLost);
    FERROX_METHOD(builder, ReadPlayerWon);
    FERROX_METHOD(builder, ReadCanRevenge);
}

ferrox::Ref<PvpReportViewModel> PvpReportViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<GameMailList> mails,
    ferrox::Ref<System::Object> mailbox, ferrox::Ref<EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<>> goSolo, ferrox::Ref<System::Action<>> goSocial,
    ferrox::Ref<System::Action<>> showRefillPvpEnergy, ferrox::Ref<System::Action<>> onExit) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<PvpReportViewModel> vm = ferrox::New<PvpReportViewModel>();
    vm->Init(std::move(mails), std::move(mailbox), std::move(enableScreen), std::move(onExit),
             nullptr);
    if (!dynamic_cast<Mailing::PvPReportMail*>(vm->First().Get()))
        ferrox::corlib::ThrowArgumentNull("mails");
    vm->_playInfo = ferrox::Ref<PlayRules>(rules);
    vm->_goSolo = std::move(goSolo);
    vm->_goSocial = std::move(goSocial);
    vm->_showRefillPvpEnergy = std::move(showRefillPvpEnergy);
    return vm;
}

ferrox::StringRef PvpReportViewModel::ReadAttacker() {
    const auto* report = static_cast<Mailing::PvPReportMail*>(First().Get());
    return Common::Chat::EscapedText(ferrox::NewStringUtf16(AttackerName(*report)).Get());
}

std::int32_t PvpReportViewModel::ReadAttacksCount() {
    return _gameMail->Count();
}

ferrox::StringRef PvpReportViewModel::ReadInfluenceText() {
    // The player's change is the attacker's, reversed.
    return SignedGroupedNumber(-static_cast<std::int64_t>(SumReports(*_gameMail).influence));
}

std::int32_t PvpReportViewModel::ReadMoneyLost() {
    return SumReports(*_gameMail).money;
}

bool PvpReportViewModel::ReadPlayerWon() {
    return !SumReports(*_gameMail).attackerWon();
}

bool PvpReportViewModel::ReadCanRevenge() {
    return static_cast<Mailing::PvPReportMail*>(First().Get())->opponent != nullptr;
}

#define VORN_REPORT_CACHE(T_, Name_, Reader_)                                                      \
    Readable<T_> PvpReportViewModel::Name_() {                                                     \
        return Cache<T_>(System::Func<T_>::Create<&PvpReportViewModel::Reader_>(                   \
            ferrox::Ref<PvpReportViewModel>(this)));                                               \
    }
VORN_REPORT_CACHE(ferrox::StringRef, attacker, ReadAttacker)
VORN_REPORT_CACHE(std::int32_t, attacksCount, ReadAttacksCount)
VORN_REPORT_CACHE(ferrox::StringRef, influenceText, ReadInfluenceText)
VORN_REPORT_CACHE(std::int32_t, moneyLost, ReadMoneyLost)
VORN_REPORT_CACHE(bool, playerWon, ReadPlayerWon)
VORN_REPORT_CACHE(bool, canRevenge, ReadCanRevenge)
#undef VORN_REPORT_CACHE

void PvpReportViewModel::Revenge(const ferrox::Ref<System::Action<>>& go) {
    if (!ReadCanRevenge())
        return;
    if (_playInfo->GetEffectiveCoreCurStat(Tarnwick::Game::Model::Enums::CoreStat::EPvP) <= 0) {
        if (ferrox::Ref<System::Action<>> refill = _showRefillPvpEnergy)
            refill->Invoke();
        return;
    }
    if (go)
        go->Invoke();
}

void PvpReportViewModel::GoSolo() {
    Revenge(_goSolo);
}

void PvpReportViewModel::GoSocial() {
    Revenge(_goSocial);
}

// --- the views

FERROX_DESCRIBE(MailMessageView) {
    VORN_MAILMESSAGEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTimeStamp);
    FERROX_METHOD(builder, ShowTitle);
}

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
    ShowLabel(title, text ? System::Strings::ToUpperInvariant(text.Get()) : nullptr);
}

FERROX_DESCRIBE(NotificationMailView) {
    VORN_NOTIFICATIONMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowMessage);
}

void NotificationMailView::Wire() {
    MailMessageView::Wire();
    auto* vm = dynamic_cast<INotificationMailViewModel*>(get_viewModel().Get());
    if (!vm)
        return;
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&NotificationMailView::ShowMessage>(
            ferrox::Ref<NotificationMailView>(this)),
        vm->message()));
}

void NotificationMailView::ShowMessage(ferrox::StringRef text) {
    ShowLabel(messageLabel, std::move(text));
}

FERROX_DESCRIBE(PvpReportView) {
    VORN_PVPREPORTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowAttacker);
    FERROX_METHOD(builder, ShowAttacks);
    FERROX_METHOD(builder, ShowInfluence);
    FERROX_METHOD(builder, ShowMoney);
    FERROX_METHOD(builder, EnableRevenge);
}

void PvpReportView::Wire() {
    MailMessageView::Wire();
    const ferrox::Ref<IPvpReportViewModel> vm(
        dynamic_cast<IPvpReportViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    const ferrox::Ref<PvpReportView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&PvpReportView::ShowAttacker>(self),
        vm->attacker()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&PvpReportView::ShowAttacks>(self),
        vm->attacksCount()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&PvpReportView::ShowInfluence>(self),
        vm->influenceText()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&PvpReportView::ShowMoney>(self), vm->moneyLost()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&PvpReportView::EnableRevenge>(self), vm->canRevenge()));
    if (soloButton)
        AddBinding(UIButtonBinding::Create(
            soloButton, System::Action<>::Create<&IPvpReportViewModel::GoSolo>(vm)));
    if (socialButton)
        AddBinding(UIButtonBinding::Create(
            socialButton, System::Action<>::Create<&IPvpReportViewModel::GoSocial>(vm)));
}

void PvpReportView::ShowAttacker(ferrox::StringRef text) {
    ShowLabel(attackerLabel, std::move(text));
}
void PvpReportView::ShowAttacks(std::int32_t count) {
    ShowLabel(attacksLabel, ferrox::NewString(std::to_string(count)));
}
void PvpReportView::ShowInfluence(ferrox::StringRef text) {
    ShowLabel(influenceLabel, std::move(text));
}
void PvpReportView::ShowMoney(std::int32_t money) {
    ShowLabel(moneyLabel, Common::DeviceGroupedNumber(money));
}
void PvpReportView::EnableRevenge(bool enabled) {
    for (const ferrox::Ref<UIButton>* button : {&soloButton, &socialButton})
        if (*button)
            (*button)->set_isEnabled(enabled);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
