#include "UI/UIModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Scene/SceneModule.h"
#include "Sprites/SpriteRendererModule.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"

namespace {

void RegisterUIModuleClasses() {
    RegisterClassCallbacks(CanvasRenderer::kClassID, &CanvasRenderer::RegisterClass,
                           &CanvasRenderer::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(CanvasGroup::kClassID, &CanvasGroup::RegisterClass,
                           &CanvasGroup::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(RectTransform::kClassID, &RectTransform::RegisterClass,
                           &RectTransform::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(Canvas::kClassID, &Canvas::RegisterClass, &Canvas::InitializeClass,
                           nullptr, &Canvas::CleanupClass);
}

} // namespace

const EngineModule& UIModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule, &SpriteRendererModule};
    static const EngineModule module{
        .name = "canvas UI", .needs = needs, .registerClasses = &RegisterUIModuleClasses};
    return module;
}
