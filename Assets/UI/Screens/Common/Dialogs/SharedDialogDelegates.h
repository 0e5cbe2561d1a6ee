// The delegate types and navigation events through which the shared game dialogs (agent
// level-up, agent picker, agents check, alliance war reward, bundle, mystery box, mystery box
// opening, spend money) meet the rest of the game. Each delegate is registered by its dialog's
// registration and resolved by its users from the container.
//
// The item view models and item views named in results are declared by the dialogs' own
// libraries; a delegate typed over one of them is described and registered by that library (its
// reflection needs the complete type). Everything else here is described and registered by
// RegisterSharedDialogDelegateClasses. The state factories the navigation builds its layers from
// (MysteryBoxUIStateFactory, AgentLvlUpNotificationUIStateFactory,
// AllianceWarRewardNotificationUIStateFactory, AgentsCheckUIStateFactory, SpendMoneyUIStateFactory,
// NotEnoughGoldNotificationUIStateFactory) and the events it opens them on are the shell's
// (UI/Shell/Navigation/GameSeams.h, ScreenSeams.h); the two notification commands are the main
// bar's. They are named here under the dialogs' namespaces.
#pragma once

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace DialogTypes {
using AgentRef = Tarnwick::Game::Model::Reference::Agents::AgentRef;
using ItemRef = Tarnwick::Game::Model::Reference::Items::ItemRef;
using StoreItemRef = Tarnwick::Game::Model::Reference::Items::StoreItemRef;
using MysteryBoxRef = Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using Resource = Tarnwick::Game::Model::Enums::Resource;
using AgentList = System::Collections::Generic::List<ferrox::Ref<AgentRef>>;
using Action = ferrox::Ref<System::Action<>>;
} // namespace DialogTypes

// Agent level-up notification (registered by AgentLvlUpNotificationRegistration).
namespace AgentLvlUpNotification {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.AgentLvlUpNotification";
// () → the dialog "AgentLvlUpNotification" started by EvtShowAgentLvlUpNotification.
using Common::AgentLvlUpNotificationUIStateFactory;
// {digest, notification}.
using Common::EvtShowAgentLvlUpNotification;
// (digest, notification): dispatches EvtShowAgentLvlUpNotification.
using MainBar::Notifications::AgentLvlUpNotificationCommand;
} // namespace AgentLvlUpNotification

// Agent picker (registered by AgentPickerRegistration).
namespace Agents::AgentPicker {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Agents.AgentPicker";
using AgentStateRef = ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState>;
using AgentStateList = System::Collections::Generic::List<AgentStateRef>;
class IAgentViewModel;

// () → the agent states the picker offers; supplied by the caller in EvtStartAgentPicking.
VORN_SHELL_DELEGATE(QueryAgentsDelegate, ferrox::Ref<AgentStateList>)
// (onClose) → the picker's startable state with its dossier machine.
VORN_SHELL_DELEGATE(AgentPickerUIStateFactory, ferrox::Ref<System::Object>, DialogTypes::Action)
// (agent) → its item view model; described by the picker's library.
VORN_SHELL_DELEGATE(AgentViewModelFactory, ferrox::Ref<IAgentViewModel>, AgentStateRef)
// (reference, state): dispatches EvtStartAgentDossier.
VORN_SHELL_DELEGATE(NavigateToAgentDossier, void, ferrox::Ref<DialogTypes::AgentRef>, AgentStateRef)
// Dispatches EvtExitAgentDossier.
VORN_SHELL_DELEGATE(ExitAgentDossier, void)

#define VORN_EVTSTARTAGENTPICKING_FIELDS(F)                                                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::QueryAgentsDelegate>,        \
      queryAgents, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<System::Action<                                                                  \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentStateRef>>,             \
      onSelected, ferrox::kFieldPublic)

class EvtStartAgentPicking final : public System::Object {
    FERROX_CLASS(EvtStartAgentPicking, System::Object)
public:
    VORN_EVTSTARTAGENTPICKING_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartAgentPicking() = default;
};

#define VORN_EVTSTARTAGENTDOSSIER_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agentRef,           \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentStateRef, agentState,       \
      ferrox::kFieldPublic)

class EvtStartAgentDossier final : public System::Object {
    FERROX_CLASS(EvtStartAgentDossier, System::Object)
public:
    VORN_EVTSTARTAGENTDOSSIER_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartAgentDossier() = default;
};

class EvtExitAgentDossier final : public System::Object {
    FERROX_CLASS(EvtExitAgentDossier, System::Object)
public:
    EvtExitAgentDossier() = default;
};
} // namespace Agents::AgentPicker

