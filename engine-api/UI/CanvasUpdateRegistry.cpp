#include "engine-api/UI/CanvasUpdateRegistry.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Canvas.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace OndraEngine::UI {

namespace {

ICanvasElement* ElementOf(System::Object* obj) {
    return dynamic_cast<ICanvasElement*>(obj);
}

// False for a null reference and for an engine object that is gone.
bool ObjectValidForUpdate(System::Object* obj) {
    if (obj == nullptr)
        return false;
    if (auto* engineObject = dynamic_cast<OndraEngine::Object*>(obj))
        return OndraEngine::Object::op_Implicit(engineObject);
    return true;
}

std::string TextOf(System::Object* obj) {
    return obj != nullptr ? ferrox::corlib::ObjectToUtf8(obj) : "null";
}

std::uint64_t s_GraphicQueueEpochs = 0;

void Purge(CanvasUpdateRegistry::Queue& queue) {
    queue.RemoveAll([](const ferrox::Ref<System::Object>& item) {
        ICanvasElement* element = ElementOf(item.Get());
        return element == nullptr || element->IsDestroyed();
    });
}

void RunStage(CanvasUpdateRegistry::Queue& queue, CanvasUpdate stage) {
    // The count is read on every step: elements added during the stage are reached in it.
    for (std::int32_t i = 0; i < queue.get_Count(); ++i) {
        ferrox::Ref<System::Object> item = queue.get_Item(i);
        if (!ObjectValidForUpdate(item.Get()))
            continue;
        ICanvasElement* element = ElementOf(item.Get());
        try {
            element->Rebuild(stage);
        } catch (const ferrox::ScriptException& e) {
            ferrox::Ref<Transform> context = element->get_transform();
            Debug::LogException(e.Get(), context.Get());
        }
    }
}

} // namespace

void CanvasUpdateRegistry::Ctor() {
    m_LayoutRebuildQueue = Queue::New();
    m_GraphicRebuildQueue = Queue::New();
    GraphicQueueLeft();
    ferrox::Ref<CanvasUpdateRegistry> self(this);
    Canvas::add_willRenderCanvases(
        Canvas::WillRenderCanvases::Bind(self, [](CanvasUpdateRegistry* registry) {
            registry->PerformUpdate();
        }).Get());
}

ferrox::Ref<CanvasUpdateRegistry> CanvasUpdateRegistry::get_instance() {
    if (s_Instance == nullptr) {
        s_Instance = ferrox::New<CanvasUpdateRegistry>();
        s_Instance->Ctor();
    }
    return s_Instance;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(System::Object* element) {
    get_instance()->m_LayoutRebuildQueue->Add(ferrox::Ref<System::Object>(element));
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(System::Object* element) {
    ferrox::Ref<CanvasUpdateRegistry> registry = get_instance();
    if (registry->m_PerformingGraphicUpdate) {
        Debug::LogError(ferrox::NewString("Trying to add " + TextOf(element) +
                                          " for graphic rebuild while we are already inside a "
                                          "graphic rebuild loop. This is not supported.")
                            .Get());
        return;
    }
    registry->m_GraphicRebuildQueue->Add(ferrox::Ref<System::Object>(element));
}

void CanvasUpdateRegistry::RegisterTicketedForGraphicRebuild(System::Object* element,
                                                             std::uint64_t& ticket) {
    ferrox::Ref<CanvasUpdateRegistry> registry = get_instance();
    if (!registry->m_PerformingGraphicUpdate && ticket != 0 &&
        ticket == registry->m_GraphicQueueEpoch)
        return;
    RegisterCanvasElementForGraphicRebuild(element);
    if (!registry->m_PerformingGraphicUpdate)
        ticket = registry->m_GraphicQueueEpoch;
}

void CanvasUpdateRegistry::GraphicQueueLeft() {
    m_GraphicQueueEpoch = ++s_GraphicQueueEpochs;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(System::Object* element) {
    ferrox::Ref<CanvasUpdateRegistry> registry = get_instance();
    const std::string refused = "Trying to remove " + TextOf(element) +
                                " from rebuild list while we are already inside a rebuild loop. "
                                "This is not supported.";
    if (registry->m_PerformingLayoutUpdate)
        Debug::LogError(ferrox::NewString(refused).Get());
    else
        registry->m_LayoutRebuildQueue->Remove(ferrox::Ref<System::Object>(element));
    if (registry->m_PerformingGraphicUpdate)
        Debug::LogError(ferrox::NewString(refused).Get());
    else if (registry->m_GraphicRebuildQueue->Remove(ferrox::Ref<System::Object>(element)))
        registry->GraphicQueueLeft();
}

std::int32_t CanvasUpdateRegistry::ParentCount(Transform* child) {
    if (!IsAlive(ferrox::Ref<Transform>(child)))
        return 0;
    std::int32_t count = 0;
    for (ferrox::Ref<Transform> t = child->get_parent(); t != nullptr; t = t->get_parent())
        ++count;
    return count;
}

std::int32_t CanvasUpdateRegistry::SortLayoutList(const ferrox::Ref<System::Object>& x,
                                                  const ferrox::Ref<System::Object>& y) {
    const std::int32_t a = ParentCount(ElementOf(x.Get())->get_transform().Get());
    const std::int32_t b = ParentCount(ElementOf(y.Get())->get_transform().Get());
    return a < b ? -1 : (a > b ? 1 : 0);
}

void CanvasUpdateRegistry::PerformUpdate() {
    Purge(*m_LayoutRebuildQueue);
    Purge(*m_GraphicRebuildQueue);
    GraphicQueueLeft();
    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort(s_SortLayoutFunction);
    for (CanvasUpdate stage :
         {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
        RunStage(*m_LayoutRebuildQueue, stage);
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;
    m_PerformingGraphicUpdate = true;
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        RunStage(*m_GraphicRebuildQueue, stage);
    m_GraphicRebuildQueue->Clear();
    GraphicQueueLeft();
    m_PerformingGraphicUpdate = false;
}

FERROX_DESCRIBE(CanvasUpdateRegistry) {
    ONDRA_CANVAS_UPDATE_REGISTRY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Instance", &s_Instance, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, get_instance);
    FERROX_METHOD(builder, RegisterCanvasElementForLayoutRebuild);
    FERROX_METHOD(builder, RegisterCanvasElementForGraphicRebuild);
    FERROX_METHOD(builder, UnRegisterCanvasElementForRebuild);
    FERROX_METHOD(builder, IsRebuildingLayout);
    FERROX_METHOD(builder, IsRebuildingGraphics);
    FERROX_METHOD(builder, PerformUpdate);
    FERROX_METHOD(builder, ParentCount);
}

} // namespace OndraEngine::UI
