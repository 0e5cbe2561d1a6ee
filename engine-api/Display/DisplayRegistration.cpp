#include "engine-api/Display/DisplayRegistration.h"

#include "engine-api/Display/Display.h"
#include "engine-api/Display/Screen.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterDisplayClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<CameraClearFlags>(image, ns);
    ferrox::RegisterEnum<TransparencySortMode>(image, ns);
    ferrox::RegisterEnum<ColorSpace>(image, ns);
    ferrox::RegisterValueType<RenderBuffer>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, RenderBuffer, m_RenderTextureInstanceID)
        FERROX_VALUE_FIELD(b, RenderBuffer, m_BufferPtr)
    });
    ferrox::RegisterValueType<Resolution>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Resolution, m_Width)
        FERROX_VALUE_FIELD(b, Resolution, m_Height)
        FERROX_VALUE_FIELD(b, Resolution, m_RefreshRate)
    });
    ferrox::RegisterClass<Display>(image, ns);
    ferrox::RegisterClass<Display::DisplaysUpdatedDelegate>(image, ns,
                                                            "Display/DisplaysUpdatedDelegate");
    ferrox::RegisterClass<Screen>(image, ns);
    ferrox::RegisterClass<QualitySettings>(image, ns);
}

} // namespace OndraEngine
