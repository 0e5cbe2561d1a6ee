// The boss screens' navigation: the show and exit events of their dialogs (dispatched on
// "UINavigation" by the matching commands) and the factories through which the screens make
// digests and fight view models.
#pragma once

#include "UI/Screens/Boss/BossFightTypes.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::Game::Model::State::Infusions {
// Named only as the type argument of a ferrox::Ref in BossDigestFactory's signature, so a
// declaration is enough here; code that touches its members has to include the definition.
class InfusionInfo;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using BossInfusionRef = ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::InfusionRef>;

// boss: the InfusionRef to create.
#define VORN_EVTSHOWBOSSCREATION_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossInfusionRef, boss, ferrox::kFieldPublic)
// The payload is a typed reference, so a sender cannot put a digest here by mistake; the compiler
// refuses it. The events that carry a digest hold a plain System::Object and lack that check.
class EvtShowBossCreation final : public System::Object {
    FERROX_CLASS(EvtShowBossCreation, System::Object)
public:
    // Expands the list above into one member per F row, so a field is added or removed in the list
    // and not in the class. The rows spell types with their full namespaces, which lets the list
    // be expanded from other scopes too.
    VORN_EVTSHOWBOSSCREATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBossCreation() = default;
};

// boss: the IBossDigest.
#define VORN_EVTSHOWBOSSSETTINGS_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, boss, ferrox::kFieldPublic)
// The field's static type says nothing about the digest. A receiver has to dynamic_cast it to
// IBossDigest, and a wrong object shows up only at run time as a null cast.
class EvtShowBossSettings final : public System::Object {
    FERROX_CLASS(EvtShowBossSettings, System::Object)
public:
    VORN_EVTSHOWBOSSSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBossSettings() = default;
};

// boss: the InfusionRef whose rewards are listed.
#define VORN_EVTSHOWBOSSREWARDLIST_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossInfusionRef, boss, ferrox::kFieldPublic)
// Same payload as EvtShowBossCreation, yet a type of its own: with equal fields, the event's class
// is what tells a request for the reward list from a request to create the boss.
class EvtShowBossRewardList final : public System::Object {
    FERROX_CLASS(EvtShowBossRewardList, System::Object)
public:
    VORN_EVTSHOWBOSSREWARDLIST_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBossRewardList() = default;
};

// boss: the IBossDigest; isLobbyRefreshReq: closing asks the lobby for its active bosses.
#define VORN_EVTSHOWBOSSRESULTEDREWARD_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, boss, ferrox::kFieldPublic)                                     \
    F(bool, isLobbyRefreshReq, ferrox::kFieldPublic)
// The fields stand in the same order as the parameters of ShowBossResultedReward below. The flag
// has the meaning of the last argument of BossResultedRewardViewModel::New: with true, Close first
// asks the lobby for the active infusions and then closes; with false, it only closes.
class EvtShowBossResultedReward final : public System::Object {
    FERROX_CLASS(EvtShowBossResultedReward, System::Object)
public:
    VORN_EVTSHOWBOSSRESULTEDREWARD_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBossResultedReward() = default;
};

// boss: the IBossDigest; onPerform: the attack the chosen power is used for.
#define VORN_EVTSHOWBOSSCHOOSEACTION_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, boss, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Action<>>, onPerform, ferrox::kFieldPublic)
// onPerform takes no arguments, so the event itself offers no way to hand the chosen power to the
// attack; whoever performs the attack has to learn of the choice by another route.
class EvtShowBossChooseAction final : public System::Object {
    FERROX_CLASS(EvtShowBossChooseAction, System::Object)
public:
    VORN_EVTSHOWBOSSCHOOSEACTION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBossChooseAction() = default;
};

// The events without a payload, kept as one list of names. Showing the stamina refill or the HP
// restoration needs no boss, which is why those two show events stand here among the exits. Every
// event named in VORN_BOSS_EXIT_COMMANDS must have a row here, so a new dialog needs an entry in
// both lists.
#define VORN_BOSS_PLAIN_EVENTS(X)                                                                  \
    X(EvtExitBossCreation)                                                                         \
    X(EvtExitBossSettings)                                                                         \
    X(EvtExitBossRewardList)                                                                       \
    X(EvtExitBossResultedReward)                                                                   \
    X(EvtExitBossChooseAction)                                                                     \
    X(EvtShowBossRefillStamina)                                                                    \
    X(EvtExitBossRefillStamina)                                                                    \
    X(EvtShowBossHPRestoration)                                                                    \
    X(EvtExitBossHPRestoration)
// Declares one event class per row, the first being VORN_NAVIGATION_EVENT(EvtExitBossCreation).
// The list stays defined after this line, so a source that includes the header can expand it again
// with another macro, and a new row then reaches both places.
VORN_BOSS_PLAIN_EVENTS(VORN_NAVIGATION_EVENT)

// The show commands (ShowBossChooseAction stands with the fight's types).
VORN_SHELL_DELEGATE(ShowBossCreation, void, ::Vorn::Tarnwick::UIIoC::Game::Boss::BossInfusionRef)
VORN_SHELL_DELEGATE(ShowBossSettings, void, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(ShowBossRewardList, void, ::Vorn::Tarnwick::UIIoC::Game::Boss::BossInfusionRef)
VORN_SHELL_DELEGATE(ShowBossResultedReward, void, ferrox::Ref<System::Object>, bool)
VORN_SHELL_DELEGATE(ShowBossRefillStamina, void)
VORN_SHELL_DELEGATE(ShowBossHPRestoration, void)
// The exit commands, one per dialog.
#define VORN_BOSS_EXIT_COMMANDS(X)                                                                 \
    X(ExitBossCreation, EvtExitBossCreation)                                                       \
    X(ExitBossSettings, EvtExitBossSettings)                                                       \
    X(ExitBossRewardList, EvtExitBossRewardList)                                                   \
    X(ExitBossResultedReward, EvtExitBossResultedReward)                                           \
    X(ExitBossChooseAction, EvtExitBossChooseAction)                                               \
    X(ExitBossRefillStamina, EvtExitBossRefillStamina)                                             \
    X(ExitBossHPRestoration, EvtExitBossHPRestoration)
#define VORN_BOSS_EXIT_DELEGATE(Name_, Event_) VORN_SHELL_DELEGATE(Name_, void)
VORN_BOSS_EXIT_COMMANDS(VORN_BOSS_EXIT_DELEGATE)
#undef VORN_BOSS_EXIT_DELEGATE

// (the backend's summary of a boss) → its IBossDigest.
VORN_SHELL_DELEGATE(BossDigestFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo>)
// (IBossDigest) → the fight's view model.
VORN_SHELL_DELEGATE(BossFightViewModelFactory, ferrox::Ref<IBossFightViewModel>,
                    ferrox::Ref<System::Object>)

void RegisterBossNavigationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
