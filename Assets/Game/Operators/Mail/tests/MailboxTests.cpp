// The mailbox: pages of 20 per category, merging and ordering, counts, pushed mail (duplicates
// raise nothing), marking, deleting, the private-mail fetch, offline answers, failures, and mail
// bodies whose class their sender may not send.
#include "MailboxTestSupport.h"

#include "ClientKit/Operations/EmptyOperation.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Play/Commands/BackendCommands.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

using ClientKit::Operations::AsQueue;
using Vornon::GetInboxStatusResponse;
using Vornon::GetMailRequest;
using Vornon::GetMailResponse;

// Both counts go in as given, without a range check, which lets a test hand the mailbox negative
// counts such as -4 and -2.
ferrox::Ref<GetInboxStatusResponse> Status(std::int64_t total, std::int64_t unread) {
    auto status = ferrox::New<GetInboxStatusResponse>();
    status->totalMailCount = total;
    status->unreadMailCount = unread;
    return status;
}

// Tags keep their list order and an empty list gives "", so comparing the result with "Reports"
// also proves that no second tag was sent.
std::string Tags(System::Collections::Generic::List<ferrox::StringRef>& tags) {
    std::string out;
    for (const auto& tag : tags)
        out += (out.empty() ? "" : ",") + U(tag);
    return out;
}

// The message is moved into the notification. A notification made without this helper carries no
// message, a case the repeated-push test uses on purpose.
ferrox::Ref<Vornon::MailMessageNotification> Push(ferrox::Ref<Vornon::MailMessage> message) {
    auto push = ferrox::New<Vornon::MailMessageNotification>();
    push->message = std::move(message);
    return push;
}

// Records the mailbox's events by name.
class Events final : public System::Object {
    FERROX_CLASS(Events, System::Object)
public:
    Events() = default;
    // Names stand in the order the events were raised. Tests clear this before an act so that Text
    // covers that act alone.
    std::vector<std::string> seen;
    // Subscribes this recorder to all four events and has no counterpart that detaches it, so each
    // test, or each run of a loop, pairs a new recorder with a new mailbox.
    void Attach(Mailbox& box) {
        ferrox::Ref<Events> self(this);
        box.add_OnMailChanged(
            MailChangedHandler::Bind(self, [](Events* e) { e->seen.push_back("changed"); }));
        box.add_OnNewMail(
            MailChangedHandler::Bind(self, [](Events* e) { e->seen.push_back("new"); }));
        // The message id follows the colon, so a text such as "status:a,status:b" shows which
        // mails changed and in what order.
        box.add_OnMailStatusChanged(
            MailStatusHandler::Bind(self, [](Events* e, ferrox::Ref<GameMail> m) {
                e->seen.push_back("status:" + U(m->messageId));
            }));
        box.add_OnPrivateChatMailRecieved(
            PrivateChatMailHandler::Bind(self, [](Events* e, ferrox::Ref<PrivateChatMail> m) {
                e->seen.push_back("private:" + U(m->messageId));
            }));
    }
    // One equality check on this text covers the names, the number and the order of the events; ""
    // means that nothing was raised.
    std::string Text() const {
        std::string out;
        for (const auto& s : seen)
            out += (out.empty() ? "" : ",") + s;
        return out;
    }
};
FERROX_DESCRIBE(Events) {}

// Counts the finished and failed callbacks of one call.
class Outcome final : public System::Object {
    FERROX_CLASS(Outcome, System::Object)
public:
    Outcome() = default;
    // Finished and Fetched both raise this count, so one Outcome passed to several calls holds
    // their sum.
    int finished = 0;
    int failed = 0;
    // Null until the fetch callback runs. It keeps the reference that was handed over, so a test
    // can compare it by address with the mailbox's own list.
    ferrox::Ref<MailList> fetched;
    ferrox::Ref<MailFinished> Finished() {
        return MailFinished::Bind(ferrox::Ref<Outcome>(this), [](Outcome* o) { ++o->finished; });
    }
    // The exception is dropped and only the call is counted, so tests that use this check how
    // often a failure is reported, not why.
    ferrox::Ref<MailFailed> Failed() {
        return MailFailed::Bind(ferrox::Ref<Outcome>(this),
                                [](Outcome* o, ferrox::Ref<System::Exception>) { ++o->failed; });
    }
    ferrox::Ref<PrivateMailFetched> Fetched() {
        return PrivateMailFetched::Bind(ferrox::Ref<Outcome>(this),
                                        [](Outcome* o, ferrox::Ref<MailList> l) {
                                            ++o->finished;
                                            o->fetched = l;
                                        });
    }
};
FERROX_DESCRIBE(Outcome) {}

