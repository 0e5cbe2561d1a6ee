#include "EngineApiTest.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Widgets/WidgetsRegistration.h"

// The test classes of each test file.
void RegisterWidgetKitTestClasses(ferrox::Image& image);
void RegisterUICameraTestClasses(ferrox::Image& image);
void RegisterCenterOnChildTestClasses(ferrox::Image& image);

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UiWidgetsTests",
                                          [](ferrox::Image& image) {
                                              RegisterWidgetKitClasses(image);
                                              RegisterWidgetKitTestClasses(image);
                                              RegisterUICameraTestClasses(image);
                                              RegisterCenterOnChildTestClasses(image);
                                          },
                                          nullptr,
                                          {&PhysicsModule(), &PhysicsBindingsModule()}};
    return image;
}
