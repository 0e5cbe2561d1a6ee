// The registered instances of the base screens' dispatching delegates: each call resolves
// "UINavigation" from the container and dispatches to it a new event built from the arguments.
// The screens' registrations register these; they are made here so that every screen builds
// the same event from the same arguments.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"

namespace Vorn::Tarnwick::UIIoC::Game {

namespace Facilities::Details {
ferrox::Ref<ShowUpgradeNotification>
DispatchingShowUpgradeNotification(ferrox::Ref<DI::Container> c);
ferrox::Ref<HideUpgradeNotification>
DispatchingHideUpgradeNotification(ferrox::Ref<DI::Container> c);
} // namespace Facilities::Details

namespace Gear {
ferrox::Ref<ShowGearPurchase> DispatchingShowGearPurchase(ferrox::Ref<DI::Container> c);
ferrox::Ref<ExitToGearShop> DispatchingExitToGearShop(ferrox::Ref<DI::Container> c);
} // namespace Gear

namespace Gear::Details {
ferrox::Ref<ShowPurchaseStartedNotification>
DispatchingShowPurchaseStartedNotification(ferrox::Ref<DI::Container> c);
ferrox::Ref<ShowPurchaseFinishedNotification>
DispatchingShowPurchaseFinishedNotification(ferrox::Ref<DI::Container> c);
ferrox::Ref<ExitFromPurchaseNotification>
DispatchingExitFromPurchaseNotification(ferrox::Ref<DI::Container> c);
} // namespace Gear::Details

} // namespace Vorn::Tarnwick::UIIoC::Game
