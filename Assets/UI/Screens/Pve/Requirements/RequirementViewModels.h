// The rows of what a mission requires: one per required agent or gear, with its icon and
// whether the player meets it (re-read on every change of the player's state, so a row turns
// met without the screen being reopened).
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "engine-api/Values/Color.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveMissionRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Agents {
class AgentRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}
namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

inline constexpr const char* kRequirementsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.Requirements";
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// The row face the mission view reads.
class IRequirementViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRequirementViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRequirementViewModel() = default;
    virtual Readable<ferrox::StringRef> icon() = 0;
    // The name is the screen's ("isStatisfied").
    virtual Readable<bool> isStatisfied() = 0;
    // Re-reads every value.
    void HandleStateChanged() { SignalStuffThatChanged(); }
};

// The tint of an unmet row's icon, frame and background; white when met.
OndraEngine::Color RequirementTint(bool satisfied);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve

namespace Vorn::Tarnwick::UIIoC::Game::Pve::Requirements {

using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;

class IAgentRequirementViewModel : public IRequirementViewModel {
    FERROX_CLASS(IAgentRequirementViewModel, IRequirementViewModel)
public:
    IAgentRequirementViewModel() = default;
    virtual Readable<ferrox::StringRef> agentName() = 0;
    virtual Readable<ferrox::StringRef> agentRarity() = 0;
    virtual Readable<ferrox::StringRef> background() = 0;
};

#define VORN_AGENTREQUIREMENTVIEWMODEL_FIELDS(F)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::Requirements::PlayRulesRef, _info,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agent,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef>, _mission,         \
      ferrox::kFieldPrivate)
// Without an agent: empty texts, and met.
class AgentRequirementViewModel final : public IAgentRequirementViewModel {
    FERROX_CLASS(AgentRequirementViewModel, IAgentRequirementViewModel)
public:
    VORN_AGENTREQUIREMENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentRequirementViewModel();
    ~AgentRequirementViewModel() override;
    static ferrox::Ref<AgentRequirementViewModel>
    New(ferrox::Ref<System::Object> info,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef> agent,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> mission);
    Readable<ferrox::StringRef> icon() override;
    Readable<bool> isStatisfied() override;
    Readable<ferrox::StringRef> agentName() override;
    Readable<ferrox::StringRef> agentRarity() override;
    Readable<ferrox::StringRef> background() override;

    ferrox::StringRef ReadIcon();
    bool ReadIsStatisfied();
    ferrox::StringRef ReadAgentName();
    ferrox::StringRef ReadAgentRarity();
    ferrox::StringRef ReadBackground();

protected:
    void OnDestroyed() override;
};

#define VORN_GEARREQUIREMENTVIEWMODEL_FIELDS(F)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::Requirements::PlayRulesRef, _info,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>, _gear,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef>, _mission,         \
      ferrox::kFieldPrivate)
// Met only when the missing count of its gear is exactly 0.
class GearRequirementViewModel final : public IRequirementViewModel {
    FERROX_CLASS(GearRequirementViewModel, IRequirementViewModel)
public:
    VORN_GEARREQUIREMENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearRequirementViewModel();
    ~GearRequirementViewModel() override;
    static ferrox::Ref<GearRequirementViewModel>
    New(ferrox::Ref<System::Object> info,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef> gear,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> mission);
    Readable<ferrox::StringRef> icon() override;
    Readable<bool> isStatisfied() override;

    ferrox::StringRef ReadIcon();
    bool ReadIsStatisfied();

protected:
    void OnDestroyed() override;
};

// (requirement: an AgentRef or a GearRef, mission) → its row; null for anything else.
ferrox::Ref<IRequirementViewModel>
MakeRequirementRow(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> requirement,
                   ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> m);

void RegisterRequirementClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::Requirements
