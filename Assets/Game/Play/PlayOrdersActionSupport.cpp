/*
 * Supplies the PvP, leaderboard and alliance actions with analytics callbacks, a shared empty
 * response handler and guarded event raises. The accessors return references to function-local
 * statics, so the first call builds the callback and later calls reuse it. Invoking a callback
 * goes through Source or Sink and yields a fresh record, so a change to one record doesn't show up
 * in the next.
 */
#include "Game/Play/PlayOrdersActionSupport.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/PlayRules/RulesText.h"

namespace Vorn::Tarnwick::Game::Play::Actions {

namespace {

namespace Enums = ::Vorn::Tarnwick::Game::Model::Enums;
using Model::Rules::Text::Code;

ferrox::Ref<Enums::AnalyticSourceInfo> Source(std::string_view source, std::string_view type) {
    auto info = Enums::AnalyticSourceInfo::New();
    info->source = Code(source);
    info->sourceType = Code(type);
    return info;
}

// The item name is stored as given, while the category goes through Code like the two source
// fields.
ferrox::Ref<Enums::AnalyticSinkInfo> Sink(const char* itemName, std::string_view category) {
    auto info = Enums::AnalyticSinkInfo::New();
    info->itemName = ferrox::NewString(itemName);
    info->itemCategory = Code(category);
    return info;
}

} // namespace

// The callbacks are made once; the records only when the rules ask for them.
const Model::Rules::SourceFn& PvpSource() {
    static const Model::Rules::SourceFn source = [] {
        return Source(Enums::ItemSource::PVP, Enums::ItemSourceType::GAME);
    };
    return source;
}

const Model::Rules::SinkFn& PvpSink() {
    static const Model::Rules::SinkFn sink = [] { return Sink("PVP", Enums::ItemCategory::STEAL); };
    return sink;
}

const Model::Rules::SourceFn& LeaderboardSource() {
    static const Model::Rules::SourceFn source = [] {
        return Source(Enums::ItemSource::LEADERBOARD, Enums::ItemSourceType::REWARD);
    };
    return source;
}

const Model::Rules::SinkFn& AllianceSink() {
    static const Model::Rules::SinkFn sink = [] {
        return Sink("CREATE", Enums::ItemCategory::ALLIANCE);
    };
    return sink;
}

ferrox::Ref<PvPResponseHandler> NoPvpResponse() {
    // The handler captures nothing and ignores its response, so unrelated calls can share one
    // instance.
    static const ferrox::Ref<PvPResponseHandler> none =
        PvPResponseHandler::Static([](ferrox::Ref<Model::Orders::PvPResponse>) {});
    return none;
}

void RaiseMatchmakingStarted(Services::Analytics::GameEvents* events) {
    if (events)
        Services::Analytics::Raise(events->OnPvpMatchmakingStarted);
}

void RaiseMatchmakingFailed(Services::Analytics::GameEvents* events, const char* reason) {
    // Both checks come before the reason becomes a runtime string, so without subscribers nothing
    // is allocated.
    if (events && events->OnPvpMatchmakingFailed)
        events->OnPvpMatchmakingFailed->Invoke(ferrox::NewString(reason));
}

} // namespace Vorn::Tarnwick::Game::Play::Actions
