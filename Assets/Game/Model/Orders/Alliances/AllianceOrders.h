// The alliance orders (namespace Vorn.Tarnwick.Game.Model.Orders.Alliances): membership (join,
// leave, kick), accepting applications and invites, ranks and the recruitment policy, creating
// and disbanding, sending and rejecting applications and invites, donating, renaming and the
// summary, the history page and (builds with cheats only) the alliance cheat order. Each order
// carries its public `Args` (what travels), its `States` (what its steps load) and the base's
// shape: steps, Validate (first failure wins), Execute after a passing validation, its own
// targets after a passing validation, the response target always last.
#pragma once

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Alliances/AllianceOrder.h"
#include "Game/Model/Orders/OrderText.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using ApplicationState = ::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState;
using InviteState = ::Vorn::Tarnwick::Game::Model::Alliances::State::InviteState;
using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using RecruitmentStatus = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
using RecruitmentPolicy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;

// What the alliance orders check of the values a client sends before the rules run: a rank one
// can be given (Leader to Initiate, never Unknown), a recruitment status and policy the terms
// define, a level or battle rank requirement that is not negative, a history page that exists.
inline bool IsGivenRank(AllyRank rank) {
    // The test is a numeric range, so it relies on Leader having the lowest value and Initiate the
    // highest of the ranks that can be given. A rank added between the two is accepted without a
    // change here, and one numbered outside them is refused. The bounds also stop a raw number
    // from a client that matches no enumerator, as long as it lies outside the range.
    return rank >= AllyRank::Leader && rank <= AllyRank::Initiate;
}
// Status is matched by equality and policy by range. A new status is therefore refused until it is
// listed here, while a new policy passes as soon as its value lies between Applications and
// Closed. Both parts must hold: an Open status with a policy below Applications is still refused.
inline bool IsRecruitment(RecruitmentStatus status, RecruitmentPolicy policy) {
    return (status == RecruitmentStatus::Open || status == RecruitmentStatus::Closed) &&
           policy >= RecruitmentPolicy::Applications && policy <= RecruitmentPolicy::Closed;
}
// Signed and 32 bits wide like the pageSize argument of the history order, so comparing the two
// mixes no signs and a negative size stays negative in the comparison.
inline constexpr std::int32_t kMaxHistoryPageSize = 100;
// The longest banner id and description (UTF-16 units) an alliance stores; none keeps the
// value (the summary order) or stores none (creation).
inline constexpr std::int32_t kMaxBannerLength = 128;
inline constexpr std::int32_t kMaxDescriptionLength = 1024;
// Each half tests for null first, so PlainText is not called for a text that was left out. With no
// banner and a description set, only the description is checked, against 1024. An empty text that
// is not null does not take the shortcut and goes through PlainText. One text that fails refuses
// the pair.
inline bool IsSummaryText(const ferrox::StringRef& banner, const ferrox::StringRef& description) {
    return (!banner || Checks::PlainText(banner, kMaxBannerLength)) &&
           (!description || Checks::PlainText(description, kMaxDescriptionLength));
}
using HistoryRef = ferrox::Ref<AllianceOperationEntry>;
namespace Mails = ::Vorn::Tarnwick::Game::Model::Mailing;
using MailRef = ferrox::Ref<Mails::AllianceMail>;
using IReferencePtr = ClientKit::Reference::IReference*;

// The public `Args` record of an order and its field.
#define VORN_ALLIANCE_ORDER_ARGS(FIELDS_)                                                          \
    class Args final : public System::Object {                                                     \
        FERROX_CLASS(Args, System::Object)                                                         \
    public:                                                                                        \
        FIELDS_(FERROX_DECLARE_FIELD)                                                              \
        Args() = default;                                                                          \
    };                                                                                             \
    ferrox::Ref<Args> args;

