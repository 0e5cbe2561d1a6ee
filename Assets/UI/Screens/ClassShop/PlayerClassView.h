// The details of the class shown in the class shop: the class funds, the class's description
// with its default effects, its level and experience, which gear classes count for it, the gear
// that counts now (each opening the gear details) and its attack, buff and passive abilities
// (items of the ability lists). The view model is made once per shop and shown a class through
// SetClass.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/ClassShop/PlayerClassAbilityViews.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h" // a colour's value equality
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
// Only declared here, because this header holds gears through ferrox::Ref alone. A source that
// reads a gear's members has to include the definition itself.
class GearRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

using GearRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Gear::GearRef>;
using GearItems =
    UIIoC::Common::ViewModels::DelegateCollection<GearRefPtr,
                                                  ferrox::Ref<class IClassShopGearItemViewModel>>;
using AbilityItems =
    UIIoC::Common::ViewModels::DelegateCollection<AbilityRefPtr,
                                                  ferrox::Ref<IPlayerClassAbilityItemViewModel>>;

// The GearItems alias above already introduces this name with "class" inside the template
// argument, so the type has to stay a class in this very namespace. The gear view is written
// against this interface and not against the final view model.
class IClassShopGearItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The second argument repeats the C++ base, so a change of base has to be made in both places.
    FERROX_CLASS(IClassShopGearItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IClassShopGearItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    // A Readable of a colour is why RewardsList.h is included: it brings the colour's value
    // equality. The include looks unrelated to the shop but has to stay.
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
    // Takes no gear, and the stored action has no parameter either, so whoever creates the item
    // has to bind the gear into the action.
    virtual void ClickGear() = 0;
};

// One list of type, name and access for each field, expanded by passing it a macro. A type with a
// comma outside parentheses would split into two macro arguments, so such a type needs an alias
// first. Project types are written from the global scope so that the list means the same wherever
// it is expanded.
#define VORN_CLASSSHOPGEARITEMVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::GearRefPtr, _gear, ferrox::kFieldPrivate)

// Filled through New, since the default constructor takes none of the parts. As any of them may be
// null, the click and both readers have to cope with a missing action, info or gear.
class ClassShopGearItemViewModel final : public IClassShopGearItemViewModel {
    FERROX_CLASS(ClassShopGearItemViewModel, IClassShopGearItemViewModel)
public:
    VORN_CLASSSHOPGEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ClassShopGearItemViewModel() = default;
    // rarityToColor: a RarityToColor (white without one); every argument may be null.
    static ferrox::Ref<ClassShopGearItemViewModel> New(ferrox::Ref<System::Action<>> onClick,
                                                       ferrox::Ref<System::Object> rarityToColor,
                                                       ferrox::Ref<System::Object> info,
                                                       GearRefPtr gear);
    Readable<ferrox::StringRef> iconId() override;
    Readable<OndraEngine::Color> rarityColor() override;
    void ClickGear() override;
    // The Read methods return the bare value where the overrides above return a Readable of the
    // same type; a change of type has to be made in both and in the interface.
    ferrox::StringRef ReadIconId();
    OndraEngine::Color ReadRarityColor();
};

// One object serves a shop while the class changes under it, so a getter stands for the class
// shown at the moment and not for a fixed one. A view should bind to the Readables instead of
// keeping their values.
class IPlayerClassViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPlayerClassViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPlayerClassViewModel() = default;
    virtual Readable<std::int32_t> currentCF() = 0;
    // Follows the timer.
    virtual Readable<std::int32_t> xpCurrent() = 0;
    virtual Readable<std::int32_t> xpMax() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> levelMax() = 0;
    // "TOP 2 Gadgets, 1 Melee"; "_" when nothing counts; empty without a class.
    virtual Readable<ferrox::StringRef> battleGearClasses() = 0;
    // Holds item view models, not gears: the collection type pairs the gear reference it is fed
    // with the item made from it.
    virtual ferrox::Ref<GearItems> currentBattleGears() = 0;
    // The three ability lists share one item type but stay separate here, while PlayerClassView
    // has a single AbilityItems table for abilities.
    virtual ferrox::Ref<AbilityItems> attackAbilities() = 0;
    virtual ferrox::Ref<AbilityItems> buffAbilities() = 0;
    virtual ferrox::Ref<AbilityItems> passiveAbilities() = 0;
    // New takes no class, so there is none until the first call and the getters have to work
    // without one; battleGearClasses is then empty.
    virtual void SetClass(ClassRefPtr playerClass) = 0;
};

// (gear) → its item.
VORN_SHELL_DELEGATE(ClassShopGearItemViewModelFactory, ferrox::Ref<IClassShopGearItemViewModel>,
                    GearRefPtr)

#define VORN_PLAYERCLASSVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassRefPtr, _playerClassRef,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassShopGearItemViewModelFactory>,    \
      _battleGearsViewModelFactory, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::ClassShop::PlayerClassAbilityItemViewModelFactory>,       \
      _abilityItemViewModelFactory, ferrox::kFieldPrivate)

class PlayerClassViewModel final : public IPlayerClassViewModel {
    FERROX_CLASS(PlayerClassViewModel, IPlayerClassViewModel)
public:
    // _playInfo is kept as a plain System::Object, which saves this header the include of the
    // rules but lets the compiler accept any object there.
    VORN_PLAYERCLASSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassViewModel() = default;
    // playInfo: the play rules; both factories required (ArgumentNullException).
    static ferrox::Ref<PlayerClassViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<ClassShopGearItemViewModelFactory> gearFactory,
        ferrox::Ref<PlayerClassAbilityItemViewModelFactory> abilityFactory);

    // These overrides pair with the Read methods below by name, currentCF with ReadCurrentCF and
    // so on. The exception is battleGearClasses, whose text comes from GetBattleGearClassesString.
    Readable<std::int32_t> currentCF() override;
    Readable<std::int32_t> xpCurrent() override;
    Readable<std::int32_t> xpMax() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    Readable<ferrox::StringRef> battleGearClasses() override;
    ferrox::Ref<GearItems> currentBattleGears() override;
    ferrox::Ref<AbilityItems> attackAbilities() override;
    ferrox::Ref<AbilityItems> buffAbilities() override;
    ferrox::Ref<AbilityItems> passiveAbilities() override;
    void SetClass(ClassRefPtr playerClass) override;

    std::int32_t ReadCurrentCF();
    std::int32_t ReadXpCurrent();
    std::int32_t ReadXpMax();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadLevel();
    std::int32_t ReadLevelMax();
    // The results have to stay distinct: "_" means that a class is set but nothing counts for it,
    // and an empty string that no class is set.
    ferrox::StringRef GetBattleGearClassesString();
    static bool Always();
    // Yields the gears that MakeGear then turns into items, the two halves that a GearItems
    // collection needs.
    ferrox::Ref<System::Collections::Generic::List<GearRefPtr>> ReadGears();
    // ReadAttack, ReadBuff and ReadPassive have the same signature, so the compiler will not
    // notice a list that is given the wrong reader.
    ferrox::Ref<System::Collections::Generic::List<AbilityRefPtr>> ReadAttack();
    ferrox::Ref<System::Collections::Generic::List<AbilityRefPtr>> ReadBuff();
    ferrox::Ref<System::Collections::Generic::List<AbilityRefPtr>> ReadPassive();
    // Has the signature of ClassShopGearItemViewModelFactory, as MakeAbility matches the ability
    // factory. New refuses a missing factory, so neither method has to deal with one.
    ferrox::Ref<IClassShopGearItemViewModel> MakeGear(GearRefPtr gear);
    ferrox::Ref<IPlayerClassAbilityItemViewModel> MakeAbility(AbilityRefPtr ability);
    // Gets no argument that says what changed, so anything that depends on the state has to be
    // read again.
    void HandleStateChanged();

protected:
    // A subscription that leads to HandleStateChanged must end here at the latest, or the state
    // would go on calling a destroyed view model.
    void OnDestroyed() override;
};

