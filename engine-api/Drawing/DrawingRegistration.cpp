#include "engine-api/Drawing/DrawingRegistration.h"

#include "engine-api/Drawing/GL.h"
#include "engine-api/Drawing/GeometryUtility.h"
#include "engine-api/Drawing/Sprites.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterDrawingClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<GL>(image, ns);
    ferrox::RegisterClass<Graphics>(image, ns);
    ferrox::RegisterClass<GeometryUtility>(image, ns);
    ferrox::RegisterClass<Sprite>(image, ns);
    ferrox::RegisterClass<SpriteRenderer>(image, ns);
    ferrox::RegisterClass<Sprites::DataUtility>(image, "OndraEngine.Sprites");
}

} // namespace OndraEngine
