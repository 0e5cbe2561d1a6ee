// "ShowPromoBundle", a command whoever drives the interface from outside may run by name: it
// shows the bundle the "PromoBundle" function names (the first bundle on sale) as a store screen
// shows a chosen bundle, by dispatching EvtShowBundle on "UINavigation"; the store screen open at
// the time (the mystery-box or events store) opens the dialog.
#pragma once

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

// False, dispatching nothing, when no bundle is on sale or the function is not registered.
bool ShowPromoBundle(DI::Container* c);

// Adds the command to the navigation's runner; called with the dialog's classes.
void OfferPromoBundleCommand();

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
