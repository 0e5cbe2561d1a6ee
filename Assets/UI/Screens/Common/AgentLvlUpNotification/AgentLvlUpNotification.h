// The agent level-up dialog: the notification centre hands over a play-rules notification of an
// agent's level-up; the dialog shows the agent's portrait, its new level against the maximum,
// the old defence and offence with their gains and the experience still needed (or the cap),
// and both its buttons mark the notification read and hide the main-bar dialog.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::Game::Model::State::Notifications {
// A forward declaration is enough here, as the header just names the type inside a Ref. The source
// file includes the full definition.
class AgentLevelUpNotification;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification {

// Class namespace for the view models and the view; the registration class is registered under a
// different one.
inline constexpr const char* kAgentLvlUpNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.AgentLvlUpNotification";
// Passed to the dialog state as the name of its prefab, so it must change together with the asset.
inline constexpr const char* kAgentLvlUpPrefab = "AgentLvlUpNotification";

// Short name for the observable values that the view model hands to the view's bindings.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// What the view knows of the dialog's data. The view and the dialog state are both typed on this
// class, so another implementation could take the place of the one below without touching the
// view. A value added here needs an accessor and a reader in the implementation and a binding in
// Wire.
class IAgentLvlUpNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentLvlUpNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentLvlUpNotificationViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> backgroundId() = 0;
    // The agent's training level, which selects the cap behind levelMax. It is a separate count
    // from level, the experience level the notification announces.
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<std::int32_t> level() = 0;
    // Holds 0 when no cap can be found for the agent.
    virtual Readable<std::int32_t> levelMax() = 0;
    // Gains are kept apart from the old values: with defenseOld 50 and defenseDelta 5 the agent
    // now stands at 55, a sum that no member supplies.
    virtual Readable<std::int32_t> defenseDelta() = 0;
    virtual Readable<std::int32_t> offenseDelta() = 0;
    virtual Readable<std::int32_t> defenseOld() = 0;
    virtual Readable<std::int32_t> offenseOld() = 0;
    // Meaningful while xpLevelCapReached is false; the view shows one or the other.
    virtual Readable<std::int32_t> nextLevelXp() = 0;
    virtual Readable<bool> xpLevelCapReached() = 0;
    virtual void ClickClose() = 0;
};

// Field list in which F receives type, name and flags. It is expanded once to declare the members
// and once to describe them to the runtime, so one edit serves both. Types are spelled from the
// global namespace because plain Game inside this namespace would find UIIoC::Game instead of
// Tarnwick::Game. The first three fields are typed as Object; New verifies their real types and
// the code casts them where it needs more. _agentState may be null, and _agentRef may be null even
// when the state is set.
#define VORN_AGENTLVLUPNOTIFICATIONVIEWMODEL_FIELDS(F)                                             \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _notification, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Notifications::AgentLevelUpNotification>,  \
      _agentLevelUpNotification, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>, _agentState,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)

// Create it through New, not through the default constructor: the level and stat readers use
// _agentLevelUpNotification without a null test and rely on New having filled it. The object keeps
// strong references to the digest and the notification, so both are still there at the click.
class AgentLvlUpNotificationViewModel final : public IAgentLvlUpNotificationViewModel {
    FERROX_CLASS(AgentLvlUpNotificationViewModel, IAgentLvlUpNotificationViewModel)
public:
    VORN_AGENTLVLUPNOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentLvlUpNotificationViewModel() = default;
    // playInfo: the PlayRules; digest: an INotificationDigest; notification: the digest's
    // play-rules notification of a level-up (ArgumentException otherwise). An agent no longer
    // in the state leaves the agent's values empty. onClose may be null.
    static ferrox::Ref<AgentLvlUpNotificationViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> digest,
        ferrox::Ref<System::Object> notification, ferrox::Ref<System::Action<>> onClose);

    // These accessors are generated by a macro in the source file, each over the Read method of
    // the matching name.
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> backgroundId() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    Readable<std::int32_t> defenseDelta() override;
    Readable<std::int32_t> offenseDelta() override;
    Readable<std::int32_t> defenseOld() override;
    Readable<std::int32_t> offenseOld() override;
    Readable<std::int32_t> nextLevelXp() override;
    Readable<bool> xpLevelCapReached() override;
    // Marks the notification read, then runs the close action.
    void ClickClose() override;

    // Compute the plain values behind the accessors. The readers of name, images and caps cope
    // with a missing agent; those of level, defence and offence depend on the notification alone.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadBackgroundId();
    // Returns the snapshot taken by New, so it does not follow a later change in the agent's
    // copies.
    std::int32_t ReadTrainingLevel();
    std::int32_t ReadLevel();
    std::int32_t ReadLevelMax();
    std::int32_t ReadDefenseDelta();
    std::int32_t ReadOffenseDelta();
    std::int32_t ReadDefenseOld();
    std::int32_t ReadOffenseOld();
    // Looks at the agent's state when it runs, and does not go below 0.
    std::int32_t ReadNextLevelXp();
    bool ReadXpLevelCapReached();
};

