/*
 * Builds the small "OndraEngine" image the maths tests run against and starts the run time with
 * it. EnsureRuntime first registers the native bodies, then hands over an image definition whose
 * callback, RegisterImage, adds the classes.
 */
#include "MathsTestImage.h"

#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/Math/EngineMathsClasses.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace mathstest {

FERROX_DESCRIBE(EngineObject){
    MATHSTEST_ENGINEOBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FerroxBehaviour) {
    (void)builder;
}
FERROX_DESCRIBE(Animated) {
    MATHSTEST_ANIMATED_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

void RegisterImage(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    // The script name is given explicitly because it differs from the C++ name, EngineObject.
    ferrox::RegisterClass<EngineObject>(image, "OndraEngine", "Object");
    ferrox::RegisterClass<FerroxBehaviour>(image, "OndraEngine");
    // Animated has curve and gradient fields, so their classes are registered before it.
    OndraEngine::RegisterEngineMathsClasses(image);
    ferrox::RegisterClass<Animated>(image, "Maths.Tests");
}

} // namespace

void EnsureRuntime() {
    // A function-local static runs its initialiser once, so repeated SetUp calls do not register
    // the bindings again.
    static const bool registered = [] {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        return true;
    }();
    (void)registered;
    static const ferrox::ImageDefinition images[] = {{"OndraEngine", &RegisterImage}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

} // namespace mathstest
