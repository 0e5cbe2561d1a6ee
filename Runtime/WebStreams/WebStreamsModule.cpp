#include "WebStreams/WebStreamsModule.h"

#include "Core/Modules/EngineModule.h"
#include "WebStreams/WebStreamData.h"

const EngineModule& WebStreamsModule() {
    static const EngineModule module{.name = "web streams", .shutdown = &ShutdownWebStreams};
    return module;
}
