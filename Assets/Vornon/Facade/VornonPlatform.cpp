#include "Vornon/Facade/VornonPlatform.h"

namespace Vorn::Vornon {

ONDRA_DEFINE_SERVICE_SLOT(PlayerPreferencesSlot, PlayerPreferences, NullPlayerPreferences)
ONDRA_DEFINE_SERVICE_SLOT(CredentialStoreSlot, CredentialStore, NullCredentialStore)

} // namespace Vorn::Vornon
