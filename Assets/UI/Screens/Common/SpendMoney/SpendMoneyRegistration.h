// The spend-money command and the two not-enough pop-ups of the super-dialog layer: the
// not-enough-money dialog (SpendMoneyUIStateFactory) and the not-enough-gold notification
// (NotEnoughGoldNotificationUIStateFactory). Registered after the shell's, so they replace its
// empty states.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney {

class INotEnoughMoneyViewModel;

namespace NotEnoughMoneyRegistration {
// SpendMoneyDialogCommand, then SpendMoneyUIStateFactory (the pop-up "NotEnoughMoneyView").
void Register(const ferrox::Ref<DI::Container>& container);
// What the command does (the container's services resolved at the call).
void SpendMoney(DI::Container* container, std::int32_t amount, DialogTypes::Resource resource,
                DialogTypes::Action onClose, DialogTypes::Action onPurchase,
                ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> itemForPurchase);
// The pop-up's view model for its start event: cancel and purchase leave the super dialog, then
// run the event's continuation; short of gold it leaves, then shows the gold notification, whose
// close opens the bank without a focus item.
ferrox::Ref<INotEnoughMoneyViewModel> MakeViewModel(DI::Container* container,
                                                    ferrox::Ref<EvtShowNotEnoughMoney> evt);
} // namespace NotEnoughMoneyRegistration

// The registration class the composition root runs (a default registrator): both pop-ups.
class SpendMoneyDialogsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(SpendMoneyDialogsRegistration, System::Object)
public:
    SpendMoneyDialogsRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterSpendMoneyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification {
class INotEnoughGoldNotificationViewModel;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification::
    NotEnoughGoldNotificationRegistration {
// NotEnoughGoldNotificationUIStateFactory (the pop-up "NotEnoughGoldNotificationView").
void Register(const ferrox::Ref<DI::Container>& container);
// The notification's view model for its start event: its close leaves the super dialog, then
// runs the event's onClose.
ferrox::Ref<INotEnoughGoldNotificationViewModel>
MakeViewModel(DI::Container* container, ferrox::Ref<EvtShowNotEnoughGoldNotification> evt);
} // namespace
  // Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification::NotEnoughGoldNotificationRegistration