// Agents check (registered by AgentsCheckRegistration).
namespace AgentsCheck {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.AgentsCheck";
class IAgentsCheckItemViewModel;

// One agent of the check: its icon name and the text shown.
#define VORN_AGENTCHECKINFO_FIELDS(F)                                                              \
    F(ferrox::StringRef, icon, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)

class AgentCheckInfo final : public System::Object {
    FERROX_CLASS(AgentCheckInfo, System::Object)
public:
    VORN_AGENTCHECKINFO_FIELDS(FERROX_DECLARE_FIELD)
    AgentCheckInfo() = default;
    static ferrox::Ref<AgentCheckInfo> New(ferrox::StringRef icon, ferrox::StringRef name);
};

// (onClose) → the full-screen dialog "AgentsCheckView" started by EvtShowAgentsCheck.
using Common::AgentsCheckUIStateFactory;
using Common::EvtShowAgentsCheck;
// (agentInfo) → its item view model; described by the agents check's library.
VORN_SHELL_DELEGATE(AgentsCheckItemViewModelFactory, ferrox::Ref<IAgentsCheckItemViewModel>,
                    ferrox::Ref<AgentCheckInfo>)
// Dispatches EvtShowAgentsCheck.
VORN_SHELL_DELEGATE(ShowAgentsCheck, void)
} // namespace AgentsCheck

// Alliance war reward (registered by AllianceWarRewardNotificationRegistration).
namespace AllianceWarRewardDialog {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.AllianceWarRewardDialog";
using Common::AllianceWarRewardNotificationUIStateFactory;
using Common::EvtShowAllianceWarRewardNotification;
using MainBar::Notifications::AllianceWarRewardNotificationCommand;
} // namespace AllianceWarRewardDialog

// Bundle (registered by BundleDialogRegistration); the view-model and view types are the bundle
// dialog's, and so are the descriptions of the delegates typed over them.
namespace BundleDialog {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.BundleDialog";
class IBundleViewModel;
class IBundleAgentItemViewModel;
class IBundleCommonItemViewModel;
class IBundleContentItemViewModel;
class IBundleItemStatViewModel;
class BundleAgentItemView;
class BundleCommonItemView;
class BundleContentItemView;
class BundleItemStatView;

#define VORN_EVTSHOWBUNDLE_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, bundle,          \
      ferrox::kFieldPublic)

class EvtShowBundle final : public System::Object {
    FERROX_CLASS(EvtShowBundle, System::Object)
public:
    VORN_EVTSHOWBUNDLE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBundle() = default;
};

// (onClose) → the full-screen dialog "BundleDialog" started by EvtShowBundle.
VORN_SHELL_DELEGATE(BundleUIStateFactory, ferrox::Ref<System::Object>, DialogTypes::Action)
VORN_SHELL_DELEGATE(BundleViewModelFactory, ferrox::Ref<IBundleViewModel>,
                    ferrox::Ref<DialogTypes::StoreItemRef>, DialogTypes::Action)
VORN_SHELL_DELEGATE(BundleAgentItemViewModelFactory, ferrox::Ref<IBundleAgentItemViewModel>,
                    ferrox::Ref<DialogTypes::AgentRef>, std::int32_t)
VORN_SHELL_DELEGATE(BundleCommonItemViewModelFactory, ferrox::Ref<IBundleCommonItemViewModel>,
                    ferrox::Ref<DialogTypes::ItemRef>, std::int32_t)
VORN_SHELL_DELEGATE(BundleContentItemViewModelFactory, ferrox::Ref<IBundleContentItemViewModel>,
                    ferrox::Ref<DialogTypes::ItemRef>, std::int32_t)
// (icon, name, amount): one shared instance.
VORN_SHELL_DELEGATE(BundleItemStatViewModelFactory, ferrox::Ref<IBundleItemStatViewModel>,
                    ferrox::StringRef, ferrox::StringRef, std::int32_t)
VORN_SHELL_DELEGATE(BundleAgentItemViewFactory, ferrox::Ref<BundleAgentItemView>)
VORN_SHELL_DELEGATE(BundleCommonItemViewFactory, ferrox::Ref<BundleCommonItemView>)
VORN_SHELL_DELEGATE(BundleContentItemViewFactory, ferrox::Ref<BundleContentItemView>)
VORN_SHELL_DELEGATE(BundleItemStatViewFactory, ferrox::Ref<BundleItemStatView>)
} // namespace BundleDialog

