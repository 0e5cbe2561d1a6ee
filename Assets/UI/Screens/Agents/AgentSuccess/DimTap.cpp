/*
 * Keeps one combined delegate on a GameObject and invokes it on a tap; callers fetch the component
 * through On, then Add a handler and later Remove that same one.
 */
#include "UI/Screens/Agents/AgentSuccess/DimTap.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

FERROX_DESCRIBE(DimTap) {
    VORN_DIMTAP_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnClick);
}

ferrox::Ref<DimTap> DimTap::On(const ferrox::Ref<OndraEngine::GameObject>& dim) {
    if (!OndraEngine::IsAlive(dim))
        return nullptr;
    ferrox::Ref<DimTap> tap = dim->GetComponent<DimTap>();
    // A component already on the dim is reused, so successive dialogs share one handler list.
    return OndraEngine::IsAlive(tap) ? tap : dim->AddComponent<DimTap>();
}

void DimTap::Add(ferrox::Ref<System::Action<>> handler) {
    onTap = ferrox::corlib::Combine(onTap, std::move(handler));
}

void DimTap::Remove(const ferrox::Ref<System::Action<>>& handler) {
    // A null handler, as from a dialog that no longer listens, leaves the list alone.
    if (handler)
        onTap = ferrox::corlib::Remove(onTap, handler);
}

void DimTap::OnClick() {
    // A handler may remove itself (its dialog closes): the list as it was at the tap runs.
    if (ferrox::Ref<System::Action<>> handlers = onTap)
        handlers->Invoke();
}

void RegisterDimTapClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DimTap>(image, "Vorn.Tarnwick.UIIoC.Game.Agents");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
