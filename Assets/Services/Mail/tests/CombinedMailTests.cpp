// The combined inbox list over the real mail classes: private chat mails left out, PvP reports
// grouped by attacker in first-appearance order, every other mail alone (also a repeated
// message id, or one equal to an attacker's name), unread entries counted by their first mail,
// and the list following the mailbox's change events.
#include "Services/Mail/CombinedMail.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

using Game::Model::Mailing::GameMail;
using Game::Operators::MailChangedHandler;
using Game::Operators::MailList;
using Game::Operators::MailStatusHandler;

// The inbox as a list, and the handlers the combined list adds.
class InboxDouble final : public System::Object, public Game::Operators::NullMailboxMembers {
    FERROX_CLASS(InboxDouble, System::Object)
public:
    InboxDouble() = default;
    ferrox::Ref<MailList> inbox;
    // Handlers are kept in order of subscription, so a test can raise an event by invoking them
    // directly.
    std::vector<ferrox::Ref<MailChangedHandler>> changed;
    std::vector<ferrox::Ref<MailStatusHandler>> status;
    void add_OnMailChanged(ferrox::Ref<MailChangedHandler> value) override {
        changed.push_back(value);
    }
    void add_OnMailStatusChanged(ferrox::Ref<MailStatusHandler> value) override {
        status.push_back(value);
    }
    // Hands out whatever list is set at the time of the call, so a list swapped in later is seen
    // by the next rebuild.
    ferrox::Ref<MailList> GetInbox() override { return inbox; }
};

FERROX_DESCRIBE(InboxDouble) {
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IMailbox>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// The mail classes and the double are registered as well as the combined list's own classes,
// because the fixture creates objects of all of them.
void RegisterCombinedMailTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Vorn::Tarnwick::Services::RegisterCombinedMailClasses(image);
    ferrox::RegisterClass<Vorn::Tarnwick::Services::Tests::InboxDouble>(image, "Services.Tests");
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

using namespace Game::Model::Mailing;
using Game::Model::Rules::Tests::S;
using Game::Model::Rules::Tests::U;

// Each test gets its own mailbox double and a CombinedMail subscribed to it. Inbox writes the
// mails and Entries reads the grouped result back as text.
class CombinedMailTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The double must exist before CombinedMail::New, which throws without a mailbox and adds
        // its handlers at once.
        box = ferrox::New<InboxDouble>();
        box->inbox = MailList::New();
        combined = CombinedMail::New(ferrox::ObjectRef(box.Get()));
    }
    // The mail kinds by a short text: "pvp:<attacker>:<id>", "note:<id>", "private:<id>", each
    // with a trailing "*" when read.
    void Inbox(const std::vector<std::string>& mails) {
        // Replaces the list without raising an event, so the combined count keeps its old value
        // until something triggers a rebuild.
        box->inbox = MailList::New();
        for (std::string text : mails) {
            // The star is cut off before the text is split, so it never becomes part of the id:
            // "pvp:A:a1*" gives a read report from A with the id "a1".
            const bool read = !text.empty() && text.back() == '*';
            if (read)
                text.pop_back();
            const auto colon = text.find(':');
            const std::string kind = text.substr(0, colon);
            std::string rest = text.substr(colon + 1);
            ferrox::Ref<GameMail> mail;
            if (kind == "pvp") {
                auto report = ferrox::New<PvPReportMail>();
                // For a report the rest still holds two parts: "A:a1" splits into the attacker "A"
                // and the id "a1".
                const auto second = rest.find(':');
                report->attackerName = S(rest.substr(0, second).c_str());
                rest = rest.substr(second + 1);
                mail = report;
            } else if (kind == "note") {
                mail = ferrox::New<NotificationMail>();
            } else {
                // Any kind other than "pvp" and "note" becomes a private mail and is therefore
                // left out of the combined list.
                mail = ferrox::New<PrivateChatMail>();
            }
            mail->messageId = S(rest.c_str());
            mail->isRead = read;
            box->inbox->Add(mail);
        }
    }
    // The entries as "id,id,..." per entry.
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        // This call rebuilds the list, so it also refreshes the unread count that a test reads
        // afterwards.
        ferrox::Ref<CombinedMailList> list = combined->GetCombinedList();
        for (std::int32_t i = 0; i < list->get_Count(); ++i) {
            std::string entry;
            MailList& mails = *(*list)[i]->mail;
            for (std::int32_t m = 0; m < mails.get_Count(); ++m)
                entry += (m ? "," : "") + U(mails[m]->messageId);
            // Checks for every entry that its id is that of its first mail; a mismatch is recorded
            // and the remaining entries are still collected.
            EXPECT_EQ(U((*list)[i]->getMessageId()), U(mails[0]->messageId));
            out.push_back(entry);
        }
        return out;
    }
    ferrox::Ref<InboxDouble> box;
    ferrox::Ref<CombinedMail> combined;
};

