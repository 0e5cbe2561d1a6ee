/*
 * Registers the alliance terms and history entries with the ferrox run time and turns each history
 * entry into a readable line. The enum and field lists are macros that take another macro as
 * argument, so one list can yield both the C++ declaration and the registered description. A New
 * function fills an entry with its names, rank or policy, and GetDescription later builds the
 * English text from those stored fields alone. The two Register functions add the classes to the
 * image they are given, one for each of the two main namespaces.
 */
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Terms {

// The words are the enumerator names themselves, made by the macro: AllyRank::Officer, value 2,
// returns "Officer". Renaming a member in the list therefore also changes the text of the history
// lines.
const char* RankName(AllyRank rank) {
    switch (rank) {
#define VORN_RANK_CASE(name_, value_)                                                              \
    case AllyRank::name_:                                                                          \
        return #name_;
        // The same list declares AllyRank, so a rank added there gets its case here without an
        // edit.
        VORN_ALLIANCE_ENUM_AllyRank(VORN_RANK_CASE)
#undef VORN_RANK_CASE
    }
    // Reached only by a number that is no enumerator, such as a rank cast from 9.
    return "";
}

FERROX_DESCRIBE(AllianceProperty) {
    VORN_ALLIANCEPROPERTY_FIELDS(FERROX_RECORD_FIELD)
}

// Makes one initializer of a list entry: E(Officer, 2) becomes {"Officer", 2}, and the trailing
// comma is allowed in the braces that receive it.
#define VORN_ALLIANCE_ENUM_CONSTANT(name_, value_) {#name_, value_},

namespace {
template <class E>
void RegisterNamed(ferrox::Image& image, const char* ns, const char* name,
                   std::initializer_list<ferrox::corlib::EnumConstant> constants) {
    // The enum is registered first, then its constants are attached to the class that ClassOf
    // gives for it.
    ferrox::RegisterEnum<E>(image, ns, name);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<E>(), constants);
}
} // namespace

void RegisterAllianceTermClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Alliances.Terms";
// Name_ serves three times: as the C++ type, as the registered name, and pasted onto
// VORN_ALLIANCE_ENUM_ to find the member list. An enum registered this way must therefore have a
// list macro of exactly that name.
#define VORN_REGISTER_ALLIANCE_ENUM(Name_)                                                         \
    RegisterNamed<Name_>(image, ns, #Name_,                                                        \
                         {VORN_ALLIANCE_ENUM_##Name_(VORN_ALLIANCE_ENUM_CONSTANT)});
    VORN_REGISTER_ALLIANCE_ENUM(AllyRank)
    VORN_REGISTER_ALLIANCE_ENUM(AllyPermission)
    VORN_REGISTER_ALLIANCE_ENUM(RecruitmentPolicy)
    VORN_REGISTER_ALLIANCE_ENUM(RecruitmentStatus)
#undef VORN_REGISTER_ALLIANCE_ENUM
    ferrox::RegisterClass<AllianceProperty>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Terms

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
FERROX_DESCRIBE(IAllyInfo) {}
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

namespace {
// A null name reads as empty text, so a description can still be built when an entry lacks a name.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text);
}
// Fills just the two names, so T must have both fields; a caller with more data sets it on the
// returned entry.
template <class T>
ferrox::Ref<T> MakeAllyEntry(ferrox::StringRef instigator, ferrox::StringRef ally) {
    ferrox::Ref<T> entry = ferrox::New<T>();
    entry->instigatorName = std::move(instigator);
    entry->allyName = std::move(ally);
    return entry;
}
} // namespace

// Entries with a field list record it here, while the concrete operations have empty bodies and
// add no fields of their own.
FERROX_DESCRIBE(AllianceOperationEntry){
    VORN_ALLIANCEOPERATIONENTRY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AllyOperationEntry){
    VORN_ALLYOPERATIONENTRY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(RankOperationEntry){
    VORN_RANKOPERATIONENTRY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PromoteOp) {}
FERROX_DESCRIBE(DemoteOp) {}
FERROX_DESCRIBE(JoinOp) {}
FERROX_DESCRIBE(LeaveOp) {}
FERROX_DESCRIBE(KickOp) {}
FERROX_DESCRIBE(SendInviteOp) {}
FERROX_DESCRIBE(PolicyOperationEntry){
    VORN_POLICYOPERATIONENTRY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ChangePolicyOp) {}

ferrox::Ref<PromoteOp> PromoteOp::New(ferrox::StringRef instigator, ferrox::StringRef ally,
                                      Terms::AllyRank rank) {
    ferrox::Ref<PromoteOp> entry = MakeAllyEntry<PromoteOp>(instigator, ally);
    entry->rank = rank;
    return entry;
}
ferrox::StringRef PromoteOp::GetDescription() {
    return Text(U(allyName) + " was promoted to " + Terms::RankName(rank) + " by " +
                U(instigatorName));
}

// The rank is the one held after the change, since the text says "was demoted to" it.
ferrox::Ref<DemoteOp> DemoteOp::New(ferrox::StringRef instigator, ferrox::StringRef ally,
                                    Terms::AllyRank rank) {
    ferrox::Ref<DemoteOp> entry = MakeAllyEntry<DemoteOp>(instigator, ally);
    entry->rank = rank;
    return entry;
}
ferrox::StringRef DemoteOp::GetDescription() {
    return Text(U(allyName) + " was demoted to " + Terms::RankName(rank) + " by " +
                U(instigatorName));
}

// Nobody else acts in a join, so the one name fills both the instigator and the ally; leaving does
// the same.
ferrox::Ref<JoinOp> JoinOp::New(ferrox::StringRef name) {
    return MakeAllyEntry<JoinOp>(name, name);
}
ferrox::StringRef JoinOp::GetDescription() {
    return Text(U(allyName) + " joined the alliance");
}

ferrox::Ref<LeaveOp> LeaveOp::New(ferrox::StringRef name) {
    return MakeAllyEntry<LeaveOp>(name, name);
}
ferrox::StringRef LeaveOp::GetDescription() {
    return Text(U(allyName) + " left the alliance");
}

ferrox::Ref<KickOp> KickOp::New(ferrox::StringRef instigator, ferrox::StringRef ally) {
    return MakeAllyEntry<KickOp>(instigator, ally);
}
ferrox::StringRef KickOp::GetDescription() {
    return Text(U(allyName) + " was kicked by " + U(instigatorName));
}

ferrox::Ref<SendInviteOp> SendInviteOp::New(ferrox::StringRef instigator, ferrox::StringRef ally) {
    return MakeAllyEntry<SendInviteOp>(instigator, ally);
}
// The order differs from the kick line: here the instigator comes first, as in "boss invited ann
// to alliance".
ferrox::StringRef SendInviteOp::GetDescription() {
    return Text(U(instigatorName) + " invited " + U(allyName) + " to alliance");
}

// A policy change concerns no single ally, so the entry is filled here and not through
// MakeAllyEntry.
ferrox::Ref<ChangePolicyOp> ChangePolicyOp::New(ferrox::StringRef instigator,
                                                Terms::RecruitmentStatus status,
                                                Terms::RecruitmentPolicy policy, std::int32_t level,
                                                std::int32_t battleRank) {
    ferrox::Ref<ChangePolicyOp> entry = ferrox::New<ChangePolicyOp>();
    entry->instigatorName = std::move(instigator);
    entry->status = status;
    entry->policy = policy;
    entry->playerLevelRequired = level;
    entry->playerBattleRankRequired = battleRank;
    return entry;
}
ferrox::StringRef ChangePolicyOp::GetDescription() {
    // Stays as it is when the status is Closed and the policy is neither Applications nor
    // InvitesOnly.
    const char* rules = "CLOSED";
    // The status is tested first and wins over the policy: Open with policy Closed gives OPEN,
    // while Closed with InvitesOnly gives INVITE.
    if (status == Terms::RecruitmentStatus::Open)
        rules = "OPEN";
    else if (policy == Terms::RecruitmentPolicy::Applications)
        rules = "APPLY";
    else if (policy == Terms::RecruitmentPolicy::InvitesOnly)
        rules = "INVITE";
    // The first literal is wrapped in std::string because two plain character pointers cannot be
    // joined with +. The line speaks of the alliance leader and leaves out the stored instigator
    // name.
    return Text(std::string("Alliance leader changed recruitment rules to ") + rules +
                ", required player level to " + std::to_string(playerLevelRequired) +
                ", required player battle rank to " + std::to_string(playerBattleRankRequired));
}

// A new history operation needs its own line here as well as its FERROX_DESCRIBE above.
void RegisterAllianceHistoryClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Alliances.State";
    ferrox::RegisterClass<AllianceOperationEntry>(image, ns);
    ferrox::RegisterClass<AllyOperationEntry>(image, ns);
    ferrox::RegisterClass<RankOperationEntry>(image, ns);
    ferrox::RegisterClass<PromoteOp>(image, ns);
    ferrox::RegisterClass<DemoteOp>(image, ns);
    ferrox::RegisterClass<JoinOp>(image, ns);
    ferrox::RegisterClass<LeaveOp>(image, ns);
    ferrox::RegisterClass<KickOp>(image, ns);
    ferrox::RegisterClass<SendInviteOp>(image, ns);
    ferrox::RegisterClass<PolicyOperationEntry>(image, ns);
    ferrox::RegisterClass<ChangePolicyOp>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State

namespace Vorn::Tarnwick::Game::Model::Terms {
// The describe block closes on the line where the return type of New begins, so take care to keep
// both when editing either.
FERROX_DESCRIBE(MatchmakingTableScore){
    VORN_MATCHMAKINGTABLESCORE_FIELDS(FERROX_RECORD_FIELD)} ferrox::
    Ref<MatchmakingTableScore> MatchmakingTableScore::New(std::int32_t score,
                                                          ferrox::StringRef tableId) {
    ferrox::Ref<MatchmakingTableScore> entry = ferrox::New<MatchmakingTableScore>();
    entry->score = score;
    entry->tableId = std::move(tableId);
    return entry;
}
} // namespace Vorn::Tarnwick::Game::Model::Terms
