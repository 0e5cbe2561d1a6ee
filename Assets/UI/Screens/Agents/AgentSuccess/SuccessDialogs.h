// The twin dialogs that celebrate a finished evolution ("AgentEvolutionSuccessView") and a
// finished training ("AgentTrainingSuccessView"): the agents' pictures distort while the agent's
// name and the new level type in, a burst, the ribbon and the reached level appear, then the
// dialog fades out and closes itself at the animation's end. Neither has a button: a tap on the
// dim beside it (the click blocker given by SetDim) closes it at once, so a finger need not wait.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Animation/UITextureDistortion.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough here, since the header only takes the image by reference in
// RegisterAgentSuccessClasses.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// The bottom line: "IDS_MAX_TRAINING_LEVEL" at the maximum, else "IDS_TRAINING_LEVEL_X" with the
// level; the top line "IDS_X_REACHED" with the name upper-cased.
ferrox::StringRef SuccessReachedLine(const ferrox::StringRef& name);
// The level is left out of the text at the maximum, so isMax decides first: with isMax true, level
// 3 and level 5 give the same line, and with isMax false the number appears in it.
ferrox::StringRef SuccessLevelLine(bool isMax, std::int32_t level);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents

// Short type names for the field lists below. They are spelled from the global namespace because
// the lists expand inside classes of two different namespaces and must name the same type in both.
// They stay defined for whoever includes this header.
#define VORN_SUCCESS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_SUCCESS_CURVES ::UIAnimationCurvesBase
#define VORN_SUCCESS_GROUP ::UIAnimationCurvesGroup
#define VORN_SUCCESS_TYPING ::Vorn::UIAnimation::UIAnimationTypingText

// The prefab fields both twins carry, in their order after the pictures.
#define VORN_SUCCESS_COMMON_FIELDS(F)                                                              \
    F(ferrox::Ref<VORN_SUCCESS_LABEL>, AgentTrainingLevel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_SUCCESS_LABEL>, AgentTextLevelLabelTop, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_SUCCESS_LABEL>, AgentTextLevelLabelBottom, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, EvolutionGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, EvolutionSuccessGroup, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_SUCCESS_GROUP>, SuccessRibbonAppear, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Label0Appear, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Label1Appear, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Label0SlideOut, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Label1SlideOut, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_SUCCESS_TYPING>, Label0Typing, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SUCCESS_TYPING>, Label1Typing, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, TrainingLevelCurvesFade, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, TrainingLevelCurvesPosition, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_SUCCESS_GROUP>, SuccessMessageAppear, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon0DistortTextureCurves, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon0DistortShaderCurves, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon1DistortTextureCurves, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon1DistortShaderCurves, ferrox::kFieldPublic)

// Kept apart from the common list because the evolution view puts its third picture's distortion
// curves before these two fields and that picture's position curves after them. The training view,
// with two pictures, places the lists directly one after the other.
#define VORN_SUCCESS_TAIL_FIELDS(F)                                                                \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, AgentIcon0PositionCurves, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, AgentIcon1PositionCurves, ferrox::kFieldPublic)

// The last eight fields of both twins: three public curve fields, then five private ones that hold
// what the running dialog works with. The audio manager and the animation are held as plain
// System::Object, so code that uses them has to cast to the type it needs.
#define VORN_SUCCESS_END_FIELDS(F)                                                                 \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Agent0IdleCurves, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, FadeInDialogueCurves, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_SUCCESS_GROUP>, TransitionOutDialogue, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<OndraEngine::GameObject>, _dim, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _dimHandler, ferrox::kFieldPrivate)

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionSuccess {

// Declared again in the training namespace below. Both aliases name the same ReadableRef, so
// values of the two dialogs have the same type for equal T.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AgentRef = ::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef;

// The two dialog namespaces each have a kNamespace of their own, so an unqualified use takes the
// one of the enclosing namespace. Code placed in the common Agents namespace has to qualify it.
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Agents.AgentEvolutionSuccess";

// What the evolution view sees of its data. The view is bound to this interface and not to the
// final class, so a new value for the dialog has to be declared here first and then overridden in
// AgentEvolutionSuccessViewModel.
class IAgentEvolutionSuccessViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentEvolutionSuccessViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentEvolutionSuccessViewModel() = default;
    // The plain name; the upper-casing belongs to SuccessReachedLine, so an implementation need
    // not change the case.
    virtual Readable<ferrox::StringRef> agentName() = 0;
    // Three pictures, numbered like the view's AgentIcon0 to AgentIcon2. An evolution involves
    // three agents, the evolved one and two others, where a training has a single agent.
    virtual Readable<ferrox::StringRef> agentIcon0() = 0;
    virtual Readable<ferrox::StringRef> agentIcon1() = 0;
    virtual Readable<ferrox::StringRef> agentIcon2() = 0;
    // Goes together with isMaxTrainingLevel: the pair supplies the two arguments of
    // SuccessLevelLine.
    virtual Readable<std::int32_t> finalTrainingLevel() = 0;
    virtual Readable<bool> isMaxTrainingLevel() = 0;
    // Takes no reason for closing, so the animation's end and a tap on the dim look the same to
    // the view model.
    virtual void Close() = 0;
};

