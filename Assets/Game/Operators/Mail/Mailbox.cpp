/*
 * Holds the player's mail in memory and keeps it in step with the backend: one merged list, one
 * list per category, and unread, reported and page counts per category. Fetch methods return a
 * command for the caller to enqueue, while the mark and delete methods enqueue theirs on the
 * dispatcher. Each request travels with a MailboxCall record, whose handlers update lists and
 * counts before they tell the caller. Fetched pages and pushed notifications share one path that
 * reads the body, drops duplicates by id and sorts newest first. Dispose ends the push
 * subscription that New starts.
 */
#include "Game/Operators/Mail/Mailbox.h"

#include "ClientKit/Operations/EmptyOperation.h"
#include "Vornon/Facade/Vornon.h"
#include "Vornon/Facade/VornonImpl.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Operators {

using Model::Mailing::GameMailReader;
using Model::Mailing::MailSenderKind;
using ::Vorn::ClientKit::Operations::AsQueue;
using ::Vorn::ClientKit::Operations::EmptyOperation;
using ::Vorn::ClientKit::VornOn::AsPort;
using StringList = System::Collections::Generic::List<ferrox::StringRef>;

namespace {

// Expanded both in the class and in its description below, so state needed by a new handler is
// added here once.
#define VORN_MAILBOXCALL_FIELDS(F)                                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::Mailbox>, mailbox, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::GameMail>, mail, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailList>, mails, ferrox::kFieldPublic)       \
    F(ferrox::Ref<System::Object>, queue, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailFinished>, onFinished,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailFailed>, onFailed, ferrox::kFieldPublic)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PrivateMailFetched>, onFetched,               \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Operators::MailCategory, category, ferrox::kFieldPublic)             \
    F(ferrox::StringRef, what, ferrox::kFieldPublic)

// The per-call record of one mailbox request: what its reply and failure handlers need.
class MailboxCall final : public System::Object {
    // The handlers are lambdas without captures bound to this object, so whatever they need must
    // be stored here first. Each request fills just its own fields: Delete sets mail,
    // MarkAllAsRead sets category and mails, FetchPrivatePage sets queue and onFetched.
    FERROX_CLASS(MailboxCall, System::Object)
public:
    VORN_MAILBOXCALL_FIELDS(FERROX_DECLARE_FIELD)
    MailboxCall() = default;

    void Finished() {
        if (onFinished)
            onFinished->Invoke();
    }
    // The command ended without a successful reply: the caller's failure callback, once.
    void Failed() {
        // The callback is taken out before it is invoked, so a second failure, even one raised
        // from inside the callback, finds nothing to call.
        ferrox::Ref<MailFailed> callback = std::move(onFailed);
        onFailed = nullptr;
        // The command's fail handler carries no argument, so the exception is built here from the
        // request's name: with what set to DeleteMail, the text reads "The backend mail command
        // DeleteMail failed."
        if (callback)
            callback->Invoke(ferrox::Ref<System::Exception>(
                ferrox::corlib::NewException<System::InvalidOperationException>(
                    "The backend mail command " + ferrox::ToUtf8(what.Get()) + " failed.")
                    .Get()));
    }
};

FERROX_DESCRIBE(MailboxCall){VORN_MAILBOXCALL_FIELDS(FERROX_RECORD_FIELD)}

// Fills in what the requests have in common. Fields such as mail, mails and category are left for
// the caller to set before the command is enqueued.
ferrox::Ref<MailboxCall> Call(Mailbox* mailbox, const char* what,
                              ferrox::Ref<MailFinished> onFinished = nullptr,
                              ferrox::Ref<MailFailed> onFailed = nullptr) {
    auto call = ferrox::New<MailboxCall>();
    call->mailbox = ferrox::Ref<Mailbox>(mailbox);
    call->what = ferrox::NewString(what);
    call->onFinished = std::move(onFinished);
    call->onFailed = std::move(onFailed);
    return call;
}

// A failure reaches the caller's callback and nothing else: no list or count of the mailbox is
// changed or rolled back by it.
ferrox::Ref<CommandFailed> FailHandler(const ferrox::Ref<MailboxCall>& call) {
    return CommandFailed::Bind(call, [](MailboxCall* c) { c->Failed(); });
}

// A count the backend reports, held in 32 bits: it never wraps, and no count is below zero.
std::int32_t ToCount(std::int64_t value) {
    // The clamp works on 64 bits before the value is narrowed: -3 becomes 0, and 5,000,000,000
    // becomes 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

// Lowers a local count by one, never below zero: the private mail fetched as unread was never
// counted up, and a count taken before newer mail arrived may be lower than the mail marked or
// deleted; a negative count would then cancel a later unread mail in the badge.
void CountDown(std::int32_t& count) {
    if (count > 0)
        --count;
}

} // namespace

// The backend selects mail by tag, and here the category's name is the single tag. The request
// methods check the category's range before they call this.
ferrox::Ref<StringList> Mailbox::GetTagsList(MailCategory category) {
    auto tags = StringList::New();
    tags->Add(ferrox::NewString(Model::Mailing::MailCategoryName(category)));
    return tags;
}

FERROX_DESCRIBE(Mailbox) {
    builder.AddInterface(ferrox::ClassOf<IMailbox>());
    VORN_MAILBOX_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<Mailbox> Mailbox::New(
    std::int32_t fetchSize, ferrox::Ref<System::Object> dispatcher,
    ferrox::Ref<System::Object> commandFactory,
    ferrox::Ref<::Vorn::ClientKit::Operations::IOperationsQueueFactory> operationsQueueFactory,
    ferrox::Ref<GameMailSetupDelegate> setupDelegate, ferrox::Ref<System::Object> serializer,
    ferrox::Ref<System::Object> vornOnPort, bool useOfflineEmulation) {
    // GetCurrentPage divides by this size, so zero would break it and a negative size would give
    // negative page numbers.
    if (fetchSize <= 0)
        ferrox::Throw<System::ArgumentOutOfRangeException>("fetchSize must be positive");
    auto box = ferrox::New<Mailbox>();
    box->_dispatcher = std::move(dispatcher);
    box->_netCmdFactory = std::move(commandFactory);
    box->_operationsQueueFactory = std::move(operationsQueueFactory);
    box->_setupDelegate = std::move(setupDelegate);
    box->_serializer = std::move(serializer);
    box->_vornOnPort = std::move(vornOnPort);
    box->_useOfflineEmulation = useOfflineEmulation;
    box->_fetchSize = fetchSize;
    box->_inboxFetched = MailList::New();
    // These arrays are all indexed by the category's number, as checked by Index().
    box->_inboxByCategory = ferrox::ArrayRef<ferrox::Ref<MailList>>::New(kMailCategoryCount);
    box->_totalPages = ferrox::ArrayRef<std::int32_t>::New(kMailCategoryCount);
    box->_inboxUnread = ferrox::ArrayRef<std::int32_t>::New(kMailCategoryCount);
    box->_inboxReported = ferrox::ArrayRef<std::int32_t>::New(kMailCategoryCount);
    for (std::int32_t i = 0; i < kMailCategoryCount; ++i) {
        // Each slot needs its own list, because the users of ListOf dereference the result without
        // a null test.
        box->_inboxByCategory[i] = MailList::New();
        box->_totalPages[i] = box->_inboxUnread[i] = box->_inboxReported[i] = 0;
    }
    // Offline there is no push subscription, so the handler stays null and Dispose has nothing to
    // undo.
    if (!useOfflineEmulation) {
        // The delegate is kept in a field because Dispose must hand the same one back to remove
        // it.
        box->_notificationHandler = ::Vorn::Vornon::OnMessageDelegate::Create<
            &Mailbox::HandleVornOnMailMessageNotification>(box);
        if (auto* facade = AsPort(box->_vornOnPort.Get()).VornOn())
            facade->AddMailMessageCallback(box->_notificationHandler);
    }
    return box;
}

void Mailbox::Dispose() {
    // True in offline mode and after an earlier Dispose, which makes repeated calls harmless.
    if (!_notificationHandler)
        return;
    if (auto* facade = AsPort(_vornOnPort.Get()).VornOn())
        facade->RemoveMailMessageCallback(_notificationHandler);
    // Lists and counts are left as they are: only the push subscription ends here.
    _notificationHandler = nullptr;
}

// Defines the add and remove accessors of one event, where Name_ is both the event's field and the
// suffix of the accessors. An event without subscribers is null, so the code that raises one tests
// it first.
#define VORN_MAILBOX_EVENT(Name_, Handler_)                                                        \
    void Mailbox::add_##Name_(ferrox::Ref<Handler_> value) {                                       \
        Name_ = ferrox::corlib::Combine(Name_, value);                                             \
    }                                                                                              \
    void Mailbox::remove_##Name_(ferrox::Ref<Handler_> value) {                                    \
        Name_ = ferrox::corlib::Remove(Name_, value);                                              \
    }
