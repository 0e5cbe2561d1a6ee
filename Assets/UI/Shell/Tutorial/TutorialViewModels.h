// The view models of the tutorial's four overlays: a dialog with a speaker, an arrow and a
// highlight that point at marker objects the screens carry, and a text box at an anchor. Each
// is one shared instance in the container; the tutorial commands show and hide them, their
// views bind to them wherever the scene places the views.
#pragma once

#include "Game/Rules/State/Exclusions.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

inline constexpr const char* kTutorialNamespace = "Vorn.Tarnwick.UIIoC.Game.Tutorial";

using DialogAgent = Tarnwick::Game::Model::Rules::DialogAgent;
using UIElement = Tarnwick::Game::Model::Tutorial::Enums::UIElement;
template <class T> using Readable = ferrox::Ref<UIIoC::Common::ViewModels::DelegateValue<T>>;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using WidgetRef = ferrox::Ref<UIWidget>;

// The name of the marker object of a step: the id, the element's name, "_ArrowDummy" (id "2"
// and FacilityItem give "2FacilityItem_ArrowDummy").
ferrox::StringRef MarkerName(UIElement element, const ferrox::StringRef& id);

class ITutorialDialogViewModel {
    FERROX_INTERFACE(ITutorialDialogViewModel)
public:
    virtual ~ITutorialDialogViewModel() = default;
    virtual Readable<bool> get_isVisible() = 0;
    virtual Readable<bool> get_isBlockScreen() = 0;
    virtual Readable<ferrox::StringRef> get_text() = 0;
    virtual Readable<ferrox::StringRef> get_label() = 0;
    virtual Readable<DialogAgent> get_agent() = 0;
    virtual void Show(ferrox::StringRef label, ferrox::StringRef text, DialogAgent agent,
                      bool blockScreen, ferrox::Ref<System::Action<>> onClose) = 0;
    virtual void Hide() = 0;
    virtual void OnClose() = 0;
};

#define VORN_TUTORIALDIALOGVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::StringRef, _label, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, _text, ferrox::kFieldPrivate)                                             \
    F(bool, _isVisible, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(bool, _blockScreen, ferrox::kFieldPrivate)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Tutorial::DialogAgent, _agent, ferrox::kFieldPrivate)

class TutorialDialogViewModel final : public UIIoC::Common::ViewModels::BaseViewModel,
                                      public ITutorialDialogViewModel {
    FERROX_CLASS(TutorialDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_TUTORIALDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TutorialDialogViewModel() = default;
    Readable<bool> get_isVisible() override;
    Readable<bool> get_isBlockScreen() override;
    Readable<ferrox::StringRef> get_text() override;
    Readable<ferrox::StringRef> get_label() override;
    Readable<DialogAgent> get_agent() override;
    void Show(ferrox::StringRef label, ferrox::StringRef text, DialogAgent agent, bool blockScreen,
              ferrox::Ref<System::Action<>> onClose) override;
    // Nothing calls it and it does nothing: the dialog closes only through OnClose.
    void Hide() override {}
    // Hides the dialog and calls the close action given to Show. Without one the dialog is
    // hidden and the run time's null-reference error is raised.
    void OnClose() override;

private:
    bool ReadVisible() { return _isVisible; }
    bool ReadBlockScreen() { return _blockScreen; }
    ferrox::StringRef ReadText() { return _text; }
    ferrox::StringRef ReadLabel() { return _label; }
    DialogAgent ReadAgent() { return _agent; }
};

class ITutorialArrowViewModel {
    FERROX_INTERFACE(ITutorialArrowViewModel)
public:
    virtual ~ITutorialArrowViewModel() = default;
    virtual Readable<GameObjectRef> get_container() = 0;
    virtual void Show(UIElement element, ferrox::StringRef id) = 0;
};

#define VORN_TUTORIALARROWVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, _container, ferrox::kFieldPrivate)                     \
    F(ferrox::StringRef, _name, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Tutorial::UIElement, _currentElement, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)

// Follows the marker of the element shown: looked up again on every timer update while it is
// missing (a screen still opening) or was replaced by another object.
class TutorialArrowViewModel final : public UIIoC::Common::ViewModels::BaseViewModel,
                                     public ITutorialArrowViewModel {
    FERROX_CLASS(TutorialArrowViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_TUTORIALARROWVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TutorialArrowViewModel() = default;
    // Subscribes to the timer's OnUpdate (an ITimer; a missing one raises ArgumentNullException).
    static ferrox::Ref<TutorialArrowViewModel> New(ferrox::Ref<System::Object> timer);
    Readable<GameObjectRef> get_container() override;
    void Show(UIElement element, ferrox::StringRef id) override;
    void OnUpdate();

protected:
    void OnDestroyed() override;

private:
    GameObjectRef ReadContainer() { return _container; }
};

// Placed on a marker object: the widget the highlight fits around.
#define VORN_TUTORIALBLINK_FIELDS(F) F(ferrox::Ref<UIWidget>, target, ferrox::kFieldPublic)

class TutorialBlink final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(TutorialBlink, OndraEngine::FerroxBehaviour)
public:
    VORN_TUTORIALBLINK_FIELDS(FERROX_DECLARE_FIELD)
    TutorialBlink() = default;
};

class ITutorialBlinkViewModel {
    FERROX_INTERFACE(ITutorialBlinkViewModel)
public:
    virtual ~ITutorialBlinkViewModel() = default;
    virtual Readable<WidgetRef> get_target() = 0;
    virtual Readable<OndraEngine::Vector2> get_size() = 0;
    virtual Readable<OndraEngine::Vector3> get_position() = 0;
    virtual void Show(UIElement element, ferrox::StringRef id) = 0;
};

#define VORN_TUTORIALBLINKVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, _container, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<UIWidget>, _target, ferrox::kFieldPrivate)                                       \
    F(ferrox::StringRef, _name, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Tutorial::UIElement, _currentElement, ferrox::kFieldPrivate)  \
    F(OndraEngine::Vector2, _size, ferrox::kFieldPrivate)                                          \
    F(OndraEngine::Vector3, _position, ferrox::kFieldPrivate)

// Fits the highlight around the widget of the marker's TutorialBlink: 20 units larger on both
// axes, at the widget's position, re-measured on every timer update.
class TutorialBlinkViewModel final : public UIIoC::Common::ViewModels::BaseViewModel,
                                     public ITutorialBlinkViewModel {
    FERROX_CLASS(TutorialBlinkViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_TUTORIALBLINKVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TutorialBlinkViewModel() : _size{0, 0}, _position{0, 0, 0} {}
    static ferrox::Ref<TutorialBlinkViewModel> New(ferrox::Ref<System::Object> timer);
    Readable<WidgetRef> get_target() override;
    Readable<OndraEngine::Vector2> get_size() override;
    Readable<OndraEngine::Vector3> get_position() override;
    void Show(UIElement element, ferrox::StringRef id) override;
    void OnUpdate();

protected:
    void OnDestroyed() override;

private:
    void Search();
    void Measure();
    WidgetRef ReadTarget() { return _target; }
    OndraEngine::Vector2 ReadSize() { return _size; }
    OndraEngine::Vector3 ReadPosition() { return _position; }
};

class ITutorialTextboxViewModel {
    FERROX_INTERFACE(ITutorialTextboxViewModel)
public:
    virtual ~ITutorialTextboxViewModel() = default;
    virtual Readable<bool> get_isVisible() = 0;
    virtual Readable<ferrox::StringRef> get_text() = 0;
    virtual Readable<GameObjectRef> get_anchor() = 0;
    virtual void Show(ferrox::StringRef text, ferrox::Ref<OndraEngine::GameObject> anchor) = 0;
    virtual void Hide() = 0;
};

#define VORN_TUTORIALTEXTBOXVIEWMODEL_FIELDS(F)                                                    \
    F(bool, _isVisible, ferrox::kFieldPrivate)                                                     \
    F(ferrox::StringRef, _text, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<OndraEngine::GameObject>, _anchor, ferrox::kFieldPrivate)

class TutorialTextboxViewModel final : public UIIoC::Common::ViewModels::BaseViewModel,
                                       public ITutorialTextboxViewModel {
    FERROX_CLASS(TutorialTextboxViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_TUTORIALTEXTBOXVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TutorialTextboxViewModel() = default;
    Readable<bool> get_isVisible() override;
    Readable<ferrox::StringRef> get_text() override;
    Readable<GameObjectRef> get_anchor() override;
    void Show(ferrox::StringRef text, ferrox::Ref<OndraEngine::GameObject> anchor) override;
    void Hide() override;

private:
    bool ReadVisible() { return _isVisible; }
    ferrox::StringRef ReadText() { return _text; }
    GameObjectRef ReadAnchor() { return _anchor; }
};

void RegisterTutorialViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial
