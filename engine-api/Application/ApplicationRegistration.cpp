/*
 * Fills the script image with the application, log and stack-trace classes, enumerations first, so
 * LogType is registered before the LogCallback delegate that takes it.
 */
#include "engine-api/Application/ApplicationRegistration.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Application/MissingReferenceException.h"
#include "engine-api/Application/OndraException.h"
#include "engine-api/Application/StackTraceUtility.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterApplicationClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    RegisterApplicationTypes(image);
    ferrox::RegisterClass<OndraException>(image, ns);
    ferrox::RegisterClass<MissingReferenceException>(image, ns);
    ferrox::RegisterClass<Application>(image, ns);
    // The nested delegate needs its name spelled out, with a slash between outer and inner class.
    ferrox::RegisterClass<Application::LogCallback>(image, ns, "Application/LogCallback");
    ferrox::RegisterClass<Debug>(image, ns);
    ferrox::RegisterClass<StackTraceUtility>(image, ns);
    StackTraceUtility::projectFolder = ferrox::EmptyString();
}

} // namespace OndraEngine
