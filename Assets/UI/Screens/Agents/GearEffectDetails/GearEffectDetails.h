// The gear effect details ("GearEffectDetailsDialog"), opened over the agent's dossier by one of
// its gear items: the gear's name, icon, rarity, boosts and description, the bonus the agent gets
// from it and how many of it the player owns. Its only action is closing.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, because the header only takes an Image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails {

// The dotted form of the C++ namespace below, given to the image when the classes are registered.
// Renaming the namespace means changing this string by hand.
inline constexpr const char* kGearEffectDetailsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Agents.GearEffectDetails";

// Short names for the long qualified types. The field macros still spell out the full path to the
// gear and bonus aliases, so that they resolve wherever the macro is expanded.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using DetailsGearRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using DetailsBonusRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentGearBonusRef>;

// gear: the gear shown; effect: the agent's bonus from it.
#define VORN_EVTSHOWGEAREFFECTDETAILS_FIELDS(F)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails::DetailsGearRef, gear,              \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails::DetailsBonusRef, effect,           \
      ferrox::kFieldPublic)
// The request that opens the dialog. `gear` has to be set, since the view model's New throws
// without it; `effect` may stay null and then gives an empty bonus text.
class EvtShowGearEffectDetails final : public System::Object {
    FERROX_CLASS(EvtShowGearEffectDetails, System::Object)
public:
    // Expands the list into member declarations; the description in the .cpp expands it again to
    // record them. A field added to the list therefore appears in both.
    VORN_EVTSHOWGEAREFFECTDETAILS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowGearEffectDetails() = default;
};

// Carries no data, so its type is the whole message.
class EvtExitFromGearEffectDetails final : public System::Object {
    FERROX_CLASS(EvtExitFromGearEffectDetails, System::Object)
public:
    EvtExitFromGearEffectDetails() = default;
};

// (close action) → a new state of the dialog.
VORN_SHELL_DELEGATE(GearEffectDetailsUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

class IGearEffectDetailsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // What the view is written against: it binds to these values and to Close, and does not touch
    // the gear reference or the rules itself.
    FERROX_CLASS(IGearEffectDetailsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearEffectDetailsViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    // The icon's name, not a picture. The view binds it with the prefix "Gear/", so a name such as
    // "coat" belongs to "Gear/coat".
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> attackStat() = 0;
    virtual Readable<std::int32_t> defenceStat() = 0;
    // The text of the agent's bonus, already formatted by the rules, as opposed to the gear's own
    // description below.
    virtual Readable<ferrox::StringRef> effectDescription() = 0;
    virtual Readable<ferrox::StringRef> gearDescription() = 0;
    virtual Readable<bool> isOwned() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual void Close() = 0;
};

// `_info` is the play rules.
#define VORN_GEAREFFECTDETAILSVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails::DetailsGearRef, _gear,             \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails::DetailsBonusRef, _effect,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

// Presents one gear for as long as the dialog lives: the gear, bonus and close action are set once
// in New, and only what the rules answer can differ between reads. Create it through New, since a
// default-constructed object has neither the gear its readers dereference nor the subscription.
class GearEffectDetailsViewModel final : public IGearEffectDetailsViewModel {
    FERROX_CLASS(GearEffectDetailsViewModel, IGearEffectDetailsViewModel)
public:
    VORN_GEAREFFECTDETAILSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearEffectDetailsViewModel() = default;
    // info: the play rules; gear and close required (ArgumentNullException); a missing bonus
    // reads as an empty description.
    static ferrox::Ref<GearEffectDetailsViewModel> New(ferrox::Ref<System::Object> info,
                                                       DetailsGearRef gear, DetailsBonusRef effect,
                                                       ferrox::Ref<System::Action<>> close);
    // These getters are generated by a macro in the .cpp, each pairing the property with one of
    // the Read methods below.
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> attackStat() override;
    Readable<std::int32_t> defenceStat() override;
    Readable<ferrox::StringRef> effectDescription() override;
    Readable<ferrox::StringRef> gearDescription() override;
    Readable<bool> isOwned() override;
    Readable<std::int32_t> ownedCount() override;
    void Close() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    // This and the two stat readers dereference the gear without a check, relying on New having
    // refused a null one.
    Rarity ReadRarity() { return _gear->rarity; }
    std::int32_t ReadAttack() { return _gear->statBoostAttack; }
    std::int32_t ReadDefence() { return _gear->statBoostDefence; }
    ferrox::StringRef ReadEffect();
    ferrox::StringRef ReadGearDescription();
    // Derived from the same count that ownedCount shows, so the two cannot follow different rules:
    // 0 reads as not owned, 1 or 3 as owned.
    bool ReadOwned() { return ReadCount() != 0; }
    std::int32_t ReadCount();
    // Runs at every state change the rules report, whether or not it concerns this gear, and
    // leaves it to the base class to signal what changed.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Ends the subscription made in New, then lets the base class do its own cleanup.
    void OnDestroyed() override;
};

// Kept free of commas, as are the types in the list below, because a comma outside parentheses
// would split the macro argument. The macro stays defined for every includer, hence the
// dialog-specific name.
#define VORN_GEARDETAILS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// The public entries are the widgets; the two private ones are services passed in through Setup.
// The .cpp also records these names for reflection, so renaming a field changes its reflected name
// too.
#define VORN_GEAREFFECTDETAILSVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, NameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, GearIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, GearBackground, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, AttackLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, DefenceLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, GearDescriptionLabel, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, EffectDescriptionLabel, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GameObject>, OwnedGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NotOwnedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_GEARDETAILS_LABEL>, OwnedCountLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// Shows the view model's values and holds no gear state of its own. Wire makes the bindings, and
// the Show methods serve the values that affect more than one widget.
class GearEffectDetailsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGearEffectDetailsViewModel> {
    FERROX_CLASS(GearEffectDetailsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IGearEffectDetailsViewModel>)
public:
    VORN_GEAREFFECTDETAILSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearEffectDetailsView() = default;
    // Takes the two services from the registration, which calls this for the view it sets up. Null
    // is accepted: without the colour mapper the rarity colours are simply not applied.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // Colours the frame and the name with the rarity's colour and gives the background a faint
    // tint of it.
    void ShowRarity(Rarity rarity);
    void ShowOwned(bool owned);

protected:
    // Reads the view model and the texture factory, so both have to be in place when it runs.
    void Wire() override;
};

// Found through its interface and its default-registrator attribute, both added in its
// description, and not through a call in this dialog's code.
class GearEffectDetailsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(GearEffectDetailsRegistration, System::Object)
public:
    GearEffectDetailsRegistration() = default;
    // GearEffectDetailsUIStateFactory: a new startable dialog state per call.
    void Register(DI::Container* container) override;
};

// Enters the dialog's classes into the given image, the registration class included.
void RegisterGearEffectDetailsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails
