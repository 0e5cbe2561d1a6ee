// The heal dialog ("HealAgentDialog" in the state "HealAgentUIState"): an injured agent's name,
// the time left and the money price that falls with it; heal (through the spend-money command),
// close, and, when opened from a team slot, put another agent into that slot. It closes itself
// at the first state change after which the agent is fit.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Widgets/UIControls.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

class IHealAgentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHealAgentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHealAgentViewModel() = default;
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> agentName() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isIncapacitated() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> canReplace() = 0;
    // The countdown text while the agent is injured, none otherwise.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef>
    incapacitationRemainingTime() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<std::int32_t> healingPrice() = 0;
    virtual void Close() = 0;
    virtual void Heal() = 0;
    virtual void ReplaceAgent() = 0;
};

// `_info` is the play rules, `_orders` the IPlayOrders, `_spendMoney` the SpendMoneyDialogCommand.
#define VORN_HEALAGENTVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agent,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _onReplace, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _spendMoney, ferrox::kFieldPrivate)                             \
    F(bool, _canReplace, ferrox::kFieldPrivate)

class HealAgentViewModel final : public IHealAgentViewModel {
    FERROX_CLASS(HealAgentViewModel, IHealAgentViewModel)
public:
    VORN_HEALAGENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HealAgentViewModel() = default;
    // Every argument is required (ArgumentNullException).
    static ferrox::Ref<HealAgentViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<AgentRef> agent, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> onReplace, ferrox::Ref<System::Object> spendMoney,
        bool canReplace);
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> agentName() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isIncapacitated() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> canReplace() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef>
    incapacitationRemainingTime() override;
    UIIoC::Common::ViewModels::ReadableRef<std::int32_t> healingPrice() override;
    void Close() override;
    void Heal() override;
    void ReplaceAgent() override;

    ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState> GetAgentState();
    ferrox::StringRef ReadName();
    bool ReadIncapacitated();
    bool ReadCachedIncapacitated();
    bool ReadCanReplace() { return _canReplace; }
    ferrox::StringRef ReadRemaining();
    std::int32_t ReadPrice();
    void HandleSomeStateChanged();
    // The purchase's continuation: the heal order for the agent's passport, then close.
    void HealNow();

protected:
    void OnDestroyed() override;
};

#define VORN_HEAL_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_HEALAGENTVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<VORN_HEAL_LABEL>, BabbleLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, HealButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, ReplaceButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_HEAL_LABEL>, TimerLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_HEAL_LABEL>, PriceLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)

class HealAgentView final : public UIIoC::Common::Views::FerroxBehaviourView<IHealAgentViewModel> {
    FERROX_CLASS(HealAgentView, UIIoC::Common::Views::FerroxBehaviourView<IHealAgentViewModel>)
public:
    VORN_HEALAGENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HealAgentView() = default;
    void ShowName(ferrox::StringRef name);
    void ShowTime(ferrox::StringRef text);
    void ShowPrice(std::int32_t price);
    void ShowHealEnabled(bool enabled);
    void ShowReplace(bool canReplace);

protected:
    void Wire() override;
};

// The registration class the composition root runs (a default registrator): "HealAgentUIState".
class HealAgentRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(HealAgentRegistration, System::Object)
public:
    HealAgentRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterHealAgentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
