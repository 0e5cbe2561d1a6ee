// The mail message screen: one opened mail, or one mailbox entry's group of mails, in a dialog
// over the mailbox. Its frame is the same for every kind (title, date, exit, delete); the view
// model and the view are chosen by the kind of the first mail. Deleting a group closes the
// screen only when every deletion succeeded; a failure gives the screen back and says so.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
class GameMail;
class NotificationMail;
class PvPReportMail;
} // namespace Vorn::Tarnwick::Game::Model::Mailing
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

inline constexpr const char* kMailMessageNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage";
inline constexpr const char* kMailMessageState = "MailMessageUIState";

using GameMailRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::GameMail>;
using GameMailList = System::Collections::Generic::List<GameMailRef>;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Common::DialogCallback;
using Common::EnableScreenCommand;
using Common::MessageDialogCommand;

#define VORN_EVTSHOWMAILMESSAGE_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>, mail,       \
      ferrox::kFieldPublic)

class EvtShowMailMessage final : public System::Object {
    FERROX_CLASS(EvtShowMailMessage, System::Object)
public:
    VORN_EVTSHOWMAILMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowMailMessage() = default;
};

class EvtExitFromMailMessage final : public System::Object {
    FERROX_CLASS(EvtExitFromMailMessage, System::Object)
public:
    EvtExitFromMailMessage() = default;
};

class IMailMessageViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMailMessageViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMailMessageViewModel() = default;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<ferrox::StringRef> timeStamp() = 0;
    virtual void Exit() = 0;
    virtual void DeleteMessage() = 0;
};

VORN_SHELL_DELEGATE(ShowMailMessage, void, ferrox::Ref<GameMailList>)
VORN_SHELL_DELEGATE(ExitFromMailMessage, void)
VORN_SHELL_DELEGATE(MailMessageViewModelFactory, ferrox::Ref<IMailMessageViewModel>,
                    ferrox::Ref<GameMailList>)
VORN_SHELL_DELEGATE(MailMessageAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IMailMessageViewModel>)

#define VORN_MAILMESSAGEVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>, _gameMail,  \
      ferrox::kFieldFamily)                                                                        \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldFamily)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldFamily)                                                                        \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldFamily)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldFamily)

class MailMessageViewModel : public IMailMessageViewModel {
    FERROX_CLASS(MailMessageViewModel, IMailMessageViewModel)
public:
    VORN_MAILMESSAGEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MailMessageViewModel() = default;

    Readable<ferrox::StringRef> title() override;
    Readable<ferrox::StringRef> timeStamp() override;
    void Exit() override;
    // Deletes every shown mail with the screen blocked; closes when all succeeded, else gives
    // the screen back and shows "IDS_ERROR" (the mails that failed stay).
    void DeleteMessage() override;

    ferrox::StringRef ReadTitle();
    ferrox::StringRef ReadTimeStamp();
    void HandleDeleted();
    void HandleDeleteFailed(ferrox::Ref<System::Exception> error);
    bool IsDeleting() const { return m_Deleting; }

protected:
    // mails: never empty (ArgumentException); mailbox: the IMailbox (ArgumentNullException).
    void Init(ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> mailbox,
              ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> onExit,
              ferrox::Ref<MessageDialogCommand> showMessage);
    GameMailRef First() const { return (*_gameMail)[0]; }
    void OnDestroyed() override;

private:
    void FinishDeletion();
    Common::ScreenBlock m_Block;
    // Apart from the block: without a screen command to block with, a deletion still ends.
    bool m_Deleting = false;
    std::int32_t m_Pending = 0;
    std::int32_t m_Failed = 0;
};

// A notification (from the game or its server): its title and its message.
class INotificationMailViewModel : public MailMessageViewModel {
    FERROX_CLASS(INotificationMailViewModel, MailMessageViewModel)
public:
    INotificationMailViewModel() = default;
    virtual Readable<ferrox::StringRef> Title() = 0;
    virtual Readable<ferrox::StringRef> Summary() = 0;
};

#define VORN_NOTIFICATIONMAILVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::NotificationMail>, _notificationMail,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>,                    \
      _messageDialogCommand, ferrox::kFieldPrivate)

class NotificationMailViewModel final : public INotificationMailViewModel {
    FERROX_CLASS(NotificationMailViewModel, INotificationMailViewModel)
public:
    VORN_NOTIFICATIONMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NotificationMailViewModel() = default;
    // The first mail is a NotificationMail (ArgumentException otherwise).
    static ferrox::Ref<NotificationMailViewModel> New(ferrox::Ref<GameMailList> mails,
                                                      ferrox::Ref<System::Object> mailbox,
                                                      ferrox::Ref<EnableScreenCommand> enableScreen,
                                                      ferrox::Ref<MessageDialogCommand> showMessage,
                                                      ferrox::Ref<System::Action<>> onExit);
    Readable<ferrox::StringRef> Title() override;
    Readable<ferrox::StringRef> Summary() override;
    ferrox::StringRef ReadTitle();
    ferrox::StringRef ReadSummary();
};

// Sums over a group of reports: the attacker's influence change and the money the player lost.
struct ReportTotals {
    std::int32_t influence = 0;
    std::int32_t money = 0;
    // The attacker won: his influence grew.
    bool attackerWon() const { return influence > 0; }
};
ReportTotals SumReports(GameMailList& mails);
// "[tag] name", or the name alone without a tag; null parts count as empty.
std::u16string AttackerName(const ::Vorn::Tarnwick::Game::Model::Mailing::PvPReportMail& report);
// The localized report of a group whose first report is `first`: "IDS_PVP_REPORT_LOOSE" when the
// attacker won, else "IDS_PVP_REPORT_WIN", with the escaped attacker, the number of reports and
// the totals' absolute values.
ferrox::StringRef
ReportSummaryText(const ::Vorn::Tarnwick::Game::Model::Mailing::PvPReportMail& first,
                  std::int32_t count, const ReportTotals& totals);
// A signed whole number with the locale's group separators: "+1,500", "-20", "0".
ferrox::StringRef SignedGroupedNumber(std::int64_t value);
// A mail's summary as a label shows it. The summaries that carry other players' text (an
// alliance's mails name the sender and the alliance, a boss-help request its sender) are
// escaped whole, as their own words hold no markup; the others are shown as the mail gives them.
ferrox::StringRef ShownMailSummary(::Vorn::Tarnwick::Game::Model::Mailing::GameMail& mail);

#define VORN_MAILMESSAGEVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, timeStampLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, title, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UIButton>, exitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, deleteMessageButton, ferrox::kFieldPublic)

// The frame every mail view shows: exit, delete, the date and the title in capitals.
class MailMessageView : public UIIoC::Common::Views::FerroxBehaviourView<IMailMessageViewModel> {
    FERROX_CLASS(MailMessageView, UIIoC::Common::Views::FerroxBehaviourView<IMailMessageViewModel>)
public:
    VORN_MAILMESSAGEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MailMessageView() = default;
    void ShowTimeStamp(ferrox::StringRef stamp);
    void ShowTitle(ferrox::StringRef text);

protected:
    void Wire() override;
};

#define VORN_NOTIFICATIONMAILVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, TitleLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SummaryLabel, \
      ferrox::kFieldPublic)

class NotificationMailView final : public MailMessageView {
    FERROX_CLASS(NotificationMailView, MailMessageView)
public:
    VORN_NOTIFICATIONMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NotificationMailView() = default;
    void ShowTitleText(ferrox::StringRef text);
    void ShowSummary(ferrox::StringRef text);

protected:
    void Wire() override;
};

// Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.MailMessageRegistration: ShowMailMessage,
// ExitFromMailMessage, "MailMessageUIState" and the view-model and appearance factories.
class MailMessageRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MailMessageRegistration, System::Object)
public:
    MailMessageRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterMailMessageClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
