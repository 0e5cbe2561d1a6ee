// The typed events of the play rules: one delegate field per event with its add and remove
// operations. E(name, delegate type); O for the events whose operations implement an
// interface's.
#pragma once

#include "ferrox/corlib/System/Delegate.h"

// clang-format off
#define VORN_PLAYRULES_EVENTS(E, O)                                                                 \
    E(OnResourcesChanged, System::Action<>)                                                        \
    E(OnHardCurrencyChanged, System::Action<>)                                                     \
    E(OnScChanged, System::Action<std::int32_t>)                                                   \
    E(OnHcSpent, PlayRulesTypes::HcSpentHandler)                                                   \
    E(OnMysteryBoxOpened, PlayRulesTypes::PackageItemsHandler)                                     \
    E(OnBlockedUsersListChanged, System::Action<>)                                                 \
    E(OnAgentsListChanged, System::Action<>)                                                       \
    E(OnContactsListChanged, System::Action<>)                                                     \
    E(OnGearRecipiesListChanged, System::Action<>)                                                 \
    E(OnGearOwnedListChanged, System::Action<>)                                                    \
    E(OnSchematicsListChanged, System::Action<>)                                                   \
    E(OnOperativesListChanged, System::Action<>)                                                   \
    E(OnInventoryListChanged, System::Action<>)                                                    \
    E(OnStructuresListChanged, System::Action<>)                                                   \
    E(OnMissionsListChanged, System::Action<>)                                                     \
    E(OnSomeListChanged, System::Action<>)                                                         \
    E(OnNotificationCreated, PlayRulesTypes::NotificationHandler)                                  \
    E(OnLeaderboardTimeExpired, PlayRulesTypes::LeaderboardHandler)                                \
    E(OnAgentLevelup, PlayRulesTypes::AgentHandler)                                                \
    E(OnPveMissionStarted, PlayRulesTypes::PveMissionHandler)                                      \
    E(OnPveMissionFinished, PlayRulesTypes::PveMissionHandler)                                     \
    E(OnRightBeforePveTap, System::Action<>)                                                       \
    E(OnRightAfterPveTap, System::Action<>)                                                        \
    E(OnChoiceMade, System::Action<ferrox::StringRef>)                                             \
    E(OnAgentWounded, PlayRulesTypes::AgentHandler)                                                \
    E(OnHealAgent, PlayRulesTypes::HealAgentHandler)                                               \
    E(OnAgentPurchased, PlayRulesTypes::AgentPurchasedHandler)                                     \
    E(OnGearPurchased, PlayRulesTypes::GearPurchasedHandler)                                       \
    E(OnTeamSlotChanged, System::Action<>)                                                         \
    E(OnPlayerLevelup, System::Action<>)                                                           \
    E(OnFacilityUpgradePurchased, PlayRulesTypes::FacilityUpgradeHandler)                          \
    E(OnFacilityIncomeCollected, System::Action<std::int32_t>)                                     \
    E(OnCosumeAttributePoints, System::Action<std::int32_t>)                                       \
    E(OnInfluenceRankUp, System::Action<>)                                                         \
    E(OnPvpAttackPerformed, PlayRulesTypes::PvpAttackHandler)                                      \
    E(OnPVPStepResult, System::Action<bool>)                                                       \
    E(OnPvpMissionFinished, System::Action<>)                                                      \
    E(OnPvpMissionCancelled, System::Action<>)                                                     \
    E(OnNeedToNotifyWithMail, PlayRulesTypes::PendingPushHandler)                                  \
    O(OnExclusionAdded, PlayRulesTypes::ExclusionHandler)                                          \
    E(OnTutorialStepChanged, PlayRulesTypes::TutorialStepHandler)                                  \
    E(OnIAPPurchased, PlayRulesTypes::IAPHandler)                                                  \
    E(OnGameItemAcquired, PlayRulesTypes::ItemInfoHandler)                                         \
    E(OnGameItemLost, PlayRulesTypes::ItemInfoHandler)                                             \
    E(OnHCAcquired, PlayRulesTypes::ItemInfoHandler)                                               \
    E(OnHCLost, PlayRulesTypes::ItemInfoHandler)                                                   \
    E(OnTCAcquired, PlayRulesTypes::ItemInfoHandler)                                               \
    E(OnTCLost, PlayRulesTypes::ItemInfoHandler)                                                   \
    E(OnAPAcquired, PlayRulesTypes::ItemInfoHandler)                                               \
    E(OnAPLost, PlayRulesTypes::ItemInfoHandler)
// clang-format on

#define VORN_PLAYRULES_EVENT_MEMBERS(name_, type_, ...)                                            \
    ferrox::Ref<type_> m_##name_;                                                                  \
                                                                                                   \
public:                                                                                            \
    void add_##name_(const ferrox::Ref<type_>& handler) __VA_ARGS__ {                              \
        m_##name_ = ferrox::corlib::Combine(m_##name_, handler);                                   \
    }                                                                                              \
    void remove_##name_(const ferrox::Ref<type_>& handler) __VA_ARGS__ {                           \
        m_##name_ = ferrox::corlib::Remove(m_##name_, handler);                                    \
    }                                                                                              \
                                                                                                   \
private:
// The third argument is left empty, so `__VA_ARGS__` expands to nothing and the add and remove
// operations are declared without a specifier. E(OnScChanged, System::Action<std::int32_t>) gives
// the field m_OnScChanged with add_OnScChanged and remove_OnScChanged, and each operation stores
// the delegate that Combine or Remove returns back in the field. The handler type must not hold a
// bare comma, because the preprocessor would split it into a further macro argument; a delegate
// with several parameters therefore needs an alias. The expansion ends in `private:`, so whatever
// follows it in the class is private until the next access label.
#define VORN_PLAYRULES_EVENT_FIELD(name_, type_) VORN_PLAYRULES_EVENT_MEMBERS(name_, type_, )
// Passing `override` puts that word on both operations, so the class compiles only if a base
// declares virtual add_ and remove_ functions with the same name and the same handler type.
// OnExclusionAdded is the one entry of the list marked O. Marking an event O without such a base
// fails to compile, and so does changing its handler type here but not in the interface. The field
// stays an ordinary member either way, and its access is whatever holds where the macro is
// expanded, so the first use in a class depends on the label before it.
#define VORN_PLAYRULES_EVENT_OVERRIDE(name_, type_)                                                \
    VORN_PLAYRULES_EVENT_MEMBERS(name_, type_, override)
