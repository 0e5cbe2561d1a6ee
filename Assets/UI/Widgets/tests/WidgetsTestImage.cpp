#include "EngineApiTest.h"
#include "UI/Widgets/WidgetsRegistration.h"

// The test classes of each test file.
void RegisterWidgetKitTestClasses(ferrox::Image& image);

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UiWidgetsTests",
                                          [](ferrox::Image& image) {
                                              RegisterWidgetKitClasses(image);
                                              RegisterWidgetKitTestClasses(image);
                                          },
                                          nullptr};
    return image;
}
