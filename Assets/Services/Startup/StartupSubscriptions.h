// What the start-up variants share beyond one pass: the single handler that turns the play
// rules' new notifications into digest entries (a restart builds a new service, whose handler
// takes the place of the one before instead of adding to it), and the opening of the store.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "Game/Rules/PlayRules/PlayRules.h"

namespace Vorn::Tarnwick::Services::Startup {

using RulesNotificationHandler = Game::Model::Rules::PlayRulesTypes::NotificationHandler;

// Subscribes `handler` to the rules' OnNotificationCreated, first removing the handler that an
// earlier call subscribed (on these rules or others). Main thread.
void ReplaceRulesNotificationHandler(const ferrox::Ref<Game::Model::Rules::PlayRules>& rules,
                                     ferrox::Ref<RulesNotificationHandler> handler);
// Removes the handler the last call subscribed, if any (tests, shutdown).
void DropRulesNotificationHandler();

// Adds to the logger "OndraLog" a filter turning logged exceptions into issues, in place of the
// one an earlier call added (a restart of offline emulation would otherwise add one more).
// `timer` (an ITimer) raises on its next frame the reports logged on other threads.
void InstallExceptionsFilter(
    ferrox::Ref<System::Func<ferrox::Ref<ClientKit::Issues::Issue>, ferrox::StringRef>>
        issueFactory,
    ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<System::Object> timer = {});

// Opens the store: StartProcessing (no argument) on the purchase service, which lets pending
// store transactions proceed. Another object (a script stand-in) is called through its script
// method StartProcessing when it has one; no service does nothing.
void OpenStore(const ferrox::Ref<System::Object>& iapService);

} // namespace Vorn::Tarnwick::Services::Startup
