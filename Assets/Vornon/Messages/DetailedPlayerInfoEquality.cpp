// The detailed record compares by identifier only with another detailed record; a plain
// record goes by its text form, which is never a bare identifier, so equality between the two
// kinds holds one way only.
#include "Vornon/Messages/Generated/PlayerRecordsMessages.h"

namespace Vorn::Vornon {

bool DetailedPlayerInfo::Equals(ferrox::ObjectRef other) {
    return SamePlayer(other, ferrox::ClassOf<DetailedPlayerInfo>());
}

} // namespace Vorn::Vornon
