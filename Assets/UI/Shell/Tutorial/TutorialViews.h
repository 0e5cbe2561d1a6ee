// The views of the tutorial's overlays, placed in the scene layout. Each has the process-wide
// container inject its shared view model when the engine starts it (Awake for the arrow and the
// highlight, Start for the dialog and the text box), then finishes its own start.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Tutorial/TutorialViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

#define VORN_TUTORIALDIALOGVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UITexture>, SorvaneTexture, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, CastellanTexture, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, TextLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, ClickBlocker, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, Background, ferrox::kFieldPublic)

// The speaker's portrait, a title and a text; a blocking dialog covers the screen with its click
// blocker and closes on any touch.
class TutorialDialogView final
    : public UIIoC::Common::Views::FerroxBehaviourView<TutorialDialogViewModel> {
    FERROX_CLASS(TutorialDialogView,
                 UIIoC::Common::Views::FerroxBehaviourView<TutorialDialogViewModel>)
public:
    VORN_TUTORIALDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TutorialDialogView() = default;
    void Start();
    void Close();

protected:
    void Wire() override;

private:
    void SetVisible(bool visible);
    void SetAgent(DialogAgent agent);
    void SetBlockScreen(bool block);
    void SetText(ferrox::StringRef text);
    void SetLabel(ferrox::StringRef label);
};

#define VORN_TUTORIALARROWVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::GameObject>, arrowSprite, ferrox::kFieldPublic)

// Shown at the marker and following it every frame (a scrolling or moving target).
class TutorialArrowView final
    : public UIIoC::Common::Views::FerroxBehaviourView<TutorialArrowViewModel> {
    FERROX_CLASS(TutorialArrowView,
                 UIIoC::Common::Views::FerroxBehaviourView<TutorialArrowViewModel>)
public:
    VORN_TUTORIALARROWVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TutorialArrowView() = default;
    void Awake();
    void Update();

protected:
    void Wire() override;

private:
    void SetContainer(GameObjectRef container);
    void Follow(const GameObjectRef& container);
};

#define VORN_TUTORIALBLINKVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UISprite>, spriteImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, spotImage, ferrox::kFieldPublic)

// The highlight: drawn just above its target, with the target's pivot, at its size.
class TutorialBlinkView final
    : public UIIoC::Common::Views::FerroxBehaviourView<TutorialBlinkViewModel> {
    FERROX_CLASS(TutorialBlinkView,
                 UIIoC::Common::Views::FerroxBehaviourView<TutorialBlinkViewModel>)
public:
    VORN_TUTORIALBLINKVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TutorialBlinkView() = default;
    void Awake();

protected:
    void Wire() override;

private:
    void SetPosition(OndraEngine::Vector3 position);
    void SetSize(OndraEngine::Vector2 size);
    void SetTarget(WidgetRef target);
};

#define VORN_TUTORIALTEXTBOXVIEW_FIELDS(F) F(ferrox::Ref<UILabel>, text, ferrox::kFieldPublic)

// A text placed at its anchor when shown.
class TutorialTextboxView final
    : public UIIoC::Common::Views::FerroxBehaviourView<TutorialTextboxViewModel> {
    FERROX_CLASS(TutorialTextboxView,
                 UIIoC::Common::Views::FerroxBehaviourView<TutorialTextboxViewModel>)
public:
    VORN_TUTORIALTEXTBOXVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TutorialTextboxView() = default;
    void Start();

protected:
    void Wire() override;

private:
    void SetVisible(bool visible);
    void SetText(ferrox::StringRef value);
    void SetAnchor(GameObjectRef anchor);
};

void RegisterTutorialViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial
