/*
 * Hands the render queue that the UI's numbering gives this panel on to the materials of the
 * particle systems beneath it. A turn in the numbering stores the queue, applies it and moves the
 * running number on by one; LateUpdate lets the numbering run and then applies the result again.
 * The materials and the last applied queue are kept, so an unchanged queue costs no writes.
 */
#include "UI/Framework/ScrollViews/UIParticlePanel.h"

#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Particles/ParticleSystem.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

FERROX_DESCRIBE(UIParticlePanel) {
    VORN_UIPARTICLEPANEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, RefreshSelf);
    FERROX_METHOD(builder, UpdateDrawCalls);
    FERROX_METHOD(builder, UpdateMaterials);
    FERROX_METHOD(builder, LateUpdate);
}

void UIParticlePanel::RefreshSelf(std::int32_t* queue) {
    if (queue == nullptr)
        return;
    startingRenderQueue = *queue;
    UpdateDrawCalls();
    *queue += 1;
}

bool UIParticlePanel::NumberOwnQueue(std::int32_t& next) {
    // Saved before RefreshSelf overwrites startingRenderQueue, because OrderingQueue goes on
    // sorting by the first value.
    if (!m_AskedQueue)
        m_AskedQueue = startingRenderQueue;
    RefreshSelf(&next);
    return true;
}

void UIParticlePanel::LateUpdate() {
    NumberRenderQueues();
    UpdateDrawCalls();
}

void UIParticlePanel::UpdateDrawCalls() {
    UpdateMaterials();
}

void UIParticlePanel::UpdateMaterials() {
    if (!_materials)
        _materials = OndraEngine::Component::List<OndraEngine::Material>::New();
    // While nothing has been found the search is repeated at each call; once the list holds a
    // material, systems added later are not picked up.
    if (_materials->get_Count() == 0) {
        for (const ferrox::Ref<OndraEngine::ParticleSystem>& system :
             get_gameObject()->GetComponentsInChildren<OndraEngine::ParticleSystem>(true)) {
            if (!OndraEngine::IsAlive(system))
                continue;
            ferrox::Ref<OndraEngine::Renderer> renderer =
                system->GetComponent<OndraEngine::Renderer>();
            if (!OndraEngine::IsAlive(renderer))
                continue;
            if (ferrox::Ref<OndraEngine::Material> material = renderer->get_material();
                OndraEngine::IsAlive(material))
                _materials->Add(material);
        }
    }
    if (startingRenderQueue == _queue)
        return;
    _queue = startingRenderQueue;
    const std::int32_t count = _materials->get_Count();
    for (std::int32_t i = 0; i < count; ++i)
        if (ferrox::Ref<OndraEngine::Material> m = _materials->get_Item(i); OndraEngine::IsAlive(m))
            m->set_renderQueue(_queue);
}
