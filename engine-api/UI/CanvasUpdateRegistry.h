// OndraEngine.UI.CanvasUpdateRegistry: the once-per-frame rebuild loop of the UI. Elements
// queue themselves for a layout or a graphic rebuild; before the canvases render, every queued
// element runs through the three layout stages and then the two graphic stages.
#pragma once

#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/Collections.h"

namespace OndraEngine::UI {

class CanvasUpdateRegistry : public System::Object {
    FERROX_CLASS(CanvasUpdateRegistry, System::Object)
public:
    using Queue = Collections::IndexedSet<ferrox::Ref<System::Object>>;
#define ONDRA_CANVAS_UPDATE_REGISTRY_FIELDS(F)                                                     \
    F(bool, m_PerformingLayoutUpdate, ::ferrox::kFieldPrivate)                                     \
    F(bool, m_PerformingGraphicUpdate, ::ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<Queue>, m_LayoutRebuildQueue,                                                    \
      ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)                                          \
    F(ferrox::Ref<Queue>, m_GraphicRebuildQueue, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_CANVAS_UPDATE_REGISTRY_FIELDS(FERROX_DECLARE_FIELD)

    static inline ferrox::Ref<CanvasUpdateRegistry> s_Instance;

    CanvasUpdateRegistry() = default;
    // Both queues, and PerformUpdate subscribed to the canvases' will-render event.
    void Ctor();
    static ferrox::Ref<CanvasUpdateRegistry> get_instance();

    // Elements are script objects implementing ICanvasElement.
    static void RegisterCanvasElementForLayoutRebuild(System::Object* element);
    // Refused with a logged error while the graphic phase runs.
    static void RegisterCanvasElementForGraphicRebuild(System::Object* element);
    // The same, for a caller that keeps the ticket of its last registration: nothing when the
    // ticket shows the element still queued (no element left the graphic queue since), else
    // the element is queued and the ticket updated.
    static void RegisterTicketedForGraphicRebuild(System::Object* element, std::uint64_t& ticket);
    // From both queues; a queue whose phase runs keeps it, with a logged error.
    static void UnRegisterCanvasElementForRebuild(System::Object* element);
    static bool IsRebuildingLayout() {
        return get_instance()->m_PerformingLayoutUpdate;
    }
    static bool IsRebuildingGraphics() {
        return get_instance()->m_PerformingGraphicUpdate;
    }

    void PerformUpdate();
    // Ancestors of the transform; 0 for none.
    static std::int32_t ParentCount(Transform* child);
    // Parents before their descendants: ascending by the elements' transforms' ParentCount.
    static std::int32_t SortLayoutList(const ferrox::Ref<System::Object>& x,
                                       const ferrox::Ref<System::Object>& y);
    using SortLayoutFunction = std::int32_t (*)(const ferrox::Ref<System::Object>&,
                                                const ferrox::Ref<System::Object>&);
    static inline const SortLayoutFunction s_SortLayoutFunction = &SortLayoutList;

private:
    // Moves (to a value no registry had before) whenever an element may have left the graphic
    // queue: removal, purge and clearing.
    void GraphicQueueLeft();
    std::uint64_t m_GraphicQueueEpoch = 0;
};

} // namespace OndraEngine::UI
