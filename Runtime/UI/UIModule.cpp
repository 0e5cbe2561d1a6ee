/*
 * Describes the canvas UI to the engine as a module: the modules it needs, the registration of its
 * four classes, and the pair of functions that install and remove canvas drawing.
 * RegisterUIModuleClasses is reached through the descriptor that UIModule() hands out.
 */
#include "UI/UIModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Lights/LightsModule.h"
#include "Scene/SceneModule.h"
#include "Sprites/SpriteRendererModule.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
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
    // Canvas is the one class here that passes a cleanup callback too; the other three leave both
    // optional slots null.
    RegisterClassCallbacks(Canvas::kClassID, &Canvas::RegisterClass, &Canvas::InitializeClass,
                           nullptr, &Canvas::CleanupClass);
}

} // namespace

const EngineModule& UIModule() {
    // After the lights: their camera render services must be in place before the canvas's
    // go in front of them.
    static const EngineModuleAccessor needs[] = {&SceneModule, &SpriteRendererModule,
                                                 &LightsModule};
    // Built at the first call and kept for the program's life, as is the needs array it refers to,
    // so callers may hold on to the reference.
    static const EngineModule module{.name = "canvas UI",
                                     .needs = needs,
                                     .registerClasses = &RegisterUIModuleClasses,
                                     .installServices = &InstallCanvasDrawing,
                                     .uninstallServices = &UninstallCanvasDrawing};
    return module;
}