// The cast gives null for a null object or any other operation type, so a test can assert the
// result before it reads the request or replies.
ferrox::Ref<ScriptedCommand> AsCommand(const ferrox::Ref<System::Object>& object) {
    return ferrox::Ref<ScriptedCommand>(dynamic_cast<ScriptedCommand*>(object.Get()));
}

TEST_F(MailboxTest, ANewMailboxHoldsNothingInEveryCategory) {
    auto box = MakeMailbox();
    for (MailCategory category : {MailCategory::Reports, MailCategory::Notifications,
                                  MailCategory::Private, MailCategory::Boss}) {
        // The list is used without a null check: the mailbox must have one for every category
        // before anything has been fetched.
        EXPECT_EQ(box->GetInboxByCategory(category)->Count(), 0);
        EXPECT_EQ(box->GetInboxUnreadByCategory(category), 0);
        EXPECT_EQ(box->GetInboxReportedByCategory(category), 0);
        EXPECT_EQ(box->GetTotalPagesByCategory(category), 0);
    }
    EXPECT_EQ(box->GetInboxUnread(), 0);
    EXPECT_EQ(box->GetInboxFetched(), 0);
}

TEST_F(MailboxTest, PagesOfTwentyMergeNewestFirstWithoutDuplicates) {
    auto box = MakeMailbox();
    auto events = ferrox::New<Events>();
    events->Attach(*box);
    auto outcome = ferrox::New<Outcome>();

    auto first = AsCommand(box->FetchHead(MailCategory::Reports, outcome->Finished(), nullptr));
    ASSERT_TRUE(first);
    EXPECT_EQ(AsQueue(queue.Get()).Entries()->Count(), 0) << "page commands are not enqueued";
    auto& request = first->Request<GetMailRequest>();
    EXPECT_EQ(request.page, 0);
    // The size is what the mailbox asks for, not a limit on what it accepts: the reply below
    // carries 25 messages and all of them are expected to be kept.
    EXPECT_EQ(request.size, 20);
    EXPECT_FALSE(request.unreadMessagesOnly);
    EXPECT_EQ(Tags(*request.tags), "Reports");

    // 25 reports, minutes 59 down to 35, arriving newest first.
    std::vector<ferrox::Ref<Vornon::MailMessage>> messages;
    for (int i = 0; i < 25; ++i)
        messages.push_back(Message("r" + std::to_string(i), ReportBody(59 - i)));
    first->Reply<GetMailReply>(Page(25, 2, messages));
    EXPECT_EQ(outcome->finished, 1);
    EXPECT_EQ(events->Text(), "changed");
    EXPECT_EQ(box->GetInboxByCategory(MailCategory::Reports)->Count(), 25);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 25);
    EXPECT_EQ(box->GetTotalPagesByCategory(MailCategory::Reports), 2);
    // The current page is the index the next fetch will ask for: page 0 has been answered, so it
    // is 1, and FetchInboxNext below sends page 1.
    EXPECT_EQ(box->GetCurrentPage(MailCategory::Reports), 1);

    // The next page repeats five mails and brings an older and a newer one.
    auto next = AsCommand(box->FetchInboxNext(MailCategory::Reports, nullptr, nullptr));
    EXPECT_EQ(next->Request<GetMailRequest>().page, 1);
    std::vector<ferrox::Ref<Vornon::MailMessage>> second;
    // r20 to r24 come again with their old minutes, 39 down to 35. Of the seven messages in this
    // page only two are new, which takes the list from 25 to 27.
    for (int i = 20; i < 25; ++i)
        second.push_back(Message("r" + std::to_string(i), ReportBody(59 - i)));
    // Minute 1 lies before every held report and 13:00 after them all. Both arrive at the end of
    // the page, so their final places, last and first, must come from their times and not from
    // arrival.
    second.push_back(Message("old", ReportBody(1)));
    second.push_back(
        Message("newest", R"({"@type":"PvPReportMail","timestamp":"2026-03-01 13:00:00"})"));
    next->Reply<GetMailReply>(Page(27, 2, second));
    // This reference is used again after the next FetchHead, where its count must be 0. The
    // mailbox therefore has to empty the same list object and not put a new one in its place.
    auto& reports = *box->GetInboxByCategory(MailCategory::Reports);
    ASSERT_EQ(reports.Count(), 27);
    EXPECT_EQ(U(reports[0]->messageId), "newest");
    EXPECT_EQ(U(reports[1]->messageId), "r0");
    EXPECT_EQ(U(reports[26]->messageId), "old");
    EXPECT_EQ(box->GetInboxFetched(), 27);
    EXPECT_EQ(U(reports[1]->titleId), "subject");

    // The head page forgets every category's mails but keeps the counts.
    box->FetchHead(MailCategory::Notifications, nullptr, nullptr);
    EXPECT_EQ(box->GetInboxFetched(), 0);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 27);
    EXPECT_EQ(box->GetTotalPagesByCategory(MailCategory::Reports), 0);
}

