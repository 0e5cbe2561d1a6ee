/*
 * Builds a fake alliance backend for screen tests, so a test can drive the screens with no server
 * and decide itself when data arrives and how orders are answered. SetUp parses the sample tables,
 * fixes the clock and registers one player digest in the container under two interfaces. Requests
 * hand back an operation and wait; a Sync call marks the data valid and raises the stored
 * handlers. Orders are kept as text with their callbacks in a list until the test replies to them
 * or fails them. TearDown empties those lists before it releases the objects.
 */
#include "AllianceTestWorld.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "SampleReference.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"

#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
namespace Ops = ::Vorn::ClientKit::Operations;

// Removes the first handler that Equals h, so a delegate that is another object but compares equal
// still matches. A handler added twice needs two removals, and one that was never added changes
// nothing.
void Drop(std::vector<ferrox::Ref<System::Action<>>>& list,
          const ferrox::Ref<System::Action<>>& h) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->Equals(h.Get())) {
            // The erase invalidates the iterator, so the loop must end here.
            list.erase(it);
            return;
        }
}

// Takes the list by value on purpose: a handler may subscribe or unsubscribe while it runs, which
// alters the digest's own vector but not the copy being walked. A handler removed during a raise
// is therefore still invoked in that round, and one added waits for the next.
void RaiseAll(std::vector<ferrox::Ref<System::Action<>>> list) {
    for (auto& h : list)
        h->Invoke();
}

// Turns a null string into the text "<null>", so a recorded order argument can tell null from an
// empty string.
std::string U(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string("<null>");
}
} // namespace

// Time stands still here until a test assigns now or calls SetUtcTime. The freeze calls change
// nothing, since there is no running clock to stop.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        // The callback is dropped without being invoked, so code under test must not wait for it;
        // the time is already reported as valid.
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

FERROX_DESCRIBE(KeptOperation) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperation>());
}

// Records the events dispatched to "UINavigation".
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    // Borrowed pointer to the fixture's vector, set in SetUp. While it is null, events are
    // accepted but not recorded.
    std::vector<ObjectRef>* events = nullptr;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        if (events)
            events->push_back(evt);
        // The result is true whether or not the event was recorded, so the sender cannot tell the
        // difference.
        return true;
    }
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

FERROX_DESCRIBE(TestDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
}
// Both interfaces are described because SetUp hands this one object out under each of them.
FERROX_DESCRIBE(TestPlayerDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<::Vorn::Tarnwick::Game::Operators::IAllianceOrders>());
}

void TestDigest::add_OnSummarySynced(ferrox::Ref<System::Action<>> h) {
    summaryHandlers.push_back(std::move(h));
}
void TestDigest::remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) {
    Drop(summaryHandlers, h);
}
// Counts the call so a test can check how often a screen asked. The returned operation is not
// stored, so SyncSummary raises the handlers without touching its status.
ferrox::Ref<System::Object> TestDigest::RequestSummary() {
    ++summaryRequests;
    return ferrox::New<KeptOperation>();
}
// True only when the rules, their state and a non-empty name are all present. Missing rules or a
// missing state therefore reads as having no alliance rather than failing.
bool TestDigest::HasAlliance() {
    return rules && rules->GetState() && rules->GetName() && rules->GetName()->GetLength() > 0;
}
void TestDigest::SyncSummary() {
    // Set before the handlers run, because a handler may read the flag at once.
    validSummary = true;
    RaiseAll(summaryHandlers);
}

// The argument is ignored: any value gives the same count and a fresh operation.
ferrox::Ref<System::Object> TestDigest::RequestRoster(std::int32_t) {
    ++rosterRequests;
    return ferrox::New<KeptOperation>();
}
void TestDigest::add_OnRosterSynced(ferrox::Ref<System::Action<>> h) {
    rosterHandlers.push_back(std::move(h));
}
void TestDigest::remove_OnRosterSynced(ferrox::Ref<System::Action<>> h) {
    Drop(rosterHandlers, h);
}
void TestDigest::SyncRoster() {
    validRoster = true;
    // The count is taken from the rules at the moment of the sync, so allies added afterwards do
    // not show in rosterCount until the next call. With no rules or no roster it becomes 0, and
    // the handlers are still raised.
    auto roster = rules ? rules->GetRoster() : nullptr;
    rosterCount = roster ? roster->Count() : 0;
    RaiseAll(rosterHandlers);
}

