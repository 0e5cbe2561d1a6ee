// The attack selection dialog's view models: for an enemy soldier the plain attack and every
// bought attack power of the player's class, for an ally every bought support power; choosing
// one closes the dialog and hands the soldier and the power back. The dialog closes itself when
// the war ends and leaves for the landing page when the player's alliance changes.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The contract between an entry's model and its view: four texts and states that the view binds
// to, plus the cost and one action. The members are pure virtual, so the view depends on this type
// and not on how an entry gets its values.
class IAttackItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAttackItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAttackItemViewModel() = default;
    // Decides which of the entry's two parts is on screen: true turns on the view's `defaultPart`
    // and turns off `classAttackPart`, false does the reverse.
    virtual Readable<bool> isDefault() = 0;
    virtual Readable<std::int32_t> eawCost() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual void Perform() = 0;
};

using AttackItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ClassPowerRef, ferrox::Ref<IAttackItemViewModel>>;

// The dialog's side of the same contract. A view needs nothing else to draw the dialog, because
// the entries come out of `items()` as models of their own.
class ISelectAttackViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISelectAttackViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISelectAttackViewModel() = default;
    virtual Readable<bool> isAttack() = 0;
    // The view passes this straight to the button's enabled state, so a false value leaves the
    // button in place but disabled.
    virtual Readable<bool> isCloseButtonEnabled() = 0;
    // May be null or empty, in which case the view leaves its title untouched.
    virtual Readable<ferrox::StringRef> playerClassName() = 0;
    // The collection is keyed by class power and yields one model per key. An entry with a null
    // power reads as the plain attack, so null is a meaningful key here and not a missing one.
    virtual ferrox::Ref<AttackItemCollection> items() = 0;
    virtual void Close() = 0;
};

// Starts the dialog on a soldier with the caller's callback.
#define VORN_EVTSHOWSELECTATTACK_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef,                 \
      targetSoldierInfo, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::OnAttackDelegate>,  \
      onAttack, ferrox::kFieldPublic)
// Carries the dialog's two inputs through navigation. The dialog's state reads both fields when it
// builds the view model, so they have to be filled in before the event is dispatched.
class EvtShowSelectAttack final : public System::Object {
    FERROX_CLASS(EvtShowSelectAttack, System::Object)
public:
    // The field list takes a macro as its argument, and FERROX_DECLARE_FIELD turns its entries
    // into members. The same list can be given to another macro that records fields for the
    // runtime, so a new field belongs in the list and not in the class body.
    VORN_EVTSHOWSELECTATTACK_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowSelectAttack() = default;
};
VORN_NAVIGATION_EVENT(EvtCloseSelectAttack)

// `_playInfo` the play rules; `_warfareDigest` the IWarfareDigest.
#define VORN_ATTACKITEMVIEWMODEL_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef,                 \
      _targetSoldierInfo, ferrox::kFieldPrivate)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ClassPowerRef, _classPower,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _ability, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::OnAttackDelegate>,  \
      _onAttack, ferrox::kFieldPrivate)

class AttackItemViewModel final : public IAttackItemViewModel {
    FERROX_CLASS(AttackItemViewModel, IAttackItemViewModel)
public:
    // The play rules, the digest and the ability are held as plain System::Object, so code that
    // needs their real interface has to cast first and allow for a null result.
    VORN_ATTACKITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AttackItemViewModel() = default;
    // `classPower` may be null, and that alone makes the entry the plain attack. The target and
    // the callback are given per entry, so an entry can act without asking the dialog for them.
    static ferrox::Ref<AttackItemViewModel> New(SoldierInfoRef target, ClassPowerRef classPower,
                                                ferrox::Ref<OnAttackDelegate> onAttack,
                                                ferrox::Ref<System::Object> playInfo,
                                                ferrox::Ref<System::Object> warfareDigest);
    Readable<bool> isDefault() override;
    Readable<std::int32_t> eawCost() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> icon() override;
    void Perform() override;

    // No separate flag is stored: with `_classPower` null this returns true, and with a power set
    // it returns false, so the two can't disagree.
    bool ReadIsDefault() { return !_classPower; }
    // The cost is the same for the plain attack and for a class power: choosing either one reads
    // as 1.
    std::int32_t ReadEawCost() { return 1; }
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadIcon();
    // Takes no arguments so that it can serve as a plain System::Action<> handler. It passes the
    // change on to the base model, which tells the bound readers.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_playerDigest` the war digest's own alliance digest.
#define VORN_SELECTATTACKVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef,                 \
      _targetSoldierInfo, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::OnAttackDelegate>,  \
      _onAttack, ferrox::kFieldPrivate)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      AttackItemViewModelFactory>,                                                 \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

class SelectAttackViewModel final : public ISelectAttackViewModel {
    FERROX_CLASS(SelectAttackViewModel, ISelectAttackViewModel)
public:
    VORN_SELECTATTACKVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SelectAttackViewModel() = default;
    // Both ways out of the dialog arrive as actions, so the model knows neither the container nor
    // the navigation commands and can be built with any pair of callbacks.
    static ferrox::Ref<SelectAttackViewModel>
    New(SoldierInfoRef target, ferrox::Ref<OnAttackDelegate> onAttack,
        ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<AttackItemViewModelFactory> items,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Action<>> close);
    Readable<bool> isAttack() override;
    Readable<bool> isCloseButtonEnabled() override;
    Readable<ferrox::StringRef> playerClassName() override;
    ferrox::Ref<AttackItemCollection> items() override;
    void Close() override;

    // The Read and Get methods return plain values, while the overrides above return what the view
    // binds to.
    bool ReadIsAttack();
    bool ReadIsCloseButtonEnabled();
    ferrox::StringRef ReadPlayerClassName();
    // Returns powers and not finished entries. Keeping the keys apart from the models lets
    // `MakeItem` build an entry from its power alone.
    ferrox::Ref<System::Collections::Generic::List<ClassPowerRef>> GetItems();
    ferrox::Ref<IAttackItemViewModel> MakeItem(ClassPowerRef classPower);
    // An entry's choice: closes the dialog, then hands the attack to the caller.
    void Choose(SoldierInfoRef target, ClassPowerRef classPower);
    void HandleAllianceChanged();
    void HandleWarStateChanged();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// Implements IRegistrator, so the container calls `Register` through that interface and needs no
// knowledge of this dialog.
class SelectAttackRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(SelectAttackRegistration, System::Object)
public:
    SelectAttackRegistration() = default;
    // ShowSelectAttack, CloseSelectAttack and the two view-model factories.
    void Register(DI::Container* container) override;
};

// Covers the runtime classes on the model side. The view classes have their own function,
// RegisterSelectAttackViewClasses.
void RegisterSelectAttackClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
