// The agent's dossier: every value of the agent (levels and experience, current and next
// training level's stats and talents, lock and its reason, leader mark, injury with countdown
// and healing price, price), its gear bonuses as items, and the commands close, assign, buy
// (through the spend-money command), heal and help. Opening it marks the agent as seen.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Reference {
namespace Agents {
// Used here only inside ferrox::Ref, so a declaration is enough; code that reaches into the bonus,
// the gear or the agent state has to include the full header.
class AgentGearBonusRef;
}
namespace Gear {
class GearRef;
}
} // namespace Vorn::Tarnwick::Game::Model::Reference

namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// A value the view can bind to, as opposed to the plain results of the Read methods further down.
template <class T> using DossierValue = UIIoC::Common::ViewModels::ReadableRef<T>;
using GearBonusRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentGearBonusRef>;
using DossierGearRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;

// What GearView knows of a gear item: it binds a picture to icon, a frame colour to rarity and its
// button to Open. The registered DossierGearFactory decides which implementation stands behind it.
class IGearViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearViewModel() = default;
    virtual DossierValue<ferrox::StringRef> icon() = 0;
    virtual DossierValue<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    virtual void Open() = 0;
};

// (gear, bonus): one gear item of the dossier.
VORN_SHELL_DELEGATE(DossierGearFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::IGearViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::DossierGearRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::GearBonusRef)

#define VORN_GEARVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::DossierGearRef, _gear, ferrox::kFieldPrivate)         \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearBonusRef, _bonus, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<System::Action<>>, _showDetails, ferrox::kFieldPrivate)

class GearViewModel final : public IGearViewModel {
    FERROX_CLASS(GearViewModel, IGearViewModel)
public:
    VORN_GEARVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearViewModel() = default;
    // showDetails takes no arguments because the registration passes an action already bound to
    // the same gear and bonus. Whoever creates an item by another path has to keep the three in
    // step, or a tap would show details of something else.
    static ferrox::Ref<GearViewModel> New(ferrox::Ref<System::Object> info, DossierGearRef gear,
                                          GearBonusRef bonus,
                                          ferrox::Ref<System::Action<>> showDetails);
    DossierValue<ferrox::StringRef> icon() override;
    DossierValue<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() override;
    void Open() override;
    ferrox::StringRef ReadIcon();
    ::Vorn::Tarnwick::Game::Model::Enums::Rarity ReadRarity();
};

// One gear bonus of the agent: the gear's id and the bonus object.
#define VORN_DOSSIERGEARKEY_FIELDS(F)                                                              \
    F(ferrox::StringRef, gearId, ferrox::kFieldPublic)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearBonusRef, bonus, ferrox::kFieldPublic)
// The key carries the gear's id, while DossierGearFactory takes a GearRef, so the id has to be
// turned into a reference before the factory can be invoked. The bonus needs no such lookup.
class DossierGearKey final : public System::Object {
    FERROX_CLASS(DossierGearKey, System::Object)
public:
    VORN_DOSSIERGEARKEY_FIELDS(FERROX_DECLARE_FIELD)
    DossierGearKey() = default;
};

using DossierGearCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<DossierGearKey>,
                                                  ferrox::Ref<IGearViewModel>>;

