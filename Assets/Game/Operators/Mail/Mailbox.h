// Vorn.Tarnwick.Game.Operators.Mailbox: the client's cache of the player's in-game mail. It
// fetches the inbox page by page per category, keeps every fetched mail once, newest first, in one
// overall list and one list per category, keeps per-category counts (reported, unread, pages),
// marks and deletes mail through backend commands, merges mail the backend pushes while the game
// runs, and hands private chat mail to the chat service.
//
// Every received body is read through GameMailReader with the sender kind the backend reports, so
// a player's mail can only be a private chat mail and never an invitation, a report or a reward;
// a body that fails that check is dropped (counted in RejectedMailCount) and changes nothing.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Operators/Mail/MailCommands.h"
#include "Vornon/Client/VornonClient.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Operators {

using MailCategory = Model::Mailing::MailCategory;
using GameMail = Model::Mailing::GameMail;
using PrivateChatMail = Model::Mailing::PrivateChatMail;
// Gives a newly merged mail its services (an alliance invitation its digest, orders and mailbox).
using GameMailSetupDelegate = System::Func<bool, ferrox::Ref<GameMail>>;

inline constexpr std::int32_t kMailCategoryCount = 4;

#define VORN_MAILBOX_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::IOperationsQueueFactory>,                         \
      _operationsQueueFactory, ferrox::kFieldPrivate)                                              \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::GameMailSetupDelegate>, _setupDelegate,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(std::int32_t, _fetchSize, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailList>, _inboxFetched,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailList>>,                  \
      _inboxByCategory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::ArrayRef<std::int32_t>, _totalPages, ferrox::kFieldPrivate)                          \
    F(ferrox::ArrayRef<std::int32_t>, _inboxUnread, ferrox::kFieldPrivate)                         \
    F(ferrox::ArrayRef<std::int32_t>, _inboxReported, ferrox::kFieldPrivate)                       \
    F(std::int32_t, _lastPrivateMailPageFetched, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailStatusHandler>, OnMailStatusChanged,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailChangedHandler>, OnMailChanged,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PrivateChatMailHandler>,                      \
      OnPrivateChatMailRecieved, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailChangedHandler>, OnNewMail,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Vornon::OnMessageDelegate>, _notificationHandler, ferrox::kFieldPrivate)

class Mailbox final : public System::Object, public IMailbox {
    FERROX_CLASS(Mailbox, System::Object)
public:
    VORN_MAILBOX_FIELDS(FERROX_DECLARE_FIELD)
    Mailbox() = default;

    // fetchSize: the page size (20 in the game); dispatcher: the IOperationsQueue the writing
    // commands go to; commandFactory: the IMailCommands; serializer: the ISerializer of mail
    // bodies; vornOnPort: the IVornOnPort. Unless offline, listens to pushed mail through the
    // port's backend facade (when the port has one).
    static ferrox::Ref<Mailbox>
    New(std::int32_t fetchSize, ferrox::Ref<System::Object> dispatcher,
        ferrox::Ref<System::Object> commandFactory,
        ferrox::Ref<::Vorn::ClientKit::Operations::IOperationsQueueFactory> operationsQueueFactory,
        ferrox::Ref<GameMailSetupDelegate> setupDelegate, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> vornOnPort, bool useOfflineEmulation);
    // Stops listening to pushed mail.
    void Dispose();