VORN_MAILBOX_EVENT(OnMailStatusChanged, MailStatusHandler)
VORN_MAILBOX_EVENT(OnMailChanged, MailChangedHandler)
VORN_MAILBOX_EVENT(OnPrivateChatMailRecieved, PrivateChatMailHandler)
VORN_MAILBOX_EVENT(OnNewMail, MailChangedHandler)
#undef VORN_MAILBOX_EVENT

std::int32_t Mailbox::Index(MailCategory category) {
    // Guards each per-category array against an enum value outside its range. Some callers use it
    // as a bare statement, for this check alone.
    const auto index = static_cast<std::int32_t>(category);
    if (index < 0 || index >= kMailCategoryCount)
        ferrox::Throw<System::ArgumentOutOfRangeException>("Unknown mail category " +
                                                           std::to_string(index));
    return index;
}

ferrox::Ref<MailList>& Mailbox::ListOf(MailCategory category) {
    return _inboxByCategory[Index(category)];
}

IMailCommands& Mailbox::Commands() {
    // Checked at use and not in New. The offline branches return before they get here, so an
    // offline mailbox works without a command factory.
    auto* commands = dynamic_cast<IMailCommands*>(_netCmdFactory.Get());
    if (!commands)
        ferrox::Throw<System::InvalidCastException>("The mailbox has no mail command factory.");
    return *commands;
}

void Mailbox::Enqueue(const ferrox::Ref<System::Object>& command) {
    AsQueue(_dispatcher.Get()).Enqueue(command);
}

ferrox::StringRef Mailbox::LocalPlayerId() {
    // The result is null while no player info is known, which SenderKindOf allows for.
    ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnPlayerInfo> info =
        AsPort(_vornOnPort.Get()).PlayerInfo();
    return info ? info->PlayerId : ferrox::StringRef();
}

std::int32_t Mailbox::GetInboxFetched() {
    return _inboxFetched->Count();
}
ferrox::Ref<MailList> Mailbox::GetInboxByCategory(MailCategory category) {
    return ListOf(category);
}
// Private mail is left out of this total: with 2 unread notifications, 1 report, 0 boss mails and
// 4 private mails, the result is 3.
std::int32_t Mailbox::GetInboxUnread() {
    return _inboxUnread[Index(MailCategory::Notifications)] +
           _inboxUnread[Index(MailCategory::Reports)] + _inboxUnread[Index(MailCategory::Boss)];
}
std::int32_t Mailbox::GetInboxUnreadByCategory(MailCategory category) {
    return _inboxUnread[Index(category)];
}
std::int32_t Mailbox::GetInboxReportedByCategory(MailCategory category) {
    return _inboxReported[Index(category)];
}
std::int32_t Mailbox::GetTotalPagesByCategory(MailCategory category) {
    return _totalPages[Index(category)];
}

void Mailbox::RaiseMailChanged() {
    if (OnMailChanged)
        OnMailChanged->Invoke();
}
void Mailbox::RaiseMailStatusChanged(const ferrox::Ref<GameMail>& mail) {
    if (OnMailStatusChanged)
        OnMailStatusChanged->Invoke(mail);
}

// Gives the zero-based page to ask for next, worked out from the mail held. With a fetch size of
// 20, 20 held mails give page 1, and so do 25: that page is then read again and the merge drops
// the mails already held.
std::int32_t Mailbox::GetCurrentPage(MailCategory category) {
    return ListOf(category)->Count() / _fetchSize;
}

ferrox::Ref<System::Object> Mailbox::FetchInboxNext(MailCategory category,
                                                    ferrox::Ref<MailFinished> onFinished,
                                                    ferrox::Ref<MailFailed> onFailed) {
    return FetchInbox(category, GetCurrentPage(category), _fetchSize, false, std::move(onFinished),
                      std::move(onFailed));
}

// The lists are cleared when the command is made, not when its reply arrives. They are emptied for
// all categories, though just the given one is fetched again, from page 0.
ferrox::Ref<System::Object> Mailbox::FetchHead(MailCategory category,
                                               ferrox::Ref<MailFinished> onFinished,
                                               ferrox::Ref<MailFailed> onFailed) {
    ResetFetching();
    return FetchInboxNext(category, std::move(onFinished), std::move(onFailed));
}

