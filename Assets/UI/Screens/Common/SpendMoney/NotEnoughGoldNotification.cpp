/*
 * Announces a gold shortage with a sound and a callback, then ends through one shared close path.
 * New builds the view model, subscribes it to the PlayRules state event and fires the sound and
 * the callback at once. The view's countdown in Update and its button both lead to ClickClose,
 * which just runs the caller's continuation, so taking the notification off the screen is up to
 * that continuation. OnDestroyed ends the subscription that New began.
 */
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using Tarnwick::Game::Model::Rules::PlayRules;
constexpr const char* kLowGoldSound = "LowHCError";
} // namespace

FERROX_DESCRIBE(INotEnoughGoldNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(NotEnoughGoldNotificationViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The header's field list also declares the members, so a field added there is recorded here
    // without a second entry; methods are listed by hand.
    VORN_NOTENOUGHGOLDNOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<NotEnoughGoldNotificationViewModel> NotEnoughGoldNotificationViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
    ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Action<>> crossPromotion,
    ferrox::Ref<System::Action<>> onClose) {
    // The cast doubles as the null check: a null info and an object of another type end in the
    // same exception, before anything is subscribed.
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    ferrox::Ref<NotEnoughGoldNotificationViewModel> vm =
        ferrox::New<NotEnoughGoldNotificationViewModel>();
    // The move only hands over the reference, so the raw rules pointer stays valid for the
    // subscription below.
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_onClose = std::move(onClose);
    vm->_audioManager = std::move(audioManager);
    // Kept in a field so that OnDestroyed can unsubscribe with the delegate that was subscribed
    // here.
    vm->_stateChanged =
        System::Action<>::Create<&NotEnoughGoldNotificationViewModel::HandleStateChanged>(vm);
    rules->add_OnSomeStateChanged(vm->_stateChanged);
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlaySound(ferrox::NewString(kLowGoldSound));
    if (crossPromotion)
        crossPromotion->Invoke();
    return vm;
}

void NotEnoughGoldNotificationViewModel::ClickClose() {
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

void NotEnoughGoldNotificationViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

void NotEnoughGoldNotificationViewModel::OnDestroyed() {
    // An instance that New did not fill has neither rules nor delegate, and then there is nothing
    // to remove.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()); rules && _stateChanged)
        rules->remove_OnSomeStateChanged(_stateChanged);
    INotEnoughGoldNotificationViewModel::OnDestroyed();
}

FERROX_DESCRIBE(NotEnoughGoldNotificationView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_NOTENOUGHGOLDNOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

void NotEnoughGoldNotificationView::Update() {
    // A spent countdown stays at or below 0, so later frames stop here. With 3.5 seconds and
    // frames of 0.5, the seventh frame reaches 0 and closes.
    if (_duration <= 0.0f)
        return;
    _duration -= OndraEngine::Time::get_deltaTime();
    if (_duration > 0.0f)
        return;
    if (ferrox::Ref<INotEnoughGoldNotificationViewModel> vm = get_viewModel())
        vm->ClickClose();
}

void NotEnoughGoldNotificationView::Wire() {
    const ferrox::Ref<INotEnoughGoldNotificationViewModel> vm = get_viewModel();
    // Without a button the notification still closes through the countdown.
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton,
            System::Action<>::Create<&INotEnoughGoldNotificationViewModel::ClickClose>(vm)));
}

void RegisterNotEnoughGoldNotificationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<INotEnoughGoldNotificationViewModel>(image, kNamespace);
    ferrox::RegisterClass<NotEnoughGoldNotificationViewModel>(image, kNamespace);
    ferrox::RegisterClass<NotEnoughGoldNotificationView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification
