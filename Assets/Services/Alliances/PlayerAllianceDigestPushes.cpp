// The player digest's alliance pushes: each change applied once, by revision, whichever route
// brought it first (the client-push transmitter, the notifications room, an order's answer).
#include "ClientKit/Orders/ClientPush.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Events/GameEvents.h"

namespace Vorn::Tarnwick::Services {

namespace {

namespace P = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
using Analytics::Raise;

} // namespace

// ---- Revisions ----

bool PlayerAllianceDigest::WasPushHandled(std::int64_t revision) {
    // Two containers hold the same revisions: this set answers lookups, while _revisionOrder keeps
    // the order in which they were recorded.
    return _revisionSet.count(revision) != 0;
}

// One known revision is enough for the whole list to count as handled. With 41 and 42 in the list
// and only 42 recorded, the second lookup returns true. A null or empty list gives false.
bool PlayerAllianceDigest::WasPushHandled(PushRevisions revisions) {
    for (std::int32_t i = 0; revisions && i < revisions->Count(); ++i)
        if (WasPushHandled(revisions->get_Item(i)))
            return true;
    return false;
}

// The order answers call this after they have changed the cache, so that ProcessPush drops the
// push of the same change when it arrives later. A null list records nothing.
void PlayerAllianceDigest::AddPushRevisions(PushRevisions revisions) {
    for (std::int32_t i = 0; revisions && i < revisions->Count(); ++i)
        RecordRevision(revisions->get_Item(i));
}

void PlayerAllianceDigest::RecordRevision(std::int64_t revision) {
    // A repeated revision must not enter the queue twice: when the first copy was evicted, the set
    // would forget the revision while the second copy was still queued.
    if (!_revisionSet.insert(revision).second)
        return;
    _revisionOrder.push_back(revision);
    // Bounded: a run of the client that sees many changes forgets the oldest revisions.
    while (_revisionOrder.size() > kRememberedRevisions) {
        // The queue's front is read before it is popped, so both containers lose the same
        // revision. Age means order of recording, not size: with room for three, recording 7, 5, 9
        // and then 6 drops 7, although 5 is smaller. A forgotten revision would be applied again
        // if another copy came.
        _revisionSet.erase(_revisionOrder.front());
        _revisionOrder.pop_front();
    }
}

// ---- The two routes ----

void PlayerAllianceDigest::HandleClientPush(ferrox::Ref<System::Object> push) {
    // An object of another type, or null, gives a null cast and is ignored. Unlike the chat route,
    // this one has no age limit.
    if (auto* alliance = dynamic_cast<AlliancePush*>(push.Get()))
        ProcessPush(ferrox::Ref<AlliancePush>(alliance));
}

void PlayerAllianceDigest::HandleOnAllianceNotificationRecieved(
    ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> chatMessage) {
    // The chat service turns only the game server's messages into notifications.
    auto* message =
        dynamic_cast<Game::Model::Chat::AllianceNotificationMessage*>(chatMessage.Get());
    // The cast also filters: ordinary chat messages and notifications that carry no push end here.
    if (!message || !message->clientPush)
        return;
    const System::DateTime now = _playRules->DateTimeUtcNow();
    // The age is in seconds by the play rules' clock. An age exactly at the limit still passes,
    // and so does a timestamp ahead of that clock, which gives a negative age.
    const double age = now.Subtract(message->clientPush->timestamp).TotalSeconds();
    if (age > CHAT_MESSAGES_TIMEOUT)
        return; // stale: its revision is not recorded, a later copy still applies
    ProcessPush(message->clientPush);
}

void PlayerAllianceDigest::ProcessPush(ferrox::Ref<AlliancePush> push) {
    // Both routes meet here, so a change that came by the other route or was recorded by an
    // order's answer stops at this test.
    if (!push || WasPushHandled(push->revision))
        return;
    // Recorded before Apply, so a handler that Apply sets off already finds this revision handled
    // if the same push reaches it again.
    RecordRevision(push->revision);
    Apply(push.Get());
}

// ---- What each kind changes ----

void PlayerAllianceDigest::Apply(AlliancePush* push) {
    const bool local = IsLocalPlayer(push->playerId);
    // The casts are tried from top to bottom and the first match wins, so a push type derived from
    // another listed here has to be tested before its base. The two rejection kinds have empty
    // branches: they are recognised but change nothing.
    if (auto* p = dynamic_cast<P::AllianceApplicationAcceptedPush*>(push)) {
        HandleJoin(p->playerId, p->allianceId,
                   ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
        // The applicant sends no accepting order, so the event is raised here. For a direct join
        // or an accepted invitation, the order's answer raises it instead.
        if (local && _gameEvents)
            Raise(_gameEvents->OnAllianceJoined);
    } else if (dynamic_cast<P::AllianceApplicationRejectedPush*>(push)) {
    } else if (auto* p = dynamic_cast<P::AllianceInvitationAcceptedPush*>(push)) {
        HandleJoin(p->playerId, p->allianceId,
                   ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
    } else if (dynamic_cast<P::AllianceInvitationRejectedPush*>(push)) {
    } else if (auto* p = dynamic_cast<P::AllianceKickPush*>(push)) {
        if (!local) {
            HandlePlayerLeft(ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
        } else {
            // The flag tells the two ways out apart: false for a kick, true for the player's own
            // leave further down. The event goes out before the alliance is cleared.
            if (_gameEvents)
                Raise(_gameEvents->OnAllianceLeft, false);
            // A late push about a former alliance must not clear the one the player has joined
            // since. The kicked event below is raised either way.
            if (IsCurrentAlliance(p->allianceId))
                SetAlliance(nullptr, true);
            RaiseEvent(OnPlayerKickedFromAlliance);
        }
    } else if (auto* p = dynamic_cast<P::AllianceRankChangedPush*>(push)) {
        HandleRankChanged(p->playerId, p->newRank,
                          ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
    } else if (auto* p = dynamic_cast<P::AllianceJoinPush*>(push)) {
        HandleJoin(p->playerId, p->allianceId,
                   ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
    } else if (auto* p = dynamic_cast<P::AllianceLeavePush*>(push)) {
        if (!local) {
            HandlePlayerLeft(ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
        } else {
            if (_gameEvents)
                Raise(_gameEvents->OnAllianceLeft, true);
            if (IsCurrentAlliance(p->allianceId))
                SetAlliance(nullptr, true);
        }
    } else if (auto* p = dynamic_cast<P::AlliancePolicyChangedPush*>(push)) {
        // The answer to the policy order leaves the cache alone, so the new policy reaches it
        // through this branch, for the player who ordered it as well.
        _allianceRules->ChangeRecruitmentPolicy(p->status, p->policy, p->playerLevelRequired,
                                                p->playerBattleRankRequired);
        AddHistoryEntry(ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
        RaiseEvent(OnPolicyChanged);
    } else if (dynamic_cast<P::AllianceApplicationSentPush*>(push)) {
        // The list is requested again rather than patched, and only when there is an alliance to
        // request it for.
        if (HasAlliance())
            RequestApplications();
    } else if (auto* p = dynamic_cast<P::AllianceSummaryChangedPush*>(push)) {
        _allianceRules->ChangeSummary(p->newDisplayName, p->newBanner, p->newDescription);
        RaiseSummarySyncedEvent();
    } else if (dynamic_cast<P::AllianceBastionChangedPush*>(push)) {
        if (HasAlliance())
            RequestBastion(true);
    } else if (auto* p = dynamic_cast<P::AllianceSeasonChangedPush*>(push)) {
        HandleSeasonChanged(p->prevSeason);
    } else if (auto* p = dynamic_cast<P::AllianceBastionStructureUpgradeStartPush*>(push)) {
        // The durables need a cached state to go into. The funds and the upgrade event are handled
        // with or without one.
        if (ferrox::Ref<AllianceState> state = GetState())
            state->durables = p->durables;
        HandleFundsChanged(p->currentFunds);
        RaiseEvent(OnStructureUpgradeStatusChanged, p->structureId, true);
    } else if (dynamic_cast<P::AllianceSyncWarfarePush*>(push)) {
        RaiseEvent(OnWarStateSyncRequired);
    } else if (auto* p = dynamic_cast<P::AllianceTimeslotsChangedPush*>(push)) {
        _allianceRules->SetWarTimeslots(p->slotIds, p->timeGridMode);
        RaiseEvent(OnNextWarCheckTimeChanged, p->nextCheckTime);
    } else if (auto* p = dynamic_cast<P::AllianceBastionDynamicsPush*>(push)) {
        // The player's own alliance's values always come first.
        if (IsCurrentAlliance(p->allianceId))
            RaiseEvent(OnAllianceBastionDynamicsPushReceived, p->values, p->valuesOpponent);
        else
            RaiseEvent(OnAllianceBastionDynamicsPushReceived, p->valuesOpponent, p->values);
    } else if (auto* p = dynamic_cast<P::AllianceDisbandPush*>(push)) {
        // The rank is checked and the event raised before SetAlliance clears the alliance.
        if (_player && _player->rank == AllyRank::Leader && _gameEvents)
            Raise(_gameEvents->OnAllianceDisband);
        if (IsCurrentAlliance(p->allianceId))
            SetAlliance(nullptr, true);
    } else if (auto* p = dynamic_cast<P::AllianceInviteSentPush*>(push)) {
        // The player named by the push reloads their own invites; for everyone else the invitation
        // is just a line in the alliance history.
        if (local)
            RequestInvites();
        else
            AddHistoryEntry(ferrox::Ref<AllianceOperationEntry>(p->historyEntry.Get()));
    }
    // Any other kind: recorded, nothing else.
}

void PlayerAllianceDigest::HandleJoin(ferrox::StringRef targetId, ferrox::StringRef allianceId,
                                      ferrox::Ref<AllianceOperationEntry> historyEntry) {
    // For the local player a join means switching to the new alliance, and the history entry is
    // not used. For anyone else it is a change in the roster of the current alliance.
    if (IsLocalPlayer(targetId)) {
        SetAlliance(std::move(allianceId), true);
        return;
    }
    if (!HasAlliance())
        return;
    // The push does not bring the whole new roster, so summary and roster are requested while the
    // history entry is added directly.
    RequestSummary();
    RequestRoster(0);
    AddHistoryEntry(std::move(historyEntry));
}

// Shared by the kick and leave pushes and by the answer to a kick order. It serves only the
// departure of someone else; the local player's own goes through SetAlliance.
void PlayerAllianceDigest::HandlePlayerLeft(ferrox::Ref<AllianceOperationEntry> historyEntry) {
    if (!HasAlliance())
        return;
    RequestSummary();
    RequestBastion(true);
    RequestRoster(0);
    AddHistoryEntry(std::move(historyEntry));
}

void PlayerAllianceDigest::HandleRankChanged(ferrox::StringRef playerId, AllyRank newRank,
                                             ferrox::Ref<AllianceOperationEntry> historyEntry) {
    // The player's own rank is kept apart from the roster entry, so both are updated; _player may
    // be null.
    if (IsLocalPlayer(playerId) && _player) {
        _player->rank = newRank;
        RaiseEvent(OnPlayerRankWasChanged, newRank);
    }
    // The named member shows the new rank at once; the roster asked for below confirms it.
    if (ferrox::Ref<AllianceState> state = GetState(); state && state->roster)
        for (std::int32_t i = 0; i < state->roster->Count(); ++i)
            if (ferrox::Ref<AllyState> ally = state->roster->get_Item(i);
                ally && ally->playerId && playerId && ally->playerId->Equals(playerId.Get()))
                ally->rank = newRank;
    // Added before the alliance test, so the entry is passed on even when the requests below are
    // skipped.
    AddHistoryEntry(std::move(historyEntry));
    if (!HasAlliance())
        return;
    // A new leader refreshes the summary as well; any other rank change refreshes the roster
    // alone.
    if (newRank == AllyRank::Leader)
        RequestSummary();
    RequestRoster(0);
}

void PlayerAllianceDigest::RemoveInvite(ferrox::Ref<InviteState> inviteState) {
    if (!inviteState)
        return;
    // The alliance id of an invite is in groupName. It is held in a local because it is needed
    // again for the event after the removal.
    ferrox::StringRef allianceId = inviteState->groupName;
    _allianceRules->RemoveInvite(allianceId);
    RaiseEvent(OnInviteRemoved, allianceId);
    RaiseEvent(OnInvitesChanged);
}

void PlayerAllianceDigest::HandleFundsChanged(std::int32_t amount) {
    // The amount is the new total, not a difference: with 500 cached, an amount of 420 leaves 420.
    if (ferrox::Ref<AllianceState> state = GetState())
        state->funds = amount;
    RaiseSummarySyncedEvent();
}

void PlayerAllianceDigest::HandleSeasonChanged(ferrox::Ref<SeasonRef> season) {
    auto notification =
        ferrox::New<Game::Model::State::Notifications::AllianceWarSeasonEndedNotification>();
    notification->season = season;
    // Only the first granted reward is shown. Without any, the notification still goes out with
    // its reward unset.
    if (auto rewards = _playRules->GetGrantedSeasonsRewards(); rewards && rewards->Count() > 0)
        notification->reward = rewards->get_Values()->get_Item(0);
    RaiseEvent(OnNotificationCreated, ferrox::Ref<System::Object>(notification.Get()));
    RaiseEvent(OnSeasonChanged, season);
    _playRules->ThrowEvent();
}

} // namespace Vorn::Tarnwick::Services
