// Vorn.Tarnwick.UIIoC.Game.Facilities.UpgradeNotification: the ribbon shown over the facility
// details when a build starts or finishes. The view plays the two-phase ribbon animation and
// closes the notification at its end, after 4.5 seconds of frame time or on its close button,
// whichever comes first; closing a finished-build notification calls the tutorial's hook.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Facilities/FacilityViewModelTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification {

// What the view needs to know about one notification. The view is written against this face, so a
// different source of the texts can stand behind it.
class IUpgradeNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IUpgradeNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IUpgradeNotificationViewModel() = default;
    virtual Readable<EventType> eventType() = 0;
    virtual Readable<OperationType> operationType() = 0;
    virtual Readable<ferrox::StringRef> facilityName() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    // Requests the closing of the notification. It can arrive more than once, for instance from
    // the ribbon's end and then from the button.
    virtual void Close() = 0;
};

// `_info` is the play rules.
#define VORN_UPGRADENOTIFICATIONVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityStateRef, _facility, ferrox::kFieldPrivate)           \
    F(::Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification::EventType, _eventType,       \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification::OperationType, _operation,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

// Holds the event's data unchanged from New onwards; nothing shown here writes the fields later.
// `_facility` may be null, while `_info` and `_close` are checked in New.
class UpgradeNotificationViewModel final : public IUpgradeNotificationViewModel {
    FERROX_CLASS(UpgradeNotificationViewModel, IUpgradeNotificationViewModel)
public:
    VORN_UPGRADENOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    UpgradeNotificationViewModel();
    ~UpgradeNotificationViewModel() override;
    static ferrox::Ref<UpgradeNotificationViewModel>
    New(ferrox::Ref<System::Object> info, FacilityStateRef facility, EventType eventType,
        OperationType operation, ferrox::Ref<System::Action<>> close);

    Readable<EventType> eventType() override;
    Readable<OperationType> operationType() override;
    Readable<ferrox::StringRef> facilityName() override;
    Readable<ferrox::StringRef> icon() override;
    void Close() override;

    // The Read methods are the sources behind the properties of the same name. They are bound by
    // member pointer in the properties, so renaming one means changing its property too.
    EventType ReadEventType() { return _eventType; }
    OperationType ReadOperationType() { return _operation; }
    ferrox::StringRef ReadFacilityName();
    ferrox::StringRef ReadIcon();
};

// The view's fields in one list that is expanded twice, once to declare them in the class and once
// to record them with the runtime. The public ones are the prefab's widgets and curves and may
// each be null; the private ones are the countdown, the texture factory given by Setup and the
// running animation. The names are what the runtime record carries, so a spelling such as
// OperationLebel must stay the same in both code and data.
#define VORN_UPGRADENOTIFICATIONVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, NameLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      OperationLebel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesColor>, SorvaneLogoAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, RibbonWhiteCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesPosition>, RibbonPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonLabelAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonLabelScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesColor>, FacilityAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesScale>, LabelsBackgroundScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, LabelsBackgroundPositionCurve, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIAnimationCurvesPosition>, OperationLabelPositionCurve, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UIAnimationCurvesPosition>, FacilityNamePositionCurve, ferrox::kFieldPublic)     \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)

// Order of use: Setup, then the view model, which triggers Wire and with it the animation. From
// then on Update counts the frames until the window closes.
class UpgradeNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IUpgradeNotificationViewModel> {
    FERROX_CLASS(UpgradeNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IUpgradeNotificationViewModel>)
public:
    VORN_UPGRADENOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    UpgradeNotificationView();

    // Call it before setting the view model; a factory that arrives later is not picked up by the
    // bindings already made.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // Restarts the curves from time zero and builds a new sequence. Called at the end of Wire.
    void BuildAnimation();
    // Receives both values together, as the label's text depends on the pair.
    void OnOperationEventChanged(OperationType operation, EventType eventType);
    // The common path for the animation's end and the countdown. Without a view model it does
    // nothing.
    void CloseWindow();
    // Engine message: counts the frame's time down and closes at 0.
    void Update();
    // One frame of `deltaTime` seconds of the countdown (what Update runs with the frame's time).
    void Tick(float deltaTime);
    // Shows the name in capitals; a null name is accepted.
    void ShowName(ferrox::StringRef name);
    // Runs as the first action of the animation's second group and must not run earlier, because
    // it overwrites delays the first group still uses.
    void ReleaseLabelDelays();
    void AnimationEnded(ferrox::Ref<System::Object> action);

protected:
    // Runs when a view model is set, and needs one: it reads the texts from it at once.
    void Wire() override;
};

// The localization key of the operation text.
const char* OperationTextKey(OperationType operation, EventType eventType);

// Found by its default-registrator attribute, which is added where the class is described.
class UpgradeNotificationRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(UpgradeNotificationRegistration, System::Object)
public:
    UpgradeNotificationRegistration() = default;
    // UpgradeNotificationUIStateFactory: the startable dialog "UpgradeNotificationDialog".
    void Register(DI::Container* container) override;
};

// Registers the interface, the view model, the view and the registrator.
void RegisterUpgradeNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification
