// The services the alliance-war digest calls, as far as it uses them. The alliance digests, the
// bastion orders and the warfare-order entry of the alliance orders are implemented by the game
// services' player alliance digest (a later library); the game events by the game services'
// analytics hub. Until they land, tests supply doubles; each interface is the part of the full
// service that the war digest reads, to be merged into it when that service is built.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Alliances {
class SeasonRef;
}
namespace Vorn::Tarnwick::Game::Model::Orders {
class ValidatedResponse;
}
namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {
class WarfareOrder;
class WarfareOrderResponse;
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
namespace Vorn::Tarnwick::Game::Model::Warfare {
class HitSoldierResult;
class PreviousWarResult;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Services {

using WarAllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using ::Vorn::ClientKit::Reference::StringMap;
using DigestChanged = System::Action<>;
using AllyRankChanged = System::Action<::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank>;
using NextWarCheckTimeChanged = System::Action<System::DateTime>;
using BastionDynamicsPushReceived = System::Action<StringMap, StringMap>;
using StructureUpgradeStatusChanged = System::Action<ferrox::StringRef, bool>;
using SeasonChanged =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef>>;

// An alliance cache: what the war digest reads of it (Services.IAllianceDigest).
class IWarAllianceDigest {
    FERROX_INTERFACE(IWarAllianceDigest)
public:
    virtual ~IWarAllianceDigest() = default;
    // True when the digest's alliance name is neither null nor empty.
    virtual bool HasAlliance() = 0;
    virtual bool HasValidSummary() = 0;
    virtual bool HasValidBastion() = 0;
    // The alliance's name (its group name, the alliance id); null without an alliance.
    virtual ferrox::StringRef GetName() = 0;
    // The alliance's rules (null while none are known).
    virtual ferrox::Ref<WarAllianceRules> GetRules() = 0;
    // The operation (an IOperation object) that synchronises the summary, respectively the
    // bastion (after the roster page 0 when canRequestRoster and the roster is not valid).
    virtual ferrox::Ref<System::Object> RequestSummary() = 0;
    virtual ferrox::Ref<System::Object> RequestBastion(bool canRequestRoster) = 0;
    virtual void add_OnSummarySynced(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void remove_OnSummarySynced(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void add_OnRosterSynced(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void remove_OnRosterSynced(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void add_OnBastionChanged(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void remove_OnBastionChanged(ferrox::Ref<DigestChanged> handler) = 0;
};

// The player's own alliance cache: its war events (Services.IPlayerAllianceDigest).
class IWarPlayerAllianceDigest : public virtual IWarAllianceDigest {
    FERROX_INTERFACE(IWarPlayerAllianceDigest)
public:
    virtual void add_OnAllianceChanged(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void remove_OnAllianceChanged(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void add_OnWarStateSyncRequired(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void remove_OnWarStateSyncRequired(ferrox::Ref<DigestChanged> handler) = 0;
    virtual void add_OnNextWarCheckTimeChanged(ferrox::Ref<NextWarCheckTimeChanged> handler) = 0;
    virtual void remove_OnNextWarCheckTimeChanged(ferrox::Ref<NextWarCheckTimeChanged> handler) = 0;
    virtual void
    add_OnAllianceBastionDynamicsPushReceived(ferrox::Ref<BastionDynamicsPushReceived> handler) = 0;
    virtual void remove_OnAllianceBastionDynamicsPushReceived(
        ferrox::Ref<BastionDynamicsPushReceived> handler) = 0;
    virtual void
    add_OnStructureUpgradeStatusChanged(ferrox::Ref<StructureUpgradeStatusChanged> handler) = 0;
    virtual void
    remove_OnStructureUpgradeStatusChanged(ferrox::Ref<StructureUpgradeStatusChanged> handler) = 0;
    virtual void add_OnSeasonChanged(ferrox::Ref<SeasonChanged> handler) = 0;
    virtual void remove_OnSeasonChanged(ferrox::Ref<SeasonChanged> handler) = 0;
    // The player's own rank in the alliance changed (the new rank).
    virtual void add_OnPlayerRankWasChanged(ferrox::Ref<AllyRankChanged> handler) = 0;
    virtual void remove_OnPlayerRankWasChanged(ferrox::Ref<AllyRankChanged> handler) = 0;
};

// AllianceDigestFactory: a new alliance digest (an IWarAllianceDigest object) for an alliance id.
using AllianceDigestFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef>;

} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Operators {

using ValidationAnswer =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>>;
using WarfareAnswer = System::Action<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::WarfareOrderResponse>>;
using WarfareFailed = System::Action<>;

// The war-state and bastion-slot requests (IBastionOrders). Each returns the operation (an
// IOperation object) that carries the request.
class IBastionOrders {
    FERROX_INTERFACE(IBastionOrders)
public:
    virtual ~IBastionOrders() = default;
    virtual ferrox::Ref<System::Object> SyncWarState(ferrox::Ref<ValidationAnswer> answer) = 0;
    virtual ferrox::Ref<System::Object> GetBastionSlots(ferrox::StringRef allianceId,
                                                        ferrox::Ref<ValidationAnswer> answer) = 0;
    // Puts replacementPlayerId into the place of targetPlayerId (none: a free place) in the
    // structure; null when nothing was sent. The default sends nothing.
    virtual ferrox::Ref<System::Object> SetupBastionSlot(ferrox::StringRef /*replacementPlayerId*/,
                                                         ferrox::StringRef /*targetPlayerId*/,
                                                         ferrox::StringRef /*structureId*/,
                                                         ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    // Hands a keycard to playerHolderId (taken from previousHolderId, or a free one when that is
    // null); null when nothing was sent. The default sends nothing.
    virtual ferrox::Ref<System::Object> AssignKeycard(ferrox::StringRef /*playerHolderId*/,
                                                      ferrox::StringRef /*previousHolderId*/,
                                                      ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    // The same two; onFailure (may be null) runs once when the order's command ends without an
    // answer. The defaults never call it.
    virtual ferrox::Ref<System::Object>
    SetupBastionSlotOrFail(ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
                           ferrox::StringRef structureId, ferrox::Ref<ValidationAnswer> answer,
                           ferrox::Ref<WarfareFailed> /*onFailure*/) {
        return SetupBastionSlot(std::move(replacementPlayerId), std::move(targetPlayerId),
                                std::move(structureId), std::move(answer));
    }
    virtual ferrox::Ref<System::Object>
    AssignKeycardOrFail(ferrox::StringRef playerHolderId, ferrox::StringRef previousHolderId,
                        ferrox::Ref<ValidationAnswer> answer,
                        ferrox::Ref<WarfareFailed> /*onFailure*/) {
        return AssignKeycard(std::move(playerHolderId), std::move(previousHolderId),
                             std::move(answer));
    }
    // Buys the rank `upgradeId` of a structure's upgrade, respectively turns the structure into
    // the specialised kind; null when nothing was sent. The defaults send nothing.
    virtual ferrox::Ref<System::Object> UpgradeStructure(ferrox::StringRef /*structureId*/,
                                                         ferrox::StringRef /*upgradeId*/,
                                                         ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    virtual ferrox::Ref<System::Object>
    SpecializeStructure(ferrox::StringRef /*structureId*/,
                        ferrox::StringRef /*specializedStructureId*/,
                        ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    // The same two; onFailure (may be null) runs once when the order's command ends without an
    // answer. The defaults never call it.
    virtual ferrox::Ref<System::Object>
    UpgradeStructureOrFail(ferrox::StringRef structureId, ferrox::StringRef upgradeId,
                           ferrox::Ref<ValidationAnswer> answer,
                           ferrox::Ref<WarfareFailed> /*onFailure*/) {
        return UpgradeStructure(std::move(structureId), std::move(upgradeId), std::move(answer));
    }
    virtual ferrox::Ref<System::Object> SpecializeStructureOrFail(
        ferrox::StringRef structureId, ferrox::StringRef specializedStructureId,
        ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> /*onFailure*/) {
        return SpecializeStructure(std::move(structureId), std::move(specializedStructureId),
                                   std::move(answer));
    }
    // Updates the player's own bastion slot (it takes the player's active class); null when
    // nothing was sent. The default sends nothing.
    virtual ferrox::Ref<System::Object> UpdateSlot(ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    // The alliance's daily war slots (ids of TimeSlotRef); null when nothing was sent. The
    // default sends nothing.
    virtual ferrox::Ref<System::Object>
    SetWarTimeslots(::Vorn::ClientKit::Reference::StringList /*slotIds*/,
                    ::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid /*timeGridMode*/,
                    ferrox::Ref<ValidationAnswer> /*answer*/) {
        return nullptr;
    }
    // The same; onFailure (may be null) runs once when the order's command ends without an
    // answer. The default never calls it.
    virtual ferrox::Ref<System::Object>
    SetWarTimeslotsOrFail(::Vorn::ClientKit::Reference::StringList slotIds,
                          ::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
                          ferrox::Ref<ValidationAnswer> answer,
                          ferrox::Ref<WarfareFailed> /*onFailure*/) {
        return SetWarTimeslots(std::move(slotIds), timeGridMode, std::move(answer));
    }
};

// The warfare-order entry of the alliance orders (IAllianceOrders.ExecuteWarfareOrder): sends the
// order as an order command only (no local execution); returns the command.
class IAllianceWarfareOrders {
    FERROX_INTERFACE(IAllianceWarfareOrders)
public:
    virtual ~IAllianceWarfareOrders() = default;
    virtual ferrox::Ref<System::Object> ExecuteWarfareOrder(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::WarfareOrder> order,
        ferrox::Ref<WarfareAnswer> onResponse, ferrox::Ref<WarfareFailed> onFail) = 0;
};

} // namespace Vorn::Tarnwick::Game::Operators
