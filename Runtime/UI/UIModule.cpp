#include "UI/UIModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Scene/SceneModule.h"
#include "Sprites/SpriteRendererModule.h"
#include "UI/CanvasGroup.h"
#include "UI/RectTransform.h"

namespace {

void RegisterUIModuleClasses() {
    RegisterClassCallbacks(CanvasGroup::kClassID, &CanvasGroup::RegisterClass,
                           &CanvasGroup::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(RectTransform::kClassID, &RectTransform::RegisterClass,
                           &RectTransform::InitializeClass, nullptr, nullptr);
}

} // namespace

const EngineModule& UIModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule, &SpriteRendererModule};
    static const EngineModule module{
        .name = "canvas UI", .needs = needs, .registerClasses = &RegisterUIModuleClasses};
    return module;
}
