// OndraEngine.Debug: log messages and exceptions into the engine log.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Declare.h"

namespace System {
class Exception;
}

namespace OndraEngine {

class Object;

class Debug : public System::Object {
    FERROX_CLASS(Debug, System::Object)
public:
    Debug() = default;
    // The message's text is its ToString; a null message logs "Null".
    static void Log(System::Object* message, OndraEngine::Object* context = nullptr);
    // A null message raises System.NullReferenceException.
    static void LogWarning(System::Object* message, OndraEngine::Object* context = nullptr);
    // A null message logs "Null".
    static void LogError(System::Object* message);
    // A null message raises System.NullReferenceException.
    static void LogErrorWithContext(System::Object* message, OndraEngine::Object* context);
    static void LogException(System::Exception* exception, OndraEngine::Object* context = nullptr);
    // Level 0 a log message, 1 a warning, anything else an error.
    static void Internal_Log(std::int32_t level, System::String* msg, OndraEngine::Object* obj);
    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static bool get_isDebugBuild();
};

} // namespace OndraEngine
