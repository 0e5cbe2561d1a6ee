// The agent info panel: one of the player's agents with its portrait, names, level, defence and
// offence and training stars. A screen's prefab carries the view; the screen gives it a view
// model over the play rules and the agent's state. The view fills its portrait binder from the
// process-wide container's injection, which AgentInfoRegistration registers.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/Array.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents {

inline constexpr const char* kAgentsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Agents";
inline constexpr const char* kStarOn = "ui_agent_property_Star";
inline constexpr const char* kStarOff = "ui_agent_property_StarOff";

// Star i of a training level's row: lit below the level (a level past the row lights it all).
inline const char* TierStar(std::int32_t index, std::int32_t trainingLevel) {
    return index < trainingLevel ? kStarOn : kStarOff;
}
// Sets each sprite's name to its star; missing sprites are skipped.
void ShowTierStars(const ferrox::ArrayRef<ferrox::Ref<UISprite>>& stars,
                   std::int32_t trainingLevel);

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IAgentInfoViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentInfoViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentInfoViewModel() = default;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> surname() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<std::int32_t> offense() = 0;
    // Has every value read again and signal where it changed.
    virtual void Update() = 0;
};

#define VORN_AGENTINFOVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>, _agent,               \
      ferrox::kFieldPrivate)

class AgentInfoViewModel final : public IAgentInfoViewModel {
    FERROX_CLASS(AgentInfoViewModel, IAgentInfoViewModel)
public:
    VORN_AGENTINFOVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentInfoViewModel() = default;
    // info: the PlayRules; agent: an agent state (ArgumentNullException without either).
    // Signals its values on every OnSomeStateChanged until destroyed.
    static ferrox::Ref<AgentInfoViewModel>
    New(ferrox::Ref<System::Object> info,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState> agent);

    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> surname() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<std::int32_t> defense() override;
    Readable<std::int32_t> offense() override;
    void Update() override;

    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadSurname();
    std::int32_t ReadLevel();
    std::int32_t ReadTrainingLevel();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<>> ChangeHandler();
};

#define VORN_AGENTINFOVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, NameLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SurnameLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, LevelLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, DefenseLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, OffenseLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      StaminaCurrent, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, StaminaMax,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UISlider>, StaminaSlider, ferrox::kFieldPublic)                                  \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, TierStars, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

class AgentInfoView final : public UIIoC::Common::Views::FerroxBehaviourView<IAgentInfoViewModel> {
    FERROX_CLASS(AgentInfoView, UIIoC::Common::Views::FerroxBehaviourView<IAgentInfoViewModel>)
public:
    VORN_AGENTINFOVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentInfoView() = default;
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory);

    void ShowName(ferrox::StringRef name);
    void ShowSurname(ferrox::StringRef surname);
    void ShowLevel(std::int32_t level);
    void ShowDefense(std::int32_t value);
    void ShowOffense(std::int32_t value);
    void ShowTrainingLevel(std::int32_t trainingLevel);

protected:
    void Wire() override;
};

namespace AgentInfoRegistrationSteps {
// The injection of AgentInfoView: its portrait binder, the container's AgentIconBindingFactory.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentInfoRegistrationSteps

// The registration class the composition root runs (a default registrator).
class AgentInfoRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AgentInfoRegistration, System::Object)
public:
    AgentInfoRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAgentInfoClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents
