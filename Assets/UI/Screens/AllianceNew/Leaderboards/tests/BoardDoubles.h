// The alliance leaderboard's doubles for its tests and pictures: a request's operation the test
// finishes, an alliance's digest whose summary arrives when the test says so, and play orders
// that keep the leaderboard requests for the test to answer.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "EngineApiTest.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "ferrox/corlib/System/Delegate.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing {

using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
namespace Ops = ::Vorn::ClientKit::Operations;

// A request's operation the test finishes (with or without an answer).
class HeldOperation final : public System::Object, public Ops::IOperation {
    FERROX_CLASS(HeldOperation, System::Object)
public:
    HeldOperation() = default;
    Ops::OperationStatus status = Ops::OperationStatus::Executing;
    ferrox::Ref<Ops::StatusChangedHandler> handlers;
    void add_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler> h) override {
        handlers = ferrox::corlib::Combine(handlers, std::move(h));
    }
    void remove_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler> h) override {
        handlers = ferrox::corlib::Remove(handlers, std::move(h));
    }
    void Execute() override {}
    void Terminate(ferrox::Ref<Ops::TerminatedHandler>) override { Finish(); }
    void Assign(ferrox::Ref<System::Object>) override {}
    Ops::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("board"); }
    ferrox::StringRef Code() override { return S("board"); }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
    void Finish() {
        status = Ops::OperationStatus::Finalized;
        if (ferrox::Ref<Ops::StatusChangedHandler> h = handlers)
            h->Invoke(status);
    }
};

// An alliance's cache over real alliance rules; its summary arrives when the test says so.
class BoardDigest final : public System::Object, public virtual Services::IAllianceDigest {
    FERROX_CLASS(BoardDigest, System::Object)
public:
    BoardDigest() = default;
    ferrox::Ref<AllianceRules> rules;
    bool validSummary = false;
    std::int32_t summaryRequests = 0;
    bool offline = false;
    ferrox::Ref<HeldOperation> summaryOperation;
    ferrox::Ref<System::Action<>> handlers;
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        handlers = ferrox::corlib::Combine(handlers, std::move(h));
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        handlers = ferrox::corlib::Remove(handlers, std::move(h));
    }
    bool HasValidSummary() override { return validSummary; }
    ferrox::Ref<System::Object> RequestSummary() override {
        ++summaryRequests;
        if (offline)
            return nullptr;
        summaryOperation = ferrox::New<HeldOperation>();
        return summaryOperation;
    }
    bool HasAlliance() override { return rules != nullptr; }
    void Sync() {
        validSummary = true;
        if (ferrox::Ref<System::Action<>> h = handlers)
            h->Invoke();
    }
};

// Keeps the leaderboard requests; offline, it sends nothing.
class BoardOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(BoardOrders, System::Object)
public:
    BoardOrders() = default;
    struct Ask {
        std::string board;
        std::int32_t min, max, page, size;
        bool ascending;
    };
    std::vector<Ask> asks;
    bool offline = false;
    ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> answer;
    ferrox::Ref<HeldOperation> operation;
    Tarnwick::Game::Play::PlayOrdersTypes::GroupEntryList answerAtOnce;
    ferrox::Ref<System::Object> GetGroupLeaderboardByScore(
        ferrox::StringRef board, std::int32_t min, std::int32_t max, std::int32_t page,
        std::int32_t size, bool ascending,
        ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> onResponse) override {
        if (offline)
            return nullptr;
        asks.push_back({Text(board), min, max, page, size, ascending});
        answer = std::move(onResponse);
        operation = ferrox::New<HeldOperation>();
        // An answer that comes back before the request returns (a cached page).
        if (answerAtOnce)
            answer->Invoke(answerAtOnce);
        return operation;
    }
};

// A rewards line of another class than the dialog's own; it is never read.
class ForeignRewardLine final : public RankingsRewards::ILeagueRewardsViewModel {
    FERROX_CLASS(ForeignRewardLine, RankingsRewards::ILeagueRewardsViewModel)
public:
    ForeignRewardLine() = default;
    template <class T> using Value = RankingsRewards::Readable<T>;
    Value<RankingsRewards::LeagueRewardViewModelType> type() override { return {}; }
    Value<std::int32_t> rank() override { return {}; }
    Value<std::int32_t> rankFrom() override { return {}; }
    Value<std::int32_t> rankTo() override { return {}; }
    Value<std::int32_t> count() override { return {}; }
    Value<ferrox::StringRef> itemName() override { return {}; }
    Value<RankingsRewards::ItemCurrency> currency() override { return {}; }
};

// Three leagues listed out of index order, and a season that ends on 10 March 2026 with a
// reward for the top ten of one league and one for every alliance of each league.
extern const char* const kBoardLeagues;

// Prefabs made as bare objects carrying the named view; each request's parent is kept.
class BoardPrefabs final : public System::Object,
                           public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(BoardPrefabs, System::Object)
public:
    BoardPrefabs() = default;
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override;
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override;
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform* parent) override;
    // "name@parent" per instance asked for ("-" for none).
    static std::vector<std::string>& Asked();
};

void RegisterBoardTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing
