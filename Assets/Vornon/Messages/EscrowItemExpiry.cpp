// A new escrow item has not expired: it is good for a thousand years from the moment it is made.
#include "Vornon/Messages/Generated/EscrowMessages.h"

namespace Vorn::Vornon {

EscrowItem::EscrowItem() {
    expirationDate = System::DateTime::Now().AddYears(1000);
}

} // namespace Vorn::Vornon