// Unread and reported counts survive a reset, since they are replaced by later replies and not
// derived from the lists.
void Mailbox::ResetFetching() {
    _inboxFetched->Clear();
    for (std::int32_t i = 0; i < kMailCategoryCount; ++i) {
        _inboxByCategory[i]->Clear();
        _totalPages[i] = 0;
    }
}

ferrox::Ref<System::Object> Mailbox::FetchInbox(MailCategory category, std::int32_t pageIndex,
                                                std::int32_t pageSize, bool unreadOnly,
                                                ferrox::Ref<MailFinished> onFinished,
                                                ferrox::Ref<MailFailed> onFailed) {
    // Called for its range check, ahead of the offline branch, so that an unknown category throws
    // in both modes.
    Index(category);
    if (_useOfflineEmulation) {
        // Offline the request counts as finished at once and there is no command: the result is
        // null, unlike FetchInboxStatus, which returns an empty operation.
        if (onFinished)
            onFinished->Invoke();
        return nullptr;
    }
    auto request = ferrox::New<::Vorn::Vornon::GetMailRequest>(pageIndex, pageSize, unreadOnly,
                                                               GetTagsList(category));
    auto call = Call(this, "GetMail", std::move(onFinished), std::move(onFailed));
    call->category = category;
    // The page is merged before the caller is told, so onFinished sees the new lists and page
    // total. AfterPrivatePage depends on this order when it decides whether to go on.
    auto reply = GetMailReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::GetMailResponse> r) {
            c->mailbox->OnPageReply(c->category, r.Get());
            c->Finished();
        });
    return Commands().GetMail(request, reply, FailHandler(call));
}

// A null reply leaves the state alone but still raises the change event. The unread count is not
// touched here: it comes from status replies and pushes.
void Mailbox::OnPageReply(MailCategory category, ::Vorn::Vornon::GetMailResponse* reply) {
    const std::int32_t index = Index(category);
    if (reply) {
        // The backend's total replaces the local count, so any drift from earlier local steps ends
        // here.
        _inboxReported[index] = ToCount(reply->totalSize);
        _totalPages[index] = std::max(0, reply->totalPages);
        if (reply->messages)
            for (const ferrox::Ref<::Vorn::Vornon::MailMessage>& message : *reply->messages)
                if (message)
                    CreateMailFromVornOnMessage(*message);
    }
    // Raised once for the whole page, after the last mail is merged.
    RaiseMailChanged();
}

MailSenderKind Mailbox::SenderKindOf(::Vorn::Vornon::MailMessage& message) {
    const System::String* sender =
        message.fromPlayerInfo ? message.fromPlayerInfo->playerId.Get() : nullptr;
    // Mail without a sender id counts as sent by the game.
    if (!sender || sender->GetLength() == 0)
        return MailSenderKind::Game;
    ferrox::StringRef local = LocalPlayerId();
    // Mail that carries the local player's own id is also treated as game mail. If the local id is
    // unknown, any mail with a sender id is taken as a player's.
    if (local && ferrox::ToUtf8(local.Get()) == ferrox::ToUtf8(sender))
        return MailSenderKind::Game;
    return MailSenderKind::Player;
}

ferrox::Ref<GameMail> Mailbox::CreateMailFromVornOnMessage(::Vorn::Vornon::MailMessage& message) {
    // Checked outside the try block, so a mailbox set up without a serializer throws and is not
    // mistaken for a series of unreadable mails.
    auto* serializer = dynamic_cast<::Vorn::ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The mailbox has no serializer.");
    ferrox::Ref<GameMail> mail;
    try {
        ferrox::StringRef sender =
            message.fromPlayerInfo ? message.fromPlayerInfo->playerId : ferrox::StringRef();
        // The sender's kind and id come from the message's sender record, not from the body being
        // read.
        mail = GameMailReader::Read(*serializer, message.body.Get(), SenderKindOf(message),
                                    std::move(sender));
    } catch (const ferrox::ScriptException&) {
        // A forged or unreadable body: the mail is dropped and nothing changes.
        ++m_Rejected;
        return nullptr;
    }
    // The id must be set before the merge, which uses it to find duplicates.
    mail->messageId = message.id;
    mail->isRead = message.isRead;
    mail->titleId = message.subject;
    // The mail is returned even when the merge drops it as a duplicate, so a non-null result does
    // not prove that it was added.
    MergeVornOnMailMessageToInbox(mail);
    return mail;
}

