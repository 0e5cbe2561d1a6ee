// The notification digest: pending order, invalidation from the newest down to the second
// entry, reading, reset; the purchase notification's id; the records' empty start.
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Reference/EntityRef.h"
#include "TestNotification.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Notifications::Tests {
namespace TARNWICK_TEST_UNIT {

// Each test gets a fresh digest with one subscriber. That subscriber and TestNotification::Close
// both push to g_Log in the order they run, so a test can check the sequence of events as well as
// the final list.
class DigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is a global shared by the tests, so entries left by an earlier test would break
        // the exact comparisons.
        g_Log.clear();
        digest = NotificationDigest::New();
        digest->add_OnPendingChanged(
            PendingChangedHandler::Static([] { g_Log.push_back("changed"); }));
    }
    // The cast to TestNotification is unchecked, so it relies on the tests appending nothing else
    // to the digest.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        auto list = digest->GetDigest();
        for (std::int32_t i = 0; i < list->Count(); ++i)
            names.push_back(static_cast<TestNotification*>((*list)[i].Get())->name->ToUtf8());
        return names;
    }
    ferrox::Ref<NotificationDigest> digest;
};

TEST_F(DigestTest, TheFirstAppendedIsPending) {
    EXPECT_EQ(digest->GetPending(), nullptr);
    auto a = TestNotification::Make("A");
    digest->Append(a);
    EXPECT_EQ(digest->GetPending(), a);
    EXPECT_EQ(g_Log, std::vector<std::string>{"changed"});
}

TEST_F(DigestTest, ANewNotificationRemovesObsoleteOnesButNeverThePendingOne) {
    digest->Append(TestNotification::Make("A"));
    digest->Append(TestNotification::Make("B"));
    digest->Append(TestNotification::Make("C"));
    g_Log.clear();
    // D answers Invalidate with false, while A, B and C were made with true. C goes first, then B,
    // each closed before its change event; the last "changed" belongs to D's own append.
    digest->Append(TestNotification::Make("D", false));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(g_Log,
              (std::vector<std::string>{"close C", "changed", "close B", "changed", "changed"}));
}

TEST_F(DigestTest, ReadingRemovesClosesAndNotifiesEvenWhenAbsent) {
    auto a = TestNotification::Make("A");
    digest->Append(a);
    g_Log.clear();
    // X was not appended, yet it is closed and the event is raised. A stays untouched, as no
    // "close A" is logged.
    digest->MarkAsRead(TestNotification::Make("X"));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"close X", "changed"}));
    digest->MarkAsRead(a);
    EXPECT_EQ(digest->GetPending(), nullptr);
    // Drops what reading A logged, so the single "changed" expected below is the one from
    // appending B.
    g_Log.clear();
    digest->Append(TestNotification::Make("B"));
    digest->Reset();
    EXPECT_EQ(digest->GetDigest()->Count(), 0);
    EXPECT_EQ(g_Log, std::vector<std::string>{"changed"}); // Reset raised nothing
}

TEST(IAPDeliveryNotificationTest, TheIdNamesThePurchase) {
    auto entity = ferrox::New<PackRef>();
    entity->id = ferrox::NewString("pack_1");
    auto notification = ferrox::New<IAPDeliveryNotification>();
    notification->iapDelivered = entity;
    EXPECT_EQ(notification->GetId()->ToUtf8(), "IAP_delivered[pack_1]");
}

// No field is assigned after ferrox::New, so the test pins the values that a new record starts
// with.
TEST(RecordsTest, FieldsStartEmpty) {
    auto entry = ferrox::New<Leaderboards::PlayerLeaderboardEntry>();
    EXPECT_EQ(entry->score, 0);
    EXPECT_EQ(entry->rank, 0);
    EXPECT_EQ(entry->playerId, nullptr);
    auto mail = ferrox::New<Mail::Mail>();
    EXPECT_FALSE(mail->isRead);
    EXPECT_EQ(mail->attachments, nullptr);
    auto configuration = ferrox::New<Common::ClientLocalConfiguration>();
    EXPECT_FALSE(configuration->useOfflineSimulation);
    EXPECT_EQ(configuration->serverSlot, nullptr);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Notifications::Tests
