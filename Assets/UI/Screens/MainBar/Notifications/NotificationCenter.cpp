#include "UI/Screens/MainBar/Notifications/NotificationCenter.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Timer/ITimer.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Localization/Strings.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

namespace N = Tarnwick::Game::Model::State::Notifications;
using ClientKit::Notifications::INotificationDigest;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

namespace {

// The digest is held as a plain object and cast to its face at each use. The cast of an empty
// reference also gives null, so a missing digest and an object without the face end in the same
// null-reference error.
INotificationDigest& DigestOf(const ObjectRef& digest) {
    auto* face = dynamic_cast<INotificationDigest*>(digest.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

ClientKit::Common::ITimer& TimerOf(const ObjectRef& timer) {
    auto* face = dynamic_cast<ClientKit::Common::ITimer*>(timer.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

// The game's payload of a digest entry of the kind W, or null.
template <class W> N::Notification* PayloadOf(System::Object* entry) {
    // Null comes back in three cases: no entry, an entry of another kind, and a wrapper that
    // carries no payload.
    auto* wrapper = dynamic_cast<W*>(entry);
    return wrapper ? wrapper->notification.Get() : nullptr;
}

// Both layers have to match, the digest's wrapper W and the game's payload P inside it. Naming the
// wrong wrapper for a payload gives null just as a different notification would, so a new kind
// needs the right pair.
template <class P, class W> P* Payload(System::Object* entry) {
    return dynamic_cast<P*>(PayloadOf<W>(entry));
}

} // namespace

// --- NotificationCenterViewModel

FERROX_DESCRIBE(NotificationCenterViewModel){
    VORN_NOTIFICATIONCENTERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<NotificationCenterViewModel> NotificationCenterViewModel::New(
    ObjectRef digest, ObjectRef timer, ferrox::Ref<NotificationFactory> notificationFactory,
    ferrox::Ref<AgentLvlUpNotificationCommand> agentLvlUpCommand,
    ferrox::Ref<AllianceWarRewardNotificationCommand> allianceWarRewardCommand,
    ferrox::Ref<AllianceWarSeasonEndedNotificationCommand> allianceWarSeasonEndedCommand) {
    // The required arguments are checked before anything is created, so a failure leaves no
    // half-built centre and no handler attached. The three commands are not checked, as
    // CreateNotification copes without them.
    if (!dynamic_cast<INotificationDigest*>(digest.Get()))
        ferrox::corlib::ThrowArgumentNull("digest");
    if (!dynamic_cast<ClientKit::Common::ITimer*>(timer.Get()))
        ferrox::corlib::ThrowArgumentNull("timer");
    if (!notificationFactory)
        ferrox::corlib::ThrowArgumentNull("notificationFactory");
    ferrox::Ref<NotificationCenterViewModel> vm = ferrox::New<NotificationCenterViewModel>();
    // Setup and the assignments below come before Subscribe, which reads both timer() and _digest.
    vm->Setup(std::move(timer));
    vm->_digest = std::move(digest);
    vm->_notificationFactory = std::move(notificationFactory);
    vm->_agentLvlUpCommand = std::move(agentLvlUpCommand);
    vm->_allianceWarRewardCommand = std::move(allianceWarRewardCommand);
    vm->_allianceWarSeasonEndedCommand = std::move(allianceWarSeasonEndedCommand);
    vm->Subscribe(true);
    return vm;
}

// Adds or removes the same two handlers. The delegates are built anew on each call, so removal
// relies on a delegate with the same target and method counting as equal to the one added.
void NotificationCenterViewModel::Subscribe(bool add) {
    const ferrox::Ref<NotificationCenterViewModel> self(this);
    auto pending = ClientKit::Notifications::PendingChangedHandler::Create<
        &NotificationCenterViewModel::OnPendignChanged>(self);
    auto tick =
        ClientKit::Common::TickHandler::Create<&NotificationCenterViewModel::HandleTick>(self);
    if (add) {
        DigestOf(_digest).add_OnPendingChanged(pending);
        TimerOf(timer()).add_OnTick(tick);
    } else {
        DigestOf(_digest).remove_OnPendingChanged(pending);
        TimerOf(timer()).remove_OnTick(tick);
    }
}

// The local reference keeps the object alive while its handlers, which also refer to it, are being
// removed. The test covers an instance that was never set up through New and so has nothing to
// remove.
void NotificationCenterViewModel::OnDestroyed() {
    const ferrox::Ref<NotificationCenterViewModel> keep(this);
    if (_digest && timer())
        Subscribe(false);
    INotificationCenterViewModel::OnDestroyed();
}

// The value is keyed by the digest entry and not by the banner: ReadKey yields the entry,
// CreateNotification makes the banner for it, and DestroyNotification disposes of a banner no
// longer wanted.
Readable<BannerRef> NotificationCenterViewModel::currentNotification() {
    const ferrox::Ref<NotificationCenterViewModel> self(this);
    return Cache<ObjectRef, BannerRef>(
        System::Func<ObjectRef>::Create<&NotificationCenterViewModel::ReadKey>(self),
        System::Func<BannerRef,
                     ObjectRef>::Create<&NotificationCenterViewModel::CreateNotification>(self),
        System::Action<BannerRef>::Create<&NotificationCenterViewModel::DestroyNotification>(self));
}

// Being switched off looks the same as having nothing pending: both give an empty key, which
// CreateNotification turns into no banner.
ObjectRef NotificationCenterViewModel::ReadKey() {
    return _enabled ? DigestOf(_digest).GetPending() : ObjectRef();
}

void NotificationCenterViewModel::set_enabled(bool value) {
    // Setting the same value again sends no signal, so repeated calls from screens cause no
    // rereading.
    if (value == _enabled)
        return;
    const ferrox::Ref<NotificationCenterViewModel> keep(this);
    _enabled = value;
    SignalStuffThatChanged();
}

// Does more than build a banner: it also arms or clears the automatic closing, and for three kinds
// it opens a dialog as a side effect of computing the value.
BannerRef NotificationCenterViewModel::CreateNotification(ObjectRef n) {
    if (!n) {
        // With no entry to show, the countdown is disarmed; otherwise HandleTick would go on
        // towards marking a notification whose banner is gone.
        _notificationToClose = nullptr;
        return nullptr;
    }
    using Tarnwick::Notifications::AllianceNotification;
    using Tarnwick::Notifications::PlayRulesNotification;
    using Tarnwick::Notifications::WarfareNotification;
    // The dialogs decide when these are read; until then they stay the pending one.
    if (Payload<N::AgentLevelUpNotification, PlayRulesNotification>(n.Get())) {
        if (_agentLvlUpCommand)
            _agentLvlUpCommand->Invoke(_digest, n);
        return nullptr;
    }
    if (Payload<N::AllianceWarRewardNotification, WarfareNotification>(n.Get())) {
        if (_allianceWarRewardCommand)
            _allianceWarRewardCommand->Invoke(_digest, n);
        return nullptr;
    }
    // This kind travels in an AllianceNotification, whereas the war reward above comes in a
    // WarfareNotification. With the wrappers exchanged neither would match, and both would fall
    // through to the ordinary banner.
    if (Payload<N::AllianceWarSeasonEndedNotification, AllianceNotification>(n.Get())) {
        if (_allianceWarSeasonEndedCommand)
            _allianceWarSeasonEndedCommand->Invoke(_digest, n);
        return nullptr;
    }
    // Called without a test because New refuses a missing factory.
    BannerRef banner = _notificationFactory->Invoke(n);
    // A banner that does not close by itself leaves _notificationToClose as it was. If that still
    // names an earlier entry A while B is now pending, HandleTick finds that they differ and marks
    // nothing.
    if (banner && banner->isAutoClosing()) {
        _time = _delay;
        _notificationToClose = n;
    }
    return banner;
}

void NotificationCenterViewModel::DestroyNotification(BannerRef banner) {
    if (banner)
        banner->Destroy();
}

void NotificationCenterViewModel::OnPendignChanged() {
    const ferrox::Ref<NotificationCenterViewModel> keep(this);
    if (!_enabled) {
        // While the centre is off no banner is made, but the pending entry is still handed to
        // HandleTick for marking. _time is not reset here, so what is left of the previous
        // countdown applies; if that is already zero or less, the next tick marks the entry read.
        if (ObjectRef pending = DigestOf(_digest).GetPending()) {
            _notificationToClose = std::move(pending);
            return;
        }
    }
    SignalStuffThatChanged();
}

void NotificationCenterViewModel::HandleTick(float deltaTime) {
    if (!_notificationToClose)
        return;
    // Counts down by the tick's own length, so the frame rate does not matter: with 0.05 left, a
    // tick of 0.1 gives -0.05 and goes on to the marking, while a tick of 0.03 leaves 0.02 and
    // returns.
    _time -= deltaTime;
    if (_time > 0.0f)
        return;
    // Marking an entry read calls out to the digest, and the handlers this sets off may drop the
    // last other reference to the centre.
    const ferrox::Ref<NotificationCenterViewModel> keep(this);
    INotificationDigest& digest = DigestOf(_digest);
    ObjectRef pending = digest.GetPending();
    // Compared by identity, so only the entry that was timed is marked; one that took its place in
    // the meantime is left alone. _notificationToClose is not cleared here, and later ticks repeat
    // the test until it is replaced or emptied.
    if (pending && pending.Get() == _notificationToClose.Get())
        digest.MarkAsRead(pending);
}

// --- NotificationViewModel

FERROX_DESCRIBE(NotificationViewModel) {
    VORN_NOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

// Only the digest is checked. A null notification is accepted, and its message is then empty text.
ferrox::Ref<NotificationViewModel> NotificationViewModel::New(ObjectRef digest,
                                                              ObjectRef notification) {
    if (!dynamic_cast<INotificationDigest*>(digest.Get()))
        ferrox::corlib::ThrowArgumentNull("digest");
    ferrox::Ref<NotificationViewModel> vm = ferrox::New<NotificationViewModel>();
    vm->_digest = std::move(digest);
    vm->_notification = std::move(notification);
    return vm;
}

Readable<ferrox::StringRef> NotificationViewModel::message() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&NotificationViewModel::ReadMessage>(
            ferrox::Ref<NotificationViewModel>(this)));
}

ferrox::StringRef NotificationViewModel::ReadMessage() {
    return NotificationMessage(_notification.Get());
}

// Opening a banner navigates nowhere; it marks its own notification read, whether or not that is
// still the pending one.
void NotificationViewModel::Open() {
    const ferrox::Ref<NotificationViewModel> keep(this);
    DigestOf(_digest).MarkAsRead(_notification);
}

ferrox::StringRef NotificationMessage(System::Object* n) {
    using Localization::Strings;
    using Tarnwick::Notifications::PlayRulesNotification;
    using Tarnwick::Notifications::WarfareNotification;
    if (!n)
        return ferrox::NewString("");
    if (auto* loyalty = Payload<N::LoyaltyUpNotification, PlayRulesNotification>(n))
        return Strings::GetStringFormat("IDS_YOU_REACHED_LOYALTY_TIER_X",
                                        {loyalty->newLoyaltyLevel});
    // The number fills the placeholder of the localized text: a newPlayerLevel of 12 puts 12 in
    // the place of X. The loyalty tier above works the same way.
    if (auto* level = Payload<N::LevelUpNotification, PlayRulesNotification>(n))
        return Strings::GetStringFormat("IDS_YOU_REACHED_LEVEL_X", {level->newPlayerLevel});
    if (Payload<N::AllianceWarDidNotStartNotification, WarfareNotification>(n))
        return Strings::GetString("IDS_CANT_FIND_AN_ALLIANCE_WAR_OPPONENT_FOR_YOU");
    // Fallback for kinds without a text: the class name of the payload, or of the entry itself
    // when it is in neither of these two wrappers, as with an AllianceNotification.
    N::Notification* payload = PayloadOf<PlayRulesNotification>(n);
    if (!payload)
        payload = PayloadOf<WarfareNotification>(n);
    System::Object* named = payload ? static_cast<System::Object*>(payload) : n;
    return ferrox::NewString(named->GetClass()->FullName());
}

VORN_DESCRIBE_SHELL_DELEGATE(NotificationFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentLvlUpNotificationCommand)
VORN_DESCRIBE_SHELL_DELEGATE(AllianceWarRewardNotificationCommand)
VORN_DESCRIBE_SHELL_DELEGATE(AllianceWarSeasonEndedNotificationCommand)
FERROX_DESCRIBE(IBaseNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(INotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(INotificationCenterViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

void RegisterNotificationCenterClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NotificationCenterViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationFactory>(image, kNotificationsNamespace);
    ferrox::RegisterClass<AgentLvlUpNotificationCommand>(image, kNotificationsNamespace);
    ferrox::RegisterClass<AllianceWarRewardNotificationCommand>(image, kNotificationsNamespace);
    // Known to scripts beside the rankings rewards it opens, whose registration makes it.
    ferrox::RegisterClass<AllianceWarSeasonEndedNotificationCommand>(
        image, "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards.RankingsRewards");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

namespace Shell = UIIoC::Game::Common;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Until a dialog registers its command: the notification is logged and marked read, so that
// the banners after it still show.
template <class Command> void RegisterReadingStandIn(const CRef& c) {
    if (c->TryResolve<Command>())
        return;
    c->Register<Command>([](CRef) {
        return Command::Static([](ObjectRef digest, ObjectRef notification) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString(
                    "MainBar: no dialog is registered for " + ferrox::ClassOf<Command>()->name +
                    "; \"" +
                    ferrox::ToUtf8(Notifications::NotificationMessage(notification.Get()).Get()) +
                    "\" is marked read")
                    .Get());
            // DigestOf lives in an unnamed namespace inside Notifications, so this qualified call
            // works only within this source file. Without the marking the entry would stay pending
            // and hold back those behind it.
            Notifications::DigestOf(digest).MarkAsRead(notification);
        });
    });
}

} // namespace

void RegisterNotificationCenter(const CRef& c) {
    c->Register<Shell::EnableNotifications>([](CRef c) {
        return Shell::EnableNotifications::Bind(c, [](DI::Container* c, bool enabled) {
            // The centre is looked up on each call and not when the command is made, so creating
            // the command does not create the centre.
            ObjectRef centre = c->Resolve<Notifications::INotificationCenterViewModel>();
            static_cast<Notifications::INotificationCenterViewModel*>(centre.Get())
                ->set_enabled(enabled);
        });
    });
    c->Register<Notifications::INotificationCenterViewModel>([](CRef c) {
         return ferrox::Ref<Notifications::INotificationCenterViewModel>(
             Notifications::NotificationCenterViewModel::New(
                 c->Resolve<ClientKit::Notifications::INotificationDigest>(),
                 c->Resolve<ClientKit::Common::ITimer>(),
                 c->Resolve<Notifications::NotificationFactory>(),
                 c->TryResolve<Notifications::AgentLvlUpNotificationCommand>(),
                 c->TryResolve<Notifications::AllianceWarRewardNotificationCommand>(),
                 c->TryResolve<Notifications::AllianceWarSeasonEndedNotificationCommand>()));
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<Notifications::NotificationFactory>([](CRef c) {
        return Notifications::NotificationFactory::Bind(
            c, [](DI::Container* c, ObjectRef n) -> Notifications::BannerRef {
                // Each banner receives the digest as well as its notification, since its Open has
                // to mark that notification read.
                return Notifications::NotificationViewModel::New(
                    c->Resolve<ClientKit::Notifications::INotificationDigest>(), std::move(n));
            });
    });
    RegisterReadingStandIn<Notifications::AgentLvlUpNotificationCommand>(c);
    RegisterReadingStandIn<Notifications::AllianceWarRewardNotificationCommand>(c);
    RegisterReadingStandIn<Notifications::AllianceWarSeasonEndedNotificationCommand>(c);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