    void add_OnMailStatusChanged(ferrox::Ref<MailStatusHandler> value) override;
    void remove_OnMailStatusChanged(ferrox::Ref<MailStatusHandler> value) override;
    void add_OnMailChanged(ferrox::Ref<MailChangedHandler> value) override;
    void remove_OnMailChanged(ferrox::Ref<MailChangedHandler> value) override;
    void add_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler> value) override;
    void remove_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler> value) override;
    void add_OnNewMail(ferrox::Ref<MailChangedHandler> value) override;
    void remove_OnNewMail(ferrox::Ref<MailChangedHandler> value) override;

    std::int32_t GetInboxFetched() override;
    ferrox::Ref<MailList> GetInbox() override { return _inboxFetched; }
    ferrox::Ref<MailList> GetInboxByCategory(MailCategory category) override;
    // Unread of Notifications, Reports and Boss (private mail is not counted).
    std::int32_t GetInboxUnread() override;
    std::int32_t GetInboxUnreadByCategory(MailCategory category) override;
    std::int32_t GetInboxReportedByCategory(MailCategory category);
    std::int32_t GetTotalPagesByCategory(MailCategory category);

    // The page command of the category's next page (not enqueued); null offline.
    ferrox::Ref<System::Object> FetchInboxNext(MailCategory category,
                                               ferrox::Ref<MailFinished> onFinished,
                                               ferrox::Ref<MailFailed> onFailed) override;
    // The inbox-status command (not enqueued); an EmptyOperation offline.
    ferrox::Ref<System::Object> FetchInboxStatus(MailCategory category,
                                                 ferrox::Ref<MailFinished> onFinished,
                                                 ferrox::Ref<MailFailed> onFailed) override;
    // ResetFetching, then the first page's command.
    ferrox::Ref<System::Object> FetchHead(MailCategory category,
                                          ferrox::Ref<MailFinished> onFinished,
                                          ferrox::Ref<MailFailed> onFailed) override;
    // Forgets every fetched mail and page count; unread and reported counts stay.
    void ResetFetching() override;
    void MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail> mail, bool manual,
                    ferrox::Ref<MailFinished> onFinished, ferrox::Ref<MailFailed> onFail) override;
    void MarkAllAsRead(MailCategory category, ferrox::Ref<MailFinished> onFinished,
                       ferrox::Ref<MailFailed> onFail) override;
    void Delete(ferrox::Ref<GameMail> mail, ferrox::Ref<MailFinished> onFinished,
                ferrox::Ref<MailFailed> onFail) override;
    void DeleteAllRead(MailCategory category, ferrox::Ref<MailFinished> onFinished,
                       ferrox::Ref<MailFailed> onFail) override;
    // An operations queue named "GetPrivateMail" fetching every unread private mail, page by
    // page; the caller enqueues it. Offline: onFinished at once with the private mail held and
    // an EmptyOperation.
    ferrox::Ref<System::Object>
    FetchPrivateMail(ferrox::Ref<PrivateMailFetched> onFinished) override;

    // Internal steps, public for the handlers and the tests.
    ferrox::Ref<System::Object> FetchInbox(MailCategory category, std::int32_t pageIndex,
                                           std::int32_t pageSize, bool unreadOnly,
                                           ferrox::Ref<MailFinished> onFinished,
                                           ferrox::Ref<MailFailed> onFailed);
    std::int32_t GetCurrentPage(MailCategory category);
    // The mail of a backend message merged into the lists unless already held; null when the
    // body is refused (wrong class for its sender, no JSON).
    ferrox::Ref<GameMail> CreateMailFromVornOnMessage(::Vorn::Vornon::MailMessage& message);
    // Keeps a new mail in the overall list and its category's (newest first) and gives it its
    // services; a mail of a message id already held is left out.
    void MergeVornOnMailMessageToInbox(const ferrox::Ref<GameMail>& mail);
    // A new list holding the category's tag (its name).
    static ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>
    GetTagsList(MailCategory category);
    // The sender kind of a backend mail: the game when the backend names no sender or names the
    // local player, another player's client otherwise.
    Model::Mailing::MailSenderKind SenderKindOf(::Vorn::Vornon::MailMessage& message);
    void HandleVornOnMailMessageNotification(ferrox::ObjectRef notification);
    // A pushed private mail goes to the chat service and is marked read at once.
    void ForwardPrivateChatMail(const ferrox::Ref<GameMail>& mail);
    void MarkPrivateChatMailAsRead(ferrox::Ref<GameMail> mail, ferrox::Ref<MailFinished> onFinished,
                                   ferrox::Ref<MailFailed> onFail);
    // Bodies refused so far (forged kinds, unreadable text).
    std::int32_t RejectedMailCount() const { return m_Rejected; }

    // Reply steps (called by the per-call handlers).
    void OnPageReply(MailCategory category, ::Vorn::Vornon::GetMailResponse* reply);
    void OnStatusReply(MailCategory category, ::Vorn::Vornon::GetInboxStatusResponse* reply);
    void OnMarkedRead(GameMail& mail);
    void OnDeleted(const ferrox::Ref<GameMail>& mail);
    void OnDeletedAllRead(MailCategory category, MailList& copy);
    void FetchPrivatePage(ferrox::Ref<System::Object> queue,
                          ferrox::Ref<PrivateMailFetched> onFinished);
    void AfterPrivatePage(ferrox::Ref<System::Object> queue,
                          ferrox::Ref<PrivateMailFetched> onFinished);
    void RaiseMailChanged();
    void RaiseMailStatusChanged(const ferrox::Ref<GameMail>& mail);

private:
    static std::int32_t Index(MailCategory category);
    ferrox::Ref<MailList>& ListOf(MailCategory category);
    IMailCommands& Commands();
    void Enqueue(const ferrox::Ref<System::Object>& command);
    ferrox::StringRef LocalPlayerId();
    static bool AlreadyExists(MailList& list, const GameMail& mail);
    static void MergeMailIntoList(MailList& list, const ferrox::Ref<GameMail>& mail);

    std::int32_t m_Rejected = 0;
};

// Registers IMailCommands, the mailbox and its per-call records.
void RegisterMailboxClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