ferrox::Ref<System::Object> TestPlayerDigest::RequestApplications() {
    ++applicationRequests;
    return ferrox::New<KeptOperation>();
}
void TestPlayerDigest::add_OnApplicationsChanged(ferrox::Ref<System::Action<>> h) {
    applicationHandlers.push_back(std::move(h));
}
void TestPlayerDigest::remove_OnApplicationsChanged(ferrox::Ref<System::Action<>> h) {
    Drop(applicationHandlers, h);
}
// Changes no application itself. Add the entries to the alliance state first, then call this so
// that handlers find them.
void TestPlayerDigest::SyncApplications() {
    validApplications = true;
    RaiseAll(applicationHandlers);
}
void TestPlayerDigest::AllianceKick(ferrox::StringRef playerId, ferrox::Ref<Answer> answer) {
    Keep("kick", {U(playerId.Get())}, std::move(answer));
}
// The rank is recorded as the enum's number and the direction as a word: player "p1", a rank of
// value 2 and promote false give the arguments "p1", "2", "down".
void TestPlayerDigest::AllianceChangeRank(ferrox::StringRef playerId, AllyRank rank, bool promote,
                                          ferrox::Ref<Answer> answer) {
    Keep("rank",
         {U(playerId.Get()), std::to_string(static_cast<int>(rank)), promote ? "up" : "down"},
         std::move(answer));
}
void TestPlayerDigest::AllianceAcceptApplication(ferrox::StringRef group,
                                                 ApplicationRef application,
                                                 ferrox::Ref<Answer> answer) {
    Keep("acceptApplication", {U(group.Get()), application ? U(application->id.Get()) : "<none>"},
         std::move(answer));
}
void TestPlayerDigest::AllianceRejectApplication(ferrox::StringRef group,
                                                 ApplicationRef application,
                                                 ferrox::Ref<Answer> answer) {
    Keep("rejectApplication", {U(group.Get()), application ? U(application->id.Get()) : "<none>"},
         std::move(answer));
}

// Unlike the other requests, this one keeps its operation so that SyncInvites can finish it. A
// second request replaces the first, whose status is then no longer updated from here.
ferrox::Ref<System::Object> TestPlayerDigest::RequestInvites() {
    invitesOperation = ferrox::New<KeptOperation>();
    return invitesOperation;
}
void TestPlayerDigest::add_OnInvitesChanged(ferrox::Ref<System::Action<>> h) {
    inviteHandlers.push_back(std::move(h));
}
void TestPlayerDigest::remove_OnInvitesChanged(ferrox::Ref<System::Action<>> h) {
    Drop(inviteHandlers, h);
}
void TestPlayerDigest::add_OnAllianceChanged(ferrox::Ref<System::Action<>> h) {
    allianceHandlers.push_back(std::move(h));
}
void TestPlayerDigest::remove_OnAllianceChanged(ferrox::Ref<System::Action<>> h) {
    Drop(allianceHandlers, h);
}
void TestPlayerDigest::SyncInvites() {
    validInvites = true;
    // There may be no operation if a test syncs before any screen has asked. When there is one, it
    // is finalized before the handlers run, so they see a finished request.
    if (invitesOperation)
        invitesOperation->status = Ops::OperationStatus::Finalized;
    RaiseAll(inviteHandlers);
}