void Mailbox::MergeVornOnMailMessageToInbox(const ferrox::Ref<GameMail>& mail) {
    // Stops before the setup delegate too, so that delegate runs just for mail that was really
    // added.
    if (AlreadyExists(*_inboxFetched, *mail))
        return;
    // The same object goes into both lists, so a change to its read flag shows in each, and a
    // deletion must remove it from both.
    MergeMailIntoList(*_inboxFetched, mail);
    MergeMailIntoList(*ListOf(mail->GetCategory()), mail);
    if (_setupDelegate)
        _setupDelegate->Invoke(mail);
}

bool Mailbox::AlreadyExists(MailList& list, const GameMail& mail) {
    // A missing id is compared as empty text, so two mails without an id count as the same mail.
    const std::string id = mail.messageId ? ferrox::ToUtf8(mail.messageId.Get()) : std::string();
    for (const ferrox::Ref<GameMail>& held : list)
        if (held && (held->messageId ? ferrox::ToUtf8(held->messageId.Get()) : std::string()) == id)
            return true;
    return false;
}

// Keeps the list sorted newest first. The strict comparison puts a mail behind those of equal
// time: adding 20 to 30, 20, 10 gives 30, 20, 20, 10 with the new one third.
void Mailbox::MergeMailIntoList(MailList& list, const ferrox::Ref<GameMail>& mail) {
    const std::int32_t count = list.Count();
    for (std::int32_t i = 0; i < count; ++i)
        if (list[i]->timestamp < mail->timestamp) {
            // The loop must end right after the insertion, as the count taken above no longer fits
            // the list.
            list.Insert(i, mail);
            return;
        }
    list.Add(mail);
}

ferrox::Ref<System::Object> Mailbox::FetchInboxStatus(MailCategory category,
                                                      ferrox::Ref<MailFinished> onFinished,
                                                      ferrox::Ref<MailFailed> onFailed) {
    Index(category);
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke();
        // An empty operation stands in for the command, so the caller can enqueue the result
        // without a special case.
        return ferrox::Ref<System::Object>(EmptyOperation::New().Get());
    }
    auto request = ferrox::New<::Vorn::Vornon::GetInboxStatusRequest>(GetTagsList(category));
    auto call = Call(this, "GetInboxStatus", std::move(onFinished), std::move(onFailed));
    call->category = category;
    auto reply = InboxStatusReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::GetInboxStatusResponse> r) {
            c->mailbox->OnStatusReply(c->category, r.Get());
            c->Finished();
        });
    return Commands().GetInboxStatus(request, reply, FailHandler(call));
}

void Mailbox::OnStatusReply(MailCategory category, ::Vorn::Vornon::GetInboxStatusResponse* reply) {
    // Taken before the counts are replaced. OnNewMail fires just when the total rises, for example
    // from 3 to 5, and because that total leaves out private mail, a rise in private mail alone
    // does not fire it.
    const std::int32_t before = GetInboxUnread();
    if (reply) {
        _inboxReported[Index(category)] = ToCount(reply->totalMailCount);
        _inboxUnread[Index(category)] = ToCount(reply->unreadMailCount);
    }
    if (OnNewMail && GetInboxUnread() > before)
        OnNewMail->Invoke();
    RaiseMailChanged();
}

void Mailbox::HandleVornOnMailMessageNotification(ferrox::ObjectRef notification) {
    // The callback gets a plain object, so notifications of another type or without a message are
    // ignored.
    auto* pushed = dynamic_cast<::Vorn::Vornon::MailMessageNotification*>(notification.Get());
    if (!pushed || !pushed->message)
        return;
    // A mail already held (pushed twice, or fetched before its push) raises no counts.
    {
        const System::String* id = pushed->message->id.Get();
        const std::string text = id ? ferrox::ToUtf8(id) : std::string();
        for (const ferrox::Ref<GameMail>& held : *_inboxFetched)
            if (held && held->messageId && ferrox::ToUtf8(held->messageId.Get()) == text)
                return;
    }
    // The mail is already merged and set up before a count is raised, so handlers of OnNewMail can
    // find it in the lists. A rejected body gives null and raises nothing.
    ferrox::Ref<GameMail> mail = CreateMailFromVornOnMessage(*pushed->message);
    if (!mail)
        return;
    const MailCategory category = mail->GetCategory();
    // Must come before the private branch, where marking the mail as read takes this one off
    // again: 0 goes to 1 and back to 0.
    ++_inboxUnread[Index(category)];
    if (OnNewMail)
        OnNewMail->Invoke();
    // Private mail goes to its own event and leaves the reported count and OnMailChanged alone.
    if (category == MailCategory::Private) {
        ForwardPrivateChatMail(mail);
        return;
    }
    ++_inboxReported[Index(category)];
    RaiseMailChanged();
}