TEST_F(MailboxTest, EqualTimesKeepArrivalOrder) {
    auto box = MakeMailbox();
    // Only c has a later minute, 9 against 5, so it moves to the front. The tie between a and b
    // must leave a first, which an unstable sort would not promise.
    auto page = AsCommand(box->FetchHead(MailCategory::Notifications, nullptr, nullptr));
    page->Reply<GetMailReply>(
        Page(3, 1,
             {Message("a", NotificationBody(5)), Message("b", NotificationBody(5)),
              Message("c", NotificationBody(9))}));
    EXPECT_EQ(Ids(*box->GetInboxByCategory(MailCategory::Notifications)), "c,a,b");
}

TEST_F(MailboxTest, StatusRepliesSetCountsAndRaiseNewMailOnlyWhenTheTotalGrows) {
    auto box = MakeMailbox();
    auto events = ferrox::New<Events>();
    events->Attach(*box);
    struct Step {
        MailCategory category;
        std::int64_t total, unread;
        // The unread total over the counted categories after this step, not the unread count of
        // the step's own category.
        std::int32_t expectedUnread;
        const char* expectedEvents;
    };
    // All rows run against one mailbox, so each builds on those before it and their order matters.
    // The total goes 3, 3+2=5, 5+1=6, stays 6 for the private row and the unchanged row, then
    // falls to 1+2+1=4 when Reports drops from 3 unread to 1.
    const Step steps[] = {
        {MailCategory::Reports, 10, 3, 3, "new,changed"},
        {MailCategory::Notifications, 4, 2, 5, "new,changed"},
        {MailCategory::Boss, 1, 1, 6, "new,changed"},
        {MailCategory::Private, 9, 4, 6, "changed"},  // private mail is not counted
        {MailCategory::Reports, 10, 3, 6, "changed"}, // unchanged
        {MailCategory::Reports, 10, 1, 4, "changed"}, // lowered
    };
    for (const Step& step : steps) {
        // Without this the text would also hold the events of the earlier rows.
        events->seen.clear();
        auto status = AsCommand(box->FetchInboxStatus(step.category, nullptr, nullptr));
        EXPECT_EQ(Tags(*status->Request<Vornon::GetInboxStatusRequest>().tags),
                  Model::Mailing::MailCategoryName(step.category));
        status->Reply<InboxStatusReply>(Status(step.total, step.unread));
        EXPECT_EQ(box->GetInboxUnread(), step.expectedUnread);
        EXPECT_EQ(box->GetInboxReportedByCategory(step.category), step.total);
        // Each reply raises "changed", even one that brings the same numbers; "new" needs a higher
        // total in a counted category. Private goes from 0 to 9 and still raises no "new".
        EXPECT_EQ(events->Text(), step.expectedEvents);
    }
    // The private unread count is kept for its own category although the overall total leaves it
    // out.
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Private), 4);
}

TEST_F(MailboxTest, APushedReportCountsOnceEvenWhenPushedAgain) {
    auto box = MakeMailbox();
    auto events = ferrox::New<Events>();
    events->Attach(*box);
    // No status was fetched before, so the push alone must take both counts from 0 to 1.
    box->HandleVornOnMailMessageNotification(Push(Message("r1", ReportBody(10))));
    EXPECT_EQ(events->Text(), "new,changed");
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Reports), 1);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 1);

    // The same mail pushed again (or fetched first) raises no counts and no events.
    events->seen.clear();
    box->HandleVornOnMailMessageNotification(Push(Message("r1", ReportBody(10))));
    // A notification with no message must be passed over without an event, a count or a held mail.
    box->HandleVornOnMailMessageNotification(ferrox::New<Vornon::MailMessageNotification>());
    EXPECT_EQ(events->Text(), "");
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Reports), 1);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 1);
    EXPECT_EQ(box->GetInboxFetched(), 1);
}

