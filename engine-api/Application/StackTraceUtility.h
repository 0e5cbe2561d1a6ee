// OndraEngine.StackTraceUtility: the text form of script stack traces, which the engine log uses
// too. Traces are read from the run time's shadow stack, so their texts are deterministic.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>
#include <vector>

namespace ferrox {
struct Method;
}

namespace OndraEngine {

// One frame of a captured trace: the method run (null for a frame pushed by script code with
// its function name), and the source place when known.
struct StackTraceFrame {
    const ferrox::Method* method = nullptr;
    std::string function;
    std::string file;
    int line = 0;
};

class StackTraceUtility : public System::Object {
    FERROX_CLASS(StackTraceUtility, System::Object)
public:
    // "" after the class's static initialisation.
    static inline ferrox::StringRef projectFolder;

    StackTraceUtility() = default;

    static void SetProjectFolder(System::String* folder);
    // The calling thread's trace, without this function's own frame.
    static ferrox::StringRef ExtractStackTrace();
    // One line per frame: "Namespace.Class:Method(Type, Type)" and " (at file:line)" when the
    // frame has a place (not for the engine's Debug class).
    static std::string ExtractFormattedStackTrace(const std::vector<StackTraceFrame>& frames);
    // The calling thread's frames, innermost first, skipping `skipFrames` of them.
    static std::vector<StackTraceFrame> CaptureFrames(int skipFrames);
    static bool IsSystemStacktraceType(System::Object* name);
    static ferrox::StringRef ExtractStringFromException(System::Object* exception);
    static void ExtractStringFromExceptionInternal(System::Object* exceptiono,
                                                   ferrox::ObjectRef* message,
                                                   ferrox::ObjectRef* stackTrace);
    static ferrox::StringRef PostprocessStacktrace(System::String* oldString,
                                                   bool stripEngineInternalInformation);
};

} // namespace OndraEngine
