// Vorn.ClientKit.Notifications: the client's list of in-game notifications waiting for the player,
// oldest first (the oldest is the pending one). A new notification can make older ones obsolete,
// and reading a notification removes it. Notifications are objects implementing INotification.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Reference {
class EntityRef;
}

namespace Vorn::ClientKit::Notifications {

class INotification {
    FERROX_INTERFACE(INotification)
public:
    virtual ~INotification() = default;
    virtual ferrox::StringRef GetId() = 0;
};

class IInvalidatingNotification {
    FERROX_INTERFACE(IInvalidatingNotification)
public:
    virtual ~IInvalidatingNotification() = default;
    // Asked on a new notification about an older one (an IInvalidatingNotification object):
    // false means the older one is obsolete.
    virtual bool Invalidate(ferrox::Ref<System::Object> oldNotification) = 0;
};

class ICloseableNotification {
    FERROX_INTERFACE(ICloseableNotification)
public:
    virtual ~ICloseableNotification() = default;
    // Called when the notification is read; returns a client operation.
    virtual ferrox::Ref<System::Object> Close() = 0;
};

using PendingChangedHandler = System::Action<>;
using NotificationList = Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>;

class INotificationDigest {
    FERROX_INTERFACE(INotificationDigest)
public:
    virtual ~INotificationDigest() = default;
    virtual void add_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) = 0;
    virtual void remove_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) = 0;
    virtual ferrox::Ref<NotificationList> GetDigest() = 0;
    virtual ferrox::Ref<System::Object> GetPending() = 0;
    virtual void Append(ferrox::Ref<System::Object> notification) = 0;
    virtual void MarkAsRead(ferrox::Ref<System::Object> notification) = 0;
    virtual void Reset() = 0;
};

#define VORN_NOTIFICATIONDIGEST_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::ClientKit::Notifications::NotificationList>, _notifications,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Notifications::PendingChangedHandler>, OnPendingChanged,      \
      ferrox::kFieldPublic)

class NotificationDigest final : public System::Object, public INotificationDigest {
    FERROX_CLASS(NotificationDigest, System::Object)
public:
    VORN_NOTIFICATIONDIGEST_FIELDS(FERROX_DECLARE_FIELD)
    NotificationDigest() = default;
    void Ctor();
    static ferrox::Ref<NotificationDigest> New();

    void add_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) override;
    void remove_OnPendingChanged(ferrox::Ref<PendingChangedHandler> value) override;
    // The list itself, oldest first.
    ferrox::Ref<NotificationList> GetDigest() override { return _notifications; }
    // The oldest notification, or none.
    ferrox::Ref<System::Object> GetPending() override;
    // Invalidates older notifications (never the pending one), appends, raises OnPendingChanged.
    void Append(ferrox::Ref<System::Object> notification) override;
    // Removes the first occurrence (nothing when absent), closes a closeable notification and
    // raises OnPendingChanged.
    void MarkAsRead(ferrox::Ref<System::Object> notification) override;
    // A new empty list; OnPendingChanged is not raised.
    void Reset() override;
};

#define VORN_IAPDELIVERYNOTIFICATION_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::ClientKit::Reference::EntityRef>, iapDelivered, ferrox::kFieldPublic)

// A delivered purchase. The entity is the purchase's reference record (an IAPRef of the game
// model).
class IAPDeliveryNotification final : public System::Object, public INotification {
    FERROX_CLASS(IAPDeliveryNotification, System::Object)
public:
    VORN_IAPDELIVERYNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    IAPDeliveryNotification() = default;
    // "IAP_delivered[" + the entity's id + "]".
    ferrox::StringRef GetId() override;
};

} // namespace Vorn::ClientKit::Notifications