TEST_F(MailboxTest, APushedPrivateMailIsHandedOnAndMarkedReadAtOnce) {
    auto box = MakeMailbox();
    auto events = ferrox::New<Events>();
    events->Attach(*box);
    box->HandleVornOnMailMessageNotification(Push(Message("p1", PrivateBody("p7", "hi", 3), "p7")));
    // A private mail raises its own event in place of "changed", and the zero counts below show
    // that it does not add to the unread or reported numbers.
    EXPECT_EQ(events->Text(), "new,private:p1");
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Private), 0);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Private), 0);
    auto& held = *box->GetInboxByCategory(MailCategory::Private);
    ASSERT_EQ(held.Count(), 1);
    // The command has had no reply yet, so the mail is set to read locally when it is handed on. A
    // mark made through MarkAsRead differs: it waits for the reply before the mail changes.
    EXPECT_TRUE(held[0]->isRead);
    EXPECT_EQ(commands->Kinds(), "MarkMailAsRead");
    EXPECT_EQ(AsQueue(queue.Get()).Entries()->Count(), 1) << "read marks go to the dispatcher";
    EXPECT_EQ(U(commands->Last()->Request<Vornon::MarkMailAsReadRequest>().id), "p1");
    // The private mail's message carries the backend's sender beside the body's claim.
    auto* mail = static_cast<PrivateChatMail*>(held[0].Get());
    EXPECT_EQ(U(mail->message->GetBackendSenderId()), "p7");
    EXPECT_TRUE(mail->message->IsSenderConfirmed());
}

