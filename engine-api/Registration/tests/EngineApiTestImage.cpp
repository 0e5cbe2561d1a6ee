// This program's script image for the shared engine fixture: the test classes of "ApiGame".
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "Lights/LightsModule.h"
#include "Lights/ScriptBindings/LightBindings.h"

const EngineApiTestImage& EngineApiTestGameImage() {
    // The lights and their bindings, for the light class.
    static const EngineApiTestImage image{"ApiGame",
                                          &RegisterGameTestClasses,
                                          [] { apitest::Recorder::s_Log.clear(); },
                                          {&LightsModule(), &LightBindingsModule()}};
    return image;
}