// Single entry point for every order. It appends the name, the text arguments and the answer
// callback to sent, where the position is the index that ReplyTo and FailTo take. Offline, the
// exception leaves before the append, so a refused order is not recorded.
void TestPlayerDigest::Keep(
    std::string name, std::vector<std::string> args,
    ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationAnswer> answer) {
    if (offline)
        ferrox::corlib::ThrowInvalidOperation(
            "You should not execute Alliance orders in offline simulation mode");
    // Values are given by position, so this must follow the field order of SentOrder. Callers that
    // need plainAnswer or fail set them on the new last entry afterwards.
    sent.push_back({std::move(name), std::move(args), std::move(answer), nullptr});
}
// This callback has another type than the usual answer, so the order is kept with a null answer
// and the callback is attached to the new entry. Only Reply invokes plainAnswer; ReplyTo looks at
// answer alone.
void TestPlayerDigest::AllianceRejectInvite(
    ferrox::StringRef allianceId,
    ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationResultCallback> answer) {
    Keep("reject", {U(allianceId.Get())}, nullptr);
    sent.back().plainAnswer = std::move(answer);
}
void TestPlayerDigest::AllianceJoin(ferrox::StringRef id, ferrox::Ref<Answer> answer) {
    Keep("join", {U(id.Get())}, std::move(answer));
}
void TestPlayerDigest::AllianceSendApplication(ferrox::StringRef id, ferrox::Ref<Answer> answer) {
    Keep("apply", {U(id.Get())}, std::move(answer));
}
// Records the invite's groupName, not its id: after Invite("A1") the argument is "A1", not
// "invite-A1".
void TestPlayerDigest::AllianceAcceptInvite(InviteRef invite, ferrox::Ref<Answer> answer) {
    Keep("accept", {invite ? U(invite->groupName.Get()) : "<none>"}, std::move(answer));
}
void TestPlayerDigest::AllianceLeave(ferrox::StringRef id, ferrox::Ref<Answer> answer) {
    Keep("leave", {U(id.Get())}, std::move(answer));
}
void TestPlayerDigest::AllianceDisband(ferrox::StringRef id, ferrox::Ref<Answer> answer) {
    Keep("disband", {U(id.Get())}, std::move(answer));
}
void TestPlayerDigest::ChangeAllianceNameOrder(ferrox::StringRef name, ferrox::Ref<Answer> answer) {
    Keep("rename", {U(name.Get())}, std::move(answer));
}
void TestPlayerDigest::AllianceDonate(std::int32_t amount, ferrox::Ref<Answer> answer) {
    Keep("donate", {std::to_string(amount)}, std::move(answer));
}
void TestPlayerDigest::ChangeAllianceSummaryOrder(ferrox::StringRef banner,
                                                  ferrox::StringRef description,
                                                  ferrox::Ref<Answer> answer) {
    Keep("summary", {U(banner.Get()), U(description.Get())}, std::move(answer));
}
// All four settings are recorded as decimal text in parameter order, with both enums as their
// numbers.
void TestPlayerDigest::AllianceChangeRecruitmentPolicy(RecruitmentStatus status,
                                                       RecruitmentPolicy policy, std::int32_t level,
                                                       std::int32_t battleRank,
                                                       ferrox::Ref<Answer> answer) {
    Keep("recruitment",
         {std::to_string(static_cast<int>(status)), std::to_string(static_cast<int>(policy)),
          std::to_string(level), std::to_string(battleRank)},
         std::move(answer));
}
void TestPlayerDigest::remove_OnPlayerKickedFromAlliance(ferrox::Ref<System::Action<>> h) {
    Drop(kickHandlers, h);
}
// Pattern shared by the OrFail methods: the plain order appends its entry, then the failure
// callback goes onto sent.back(). Nothing may append in between, or the callback would land on
// another order. If the order throws offline, the second step is not reached.
void TestPlayerDigest::AllianceKickOrFail(ferrox::StringRef playerId, ferrox::Ref<Answer> answer,
                                          ferrox::Ref<OrderFailed> onFail) {
    AllianceKick(std::move(playerId), std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::AllianceChangeRankOrFail(ferrox::StringRef playerId, AllyRank rank,
                                                bool promote, ferrox::Ref<Answer> answer,
                                                ferrox::Ref<OrderFailed> onFail) {
    AllianceChangeRank(std::move(playerId), rank, promote, std::move(answer));
    sent.back().fail = std::move(onFail);
}
// The recorded name is that of the plain order, "acceptApplication", so a test matches both
// variants by the same text.
void TestPlayerDigest::AllianceAcceptApplicationOrFail(ferrox::StringRef group,
                                                       ApplicationRef application,
                                                       ferrox::Ref<Answer> answer,
                                                       ferrox::Ref<OrderFailed> onFail) {
    AllianceAcceptApplication(std::move(group), std::move(application), std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::AllianceRejectApplicationOrFail(ferrox::StringRef group,
                                                       ApplicationRef application,
                                                       ferrox::Ref<Answer> answer,
                                                       ferrox::Ref<OrderFailed> onFail) {
    AllianceRejectApplication(std::move(group), std::move(application), std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::AllianceDonateOrFail(std::int32_t amount, ferrox::Ref<Answer> answer,
                                            ferrox::Ref<OrderFailed> onFail) {
    AllianceDonate(amount, std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::ChangeAllianceNameOrderOrFail(ferrox::StringRef name,
                                                     ferrox::Ref<Answer> answer,
                                                     ferrox::Ref<OrderFailed> onFail) {
    ChangeAllianceNameOrder(std::move(name), std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::ChangeAllianceSummaryOrderOrFail(ferrox::StringRef banner,
                                                        ferrox::StringRef description,
                                                        ferrox::Ref<Answer> answer,
                                                        ferrox::Ref<OrderFailed> onFail) {
    ChangeAllianceSummaryOrder(std::move(banner), std::move(description), std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::AllianceChangeRecruitmentPolicyOrFail(
    RecruitmentStatus status, RecruitmentPolicy policy, std::int32_t level, std::int32_t battleRank,
    ferrox::Ref<Answer> answer, ferrox::Ref<OrderFailed> onFail) {
    AllianceChangeRecruitmentPolicy(status, policy, level, battleRank, std::move(answer));
    sent.back().fail = std::move(onFail);
}
void TestPlayerDigest::FailTo(std::size_t index) {
    // Works on a copy because the callback may send another order, and growing the vector would
    // invalidate a reference into it. An index past the end makes at() throw. The entry stays in
    // sent, so later indexes do not shift.
    SentOrder order = sent.at(index);
    if (order.fail)
        order.fail->Invoke();
}
// Answers one chosen order, which lets a test reply out of sequence. The entry is not removed, so
// calling this twice with the same index invokes the callback twice.
void TestPlayerDigest::ReplyTo(std::size_t index, ValidationResult result) {
    auto response = ferrox::New<ValidatedResponse>();
    response->validationResult = result;
    // Derived from the result so that the two fields cannot disagree: Passed gives true, every
    // other value false.
    response->validationPassed = result == ValidationResult::Passed;
    SentOrder order = sent.at(index);
    if (order.answer)
        order.answer->Invoke(response);
}
// Answers the newest order and needs at least one in sent, because back() on an empty vector is
// undefined. It serves both callback kinds, passing the same response to whichever is set.
void TestPlayerDigest::Reply(ValidationResult result) {
    auto response = ferrox::New<ValidatedResponse>();
    response->validationResult = result;
    response->validationPassed = result == ValidationResult::Passed;
    SentOrder order = sent.back();
    if (order.answer)
        order.answer->Invoke(response);
    if (order.plainAnswer)
        order.plainAnswer->Invoke(response);
}

void AllianceWorld::SetUp() {
    EngineApiTest::SetUp();
    blocks = 0;
    messages.clear();
    confirmations.clear();
    navigations.clear();
    dispatched.clear();
    std::string xml = sample_content::ReferenceXmlText();
    // The editors' tests were written for a configuration without banners (their own tests give
    // the banners they page through): the sample's banner table is taken out.
    const std::size_t banners = xml.find("<allianceBanners>");
    const std::size_t bannersEnd = xml.find("</allianceBanners>\n");
    // Erases from the opening tag through the closing tag and its newline. With the tags at 100
    // and 400 and a 19-character closing text, 400 + 19 - 100 = 319 characters go. If either text
    // is not found, the XML stays whole.
    if (banners != std::string::npos && bannersEnd != std::string::npos)
        xml.erase(banners, bannersEnd + std::string("</allianceBanners>\n").size() - banners);
    auto parsed = ferrox::New<ClientKit::Reference::Reference>();
    parsed->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    // Keeps the tables referenced after SetUp returns; NewAlliance casts this member back to build
    // further rules from the same data.
    reference = parsed;
    auto fixed = ferrox::New<FixedClock>();
    fixed->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    clock = fixed;
    auto game = parsed->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    // The rules receive the same clock object that the clock member keeps, so a test that moves
    // now moves the time for both.
    rules =
        Tarnwick::Game::Model::Rules::PlayRules::New(nullptr, parsed.Get(), fixed.Get(), nullptr);
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState();

    playerDigest = ferrox::New<TestPlayerDigest>();
    playerDigest->rules = AllianceRules::New(nullptr, parsed.Get());
    playerDigest->rules->ApplyDefaultAllianceState();
    otherDigest = ferrox::New<TestDigest>();

    container = DI::Container::New();
    // TearDown resets this pointer, so it does not outlive the fixture it refers to.
    s_world = this;
    using PlayerFactory = DI::Factory<Services::IPlayerAllianceDigest>;
    // The factory returns the bound digest instead of creating one. A screen resolved from the
    // container thus talks to the object the test holds, and its orders land in
    // playerDigest->sent.
    container->Register<Services::IPlayerAllianceDigest>(PlayerFactory::Bind(
        playerDigest,
        [](TestPlayerDigest* d, ferrox::Ref<DI::Container>) -> ObjectRef { return ObjectRef(d); }));
    using OrdersFactory = DI::Factory<::Vorn::Tarnwick::Game::Operators::IAllianceOrders>;
    container->Register<::Vorn::Tarnwick::Game::Operators::IAllianceOrders>(OrdersFactory::Bind(
        playerDigest,
        [](TestPlayerDigest* d, ferrox::Ref<DI::Container>) -> ObjectRef { return ObjectRef(d); }));
    auto navigation = ferrox::New<RecordingNavigation>();
    // The recorder writes straight into the fixture's vector, so dispatched must still exist
    // whenever an event arrives.
    navigation->events = &dispatched;
    using StateFactory = DI::Factory<UIIoC::Common::Fsm::IState>;
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(Common::kUINavigation),
        StateFactory::Bind(navigation,
                           [](RecordingNavigation* n, ferrox::Ref<DI::Container>) -> ObjectRef {
                               return ObjectRef(n);
                           }));
}

void AllianceWorld::TearDown() {
    // The kept callbacks hold the screens, which hold the digests: drop them so nothing is kept
    // in a ring once the test ends.
    if (playerDigest) {
        playerDigest->sent.clear();
        playerDigest->inviteHandlers.clear();
        playerDigest->allianceHandlers.clear();
        playerDigest->summaryHandlers.clear();
        playerDigest->kickHandlers.clear();
        playerDigest->rosterHandlers.clear();
        playerDigest->applicationHandlers.clear();
    }
    // Checked for null because setup may have ended before the digests were created.
    if (otherDigest) {
        otherDigest->summaryHandlers.clear();
        otherDigest->rosterHandlers.clear();
    }
    // The references are let go before the base teardown, so these objects are released while the
    // base fixture is still set up.
    s_world = nullptr;
    container = nullptr;
    playerDigest = nullptr;
    otherDigest = nullptr;
    rules = nullptr;
    reference = nullptr;
    clock = nullptr;
    EngineApiTest::TearDown();
}

// Builds an independent alliance on the shared tables. The id serves as both name and display
// name, and the same text then identifies the alliance in recorded orders.
ferrox::Ref<AllianceRules> AllianceWorld::NewAlliance(const std::string& id,
                                                      Terms::RecruitmentStatus status,
                                                      Terms::RecruitmentPolicy policy,
                                                      std::int32_t level, std::int32_t battleRank,
                                                      std::int32_t members) {
    auto* parsed = dynamic_cast<ClientKit::Reference::IReference*>(reference.Get());
    auto alliance = AllianceRules::New(nullptr, parsed);
    alliance->ApplyDefaultAllianceState();
    // Used without a null check, which is why the default state is applied first.
    auto state = alliance->GetState();
    state->name = S(id.c_str());
    state->displayName = S(id.c_str());
    state->recruitmentStatus = status;
    state->recruitmentPolicy = policy;
    state->playerLevelRequired = level;
    state->playerBattleRankRequired = battleRank;
    // Plain number, not derived from the roster: AddAlly leaves it alone, so a test that needs the
    // two to agree must pass the matching count.
    state->membersCount = members;
    // A summary without the bastion, as a listed alliance's digest holds it.
    state->bastion = nullptr;
    return alliance;
}

// Replaces the digest's rules with a new alliance, so invites added earlier through Invite stay
// behind on the old rules. Call this first, then Invite. The player's own entry is set on the
// digest but not added to the roster.
void AllianceWorld::JoinPlayer(Terms::AllyRank rank) {
    playerDigest->rules = NewAlliance("Home_Team", Terms::RecruitmentStatus::Closed,
                                      Terms::RecruitmentPolicy::Applications);
    playerDigest->hasAlliance = true;
    playerDigest->player = ferrox::New<AllyState>();
    playerDigest->player->playerId = S("me");
    playerDigest->player->nickname = S("Me");
    playerDigest->player->rank = rank;
}

ferrox::Ref<AllyState> AllianceWorld::AddAlly(const ferrox::Ref<AllianceRules>& alliance,
                                              const std::string& id, Terms::AllyRank rank) {
    auto state = alliance->GetState();
    // The roster is created on the first ally only, so later calls extend the same list.
    if (!state->roster)
        state->roster = ::Vorn::Tarnwick::Game::Model::Alliances::State::RosterList::Element::New();
    auto ally = ferrox::New<AllyState>();
    // The id drives both texts: "a7" gives player id "a7" and nickname "Nick_a7". Levels are
    // fixed, so a test that needs others changes them on the returned ally.
    ally->playerId = S(id.c_str());
    ally->nickname = S(("Nick_" + id).c_str());
    ally->rank = rank;
    ally->playerLevel = 7;
    ally->battleRank = 1;
    ally->teamLeaderTrainingLevel = 3;
    state->roster->Add(ally);
    return ally;
}

ferrox::Ref<ApplicationState>
AllianceWorld::AddApplication(const ferrox::Ref<AllianceRules>& alliance, const std::string& id,
                              std::int32_t minutesAgo) {
    auto state = alliance->GetState();
    if (!state->allianceApplications)
        state->allianceApplications =
            ::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationList::Element::New();
    auto application = ferrox::New<ApplicationState>();
    // The application id is prefixed, so it differs from the player id: for "a7" the recorded
    // order argument is "application-a7".
    application->id = S(("application-" + id).c_str());
    application->groupName = alliance->GetName();
    application->playerId = S(id.c_str());
    application->nickname = S(("Nick_" + id).c_str());
    application->playerLevel = 12;
    application->battleRank = 1;
    application->teamLeaderTrainingLevel = 2;
    // Unchecked cast that relies on SetUp having stored a FixedClock. The time is read at this
    // call, so moving the clock earlier in a test also shifts the new application.
    auto* fixed = static_cast<FixedClock*>(clock.Get());
    // A tick is 100 nanoseconds, or 10,000,000 per second. Five minutes is 5 * 60 * 10,000,000 =
    // 3,000,000,000 ticks, beyond a 32-bit int, hence the widening before the multiplication. With
    // the clock at 12:00 the result is 11:55.
    application->createDate = System::DateTime::FromTicks(
        fixed->now.Ticks() - static_cast<std::int64_t>(minutesAgo) * 60 * 10000000LL,
        System::DateTimeKind::Utc);
    state->allianceApplications->Add(application);
    return application;
}

// Adds the invite and marks the invites valid without raising any handler. A screen that is
// already open hears of it only once SyncInvites is called.
void AllianceWorld::Invite(const std::string& id) {
    auto invite = ferrox::New<InviteState>();
    invite->groupName = S(id.c_str());
    invite->id = S(("invite-" + id).c_str());
    playerDigest->rules->AddInvite(invite);
    playerDigest->validInvites = true;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {
// FixedClock and RecordingNavigation are defined only in this source, so their registration has to
// live here too. A further test class declared with FERROX_CLASS needs its own line.
void RegisterAllianceTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "AllianceNewTests");
    ferrox::RegisterClass<KeptOperation>(image, "AllianceNewTests");
    ferrox::RegisterClass<RecordingNavigation>(image, "AllianceNewTests");
    ferrox::RegisterClass<TestDigest>(image, "AllianceNewTests");
    ferrox::RegisterClass<TestPlayerDigest>(image, "AllianceNewTests");
}
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
