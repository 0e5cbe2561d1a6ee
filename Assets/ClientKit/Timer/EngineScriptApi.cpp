#include "ClientKit/Timer/EngineScriptApi.h"

namespace Vorn::ClientKit::Common {

ONDRA_DEFINE_SERVICE_SLOT(EngineScriptApiSlot, EngineScriptApi, NullEngineScriptApi)

} // namespace Vorn::ClientKit::Common
