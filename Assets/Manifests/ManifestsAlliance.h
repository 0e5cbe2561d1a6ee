// The manifests of the game server's alliance steps and targets (server types
// "com.vorn.tarnwick.game.orders.alliance.*").
#pragma once

#include "Manifests/ManifestTypes.h"

// clang-format off
// AcceptApplicationManifest: built by orders as a target.
class AcceptApplicationManifest final : public System::Object {
    FERROX_CLASS(AcceptApplicationManifest, System::Object)
public:
    AcceptApplicationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.AcceptApplication");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* RequestId = "requestId";
        static constexpr const char* GroupId = "groupId";
    };
};

// AcceptInvitationManifest: built by orders as a target.
class AcceptInvitationManifest final : public System::Object {
    FERROX_CLASS(AcceptInvitationManifest, System::Object)
public:
    AcceptInvitationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.AcceptInvitation");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* RequestId = "requestId";
    };
};

// AddHistoryEntryManifest: built by orders as a target.
class AddHistoryEntryManifest final : public System::Object {
    FERROX_CLASS(AddHistoryEntryManifest, System::Object)
public:
    AddHistoryEntryManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.AddHistoryEntry");
    struct Parameters {
        static constexpr const char* Entry = "entry";
        static constexpr const char* GroupId = "groupId";
    };
};

// AlliancePropertyManifest: built by no order of this program (the server's catalogue).
class AlliancePropertyManifest final : public System::Object {
    FERROX_CLASS(AlliancePropertyManifest, System::Object)
public:
    AlliancePropertyManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.AlliancePropertyProcessor");
    struct Parameters {
        static constexpr const char* GroupId = "groupId";
        static constexpr const char* Properties = "properties";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::AlliancePropertyList> GetProperties(const ManifestTypes::ContextRef& context);
    };
};

