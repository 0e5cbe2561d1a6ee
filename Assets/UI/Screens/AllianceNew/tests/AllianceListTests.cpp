// The alliance rows and the landing page of a player without an alliance, over the real play
// rules and alliance rules: a row's values before and after its alliance's summary, its tap,
// the suggestion request answered (none, twenty, in order), failed and left unanswered, and
// the change of the player's alliance.
#include "AllianceTestWorld.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

namespace Q = ::Vorn::Tarnwick::Game::Operators;
using DigestLinqList = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>;

// Keeps the suggestion request's callbacks; every other query is not asked by these screens.
class KeptRequests final : public System::Object, public Q::IVornOnRequests {
    FERROX_CLASS(KeptRequests, System::Object)
public:
    KeptRequests() = default;
    std::int32_t asked = -1;
    bool offline = false;
    ferrox::Ref<Q::DigestListHandler> answer;
    ferrox::Ref<Q::QueryFail> fail;
    ferrox::Ref<KeptOperation> operation;
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t count,
                                                 ferrox::Ref<Q::DigestListHandler> onResponse,
                                                 ferrox::Ref<Q::QueryFail> onFail) override {
        if (offline)
            return nullptr;
        asked = count;
        answer = std::move(onResponse);
        fail = std::move(onFail);
        operation = ferrox::New<KeptOperation>();
        return operation;
    }
