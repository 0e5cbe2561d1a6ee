// The named delegate types through which the alliance war screens reach each other (view,
// view-model and appearance factories, show and exit commands that dispatch a navigation event
// to "UINavigation", validity predicates), the two types the deployment screens share, and the
// face of the structure-attack screen's view model with the slot and result-line faces it
// lists. The other view-model interfaces the factories return are declared by their screens;
// this header only names them.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Reference {
class EntityRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses {
class PlayerClassAbilityUpgradeRef;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
class SoldierInfo;
class StructureInfo;
class StructureState;
class StructureRef;
class StructureUpgradeRankRef;
class TimeSlotRef;
class HitSoldierResult;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

inline constexpr const char* kAllianceBastionNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.AllianceBastion";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

using SoldierInfoRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::SoldierInfo>;
using ClassPowerRef = ferrox::Ref<
    ::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>;
using HitResultRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult>;
using EntityRefRef = ferrox::Ref<::Vorn::ClientKit::Reference::EntityRef>;
using StructureStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureState>;
using StructureRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureRef>;
using UpgradeRankRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef>;
using TimeSlotRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::TimeSlotRef>;
// An IAppearance object (the appearance factories' result).
using AppearanceRef = ferrox::Ref<System::Object>;

// The deployment screens' tabs.
enum class StructureDeploymentMode : std::int32_t { Soldiers = 0, Structures = 1 };
FERROX_ENUM(StructureDeploymentMode);

// Whether an upgrade notification tells of a start or an end.
enum class EventType : std::int32_t { Started = 0, Finished = 1 };
FERROX_ENUM(EventType);

// The common base of the deployment screens' tab contents.
class IDeploymentListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDeploymentListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDeploymentListViewModel() = default;
};

// The view models the factories below return, declared by their screens.
class IBastionMapViewModel;
class IBastionMapItemViewModel;
class IBastionPreparationViewModel;
class IBastionWarViewModel;
class IScheduleSlotViewModel;
class IAttackItemViewModel;
class ISelectAttackViewModel;
class IAssignKeycardViewModel;
class IAssignSoldierViewModel;
class IKeycardSlotViewModel;
class ISoldierSlotViewModel;
class ISoldierDeploymentSlotViewModel;
class IStructureSlotsListViewModel;
class IStructureUpgradesListViewModel;
class IStructureUpgradeSlotViewModel;
// The views the view factories return, declared by their screens.
class BastionMapItemView;
class ScheduleSlotView;
class AttackItemView;
class KeycardSlotView;
class SoldierSlotView;
class SoldierDeploymentSlotView;
class StructureUpgradeSlotView;
class StructureAttackSlotView;

// ---- the structure-attack screen's faces --------------------------------------------------

// One soldier of the structure-attack list.
class IStructureAttackSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureAttackSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureAttackSlotViewModel() = default;
    virtual Readable<ferrox::StringRef> playerIcon() = 0;
    virtual Readable<ferrox::StringRef> playerName() = 0;
    virtual Readable<ferrox::StringRef> playerClass() = 0;
    virtual Readable<ferrox::StringRef> playerClassIcon() = 0;
    virtual Readable<std::int32_t> playerLevel() = 0;
    virtual Readable<ferrox::StringRef> playerBattleRankIcon() = 0;
    virtual Readable<std::int32_t> playerHealth() = 0;
    virtual Readable<std::int32_t> playerHealthMax() = 0;
    virtual Readable<std::int32_t> playerTrainingLevel() = 0;
    virtual Readable<bool> canAttack() = 0;
    virtual Readable<bool> isOpponent() = 0;
    virtual Readable<SoldierInfoRef> soldier() = 0;
    virtual Readable<bool> showAttackResult() = 0;
    virtual Readable<ferrox::StringRef> attackResult() = 0;
    virtual Readable<std::int32_t> attackDamage() = 0;
    virtual Readable<std::int32_t> attackHeal() = 0;
    virtual Readable<std::int32_t> attackPower() = 0;
    virtual Readable<std::int32_t> attackPoints() = 0;
    // Plays a hit on this soldier.
    virtual void ShowAttackResult(HitResultRef result) = 0;
    virtual void ResultAnimationFinished() = 0;
};

// One result line of the last hit.
class IAttackResultSidebarViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAttackResultSidebarViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAttackResultSidebarViewModel() = default;
    virtual Readable<ferrox::StringRef> text() = 0;
};

// One result line: its text and the hit it tells of.
#define VORN_RESULTSIDEBAR_FIELDS(F)                                                               \
    F(ferrox::StringRef, Text, ferrox::kFieldPublic)                                               \
    F(std::int32_t, HitId, ferrox::kFieldPublic)
class ResultSidebar final : public System::Object {
    FERROX_CLASS(ResultSidebar, System::Object)
public:
    VORN_RESULTSIDEBAR_FIELDS(FERROX_DECLARE_FIELD)
    ResultSidebar() = default;
    static ferrox::Ref<ResultSidebar> New(ferrox::StringRef text, std::int32_t hitId);
    // The same line: equal hit and ordinally equal text.
    static bool Same(ferrox::Ref<ResultSidebar> a, ferrox::Ref<ResultSidebar> b);
};

// The soldier slots by player id, the result lines by line.
using StructureAttackSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<IStructureAttackSlotViewModel>>;
using AttackSidebarCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<ResultSidebar>,
                                                  ferrox::Ref<IAttackResultSidebarViewModel>>;
using SelectedIndexValue = UIIoC::Common::ViewModels::IBidirectionalValue<std::int32_t>;

// What the structure-attack view binds, in slot order.
class IStructureAttackViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureAttackViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureAttackViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> battleRank() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> points() = 0;
    virtual Readable<std::int32_t> health() = 0;
    virtual Readable<std::int32_t> healthMax() = 0;
    virtual Readable<std::int32_t> energy() = 0;
    virtual Readable<std::int32_t> energyMax() = 0;
    virtual Readable<bool> energyTimerActive() = 0;
    virtual Readable<float> energyTimer() = 0;
    virtual Readable<ferrox::StringRef> opponentName() = 0;
    virtual Readable<std::int32_t> opponentBattleRank() = 0;
    virtual Readable<std::int32_t> opponentLevel() = 0;
    virtual Readable<std::int32_t> opponentPoints() = 0;
    virtual Readable<bool> isButtonsEnabled() = 0;
    virtual Readable<std::int32_t> keycardsKilled() = 0;
    virtual Readable<std::int32_t> keycardsKilledOpponent() = 0;
    virtual Readable<ferrox::StringRef> remainingTime() = 0;
    virtual Readable<ferrox::StringRef> structureName() = 0;
    virtual Readable<std::int32_t> playerSlots() = 0;
    virtual Readable<std::int32_t> playerSlotsMax() = 0;
    virtual Readable<std::int32_t> healthStructure() = 0;
    virtual Readable<std::int32_t> healthStructureMax() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<ferrox::StringRef> allianceRankIcon() = 0;
    virtual Readable<ferrox::StringRef> opponentAllianceBanner() = 0;
    virtual Readable<ferrox::StringRef> opponentAllianceRankIcon() = 0;
    virtual Readable<bool> isOpponent() = 0;
    // The selected slot's index; the view writes it. The object is also an IReadableValue.
    virtual ferrox::Ref<System::Object> selectedIndex() = 0;
    virtual ferrox::Ref<StructureAttackSlotCollection> items() = 0;
    virtual ferrox::Ref<AttackSidebarCollection> attackSidebars() = 0;
    virtual Readable<bool> canAttack() = 0;
    virtual void ClickExit() = 0;
    virtual void ClickSelectAction() = 0;
    virtual void ClickPerformAction() = 0;
    virtual void ClickLeaderboards() = 0;
};

// ---- delegate types -----------------------------------------------------------------------

using Common::AllianceBastionValidityPredicate;
using Common::AllianceStructureAttackValidityPredicate;
using Common::AllianceStructureDeploymentValidityPredicate;

// (target soldier, class power or none for a plain attack): the chosen attack.
VORN_SHELL_DELEGATE(OnAttackDelegate, void, SoldierInfoRef, ClassPowerRef)

VORN_SHELL_DELEGATE(SoldierDeploymentSlotViewModelFactory,
                    ferrox::Ref<ISoldierDeploymentSlotViewModel>, ferrox::StringRef,
                    ferrox::StringRef)
VORN_SHELL_DELEGATE(SoldierDeploymentSlotViewFactory, ferrox::Ref<SoldierDeploymentSlotView>)
// (isOpponent, structureId, playerId).
VORN_SHELL_DELEGATE(StructureAttackSlotViewModelFactory, ferrox::Ref<IStructureAttackSlotViewModel>,
                    bool, ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(StructureAttackSlotViewFactory, ferrox::Ref<StructureAttackSlotView>)
VORN_SHELL_DELEGATE(BastionWarViewModelFactory, ferrox::Ref<IBastionWarViewModel>)
VORN_SHELL_DELEGATE(StructureSlotsListViewModelFactory, ferrox::Ref<IStructureSlotsListViewModel>,
                    ferrox::StringRef)
VORN_SHELL_DELEGATE(StructureUpgradesListViewModelFactory,
                    ferrox::Ref<IStructureUpgradesListViewModel>, ferrox::StringRef)
// (structureId, upgradeRef: a StructureUpgradeRankRef or a StructureRef).
VORN_SHELL_DELEGATE(StructureUpgradeSlotViewModelFactory,
                    ferrox::Ref<IStructureUpgradeSlotViewModel>, ferrox::StringRef, EntityRefRef)
VORN_SHELL_DELEGATE(StructureUpgradeSlotViewFactory, ferrox::Ref<StructureUpgradeSlotView>)

// (structureId, playerId).
VORN_SHELL_DELEGATE(AssignKeycardViewModelFactory, ferrox::Ref<IAssignKeycardViewModel>,
                    ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(AssignKeycardAppearanceFactory, AppearanceRef,
                    ferrox::Ref<IAssignKeycardViewModel>)
VORN_SHELL_DELEGATE(AssignKeycard, void, ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(ExitFromAssignKeycard, void)
// (potentialHolderId, currentHolderId).
VORN_SHELL_DELEGATE(KeycardSlotViewModelFactory, ferrox::Ref<IKeycardSlotViewModel>,
                    ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(KeycardSlotViewFactory, ferrox::Ref<KeycardSlotView>)

// (structureId, playerId).
VORN_SHELL_DELEGATE(AssignSoldierViewModelFactory, ferrox::Ref<IAssignSoldierViewModel>,
                    ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(AssignSoldierAppearanceFactory, AppearanceRef,
                    ferrox::Ref<IAssignSoldierViewModel>)
VORN_SHELL_DELEGATE(AssignSoldier, void, ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(ExitFromAssignSoldier, void)
// (potentialHolderId, currentHolderId, targetStructureId).
VORN_SHELL_DELEGATE(SoldierSlotViewModelFactory, ferrox::Ref<ISoldierSlotViewModel>,
                    ferrox::StringRef, ferrox::StringRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(SoldierSlotViewFactory, ferrox::Ref<SoldierSlotView>)

// (structureId, inWar, isOpponent).
VORN_SHELL_DELEGATE(BastionMapItemViewModelFactory, ferrox::Ref<IBastionMapItemViewModel>,
                    ferrox::StringRef, bool, bool)
VORN_SHELL_DELEGATE(BastionMapItemViewFactory, ferrox::Ref<BastionMapItemView>)
VORN_SHELL_DELEGATE(BastionMapViewModelFactory, ferrox::Ref<IBastionMapViewModel>)
VORN_SHELL_DELEGATE(BastionPreparationViewModelFactory, ferrox::Ref<IBastionPreparationViewModel>)

VORN_SHELL_DELEGATE(ShowScheduleDialog, void)
VORN_SHELL_DELEGATE(ExitScheduleDialog, void)
VORN_SHELL_DELEGATE(ScheduleSlotViewModelFactory, ferrox::Ref<IScheduleSlotViewModel>,
                    TimeSlotRefRef)
VORN_SHELL_DELEGATE(ScheduleSlotViewFactory, ferrox::Ref<ScheduleSlotView>)

// (soldierInfo, onAttack).
VORN_SHELL_DELEGATE(SelectAttackViewModelFactory, ferrox::Ref<ISelectAttackViewModel>,
                    SoldierInfoRef, ferrox::Ref<OnAttackDelegate>)
VORN_SHELL_DELEGATE(SelectAttackAppearanceFactory, AppearanceRef,
                    ferrox::Ref<ISelectAttackViewModel>)
VORN_SHELL_DELEGATE(ShowSelectAttack, void, SoldierInfoRef, ferrox::Ref<OnAttackDelegate>)
VORN_SHELL_DELEGATE(CloseSelectAttack, void)
VORN_SHELL_DELEGATE(AttackItemViewModelFactory, ferrox::Ref<IAttackItemViewModel>, SoldierInfoRef,
                    ClassPowerRef, ferrox::Ref<OnAttackDelegate>)
VORN_SHELL_DELEGATE(AttackItemViewFactory, ferrox::Ref<AttackItemView>)

// (structureId, upgrade rank or none, specialised structure or none).
VORN_SHELL_DELEGATE(ShowStructureUpgrade, void, ferrox::StringRef, UpgradeRankRef, StructureRefRef)
VORN_SHELL_DELEGATE(ExitStructureUpgrade, void)
VORN_SHELL_DELEGATE(StructureUpgradeUIStateFactory, Common::StateRef, Common::CloseAction)
VORN_SHELL_DELEGATE(StructureUpgradeNotificationUIStateFactory, Common::StateRef,
                    Common::CloseAction)
// (structure, eventType, onClose).
VORN_SHELL_DELEGATE(ShowStructureUpgradeNotification, void, StructureStateRef, EventType,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(HideUpgradeNotification, void)

// The enums, faces and delegate types above, for the game's image.
void RegisterAllianceBastionDelegateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
