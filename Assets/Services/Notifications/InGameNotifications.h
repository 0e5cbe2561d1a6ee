// Vorn.Tarnwick.Notifications: the wrappers that put a game notification into the client kit's
// notification digest. A notification of the player's own state (PlayRulesNotification) is
// removed from the state when the player has read it and the backend is told; notifications of
// the alliance and war digests (AllianceNotification, WarfareNotification) close without effect.
// A new wrapper retires an older pending one only when both are of the same class and the
// wrapped notification says so.
#pragma once

#include "ClientKit/Notifications/NotificationDigest.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}
namespace Vorn::Tarnwick::Game::Model::State::Notifications {
class Notification;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Notifications {

using GameNotification = ::Vorn::Tarnwick::Game::Model::State::Notifications::Notification;

#define VORN_DIGESTNOTIFICATION_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Notifications::GameNotification>, notification,                \
      ferrox::kFieldPublic)

// A notification produced by the player's alliance digest.
class AllianceNotification final : public System::Object,
                                   public ClientKit::Notifications::INotification,
                                   public ClientKit::Notifications::IInvalidatingNotification,
                                   public ClientKit::Notifications::ICloseableNotification {
    FERROX_CLASS(AllianceNotification, System::Object)
public:
    VORN_DIGESTNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    AllianceNotification() = default;
    ferrox::Ref<System::Object> Close() override { return {}; }
    // The wrapped notification's id; "" without one.
    ferrox::StringRef GetId() override;
    // True unless the older one is a wrapper of this class whose notification this one's
    // retires.
    bool Invalidate(ferrox::Ref<System::Object> oldNotification) override;
};

// A notification produced by the war digest.
class WarfareNotification final : public System::Object,
                                  public ClientKit::Notifications::INotification,
                                  public ClientKit::Notifications::IInvalidatingNotification,
                                  public ClientKit::Notifications::ICloseableNotification {
    FERROX_CLASS(WarfareNotification, System::Object)
public:
    VORN_DIGESTNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    WarfareNotification() = default;
    ferrox::Ref<System::Object> Close() override { return {}; }
    // The wrapped notification's id; "" without one.
    ferrox::StringRef GetId() override;
    // True unless the older one is a wrapper of this class whose notification this one's
    // retires.
    bool Invalidate(ferrox::Ref<System::Object> oldNotification) override;
};

#define VORN_PLAYRULESNOTIFICATION_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _cmdFactory, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _sourceRules,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Notifications::GameNotification>, notification,                \
      ferrox::kFieldPublic)

// A notification of the player's state.
class PlayRulesNotification final : public System::Object,
                                    public ClientKit::Notifications::INotification,
                                    public ClientKit::Notifications::IInvalidatingNotification,
                                    public ClientKit::Notifications::ICloseableNotification {
    FERROX_CLASS(PlayRulesNotification, System::Object)
public:
    VORN_PLAYRULESNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    PlayRulesNotification() = default;
    // dispatcher: the IOperationsQueue; cmdFactory: the IFactoryFactory.
    static ferrox::Ref<PlayRulesNotification>
    New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> cmdFactory,
        ferrox::Ref<Game::Model::Rules::PlayRules> sourceRules, bool useOfflineEmulation);
    // Removes every pending notification of the state with this id, then (unless emulating)
    // queues the close order and returns the queued operation.
    ferrox::Ref<System::Object> Close() override;
    // The wrapped notification's id; "" without one.
    ferrox::StringRef GetId() override;
    // True unless the older one is a wrapper of this class whose notification this one's
    // retires.
    bool Invalidate(ferrox::Ref<System::Object> oldNotification) override;
};

// Each takes the game notification and returns its new wrapper.
using PlayRulesNotificationFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<GameNotification>>;
using AllianceNotificationFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<GameNotification>>;
using WarfareNotificationFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<GameNotification>>;

// The factories as the container holds them. The first resolves the IOperationsQueue, the
// IFactoryFactory, the PlayRules and the bool "useOfflineEmulation" from the container at each
// call.
ferrox::Ref<PlayRulesNotificationFactory>
MakePlayRulesNotificationFactory(ferrox::Ref<DI::Container> container);
ferrox::Ref<AllianceNotificationFactory> MakeAllianceNotificationFactory();
ferrox::Ref<WarfareNotificationFactory> MakeWarfareNotificationFactory();

void RegisterInGameNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Notifications