#define VORN_NOT_ASKED(...)                                                                        \
    {                                                                                              \
        ADD_FAILURE() << "not asked by the alliance lists";                                        \
        return nullptr;                                                                            \
    }
    ferrox::Ref<System::Object> FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef,
                                              ferrox::Ref<Q::DigestListHandler>,
                                              ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestInvites(
            ferrox::Ref<Q::InviteListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestApplications(
            ferrox::Ref<Q::ApplicationListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> FindPlayerByNickname(
            ferrox::StringRef, ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>,
            ferrox::Ref<Q::QueryDone>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetPlayersInRoom(
            ferrox::StringRef, ferrox::Ref<Q::ShortcutListHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> SendRoomMessage(
            ferrox::StringRef, ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::TextMessage>,
            ferrox::Ref<Q::QueryDone>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef,
                                                               ferrox::Ref<Q::QueryDone>,
                                                               ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef,
                                                              ferrox::Ref<Q::QueryDone>,
                                                              ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetPlayerAlliance(
            ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestAllianceRoster(
            ferrox::StringRef, std::int32_t, std::int32_t, ferrox::Ref<Q::RosterHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestAllianceStateAttributes(
            ferrox::StringRef, ferrox::Ref<Q::StringList>, ferrox::Ref<Q::AttributesHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestPlayerAllyState(
            ferrox::StringRef, ferrox::Ref<Q::AllyStateHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetAttributesForPlayers(
            ferrox::Ref<Q::StringList>, ferrox::Ref<Q::StringList>,
            ferrox::Ref<Q::PlayersAttributesHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED()
#undef VORN_NOT_ASKED
};
FERROX_DESCRIBE(KeptRequests) {
    builder.AddInterface(ferrox::ClassOf<Q::IVornOnRequests>());
}

void RegisterAllianceListTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<KeptRequests>(image, "AllianceNewTests");
}

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Status = Terms::RecruitmentStatus;
using Policy = Terms::RecruitmentPolicy;

class AllianceListTest : public AllianceWorld {
protected:
    void SetUp() override {
        AllianceWorld::SetUp();
        requests = ferrox::New<KeptRequests>();
        opened.clear();
    }
    void TearDown() override {
        if (requests) {
            requests->answer = nullptr;
            requests->fail = nullptr;
        }
        requests = nullptr;
        opened.clear();
        AllianceWorld::TearDown();
    }
    static ferrox::Ref<OpenAlliance> Recorder() {
        return OpenAlliance::Static([](ObjectRef digest) { opened.push_back(digest); });
    }
    ferrox::Ref<TestDigest> Listed(const std::string& id, Policy policy, Status status) {
        auto digest = ferrox::New<TestDigest>();
        digest->rules = NewAlliance(id, status, policy, 3, 2, 9);
        return digest;
    }
    ferrox::Ref<AllianceNonMemberViewModel> MakeLanding() {
        AllianceNonMemberServices s;
        s.info = rules;
        s.playerDigest = playerDigest;
        s.vornOnRequests = requests;
        s.itemsFactory = AllianceInfoItemViewModelFactory::Static([](ObjectRef digest) {
            return ObjectRef(AllianceInfoItemViewModel::New(digest, Recorder()));
        });
        s.landingPage = System::Action<>::Static([] { s_world->navigations.push_back("landing"); });
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        return AllianceNonMemberViewModel::New(s);
    }
    ferrox::Ref<KeptRequests> requests;
    static inline std::vector<ObjectRef> opened;
};

TEST_F(AllianceListTest, ARowShowsTheDefaultsUntilItsSummaryAndOpensOnlyThen) {
    auto digest = Listed("Night_Owls", Policy::Closed, Status::Closed);
    digest->rules->GetState()->banner = S("banner_07");
    digest->validSummary = false;
    auto row = AllianceInfoItemViewModel::New(digest, Recorder());
    EXPECT_EQ(digest->summaryRequests, 1);
    EXPECT_EQ(row->icon()->get_value(), nullptr);
    EXPECT_EQ(Text(row->allianceName()->get_value()), "");
    EXPECT_EQ(row->allianceLevel()->get_value(), 1);
    EXPECT_EQ(row->allianceBattleRank()->get_value(), 1);
    EXPECT_EQ(row->membersCount()->get_value(), 0);
    EXPECT_EQ(row->requiredMemberLevel()->get_value(), 0);
    EXPECT_EQ(row->recruitmentExclusivity()->get_value(), RecruitmentPolicy::Open);
    EXPECT_FALSE(row->isLocked()->get_value());
    row->Open();
    EXPECT_TRUE(opened.empty());

    digest->SyncSummary();
    EXPECT_EQ(Text(row->icon()->get_value()), "banner_07");
    EXPECT_EQ(Text(row->allianceName()->get_value()), "Night_Owls");
    EXPECT_EQ(row->membersCount()->get_value(), 9);
    EXPECT_EQ(row->requiredMemberLevel()->get_value(), 3);
    EXPECT_EQ(row->requiredBattleRank()->get_value(), 2);
    EXPECT_EQ(row->recruitmentExclusivity()->get_value(), RecruitmentPolicy::Closed);
    EXPECT_TRUE(row->isLocked()->get_value());
    row->Open();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Get(), static_cast<System::Object*>(digest.Get()));

    // No banner name: no icon.
    digest->rules->GetState()->banner = S("");
    digest->SyncSummary();
    EXPECT_EQ(row->icon()->get_value(), nullptr);
    row->Destroy();
    EXPECT_TRUE(digest->summaryHandlers.empty());
}

TEST_F(AllianceListTest, TwentySuggestionsAreListedInTheAnswersOrder) {
    auto vm = MakeLanding();
    EXPECT_EQ(requests->asked, 20);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(vm->items()->get_Count(), 0);
    auto answer = DigestLinqList::New();
    std::vector<ferrox::Ref<TestDigest>> digests;
    for (int i = 0; i < 20; ++i) {
        digests.push_back(Listed("A" + std::to_string(19 - i), Policy::Applications, Status::Open));
        answer->Add(digests.back());
    }
    requests->answer->Invoke(answer);
    EXPECT_EQ(blocks, 0);
    auto items = vm->items();
    ASSERT_EQ(items->get_Count(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Text(items->get_Item(i)->allianceName()->get_value()),
                  "A" + std::to_string(19 - i));
    EXPECT_EQ(vm->allianceCreationCost()->get_value(), rules->GetAllianceCreationCostHC());
    vm->Destroy();
    // The rows went with the screen: they listen to their alliances no more.
    for (auto& d : digests)
        EXPECT_TRUE(d->summaryHandlers.empty());
}

TEST_F(AllianceListTest, EveryEndOfTheSuggestionRequestReleasesTheScreen) {
    struct Case {
        const char* what;
        int end; // 0 empty answer, 1 failure, 2 destruction, 3 offline (nothing sent)
    } const cases[] = {
        {"no groups", 0}, {"failure", 1}, {"left before the answer", 2}, {"offline", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        requests->offline = c.end == 3;
        auto vm = MakeLanding();
        EXPECT_EQ(blocks, c.end == 3 ? 0 : 1);
        if (c.end == 0)
            requests->answer->Invoke(DigestLinqList::New());
        if (c.end == 1)
            requests->fail->Invoke();
        auto operation = requests->operation;
        if (c.end != 2) {
            EXPECT_EQ(blocks, 0);
            EXPECT_EQ(vm->items()->get_Count(), 0);
        }
        vm->Destroy();
        EXPECT_EQ(blocks, 0);
        if (c.end == 2)
            EXPECT_TRUE(operation->terminated);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(AllianceListTest, AChangeOfThePlayersAllianceGoesToTheLandingPage) {
    auto vm = MakeLanding();
    requests->answer->Invoke(DigestLinqList::New());
    for (auto& h : std::vector(playerDigest->allianceHandlers))
        h->Invoke();
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    vm->Destroy();
    EXPECT_TRUE(playerDigest->allianceHandlers.empty());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