// The static cast relies on the caller having tested for the Private category. Do not call this
// with other mail.
void Mailbox::ForwardPrivateChatMail(const ferrox::Ref<GameMail>& mail) {
    if (OnPrivateChatMailRecieved)
        OnPrivateChatMailRecieved->Invoke(
            ferrox::Ref<PrivateChatMail>(static_cast<PrivateChatMail*>(mail.Get())));
    // Runs after the subscribers have received the mail, so they see its read flag as it was
    // delivered.
    MarkPrivateChatMailAsRead(mail, nullptr, nullptr);
}

void Mailbox::MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail> mailObject, bool manual,
                         ferrox::Ref<MailFinished> onFinished, ferrox::Ref<MailFailed> onFail) {
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke();
        return;
    }
    // A null argument and a mail of another type both end in the exception below.
    auto* gameMail = dynamic_cast<GameMail*>(mailObject.Get());
    if (!gameMail)
        ferrox::corlib::ThrowArgumentNull("mail");
    ferrox::Ref<GameMail> mail(gameMail);
    // Mail that cannot be marked by hand is skipped silently: no command is sent and neither
    // callback runs.
    if (manual && !mail->CanMarkManually())
        return;
    auto call = Call(this, "MarkMailAsRead", std::move(onFinished), std::move(onFail));
    call->mail = mail;
    auto reply = MarkMailAsReadReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::MarkMailAsReadResponse>) {
            // The mail changes just when the reply arrives, so after a failed command it is still
            // unread and still counted.
            c->mailbox->OnMarkedRead(*c->mail);
            c->Finished();
        });
    Enqueue(Commands().MarkMailAsRead(
        ferrox::New<::Vorn::Vornon::MarkMailAsReadRequest>(mail->messageId), reply,
        FailHandler(call)));
}

void Mailbox::OnMarkedRead(GameMail& mail) {
    // A mail that was read already is not counted twice: the unread count held it no more.
    if (!mail.isRead)
        CountDown(_inboxUnread[Index(mail.GetCategory())]);
    // Set after the test above, which needs the old value to know whether the mail was counted.
    mail.isRead = true;
    RaiseMailStatusChanged(ferrox::Ref<GameMail>(&mail));
}

void Mailbox::MarkPrivateChatMailAsRead(ferrox::Ref<GameMail> mail,
                                        ferrox::Ref<MailFinished> onFinished,
                                        ferrox::Ref<MailFailed> onFail) {
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke();
        return;
    }
    // Mail already read is skipped without calling back. This lets AfterPrivatePage pass the whole
    // private list each time without sending a command twice for one mail.
    if (!mail || mail->isRead || !mail->CanMarkManually())
        return;
    // Unlike MarkAsRead, the flag and count change before the command is sent, and no status event
    // is raised. The reply therefore only has to tell the caller.
    mail->isRead = true;
    CountDown(_inboxUnread[Index(mail->GetCategory())]);
    auto call = Call(this, "MarkMailAsRead", std::move(onFinished), std::move(onFail));
    auto reply = MarkMailAsReadReply::Bind(
        call,
        [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::MarkMailAsReadResponse>) { c->Finished(); });
    Enqueue(Commands().MarkMailAsRead(
        ferrox::New<::Vorn::Vornon::MarkMailAsReadRequest>(mail->messageId), reply,
        FailHandler(call)));
}