TEST_F(MailboxTest, ForgedMailKindsAreDroppedWhetherFetchedOrPushed) {
    struct Case {
        const char* name;
        std::string body;
        // The sender the backend reports, as opposed to any sender named inside the body. "me" is
        // the player id that FakePort gives.
        std::string from;
        bool accepted;
    };
    const std::string invite =
        R"({"@type":"AllianceInviteMail","allianceId":"abc","timestamp":"2026-03-01 12:00:00"})";
    // Several rows share a body so that the sender alone decides. The same notification passes
    // with no sender or from "me" but is dropped from "p7"; the same private text passes from "p7"
    // but is dropped with no sender. A false claim inside the body does not drop a private text.
    const Case cases[] = {
        {"game notification", NotificationBody(1), "", true},
        {"notification from self", NotificationBody(1), "me", true},
        {"player's private text", PrivateBody("p7", "hi", 1), "p7", true},
        {"player's notification", NotificationBody(1), "p7", false},
        {"player's invitation", invite, "p7", false},
        {"player's report", ReportBody(1), "p7", false},
        {"private text without a sender", PrivateBody("p7", "hi", 1), "", false},
        {"private text claiming another sender", PrivateBody("p8", "hi", 1), "p7", true},
        {"base class", R"({"@type":"GameMail"})", "", false},
        {"no mail at all", R"({"@type":"TextMessage"})", "", false},
        {"no JSON", "not json", "", false},
        {"attachment from a player",
         R"({"@type":"PrivateChatMail","message":{"@type":"TextMessage","senderId":"p7"},"attachments":[{"@type":"ItemAttachment"}]})",
         "p7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of the twelve cases runs once as a fetched page and once as a push, with a new
        // mailbox each time, so the rejected count always starts from zero.
        for (bool pushed : {false, true}) {
            auto box = MakeMailbox();
            auto events = ferrox::New<Events>();
            events->Attach(*box);
            if (pushed) {
                box->HandleVornOnMailMessageNotification(Push(Message("m", c.body, c.from)));
            } else {
                // Notifications is requested whatever kind the body is. That does not disturb the
                // check, because GetInboxFetched counts the held mails of all categories.
                auto page =
                    AsCommand(box->FetchHead(MailCategory::Notifications, nullptr, nullptr));
                page->Reply<GetMailReply>(Page(1, 1, {Message("m", c.body, c.from)}));
            }
            EXPECT_EQ(box->GetInboxFetched(), c.accepted ? 1 : 0);
            EXPECT_EQ(box->RejectedMailCount(), c.accepted ? 0 : 1);
            // Silence is checked for pushes alone, since a page reply can raise "changed" by
            // itself, as the paging test shows.
            if (pushed && !c.accepted) {
                EXPECT_EQ(events->Text(), "");
                EXPECT_EQ(box->GetInboxUnread(), 0);
            }
        }
    }
}

TEST_F(MailboxTest, PrivateMailKeepsTheBackendSenderWhenTheBodyClaimsAnother) {
    auto box = MakeMailbox();
    box->HandleVornOnMailMessageNotification(Push(Message("p1", PrivateBody("p8", "hi", 3), "p7")));
    auto& held = *box->GetInboxByCategory(MailCategory::Private);
    ASSERT_EQ(held.Count(), 1);
    auto* mail = static_cast<PrivateChatMail*>(held[0].Get());
    // The claim "p8" is kept in senderId and the backend's "p7" beside it. Code that needs the
    // real sender must read GetBackendSenderId; IsSenderConfirmed is true only in the earlier
    // test, where the two ids agree.
    EXPECT_EQ(U(mail->message->senderId), "p8");
    EXPECT_EQ(U(mail->message->GetBackendSenderId()), "p7");
    EXPECT_FALSE(mail->message->IsSenderConfirmed());
}

TEST_F(MailboxTest, MarkingReadOneMailAndAllMailOfACategory) {
    auto box = MakeMailbox();
    auto events = ferrox::New<Events>();
    events->Attach(*box);
    auto page = AsCommand(box->FetchHead(MailCategory::Reports, nullptr, nullptr));
    page->Reply<GetMailReply>(
        Page(2, 1, {Message("a", ReportBody(2)), Message("b", ReportBody(1))}));
    // This reply sets the unread count to 2, the number the marks work down from: 1 after the
    // first mark, still 1 after the repeated one, and 0 after the last status reply.
    AsCommand(box->FetchInboxStatus(MailCategory::Reports, nullptr, nullptr))
        ->Reply<InboxStatusReply>(Status(2, 2));
    auto& reports = *box->GetInboxByCategory(MailCategory::Reports);

    // One mail.
    events->seen.clear();
    auto outcome = ferrox::New<Outcome>();
    box->MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail>(reports[0].Get()), true, outcome->Finished(),
                    outcome->Failed());
    EXPECT_EQ(commands->Kinds(), "GetMail,GetInboxStatus,MarkMailAsRead");
    // Sending the request changes nothing locally; the read flag, the count and the event all wait
    // for the reply.
    EXPECT_FALSE(reports[0]->isRead);
    commands->Last()->Reply<MarkMailAsReadReply>(ferrox::New<Vornon::MarkMailAsReadResponse>());
    EXPECT_TRUE(reports[0]->isRead);
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Reports), 1);
    EXPECT_EQ(events->Text(), "status:a");
    EXPECT_EQ(outcome->finished, 1);

    // Marked again: the request still goes, but the count held the mail no more.
    events->seen.clear();
    box->MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail>(reports[0].Get()), true, outcome->Finished(),
                    outcome->Failed());
    EXPECT_EQ(commands->Last()->kind, "MarkMailAsRead");
    commands->Last()->Reply<MarkMailAsReadReply>(ferrox::New<Vornon::MarkMailAsReadResponse>());
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Reports), 1);
    // The second mark leaves the count alone but still raises the status event and still finishes
    // the call, so a caller waiting on it is not left hanging.
    EXPECT_EQ(events->Text(), "status:a");
    EXPECT_EQ(outcome->finished, 2);

    // The whole category: the marking, then a status fetch whose reply finishes the call.
    events->seen.clear();
    auto all = ferrox::New<Outcome>();
    box->MarkAllAsRead(MailCategory::Reports, all->Finished(), all->Failed());
    auto mark = commands->Last();
    ASSERT_EQ(mark->kind, "MarkMailMessagesAsRead");
    auto& request = mark->Request<Vornon::MarkMailMessagesAsReadRequest>();
    EXPECT_EQ(U(request.recipientPlayerId), "me");
    // Marking a whole category sends a tag of its own, not the plain "Reports" that the page and
    // status fetches use.
    EXPECT_EQ(Tags(*request.tags), "Reports_CanMarkManually");
    mark->Reply<MarkMailMessagesAsReadReply>(ferrox::New<Vornon::MarkMailMessagesAsReadResponse>());
    // The event is raised for every held mail of the category, so a is reported again although it
    // was already read.
    EXPECT_EQ(events->Text(), "status:a,status:b");
    // The reply to the mark does not finish the call; a caller told at this point would still see
    // the old counts.
    EXPECT_EQ(all->finished, 0);
    auto status = commands->Last();
    ASSERT_EQ(status->kind, "GetInboxStatus");
    // In ScriptedCommand the queue is filled by Assign, so a value here shows that the command was
    // put on a queue and not just returned.
    EXPECT_TRUE(status->queue) << "the status fetch is enqueued";
    status->Reply<InboxStatusReply>(Status(2, 0));
    EXPECT_EQ(all->finished, 1);
    EXPECT_EQ(box->GetInboxUnread(), 0);

    // Nothing unread: finished at once, nothing sent.
    const std::size_t made = commands->made.size();
    auto none = ferrox::New<Outcome>();
    // The last status left the unread count at 0, and that local count decides that no command is
    // needed.
    box->MarkAllAsRead(MailCategory::Reports, none->Finished(), none->Failed());
    EXPECT_EQ(none->finished, 1);
    EXPECT_EQ(commands->made.size(), made);
}