// AllianceStateManifest: built by orders as a pipeline step.
class AllianceStateManifest final : public System::Object {
    FERROX_CLASS(AllianceStateManifest, System::Object)
public:
    AllianceStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.AllianceStateProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
        static constexpr const char* LoadStatus = "loadStatus";
        static constexpr const char* SaveStatus = "saveStatus";
        static constexpr const char* PageIndex = "historyPage";
        static constexpr const char* PageSize = "pageCount";
        static constexpr const char* ReadOnly = "readOnly";
        static constexpr const char* SoftLock = "softLock";
    };
    struct Context {
        static ferrox::StringRef GetGroupName(const ManifestTypes::ContextRef& context);
        static std::int32_t GetGroupSize(const ManifestTypes::ContextRef& context);
        static ferrox::StringRef GetOwnerId(const ManifestTypes::ContextRef& context);
        static ferrox::StringRef GetOwnerNickname(const ManifestTypes::ContextRef& context);
        static ManifestTypes::IReference* GetReference(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::AllianceRules> GetRules(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::AllianceOperationEntryList> GetHistory(const ManifestTypes::ContextRef& context);
        static bool IsSoftLocked(const ManifestTypes::ContextRef& context);
    };
};

// AllyStateManifest: built by orders as a pipeline step.
class AllyStateManifest final : public System::Object {
    FERROX_CLASS(AllyStateManifest, System::Object)
public:
    AllyStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.AllyStateProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::AllianceRules> GetRules(const ManifestTypes::ContextRef& context);
        static ManifestTypes::IReference* GetReference(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::AllyState> GetState(const ManifestTypes::ContextRef& context);
    };
};

// ChangeGroupNameManifest: built by no order of this program (the server's catalogue).
class ChangeGroupNameManifest final : public System::Object {
    FERROX_CLASS(ChangeGroupNameManifest, System::Object)
public:
    ChangeGroupNameManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ChangeGroupName");
    struct Parameters {
        static constexpr const char* OwnerId = "ownerId";
        static constexpr const char* newName = "newName";
        static constexpr const char* GroupId = "groupId";
    };
};

// ChangeGroupOwnerManifest: built by orders as a target.
class ChangeGroupOwnerManifest final : public System::Object {
    FERROX_CLASS(ChangeGroupOwnerManifest, System::Object)
public:
    ChangeGroupOwnerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ChangeGroupOwner");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* NewOwnerId = "NewOwnerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// CheckAllianceNameManifest: built by orders as a pipeline step.
class CheckAllianceNameManifest final : public System::Object {
    FERROX_CLASS(CheckAllianceNameManifest, System::Object)
public:
    CheckAllianceNameManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.CheckAllianceName");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
    struct Context {
        static bool GetIsExist(const ManifestTypes::ContextRef& context);
    };
};

// ClearApplicationsListForAllianceManifest: built by no order of this program (the server's catalogue).
class ClearApplicationsListForAllianceManifest final : public System::Object {
    FERROX_CLASS(ClearApplicationsListForAllianceManifest, System::Object)
public:
    ClearApplicationsListForAllianceManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ClearApplicationsListForAlliance");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// ClearApplicationsListForPlayerManifest: built by orders as a target.
class ClearApplicationsListForPlayerManifest final : public System::Object {
    FERROX_CLASS(ClearApplicationsListForPlayerManifest, System::Object)
public:
    ClearApplicationsListForPlayerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ClearApplicationsListForPlayer");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// ClearHistoryManifest: built by orders as a target.
class ClearHistoryManifest final : public System::Object {
    FERROX_CLASS(ClearHistoryManifest, System::Object)
public:
    ClearHistoryManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ClearHistory");
    struct Parameters {
        static constexpr const char* GroupId = "groupId";
    };
};

// ClearInvitesListForPlayerManifest: built by orders as a target.
class ClearInvitesListForPlayerManifest final : public System::Object {
    FERROX_CLASS(ClearInvitesListForPlayerManifest, System::Object)
public:
    ClearInvitesListForPlayerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.ClearInvitesListForPlayer");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// DeleteAlliancePropertyManifest: built by no order of this program (the server's catalogue).
class DeleteAlliancePropertyManifest final : public System::Object {
    FERROX_CLASS(DeleteAlliancePropertyManifest, System::Object)
public:
    DeleteAlliancePropertyManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.DeleteAllianceProperty");
    struct Parameters {
        static constexpr const char* PropertyName = "propertyName";
        static constexpr const char* GroupId = "groupId";
    };
};

// DeleteAllyStateManifest: built by orders as a target.
class DeleteAllyStateManifest final : public System::Object {
    FERROX_CLASS(DeleteAllyStateManifest, System::Object)
public:
    DeleteAllyStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.DeleteAllyStateTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// DisbandGroupManifest: built by orders as a target.
class DisbandGroupManifest final : public System::Object {
    FERROX_CLASS(DisbandGroupManifest, System::Object)
public:
    DisbandGroupManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.DisbandGroupTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// IncrementAlliancePropertyManifest: built by no order of this program (the server's catalogue).
class IncrementAlliancePropertyManifest final : public System::Object {
    FERROX_CLASS(IncrementAlliancePropertyManifest, System::Object)
public:
    IncrementAlliancePropertyManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.IncrementAllianceProperty");
    struct Parameters {
        static constexpr const char* PropertyName = "propertyName";
        static constexpr const char* Increment = "increment";
        static constexpr const char* GroupId = "groupId";
    };
};

// JoinGroupTargetManifest: built by orders as a target.
class JoinGroupTargetManifest final : public System::Object {
    FERROX_CLASS(JoinGroupTargetManifest, System::Object)
public:
    JoinGroupTargetManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.JoinGroupTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// KickMemberManifest: built by orders as a target.
class KickMemberManifest final : public System::Object {
    FERROX_CLASS(KickMemberManifest, System::Object)
public:
    KickMemberManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.KickMemberTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* MemberId = "memberId";
        static constexpr const char* GroupId = "groupId";
    };
};

// LeaveGroupManifest: built by orders as a target.
class LeaveGroupManifest final : public System::Object {
    FERROX_CLASS(LeaveGroupManifest, System::Object)
public:
    LeaveGroupManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.LeaveGroupTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// MyAllianceMembersManifest: built by orders as a pipeline step.
class MyAllianceMembersManifest final : public System::Object {
    FERROX_CLASS(MyAllianceMembersManifest, System::Object)
public:
    MyAllianceMembersManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.MyAllianceMembersProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* AllianceId = "allianceId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::StringList> GetMembers(const ManifestTypes::ContextRef& context);
    };
};

// MyAllianceStateManifest: built by orders as a pipeline step.
class MyAllianceStateManifest final : public System::Object {
    FERROX_CLASS(MyAllianceStateManifest, System::Object)
public:
    MyAllianceStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.MyAllianceStateProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
        static constexpr const char* LoadStatus = "loadStatus";
        static constexpr const char* SaveStatus = "saveStatus";
        static constexpr const char* HistoryPage = "historyPage";
        static constexpr const char* PageCount = "pageCount";
        static constexpr const char* ReadOnly = "readOnly";
        static constexpr const char* SoftLock = "softLock";
    };
    struct Context {
        static ferrox::StringRef GetGroupName(const ManifestTypes::ContextRef& context);
        static std::int32_t GetGroupSize(const ManifestTypes::ContextRef& context);
        static ferrox::StringRef GetOwnerId(const ManifestTypes::ContextRef& context);
        static ferrox::StringRef GetOwnerNickname(const ManifestTypes::ContextRef& context);
        static ManifestTypes::IReference* GetReference(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::AllianceRules> GetRules(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::AllianceOperationEntryList> GetHistory(const ManifestTypes::ContextRef& context);
        static bool IsSoftLocked(const ManifestTypes::ContextRef& context);
    };
};

// NewGroupManifest: built by orders as a target.
class NewGroupManifest final : public System::Object {
    FERROX_CLASS(NewGroupManifest, System::Object)
public:
    NewGroupManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.NewGroupTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupState = "state";
        static constexpr const char* GroupId = "groupId";
    };
};

// ReadApplicationsForGroupManifest: the pending applications to the player's alliance (a step of
// the alliance accept and reject orders; none in the server catalogue).
class ReadApplicationsForGroupManifest final : public System::Object {
    FERROX_CLASS(ReadApplicationsForGroupManifest, System::Object)
public:
    ReadApplicationsForGroupManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.ReadApplicationsForGroup");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::ApplicationStateList> GetApplications(const ManifestTypes::ContextRef& context);
    };
};

// ReadInvitesForPlayerManifest: the invites the player holds.
class ReadInvitesForPlayerManifest final : public System::Object {
    FERROX_CLASS(ReadInvitesForPlayerManifest, System::Object)
public:
    ReadInvitesForPlayerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.ReadInvitesForPlayer");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::InviteStateList> GetInvites(const ManifestTypes::ContextRef& context);
    };
};

// ReadSentApplicationsForPlayerManifest: built by no order of this program (the server's catalogue).
class ReadSentApplicationsForPlayerManifest final : public System::Object {
    FERROX_CLASS(ReadSentApplicationsForPlayerManifest, System::Object)
public:
    ReadSentApplicationsForPlayerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.ReadSentApplicationsForPlayer");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::ApplicationStateList> GetApplications(const ManifestTypes::ContextRef& context);
    };
};

// ReadSentInvitesForPlayerManifest: built by no order of this program (the server's catalogue).
class ReadSentInvitesForPlayerManifest final : public System::Object {
    FERROX_CLASS(ReadSentInvitesForPlayerManifest, System::Object)
public:
    ReadSentInvitesForPlayerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.ReadSentInvitesForPlayer");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::InviteStateList> GetInvites(const ManifestTypes::ContextRef& context);
    };
};

// RemoveApplicationManifest: built by no order of this program (the server's catalogue).
class RemoveApplicationManifest final : public System::Object {
    FERROX_CLASS(RemoveApplicationManifest, System::Object)
public:
    RemoveApplicationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.RemoveApplicationTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* RequestId = "requestId";
    };
};

// RemoveFromAWMatchmakingManifest: built by orders as a target.
class RemoveFromAWMatchmakingManifest final : public System::Object {
    FERROX_CLASS(RemoveFromAWMatchmakingManifest, System::Object)
public:
    RemoveFromAWMatchmakingManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.RemoveFromAWMatchmaking");
    struct Parameters {
        static constexpr const char* Alliance = "alliance";
        static constexpr const char* Tables = "tables";
    };
};

// RemoveInvitationManifest: built by orders as a target.
class RemoveInvitationManifest final : public System::Object {
    FERROX_CLASS(RemoveInvitationManifest, System::Object)
public:
    RemoveInvitationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.RemoveInvitation");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* InvitationId = "invitationId";
    };
};

// SendAllianceNotificationManifest: built by no order of this program (the server's catalogue).
class SendAllianceNotificationManifest final : public System::Object {
    FERROX_CLASS(SendAllianceNotificationManifest, System::Object)
public:
    SendAllianceNotificationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.SendAllianceNotification");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Notification = "notification";
        static constexpr const char* Channel = "groupId";
    };
};

// SendJoinRequestManifest: built by orders as a target.
class SendJoinRequestManifest final : public System::Object {
    FERROX_CLASS(SendJoinRequestManifest, System::Object)
public:
    SendJoinRequestManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.SendJoinRequestTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* InvitedPlayerId = "invitedPlayerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// SendJoinRequestProcessorManifest: built by orders as a pipeline step.
class SendJoinRequestProcessorManifest final : public System::Object {
    FERROX_CLASS(SendJoinRequestProcessorManifest, System::Object)
public:
    SendJoinRequestProcessorManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.SendJoinRequestProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
    struct Context {
        static bool GetJoinRequestSent(const ManifestTypes::ContextRef& context);
    };
};

// SetAlliancePropertyManifest: built by no order of this program (the server's catalogue).
class SetAlliancePropertyManifest final : public System::Object {
    FERROX_CLASS(SetAlliancePropertyManifest, System::Object)
public:
    SetAlliancePropertyManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.SetAllianceProperty");
    struct Parameters {
        static constexpr const char* Property = "property";
        static constexpr const char* GroupId = "groupId";
    };
};

// UpdateAWMatchmakingScoreManifest: built by orders as a target.
class UpdateAWMatchmakingScoreManifest final : public System::Object {
    FERROX_CLASS(UpdateAWMatchmakingScoreManifest, System::Object)
public:
    UpdateAWMatchmakingScoreManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.UpdateAWMatchmakingScore");
    struct Parameters {
        static constexpr const char* Alliance = "alliance";
        static constexpr const char* Scores = "scores";
    };
};

// WriteAllyStateManifest: built by orders as a target.
class WriteAllyStateManifest final : public System::Object {
    FERROX_CLASS(WriteAllyStateManifest, System::Object)
public:
    WriteAllyStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("alliance.steps.WriteAllyState");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* AllyState = "state";
        static constexpr const char* GroupId = "groupId";
    };
};
// clang-format on