void Mailbox::MarkAllAsRead(MailCategory category, ferrox::Ref<MailFinished> onFinished,
                            ferrox::Ref<MailFailed> onFail) {
    // With nothing unread, the request is finished at once and no command is sent.
    if (_useOfflineEmulation || _inboxUnread[Index(category)] == 0) {
        if (onFinished)
            onFinished->Invoke();
        return;
    }
    // Collects the affected mails now, for use when the reply comes. Mail that arrives in between
    // is not in this list and so is not marked locally.
    auto marked = MailList::New();
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto mails = ListOf(category);
    for (const ferrox::Ref<GameMail>& mail : *mails)
        if (mail->CanMarkManually())
            marked->Add(mail);
    auto tags = StringList::New();
    // The backend gets a tag for manually markable mail in this category, the counterpart of the
    // local filter above.
    tags->Add(GameMail::GetCanMarkManuallyTag(category, true));
    auto call = Call(this, "MarkMailMessagesAsRead", std::move(onFinished), std::move(onFail));
    call->category = category;
    call->mails = marked;
    auto reply = MarkMailMessagesAsReadReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::MarkMailMessagesAsReadResponse>) {
            for (const ferrox::Ref<GameMail>& mail : *c->mails) {
                mail->isRead = true;
                c->mailbox->RaiseMailStatusChanged(mail);
            }
            // The unread count is not lowered here but read afresh by a status request. Both
            // callbacks move on to that second request, so onFinished runs after the new count is
            // stored, and a failure of either command reaches onFailed.
            c->mailbox->Enqueue(
                c->mailbox->FetchInboxStatus(c->category, c->onFinished, c->onFailed));
        });
    Enqueue(Commands().MarkMailMessagesAsRead(
        ferrox::New<::Vorn::Vornon::MarkMailMessagesAsReadRequest>(LocalPlayerId(), tags), reply,
        FailHandler(call)));
}

void Mailbox::Delete(ferrox::Ref<GameMail> mail, ferrox::Ref<MailFinished> onFinished,
                     ferrox::Ref<MailFailed> onFail) {
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke();
        return;
    }
    // Tested after the offline branch, so offline a null mail simply finishes.
    if (!mail)
        ferrox::corlib::ThrowArgumentNull("mail");
    auto call = Call(this, "DeleteMail", std::move(onFinished), std::move(onFail));
    call->mail = mail;
    auto reply = DeleteMailReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::DeleteMailResponse>) {
            c->mailbox->OnDeleted(c->mail);
            c->Finished();
        });
    Enqueue(Commands().DeleteMail(ferrox::New<::Vorn::Vornon::DeleteMailRequest>(mail->messageId),
                                  reply, FailHandler(call)));
}

// Runs on the backend's reply, so a failed deletion leaves the mail in place. With 10 reported and
// 3 unread, deleting an unread mail leaves 9 and 2, while deleting a read one leaves 9 and 3.
void Mailbox::OnDeleted(const ferrox::Ref<GameMail>& mail) {
    const std::int32_t index = Index(mail->GetCategory());
    if (!mail->isRead)
        CountDown(_inboxUnread[index]);
    mail->OnDelete();
    _inboxFetched->Remove(mail);
    _inboxByCategory[index]->Remove(mail);
    CountDown(_inboxReported[index]);
    RaiseMailChanged();
}

void Mailbox::DeleteAllRead(MailCategory category, ferrox::Ref<MailFinished> onFinished,
                            ferrox::Ref<MailFailed> onFail) {
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke();
        return;
    }
    // Copies all mail of the category, read or not, because the read flag is tested when the reply
    // arrives. The copy also lets the reply remove entries from the real list while it loops.
    auto copy = MailList::New();
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto mails = ListOf(category);
    for (const ferrox::Ref<GameMail>& mail : *mails)
        copy->Add(mail);
    auto call = Call(this, "DeleteReadMailMessages", std::move(onFinished), std::move(onFail));
    call->category = category;
    call->mails = copy;
    auto reply = DeleteReadMailMessagesReply::Bind(
        call, [](MailboxCall* c, ferrox::Ref<::Vorn::Vornon::DeleteReadMailMessagesResponse>) {
            c->mailbox->OnDeletedAllRead(c->category, *c->mails);
            c->Finished();
        });
    Enqueue(Commands().DeleteReadMailMessages(
        ferrox::New<::Vorn::Vornon::DeleteReadMailMessagesRequest>(LocalPlayerId(),
                                                                   GetTagsList(category)),
        reply, FailHandler(call)));
}

void Mailbox::OnDeletedAllRead(MailCategory category, MailList& copy) {
    const std::int32_t index = Index(category);
    for (const ferrox::Ref<GameMail>& mail : copy) {
        // Unread mail stays, which is why this method has no need to touch the unread count.
        if (!mail->isRead)
            continue;
        mail->OnDelete();
        _inboxFetched->Remove(mail);
        _inboxByCategory[index]->Remove(mail);
        CountDown(_inboxReported[index]);
    }
    // One event covers the whole batch, and it is raised even if no mail was removed.
    RaiseMailChanged();
}