TEST_F(MailboxTest, DeletingLowersTheCountsAndDeleteAllReadKeepsUnreadMail) {
    auto box = MakeMailbox();
    auto page = AsCommand(box->FetchHead(MailCategory::Notifications, nullptr, nullptr));
    // Minutes 4 down to 1 make the held order u1, r1, u2, r2, which lets the deletes below take
    // list[0] and know which mail it is.
    page->Reply<GetMailReply>(
        Page(4, 1,
             {Message("u1", NotificationBody(4)), Message("r1", NotificationBody(3), "", true),
              Message("u2", NotificationBody(2)), Message("r2", NotificationBody(1), "", true)}));
    AsCommand(box->FetchInboxStatus(MailCategory::Notifications, nullptr, nullptr))
        ->Reply<InboxStatusReply>(Status(4, 2));
    auto& list = *box->GetInboxByCategory(MailCategory::Notifications);

    // An unread mail lowers both counts.
    box->Delete(list[0], nullptr, nullptr);
    EXPECT_EQ(U(commands->Last()->Request<Vornon::DeleteMailRequest>().id), "u1");
    commands->Last()->Reply<DeleteMailReply>(ferrox::New<Vornon::DeleteMailResponse>());
    EXPECT_EQ(Ids(list), "r1,u2,r2");
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Notifications), 1);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Notifications), 3);

    // A read mail only the reported count.
    box->Delete(list[0], nullptr, nullptr);
    commands->Last()->Reply<DeleteMailReply>(ferrox::New<Vornon::DeleteMailResponse>());
    EXPECT_EQ(Ids(list), "u2,r2");
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Notifications), 1);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Notifications), 2);

    // Every read mail of the category.
    auto outcome = ferrox::New<Outcome>();
    box->DeleteAllRead(MailCategory::Notifications, outcome->Finished(), outcome->Failed());
    auto& request = commands->Last()->Request<Vornon::DeleteReadMailMessagesRequest>();
    EXPECT_EQ(U(request.recipientPlayerId), "me");
    EXPECT_EQ(Tags(*request.tags), "Notifications");
    commands->Last()->Reply<DeleteReadMailMessagesReply>(
        ferrox::New<Vornon::DeleteReadMailMessagesResponse>());
    // Only r2 is still read at this point, so the reported count falls by one, from 2 to 1, and u2
    // stays.
    EXPECT_EQ(Ids(list), "u2");
    // The combined inbox must lose the mails too, not just the category's list.
    EXPECT_EQ(Ids(*box->GetInbox()), "u2");
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Notifications), 1);
    EXPECT_EQ(outcome->finished, 1);
}

