// Vorn.Tarnwick.Game.Model.Alliances.State: the entries of an alliance's history. Each says who
// did what; the backend stamps the time. GetDescription gives the line the history shows.
#pragma once

#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

#define VORN_ALLIANCEOPERATIONENTRY_FIELDS(F)                                                      \
    F(ferrox::StringRef, instigatorName, ferrox::kFieldPublic)                                     \
    F(System::DateTime, timestamp, ferrox::kFieldPublic)

class AllianceOperationEntry : public System::Object {
    FERROX_CLASS(AllianceOperationEntry, System::Object)
public:
    VORN_ALLIANCEOPERATIONENTRY_FIELDS(FERROX_DECLARE_FIELD)
    AllianceOperationEntry() = default;
    // The history line (none for the abstract base).
    virtual ferrox::StringRef GetDescription() { return nullptr; }
};

#define VORN_ALLYOPERATIONENTRY_FIELDS(F) F(ferrox::StringRef, allyName, ferrox::kFieldPublic)

class AllyOperationEntry : public AllianceOperationEntry {
    FERROX_CLASS(AllyOperationEntry, AllianceOperationEntry)
public:
    VORN_ALLYOPERATIONENTRY_FIELDS(FERROX_DECLARE_FIELD)
    AllyOperationEntry() = default;
};

#define VORN_RANKOPERATIONENTRY_FIELDS(F) F(Terms::AllyRank, rank, ferrox::kFieldPublic)

class RankOperationEntry : public AllyOperationEntry {
    FERROX_CLASS(RankOperationEntry, AllyOperationEntry)
public:
    VORN_RANKOPERATIONENTRY_FIELDS(FERROX_DECLARE_FIELD)
    RankOperationEntry() = default;
};

// "{ally} was promoted to {rank} by {instigator}".
class PromoteOp final : public RankOperationEntry {
    FERROX_CLASS(PromoteOp, RankOperationEntry)
public:
    PromoteOp() = default;
    static ferrox::Ref<PromoteOp> New(ferrox::StringRef instigator, ferrox::StringRef ally,
                                      Terms::AllyRank rank);
    ferrox::StringRef GetDescription() override;
};

// "{ally} was demoted to {rank} by {instigator}".
class DemoteOp final : public RankOperationEntry {
    FERROX_CLASS(DemoteOp, RankOperationEntry)
public:
    DemoteOp() = default;
    static ferrox::Ref<DemoteOp> New(ferrox::StringRef instigator, ferrox::StringRef ally,
                                     Terms::AllyRank rank);
    ferrox::StringRef GetDescription() override;
};

// "{ally} joined the alliance"; the name is instigator and ally.
class JoinOp final : public AllyOperationEntry {
    FERROX_CLASS(JoinOp, AllyOperationEntry)
public:
    JoinOp() = default;
    static ferrox::Ref<JoinOp> New(ferrox::StringRef name);
    ferrox::StringRef GetDescription() override;
};

// "{ally} left the alliance".
class LeaveOp final : public AllyOperationEntry {
    FERROX_CLASS(LeaveOp, AllyOperationEntry)
public:
    LeaveOp() = default;
    static ferrox::Ref<LeaveOp> New(ferrox::StringRef name);
    ferrox::StringRef GetDescription() override;
};

// "{ally} was kicked by {instigator}".
class KickOp final : public AllyOperationEntry {
    FERROX_CLASS(KickOp, AllyOperationEntry)
public:
    KickOp() = default;
    static ferrox::Ref<KickOp> New(ferrox::StringRef instigator, ferrox::StringRef ally);
    ferrox::StringRef GetDescription() override;
};

// "{instigator} invited {ally} to alliance".
class SendInviteOp final : public AllyOperationEntry {
    FERROX_CLASS(SendInviteOp, AllyOperationEntry)
public:
    SendInviteOp() = default;
    static ferrox::Ref<SendInviteOp> New(ferrox::StringRef instigator, ferrox::StringRef ally);
    ferrox::StringRef GetDescription() override;
};

#define VORN_POLICYOPERATIONENTRY_FIELDS(F)                                                        \
    F(Terms::RecruitmentStatus, status, ferrox::kFieldPublic)                                      \
    F(Terms::RecruitmentPolicy, policy, ferrox::kFieldPublic)                                      \
    F(std::int32_t, playerLevelRequired, ferrox::kFieldPublic)                                     \
    F(std::int32_t, playerBattleRankRequired, ferrox::kFieldPublic)

class PolicyOperationEntry : public AllianceOperationEntry {
    FERROX_CLASS(PolicyOperationEntry, AllianceOperationEntry)
public:
    VORN_POLICYOPERATIONENTRY_FIELDS(FERROX_DECLARE_FIELD)
    PolicyOperationEntry() = default;
};

// "Alliance leader changed recruitment rules to {OPEN|APPLY|INVITE|CLOSED}, required player level
// to {level}, required player battle rank to {rank}".
class ChangePolicyOp final : public PolicyOperationEntry {
    FERROX_CLASS(ChangePolicyOp, PolicyOperationEntry)
public:
    ChangePolicyOp() = default;
    static ferrox::Ref<ChangePolicyOp> New(ferrox::StringRef instigator,
                                           Terms::RecruitmentStatus status,
                                           Terms::RecruitmentPolicy policy, std::int32_t level,
                                           std::int32_t battleRank);
    ferrox::StringRef GetDescription() override;
};

void RegisterAllianceHistoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
