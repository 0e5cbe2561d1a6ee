// The notification centre: it shows the digest's pending notification in the main bar's banner
// while the screens have it switched on, one at a time; a text banner is marked read after 5
// seconds of timer ticks or when tapped. An agent's level-up, an alliance war reward and the end
// of a war season are handed once each to their dialogs' commands instead. While the centre is
// off, what becomes pending is marked read once the time left from the last banner has run out,
// so the list drains.
#pragma once

#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using BannerRef = ferrox::Ref<IBaseNotificationViewModel>;

#define VORN_NOTIFICATIONCENTERVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::NotificationFactory>,     \
      _notificationFactory, ferrox::kFieldPrivate)                                                 \
    F(float, _time, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _notificationToClose, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::AgentLvlUpNotificationCommand>,   \
      _agentLvlUpCommand, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::                          \
                      AllianceWarRewardNotificationCommand>,                                       \
      _allianceWarRewardCommand, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::                          \
                      AllianceWarSeasonEndedNotificationCommand>,                                  \
      _allianceWarSeasonEndedCommand, ferrox::kFieldPrivate)                                       \
    F(bool, _enabled, ferrox::kFieldPrivate)

class NotificationCenterViewModel final : public INotificationCenterViewModel {
    FERROX_CLASS(NotificationCenterViewModel, INotificationCenterViewModel)
public:
    // Seconds a text banner stays up.
    static constexpr float _delay = 5.0f;
    VORN_NOTIFICATIONCENTERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NotificationCenterViewModel() = default;

    // digest: the INotificationDigest; timer: the ITimer whose ticks count the banner's time.
    // The digest, the timer and the factory must be given; a missing command leaves its
    // notifications pending.
    static ferrox::Ref<NotificationCenterViewModel>
    New(ferrox::Ref<System::Object> digest, ferrox::Ref<System::Object> timer,
        ferrox::Ref<NotificationFactory> notificationFactory,
        ferrox::Ref<AgentLvlUpNotificationCommand> agentLvlUpCommand,
        ferrox::Ref<AllianceWarRewardNotificationCommand> allianceWarRewardCommand,
        ferrox::Ref<AllianceWarSeasonEndedNotificationCommand> allianceWarSeasonEndedCommand);

    Readable<BannerRef> currentNotification() override;
    bool get_enabled() override { return _enabled; }
    void set_enabled(bool value) override;

    // The key of the banner, the banner made for a key, and the handlers.
    ferrox::Ref<System::Object> ReadKey();
    BannerRef CreateNotification(ferrox::Ref<System::Object> notification);
    void DestroyNotification(BannerRef banner);
    void OnPendignChanged();
    void HandleTick(float deltaTime);

protected:
    void OnDestroyed() override;

private:
    void Subscribe(bool add);
};

#define VORN_NOTIFICATIONVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _notification, ferrox::kFieldPrivate)

// A text banner: the message of its notification, marked read when opened.
class NotificationViewModel final : public INotificationViewModel {
    FERROX_CLASS(NotificationViewModel, INotificationViewModel)
public:
    VORN_NOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NotificationViewModel() = default;
    // digest: the INotificationDigest (must be given).
    static ferrox::Ref<NotificationViewModel> New(ferrox::Ref<System::Object> digest,
                                                  ferrox::Ref<System::Object> notification);

    Readable<ferrox::StringRef> message() override;
    bool isAutoClosing() override { return true; }
    void Open() override;
    ferrox::StringRef ReadMessage();
};

// The banner text of a notification: the level and loyalty-tier texts, the text of an alliance
// war without an opponent, else the full type name of the game's payload (or of the entry when
// it carries none).
ferrox::StringRef NotificationMessage(System::Object* notification);

void RegisterNotificationCenterClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications
