/*
 * Puts three commands in the container that stand between a price and the action it pays for. Two
 * of them look up the player's balance at the moment of the call and then run the caller's action
 * or show the notification, while the short one goes straight to the notification. The callback
 * given to the notification is a small object that holds the container, so the way to the bank is
 * resolved only when it fires.
 */
#include "UI/Shell/Dialogs/SpendGold.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "UI/Shell/Navigation/History.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using DI::Container;
using CRef = ferrox::Ref<Container>;
using Action = ferrox::Ref<System::Action<>>;

namespace {

#define VORN_TOBANK_FIELDS(F)                                                                      \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

// The notification's close: the bank, nothing in focus.
class ToBank final : public System::Object {
    FERROX_CLASS(ToBank, System::Object)
public:
    VORN_TOBANK_FIELDS(FERROX_DECLARE_FIELD)
    ToBank() = default;
    void Run() { _container->Resolve<NavigateToShopBank>()->Invoke(StoreFocusItem::None); }
};

FERROX_DESCRIBE(ToBank) {
    VORN_TOBANK_FIELDS(FERROX_RECORD_FIELD)
}

// Raises an argument-null error that carries the parameter's name. The cast below relies on the
// exception being created from that same class.
[[noreturn]] void RaiseMissingAction(const char* param) {
    ferrox::ExceptionRef e = ferrox::CreateException(
        ferrox::ClassOf<System::ArgumentNullException>(), "Value cannot be null.");
    static_cast<System::ArgumentNullException*>(e.Get())->m_paramName = ferrox::NewString(param);
    ferrox::Raise(std::move(e));
}

void RequireAction(const Action& action, const char* param) {
    if (!action)
        RaiseMissingAction(param);
}

// Each call makes a new ToBank with its own reference to the container, because the callback can
// run after this function has returned.
void ShowNotEnoughGold(Container* c) {
    ferrox::Ref<ToBank> toBank = ferrox::New<ToBank>();
    toBank->_container = CRef(c);
    c->Resolve<NotEnoughGoldNotificationCommand>()->Invoke(
        System::Action<>::Create<&ToBank::Run>(toBank));
}

// True when the balance is at least hc, so an exact match passes: for hc 50, a balance of 50 is
// enough and 49 is not. The player's state is resolved anew on each call. If the resolved object
// is not an IPlayInfo, this raises an error instead of reporting a short balance.
bool Affords(Container* c, std::int32_t hc) {
    ferrox::Ref<System::Object> found = c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    auto* info = dynamic_cast<Tarnwick::Game::Model::Rules::IPlayInfo*>(found.Get());
    if (!info)
        ferrox::RaiseNullReference();
    return info->GetPlayerHC() >= hc;
}

} // namespace

namespace SpendGoldDialogRegistration {

void Register(const CRef& c) {
    c->Register<SpendGoldDialogCommand>([](CRef c) {
        return SpendGoldDialogCommand::Bind(c,
                                            [](Container* c, std::int32_t hc, Action onConfirmed) {
                                                // The callers' actions are required: refused here,
                                                // before anything is shown.
                                                RequireAction(onConfirmed, "onConfirmed");
                                                if (Affords(c, hc))
                                                    onConfirmed->Invoke();
                                                else
                                                    ShowNotEnoughGold(c);
                                            });
    });
    c->Register<SpendGoldDialogCommandShort>([](CRef c) {
        return SpendGoldDialogCommandShort::Bind(
            c, [](Container* c, std::int32_t) { ShowNotEnoughGold(c); });
    });
    c->Register<SpendGoldDialogCommandWithNoGoldAction>([](CRef c) {
        return SpendGoldDialogCommandWithNoGoldAction::Bind(
            c, [](Container* c, std::int32_t hc, Action onConfirmed, Action onNotEnoughGold) {
                RequireAction(onConfirmed, "onConfirmed");
                // Checked even when the player can pay, so a caller that omits it fails on its
                // first call and not only once gold runs short.
                RequireAction(onNotEnoughGold, "onNotEnoughGold");
                if (Affords(c, hc)) {
                    onConfirmed->Invoke();
                    return;
                }
                // The caller's action goes first; if it raises, the notification is not shown.
                onNotEnoughGold->Invoke();
                ShowNotEnoughGold(c);
            });
    });
}

} // namespace SpendGoldDialogRegistration

VORN_DESCRIBE_SHELL_DELEGATE(SpendGoldDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(SpendGoldDialogCommandShort)
VORN_DESCRIBE_SHELL_DELEGATE(SpendGoldDialogCommandWithNoGoldAction)

void RegisterSpendGoldClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SpendGoldDialogCommand>(image, kNavigationNamespace);
    ferrox::RegisterClass<SpendGoldDialogCommandShort>(image, kNavigationNamespace);
    ferrox::RegisterClass<SpendGoldDialogCommandWithNoGoldAction>(image, kNavigationNamespace);
    // ToBank is local to this file, so it has to be registered here.
    ferrox::RegisterClass<ToBank>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