// The public fields are the widgets, assigned from outside before the view is wired; the private
// one is for the factory that Setup receives.
#define VORN_CLASSSHOPGEARITEMVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::UITexture>, Icon, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::UISprite>, Frame, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::UISprite>, Background, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIButton>, Button, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)

// One battle gear: its icon (hidden without one) in a frame of its rarity's colour.
class ClassShopGearItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IClassShopGearItemViewModel> {
    FERROX_CLASS(ClassShopGearItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IClassShopGearItemViewModel>)
public:
    VORN_CLASSSHOPGEARITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ClassShopGearItemView() = default;
    // Call it before the view model is set: wiring binds the icon, and the binding factory has to
    // be there by then.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    // There is no Unwire override beside it, unlike in PlayerClassView. Anything added here that
    // the base does not undo needs one.
    void Wire() override;
};

// () → a new gear item view ("ClassShopGearItem").
VORN_SHELL_DELEGATE(ClassShopGearItemViewFactory, ferrox::Ref<ClassShopGearItemView>)

#define VORN_PLAYERCLASSVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_PLAYERCLASSVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, CurrentCFLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, LevelLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, DescLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, GearClassesDescLabel, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, ClassProgressLabel, ferrox::kFieldPublic)           \
    F(ferrox::Ref<::UIProgressBar>, ClassProgressSlider, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>, NoGearOwned, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::UIWidget>, GearsWidget, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIScrollView>, GearsScrollView, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<::UIGrid>, GearItems, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::UIWidgetTable>, AbilityItems, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, _gearsItemViewFactory, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Object>, _abilityItemViewFactory, ferrox::kFieldPrivate)

// The details part of the class shop.
class PlayerClassView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassViewModel> {
    FERROX_CLASS(PlayerClassView, UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassViewModel>)
public:
    // Both item factories are stored as System::Object and Setup takes them as such, so arguments
    // in the wrong order still compile.
    VORN_PLAYERCLASSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassView() = default;
    // The texture binding factory is not used; the item factories are a
    // ClassShopGearItemViewFactory and a PlayerClassAbilityItemViewFactory.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> gearsItemViewFactory,
               ferrox::Ref<System::Object> abilityItemViewFactory);
    // The view factory takes no arguments and so knows nothing of the item; view and item are
    // brought together here.
    ferrox::Ref<ClassShopGearItemView>
    CreateGearItem(ferrox::Ref<IClassShopGearItemViewModel> item);
    ferrox::Ref<PlayerClassAbilityItemView>
    CreateAbilityItem(ferrox::Ref<IPlayerClassAbilityItemViewModel> item);
    void GearsChanged();
    // Separate from RepositionGears because the abilities lie in a UIWidgetTable and the gears in
    // a UIGrid.
    void RepositionAbilities();
    void RepositionGears();
    void ResetGearsScroll();

protected:
    void Wire() override;
    // Undoes what Wire attached. The view can lose its view model while that object lives on, so a
    // handler left behind would still reach this view.
    void Unwire() override;
};

// () → the details view model.
VORN_SHELL_DELEGATE(PlayerClassViewModelFactory, ferrox::Ref<IPlayerClassViewModel>)

// Registers PlayerClassViewModelFactory, ClassShopGearItemViewModelFactory and
// ClassShopGearItemViewFactory (a default registrator); the gear item's click opens the gear
// details (ShowGearPurchase).
class PlayerClassViewRegistration final : public System::Object, public DI::IRegistrator {
    // Names only the base class. IRegistrator is an interface and has to be added in the class's
    // description, as the test doubles do for theirs.
    FERROX_CLASS(PlayerClassViewRegistration, System::Object)
public:
    PlayerClassViewRegistration() = default;
    // May run before ShowGearPurchase is registered, so that command has to be resolved when an
    // item is made and not here. The registrator can also be a temporary, so the registered
    // functions must not keep a pointer to it.
    void Register(DI::Container* container) override;
};

// A class added to this header with FERROX_CLASS needs its registration added here too.
void RegisterPlayerClassViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
