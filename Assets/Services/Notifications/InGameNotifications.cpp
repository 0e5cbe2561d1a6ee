/*
 * Wraps game notifications in three classes that share their id and invalidation logic through the
 * helpers below. Each wrapper forwards to the notification it holds, which its factory assigns
 * right after construction. The play rules wrapper also carries services: its Close removes the
 * notification from the local play state and then, unless offline emulation is on, queues an order
 * for the backend. Its factory gets those services from the container, while the other two
 * factories need none.
 */
#include "Services/Notifications/InGameNotifications.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Notifications {

namespace {

using ClientKit::Notifications::ICloseableNotification;
using ClientKit::Notifications::IInvalidatingNotification;
using ClientKit::Notifications::INotification;

// A wrapper that holds no notification reports an empty id instead of failing.
ferrox::StringRef IdOf(GameNotification* notification) {
    if (!notification)
        return ferrox::NewString("");
    return notification->GetId();
}

// Compares contents, not references. Two null ids are equal, while a null id and an empty one are
// not.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

// The rule every wrapper follows: only a wrapper of the same class is asked about, through the
// notifications they wrap.
template <class W> bool InvalidateSameKind(W& self, const ferrox::Ref<System::Object>& older) {
    // A null older notification, one of another wrapper class, or an empty wrapper on either side
    // gives true without asking the wrapped notifications.
    auto* same = dynamic_cast<W*>(older.Get());
    if (!same || !self.notification || !same->notification)
        return true;
    return self.notification->Invalidate(ferrox::Ref<System::Object>(same->notification.Get()));
}

// Null fails the cast as well, so a missing service and one of the wrong type raise the same
// exception, for example "PlayRulesNotification: no command factory". The returned reference owns
// nothing; the caller's field keeps the object alive.
template <class T> T& As(System::Object* held, const char* what) {
    auto* typed = dynamic_cast<T*>(held);
    if (!typed)
        ferrox::Throw<System::InvalidCastException>(std::string("PlayRulesNotification: no ") +
                                                    what);
    return *typed;
}

// Keeps the interface list of all wrappers in one place. Their fields differ, so each description
// records its own.
template <class W> void DescribeWrapper(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<INotification>());
    builder.AddInterface(ferrox::ClassOf<IInvalidatingNotification>());
    builder.AddInterface(ferrox::ClassOf<ICloseableNotification>());
}

} // namespace

FERROX_DESCRIBE(AllianceNotification) {
    DescribeWrapper<AllianceNotification>(builder);
    VORN_DIGESTNOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(WarfareNotification) {
    DescribeWrapper<WarfareNotification>(builder);
    VORN_DIGESTNOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(PlayRulesNotification) {
    DescribeWrapper<PlayRulesNotification>(builder);
    VORN_PLAYRULESNOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::StringRef AllianceNotification::GetId() {
    return IdOf(notification.Get());
}
bool AllianceNotification::Invalidate(ferrox::Ref<System::Object> oldNotification) {
    return InvalidateSameKind(*this, oldNotification);
}
ferrox::StringRef WarfareNotification::GetId() {
    return IdOf(notification.Get());
}
bool WarfareNotification::Invalidate(ferrox::Ref<System::Object> oldNotification) {
    return InvalidateSameKind(*this, oldNotification);
}
ferrox::StringRef PlayRulesNotification::GetId() {
    return IdOf(notification.Get());
}
bool PlayRulesNotification::Invalidate(ferrox::Ref<System::Object> oldNotification) {
    return InvalidateSameKind(*this, oldNotification);
}

// The notification itself is not set here; until the factory assigns it, GetId returns an empty
// string.
ferrox::Ref<PlayRulesNotification> PlayRulesNotification::New(
    ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> cmdFactory,
    ferrox::Ref<Game::Model::Rules::PlayRules> sourceRules, bool useOfflineEmulation) {
    auto self = ferrox::New<PlayRulesNotification>();
    self->_dispatcher = std::move(dispatcher);
    self->_cmdFactory = std::move(cmdFactory);
    self->_sourceRules = std::move(sourceRules);
    self->_useOfflineEmulation = useOfflineEmulation;
    return self;
}

ferrox::Ref<System::Object> PlayRulesNotification::Close() {
    // Read once, so that the local removal and the order name the same notification.
    const ferrox::StringRef id = GetId();
    // The local removal comes first and does not wait for the backend.
    if (_sourceRules) {
        // Either the play state or its pending list may be absent; the removal is then skipped,
        // but the order is still sent.
        if (auto state = _sourceRules->GetPlayState(); state && state->pendingNotifications)
            state->pendingNotifications->RemoveAll(
                [&id](const ferrox::Ref<GameNotification>& pending) {
                    // Matching by id removes every pending notification with that id, not just the
                    // wrapped object: closing "a" in a, b, a leaves b. Null entries stay in the
                    // list.
                    return pending && SameText(pending->GetId(), id);
                });
    }
    // Nothing is queued in this mode, so the caller gets an empty reference and must allow for it.
    if (_useOfflineEmulation)
        return {};
    auto order = Game::Model::Orders::CloseNotificationOrder::New();
    order->args->notificationId = id;
    auto factory = As<ClientKit::Common::IFactoryFactory>(_cmdFactory.Get(), "command factory")
                       .Create<ClientKit::Orders::OrderCGSCommandFactory>();
    // Both handlers do nothing: the local removal has already happened, and a failed order does
    // not put the notification back.
    auto command = factory->Invoke(ferrox::Ref<ClientKit::Orders::Order>(order.Get()),
                                   ClientKit::Orders::OrderResponseHandler::Static(
                                       [](ferrox::Ref<ClientKit::Orders::OrderResponse>) {}),
                                   ClientKit::Orders::OrderFailHandler::Static([] {}));
    return As<ClientKit::Operations::IOperationsQueue>(_dispatcher.Get(), "operations queue")
        .Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

ferrox::Ref<PlayRulesNotificationFactory>
MakePlayRulesNotificationFactory(ferrox::Ref<DI::Container> container) {
    // The services are resolved inside the function, so each created wrapper looks them up anew
    // instead of sharing those found at binding time.
    return PlayRulesNotificationFactory::Bind(
        container, [](DI::Container* from, ferrox::Ref<GameNotification> notification) {
            // The flag is resolved by name as well as by type, so the name has to match the
            // container's registration exactly.
            auto wrapper = PlayRulesNotification::New(
                from->Resolve<ClientKit::Operations::IOperationsQueue>(),
                from->Resolve<ClientKit::Common::IFactoryFactory>(),
                from->Resolve<Game::Model::Rules::PlayRules>(),
                from->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
            wrapper->notification = std::move(notification);
            return ferrox::Ref<System::Object>(wrapper.Get());
        });
}

// This wrapper needs only its notification, so the factory is a static function without a
// container.
ferrox::Ref<AllianceNotificationFactory> MakeAllianceNotificationFactory() {
    return AllianceNotificationFactory::Static([](ferrox::Ref<GameNotification> notification) {
        auto wrapper = ferrox::New<AllianceNotification>();
        wrapper->notification = std::move(notification);
        return ferrox::Ref<System::Object>(wrapper.Get());
    });
}

// The separate wrapper class matters although the steps match the alliance factory's:
// InvalidateSameKind compares classes, so a warfare wrapper never asks its notification about an
// alliance one.
ferrox::Ref<WarfareNotificationFactory> MakeWarfareNotificationFactory() {
    return WarfareNotificationFactory::Static([](ferrox::Ref<GameNotification> notification) {
        auto wrapper = ferrox::New<WarfareNotification>();
        wrapper->notification = std::move(notification);
        return ferrox::Ref<System::Object>(wrapper.Get());
    });
}

// A new wrapper class needs its own line here as well as a description above.
void RegisterInGameNotificationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Notifications";
    ferrox::RegisterClass<PlayRulesNotification>(image, ns);
    ferrox::RegisterClass<AllianceNotification>(image, ns);
    ferrox::RegisterClass<WarfareNotification>(image, ns);
}

} // namespace Vorn::Tarnwick::Notifications