using Strings = std::vector<std::string>;

TEST_F(CombinedMailTest, EntriesAndUnreadCountsAsATable) {
    struct Case {
        const char* what;
        Strings inbox;
        Strings entries;
        int unread;
    };
    // The second row shows order and count together: a1 comes first, so a2 and a3 join it ahead of
    // n1, and six unread mails make four unread entries.
    const Case cases[] = {
        {"empty inbox", {}, {}, 0},
        {"three reports from A, one from B, two notes",
         {"pvp:A:a1", "note:n1", "pvp:B:b1", "pvp:A:a2", "note:n2", "pvp:A:a3"},
         {"a1,a2,a3", "n1", "b1", "n2"},
         4},
        {"private mails never appear nor count",
         {"private:p1", "note:n1*", "private:p2"},
         {"n1"},
         0},
        {"a group whose first report is read counts as read",
         {"pvp:A:a1*", "pvp:A:a2", "note:n1"},
         {"a1,a2", "n1"},
         1},
        {"a group whose first report is unread counts once",
         {"pvp:A:a1", "pvp:A:a2", "pvp:A:a3*"},
         {"a1,a2,a3"},
         1},
        {"a repeated message id stands alone twice", {"note:m1", "note:m1*"}, {"m1", "m1"}, 1},
        {"a message id equal to an attacker's name does not join the group",
         {"pvp:A:a1", "note:A", "pvp:A:a2"},
         {"a1,a2", "A"},
         2},
    };
    // All rows run on the same CombinedMail, so a group or count left over from an earlier row
    // would show up as a failure in a later one.
    for (const Case& c : cases) {
        Inbox(c.inbox);
        // Entries has to run before the count is read, since no mailbox event is raised here.
        EXPECT_EQ(Entries(), c.entries) << c.what;
        EXPECT_EQ(combined->GetNumOfCombinedMailItems(), c.unread) << c.what;
    }
}

TEST_F(CombinedMailTest, CountsFollowTheMailboxEventsAndStartAtZero) {
    Inbox({"note:n1", "note:n2"});
    // Two unread notes are already in the inbox, but nothing has triggered a computation yet.
    EXPECT_EQ(combined->GetNumOfCombinedMailItems(), 0);
    // These stop the test on a wrong number of handlers, because index 0 is used below.
    ASSERT_EQ(box->changed.size(), 1u);
    ASSERT_EQ(box->status.size(), 1u);
    box->changed[0]->Invoke();
    EXPECT_EQ(combined->GetNumOfCombinedMailItems(), 2);
    (*box->inbox)[0]->isRead = true;
    // The first note was marked read in place, so the rebuild finds only n2 unread and the count
    // drops from 2 to 1.
    box->status[0]->Invoke((*box->inbox)[0]);
    EXPECT_EQ(combined->GetNumOfCombinedMailItems(), 1);
    box->inbox = nullptr; // a mailbox with nothing fetched
    box->changed[0]->Invoke();
    // A null inbox is treated as one with no mails: the old count is cleared and the list is
    // empty, not null.
    EXPECT_EQ(combined->GetNumOfCombinedMailItems(), 0);
    EXPECT_EQ(combined->GetCombinedList()->get_Count(), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
