// The fight's two small dialogs, their view models: the choose-action dialog (the power of the
// next hits, 1, 5 or 10, written into the digest, and the one action, the regular attack) and
// the settings dialog (share a personal boss with the alliance or the public; applied on close).
#pragma once

// The entries hold abilities: the collection needs their complete type.
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "UI/Screens/Boss/BossFightTypes.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
// The dialog only holds this by Ref, so a forward declaration is enough here; the .cpp includes
// the full type.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using AbilityRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityRef>;

// One entry of the choose-action list as the view sees it. The factory delegate returns this type,
// so the dialog does not depend on the concrete entry class.
class IBossChooseActionItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossChooseActionItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossChooseActionItemViewModel() = default;
    virtual Readable<ferrox::StringRef> actionName() = 0;
    virtual Readable<ferrox::StringRef> actionDesc() = 0;
    virtual void Perform() = 0;
};

using BossChooseActionItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<AbilityRef,
                                                  ferrox::Ref<IBossChooseActionItemViewModel>>;

// What the view binds to for the choose-action dialog. Each power change takes effect as it is
// made, so Close has nothing to confirm and does not undo it.
class IBossChooseActionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossChooseActionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossChooseActionViewModel() = default;
    virtual Readable<std::int32_t> powerCount() = 0;
    virtual ferrox::Ref<BossChooseActionItemCollection> items() = 0;
    // From power 1, repeated calls give 5, 10 and then 1 again; PrevPower gives 10, 5 and then 1.
    virtual void NextPower() = 0;
    virtual void PrevPower() = 0;
    virtual void Close() = 0;
};

// (ability or null for the regular attack, perform, close) → the action's entry.
VORN_SHELL_DELEGATE(
    BossChooseActionItemViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::IBossChooseActionItemViewModel>,
    ::Vorn::Tarnwick::UIIoC::Game::Boss::AbilityRef, ferrox::Ref<System::Action<>>,
    ferrox::Ref<System::Action<>>)

#define VORN_BOSSCHOOSEACTIONVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _boss, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossChooseActionItemViewModelFactory>,      \
      _factory, ferrox::kFieldPrivate)                                                             \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _onPerform, ferrox::kFieldPrivate)                            \
    F(std::int32_t, _step, ferrox::kFieldPrivate)

class BossChooseActionViewModel final : public IBossChooseActionViewModel {
    // Keeps only a position in POWER_STEP. The power itself lives in the digest, which may hold a
    // value outside the table until the first NextPower or PrevPower.
    FERROX_CLASS(BossChooseActionViewModel, IBossChooseActionViewModel)
public:
    static constexpr std::int32_t POWER_STEP[] = {1, 5, 10};
    // Has to equal the number of entries in POWER_STEP, because both the search in New and the
    // wrap-around run up to it. A larger value would index past the table; a smaller one would
    // leave its last powers out of reach.
    static constexpr std::int32_t kSteps = 3;
    VORN_BOSSCHOOSEACTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossChooseActionViewModel() = default;
    // boss: the IBossDigest. A power count that is no step starts one past the last step.
    static ferrox::Ref<BossChooseActionViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> boss, ferrox::Ref<BossChooseActionItemViewModelFactory> factory,
        ferrox::Ref<System::Action<>> onPerform, ferrox::Ref<System::Action<>> onClose);
    Readable<std::int32_t> powerCount() override;
    ferrox::Ref<BossChooseActionItemCollection> items() override;
    void NextPower() override;
    void PrevPower() override;
    void Close() override;

    std::int32_t ReadPowerCount();
    ferrox::Ref<System::Collections::Generic::List<AbilityRef>> QueryActions();
    ferrox::Ref<IBossChooseActionItemViewModel> MakeItem(AbilityRef ability);
    // Compares identity, not content. Two nulls are equal, so the regular attack matches itself
    // from one query to the next.
    static bool SameAbility(AbilityRef a, AbilityRef b) { return a.Get() == b.Get(); }
    static void DestroyItem(ferrox::Ref<IBossChooseActionItemViewModel> item);