TEST_F(MailboxTest, AFailedCommandCallsTheFailureOnceAndChangesNothing) {
    auto box = MakeMailbox();
    auto page = AsCommand(box->FetchHead(MailCategory::Reports, nullptr, nullptr));
    page->Reply<GetMailReply>(Page(1, 1, {Message("a", ReportBody(2))}));
    auto& reports = *box->GetInboxByCategory(MailCategory::Reports);
    auto outcome = ferrox::New<Outcome>();
    box->Delete(reports[0], outcome->Finished(), outcome->Failed());
    auto command = commands->Last();
    command->Fail();
    // ScriptedCommand::Fail calls its handler on every use, so the single failure counted below
    // has to come from the mailbox ignoring the second one.
    command->Fail();
    EXPECT_EQ(outcome->failed, 1);
    EXPECT_EQ(outcome->finished, 0);
    EXPECT_EQ(Ids(reports), "a");
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 1);

    // A manual mark of a mail that cannot be marked by hand does nothing at all.
    const std::size_t made = commands->made.size();
    box->HandleVornOnMailMessageNotification(
        Push(Message("gift", R"({"@type":"LeaderboardMail","timestamp":"2026-03-01 12:00:00"})")));
    // Unlike a pushed private mail, this one sends no read mark of its own, so any later growth
    // would have to come from MarkAsRead.
    ASSERT_EQ(commands->made.size(), made);
    auto gift = box->GetInboxByCategory(MailCategory::Notifications)->get_Item(0);
    box->MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail>(gift.Get()), true, outcome->Finished(),
                    outcome->Failed());
    EXPECT_EQ(commands->made.size(), made);
    // The call ends without a finish or a command, so a caller cannot count on a callback for such
    // a mail.
    EXPECT_EQ(outcome->finished, 0);
}

TEST_F(MailboxTest, PrivateMailIsFetchedPageByPageThenHandedOverAndMarkedRead) {
    auto box = MakeMailbox();
    auto outcome = ferrox::New<Outcome>();
    auto fetch = box->FetchPrivateMail(outcome->Fetched());
    // The returned operation is itself a queue, and the page commands checked below belong to it
    // and not to the main queue.
    auto* fetchQueue = dynamic_cast<ClientKit::Operations::OperationsQueue*>(fetch.Get());
    ASSERT_TRUE(fetchQueue);
    EXPECT_EQ(U(fetchQueue->id()), "GetPrivateMail");
    for (int pageIndex = 0; pageIndex < 3; ++pageIndex) {
        // Each reply sends the next page request before it returns, so Last is already the new
        // page here without any step of the timer.
        auto page = commands->Last();
        ASSERT_EQ(page->kind, "GetMail");
        EXPECT_EQ(page->queue.Get(), fetch.Get());
        auto& request = page->Request<GetMailRequest>();
        EXPECT_EQ(request.page, pageIndex);
        EXPECT_TRUE(request.unreadMessagesOnly);
        EXPECT_EQ(Tags(*request.tags), "Private");
        // Checked before every reply, the third included: the list is handed over once the last
        // page has been answered and not page by page.
        EXPECT_EQ(outcome->finished, 0);
        const std::string id = "p" + std::to_string(pageIndex);
        page->Reply<GetMailReply>(
            Page(3, 3, {Message(id, PrivateBody("p7", id, 10 - pageIndex), "p7")}));
    }
    EXPECT_EQ(outcome->finished, 1);
    ASSERT_TRUE(outcome->fetched);
    // The caller gets the mailbox's own list, not a copy, so later changes to the category show in
    // it.
    EXPECT_EQ(outcome->fetched.Get(), box->GetInboxByCategory(MailCategory::Private).Get());
    EXPECT_EQ(Ids(*outcome->fetched), "p0,p1,p2");
    // The read marks follow the last page. They are still unanswered when the mails are checked as
    // read below.
    EXPECT_EQ(commands->Kinds(),
              "GetMail,GetMail,GetMail,MarkMailAsRead,MarkMailAsRead,MarkMailAsRead");
    for (const auto& mail : *outcome->fetched)
        EXPECT_TRUE(mail->isRead);
    // The unread private mail was never counted up, so marking it leaves the count at zero.
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Private), 0);
}