// Mystery box (registered by MysteryBoxDialogRegistration).
namespace MysteryBoxDialog {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.MysteryBoxDialog";
class IMysteryBoxAgentItemViewModel;
class IMysteryBoxAgentRarityViewModel;
class IMysteryBoxCommonItemViewModel;
class MysteryBoxAgentItemView;
class MysteryBoxAgentRarityView;
class MysteryBoxCommonItemView;

// (onClose) → the full-screen dialog "MysteryBoxDialog" started by EvtShowMysteryBox
// {mysteryBox, justOpen}, with its dossier and opening machine.
using Common::EvtShowMysteryBox;
using Common::MysteryBoxUIStateFactory;
// (agent) → the agent tile's view model; its tap opens the agent's dossier in overview mode.
VORN_SHELL_DELEGATE(AgentItemViewModelFactory, ferrox::Ref<IMysteryBoxAgentItemViewModel>,
                    ferrox::Ref<DialogTypes::AgentRef>)
// (mysteryBoxRef, rarity, chance) → the group of the box's agents of one rarity.
VORN_SHELL_DELEGATE(AgentRarityViewModelFactory, ferrox::Ref<IMysteryBoxAgentRarityViewModel>,
                    ferrox::Ref<DialogTypes::MysteryBoxRef>, DialogTypes::Rarity, std::int32_t)
// (item, quantity): one shared instance.
VORN_SHELL_DELEGATE(CommonItemViewModelFactory, ferrox::Ref<IMysteryBoxCommonItemViewModel>,
                    ferrox::Ref<DialogTypes::ItemRef>, std::int32_t)
VORN_SHELL_DELEGATE(MysteryBoxAgentItemViewFactory, ferrox::Ref<MysteryBoxAgentItemView>)
VORN_SHELL_DELEGATE(MysteryBoxAgentRarityViewFactory, ferrox::Ref<MysteryBoxAgentRarityView>)
VORN_SHELL_DELEGATE(MysteryBoxCommonItemViewFactory, ferrox::Ref<MysteryBoxCommonItemView>)
} // namespace MysteryBoxDialog

// Mystery box opening (registered by MysteryBoxOpenRegistration).
namespace MysteryBoxOpen {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.MysteryBoxOpen";
class IMysteryBoxOpenItemViewModel;
class IMysteryBoxFanfareItemViewModel;

#define VORN_EVTSHOWMYSTERYBOXOPEN_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, allAgents,       \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, rewards,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>, mysteryBox,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Action<>>, onNotEnoughGold, ferrox::kFieldPublic)

class EvtShowMysteryBoxOpen final : public System::Object {
    FERROX_CLASS(EvtShowMysteryBoxOpen, System::Object)
public:
    VORN_EVTSHOWMYSTERYBOXOPEN_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowMysteryBoxOpen() = default;
};

class EvtExitFromMysteryBoxOpen final : public System::Object {
    FERROX_CLASS(EvtExitFromMysteryBoxOpen, System::Object)
public:
    EvtExitFromMysteryBoxOpen() = default;
};

// (onClose) → the full-screen dialog "MysteryBoxOpenDialog" started by EvtShowMysteryBoxOpen.
VORN_SHELL_DELEGATE(MysteryBoxOpenUIStateFactory, ferrox::Ref<System::Object>, DialogTypes::Action)
// (mysteryBox, allAgents, rewards, onNotEnoughGold): dispatches EvtShowMysteryBoxOpen.
VORN_SHELL_DELEGATE(ShowMysteryBoxOpen, void, ferrox::Ref<DialogTypes::MysteryBoxRef>,
                    ferrox::Ref<DialogTypes::AgentList>, ferrox::Ref<DialogTypes::AgentList>,
                    DialogTypes::Action)
// Dispatches EvtExitFromMysteryBoxOpen.
VORN_SHELL_DELEGATE(ExitFromMysteryBoxOpen, void)
// (allAgents, rewards, rewardIndex) → one tile of the opening.
VORN_SHELL_DELEGATE(MysteryBoxOpenItemViewModelFactory, ferrox::Ref<IMysteryBoxOpenItemViewModel>,
                    ferrox::Ref<DialogTypes::AgentList>, ferrox::Ref<DialogTypes::AgentList>,
                    std::int32_t)
// (agentRef) → one agent of the carousel.
VORN_SHELL_DELEGATE(MysteryBoxFanfareItemViewModelFactory,
                    ferrox::Ref<IMysteryBoxFanfareItemViewModel>,
                    ferrox::Ref<DialogTypes::AgentRef>)
} // namespace MysteryBoxOpen

// Spend money and the not-enough dialogs (registered by NotEnoughMoneyRegistration and
// NotEnoughGoldNotificationRegistration).
namespace NotEnoughMoney {
inline constexpr const char* kNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.NotEnoughMoney";
enum class MoneyType : std::int32_t { Soft = 0, Hard = 1 };
FERROX_ENUM(MoneyType);
// (amount, resource, onClose, onPurchase, itemForPurchase): gold goes to the shell's spend-gold
// command; money is spent at once when the player has it, else the not-enough-money dialog
// opens.
VORN_SHELL_DELEGATE(SpendMoneyDialogCommand, void, std::int32_t, DialogTypes::Resource,
                    DialogTypes::Action, DialogTypes::Action,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo>)
// () → the pop-up "NotEnoughMoneyView" started by EvtShowNotEnoughMoney.
using Common::EvtShowNotEnoughMoney;
using Common::SpendMoneyUIStateFactory;
} // namespace NotEnoughMoney

namespace NotEnoughGoldNotification {
inline constexpr const char* kNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.NotEnoughGoldNotification";
// () → the pop-up "NotEnoughGoldNotificationView" started by EvtShowNotEnoughGoldNotification.
using Common::EvtShowNotEnoughGoldNotification;
using Common::NotEnoughGoldNotificationUIStateFactory;
} // namespace NotEnoughGoldNotification

// The delegates and events above whose types are all complete here.
void RegisterSharedDialogDelegateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
