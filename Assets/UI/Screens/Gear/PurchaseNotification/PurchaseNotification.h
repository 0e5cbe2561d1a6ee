// The gear purchase ribbon: a started purchase or a delivered gear, with its name, icon and
// rarity. It plays its two-phase ribbon and closes itself at the earlier of the animation's end
// and 4.5 seconds, or on its close button. The registration turns it into the startable state
// of "GearPurchaseNotificationDialog" that EvtShowPurchaseNotification starts.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::UI::GameActions {
// A declaration is enough here, because the view holds the action and takes it as a parameter
// through ferrox::Ref. A source that calls its members needs the full type.
class GameAction;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

// The view is typed on this interface rather than on the class below, so it knows neither the gear
// record nor what closing leads to. A value the ribbon must show has to be added here first.
class IPurchaseNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPurchaseNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPurchaseNotificationViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> count() = 0;
    virtual Readable<EventType> eventType() = 0;
    // The close button, the end of the animation and the timer all end in the same close action.
    // One ribbon can run it more than once: the tests see the animation close it and then the
    // timer or a tap close it again. The action passed in has to tolerate that.
    virtual void Close() = 0;
};

// The list is a macro so that one F can be applied to every entry of type, name and access. The
// preprocessor splits arguments at commas, so a type with two template arguments needs an alias
// before it can be listed.
#define VORN_PURCHASENOTIFICATIONVIEWMODEL_FIELDS(F)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, _gearRef, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _gearCount, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification::EventType, _eventType,            \
      ferrox::kFieldPrivate)

// One object describes one ribbon: gear, event type and count are given to New together, and there
// is no setter to change them later. Another notice needs another view model.
class PurchaseNotificationViewModel final : public IPurchaseNotificationViewModel {
    FERROX_CLASS(PurchaseNotificationViewModel, IPurchaseNotificationViewModel)
public:
    VORN_PURCHASENOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PurchaseNotificationViewModel() = default;
    // The gear and the close action are required.
    static ferrox::Ref<PurchaseNotificationViewModel> New(GearRefRef gearRef, EventType eventType,
                                                          std::int32_t gearCount,
                                                          ferrox::Ref<System::Action<>> onClose);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> count() override;
    Readable<EventType> eventType() override;
    void Close() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    // The stored count comes back whatever the event type is. A started purchase carries 0 in the
    // tests, which does no harm because the name text shows a count only for a delivery.
    std::int32_t ReadCount() { return _gearCount; }
    EventType ReadEventType() { return _eventType; }
};

// The name label: the upper-case name, for a delivery followed by " ", "IDS_CROSS" and the count.
ferrox::StringRef PurchaseNameText(const ferrox::StringRef& name, std::int32_t count,
                                   EventType eventType);

// A macro has no scope, so this shorthand is visible in every file that includes the header. The
// prefix keeps it from colliding with other names.
#define VORN_PN_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// The public references are parts the view drives, and the tests bind views with many or even all
// of them unset. Code that uses one must therefore cope with null.
#define VORN_PURCHASENOTIFICATIONVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<VORN_PN_LABEL>, OperationLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_PN_LABEL>, GearNameLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UITexture>, GearIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, RaritySprite, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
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
    F(ferrox::Ref<UIAnimationCurvesColor>, GearIconAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesScale>, LabelsBackgroundScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, LabelsBackgroundPositionCurve, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIAnimationCurvesPosition>, OperationLabelPositionCurve, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UIAnimationCurvesPosition>, GearNamePositionCurve, ferrox::kFieldPublic)         \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _animation, ferrox::kFieldPrivate)

// The view is created by AddComponent, which can pass no arguments, so its dependencies arrive
// through Setup. Call Setup before setting the view model, because binding already asks for the
// rarity colours.
class PurchaseNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPurchaseNotificationViewModel> {
    FERROX_CLASS(PurchaseNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPurchaseNotificationViewModel>)
public:
    VORN_PURCHASENOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PurchaseNotificationView() : _disappearTime(4.5f) {}
    // textureBindingFactory: the shell's TextureBindingFactory; rarityToColor: its RarityToColor.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);
    // With no curves set there is nothing to wait for, and the sequence ends while the view model
    // is still being set. The close action can therefore run before set_viewModel returns.
    void BuildAnimation();
    // Counts the self-closing time down by the frame's delta time.
    void Update();
    // The time is a parameter, so the countdown can be driven without a running frame clock.
    // Starting at 4.5, a tick of 4.4 leaves about 0.1 and does nothing, the next 0.2 goes below
    // zero and closes, and later ticks do not close again.
    void Tick(float deltaTime);

protected:
    void Wire() override;

public:
    // The three values come together because the text depends on them all: "Pen" with 2 gives
    // "PEN" when started, and "PEN", the cross and "2" when finished.
    void ShowName(ferrox::StringRef name, std::int32_t count, EventType eventType);
    // The sprite takes the rarity colour itself, the background only a fifth of the way from white
    // to it. A channel of 0.5 gives 1 + (0.5 - 1) x 0.2 = 0.9.
    void ShowRarity(Rarity rarity);
    // A started purchase reads "IDS_INITIATED_PURCHASE_OF", a finished one "IDS_YOU_NOW_HAVE".
    void ShowOperation(EventType eventType);
    void SetPhaseTwoDelays();
    // Closing from here does not stop the countdown, so the timer can still run the close action
    // afterwards.
    void CloseFromAnimation(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
};

namespace PurchaseNotificationRegistration {
// Registers the PurchaseNotificationUIStateFactory.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace PurchaseNotificationRegistration

void RegisterPurchaseNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification
