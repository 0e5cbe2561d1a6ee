// Doubles for the war digest's tests: an alliance digest whose answers and events the test drives,
// the bastion and warfare orders recording each request with its answer callback, operations whose
// status the test sets, a timer the test steps, a stepped engine clock, and a recording dispatcher;
// and a fixture over the warfare test world (alliances "abc" and "xyz").
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "WarfareTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators::Tests {

using ClientKit::Operations::OperationStatus;
namespace W = Model::Warfare;
namespace OW = Model::Orders::Warfare;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;

// An operation that does no work and raises no status event. Its status changes through Execute,
// Terminate, FinishTermination or a direct write by the test, so code under test sees a change
// only by asking Status.
class TestOp final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(TestOp, System::Object)
public:
    TestOp() = default;
    OperationStatus status = OperationStatus::Executing;
    // Counts every Terminate call, also one on an operation that is held or already finalized.
    int terminations = 0;
    // When true, Terminate leaves the status alone and parks the callback until FinishTermination,
    // which lets a test look at the time in between.
    bool holdTermination = false;
    // Holds one callback: a second held Terminate replaces the first.
    ferrox::Ref<ClientKit::Operations::TerminatedHandler> heldTermination;
    std::string name;
    // Ends a held termination.
    void FinishTermination() {
        // The status is set before the callback runs, so the callback already sees Finalized.
        status = OperationStatus::Finalized;
        // The slot is emptied before the call, so a callback that comes back here does not run a
        // second time.
        if (auto done = std::exchange(heldTermination, {}))
            done->Invoke(ferrox::Ref<System::Object>(this));
    }
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {
    }
    void Execute() override { status = OperationStatus::Executing; }
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override {
        ++terminations;
        if (holdTermination) {
            heldTermination = onTerminated;
            return;
        }
        // Without a hold the operation ends at once and the callback runs before Terminate
        // returns. A null callback is accepted.
        status = OperationStatus::Finalized;
        if (onTerminated)
            onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    }
    void Assign(ferrox::Ref<System::Object>) override {}
    OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S(name.c_str()); }
    ferrox::StringRef Code() override { return S(name.c_str()); }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
    static ferrox::Ref<TestOp> Make(const std::string& opName);
};

// A minimal event for the fakes: one combined delegate, which is null as long as nobody is
// subscribed. Raise without subscribers does nothing.
template <class D> struct Event {
    ferrox::Ref<D> handlers;
    void Add(ferrox::Ref<D> h) { handlers = ferrox::corlib::Combine(handlers, h); }
    void Remove(ferrox::Ref<D> h) { handlers = ferrox::corlib::Remove(handlers, h); }
    template <class... A> void Raise(A... args) {
        if (handlers)
            handlers->Invoke(args...);
    }
};

// An alliance digest under the control of the test: requests are recorded and answered with
// operations that do not finish by themselves, and the events are raised by hand through the Event
// members.
class FakeDigest final : public System::Object, public Services::IWarPlayerAllianceDigest {
    FERROX_CLASS(FakeDigest, System::Object)
public:
    FakeDigest() = default;
    // Also decides whether there is an alliance: with an empty name HasAlliance is false and
    // GetName returns null.
    std::string name;
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> rules;
    // The two validity flags are plain switches; a request does not change them, so the test sets
    // them to play a finished or outdated sync.
    bool validSummary = true;
    bool validBastion = true;
    std::vector<ferrox::Ref<TestOp>> summaryRequests;
    std::vector<ferrox::Ref<TestOp>> bastionRequests;
    // Entry i is the roster flag of bastionRequests[i], as RequestBastion adds to both lists
    // together.
    std::vector<bool> rosterFlags;
    Event<Services::DigestChanged> summarySynced, rosterSynced, bastionChanged, allianceChanged,
        warStateSyncRequired;
    Event<Services::NextWarCheckTimeChanged> nextCheck;
    Event<Services::BastionDynamicsPushReceived> push;
    Event<Services::StructureUpgradeStatusChanged> structure;
    Event<Services::SeasonChanged> season;
    Event<Services::AllyRankChanged> rankChanged;

    bool HasAlliance() override { return !name.empty(); }
    bool HasValidSummary() override { return validSummary; }
    bool HasValidBastion() override { return validBastion; }
    ferrox::StringRef GetName() override { return name.empty() ? nullptr : S(name.c_str()); }
    ferrox::Ref<Services::WarAllianceRules> GetRules() override { return rules; }
    // Each call makes a new operation, so the list size is the number of requests. The digest gets
    // the same object that the test finds in the list and can change its status there.
    ferrox::Ref<System::Object> RequestSummary() override {
        summaryRequests.push_back(TestOp::Make("summary " + name));
        return summaryRequests.back();
    }
    ferrox::Ref<System::Object> RequestBastion(bool canRequestRoster) override {
        rosterFlags.push_back(canRequestRoster);
        bastionRequests.push_back(TestOp::Make("bastion " + name));
        return bastionRequests.back();
    }
// Writes the add and remove pair of one event. For example, OnSeasonChanged with member season
// becomes add_OnSeasonChanged and remove_OnSeasonChanged, and the test raises it with
// season.Raise.
#define VORN_FAKE_EVENT(Name, member, Type)                                                        \
    void add_##Name(ferrox::Ref<Services::Type> h) override {                                      \
        member.Add(h);                                                                             \
    }                                                                                              \
    void remove_##Name(ferrox::Ref<Services::Type> h) override {                                   \
        member.Remove(h);                                                                          \
    }
    VORN_FAKE_EVENT(OnSummarySynced, summarySynced, DigestChanged)
    VORN_FAKE_EVENT(OnRosterSynced, rosterSynced, DigestChanged)
    VORN_FAKE_EVENT(OnBastionChanged, bastionChanged, DigestChanged)
    VORN_FAKE_EVENT(OnAllianceChanged, allianceChanged, DigestChanged)
    VORN_FAKE_EVENT(OnWarStateSyncRequired, warStateSyncRequired, DigestChanged)
    VORN_FAKE_EVENT(OnNextWarCheckTimeChanged, nextCheck, NextWarCheckTimeChanged)
    VORN_FAKE_EVENT(OnAllianceBastionDynamicsPushReceived, push, BastionDynamicsPushReceived)
    VORN_FAKE_EVENT(OnStructureUpgradeStatusChanged, structure, StructureUpgradeStatusChanged)
    VORN_FAKE_EVENT(OnSeasonChanged, season, SeasonChanged)
    VORN_FAKE_EVENT(OnPlayerRankWasChanged, rankChanged, AllyRankChanged)
#undef VORN_FAKE_EVENT
};

// One order as the digest sent it, with both callbacks, so that a test can accept it, refuse it or
// let it fail whenever it wants.
struct SentPacket {
    ferrox::Ref<OW::PacketHitSoldierOrder> order;
    ferrox::Ref<WarfareAnswer> onResponse;
    ferrox::Ref<WarfareFailed> onFail;
};

// Records requests and never answers them itself. A test plays the server by invoking the stored
// callbacks, which also means that it decides on the order of the answers.
class FakeOrders final : public System::Object,
                         public IBastionOrders,
                         public IAllianceWarfareOrders {
    FERROX_CLASS(FakeOrders, System::Object)
public:
    FakeOrders() = default;
    // Filled together with syncOps: the same index gives the callback and the operation of one
    // request.
    std::vector<ferrox::Ref<ValidationAnswer>> syncAnswers;
    std::vector<ferrox::Ref<TestOp>> syncOps;
    // The alliance ids match slotAnswers by index. The operation returned for a slot request is
    // not stored here.
    std::vector<std::string> slotAlliances;
    std::vector<ferrox::Ref<ValidationAnswer>> slotAnswers;
    std::vector<SentPacket> packets;
    ferrox::Ref<System::Object> SyncWarState(ferrox::Ref<ValidationAnswer> answer) override {
        syncAnswers.push_back(answer);
        syncOps.push_back(TestOp::Make("sync"));
        return syncOps.back();
    }
    ferrox::Ref<System::Object> GetBastionSlots(ferrox::StringRef allianceId,
                                                ferrox::Ref<ValidationAnswer> answer) override {
        slotAlliances.push_back(U(allianceId));
        slotAnswers.push_back(answer);
        return TestOp::Make("slots");
    }
    ferrox::Ref<System::Object> ExecuteWarfareOrder(ferrox::Ref<OW::WarfareOrder> order,
                                                    ferrox::Ref<WarfareAnswer> onResponse,
                                                    ferrox::Ref<WarfareFailed> onFail) override {
        auto* packet = dynamic_cast<OW::PacketHitSoldierOrder*>(order.Get());
        // EXPECT is used since the ASSERT macros of gtest need a function returning void. With
        // another order type the test fails but the entry is still added, with a null order.
        EXPECT_NE(packet, nullptr);
        packets.push_back({ferrox::Ref<OW::PacketHitSoldierOrder>(packet), onResponse, onFail});
        return TestOp::Make("packet");
    }
};

