// An inbox in memory for the mail screens' tests and pictures: mails newest first, unread counts
// per category, and every request kept for the test to answer.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "EngineApiTest.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {

namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;

// A page fetch the test stops: it runs until it is terminated, and its termination ends only when
// the test finishes it.
class HeldOperation final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(HeldOperation, System::Object)
public:
    using Status_ = ClientKit::Operations::OperationStatus;
    HeldOperation() = default;
    // Changes only in FinishTermination unless a test sets it, so a terminated operation still
    // reports Executing until then.
    Status_ status = Status_::Executing;
    // Counts calls of Terminate, so a test can tell one stop from a repeated one.
    std::int32_t terminations = 0;
    // The handler of the latest Terminate. A second call before FinishTermination replaces the
    // first handler, which is then not invoked.
    ferrox::Ref<ClientKit::Operations::TerminatedHandler> pending;

    // Subscribers are dropped, so a status change is not announced: it shows only through Status()
    // or the handler given to Terminate.
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {
    }
    void Execute() override {}
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override {
        ++terminations;
        pending = std::move(onTerminated);
    }
    // The status is set first, so a handler that asks for Status() sees Finalized. The handler is
    // moved out of pending before it runs, so a Terminate called from inside it can store a new
    // one. With no handler pending, only the status changes.
    void FinishTermination() {
        status = Status_::Finalized;
        if (ferrox::Ref<ClientKit::Operations::TerminatedHandler> done = std::move(pending))
            done->Invoke(ferrox::Ref<System::Object>(this));
    }
    void Assign(ferrox::Ref<System::Object>) override {}
    Status_ Status() override { return status; }
    ferrox::StringRef Name() override { return ferrox::NewString("fetch"); }
    ferrox::StringRef Code() override { return ferrox::NewString("FETCH"); }
    ferrox::Ref<System::Object> Queue() override { return nullptr; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return ferrox::NewString(""); }
};

// One request as the mailbox received it. The name is the kind, a colon and then the category's
// number or the message id, such as "delete:b1". The mailbox invokes neither callback: the test
// picks done or fail to play the answer.
struct MailCall {
    std::string name;
    ferrox::Ref<Ops::MailFinished> done;
    ferrox::Ref<Ops::MailFailed> fail;
};

// The inbox in memory: mails newest first, unread counts per category, and every request kept.
class MemoryMailbox final : public System::Object, public Ops::NullMailboxMembers {
    FERROX_CLASS(MemoryMailbox, System::Object)
public:
    MemoryMailbox() = default;
    // Nothing here sorts the list. It keeps the order of adding, so a test that needs newest first
    // has to add its mails in that order.
    ferrox::Ref<Ops::MailList> inbox = Ops::MailList::New();
    // Set by the test alone: adding, reading or deleting a mail leaves these counts as they are.
    std::map<Mailing::MailCategory, std::int32_t> unread;
    std::vector<MailCall> calls;
    // Null while nobody is subscribed, so it has to be checked before it is invoked.
    ferrox::Ref<Ops::MailChangedHandler> changed;
    // Only kept here. No method of this class invokes it, so a test that wants a status change
    // raises it itself.
    ferrox::Ref<Ops::MailStatusHandler> status;
    // What a page fetch gives back (none: the request is answered through its callbacks only).
    ferrox::Ref<System::Object> fetchOperation;

    void add_OnMailChanged(ferrox::Ref<Ops::MailChangedHandler> h) override {
        // Combine hands back the joined handler, so the result must be stored or the subscription
        // is lost. Remove works the same way.
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnMailChanged(ferrox::Ref<Ops::MailChangedHandler> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    void add_OnMailStatusChanged(ferrox::Ref<Ops::MailStatusHandler> h) override {
        status = ferrox::corlib::Combine(status, h);
    }
    void remove_OnMailStatusChanged(ferrox::Ref<Ops::MailStatusHandler> h) override {
        status = ferrox::corlib::Remove(status, h);
    }
    // Hands out the list itself, not a copy: what a caller changes in it changes the inbox.
    ferrox::Ref<Ops::MailList> GetInbox() override { return inbox; }
    // Builds a new list on each call, in inbox order. The list is separate from the inbox, but the
    // mails in it are the same objects.
    ferrox::Ref<Ops::MailList> GetInboxByCategory(Category category) override {
        auto list = Ops::MailList::New();
        for (std::int32_t i = 0; i < inbox->Count(); ++i)
            if ((*inbox)[i]->GetCategory() == category)
                list->Add((*inbox)[i]);
        return list;
    }
    // Adds up three named categories, so a count stored under another one is left out. With 2 for
    // Reports and 1 for Boss the result is 3, as a category without an entry is created with 0.
    std::int32_t GetInboxUnread() override {
        return unread[Category::Reports] + unread[Category::Notifications] + unread[Category::Boss];
    }
    std::int32_t GetInboxUnreadByCategory(Category category) override { return unread[category]; }
    ferrox::Ref<System::Object> FetchInboxNext(Category category,
                                               ferrox::Ref<Ops::MailFinished> done,
                                               ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"fetch:" + std::to_string(static_cast<int>(category)), done, fail});
        // The same object goes to each fetch until the test replaces it, so a test with two
        // fetches running swaps it in between.
        return fetchOperation;
    }
    // Only records: the mail's read flag and the unread counts stay as they were. An automatic
    // mark gets a suffix, so manual = false for message b1 is kept as "read:b1 auto".
    void MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail> mail, bool manual,
                    ferrox::Ref<Ops::MailFinished> done,
                    ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"read:" + Text(mail->messageId) + (manual ? "" : " auto"), done, fail});
    }
    void MarkAllAsRead(Category category, ferrox::Ref<Ops::MailFinished> done,
                       ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"readAll:" + std::to_string(static_cast<int>(category)), done, fail});
    }
    // The mail stays in the inbox. A test that wants it gone after the answer removes it itself.
    void Delete(GameMailRef mail, ferrox::Ref<Ops::MailFinished> done,
                ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"delete:" + Text(mail->messageId), done, fail});
    }
    void DeleteAllRead(Category category, ferrox::Ref<Ops::MailFinished> done,
                       ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"deleteRead:" + std::to_string(static_cast<int>(category)), done, fail});
    }
    // The mail is in the list before the handlers run, so a handler that reads the inbox already
    // finds it.
    void Add(GameMailRef mail) {
        inbox->Add(mail);
        if (changed)
            changed->Invoke();
    }
    // Joins the requests in the order they came, for example "read:b1 auto,delete:b1". No requests
    // give an empty string.
    std::string Names() const {
        std::string out;
        for (const MailCall& call : calls)
            out += (out.empty() ? "" : ",") + call.name;
        return out;
    }
};

void RegisterMemoryMailbox(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
