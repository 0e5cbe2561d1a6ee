// A panel with no widgets of its own that gives the particle systems below it one render-queue
// slot of the UI's draw order, so particles sort between the panels around them: the kit's
// numbering of the panels' queues gives it its turn (RefreshSelf with the running queue). Its
// particle materials are collected once, at the first draw-call update.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Shaders/Material.h"

#include <cstdint>
#include <optional>

#define VORN_UIPARTICLEPANEL_FIELDS(F)                                                             \
    F(ferrox::Ref<OndraEngine::Component::List<OndraEngine::Material>>, _materials,                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(std::int32_t, _queue, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UIParticlePanel final : public UIPanel {
    FERROX_CLASS(UIParticlePanel, UIPanel)
public:
    VORN_UIPARTICLEPANEL_FIELDS(FERROX_DECLARE_FIELD)
    UIParticlePanel() : _queue(-1) {}

    // Takes the running render queue as this panel's starting queue and leaves the next one.
    void RefreshSelf(std::int32_t* queue);
    // Builds no draw calls: applies the starting queue to the particle materials.
    void UpdateDrawCalls();
    void UpdateMaterials();
    // Each frame, in place of the panel's widget refresh: the panels' queues are numbered if
    // they changed (this panel's turn among them), then the materials follow.
    void LateUpdate();

    bool NumberOwnQueue(std::int32_t& next) override;
    // Among the panels of its depth it keeps the place of the queue it first asked for, though
    // the numbering moves its starting queue.
    std::int32_t OrderingQueue() override {
        return m_AskedQueue ? *m_AskedQueue : startingRenderQueue;
    }

private:
    std::optional<std::int32_t> m_AskedQueue;
};