// What every alliance order declares besides its Args and States.
#define VORN_ALLIANCE_ORDER_COMMON(Name_)                                                          \
    Name_() = default;                                                                             \
    void Ctor();                                                                                   \
    static ferrox::Ref<Name_> New();                                                               \
    bool Validate() override;                                                                      \
    const States& GetStates() const {                                                              \
        return states;                                                                             \
    }                                                                                              \
    States& MutableStates() {                                                                      \
        return states;                                                                             \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    void BuildSteps(ClientKit::Orders::PipelineBuilder& pipeline,                                  \
                    AbstractPipelineStepsFactory& factory) override;                               \
    void RegisterOwnTargets(ClientKit::Orders::TargetsRegister& targets,                           \
                            AbstractTargetsFactory& factory) override;                             \
    States states;                                                                                 \
                                                                                                   \
public:

// SetMyAllianceId stores the alliance id in Args.
#define VORN_MY_ALLIANCE_ORDER                                                                     \
    void SetMyAllianceId(ferrox::StringRef allianceId) override {                                  \
        args->allianceId = allianceId;                                                             \
    }

// Results that carry the history entry of the change.
#define VORN_HISTORYRESPONSE_FIELDS(F)                                                             \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::HistoryRef, historyEntry,                  \
      ferrox::kFieldPublic)
// Generates a result with one extra field on top of the inherited pushRevisions. Its Ctor only
// forwards to the base, so historyEntry stays null until an order stores an entry. The macro is
// undefined right after its uses, so another result of this shape has to be added before that
// point; the field list macro stays defined and can still be used to describe the classes.
#define VORN_HISTORY_RESPONSE(Name_)                                                               \
    class Name_ final : public AllianceOrderResponse {                                             \
        FERROX_CLASS(Name_, AllianceOrderResponse)                                                 \
    public:                                                                                        \
        VORN_HISTORYRESPONSE_FIELDS(FERROX_DECLARE_FIELD)                                          \
        Name_() = default;                                                                         \
        void Ctor() { AllianceOrderResponse::Ctor(); }                                             \
    };
// The four results have the same fields but are separate types, so a check for the type of one
// does not match another. Each order can name its own in VORN_RESPONSE_FACTORY.
VORN_HISTORY_RESPONSE(AllianceAcceptApplicationOrderResponse)
VORN_HISTORY_RESPONSE(AllianceAcceptInviteOrderResponse)
VORN_HISTORY_RESPONSE(AllianceChangeRankOrderResponse)
VORN_HISTORY_RESPONSE(AllianceKickOrderResponse)
#undef VORN_HISTORY_RESPONSE

#define VORN_HISTORYPAGERESPONSE_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderTypes::HistoryList, history,             \
      ferrox::kFieldPublic)

// The result of a history page: the page (absent when the backend has none).
class AllianceHistoryOrderResponse final : public AllianceOrderResponse {
    // A class of its own and not one of the generated results, because it carries a whole list
    // where those carry a single entry.
    FERROX_CLASS(AllianceHistoryOrderResponse, AllianceOrderResponse)
public:
    // The list has the same type as the history field in the order's States, so the loaded page
    // can be assigned here without conversion.
    VORN_HISTORYPAGERESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    AllianceHistoryOrderResponse() = default;
    // Leaves history untouched, so a result that was only constructed reads the same as one for
    // which the backend had no page: null. Callers have to test for null before walking the list.
    void Ctor() { AllianceOrderResponse::Ctor(); }
};

// ---- Joining, leaving and kicking ----

