/*
 * Keeps the player's waiting notifications in a list and tells listeners when it changes. Append
 * first lets the new notification retire older ones through MarkAsRead, then adds it at the end,
 * so index 0 stays the oldest and is what GetPending returns. Both methods finish by raising
 * OnPendingChanged, which means one Append can raise it several times. The rest describes and
 * registers the digest, the purchase notification and the client kit's plain records, and binds
 * the digest in the container.
 */
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Reference/EntityRef.h"
#include "Foundation/DI/Container.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Notifications {

FERROX_DESCRIBE(INotification) {}
FERROX_DESCRIBE(IInvalidatingNotification) {}
FERROX_DESCRIBE(ICloseableNotification) {}
FERROX_DESCRIBE(INotificationDigest) {}

FERROX_DESCRIBE(NotificationDigest) {
    builder.AddInterface(ferrox::ClassOf<INotificationDigest>());
    VORN_NOTIFICATIONDIGEST_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&NotificationDigest::Ctor>();
}

// Must run before the other methods, which use _notifications without a null check. The handler
// starts as a delegate that does nothing, so raising the event works with no listener added.
void NotificationDigest::Ctor() {
    _notifications = NotificationList::New();
    OnPendingChanged = PendingChangedHandler::Static([] {});
}

// Pairs creation with Ctor, which fills both fields; the C++ constructor is defaulted and sets
// neither.
ferrox::Ref<NotificationDigest> NotificationDigest::New() {
    ferrox::Ref<NotificationDigest> digest = ferrox::New<NotificationDigest>();
    digest->Ctor();
    return digest;
}

// Combine returns a delegate and does not change its arguments, so the result has to be stored
// back.
void NotificationDigest::add_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) {
    OnPendingChanged = ferrox::corlib::Combine(OnPendingChanged, value);
}
void NotificationDigest::remove_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) {
    OnPendingChanged = ferrox::corlib::Remove(OnPendingChanged, value);
}

ferrox::Ref<System::Object> NotificationDigest::GetPending() {
    return _notifications->Count() > 0 ? (*_notifications)[0] : ferrox::Ref<System::Object>();
}

// Example: with [A, B, C] waiting and a new D that returns false for B and C, C goes first, then
// B, and the list ends as [A, D]. OnPendingChanged is raised three times, the first two before D
// is in the list.
void NotificationDigest::Append(ferrox::Ref<System::Object> notification) {
    if (auto* invalidating = dynamic_cast<IInvalidatingNotification*>(notification.Get())) {
        // Runs from the end so that a removal at i does not shift the entries still to be visited,
        // and stops at 1 so that the pending entry is not asked about.
        for (std::int32_t i = _notifications->Count() - 1; i >= 1; --i) {
            // Close and the OnPendingChanged handlers run inside MarkAsRead and may remove more
            // entries or reset the digest. If the count drops from 4 to 2 during i = 3, then i = 2
            // is skipped and i = 1 is still checked.
            if (i >= _notifications->Count())
                continue; // an earlier removal shortened the list
            ferrox::Ref<System::Object> older = (*_notifications)[i];
            // An older entry without the interface is kept unasked: the type test comes first, so
            // Invalidate only receives objects that implement it.
            if (dynamic_cast<IInvalidatingNotification*>(older.Get()) &&
                !invalidating->Invalidate(older))
                MarkAsRead(older);
        }
    }
    _notifications->Add(std::move(notification));
    if (ferrox::Ref<PendingChangedHandler> handlers = OnPendingChanged)
        handlers->Invoke();
}

// Removal comes before Close and the handlers, so code they run already sees the next pending
// notification. The result of Remove is not used: closing and raising also happen for a
// notification that was not in the list.
void NotificationDigest::MarkAsRead(ferrox::Ref<System::Object> notification) {
    _notifications->Remove(notification);
    if (auto* closeable = dynamic_cast<ICloseableNotification*>(notification.Get()))
        closeable->Close(); // the operation is not followed
    if (ferrox::Ref<PendingChangedHandler> handlers = OnPendingChanged)
        handlers->Invoke();
}

// Swaps the list instead of clearing it, so a list obtained earlier from GetDigest keeps its
// entries and no longer follows the digest. The dropped notifications are not closed.
void NotificationDigest::Reset() {
    _notifications = NotificationList::New();
}

FERROX_DESCRIBE(IAPDeliveryNotification) {
    builder.AddInterface(ferrox::ClassOf<INotification>());
    VORN_IAPDELIVERYNOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
}

// iapDelivered must be set before this is called. An entity with a null id gives
// "IAP_delivered[]".
ferrox::StringRef IAPDeliveryNotification::GetId() {
    const ferrox::StringRef id = iapDelivered->id;
    return ferrox::NewString("IAP_delivered[" + (id ? id->ToUtf8() : std::string()) + "]");
}

void RegisterNotificationsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Notifications";
    ferrox::RegisterInterface<INotification>(image, ns);
    ferrox::RegisterInterface<IInvalidatingNotification>(image, ns);
    ferrox::RegisterInterface<ICloseableNotification>(image, ns);
    ferrox::RegisterInterface<INotificationDigest>(image, ns);
    ferrox::RegisterClass<NotificationDigest>(image, ns);
    ferrox::RegisterClass<IAPDeliveryNotification>(image, ns);
    constexpr const char* leaderboards = "Vorn.ClientKit.Leaderboards";
    ferrox::RegisterClass<Leaderboards::LeaderboardEntry>(image, leaderboards);
    ferrox::RegisterClass<Leaderboards::GroupLeaderboardEntry>(image, leaderboards);
    ferrox::RegisterClass<Leaderboards::PlayerLeaderboardEntry>(image, leaderboards);
    ferrox::RegisterClass<Mail::MailAttachment>(image, "Vorn.ClientKit.Mail");
    ferrox::RegisterClass<Mail::Mail>(image, "Vorn.ClientKit.Mail");
    ferrox::RegisterClass<State::RootState>(image, "Vorn.ClientKit.State");
    ferrox::RegisterClass<Common::ClientLocalConfiguration>(image, "Vorn.ClientKit.Common");
}

// The factory goes through NotificationDigest::New so that Ctor has run. It ignores the container
// because the digest resolves nothing from it.
void RegisterNotificationServices(DI::Container* container) {
    container
        ->Register<INotificationDigest>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<System::Object>(NotificationDigest::New().Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::ClientKit::Notifications

namespace Vorn::ClientKit::Leaderboards {
// Each class records just the fields it adds; score, rank and leaderboard are recorded once, on
// the base.
FERROX_DESCRIBE(LeaderboardEntry){
    VORN_LEADERBOARDENTRY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GroupLeaderboardEntry){
    VORN_GROUPLEADERBOARDENTRY_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PlayerLeaderboardEntry) {
    VORN_PLAYERLEADERBOARDENTRY_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::ClientKit::Leaderboards

namespace Vorn::ClientKit::Mail {
FERROX_DESCRIBE(MailAttachment) {}
FERROX_DESCRIBE(Mail) {
    VORN_MAIL_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::ClientKit::Mail

namespace Vorn::ClientKit::State {
// RootState and MailAttachment have no fields of their own, so their descriptions are empty.
FERROX_DESCRIBE(RootState) {}
} // namespace Vorn::ClientKit::State

namespace Vorn::ClientKit::Common {
FERROX_DESCRIBE(ClientLocalConfiguration) {
    VORN_CLIENTLOCALCONFIGURATION_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::ClientKit::Common