// `_playInfo` is the play rules.
#define VORN_AGENTEVOLUTIONSUCCESSVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef0,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef1,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef2,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)

// Carries the values of one finished evolution: three agents, the level and the action that closes
// the dialog. Each readable of the interface has a Read method below with the same result type,
// for example agentIcon2 with ReadIcon2 and isMaxTrainingLevel with ReadIsMax. A further readable
// needs both halves.
class AgentEvolutionSuccessViewModel final : public IAgentEvolutionSuccessViewModel {
    FERROX_CLASS(AgentEvolutionSuccessViewModel, IAgentEvolutionSuccessViewModel)
public:
    // The list is expanded with a macro that declares the members. Passing the macro as an
    // argument lets the same list serve other purposes, so a field is added to the list and not
    // here.
    VORN_AGENTEVOLUTIONSUCCESSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentEvolutionSuccessViewModel() = default;
    // info: the play rules; onClose required (ArgumentNullException).
    static ferrox::Ref<AgentEvolutionSuccessViewModel>
    New(ferrox::Ref<System::Object> info, std::int32_t level, ferrox::Ref<AgentRef> evolved,
        ferrox::Ref<AgentRef> first, ferrox::Ref<AgentRef> second,
        ferrox::Ref<System::Action<>> onClose);
    // The overrides return observable values, not snapshots; the plain value comes from the
    // matching Read method.
    Readable<ferrox::StringRef> agentName() override;
    Readable<ferrox::StringRef> agentIcon0() override;
    Readable<ferrox::StringRef> agentIcon1() override;
    Readable<ferrox::StringRef> agentIcon2() override;
    Readable<std::int32_t> finalTrainingLevel() override;
    Readable<bool> isMaxTrainingLevel() override;
    // Ends in the action that New demands, which is why that argument may not be null.
    void Close() override;

    // The readers return the value itself, without the Readable wrapper, and take no arguments,
    // the shape that a System::Func over the result type binds to.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon0();
    ferrox::StringRef ReadIcon1();
    ferrox::StringRef ReadIcon2();
    // Returns the stored level without asking the play rules, so a change of the play state does
    // not by itself change the number shown.
    std::int32_t ReadLevel() { return _trainingLevel; }
    bool ReadIsMax();
};

// The order is pictures, common fields, the third picture's distortion curves, tail, the third
// picture's position curves, end. That makes 3 + 21 + 2 + 2 + 1 + 8 = 37 fields. A field put into
// one of the shared lists lands in the training view too; one meant for the evolution alone
// belongs directly in this list.
#define VORN_AGENTEVOLUTIONSUCCESSVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::UIAnimation::UITextureCustom>, AgentIcon0, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::UIAnimation::UITextureCustom>, AgentIcon1, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::UIAnimation::UITextureCustom>, AgentIcon2, ferrox::kFieldPublic)         \
    VORN_SUCCESS_COMMON_FIELDS(F)                                                                  \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon2DistortTextureCurves, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, Icon2DistortShaderCurves, ferrox::kFieldPublic)            \
    VORN_SUCCESS_TAIL_FIELDS(F)                                                                    \
    F(ferrox::Ref<VORN_SUCCESS_CURVES>, AgentIcon2PositionCurves, ferrox::kFieldPublic)            \
    VORN_SUCCESS_END_FIELDS(F)

