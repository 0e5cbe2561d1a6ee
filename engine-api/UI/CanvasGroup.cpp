#include "engine-api/UI/CanvasGroup.h"

#include "engine-api/Camera/Camera.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

namespace {
namespace CanvasGroupCalls {
using Self = System::Object*;
using ferrox::InternalCall;
constinit InternalCall<bool(Self)> s_Interactable{"OndraEngine.CanvasGroup::get_interactable()"};
constinit InternalCall<bool(Self)> s_BlocksRaycasts{
    "OndraEngine.CanvasGroup::get_blocksRaycasts()"};
constinit InternalCall<bool(Self)> s_IgnoreParentGroups{
    "OndraEngine.CanvasGroup::get_ignoreParentGroups()"};
} // namespace CanvasGroupCalls
} // namespace

bool CanvasGroup::get_interactable() {
    return CanvasGroupCalls::s_Interactable(this);
}
bool CanvasGroup::get_blocksRaycasts() {
    return CanvasGroupCalls::s_BlocksRaycasts(this);
}
bool CanvasGroup::get_ignoreParentGroups() {
    return CanvasGroupCalls::s_IgnoreParentGroups(this);
}
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) {
    return get_blocksRaycasts();
}

FERROX_DESCRIBE(CanvasGroup) {
    builder.AddInterface(ferrox::ClassOf<ICanvasRaycastFilter>());
    FERROX_METHOD(builder, get_interactable);
    FERROX_METHOD(builder, get_blocksRaycasts);
    FERROX_METHOD(builder, get_ignoreParentGroups);
    FERROX_METHOD(builder, IsRaycastLocationValid, ferrox::kMethodVirtual);
}

FERROX_DESCRIBE(ICanvasRaycastFilter) {
    FERROX_METHOD(builder, IsRaycastLocationValid, ferrox::kMethodVirtual);
}

} // namespace OndraEngine