// Field list used like the view model's. The public fields are the dialog's widgets, the private
// ones the factories given to Setup. Labels and buttons may be left unset, as the code tests them
// before use; the two textures are passed to the factories as they are. Most labels are
// LabelLocalization and receive finished text; NameLabel is a plain UILabel.
#define VORN_AGENTLVLUPNOTIFICATIONVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, AgentBackgroundImage, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      TrainingLevelLabel, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, LevelLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      LevelMaxLabel, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, DefenseLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, OffenseLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NextLevelXpLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ConfirmButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _agentPhotoBindingFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _agentBackgroundBindingFactory, ferrox::kFieldPrivate)

// Holds no data of its own beyond widgets and factories: what it shows arrives through the
// bindings made in Wire. Setup comes first, then Wire, with the view model set in between or
// before.
class AgentLvlUpNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentLvlUpNotificationViewModel> {
    FERROX_CLASS(AgentLvlUpNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentLvlUpNotificationViewModel>)
public:
    VORN_AGENTLVLUPNOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentLvlUpNotificationView() = default;
    // Stores the factories and binds nothing itself; a call after Wire would not change the
    // pictures.
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> photoBindingFactory,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backgroundBindingFactory);

    // The Show methods are the targets of the bindings. Each replaces the whole text of its label,
    // so repeated calls are harmless and their order does not matter.
    void ShowName(ferrox::StringRef name);
    void ShowTrainingLevel(std::int32_t value);
    void ShowLevel(std::int32_t value);
    void ShowLevelMax(std::int32_t value);
    // Takes the old value and the gain, in that order, and so does ShowOffense.
    void ShowDefense(std::int32_t old, std::int32_t delta);
    void ShowOffense(std::int32_t old, std::int32_t delta);
    // When capReached is true, xp is not read.
    void ShowNextLevel(bool capReached, std::int32_t xp);

protected:
    // Adds bindings on each call, so a second run over the same view would bind the widgets and
    // buttons twice.
    void Wire() override;
};

// (digest, notification): dispatches EvtShowAgentLvlUpNotification to "UINavigation".
// AgentLvlUpNotificationUIStateFactory: the dialog state over "AgentLvlUpNotification".
namespace AgentLvlUpNotificationRegistrationSteps {
// Kept apart from the registration class, so the same entries can be put into a container without
// creating a registrator.
void Register(const ferrox::Ref<DI::Container>& container);
}

// The registration class the composition root runs (a default registrator); put after the
// shell's and the main bar's registration classes, so that its entries replace their stand-ins.
class AgentLvlUpNotificationRegistration final : public System::Object, public DI::IRegistrator {
    // Derives from System::Object for the runtime and from IRegistrator for the container; the
    // runtime learns of the second one from the class description in the source file.
    FERROX_CLASS(AgentLvlUpNotificationRegistration, System::Object)
public:
    AgentLvlUpNotificationRegistration() = default;
    // Adds container entries and opens nothing; the dialog is built later, when the registered
    // factories are invoked.
    void Register(DI::Container* container) override;
};

// Makes the classes known to the runtime image, which is separate from the container registration
// above. A new described class of this dialog needs an entry there too.
void RegisterAgentLvlUpNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification
