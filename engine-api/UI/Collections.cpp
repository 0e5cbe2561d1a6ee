#include "engine-api/UI/Collections.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI {

namespace {

void ClearList(ComponentList* list) {
    list->Clear();
}

ObjectPool<ComponentList>& Pool() {
    if (ComponentListPool::s_ComponentListPool == nullptr)
        ComponentListPool::s_ComponentListPool = ObjectPool<ComponentList>::New(
            nullptr, ObjectPool<ComponentList>::Action::Static(&ClearList).Get());
    return *ComponentListPool::s_ComponentListPool;
}

void ClearCanvasList(CanvasList* list) {
    list->Clear();
}

ObjectPool<CanvasList>& CanvasPool() {
    if (CanvasListPool::s_CanvasListPool == nullptr)
        CanvasListPool::s_CanvasListPool = ObjectPool<CanvasList>::New(
            nullptr, ObjectPool<CanvasList>::Action::Static(&ClearCanvasList).Get());
    return *CanvasListPool::s_CanvasListPool;
}

} // namespace

ferrox::Ref<ObjectPool<ComponentList>> ComponentListPool::s_ComponentListPool;
ferrox::Ref<ObjectPool<CanvasList>> CanvasListPool::s_CanvasListPool;

ferrox::Ref<CanvasList> CanvasListPool::Get() {
    return CanvasPool().Get();
}

void CanvasListPool::Release(CanvasList* list) {
    CanvasPool().Release(list);
}

ferrox::Ref<ComponentList> ComponentListPool::Get() {
    return Pool().Get();
}

void ComponentListPool::Release(ComponentList* list) {
    Pool().Release(list);
}

bool SetPropertyUtility::SetColor(Color& currentValue, Color newValue) {
    if (currentValue.r == newValue.r && currentValue.g == newValue.g &&
        currentValue.b == newValue.b && currentValue.a == newValue.a)
        return false;
    currentValue = newValue;
    return true;
}

void Misc::Destroy(OndraEngine::Object* obj) {
    if (obj == nullptr)
        return;
    if (Application::get_isPlaying()) {
        if (ferrox::Ref<GameObject> go = OndraEngine::As<GameObject>(obj))
            go->get_transform()->set_parent(nullptr);
        OndraEngine::Object::Destroy(obj);
    } else {
        OndraEngine::Object::DestroyImmediate(obj);
    }
}

void Misc::DestroyImmediate(OndraEngine::Object* obj) {
    if (obj == nullptr)
        return;
    if (Application::get_isEditor())
        OndraEngine::Object::DestroyImmediate(obj);
    else
        OndraEngine::Object::Destroy(obj);
}

FERROX_DESCRIBE(Misc) {
    FERROX_METHOD(builder, Destroy);
    FERROX_METHOD(builder, DestroyImmediate);
}

FERROX_DESCRIBE(ComponentListPool) {
    builder.AddStaticField("s_ComponentListPool", &s_ComponentListPool,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, Get);
    FERROX_METHOD(builder, Release);
}

FERROX_DESCRIBE(CanvasListPool) {
    builder.AddStaticField("s_CanvasListPool", &s_CanvasListPool,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, Get);
    FERROX_METHOD(builder, Release);
}

FERROX_DESCRIBE(SetPropertyUtility) {
    static_cast<void>(builder);
}

} // namespace OndraEngine::UI
