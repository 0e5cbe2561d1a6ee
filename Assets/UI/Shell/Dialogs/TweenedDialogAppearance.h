// The animated appearances of the dialog prefabs: components that open a dialog by playing its
// tween group forwards and close it by playing the group backwards, telling when an animation
// starts and ends (the dialog factories block the input for exactly that time). The up-tweened
// kind also places its dialog: it slides up between two heights of the UI root and sizes its
// bounding widget to the room between the top and bottom limits.
#pragma once

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Dialogs {

inline constexpr const char* kTweenedDialogsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Dialogs";

using TransitionEvent = System::Action<>;
namespace ViewModels = ::Vorn::Tarnwick::UIIoC::Common::ViewModels;

class ITweenedAppearance {
    FERROX_INTERFACE(ITweenedAppearance)
public:
    virtual ~ITweenedAppearance() = default;
    virtual void add_onTransitionFinished(ferrox::Ref<TransitionEvent> handler) = 0;
    virtual void remove_onTransitionFinished(ferrox::Ref<TransitionEvent> handler) = 0;
    virtual void add_onTransitionStarted(ferrox::Ref<TransitionEvent> handler) = 0;
    virtual void remove_onTransitionStarted(ferrox::Ref<TransitionEvent> handler) = 0;
};

#define VORN_TRANSITION_EVENT_FIELDS(F)                                                            \
    VORN_APPEARANCE_EVENT_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Dialogs::TransitionEvent>,                \
      onTransitionStarted, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Dialogs::TransitionEvent>,                \
      onTransitionFinished, ferrox::kFieldPrivate)

#define VORN_TRANSITION_EVENT_ACCESSORS                                                            \
    VORN_APPEARANCE_EVENT_ACCESSORS                                                                \
    void add_onTransitionFinished(ferrox::Ref<TransitionEvent> h) override {                       \
        ViewModels::Listeners::Add(onTransitionFinished, h);                                       \
    }                                                                                              \
    void remove_onTransitionFinished(ferrox::Ref<TransitionEvent> h) override {                    \
        ViewModels::Listeners::Remove(onTransitionFinished, h);                                    \
    }                                                                                              \
    void add_onTransitionStarted(ferrox::Ref<TransitionEvent> h) override {                        \
        ViewModels::Listeners::Add(onTransitionStarted, h);                                        \
    }                                                                                              \
    void remove_onTransitionStarted(ferrox::Ref<TransitionEvent> h) override {                     \
        ViewModels::Listeners::Remove(onTransitionStarted, h);                                     \
    }

using AppearanceEvent = ::Vorn::Tarnwick::UIIoC::Common::Views::Appearances::AppearanceEvent;

#define VORN_TWEENEDDIALOGAPPEARANCE_FIELDS(F)                                                     \
    F(ferrox::Ref<UIPlayTween>, tweenPlayer, ferrox::kFieldPublic)                                 \
    F(bool, _inTransition, ferrox::kFieldPrivate)                                                  \
    VORN_TRANSITION_EVENT_FIELDS(F)

// Opens by activating its object and playing the tween player forwards two frames later;
// closes by playing it backwards and deactivating the object at the end.
class TweenedDialogAppearance final
    : public OndraEngine::FerroxBehaviour,
      public ::Vorn::Tarnwick::UIIoC::Common::Views::Appearances::IAppearance,
      public ITweenedAppearance {
    FERROX_CLASS(TweenedDialogAppearance, OndraEngine::FerroxBehaviour)
public:
    VORN_TWEENEDDIALOGAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    TweenedDialogAppearance() = default;
    VORN_TRANSITION_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
    // The tween player's finish steps.
    void OpenFinished();
    void CloseFinished();
    // Drops every listener: a dialog object kept closed is opened again through new
    // appearances, which must not find the last ones' listeners.
    void ForgetListeners();
};

#define VORN_UPTWEENEDDIALOGAPPEARANCE_FIELDS(F)                                                   \
    F(ferrox::Ref<UIPlayTween>, tweenPlayer, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<TweenPosition>, tweenPosition, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<TweenAlpha>, tweenAlpha, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIWidget>, boundingWidget, ferrox::kFieldPublic)                                 \
    F(bool, _inTransition, ferrox::kFieldPrivate)                                                  \
    VORN_TRANSITION_EVENT_FIELDS(F)

// The same, sliding the dialog vertically between limits set by its factory.
class UpTweenedDialogAppearance final
    : public OndraEngine::FerroxBehaviour,
      public ::Vorn::Tarnwick::UIIoC::Common::Views::Appearances::IAppearance,
      public ITweenedAppearance {
    FERROX_CLASS(UpTweenedDialogAppearance, OndraEngine::FerroxBehaviour)
public:
    VORN_UPTWEENEDDIALOGAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    UpTweenedDialogAppearance() = default;
    VORN_TRANSITION_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
    void OpenFinished();
    void CloseFinished();
    // As TweenedDialogAppearance::ForgetListeners.
    void ForgetListeners();

    // With h the active height of the nearest UI root above: slides from `bottom` to h - top,
    // and the bounding widget is h - top - bottom high.
    void SetVerticalLimits(std::int32_t top, std::int32_t bottom);
    // The position tween's vertical start and end; the dialog is put at its start at once.
    void SetTweenLimits(std::int32_t from, std::int32_t to);
    void SetTweenDuration(float duration);
};

void RegisterTweenedDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Dialogs