// Fetches the unread private mail page by page on a queue of its own, then hands over the list and
// marks the mail as read.
ferrox::Ref<System::Object> Mailbox::FetchPrivateMail(ferrox::Ref<PrivateMailFetched> onFinished) {
    if (_useOfflineEmulation) {
        if (onFinished)
            onFinished->Invoke(ListOf(MailCategory::Private));
        return ferrox::Ref<System::Object>(EmptyOperation::New().Get());
    }
    // Both values start afresh, so a page total left from an earlier fetch cannot keep the new one
    // going.
    _lastPrivateMailPageFetched = 0;
    _totalPages[Index(MailCategory::Private)] = 0;
    if (!_operationsQueueFactory)
        ferrox::Throw<System::InvalidOperationException>("The mailbox has no queue factory.");
    ferrox::Ref<::Vorn::ClientKit::Operations::OperationsQueue> queue =
        _operationsQueueFactory->Invoke(ferrox::NewString("GetPrivateMail"));
    ferrox::Ref<System::Object> queueObject(queue.Get());
    // The first page is on the queue before the queue is returned. Later pages are added by the
    // reply handlers.
    FetchPrivatePage(queueObject, std::move(onFinished));
    return queueObject;
}

// Together with AfterPrivatePage this forms a loop driven by replies: each page's reply decides
// whether the next page is put on the same queue.
void Mailbox::FetchPrivatePage(ferrox::Ref<System::Object> queue,
                               ferrox::Ref<PrivateMailFetched> onFinished) {
    // This record belongs to the loop and carries the queue and the final callback. FetchInbox
    // makes a second record for the command itself.
    auto call = Call(this, "GetMail");
    call->queue = queue;
    call->onFetched = std::move(onFinished);
    auto afterPage = MailFinished::Bind(
        call, [](MailboxCall* c) { c->mailbox->AfterPrivatePage(c->queue, c->onFetched); });
    // A failed page ends the fetch: the empty failure handler changes nothing.
    auto ignoreFailure = MailFailed::Static([](ferrox::Ref<System::Exception>) {});
    // The page number is the loop's own counter and not GetCurrentPage, because the list may
    // already hold private mail from pushes.
    AsQueue(queue.Get())
        .Enqueue(FetchInbox(MailCategory::Private, _lastPrivateMailPageFetched, _fetchSize, true,
                            afterPage, ignoreFailure));
}

void Mailbox::AfterPrivatePage(ferrox::Ref<System::Object> queue,
                               ferrox::Ref<PrivateMailFetched> onFinished) {
    // Counts pages done, which is also the index of the next one. With 3 pages in total, 1 and 2
    // lead to another fetch, and 3 ends the loop.
    ++_lastPrivateMailPageFetched;
    if (_lastPrivateMailPageFetched < _totalPages[Index(MailCategory::Private)]) {
        FetchPrivatePage(std::move(queue), std::move(onFinished));
        return;
    }
    ferrox::Ref<MailList> privateMail = ListOf(MailCategory::Private);
    // The caller gets the live list before any of this loop's marking, so it can still tell unread
    // mail apart. After a failed page this point is not reached and onFinished does not run.
    if (onFinished)
        onFinished->Invoke(privateMail);
    // Loops over a copy, so the marking does not depend on the live list staying unchanged.
    auto snapshot = MailList::New();
    for (const ferrox::Ref<GameMail>& mail : *privateMail)
        snapshot->Add(mail);
    // Marking waits for the last page, because the pages are drawn from unread mail and marking
    // sooner could shift what the later page numbers cover.
    for (const ferrox::Ref<GameMail>& mail : *snapshot)
        MarkPrivateChatMailAsRead(mail, nullptr, nullptr);
}

// The interface has no fields to describe, but it needs this entry to be registered below.
FERROX_DESCRIBE(IMailCommands) {}

void RegisterMailboxClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IMailCommands>(image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterClass<Mailbox>(image, "Vorn.Tarnwick.Game.Operators");
    // MailboxCall lives in this file's unnamed namespace, so it has to be registered from here.
    ferrox::RegisterClass<MailboxCall>(image, "Vorn.Tarnwick.Game.Operators");
}

} // namespace Vorn::Tarnwick::Game::Operators
