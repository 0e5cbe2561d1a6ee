// SyncWarfareOrder: keeps an alliance's war in step with its schedule in one pass on the game
// server: seasons and leagues, early decision, launch (previous war closed, opponent searched,
// both bastions' starting counters written), close, the requester's reward and participation,
// and the time of the next synchronisation.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {
// A forward declaration is enough here because this header only names WarfareRules in a reference
// parameter; code that calls its methods needs the full definition.
class WarfareRules;
}

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

namespace W = ::Vorn::Tarnwick::Game::Model::Warfare;
using AllianceRulesRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>;
using AllyStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState>;
using PlayRulesRef = ferrox::Ref<Rules::PlayRules>;
using GroupEntryRef = ferrox::Ref<ClientKit::Leaderboards::GroupLeaderboardEntry>;
using ScoreList = std::vector<ferrox::Ref<Terms::MatchmakingTableScore>>;

// The clock of alliance rules that an order builds over a loaded state (the war opponent's):
// the acting player's rules clock.
class RequesterClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(RequesterClock, System::Object)
public:
    RequesterClock() = default;
    // Hands the clock its rules. A default-constructed clock starts with an empty _rules and has
    // no source of time.
    static ferrox::Ref<RequesterClock> New(PlayRulesRef rules);
    System::DateTime GetUtcTime() override;
    // Answers true unconditionally, so a caller that tests it can go straight to GetUtcTime
    // without requesting a time first.
    bool HasValidUtcTime() override { return true; }
    // Returns an empty reference and never runs the callback, so nothing may wait on a time
    // request made to this clock.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return {};
    }
    // Setting and freezing are ignored, so rules built over the opponent's state cannot shift the
    // acting player's time through this clock.
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}

private:
    PlayRulesRef _rules;
};

// The field list takes a macro F and applies it to type, name and flags; the class body expands it
// with FERROX_DECLARE_FIELD. Add a field here, not in the class.
#define VORN_SYNCWARFAREORDERARGS_FIELDS(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

class SyncWarfareOrderArgs final : public System::Object {
    FERROX_CLASS(SyncWarfareOrderArgs, System::Object)
public:
    VORN_SYNCWARFAREORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    SyncWarfareOrderArgs() = default;
};

// nextCheckTime is a plain value that cannot be empty, so nextCheckTimeSet tells whether it
// carries a time. Each line but the last needs its trailing backslash, or the list ends early.
#define VORN_SYNCWARFAREORDERRESPONSE_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::WarState>, warState,                     \
      ferrox::kFieldPublic)                                                                        \
    F(bool, nextCheckTimeSet, ferrox::kFieldPublic)                                                \
    F(System::DateTime, nextCheckTime, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::AllianceWarReward>, reward,              \
      ferrox::kFieldPublic)                                                                        \
    F(bool, newWarStarted, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, thirdEnergy, ferrox::kFieldPublic)                                             \
    F(bool, newWarStarter, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::PreviousWarResult>, warResult,           \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, numAwWars, ferrox::kFieldPublic)

class SyncWarfareOrderResponse final : public WarfareOrderResponse {
    FERROX_CLASS(SyncWarfareOrderResponse, WarfareOrderResponse)
public:
    VORN_SYNCWARFAREORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    SyncWarfareOrderResponse() = default;
    void Ctor() { WarfareOrderResponse::Ctor(); }
    static ferrox::Ref<SyncWarfareOrderResponse> New();
};

#define VORN_SYNCWARFAREORDER_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::SyncWarfareOrderArgs>, args,     \
      ferrox::kFieldPublic)

class SyncWarfareOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(SyncWarfareOrder, WarfareOrder)
public:
    VORN_SYNCWARFAREORDER_FIELDS(FERROX_DECLARE_FIELD)
    // Both used as milliseconds.
    static constexpr std::int32_t MIN_DELAY_SECONDS = 1000;
    // With 1000 to the second, the two bounds span one to five seconds.
    static constexpr std::int32_t MAX_DELAY_SECONDS = 5000;

    using Args = SyncWarfareOrderArgs;
    // Working data of the order, passed between its steps. It is a plain struct outside the field
    // macros, so its members are neither arguments nor part of the response.
    struct States {
        // A raw pointer owns nothing and is usable only while the object behind it lives;
        // referenceObject sits beside it as the counted handle.
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        ferrox::StringRef initiatorId;
        PlayRulesRef initiatorRules;
        AllianceRulesRef allianceRules;
        bool isSoftLocked = false;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceState> opponentState;
        ferrox::Ref<W::WarState> warState;
        std::int32_t donationFunds = 0;
        std::int32_t donationXP = 0;
        // Separates scores not yet obtained from a list that was obtained but is empty, which the
        // vector alone cannot show. hasScoresOpponent does the same for the other side.
        bool hasScores = false;
        ScoreList scores;
        bool hasScoresOpponent = false;
        ScoreList scoresOpponent;
        bool warOpponentWarFinished = false;
        GroupEntryRef awLeaderboardGroupEntry;
        GroupEntryRef villainsLeaderboardGroupEntry;
        // Previous and current are kept side by side, for season and league alike, so both ends of
        // a change stay at hand.
        ferrox::Ref<Reference::Alliances::SeasonRef> prevSeason;
        ferrox::Ref<Reference::Alliances::SeasonRef> currentSeason;
        ferrox::Ref<Reference::Alliances::AWLeagueRef> prevLeague;
        ferrox::Ref<Reference::Alliances::AWLeagueRef> currentLeague;
        std::int32_t currentBattlePoints = 0;
        AllyStateRef initiaitorAllyState;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceSeasonChangedPush>
            allianceSeasonChangedPush;
    };

    SyncWarfareOrder() = default;
    void Ctor();
    // The alliance may be left out here and supplied later through SetMyAllianceId.
    static ferrox::Ref<SyncWarfareOrder> New(ferrox::StringRef allianceId = {});
    // Writes through args without a check, so args must already exist when this is called.
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }

    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    bool Validate() override;
    // Declaring this overload would hide the base class's other Execute overloads; the
    // using-declaration after it brings them back.
    void Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;

    // Belongs to the order, not to one call, so the private helpers share it without parameters.
    // The defaults apply once, at construction.
    States states;

private:
    void GetSeasonLeaderboardGroupEntries(
        const ferrox::Ref<ClientKit::Orders::InstantOperationExecutor>& executor,
        const ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory>& factory);
    // Takes and returns nothing: input and result both pass through the order's members, so it
    // depends on what earlier steps have stored.
    void SeasonSync();
    void SeasonLeagueSync();
    // Model::Warfare is spelled out because a bare Warfare would resolve to the orders' own
    // namespace here.
    ferrox::Ref<W::AllianceWarReward> TryGetReward(Model::Warfare::Rules::WarfareRules& warfare);
    void FindOpponent(const ferrox::Ref<ClientKit::Orders::InstantOperationExecutor>& executor,
                      const ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory>& factory,
                      const ferrox::ObjectRef& provider);
    // The flag picks the side: SetScores(list) is for the own alliance, SetScores(list, true) for
    // the opponent.
    void SetScores(ScoreList scores, bool opponent = false);
    // For a call with a pattern and no values, overload resolution prefers this non-template over
    // the variadic one.
    void Log(const char* pattern);
    ferrox::ObjectRef _provider;    // the counters' provider while "findOpponent" runs
    ferrox::StringRef _leaderboard; // the leaderboard asked while its operation runs
    // "%b" placeholders take "true" or "false" (the order logger knows "%d", "%f" and "%s").
    template <class... A> void Log(const char* pattern, const A&... values) {
        // Without a logger the call does nothing. For Log("%b %d", true, 3), LogValue turns true
        // into a string and passes 3 unchanged. The converted pattern is a temporary that lives
        // only until this call returns.
        if (logger)
            logger->Log(TextPattern(pattern).c_str(), LogValue(values)...);
    }
    static std::string TextPattern(std::string pattern);
    // Chosen for a bool because a non-template wins an equal match; an int still takes the
    // template, which needs no conversion.
    static ferrox::StringRef LogValue(bool value);
    template <class T> static const T& LogValue(const T& value) { return value; }
};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
