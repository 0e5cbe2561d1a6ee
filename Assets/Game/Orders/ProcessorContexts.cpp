/*
 * Describes the processor contexts and matchmaking records to the runtime and builds those that
 * need starting values. Construction has two stages: New allocates the object, then Ctor fills it.
 * The types with a Ctor also hand their parameterless one to the class builder.
 */
#include "Game/Orders/ProcessorContexts.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Orders {

FERROX_DESCRIBE(AllianceProcessorContext){VORN_ALLIANCEPROCESSORCONTEXT_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AllyStateProcessorContext){
    VORN_ALLYSTATEPROCESSORCONTEXT_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(MatchmakerProcessorContext) {
    VORN_MATCHMAKERPROCESSORCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MatchmakerProcessorContext::Ctor>();
}
FERROX_DESCRIBE(PlayerProcessorContext){VORN_PLAYERPROCESSORCONTEXT_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(RequesterProcessorContext){
    VORN_REQUESTERPROCESSORCONTEXT_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(MatchmakingSearchAttempt) {
    // Ctor is overloaded here, so the cast is needed to pick the version without parameters; the
    // bare member address would be ambiguous.
    VORN_MATCHMAKINGSEARCHATTEMPT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (MatchmakingSearchAttempt::*)()>(
        &MatchmakingSearchAttempt::Ctor)>();
}
FERROX_DESCRIBE(MatchmakingTableScore) {
    VORN_MATCHMAKINGTABLESCORE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (MatchmakingTableScore::*)()>(
        &MatchmakingTableScore::Ctor)>();
}

// The list is made here and not in the C++ default constructor, so code that allocates with
// ferrox::New must call Ctor before it uses opponents.
void MatchmakerProcessorContext::Ctor() {
    opponents = ContextTypes::PvpOpponentStateList::New();
}
ferrox::Ref<MatchmakerProcessorContext> MatchmakerProcessorContext::New() {
    ferrox::Ref<MatchmakerProcessorContext> made = ferrox::New<MatchmakerProcessorContext>();
    made->Ctor();
    return made;
}

// The values are stored as given: the bounds are neither compared nor swapped, and count is not
// limited.
void MatchmakingSearchAttempt::Ctor(std::int32_t minScoreValue, std::int32_t maxScoreValue,
                                    std::int32_t countValue) {
    minScore = minScoreValue;
    maxScore = maxScoreValue;
    count = countValue;
}
ferrox::Ref<MatchmakingSearchAttempt>
MatchmakingSearchAttempt::New(std::int32_t minScore, std::int32_t maxScore, std::int32_t count) {
    ferrox::Ref<MatchmakingSearchAttempt> made = ferrox::New<MatchmakingSearchAttempt>();
    made->Ctor(minScore, maxScore, count);
    return made;
}

// The id is taken by value and moved into the field, which avoids a further reference copy.
void MatchmakingTableScore::Ctor(std::int32_t scoreValue, ferrox::StringRef tableIdValue) {
    score = scoreValue;
    tableId = std::move(tableIdValue);
}
ferrox::Ref<MatchmakingTableScore> MatchmakingTableScore::New(std::int32_t score,
                                                              ferrox::StringRef tableId) {
    ferrox::Ref<MatchmakingTableScore> made = ferrox::New<MatchmakingTableScore>();
    made->Ctor(score, std::move(tableId));
    return made;
}

// The image must get every class of this group here; a new context or record needs both a
// description above and a line below.
void RegisterProcessorContextClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Orders";
    ferrox::RegisterClass<AllianceProcessorContext>(image, ns);
    ferrox::RegisterClass<AllyStateProcessorContext>(image, ns);
    ferrox::RegisterClass<MatchmakerProcessorContext>(image, ns);
    ferrox::RegisterClass<PlayerProcessorContext>(image, ns);
    ferrox::RegisterClass<RequesterProcessorContext>(image, ns);
    ferrox::RegisterClass<MatchmakingSearchAttempt>(image, ns);
    ferrox::RegisterClass<MatchmakingTableScore>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Orders
