// This program's script image for the shared engine fixture: the test classes of "ApiGame".
#include "EngineApiTest.h"
#include "GameTestClasses.h"

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"ApiGame", &RegisterGameTestClasses,
                                          [] { apitest::Recorder::s_Log.clear(); }};
    return image;
}
