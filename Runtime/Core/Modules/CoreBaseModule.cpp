#include "Core/Modules/CoreBaseModule.h"

#include "Core/Modules/EngineModule.h"
#include "Core/Threads/CurrentThread.h"

namespace {

// The thread that boots the engine is its main thread. The memory manager and the log need
// no start-up; the per-file init callbacks are run by BootEngine itself.
void InitCoreBase() {
    RecordMainThreadID();
}

} // namespace

const EngineModule& CoreBaseModule() {
    static const EngineModule module{.name = "core base", .init = &InitCoreBase};
    return module;
}