// The local counts follow the mail marked and deleted, but never below zero: a count taken
// before newer mail arrived (or none at all) would otherwise go negative and cancel a later
// unread mail in the badge.
TEST_F(MailboxTest, LocalCountsNeverGoBelowZero) {
    // Both cases expect 0 and 0, since the mailbox's counts are already zero when the act runs on
    // a mail it does hold.
    struct Case {
        const char* name;
        std::function<void(Mailbox&, const ferrox::Ref<GameMail>&)> act;
        std::int32_t unread, reported;
    };
    // Each act sends its command and answers it.
    const Case cases[] = {
        {"marked read",
         [this](Mailbox& box, const ferrox::Ref<GameMail>& mail) {
             box.MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail>(mail.Get()), true, nullptr, nullptr);
             commands->Last()->Reply<MarkMailAsReadReply>(
                 ferrox::New<Vornon::MarkMailAsReadResponse>());
         },
         0, 0},
        {"deleted",
         [this](Mailbox& box, const ferrox::Ref<GameMail>& mail) {
             box.Delete(mail, nullptr, nullptr);
             commands->Last()->Reply<DeleteMailReply>(ferrox::New<Vornon::DeleteMailResponse>());
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = MakeMailbox();
        // A status that knew of no mail, then a page holding one unread report.
        AsCommand(box->FetchInboxStatus(MailCategory::Reports, nullptr, nullptr))
            ->Reply<InboxStatusReply>(Status(0, 0));
        // The page holds one mail but reports a total of 0, so the reported count stays at 0 and
        // lowering it for this mail would give -1.
        AsCommand(box->FetchHead(MailCategory::Reports, nullptr, nullptr))
            ->Reply<GetMailReply>(Page(0, 0, {Message("late", ReportBody(3))}));
        c.act(*box, box->GetInboxByCategory(MailCategory::Reports)->get_Item(0));
        EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Reports), c.unread);
        EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), c.reported);
        // A mail pushed afterwards shows in the badge.
        box->HandleVornOnMailMessageNotification(Push(Message("next", ReportBody(4))));
        // From 0 the push gives 1; from -1 it would give 0 and the new mail would not show.
        EXPECT_EQ(box->GetInboxUnread(), 1);
    }
    // A negative count from the backend is held as zero.
    auto box = MakeMailbox();
    AsCommand(box->FetchInboxStatus(MailCategory::Boss, nullptr, nullptr))
        ->Reply<InboxStatusReply>(Status(-4, -2));
    EXPECT_EQ(box->GetInboxUnreadByCategory(MailCategory::Boss), 0);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Boss), 0);
}

TEST_F(MailboxTest, AFailedPrivatePageEndsTheFetch) {
    auto box = MakeMailbox();
    auto outcome = ferrox::New<Outcome>();
    box->FetchPrivateMail(outcome->Fetched());
    commands->Last()->Reply<GetMailReply>(
        Page(2, 2, {Message("p0", PrivateBody("p7", "a", 5), "p7")}));
    // The reply to page 0 has already sent page 1, so this fails the second page and not the
    // first.
    commands->Last()->Fail();
    EXPECT_EQ(outcome->finished, 0);
    EXPECT_EQ(commands->Kinds(), "GetMail,GetMail");
    // The mail from the first page stays in the list but unread, and no read mark was sent for it,
    // because marking belongs to the end of a complete fetch.
    EXPECT_FALSE(box->GetInboxByCategory(MailCategory::Private)->get_Item(0)->isRead);
}

TEST_F(MailboxTest, OfflineEveryCallFinishesAtOnceAndSendsNothing) {
    auto box = MakeMailbox(true);
    auto outcome = ferrox::New<Outcome>();
    // Offline, FetchHead gives null while the status and private fetches give an EmptyOperation,
    // so a caller that queues or waits on the result has to allow for both.
    EXPECT_FALSE(box->FetchHead(MailCategory::Reports, outcome->Finished(), nullptr));
    auto status = box->FetchInboxStatus(MailCategory::Reports, outcome->Finished(), nullptr);
    EXPECT_TRUE(dynamic_cast<ClientKit::Operations::EmptyOperation*>(status.Get()));
    box->MarkAllAsRead(MailCategory::Reports, outcome->Finished(), nullptr);
    box->DeleteAllRead(MailCategory::Reports, outcome->Finished(), nullptr);
    auto fetch = box->FetchPrivateMail(outcome->Fetched());
    EXPECT_TRUE(dynamic_cast<ClientKit::Operations::EmptyOperation*>(fetch.Get()));
    // Four Finished calls and one Fetched call, all made before the calls returned, since nothing
    // here steps the timer or answers a command.
    EXPECT_EQ(outcome->finished, 5);
    EXPECT_TRUE(commands->made.empty());
}

} // namespace

// Events and Outcome are registered here beside the command classes they run with; a further
// FERROX_CLASS type added to these tests belongs in this list too.
void RegisterMailboxTestCaseClasses(ferrox::Image& image) {
    Play::Commands::RegisterBackendCommandClasses(image);
    RegisterFactoryMailCommandsClasses(image);
    ferrox::RegisterClass<Events>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    ferrox::RegisterClass<Outcome>(image, "Vorn.Tarnwick.Game.Operators.Tests");
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