private:
    // Needs _step to be from 0 to kSteps - 1, since it indexes POWER_STEP without a check.
    // NextPower and PrevPower ensure this before calling.
    void ApplyStep();
};

// A null _ability means the regular attack. Either callback may be null.
#define VORN_BOSSCHOOSEACTIONITEMVIEWMODEL_FIELDS(F)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::AbilityRef, _ability, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _onPerform, ferrox::kFieldPrivate)

// The entry knows no digest: what an attack does is left wholly to _onPerform, and the entry only
// fixes the order of the two callbacks.
class BossChooseActionItemViewModel final : public IBossChooseActionItemViewModel {
    FERROX_CLASS(BossChooseActionItemViewModel, IBossChooseActionItemViewModel)
public:
    VORN_BOSSCHOOSEACTIONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossChooseActionItemViewModel() = default;
    // Both callbacks have the same type, so swapping them still compiles. Perform comes before
    // close here and in the factory delegate, although the field list names _onClose first.
    static ferrox::Ref<BossChooseActionItemViewModel> New(AbilityRef ability,
                                                          ferrox::Ref<System::Action<>> onPerform,
                                                          ferrox::Ref<System::Action<>> onClose);
    Readable<ferrox::StringRef> actionName() override;
    Readable<ferrox::StringRef> actionDesc() override;
    // Closes the dialog first, then performs the attack.
    void Perform() override;
    // An ability supplies its own name and description; without one, both come from the localized
    // strings.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDesc();
};

// The view edits the two flags directly through their holders. Nothing reaches the digest while
// they change, so toggling back and forth costs no order.
class IBossSettingsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossSettingsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossSettingsViewModel() = default;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> isAlliance() = 0;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> isPublic() = 0;
    // Both are true only while the boss is personal; sharing with the alliance also needs the
    // player to be in one.
    virtual Readable<bool> canBeSharedWithAlliance() = 0;
    virtual Readable<bool> canBeSharedWithPublic() = 0;
    // Shares as chosen (when that widens the audience), then closes.
    virtual void Close() = 0;
};

using BoolHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;

// New creates the two holders, and no method here replaces them. The change handlers hang on these
// very objects, so swapping a holder would mean moving its handler too.
#define VORN_BOSSSETTINGSVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BoolHolder>, _isAlliance,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BoolHolder>, _isPublic,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _boss, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

// Destroying this dialog without calling Close shares nothing, because Close is the only caller of
// Share.
class BossSettingsViewModel final : public IBossSettingsViewModel {
    FERROX_CLASS(BossSettingsViewModel, IBossSettingsViewModel)
public:
    VORN_BOSSSETTINGSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossSettingsViewModel() = default;
    // boss: the IBossDigest; allianceDigest: the IPlayerAllianceDigest (null: no alliance).
    static ferrox::Ref<BossSettingsViewModel> New(ferrox::Ref<System::Object> boss,
                                                  ferrox::Ref<System::Object> allianceDigest,
                                                  ferrox::Ref<System::Action<>> close);
    ferrox::Ref<BoolHolder> isAlliance() override { return _isAlliance; }
    ferrox::Ref<BoolHolder> isPublic() override { return _isPublic; }
    Readable<bool> canBeSharedWithAlliance() override;
    Readable<bool> canBeSharedWithPublic() override;
    void Close() override;

    bool ReadCanShareWithAlliance();
    bool ReadCanShareWithPublic();
    // The two handlers also react to each other's changes, so an edit to one must be checked
    // against the other to keep them from undoing each other or looping.
    void OnAllianceChanged();
    void OnPublicChanged();

protected:
    // Detaches the handlers that New attached. It uses both holders unchecked, so it relies on the
    // instance having been made by New.
    void OnDestroyed() override;

private:
    // Compares with the digest's scope at the time of the call, not the one seen on opening, so a
    // boss shared in the meantime is judged by its new scope.
    void Share();
};

void RegisterBossFightDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