// The contract between the dossier's view and its model. The members are pure virtual, so a value
// added here needs an override in AgentsDossierViewModel, and it stays unseen until
// AgentsDossierView::Wire binds it to a widget.
class IAgentsDossierViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentsDossierViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentsDossierViewModel() = default;
    // Decides which controls the view offers. In Overview the OK button is shown and the lock is
    // hidden even for a locked agent; the assign and heal buttons and the leader mark appear only
    // in Buy, and only if their own condition holds too.
    virtual DossierValue<DossierMode> mode() = 0;
    virtual DossierValue<ferrox::StringRef> factionIcon() = 0;
    virtual DossierValue<ferrox::StringRef> name() = 0;
    virtual DossierValue<ferrox::StringRef> photo() = 0;
    virtual DossierValue<ferrox::StringRef> background() = 0;
    virtual DossierValue<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    virtual DossierValue<ferrox::StringRef> biography() = 0;
    virtual DossierValue<ferrox::StringRef> talentsCur() = 0;
    virtual DossierValue<ferrox::StringRef> talentsNext() = 0;
    virtual DossierValue<std::int32_t> level() = 0;
    virtual DossierValue<std::int32_t> levelMax() = 0;
    virtual DossierValue<std::int32_t> xp() = 0;
    // May be 0: the view then shows a full bar instead of dividing. With xp 30 and xpMax 120 the
    // bar stands at 0.25.
    virtual DossierValue<std::int32_t> xpMax() = 0;
    virtual DossierValue<std::int32_t> trainingLevel() = 0;
    virtual DossierValue<std::int32_t> nextTrainingLevel() = 0;
    virtual DossierValue<std::int32_t> defenseCur() = 0;
    virtual DossierValue<std::int32_t> offenseCur() = 0;
    virtual DossierValue<std::int32_t> defenseNext() = 0;
    virtual DossierValue<std::int32_t> offenseNext() = 0;
    virtual DossierValue<bool> isCurrentTrainingLevelVisible() = 0;
    // This value and isTrainingLevelTransitionVisible switch the same two groups in the view as
    // isAtMaxTrainingLevel does. They must be its opposite, or what is shown would depend on which
    // binding ran last.
    virtual DossierValue<bool> isNextTrainingLevelVisible() = 0;
    virtual DossierValue<bool> isTrainingLevelTransitionVisible() = 0;
    virtual DossierValue<bool> isAtMaxTrainingLevel() = 0;
    virtual DossierValue<bool> isLocked() = 0;
    virtual DossierValue<ferrox::StringRef> lockReason() = 0;
    // Not enough by itself to show the assign button: the view also asks for mode Buy.
    virtual DossierValue<bool> canAssign() = 0;
    virtual DossierValue<bool> isLeader() = 0;
    // The view shows the buy button on this value alone, without looking at the mode. A
    // restriction by mode therefore has to be part of the value already.
    virtual DossierValue<bool> canBeBought() = 0;
    virtual DossierValue<std::int32_t> price() = 0;
    virtual DossierValue<std::int32_t> healingPrice() = 0;
    virtual DossierValue<bool> isIncapacitated() = 0;
    virtual DossierValue<System::TimeSpan> incapacitationRemainingTime() = 0;
    // A collection and not a single value: the view makes one GearView per item and takes it away
    // again when the item goes.
    virtual ferrox::Ref<DossierGearCollection> gear() = 0;
    virtual void Close() = 0;
    // As registered, this writes a slot-assigning mode for the agent into the list mode of the
    // screen that opened the dossier. That action does not close the dialog itself.
    virtual void Assign() = 0;
    virtual void Buy() = 0;
    virtual void Heal() = 0;
    virtual void ShowHelp() = 0;
};

// `_info` is the play rules, `_playOrders` the IPlayOrders, `_askConfirmation` the
// SpendMoneyDialogCommand.
#define VORN_AGENTSDOSSIERVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentMode>, _agentMode,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _assign, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showHealAgent, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Object>, _askConfirmation, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::DossierGearFactory>, _gearFactory,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

// The dossier's actions, as its registration makes them from the opening event.
struct DossierActions {
    // The registration binds all four to one DossierTaps object holding the container, the agent
    // and the opener's list mode. That is why the view model can run them without knowing of
    // navigation or events.
    ferrox::Ref<System::Action<>> close, assign, showHealAgent, showHelp;
};

// Works in two layers: the overrides hand out observable values for the view, and the Read methods
// give the plain value of the moment. A change of rule for a value belongs in its Read method,
// while the view's side stays as it is.
class AgentsDossierViewModel final : public IAgentsDossierViewModel {
    FERROX_CLASS(AgentsDossierViewModel, IAgentsDossierViewModel)
public:
    // These references are the model's inputs; the view gets none of them and sees only the values
    // and commands of the interface.
    VORN_AGENTSDOSSIERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentsDossierViewModel() = default;
    // info: the play rules; orders: the IPlayOrders; prefs: the IPlayerPrefsWrapper (the agent
    // is marked seen in it); askConfirmation: the SpendMoneyDialogCommand. Every argument is
    // required (ArgumentNullException).
    static ferrox::Ref<AgentsDossierViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<AgentRef> agent, ferrox::Ref<AgentMode> mode, const DossierActions& actions,
        ferrox::Ref<System::Object> askConfirmation, ferrox::Ref<DossierGearFactory> gearFactory,
        ferrox::Ref<System::Object> prefs);