// Forwards only OnUpdate, and only when the test calls Frame; the other timer events accept
// handlers and drop them.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
public:
    SteppedTimer() = default;
    ferrox::Ref<ClientKit::Common::UpdateHandler> onUpdate;
    void Frame() {
        // The local reference keeps the delegate alive if a handler unsubscribes during the frame.
        if (auto handlers = onUpdate)
            handlers->Invoke();
    }
    // Turns false again once the last handler is removed, so a test can see whether the digest
    // still listens to the timer.
    bool Subscribed() const { return static_cast<bool>(onUpdate); }
    void add_OnUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler> v) override {
        onUpdate = ferrox::corlib::Combine(onUpdate, v);
    }
    void remove_OnUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler> v) override {
        onUpdate = ferrox::corlib::Remove(onUpdate, v);
    }
#define VORN_UNUSED_EVENT(Name, Type)                                                              \
    void add_##Name(ferrox::Ref<ClientKit::Common::Type>) override {}                              \
    void remove_##Name(ferrox::Ref<ClientKit::Common::Type>) override {}
    VORN_UNUSED_EVENT(OnEarlyTick, TickHandler)
    VORN_UNUSED_EVENT(OnTick, TickHandler)
    VORN_UNUSED_EVENT(OnLateTick, TickHandler)
    VORN_UNUSED_EVENT(OnEarlyUpdate, UpdateHandler)
    VORN_UNUSED_EVENT(OnLateUpdate, UpdateHandler)
    VORN_UNUSED_EVENT(OnPause, PauseHandler)
#undef VORN_UNUSED_EVENT
};

// Engine time that stands still until the test changes now. Both time methods return that one
// value, and the frame count stays 0.
class SteppedClock final : public UI::GameActions::EngineTime {
public:
    // With the start at 100 a first hit is due at 100 plus PACKET_HIT_WAIT_DURATION. Setting now
    // to exactly that sum is enough, because SendDuePackets compares with <=.
    float now = 100.0f;
    float Time() override { return now; }
    float RealtimeSinceStartup() override { return now; }
    std::int32_t FrameCount() override { return 0; }
};

// The recording dispatcher (its source cannot include the operation set's header).
ferrox::Ref<System::Object> MakeRecordingQueue();
// Takes the plain object because the recording class is not declared in this header.
std::vector<ferrox::Ref<System::Object>> QueuedOperations(System::Object* queue);

// What the digest raised, in order.
class Recorder final : public System::Object {
    FERROX_CLASS(Recorder, System::Object)
public:
    Recorder() = default;
    // One line of text for each event, which lets a test compare the whole sequence at once.
    std::vector<std::string> events;
    std::vector<ferrox::Ref<Model::State::Notifications::Notification>> notifications;
    std::vector<ferrox::Ref<OW::PacketHitSoldierOrderResponse>> packetAnswers;
};

struct DigestWorld {
    W::Tests::WarWorld war;
    ferrox::Ref<FakeDigest> player;
    // The fake that the digest factory hands out for whichever opponent is requested; its name
    // then is the requested alliance id.
    ferrox::Ref<FakeDigest> opponent;
    ferrox::Ref<FakeOrders> orders;
    ferrox::Ref<SteppedTimer> timer;
    ferrox::Ref<System::Object> dispatcher;
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents;
    ferrox::Ref<Recorder> recorder;
    ferrox::Ref<WarfareDigest> digest;
    std::vector<std::string> requestedOpponents;
    // Must stay declared before installedClock: members are built in this order and destroyed in
    // reverse, so the clock exists for as long as it is installed.
    SteppedClock clock;
    ScopedServiceInstall<UI::GameActions::EngineTime> installedClock;

    explicit DigestWorld(bool offline = false, const std::string& gameAttributes = "");
    Model::Warfare::Rules::WarfareRules& Rules();
    // Subscribes the recorder to every event of the digest and of the game events.
    void Record();
    // A reference to the live list, so events raised later appear in it too.
    const std::vector<std::string>& Events() const { return recorder->events; }
    // Answers the last war-state request.
    void AnswerWarState(ferrox::Ref<OW::SyncWarfareOrderResponse> answer);
    // Launches the war of "abc" against "xyz" on the alliance rules and answers a war state with
    // a new war; fills both bastions' counters in the digest's war rules.
    void StartWar();
};

ferrox::Ref<OW::SyncWarfareOrderResponse> PassedSync();

} // namespace Vorn::Tarnwick::Game::Operators::Tests
