// On the dim behind the dialogs (the click blocker, whose box the event camera hits beside every
// dialog): a tap runs the handlers that dialogs without a button of their own add while they
// show, so that a finger can close them.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Delegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

#define VORN_DIMTAP_FIELDS(F)                                                                      \
    F(ferrox::Ref<System::Action<>>, onTap, ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

class DimTap final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(DimTap, OndraEngine::FerroxBehaviour)
public:
    VORN_DIMTAP_FIELDS(FERROX_DECLARE_FIELD)
    DimTap() = default;
    // The dim's DimTap, added on first use; none without a live dim.
    static ferrox::Ref<DimTap> On(const ferrox::Ref<OndraEngine::GameObject>& dim);
    void Add(ferrox::Ref<System::Action<>> handler);
    void Remove(const ferrox::Ref<System::Action<>>& handler);
    // What the event camera sends on a tap.
    void OnClick();
};

void RegisterDimTapClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
