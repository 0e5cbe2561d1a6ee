// The backend's pushes of the chat, group and mail services, routed to the game's callbacks:
// one multicast list per notification class, filled and emptied by the add and remove methods,
// and a handler subscribed with the backend client for the seven classes (the custom game
// server's pushes are routed by the facade itself).
#pragma once

#include "Vornon/Client/VornonClient.h"
#include "ferrox/runtime/Declare.h"

#include <array>
#include <cstddef>

namespace Vorn::Vornon {

#define VORN_NOTIFICATION_KINDS(X)                                                                 \
    X(ReceivePrivateMessage, ReceivePrivateMessageNotification)                                    \
    X(ReceiveRoomMessage, ReceiveRoomMessageNotification)                                          \
    X(GroupAttributesModified, GroupAttributesModifiedNotification)                                \
    X(GroupInvite, GroupInviteNotification)                                                        \
    X(GroupMembershipModified, GroupMembershipModifiedNotification)                                \
    X(GroupStateModified, GroupStateModifiedNotification)                                          \
    X(MailMessage, MailMessageNotification)

class VornonNotifications final : public System::Object {
    FERROX_CLASS(VornonNotifications, System::Object)
public:
#define VORN_NOTIFICATION_KIND(Kind_, Class_) Kind_,
    enum class Kind : std::int32_t { VORN_NOTIFICATION_KINDS(VORN_NOTIFICATION_KIND) Count };
#undef VORN_NOTIFICATION_KIND

    VornonNotifications() = default;

    // Appends the callback to the kind's list (null adds nothing).
    void Add(Kind kind, ferrox::Ref<OnMessageDelegate> callback);
    // Removes the callback's last occurrence; a callback not in the list changes nothing.
    void Remove(Kind kind, ferrox::Ref<OnMessageDelegate> callback);

#define VORN_NOTIFICATION_METHODS(Kind_, Class_)                                                   \
    void Add##Kind_##Callback(ferrox::Ref<OnMessageDelegate> callback) {                           \
        Add(Kind::Kind_, std::move(callback));                                                     \
    }                                                                                              \
    void Remove##Kind_##Callback(ferrox::Ref<OnMessageDelegate> callback) {                        \
        Remove(Kind::Kind_, std::move(callback));                                                  \
    }
    VORN_NOTIFICATION_KINDS(VORN_NOTIFICATION_METHODS)
#undef VORN_NOTIFICATION_METHODS

    // Subscribes OnNotification with the client for the seven classes; Unsubscribe undoes it.
    void Subscribe(VornonClient& client);
    void Unsubscribe(VornonClient& client);
    // Lets go of the handler the client was given: it refers to this object, and without this
    // the two would keep each other alive once the client and the facade let them go.
    void DropHandler() {
        m_Handler = nullptr;
    }

    // Logs the notification and calls each callback of its kind in order. A callback that
    // fails is reported through the client's exception log and the callbacks after it still
    // run. Other classes are only logged.
    void OnNotification(ferrox::ObjectRef notification);

private:
    std::array<ferrox::Ref<OnMessageDelegate>, static_cast<std::size_t>(Kind::Count)> m_Lists;
    ferrox::Ref<OnMessageDelegate> m_Handler;
};

void RegisterApiClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
