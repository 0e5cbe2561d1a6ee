// An inbox in memory for the mail screens' tests and pictures: mails newest first, unread counts
// per category, and every request kept for the test to answer.
#pragma once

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
    ferrox::Ref<Ops::MailList> inbox = Ops::MailList::New();
    std::map<Mailing::MailCategory, std::int32_t> unread;
    std::vector<MailCall> calls;
    ferrox::Ref<Ops::MailChangedHandler> changed;
    ferrox::Ref<Ops::MailStatusHandler> status;

    void add_OnMailChanged(ferrox::Ref<Ops::MailChangedHandler> h) override {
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
    ferrox::Ref<Ops::MailList> GetInbox() override { return inbox; }
    ferrox::Ref<Ops::MailList> GetInboxByCategory(Category category) override {
        auto list = Ops::MailList::New();
        for (std::int32_t i = 0; i < inbox->Count(); ++i)
            if ((*inbox)[i]->GetCategory() == category)
                list->Add((*inbox)[i]);
        return list;
    }
    std::int32_t GetInboxUnread() override {
        return unread[Category::Reports] + unread[Category::Notifications] + unread[Category::Boss];
    }
    std::int32_t GetInboxUnreadByCategory(Category category) override { return unread[category]; }
    ferrox::Ref<System::Object> FetchInboxNext(Category category,
                                               ferrox::Ref<Ops::MailFinished> done,
                                               ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"fetch:" + std::to_string(static_cast<int>(category)), done, fail});
        return nullptr;
    }
    void MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail> mail, bool manual,
                    ferrox::Ref<Ops::MailFinished> done,
                    ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"read:" + Text(mail->messageId) + (manual ? "" : " auto"), done, fail});
    }
    void MarkAllAsRead(Category category, ferrox::Ref<Ops::MailFinished> done,
                       ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"readAll:" + std::to_string(static_cast<int>(category)), done, fail});
    }
    void Delete(GameMailRef mail, ferrox::Ref<Ops::MailFinished> done,
                ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"delete:" + Text(mail->messageId), done, fail});
    }
    void DeleteAllRead(Category category, ferrox::Ref<Ops::MailFinished> done,
                       ferrox::Ref<Ops::MailFailed> fail) override {
        calls.push_back({"deleteRead:" + std::to_string(static_cast<int>(category)), done, fail});
    }
    void Add(GameMailRef mail) {
        inbox->Add(mail);
        if (changed)
            changed->Invoke();
    }
    std::string Names() const {
        std::string out;
        for (const MailCall& call : calls)
            out += (out.empty() ? "" : ",") + call.name;
        return out;
    }
};

void RegisterMemoryMailbox(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