// Plays the evolution dialog over a bound IAgentEvolutionSuccessViewModel. Setup brings in the
// services, Wire and Unwire bracket the time the view is bound, and the argumentless calls in the
// middle are steps that the animation sequence runs. The dialog has two ways to end, Finished and
// TapClose, and both must lead to a single close.
class AgentEvolutionSuccessView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentEvolutionSuccessViewModel> {
    // The base is a template instance, so the class macro is given the complete type, including
    // the view-model interface.
    FERROX_CLASS(AgentEvolutionSuccessView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentEvolutionSuccessViewModel>)
public:
    // Expands to the public prefab fields and the private working fields alike; the access of each
    // is given in the list by kFieldPublic or kFieldPrivate.
    VORN_AGENTEVOLUTIONSUCCESSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentEvolutionSuccessView() = default;
    // audioManager: an IAudioManager (or none).
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<System::Object> audioManager);
    // Takes plain values, not readables, so the three texts are set together from one consistent
    // reading of name, level and maximum.
    void ShowTexts(bool isMax, ferrox::StringRef name, std::int32_t level);
    void BuildAnimation();
    // The sequence's calls.
    void Prepare();
    // This step and the ones up to Finished take no arguments and return nothing, so each fits a
    // System::Action<> that a sequence can run at its moment.
    void AddEffect();
    void ShowSuccess();
    void ShowFinalLevel();
    // Counterpart of ShowSuccess: the view has one group for the evolution itself and another for
    // the success, EvolutionGroup and EvolutionSuccessGroup.
    void HideBefore();
    // The regular end, reached when the animation runs out. A tap on the dim gets there first by
    // stopping the animation.
    void Finished();
    // The dim whose tap closes the dialog while it is wired (none: only the animation's end).
    void SetDim(ferrox::Ref<OndraEngine::GameObject> dim);
    // A tap on the dim: the animation stops and the dialog closes, once.
    void TapClose();

protected:
    // Hooks of the base view, protected because the framework calls them and not the dialog's
    // users. Whatever Wire attaches, the dim's handler included, has to come off in Unwire, or a
    // later tap would reach a view that is no longer bound.
    void Wire() override;
    void Unwire() override;
};

// The registration's factories, resolved when the dialog's state is entered: the view model of
// the start event's values, and the dialog's appearance over it (the view set up and bound).
VORN_SHELL_DELEGATE(AgentEvolutionSuccessViewModelFactory,
                    ferrox::Ref<IAgentEvolutionSuccessViewModel>, std::int32_t,
                    ferrox::Ref<AgentRef>, ferrox::Ref<AgentRef>, ferrox::Ref<AgentRef>)
VORN_SHELL_DELEGATE(AgentEvolutionSuccessAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IAgentEvolutionSuccessViewModel>)

class AgentEvolutionSuccessRegistration final : public System::Object, public DI::IRegistrator {
    // The runtime base is System::Object alone; IRegistrator comes in through C++ inheritance and
    // is not named to the class macro.
    FERROX_CLASS(AgentEvolutionSuccessRegistration, System::Object)
public:
    AgentEvolutionSuccessRegistration() = default;
    // AgentEvolutionSuccessUIStateFactory (a new startable dialog state per call), the view-model
    // and appearance factories it resolves, and the game object "AgentEvolutionSuccessView".
    void Register(DI::Container* container) override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionSuccess

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingSuccess {

// The same alias as in the evolution namespace, repeated because neither dialog namespace encloses
// the other.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AgentRef = ::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef;

// Differs from the evolution's constant of the same name, so the twins' classes can be told apart
// by namespace.
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Agents.AgentTrainingSuccess";

// The training counterpart of the evolution interface, with two pictures in place of three. The
// interfaces have no common base of their own beyond BaseViewModel, so a change meant for both
// dialogs has to be made in both.
class IAgentTrainingSuccessViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentTrainingSuccessViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentTrainingSuccessViewModel() = default;
    virtual Readable<ferrox::StringRef> agentName() = 0;
    // Two pictures of one trained agent: the view has two picture widgets, while the view model
    // stores a single agent.
    virtual Readable<ferrox::StringRef> agentIcon0() = 0;
    virtual Readable<ferrox::StringRef> agentIcon1() = 0;
    virtual Readable<std::int32_t> finalTrainingLevel() = 0;
    virtual Readable<bool> isMaxTrainingLevel() = 0;
    virtual void Close() = 0;
};

// One agent where the evolution keeps three. The close action stands before the level here and
// after it in the evolution's list, so the two lists are not interchangeable by position.
#define VORN_AGENTTRAININGSUCCESSVIEWMODEL_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)

// Carries the values of one finished training. It has five readables but four readers, since a
// single ReadIcon stands beside the two picture readables.
class AgentTrainingSuccessViewModel final : public IAgentTrainingSuccessViewModel {
    FERROX_CLASS(AgentTrainingSuccessViewModel, IAgentTrainingSuccessViewModel)
public:
    VORN_AGENTTRAININGSUCCESSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentTrainingSuccessViewModel() = default;
    // The level precedes the agent, as in the AgentTrainingSuccessViewModelFactory delegate. The
    // delegate leaves out the rules and the close action, so whoever implements it must supply
    // both.
    static ferrox::Ref<AgentTrainingSuccessViewModel> New(ferrox::Ref<System::Object> info,
                                                          std::int32_t level,
                                                          ferrox::Ref<AgentRef> agent,
                                                          ferrox::Ref<System::Action<>> onClose);
    Readable<ferrox::StringRef> agentName() override;
    Readable<ferrox::StringRef> agentIcon0() override;
    Readable<ferrox::StringRef> agentIcon1() override;
    Readable<std::int32_t> finalTrainingLevel() override;
    Readable<bool> isMaxTrainingLevel() override;
    void Close() override;