#define VORN_ALLIANCEJOINORDER_ARGS(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// A player enters an alliance whose recruitment is open.
class AllianceJoinOrder final : public AllianceOrder {
    // The data passes through the order in stages that return nothing to each other: the steps
    // fill states, Validate judges them, Execute changes them, and RegisterOwnTargets turns them
    // into lasting effects. Anything one stage prepares for a later one has to be kept in states,
    // args or the result.
    FERROX_CLASS(AllianceJoinOrder, AllianceOrder)
public:
    // Declares the nested Args class and the args reference. The reference is null until Ctor
    // makes an empty Args, so an order should be obtained through New, which runs Ctor, before its
    // arguments are set.
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEJOINORDER_ARGS)
    struct States {
        // Ctor resets the whole struct with States{}, so a reference here is null until a step's
        // context action stores a value. A field that stays null after the steps means that
        // nothing was loaded for it, and it must be tested before it is dereferenced.
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> playerRules;
        // Held apart from allianceRules so that the alliance being joined and one the player
        // already has can be looked at together. Mixing the two up would test the wrong roster.
        ferrox::Ref<AllianceRules> playerAlliance;
        // Parameters of a step are worked out when its action runs, so a later step may take this
        // id as its input. That works only while the step that stores the id is registered before
        // the steps that read it.
        ferrox::StringRef playerId;
        ferrox::Ref<AllyState> newAllyState;
        // Kept in states because the base's History helper needs the entry when the targets are
        // registered, which is after Execute has returned.
        HistoryRef historyEntry;
        // Zero until it is stored, so a count that was never loaded cannot be told from an empty
        // alliance by its value alone.
        std::int32_t allianceMemberCount = 0;
    };
    // Must follow Args and States, since the accessors it declares name the States type. Ctor and
    // New are generated by VORN_ALLIANCE_ORDER_DESCRIBE, but Validate, BuildSteps and
    // RegisterOwnTargets are only declared and need a definition for each order. It ends with
    // public access, so the declarations below it are public while states itself is protected. The
    // using line further down keeps the base's other Execute overload visible, which the override
    // would otherwise hide.
    VORN_ALLIANCE_ORDER_COMMON(AllianceJoinOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

// The id is the client's statement of which alliance it means. The own-alliance step finds the
// alliance by the sender's membership instead, and NamesAnotherAlliance reports when the two
// differ.
#define VORN_ALLIANCELEAVEORDER_ARGS(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// A member leaves his alliance.
class AllianceLeaveOrder final : public AllianceOrder, public IMyAllianceOrder {
    // The class macro names only the ferrox base, although the C++ class also derives from
    // IMyAllianceOrder. The interface is recorded separately by putting VORN_MY_ALLIANCE_INTERFACE
    // in the order's describe function; the two have to be kept in step.
    FERROX_CLASS(AllianceLeaveOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCELEAVEORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<PlayRules> requesterRules;
        // The member's own record, loaded beside the player's general rules in requesterRules. The
        // two come from different classes, so membership data such as a rank is not to be looked
        // for in the other one.
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> allianceRules;
        HistoryRef historyEntry;
        std::int32_t allianceMemberCount = 0;
        // A raw pointer in the form DescheduleWar takes. It owns nothing and is valid only while
        // something else holds the object; referenceObject is the managed reference stored beside
        // it. Replacing one without the other would leave them describing different objects.
        IReferencePtr reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    // The SetMyAllianceId that follows writes through args without a null test, so it may be
    // called only after Ctor has made the Args object. Calling it a second time replaces the id.
    VORN_ALLIANCE_ORDER_COMMON(AllianceLeaveOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

// Both ids come from the client, and only the alliance id has a counterpart in the base's
// NamesAnotherAlliance. Whether the target belongs to that alliance has to be settled from the
// loaded states.
#define VORN_ALLIANCEKICKORDER_ARGS(F)                                                             \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, targetAllyId, ferrox::kFieldPublic)

// A member with the kick permission removes a member of lower rank.
class AllianceKickOrder final : public AllianceOrder, public IMyAllianceOrder {
    // Two members take part, so the states come in pairs: the requester's record decides whether
    // he may act, and the target's record is the one acted on. Permission and rank comparisons
    // need both, and swapping them would reverse the outcome.
    FERROX_CLASS(AllianceKickOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEKICKORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        // Separate from args->allianceId: that one is what the client sent, this one belongs to
        // the data the steps load. After the steps have run, this is the value tied to the loaded
        // rules.
        ferrox::StringRef allianceId;
        ferrox::Ref<AllyState> targetAllyState;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> requesterAllianceRules;
        ferrox::Ref<PlayRules> targetRules;
        // The mail is held here so that it can be passed as the body to the base's Mail helper
        // when targets are registered. A null reference means that no mail has been prepared.
        MailRef kickMail;
        ferrox::StringRef allianceOwnerId;
        HistoryRef historyEntry;
        ferrox::StringRef ownerName;
        std::int32_t allianceMemberCount = 0;
        // The same pair as in the leave order, needed for the same call to DescheduleWar.
        IReferencePtr reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceKickOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

// ---- Accepting applications and invites ----

#define VORN_ALLIANCEACCEPTAPPLICATIONORDER_ARGS(F)                                                \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::ApplicationState>,             \
      applicationState, ferrox::kFieldPublic)

// An officer accepts a player's application.
class AllianceAcceptApplicationOrder final : public AllianceOrder {
    // The officer sends the order, but the one who gains a membership is the applicant. The rules
    // and the existing alliance of the applicant are therefore loaded apart from the requester's
    // record. The class does not implement IMyAllianceOrder, so it has no SetMyAllianceId and its
    // alliance id is set directly in args.
    FERROX_CLASS(AllianceAcceptApplicationOrder, AllianceOrder)
public:
    // The application state travels from the client and so is no proof that such an application
    // exists. applicationPending carries the backend's answer to that question and starts as
    // false, which means an order whose lookup found nothing counts as having no application.
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEACCEPTAPPLICATIONORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> applicantPlayerRules;
        // The applicant's present alliance, as opposed to allianceRules, which is the one he
        // applied to. An application may outlive the situation it was sent in, so this has to be
        // loaded when it is accepted and not taken from the application.
        ferrox::Ref<AllianceRules> applicantAlliance;
        ferrox::Ref<AllyState> newAllyState;
        MailRef applicationMail;
        HistoryRef historyEntry;
        std::int32_t allianceMemberCount = 0;
        // The backend holds the application among the alliance's pending ones.
        bool applicationPending = false;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceAcceptApplicationOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

// There is no separate alliance id: inviteState is the only argument, so it is also the only thing
// sent that can name the alliance. A null inviteState names none and has to be caught before a
// step reads from it.
#define VORN_ALLIANCEACCEPTINVITEORDER_ARGS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::InviteState>, inviteState,     \
      ferrox::kFieldPublic)

// A player accepts an alliance's invite.
class AllianceAcceptInviteOrder final : public AllianceOrder {
    FERROX_CLASS(AllianceAcceptInviteOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEACCEPTINVITEORDER_ARGS)
    struct States {
        ferrox::StringRef playerId;
        ferrox::Ref<PlayRules> playerRules;
        ferrox::Ref<AllianceRules> allianceRules;
        // A second set of alliance rules beside allianceRules, for the requester's side. The
        // accepting player is the requester here, so this is the place to see an alliance he
        // already has.
        ferrox::Ref<AllianceRules> allianceRulesRequester;
        ferrox::Ref<AllyState> newAllyState;
        HistoryRef historyEntry;
        std::int32_t allianceMemberCount = 0;
        // The backend holds an invite of that alliance among the player's.
        bool invitePending = false;
    };
    // invitePending starts as false like its counterpart for applications, so the invite has to be
    // confirmed by the backend before it counts; the copy in args alone is not enough.
    VORN_ALLIANCE_ORDER_COMMON(AllianceAcceptInviteOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

// ---- Ranks and the recruitment policy ----

#define VORN_ALLIANCECHANGERANKORDER_ARGS(F)                                                       \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, targetAllyId, ferrox::kFieldPublic)                                       \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllyRank, newRank, ferrox::kFieldPublic)

// Promotes or demotes a member by one rank (an officer promoted to leader takes over).
class AllianceChangeRankOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(AllianceChangeRankOrder, AllianceOrder)
public:
    // newRank is the wanted rank itself and not a direction. Whether it is one rank up or down can
    // be judged only against the rank in targetAllyState, after the steps have loaded it.
    // IsGivenRank can be asked beforehand, since it needs nothing but the number sent.
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCECHANGERANKORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        // Held together with requesterAllyState because a handover of leadership concerns two
        // members: the officer who becomes leader and the leader who sent the order. An ordinary
        // promotion or demotion concerns only this one.
        ferrox::Ref<AllyState> targetAllyState;
        ferrox::Ref<PlayRules> targetPlayerRules;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> requesterAllianceRules;
        MailRef rankChangedMail;
        HistoryRef historyEntry;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceChangeRankOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

// IsRecruitment covers the status and the policy but not the two requirements. Those are signed
// numbers, so a negative one can arrive and is outside what that helper looks at.
#define VORN_ALLIANCECHANGERECRUITMENTPOLICYORDER_ARGS(F)                                          \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::RecruitmentStatus, recruitmentStatus,      \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::RecruitmentPolicy, recruitmentPolicy,      \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, playerLevelRequired, ferrox::kFieldPublic)                                     \
    F(std::int32_t, playerBattleRankRequired, ferrox::kFieldPublic)

// Sets whether and how the alliance recruits and the requirements of new members.
class AllianceChangeRecruitmentPolicyOrder final : public AllianceOrder, public IMyAllianceOrder {
    // The four settings travel together, so the order replaces the recruitment settings as a set.
    // No argument has a value meaning "keep as it is": a client that changes only the level
    // requirement still has to send the other three as they stand.
    FERROX_CLASS(AllianceChangeRecruitmentPolicyOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCECHANGERECRUITMENTPOLICYORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> requesterAllianceRules;
        HistoryRef historyEntry;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceChangeRecruitmentPolicyOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

// ---- Creating and disbanding ----

#define VORN_ALLIANCECREATEORDER_ARGS(F)                                                           \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, banner, ferrox::kFieldPublic)                                             \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::RecruitmentStatus, recruitmentStatus,      \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Orders::Alliances::RecruitmentPolicy, recruitmentPolicy,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, description, ferrox::kFieldPublic)

// Founds an alliance with the sender as its leader, for the creation cost in hard currency.
class AllianceCreateOrder final : public AllianceOrder {
    // The sender has no alliance yet when this order runs, so there is no own alliance to look up
    // and the class does not implement IMyAllianceOrder. The alliance id in args names the
    // alliance to be made, not one that can be loaded.
    FERROX_CLASS(AllianceCreateOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCECREATEORDER_ARGS)
    struct States {
        // False also before the lookup has answered, so the value means that the alliance is new
        // only once the steps have run. Testing it earlier would let an existing alliance pass as
        // free.
        bool alreadyExists = false;
        ferrox::Ref<PlayRules> playerRules;
        ferrox::StringRef playerId;
        // The bare state of the new alliance, beside the rules object in allianceRules. Both are
        // kept because they are different types and later stages may need either one.
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceState> allianceState;
        ferrox::Ref<AllianceRules> allianceRules;
        // Separate from allianceRules, which stands for the alliance being founded. A value here
        // concerns the sender's existing membership.
        ferrox::Ref<AllianceRules> allianceRulesRequester;
        ferrox::Ref<AllyState> allyState;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceCreateOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

#define VORN_ALLIANCEDISBANDORDER_ARGS(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// Dissolves the sender's alliance.
class AllianceDisbandOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(AllianceDisbandOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEDISBANDORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<PlayRules> requesterRules;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> allianceRules;
        IReferencePtr reference = nullptr;
        ferrox::ObjectRef referenceObject;
        // Both lists start as null and not as empty lists, so one has to be made before ids are
        // added and tested before it is walked. They are held in states because the members can no
        // longer be read from a dissolved alliance when the targets need their ids.
        ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::StringRef>> removeIds;
        ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::StringRef>> memberIdList;
    };
    // The override of onRegisterTargets below exists beside RegisterOwnTargets for a reason: the
    // latter is called only after a passing validation, so work that must happen for a refused
    // order as well cannot be placed there.
    VORN_ALLIANCE_ORDER_COMMON(AllianceDisbandOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
    // Logs the alliance id first, whatever the validation answered.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
};

// ---- Applications ----

#define VORN_ALLIANCESENDAPPLICATIONORDER_ARGS(F)                                                  \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// A player applies to an alliance that takes members by application.
class AllianceSendApplicationOrder final : public AllianceOrder {
    FERROX_CLASS(AllianceSendApplicationOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCESENDAPPLICATIONORDER_ARGS)
    struct States {
        ferrox::StringRef playerId;
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<AllianceRules> playerAlliance;
        ferrox::Ref<PlayRules> playerRules;
        // Starts as false, so an application counts as new until a step reports an earlier one.
        // This makes the step that sets it a precondition of any test for a repeated application.
        bool isRequestSent = false;
        // Kept with its own type so that its fields can be reached without a cast.
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceApplicationSentPush>
            allianceApplicationSentPush;
        std::int32_t allianceMemberCount = 0;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceSendApplicationOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

// requesterPlayerId appears both here and in States. The one in args is sent by the client, the
// one in States belongs to the loaded data; code that decides about permission has to take care
// which of the two it reads.
#define VORN_ALLIANCEREJECTAPPLICATIONORDER_ARGS(F)                                                \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, requesterPlayerId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::ApplicationState>,             \
      applicationState, ferrox::kFieldPublic)

// An officer rejects an application.
class AllianceRejectApplicationOrder final : public AllianceOrder {
    FERROX_CLASS(AllianceRejectApplicationOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEREJECTAPPLICATIONORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<AllyState> requesterAllyState;
        // The alliance the application was sent to. The officer's record, the applicant's rules
        // and this object are loaded separately, so a missing applicant does not by itself mean
        // that the alliance is missing.
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> applicantPlayerRules;
        MailRef applicationMail;
        ferrox::StringRef ownerName;
        std::int32_t allianceMemberCount = 0;
        // The backend holds the application among the alliance's pending ones.
        bool applicationPending = false;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceRejectApplicationOrder)
    void Execute() override;
    using AllianceOrder::Execute;
};

// ---- Invites ----

#define VORN_ALLIANCESENDINVITEORDER_ARGS(F)                                                       \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, targetPlayerId, ferrox::kFieldPublic)

// A member with the invite permission invites a player of no alliance; the backend records the
// invite during execution ("sendInvite").
class AllianceSendInviteOrder final : public AllianceOrder, public IMyAllianceOrder {
    // This order overrides the Execute overload that receives an executor and an operations
    // factory, because recording the invite is an operation that runs while the order executes and
    // not a target that follows it. The using line keeps the overload without parameters callable.
    FERROX_CLASS(AllianceSendInviteOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCESENDINVITEORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> targetPlayerRules;
        ferrox::Ref<PlayRules> senderPlayerRules;
        ferrox::Ref<AllianceRules> targetAlliance;
        // Has its own mail type, unlike the other mails in this header, which use MailRef. The two
        // are not declared interchangeable here, so helpers written for one should not be assumed
        // to take the other.
        ferrox::Ref<Mails::AllianceInviteMail> inviteMail;
        HistoryRef historyEntry;
        ferrox::StringRef ownerName;
        std::int32_t allianceMemberCount = 0;
        // Stays false until something reports the invite as sent, so an operation that failed or
        // was skipped does not read as success.
        bool isInviteSent = false;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceSendInviteOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) override;
    using AllianceOrder::Execute;
};

// playerId is sent by the client and States has a field of the same name for the loaded id. The
// invite is addressed by its id alone, without an alliance id.
#define VORN_ALLIANCEREJECTINVITEORDER_ARGS(F)                                                     \
    F(ferrox::StringRef, inviteId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)

// The invited player rejects an invite.
class AllianceRejectInviteOrder final : public AllianceOrder {
    FERROX_CLASS(AllianceRejectInviteOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEREJECTINVITEORDER_ARGS)
    struct States {
        ferrox::Ref<PlayRules> requesterRules;
        ferrox::StringRef playerId;
    };
    // The one order here without an Execute override: rejecting changes nothing in the order's own
    // states, so the base's Execute runs and the effect is left to the targets. With no override
    // there is nothing to hide, which is why the using line is absent too.
    VORN_ALLIANCE_ORDER_COMMON(AllianceRejectInviteOrder)
};

// ---- Donation, history, name and summary ----

#define VORN_ALLIANCEDONATIONORDER_ARGS(F)                                                         \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, donationSC, ferrox::kFieldPublic)

// A member donates soft currency, converted into alliance XP and funds.
class AllianceDonationOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(AllianceDonationOrder, AllianceOrder)
public:
    // donationSC is signed, so zero and negative amounts can arrive and have to be refused before
    // any conversion. A negative donation carried through a subtraction would add currency instead
    // of taking it.
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEDONATIONORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> requesterAllianceRules;
        ferrox::Ref<PlayRules> playerRules;
        // One donation yields two amounts, kept apart because XP and funds are credited
        // separately. Both are zero until they are worked out, so targets registered without that
        // step would credit nothing.
        std::int32_t donationFunds = 0;
        std::int32_t donationXP = 0;
    };
    // RemainingDonationToday takes references and not Refs, so playerRules and
    // requesterAllianceRules must be known to be set before they are dereferenced for the call.
    // Being static, it reads no states and depends only on the two objects passed in.
    VORN_ALLIANCE_ORDER_COMMON(AllianceDonationOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
    // What the daily donation limit still allows the donor today.
    static std::int32_t RemainingDonationToday(PlayRules& player, AllianceRules& alliance);
};

// Index and size are signed numbers chosen by the client. A negative value of either can arrive,
// and a large index multiplied by the size can exceed 32 bits, so the range has to be settled
// before an offset is computed from them.
#define VORN_ALLIANCEHISTORYORDER_ARGS(F)                                                          \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, pageIndex, ferrox::kFieldPublic)                                               \
    F(std::int32_t, pageSize, ferrox::kFieldPublic)

// Reads one page of the alliance's history.
class AllianceHistoryOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(AllianceHistoryOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCEHISTORYORDER_ARGS)
    struct States {
        ferrox::StringRef requesterId;
        // Null when the backend has no page, which differs from a page without entries. Execute
        // can hand the reference to the result as it is.
        AllianceOrderTypes::HistoryList history;
        // The alliance step's rules: the requester must be on its roster.
        ferrox::Ref<AllianceRules> allianceRules;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceHistoryOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;

protected:
    // Keeps RegisterOwnTargets from being reached even after a passing validation, since reading a
    // page has no lasting effect to carry out. The method still needs a definition, because the
    // common macro declares the override.
    bool OwnTargetsFollow() override { return false; }
};

#define VORN_CHANGEALLIANCENAMEORDER_ARGS(F)                                                       \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, displayName, ferrox::kFieldPublic)

// The leader gives the alliance a new display name, for a price in hard currency.
class ChangeAllianceNameOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(ChangeAllianceNameOrder, AllianceOrder)
public:
    // displayName is separate from allianceId, so the alliance keeps its id when its name changes
    // and records that refer to it by id stay valid.
    VORN_ALLIANCE_ORDER_ARGS(VORN_CHANGEALLIANCENAMEORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::StringRef allianceId;
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> playerRules;
        // Answers whether the wanted name is taken, as the field of the same name does for
        // creation. False is also the starting value, so it may be relied on only after the steps.
        bool alreadyExists = false;
        // The same push type as in the summary order, so a client handles a new name and a new
        // banner or description through one kind of push.
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceSummaryChangedPush>
            allianceSummaryChangedPush;
    };
    VORN_ALLIANCE_ORDER_COMMON(ChangeAllianceNameOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

#define VORN_CHANGEALLIANCESUMMARYORDER_ARGS(F)                                                    \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, banner, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, description, ferrox::kFieldPublic)

// The leader changes the alliance's banner and description.
class ChangeAllianceSummaryOrder final : public AllianceOrder, public IMyAllianceOrder {
    FERROX_CLASS(ChangeAllianceSummaryOrder, AllianceOrder)
public:
    // A null banner or description keeps the stored value, so the two can be changed
    // independently: a new banner with a null description leaves the description alone. Execute
    // therefore has to test each for null before it writes.
    VORN_ALLIANCE_ORDER_ARGS(VORN_CHANGEALLIANCESUMMARYORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::StringRef allianceId;
        ferrox::Ref<AllianceRules> allianceRules;
        ferrox::Ref<PlayRules> playerRules;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceSummaryChangedPush>
            allianceSummaryChangedPush;
    };
    VORN_ALLIANCE_ORDER_COMMON(ChangeAllianceSummaryOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;
};

#ifdef TARNWICK_CHEATS
// A plain number has no unset state, so a 0 in awBP or awAF cannot say whether zero was asked for.
// The flags awZeroBP and awZeroAF travel beside them for that; awELO has no such flag.
#define VORN_ALLIANCECHEATORDER_ARGS(F)                                                            \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, awELO, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, awBP, ferrox::kFieldPublic)                                                    \
    F(bool, awZeroBP, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, awAF, ferrox::kFieldPublic)                                                    \
    F(bool, awZeroAF, ferrox::kFieldPublic)                                                        \
    F(bool, awCheatSeason, ferrox::kFieldPublic)

// Changes the sender's alliance figures directly (builds with cheats only; the leader only).
class AllianceCheatOrder final : public AllianceOrder, public IMyAllianceOrder {
    // The class exists only when TARNWICK_CHEATS is defined, so each use of it, including its
    // describe function and its registration, needs the same guard or the other builds fail to
    // compile.
    FERROX_CLASS(AllianceCheatOrder, AllianceOrder)
public:
    VORN_ALLIANCE_ORDER_ARGS(VORN_ALLIANCECHEATORDER_ARGS)
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        ferrox::Ref<AllyState> requesterAllyState;
        ferrox::Ref<AllianceRules> requesterAllianceRules;
        ferrox::Ref<PlayRules> playerRules;
    };
    VORN_ALLIANCE_ORDER_COMMON(AllianceCheatOrder)
    VORN_MY_ALLIANCE_ORDER
    void Execute() override;
    using AllianceOrder::Execute;

protected:
    // As in the history order, RegisterOwnTargets is not reached; the changes have to be complete
    // by the end of Execute.
    bool OwnTargetsFollow() override { return false; }
};
#endif

// Declared outside the cheats guard, so callers look the same in both kinds of build. Its
// definition can name AllianceCheatOrder only under the guard.
void RegisterAllianceOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
