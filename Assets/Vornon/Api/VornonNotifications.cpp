/*
 * Keeps one combined delegate per notification kind and passes an arriving notification to the
 * entries of the list whose class matches. A single handler bound to this object is subscribed
 * with the client for each kind's class, and a call to it goes to OnNotification, which logs,
 * picks the list and runs its entries. Add and Remove change only the lists, so they may be called
 * before or after Subscribe.
 */
#include "Vornon/Api/VornonNotifications.h"

#include "Vornon/Messages/Generated/PlayerMessages.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Vornon {

namespace {

// The cases come from the same macro list as the enum, so a kind added there is covered here too.
// Count or an unknown value gives null.
const ferrox::Class* ClassOfKind(VornonNotifications::Kind kind) {
    switch (kind) {
#define VORN_NOTIFICATION_CLASS(Kind_, Class_)                                                     \
    case VornonNotifications::Kind::Kind_:                                                         \
        return ferrox::ClassOf<Class_>();
        VORN_NOTIFICATION_KINDS(VORN_NOTIFICATION_CLASS)
#undef VORN_NOTIFICATION_CLASS
    default:
        return nullptr;
    }
}

void ReportFailure(const ferrox::ScriptException& e) {
    ferrox::StringRef stack = e.Get()->get_StackTrace();
    VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(), stack ? stack->ToUtf8() : "");
}

} // namespace

// Count equals the number of lists, so it and larger values are turned away before the kind
// becomes an index.
void VornonNotifications::Add(Kind kind, ferrox::Ref<OnMessageDelegate> callback) {
    if (!callback || kind >= Kind::Count)
        return;
    auto& list = m_Lists[static_cast<std::size_t>(kind)];
    // The combined delegate is stored back as the list, while a reference taken earlier by
    // OnNotification still holds the old entries.
    list = ferrox::corlib::Combine(list, callback);
}

void VornonNotifications::Remove(Kind kind, ferrox::Ref<OnMessageDelegate> callback) {
    if (!callback || kind >= Kind::Count)
        return;
    auto& list = m_Lists[static_cast<std::size_t>(kind)];
    list = ferrox::corlib::Remove(list, callback);
}

void VornonNotifications::Subscribe(VornonClient& client) {
    // Made once and kept, because Unsubscribe has to hand the client the same delegate that was
    // subscribed.
    if (!m_Handler)
        m_Handler =
            OnMessageDelegate::Bind(ferrox::Ref<VornonNotifications>(this),
                                    [](VornonNotifications* self, ferrox::ObjectRef notification) {
                                        self->OnNotification(std::move(notification));
                                    });
    for (std::size_t i = 0; i < m_Lists.size(); ++i)
        client.SubscribeToMessage(ClassOfKind(static_cast<Kind>(i)), m_Handler);
}

// Needs the handler still in place: once DropHandler has run, this returns without calling the
// client.
void VornonNotifications::Unsubscribe(VornonClient& client) {
    if (!m_Handler)
        return;
    for (std::size_t i = 0; i < m_Lists.size(); ++i)
        client.UnsubscribeFromMessage(ClassOfKind(static_cast<Kind>(i)), m_Handler);
    // The handler holds this object as its target: dropping it breaks the cycle.
    m_Handler = {};
}

void VornonNotifications::OnNotification(ferrox::ObjectRef notification) {
    try {
        if (!notification)
            return;
        // Pushes of chat and mail carry player text: the info line gives class and size only.
        auto* message = static_cast<AbstractVornonMessage*>(notification.Get());
        ferrox::StringRef text = message->ToString();
        const std::string full = text ? text->ToUtf8() : std::string();
        VornonClient::Instance()->LogMessage("[VornonImpl] Received " + message->GetClass()->name +
                                                 " (" + std::to_string(full.size()) +
                                                 " characters of text)",
                                             LogLevel::LOG_LEVEL_INFO);
        VornonClient::Instance()->LogMessage("[VornonImpl] Received " + full,
                                             LogLevel::LOG_LEVEL_DEBUG);
        for (std::size_t i = 0; i < m_Lists.size(); ++i) {
            // Classes are compared exactly, so a subclass of a listed notification matches
            // nothing. An empty list is skipped too.
            if (notification->GetClass() != ClassOfKind(static_cast<Kind>(i)) || !m_Lists[i])
                continue;
            // The list read here is the one invoked: a callback that adds or removes
            // callbacks changes the next notification's list.
            const ferrox::Ref<OnMessageDelegate> list = m_Lists[i];
            // Entries are invoked one at a time, since an exception inside a single combined call
            // would end it before the later entries ran.
            for (const ferrox::Ref<System::Delegate>& entry : list->GetInvocationList()) {
                try {
                    static_cast<OnMessageDelegate*>(entry.Get())->Invoke(notification);
                } catch (const ferrox::ScriptException& e) {
                    ReportFailure(e);
                }
            }
        }
    } catch (const ferrox::ScriptException& e) {
        // Reached by script exceptions raised outside the callbacks, such as from the message's
        // ToString; they are logged and not passed on to the client.
        ReportFailure(e);
    }
}

FERROX_DESCRIBE(VornonNotifications) {
    (void)builder;
}

void RegisterApiClasses(ferrox::Image& image) {
    ferrox::RegisterClass<VornonNotifications>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