// The macro supplies the closing semicolon, so the lines using it have none. It is undefined after
// the list to keep it from leaking into files that include this header. gear is declared by hand
// because it returns a collection and not a DossierValue.
#define VORN_DOSSIER_OVERRIDE(Type_, Name_) DossierValue<Type_> Name_() override;
    VORN_DOSSIER_OVERRIDE(DossierMode, mode)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, factionIcon)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, name)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, photo)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, background)
    VORN_DOSSIER_OVERRIDE(::Vorn::Tarnwick::Game::Model::Enums::Rarity, rarity)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, biography)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, talentsCur)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, talentsNext)
    VORN_DOSSIER_OVERRIDE(std::int32_t, level)
    VORN_DOSSIER_OVERRIDE(std::int32_t, levelMax)
    VORN_DOSSIER_OVERRIDE(std::int32_t, xp)
    VORN_DOSSIER_OVERRIDE(std::int32_t, xpMax)
    VORN_DOSSIER_OVERRIDE(std::int32_t, trainingLevel)
    VORN_DOSSIER_OVERRIDE(std::int32_t, nextTrainingLevel)
    VORN_DOSSIER_OVERRIDE(std::int32_t, defenseCur)
    VORN_DOSSIER_OVERRIDE(std::int32_t, offenseCur)
    VORN_DOSSIER_OVERRIDE(std::int32_t, defenseNext)
    VORN_DOSSIER_OVERRIDE(std::int32_t, offenseNext)
    VORN_DOSSIER_OVERRIDE(bool, isCurrentTrainingLevelVisible)
    VORN_DOSSIER_OVERRIDE(bool, isNextTrainingLevelVisible)
    VORN_DOSSIER_OVERRIDE(bool, isTrainingLevelTransitionVisible)
    VORN_DOSSIER_OVERRIDE(bool, isAtMaxTrainingLevel)
    VORN_DOSSIER_OVERRIDE(bool, isLocked)
    VORN_DOSSIER_OVERRIDE(ferrox::StringRef, lockReason)
    VORN_DOSSIER_OVERRIDE(bool, canAssign)
    VORN_DOSSIER_OVERRIDE(bool, isLeader)
    VORN_DOSSIER_OVERRIDE(bool, canBeBought)
    VORN_DOSSIER_OVERRIDE(std::int32_t, price)
    VORN_DOSSIER_OVERRIDE(std::int32_t, healingPrice)
    VORN_DOSSIER_OVERRIDE(bool, isIncapacitated)
    VORN_DOSSIER_OVERRIDE(System::TimeSpan, incapacitationRemainingTime)
#undef VORN_DOSSIER_OVERRIDE
    ferrox::Ref<DossierGearCollection> gear() override;
    void Close() override;
    void Assign() override;
    void Buy() override;
    void Heal() override;
    void ShowHelp() override;

    ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState> GetAgentState();
    // The number that ReadNextTrainingLevel counts on from, so a change to its base or range moves
    // the next level as well.
    std::int32_t TrainingLevel();
    DossierMode ReadMode();
    ferrox::StringRef ReadFactionIcon();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadBackground();
    ::Vorn::Tarnwick::Game::Model::Enums::Rarity ReadRarity();
    ferrox::StringRef ReadBiography();
    ferrox::StringRef ReadTalentsCur();
    ferrox::StringRef ReadTalentsNext();
    std::int32_t ReadLevel();
    std::int32_t ReadLevelMax();
    std::int32_t ReadXp();
    std::int32_t ReadXpMax();
    // Adds one without looking at the maximum: training level 3 gives 4, and an agent at a maximum
    // of 5 would give 6. The view relies on isAtMaxTrainingLevel to switch the next level's group
    // off in that case.
    std::int32_t ReadNextTrainingLevel() {
        return TrainingLevel() + 1;
    }
    std::int32_t ReadDefenseCur();
    std::int32_t ReadOffenseCur();
    std::int32_t ReadDefenseNext();
    std::int32_t ReadOffenseNext();
    // Does not look at the agent, so a value read through it stays true for every agent and state.
    bool ReadTrue() {
        return true;
    }
    bool ReadNotAtMax();
    bool ReadAtMax();
    bool ReadLocked();
    ferrox::StringRef ReadLockReason();
    bool ReadCanAssign();
    bool ReadLeader();
    bool ReadCanBeBought();
    std::int32_t ReadPrice();
    std::int32_t ReadHealingPrice();
    bool ReadIncapacitated();
    bool ReadCachedIncapacitated();
    System::TimeSpan ReadRemaining();
    // The gear is built in two steps: this gives the list of keys, and MakeGear turns one key into
    // the view model for one item. The two types are those of DossierGearCollection and have to
    // change together with it.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<DossierGearKey>>> ReadGear();
    ferrox::Ref<IGearViewModel> MakeGear(ferrox::Ref<DossierGearKey> key);
    void PurchaseNow();
    // Takes no arguments and does not tell what changed. It only passes the notice on to the base,
    // so the new values are not in its hands and have to come from the Read methods.
    void HandleChanged() {
        SignalStuffThatChanged();
    }

protected:
    void OnDestroyed() override;
};

// Separate from RegisterAgentsDossierViewClasses, which registers the views, the action holders
// and the registration but none of the view models declared here.
void RegisterAgentsDossierClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
