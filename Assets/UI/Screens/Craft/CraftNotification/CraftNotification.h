// Vorn.Tarnwick.UIIoC.Game.Craft.CraftNotification: the ribbon shown over the assembly details
// when crafting starts or a speed-up finishes it: the assembly's icon on its rarity's colours,
// its name and a fixed English line. It closes at the end of its animation, after 4.5 seconds
// of frame time or on its close button, whichever comes first.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification {

// Shortens the return type that the getters share. The interface and its implementation must both
// use it, or the overrides stop matching.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

// The view is typed on this interface, so it sees four values and one command and nothing of the
// rules or the item behind them. The getters return readables instead of plain values because a
// ReadableBinding is made from a readable, and that is how a view follows a value that changes.
class ICraftNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ICraftNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICraftNotificationViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<EventType> eventType() = 0;
    // The one call that runs from the view back to the view model; everything else here is read by
    // the view.
    virtual void Close() = 0;
};

// `_info` is the play rules.
#define VORN_CRAFTNOTIFICATIONVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _assembly, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::EventType, _eventType,              \
      ferrox::kFieldPrivate)

// Its four fields match the four arguments of New: the rules, the assembly, the event type and the
// close callback all arrive at creation.
class CraftNotificationViewModel final : public ICraftNotificationViewModel {
    FERROX_CLASS(CraftNotificationViewModel, ICraftNotificationViewModel)
public:
    // Calls FERROX_DECLARE_FIELD once per field with its type, name and access. Keeping the list
    // in a macro lets another macro walk the same fields. The preprocessor splits arguments at
    // commas, so a type with a comma outside parentheses needs an alias before it can go into the
    // list.
    VORN_CRAFTNOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CraftNotificationViewModel();
    ~CraftNotificationViewModel() override;
    // The first argument is typed as a plain object although it is the play rules, so the compiler
    // does not catch a wrong one. The event type comes before the close callback here but after it
    // in the field list.
    static ferrox::Ref<CraftNotificationViewModel> New(ferrox::Ref<System::Object> info,
                                                       ItemRefRef assembly, EventType eventType,
                                                       ferrox::Ref<System::Action<>> onClose);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<EventType> eventType() override;
    void Close() override;

    // The Read methods return the plain value of the moment, one for each readable above: ReadName
    // goes with name, ReadIcon with icon and so on.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    // Needs neither the rules nor the assembly. Whether the craft started or finished is decided
    // by the code that builds the view model, not worked out from the state of the craft.
    EventType ReadEventType() { return _eventType; }
};

#define VORN_CRAFTNOTIFICATIONVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      OperationLabel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      AssemblyNameLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UISprite>, RaritySprite, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, AssemlbyIcon, ferrox::kFieldPublic)                                  \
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
    F(ferrox::Ref<UIAnimationCurvesColor>, CraftableAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesScale>, LabelsBackgroundScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, LabelsBackgroundPositionCurve, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIAnimationCurvesPosition>, OperationLabelPositionCurve, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UIAnimationCurvesPosition>, CraftableNamePositionCurve, ferrox::kFieldPublic)    \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)

// Two things drive this view: the view model's values, which reach the widgets through the Show
// methods, and the _disappearTime countdown that Update runs. The countdown belongs to the view
// alone, so the view model has no notion of time.
class CraftNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ICraftNotificationViewModel> {
    FERROX_CLASS(CraftNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<ICraftNotificationViewModel>)
public:
    // AssemlbyIcon is spelt this way in the field list, so code that names the field has to use
    // the same spelling.
    VORN_CRAFTNOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CraftNotificationView();

    // The constructor takes no arguments, so the two helpers for the icon and the rarity's colours
    // come in through a call of their own.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    void BuildAnimation();
    void CloseWindow();
    // Engine message: counts the frame's time down and closes at 0.
    void Update();
    // The three Show methods each take one plain value, the shape in which a readable binding
    // calls back, so one can run again alone when its value changes.
    void ShowName(ferrox::StringRef name);
    void ShowRarity(Rarity rarity);
    void ShowEventType(EventType eventType);
    void ReleaseLabelDelays();

protected:
    void Wire() override;
};

// White blended 20 per cent toward the colour, every channel alpha included.
OndraEngine::Color RarityBackgroundColor(OndraEngine::Color rarity);
// "YOU NOW HAVE" or "INITIATED CRAFTING OF", as they stand.
const char* CraftOperationText(EventType eventType);

// Has no fields of its own, so whatever Register sets up has to go into the container it is given.
class CraftNotificationRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(CraftNotificationRegistration, System::Object)
public:
    CraftNotificationRegistration() = default;
    // CraftNotificationUIStateFactory: the startable screen "CraftNotificationDialog".
    void Register(DI::Container* container) override;
};

void RegisterCraftNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification
