/*
 * Fetches a named function from the container, asks it for a bundle and dispatches an event
 * carrying it, returning false before the dispatch if either is absent.
 */
#include "UI/Screens/Common/BundleDialog/PromoBundleCommand.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationOps.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

using StoreItemRef = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemRef>;

bool ShowPromoBundle(DI::Container* c) {
    ferrox::Ref<System::Object> found =
        c->TryResolve<System::Func<StoreItemRef>>(ferrox::NewString("PromoBundle"));
    // An unregistered function and an object of another type both end as a null pointer here, so
    // one check covers the two.
    auto* promo = dynamic_cast<System::Func<StoreItemRef>*>(found.Get());
    if (!promo)
        return false;
    StoreItemRef bundle = promo->Invoke();
    if (!bundle)
        return false;
    auto evt = ferrox::New<EvtShowBundle>();
    evt->bundle = std::move(bundle);
    Common::Dispatch(ferrox::Ref<DI::Container>(c), evt);
    return true;
}

void OfferPromoBundleCommand() {
    CommandRunner::AddScreenCommand("ShowPromoBundle", &ShowPromoBundle);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
