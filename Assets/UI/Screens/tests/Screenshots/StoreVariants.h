// The bank, the class shop and the energy refill dialog wired to their view models over the real
// play rules, for their pictures.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {
class BankView;
}
namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy {
class RefillEnergyView;
}
namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration {
class HPRestorationView;
}
namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection {
class MoneyProtectionView;
}

namespace Screenshots {

// The bank of a new player on the sample catalogue over the real rules: its three packs as the
// store stand-in prices them once validated (the second on sale, the third with a bundle),
// the rows and bundle entries made from the sample prefabs, with English texts; with
// `expandBundle` the bundle's row is expanded once the list is laid out (the list scrolls to it).
// Returns what unbinds the view and drops the texts.
std::function<void()> ShowSampleBank(Vorn::Tarnwick::UIIoC::Game::Bank::BankView& view,
                                     SpawnView spawn, bool expandBundle);

// The energy refill dialog of a new player on the sample catalogue over the real rules, with 20
// of its 50 mission energy left: no refill owned, so it offers the sample refill for its gold
// price, with English texts. Returns what unbinds the view and drops the texts.
std::function<void()>
ShowSampleRefillEnergy(Vorn::Tarnwick::UIIoC::Game::RefillEnergy::RefillEnergyView& view);

// The HP restoration dialog of a new player on the sample catalogue over the real rules, half of
// the agency's HP lost: the price of restoring it, with English texts. Returns what unbinds the
// view and drops the texts.
std::function<void()>
ShowSampleHPRestoration(Vorn::Tarnwick::UIIoC::Game::HPRestoration::HPRestorationView& view);

// The money protection dialog of a new player on the sample catalogue over the real rules, the
// safe built at its first level and 400 money held: the room left in the safe and its gold price,
// with English texts. Returns what unbinds the view and drops the texts.
std::function<void()>
ShowSampleMoneyProtection(Vorn::Tarnwick::UIIoC::Game::MoneyProtection::MoneyProtectionView& view);

// The class shop of a new player on the sample catalogue over the real rules, the first class
// active (so none is drawn at random): the strip of the sample's classes, one plate each from the
// sample prefab, side by side, the active class's plate on the strip window's middle. Returns
// what unbinds the view and drops the texts. `view` is the screen's ClassShopView (its headers stay
// out of the pictures' cases).
std::function<void()> ShowSampleClassShop(System::Object& view, SpawnView spawn);

} // namespace Screenshots