    ferrox::StringRef ReadName();
    // Has no number in its name because there is one agent to read from, unlike ReadIcon0 to
    // ReadIcon2 of the evolution.
    ferrox::StringRef ReadIcon();
    // The level the agent has reached, not the one it was trained from: a training of a copy at
    // level 2 is reported with 3.
    std::int32_t ReadLevel() { return _trainingLevel; }
    bool ReadIsMax();
};

// The pictures are UITextureDistortion here and UITextureCustom in the evolution view, so they
// cannot move into the common list. The total is 2 + 21 + 2 + 8 = 33 fields, four fewer than the
// evolution: one picture, two distortion curves and one position curve.
#define VORN_AGENTTRAININGSUCCESSVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<::UITextureDistortion>, AgentIcon0, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UITextureDistortion>, AgentIcon1, ferrox::kFieldPublic)                        \
    VORN_SUCCESS_COMMON_FIELDS(F)                                                                  \
    VORN_SUCCESS_TAIL_FIELDS(F)                                                                    \
    VORN_SUCCESS_END_FIELDS(F)

// The twin of AgentEvolutionSuccessView with the same methods in the same order. The views share
// field lists but no base class with behaviour of their own, so a change to the flow of one does
// not reach the other.
class AgentTrainingSuccessView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentTrainingSuccessViewModel> {
    FERROX_CLASS(AgentTrainingSuccessView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentTrainingSuccessViewModel>)
public:
    VORN_AGENTTRAININGSUCCESSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentTrainingSuccessView() = default;
    // Same contract as in the evolution view: the factory binds the agents' pictures and the audio
    // manager may be absent, so its use has to allow for null.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<System::Object> audioManager);
    void ShowTexts(bool isMax, ferrox::StringRef name, std::int32_t level);
    void BuildAnimation();
    void Prepare();
    void AddEffect();
    void ShowSuccess();
    void ShowFinalLevel();
    void HideBefore();
    void Finished();
    // The dim whose tap closes the dialog while it is wired (none: only the animation's end).
    void SetDim(ferrox::Ref<OndraEngine::GameObject> dim);
    // A tap on the dim: the animation stops and the dialog closes, once.
    void TapClose();

protected:
    // The same pairing as in the evolution view: the bound time starts with Wire and ends with
    // Unwire.
    void Wire() override;
    void Unwire() override;
};

// The macro takes the delegate's name, its result type, then the parameters: here a level and the
// trained agent. The evolution's delegate takes three agents after the level.
VORN_SHELL_DELEGATE(AgentTrainingSuccessViewModelFactory,
                    ferrox::Ref<IAgentTrainingSuccessViewModel>, std::int32_t,
                    ferrox::Ref<AgentRef>)
VORN_SHELL_DELEGATE(AgentTrainingSuccessAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IAgentTrainingSuccessViewModel>)

class AgentTrainingSuccessRegistration final : public System::Object, public DI::IRegistrator {
    // A registrator of its own, so each dialog can be registered without the other.
    FERROX_CLASS(AgentTrainingSuccessRegistration, System::Object)
public:
    AgentTrainingSuccessRegistration() = default;
    // AgentTrainingSuccessUIStateFactory (a new startable dialog state per call), the view-model
    // and appearance factories it resolves, and the game object "AgentTrainingSuccessView".
    void Register(DI::Container* container) override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingSuccess

namespace Vorn::Tarnwick::UIIoC::Game::Agents {
// Declared in the namespace around both dialogs, since it is not tied to either of them.
void RegisterAgentSuccessClasses(ferrox::Image& image);
}
