/*
 * Shows the alliance screens over invented data for screenshot tests and checks them on closing.
 * MemberListWorld builds the reference tables, the play rules and a six-member alliance; Shown()
 * holds it where delegates without captures can reach it, and Spawner() and Groups() do the same
 * for the row maker and the group views. Each Show function builds a view model over digests and
 * orders that send nothing, sets up the view, binds it and returns a closure. That closure
 * compares the view or its model with the data and then takes everything down, so it has to run
 * while the world still stands and before another screen is shown.
 */
#include "AllianceVariants.h"
#include "SamplePictures.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"
#include "UI/Screens/AllianceNew/EditSummary.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Screenshots {
namespace ML = Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList;

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn::Tarnwick;
using AllianceRules = Game::Model::Alliances::Rules::AllianceRules;
using AllyState = Game::Model::Alliances::State::AllyState;
using Rank = Game::Model::Alliances::Terms::AllyRank;
using ObjectRef = ferrox::Ref<System::Object>;

// An alliance's cache holding its summary and roster; it asks for nothing.
class ShownDigest final : public System::Object, public Services::IAllianceDigest {
    FERROX_CLASS(ShownDigest, System::Object)
public:
    ShownDigest() = default;
    // Has to be set before GetRosterCount is called, which reads through it without a check.
    ferrox::Ref<AllianceRules> rules;
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    // Handlers are dropped, so no change is ever announced. The alliance's state therefore has to
    // be complete before a view model reads it.
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return true; }
    bool HasValidRoster() override { return true; }
    // Counts the roster itself and not the state's membersCount; ShowSuggestions sets membersCount
    // without adding a single ally.
    std::int32_t GetRosterCount() override { return rules->GetRoster()->Count(); }
};

// The player's own cache: no alliance, no invitations.
class NoAllianceDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(NoAllianceDigest, System::Object)
public:
    NoAllianceDigest() = default;
    ferrox::Ref<AllianceRules> rules; // what names are checked by (none: the landing page)
    // Null on the landing page, where ShowSuggestions leaves the rules unset; ShowFounding fills
    // them in.
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return false; }
    bool HasValidRoster() override { return false; }
    // A fixed zero, unlike the other two digests, so that it also works while the rules are null.
    std::int32_t GetRosterCount() override { return 0; }
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    // Invitations count as loaded although there are none, which differs from the summary and the
    // roster, reported as not valid.
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return false; }
};

// The player's own cache, a member of the shown alliance.
class MemberDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(MemberDigest, System::Object)
public:
    MemberDigest() = default;
    // Callers point this at the same rules object as the shown digest, so both caches describe one
    // alliance and a change to its state is seen through either. It has to be set before
    // GetRosterCount is called.
    ferrox::Ref<AllianceRules> rules;
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return true; }
    bool HasValidRoster() override { return true; }
    std::int32_t GetRosterCount() override { return rules->GetRoster()->Count(); }
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return true; }
};

// Alliance orders that send nothing (the pictures press no button).
class SilentAllianceOrders final : public System::Object, public Game::Operators::IAllianceOrders {
    FERROX_CLASS(SilentAllianceOrders, System::Object)
public:
    SilentAllianceOrders() = default;
    // The callback is never invoked, so an order placed here would stay unanswered.
    void AllianceRejectInvite(ferrox::StringRef,
                              ferrox::Ref<Game::Operators::ValidationResultCallback>) override {}
};

// Answers a contribution leaderboard at once: every member but the last, best first.
class AnsweringOrders final : public System::Object, public Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(AnsweringOrders, System::Object)
public:
    AnsweringOrders() = default;
    // Replies before it returns, so a caller sees its callback run inside its own request and
    // nothing has to be awaited. The requested range is ignored and the failure action is never
    // called.
    void GetPlayerLeaderboardOrFail(ferrox::StringRef, std::int32_t, std::int32_t,
                                    ferrox::Ref<Game::Play::PlayerLeaderboardReceived> onResponse,
                                    ferrox::Ref<System::Action<>>) override {
        using Entries = Game::Play::PlayOrdersTypes::PlayerEntryList;
        Entries entries = Entries::Element::New();
        // The ids p-0 to p-4 match those MemberListWorld gives its first five members. Tom, p-5,
        // gets no entry, which is why the flat list has five rows for six members.
        for (int i = 0; i < 5; ++i) {
            auto entry = ferrox::New<Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>();
            entry->playerId = S(("p-" + std::to_string(i)).c_str());
            // Falls by 900 per entry, giving 5000, 4100, 3200, 2300 and 1400, so the entries are
            // already in order with the best first.
            entry->score = 5000 - 900 * i;
            entries->Add(entry);
        }
        if (onResponse)
            onResponse->Invoke(entries);
    }
};

// What the alliance pictures are made from. The play rules have their game but no play state yet;
// screens that need the player's money call AssignDefaultPlayState themselves.
struct MemberListWorld {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<ShownDigest> digest;

    MemberListWorld() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span borrows the bytes of xml, which live until the constructor ends.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
        auto game = reference->Get<Game::Model::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = Game::Model::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        digest = ferrox::New<ShownDigest>();
        digest->rules = AllianceRules::New(nullptr, reference.Get());
        // The default state has to be applied first, as the lines below fetch it and overwrite
        // some of its fields.
        digest->rules->ApplyDefaultAllianceState();
        auto state = digest->rules->GetState();
        // ShowRenaming expects this name and the level below in its label, so changing either
        // breaks that check.
        state->name = S("Night_Owls");
        state->displayName = S("Night_Owls");
        state->level = 3;
        // Kept equal to the number of entries in the table below by hand; nothing derives it.
        state->membersCount = 6;
        state->bastion = nullptr;
        state->roster = Game::Model::Alliances::State::RosterList::Element::New();
        // Listed by rank from the leader down: one leader, two officers, two members, one
        // initiate. ShowMemberList checks its group heights against these numbers, so a member
        // added here changes that check too.
        const struct {
            const char* nick;
            Rank rank;
            int level;
        } members[] = {{"Marta", Rank::Leader, 31}, {"Olek", Rank::Officer, 24},
                       {"Wren", Rank::Officer, 19}, {"Ivo", Rank::Member, 12},
                       {"Sasha", Rank::Member, 9},  {"Tom", Rank::Initiate, 3}};
        int index = 0;
        for (const auto& m : members) {
            auto ally = ferrox::New<AllyState>();
            // Numbers the members from p-0 (Marta) to p-5 (Tom); the leaderboard answer refers to
            // them by these ids.
            ally->playerId = S(("p-" + std::to_string(index++)).c_str());
            ally->nickname = S(m.nick);
            ally->rank = m.rank;
            ally->playerLevel = m.level;
            ally->battleRank = 1;
            ally->teamLeaderTrainingLevel = 2;
            state->roster->Add(ally);
        }
    }
};

// Works byte by byte, which is enough for the plain names used here. The cast to unsigned char is
// needed because toupper is undefined for negative values other than EOF.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Takes a prefab's name and the view class wanted from it. It is set by ShowMemberList and
// ShowSuggestions, the two screens that make rows, and emptied when they close.
SpawnView& Spawner() {
    static SpawnView spawn;
    return spawn;
}
// The world the static delegates read while the list is shown.
std::shared_ptr<MemberListWorld>& Shown() {
    static std::shared_ptr<MemberListWorld> world;
    return world;
}

// The group views made while the list is shown, in order.
std::vector<ferrox::Ref<ML::RankedGroupView>>& Groups() {
    static std::vector<ferrox::Ref<ML::RankedGroupView>> groups;
    return groups;
}

// Serves both the rows inside rank groups and the flat contribution list. The static cast relies
// on the spawner returning the class named in its second argument, and a null from the spawner is
// passed on as a null row.
ferrox::Ref<ML::MemberView> SpawnMember() {
    ferrox::Ref<ML::MemberView> row(
        static_cast<ML::MemberView*>(Spawner()("AllianceMemberItem", "MemberView")));
    if (row)
        row->Setup(
            ShownPictureFactory<
                ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
            ShownPictureFactory<
                ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>(),
            nullptr);
    return row;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

FERROX_DESCRIBE(TARNWICK_TEST_UNIT::ShownDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
}
// The player's interface and the general alliance interface are both named, so the runtime knows
// the object under either.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::NoAllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}
// The C++ base only supplies do-nothing members, so the runtime is told the orders interface
// itself.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::AnsweringOrders) {
    builder.AddInterface(ferrox::ClassOf<Game::Play::IPlayOrders>());
}

FERROX_DESCRIBE(TARNWICK_TEST_UNIT::MemberDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::SilentAllianceOrders) {
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IAllianceOrders>());
}

// Lists the runtime classes this file defines; a new one has to be added here and given its own
// FERROX_DESCRIBE.
void RegisterAllianceVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<MemberDigest>(image, "ScreenshotTests");
    ferrox::RegisterClass<SilentAllianceOrders>(image, "ScreenshotTests");
    ferrox::RegisterClass<ShownDigest>(image, "ScreenshotTests");
    ferrox::RegisterClass<AnsweringOrders>(image, "ScreenshotTests");
    ferrox::RegisterClass<NoAllianceDigest>(image, "ScreenshotTests");
}

// Shows the list by rank groups, or flat by contribution when contributions is set. With collapsed
// the two middle groups are shut; the check of the flat list takes no account of it.
std::function<void()> ShowMemberList(ML::MemberListView& view, SpawnView spawn, bool collapsed,
                                     bool contributions) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_LVL"}, "LVL"},
                                   {{"", "IDS_LVL_X_IN_BRACKETS"}, "(LVL {0})"},
                                   {{"", "IDS_SORTED_BY"}, "Sorted by"},
                                   {{"", "IDS_RANK"}, "Rank"},
                                   {{"", "IDS_ALLIANCE_FUNDS"}, "Funds"},
                                   {{"", "IDS_FUNDS"}, "Funds"},
                                   {{"", "IDS_FREE_TO_JOIN"}, "Free to join"}}}});
    // The spawner and the world are filled in before the view model is made, because the factories
    // below read both.
    Spawner() = std::move(spawn);
    Shown() = std::make_shared<MemberListWorld>();
    ML::MemberListServices s;
    s.playInfo = Shown()->rules;
    s.playOrders = ferrox::New<AnsweringOrders>();
    s.digest = Shown()->digest;
    // Makes the rows of the flat list, which carry the sort mode and the contributed amount. The
    // delegate captures nothing and looks the world up when called.
    s.memberFactory =
        ML::MemberMaker::Static([](ObjectRef ally, ML::SortMode type,
                                   std::int64_t amount) -> ferrox::Ref<ML::IMemberViewModel> {
            return ML::MemberViewModel::New(Shown()->rules, nullptr, Shown()->digest,
                                            std::move(ally), type, amount, nullptr);
        });
    // Makes one group per rank. Its rows get no sort mode and an amount of zero, as a contribution
    // matters only in the flat list.
    s.rankedGroupFactory =
        ML::RankedGroupMaker::Static([](Rank rank) -> ferrox::Ref<ML::IGroupViewModel> {
            auto rows = ML::RankedMemberFactory::Static(
                [](ObjectRef ally) -> ferrox::Ref<ML::IMemberViewModel> {
                    return ML::MemberViewModel::New(Shown()->rules, nullptr, Shown()->digest,
                                                    std::move(ally), ML::SortMode::None, 0,
                                                    nullptr);
                });
            return ML::RankedGroupViewModel::New(Shown()->digest, rank, rows);
        });
    auto vm = ML::MemberListViewModel::New(s);
    // AnsweringOrders replies within the request, so the five members can be in the model before
    // the view is bound.
    if (contributions)
        vm->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    // Groups 1 and 2 are the officers and the members; the leader and the initiate stay open. One
    // toggle shuts a group because groups start expanded, which the heights checked on closing
    // confirm.
    if (collapsed)
        for (std::int32_t i : {1, 2})
            vm->groups()->get_Item(i)->ToggleExpanded();
    ferrox::Ref<ML::MemberListView> self(&view);
    StartShownPictures(); // the members' portraits, as content delivery gives them
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>(),
        nullptr, ML::RankedGroupViewMaker::Static([]() {
            ferrox::Ref<ML::RankedGroupView> group(static_cast<ML::RankedGroupView*>(
                Spawner()("AllianceRankedGroup", "RankedGroupView")));
            // A group view gets its row maker before it is handed over, and is remembered in the
            // order of making, which the closing check takes as the order of ranks. A missing
            // prefab adds nothing to the list, so the count of four fails there.
            if (group) {
                group->Setup(ML::MemberViewMaker::Static(&SpawnMember));
                Groups().push_back(group);
            }
            return group;
        }),
        ML::MemberViewMaker::Static(&SpawnMember));
    // Binding comes last, once the pictures and the makers for groups and rows are in place.
    self->set_viewModel(vm);
    return [self, vm, collapsed, contributions] {
        if (contributions) {
            // The flat list: one row per answered member, and the groups hidden.
            EXPECT_EQ(vm->members()->get_Count(), 5);
            // The virtual grid keeps rows for the visible ones, each bound to its member: the
            // list's window (from under the title to the frame's bottom, stored in its prefab)
            // shows the first three of the five.
            ASSERT_TRUE(self->MembersLayout);
            auto rows = self->MembersLayout->get_transform();
            EXPECT_EQ(rows->get_childCount(), 3);
            for (std::int32_t i = 0; i < rows->get_childCount(); ++i) {
                auto row = rows->GetChild(i)->get_gameObject()->GetComponent<ML::MemberView>();
                ASSERT_TRUE(row && row->NameLabel);
                // Row i has to show member i, so this checks the order as well as the text. The
                // label is in capitals, so Marta is expected as MARTA.
                EXPECT_EQ(Text(row->NameLabel->get_text()),
                          Upper(Text(vm->members()->get_Item(i)->name()->get_value())));
            }
            // The group references go first, then the view lets go of its model and the model is
            // destroyed. The world and the spawner are dropped after that, since the delegates
            // read them.
            Groups().clear();
            self->set_viewModel(nullptr);
            vm->Destroy();
            Shown() = nullptr;
            Spawner() = nullptr;
            Vorn::Localization::Strings::Destroy();
            return;
        }
        // Each group's bounds: its header and space, and a row per member while expanded
        // (leader 1, officers 2, members 2, initiates 1).
        const std::int32_t rows[] = {1, 2, 2, 1};
        EXPECT_EQ(Groups().size(), 4u);
        // The count check above does not stop the test when it fails, so the loop also stops at
        // four to stay within the rows table.
        for (std::size_t i = 0; i < Groups().size() && i < 4; ++i) {
            // When collapsed, group 1 is expected at GroupHeight(false, 2), while group 0 stays at
            // GroupHeight(true, 1). A view without a bounds widget reads as -1 and fails the
            // comparison instead of crashing.
            const bool shut = collapsed && (i == 1 || i == 2);
            EXPECT_EQ(Groups()[i]->BoundsWidget ? Groups()[i]->BoundsWidget->get_height() : -1,
                      ML::GroupHeight(!shut, rows[i]))
                << "group " << i;
        }
        Groups().clear();
        self->set_viewModel(nullptr);
        vm->Destroy();
        Shown() = nullptr;
        Spawner() = nullptr;
        Localization::Strings::Destroy();
    };
}

// Shows the landing page of a player without an alliance. The view is bound while the list is
// still empty, and the suggestions are then delivered as a reply, so the picture also covers the
// list filling up after binding.
std::function<void()>
ShowSuggestions(Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceNonMemberView& view,
                SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AN = UIIoC::Game::AllianceNew;
    using Status = Game::Model::Alliances::Terms::RecruitmentStatus;
    using Policy = Game::Model::Alliances::Terms::RecruitmentPolicy;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_LVL_X_IN_BRACKETS"}, "(LVL {0})"},
                                   {{"", "IDS_LEVEL"}, "Level"},
                                   {{"", "IDS_BATTLE_RANK"}, "Rank"},
                                   {{"", "IDS_REQUIRED"}, "Required"},
                                   {{"", "IDS_FREE_TO_JOIN"}, "Free to join"},
                                   {{"", "IDS_BY_APPLICATION"}, "By application"},
                                   {{"", "IDS_BY_INVITE"}, "By invite"},
                                   {{"", "IDS_PRIVATE"}, "Private"}}}});
    Spawner() = std::move(spawn);
    Shown() = std::make_shared<MemberListWorld>();
    AN::AllianceNonMemberServices s;
    s.info = Shown()->rules;
    s.playerDigest = ferrox::New<NoAllianceDigest>();
    // Wraps each suggested digest in a row model; opening an alliance does nothing here.
    s.itemsFactory = AN::AllianceInfoItemViewModelFactory::Static([](ObjectRef digest) {
        return ObjectRef(AN::AllianceInfoItemViewModel::New(
            std::move(digest), AN::OpenAlliance::Static([](ObjectRef) {})));
    });
    StartShownPictures(); // the banners, as content delivery gives them
    auto vm = AN::AllianceNonMemberViewModel::New(s);
    // The rows stand as the prefab lays them out, one a line, as the game shows them.
    ferrox::Ref<AN::AllianceNonMemberView> self(&view);
    self->Setup(
        AN::AllianceInfoItemViewFactory::Static([]() -> ObjectRef {
            ferrox::Ref<AN::AllianceInfoItemView> row(static_cast<AN::AllianceInfoItemView*>(
                Spawner()("AllianceInfoItemViewNew", "AllianceInfoItemView")));
            if (row)
                row->Setup(ShownPictureFactory<
                           ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
            return ObjectRef(row);
        }),
        AN::AllianceInfoItemViewDisposer::Static([](ferrox::Ref<AN::AllianceInfoItemView> row) {
            if (row)
                OndraEngine::Object::Destroy(row->get_gameObject().Get());
        }));
    self->set_viewModel(ferrox::Ref<AN::IAllianceNonMemberViewModel>(vm));
    // Twenty suggestions, as the backend answers them: open, by application, by invitation and
    // private in turn.
    const Status statuses[] = {Status::Open, Status::Closed, Status::Closed, Status::Closed};
    // Read together with the statuses at the same index. Alliance_6 has i = 5, so it takes index
    // 1, closed with applications, and counts as by application.
    const Policy policies[] = {Policy::Applications, Policy::Applications, Policy::InvitesOnly,
                               Policy::Closed};
    auto answer = Vorn::Plexa::Collections::Generic::LinqList<ObjectRef>::New();
    // The count comes from the view model's own limit, while the closing check expects twenty, so
    // a change of that limit shows up there.
    for (int i = 0; i < AN::AllianceNonMemberViewModel::MAX_GROUPS_RETURNED; ++i) {
        auto digest = ferrox::New<ShownDigest>();
        // Every suggestion has its own rules and state over the shared reference tables, so
        // filling in one does not change another.
        digest->rules = AllianceRules::New(nullptr, Shown()->reference.Get());
        digest->rules->ApplyDefaultAllianceState();
        auto state = digest->rules->GetState();
        const std::string name = "Alliance_" + std::to_string(i + 1);
        state->name = S(name.c_str());
        state->displayName = S(name.c_str());
        // The levels run from 1 to 7 and start over: i = 6 gives 7 and i = 7 gives 1 again.
        state->level = 1 + i % 7;
        state->membersCount = 5 + i;
        state->recruitmentStatus = statuses[i % 4];
        state->recruitmentPolicy = policies[i % 4];
        // Evaluated from left to right as (i % 3) * 5, so the required level goes 0, 5, 10 and
        // round again; the rows show alliances with and without a requirement.
        state->playerLevelRequired = i % 3 * 5;
        state->bastion = nullptr;
        answer->Add(digest);
    }
    // Calls the reply handler directly, since no order is sent that could bring an answer.
    vm->OnGetRandomGroupsResponse(answer);
    return [self, vm] {
        // All twenty listed, rows only for the few the window shows, each bound to its own.
        EXPECT_EQ(vm->items()->get_Count(), 20);
        std::int32_t bound = 0;
        if (self->ItemsRoot) {
            auto rows = self->ItemsRoot->get_transform();
            for (std::int32_t i = 0; i < rows->get_childCount(); ++i) {
                auto go = rows->GetChild(i)->get_gameObject();
                auto row = go->GetComponent<AN::AllianceInfoItemView>();
                // Children without the row view, or with no model bound at the moment, are skipped
                // and not counted.
                if (!row || !row->get_viewModel())
                    continue;
                ++bound;
                // A row's object is named after the index of its item, so an object called 7 must
                // hold item 7. A name that does not begin with a number makes std::stoi throw.
                const std::int32_t index = std::stoi(Text(go->get_name()));
                EXPECT_EQ(row->get_viewModel().Get(), vm->items()->get_Item(index).Get());
            }
        }
        // The exact number of rows depends on the window's height, so it is only held between the
        // two extremes: something is shown, but not a row for each of the twenty.
        EXPECT_GT(bound, 0);
        EXPECT_LT(bound, 20);
        self->set_viewModel(nullptr);
        vm->Destroy();
        Shown() = nullptr;
        Spawner() = nullptr;
        Vorn::Localization::Strings::Destroy();
    };
}

// The amount has to be one a new player can give within the day's limit, as the closing check
// expects the donate button's condition to hold.
std::function<void()> ShowDonation(Vorn::Tarnwick::UIIoC::Game::AllianceNew::DonateScreenView& view,
                                   std::int32_t amount) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AN = UIIoC::Game::AllianceNew;
    InstallScreenshotCatalogues(
        {{"en",
          {{{"", "IDS_LVL_X_IN_BRACKETS"}, "(LVL {0})"},
           {{"", "IDS_REMAINING_DAILY_LIMIT"}, "Remaining daily limit: {0}"}}}});
    Shown() = std::make_shared<MemberListWorld>();
    Shown()->rules->AssignDefaultPlayState(); // a new player's, with its money
    auto player = ferrox::New<MemberDigest>();
    // Shares the shown alliance's rules, so the gains in the view model and those computed in the
    // check come from the same object.
    player->rules = Shown()->digest->rules;
    AN::DonateScreenServices s;
    s.info = Shown()->rules;
    s.alliance = player;
    s.orders = ferrox::New<SilentAllianceOrders>();
    auto vm = AN::DonateScreenViewModel::New(s);
    // Set before binding, so the view finds the amount and its gains ready when it first reads the
    // model.
    vm->amount()->set_value(amount);
    ferrox::Ref<AN::DonateScreenView> self(&view);
    StartShownPictures(); // the banner, as content delivery gives it
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(ferrox::Ref<AN::IDonateScreenViewModel>(vm));
    return [self, vm, amount] {
        // The amount within the day's limit, its gains as the alliance's rules convert it, the
        // button on.
        EXPECT_EQ(vm->amount()->get_value(), amount);
        EXPECT_TRUE(vm->canDonate()->get_value());
        // A reference into the shown world, so it may be used only until Shown() is reset below.
        auto& rules = *Shown()->digest->rules;
        EXPECT_EQ(vm->xp()->get_value(), rules.ConvertDonatedXP(amount, false));
        EXPECT_EQ(vm->funds()->get_value(), rules.ConvertDonatedFunds(amount, false));
        self->set_viewModel(nullptr);
        vm->Destroy();
        Shown() = nullptr;
        Vorn::Localization::Strings::Destroy();
    };
}

namespace TARNWICK_TEST_UNIT {
namespace {

// What an input shows on its label.
std::string InputText(UIInput* input) {
    // A missing input or a destroyed label reads as no text, so a broken prefab shows up as a
    // failed comparison and not as a crash.
    return input && OndraEngine::IsAlive(input->label) ? Text(input->label->get_text()) : "";
}

// The label of an input reads no markup.
bool ShowsLiterally(UIInput* input) {
    // With encoding off, colour tags such as [ff0000] appear as typed characters. A missing input
    // or label counts as not literal, so the check fails then too.
    return input && OndraEngine::IsAlive(input->label) && !input->label->get_supportEncoding();
}

// A view's end: unbound, its view model destroyed, the world and the texts dropped.
template <class View, class Model> std::function<void()> Ending(View* view, Model vm) {
    // Holds its own reference to the view and a copy of the model's, so both last until it runs.
    // It leaves Spawner() and Groups() alone, so it suits the screens that spawn no rows; the
    // member list and the suggestions clean up by themselves.
    return [self = ferrox::Ref<View>(view), vm] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Shown() = nullptr;
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Shows the form for founding an alliance with a name and a description already filled in.
std::function<void()>
ShowFounding(Vorn::Tarnwick::UIIoC::Game::AllianceNew::CreateAllianceView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AN = UIIoC::Game::AllianceNew;
    Shown() = std::make_shared<MemberListWorld>();
    Shown()->rules->AssignDefaultPlayState();
    // The player belongs to no alliance, yet the name has to be checked by alliance rules. The
    // digest therefore gets fresh ones with a default state, not those of Night_Owls.
    auto player = ferrox::New<NoAllianceDigest>();
    player->rules = AllianceRules::New(nullptr, Shown()->reference.Get());
    player->rules->ApplyDefaultAllianceState();
    AN::CreateAllianceServices s;
    s.reference = Shown()->reference;
    s.info = Shown()->rules;
    s.playOrders = ferrox::New<AnsweringOrders>();
    s.digest = player;
    auto vm = AN::CreateAllianceViewModel::New(s);
    ferrox::Ref<AN::CreateAllianceView> self(&view);
    StartShownPictures(); // the banner, as content delivery gives it
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(ferrox::Ref<AN::ICreateAllianceViewModel>(vm));
    // Typed after binding, so the text has to travel from the model to the input; the closing
    // check reads it back from the input's label.
    vm->allianceDisplayName()->set_value(S("Owl_Watch"));
    vm->allianceDescription()->set_value(S("We watch the night."));
    // Built now but run as the last step of the closure below, because the checks still need the
    // bound view and the world that it drops.
    const std::function<void()> end = Ending(&view, vm);
    return [self, vm, end] {
        // The typed name passes, so the button is on and the hint hidden; the price is the
        // rules' own.
        EXPECT_TRUE(vm->nameIsValid()->get_value());
        EXPECT_TRUE(self->createAllianceButton->get_isEnabled());
        EXPECT_FALSE(self->invalidLabelObject->get_activeSelf());
        // Compared with the rules' price as plain digits, so the label must show no separators or
        // currency text.
        EXPECT_EQ(Text(self->createAllianceCostLabel->get_currentText()),
                  std::to_string(Shown()->rules->GetAllianceCreationCostHC()));
        EXPECT_EQ(InputText(self->allianceNameInput.Get()), "Owl_Watch");
        end();
    };
}

// Shows the rename form for the alliance the player belongs to, with a new name typed in.
std::function<void()>
ShowRenaming(Vorn::Tarnwick::UIIoC::Game::AllianceNew::EditAllianceNameView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AN = UIIoC::Game::AllianceNew;
    InstallScreenshotCatalogues({{"en", {{{"", "IDS_LVL_X_IN_BRACKETS"}, "(LVL {0})"}}}});
    Shown() = std::make_shared<MemberListWorld>();
    Shown()->rules->AssignDefaultPlayState();
    auto player = ferrox::New<MemberDigest>();
    // The current name comes from the shown alliance, so the label reads Night_Owls while the
    // input holds the new name.
    player->rules = Shown()->digest->rules;
    AN::EditAllianceNameServices s;
    s.info = Shown()->rules;
    s.digest = player;
    s.orders = ferrox::New<SilentAllianceOrders>();
    auto vm = AN::EditAllianceNameViewModel::New(s);
    ferrox::Ref<AN::EditAllianceNameView> self(&view);
    StartShownPictures(); // the banner, as content delivery gives it
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(ferrox::Ref<AN::IEditAllianceNameViewModel>(vm));
    // Has to differ from Night_Owls and be valid, or apply and reset would not both be on as the
    // check expects.
    vm->editableName()->set_value(S("Night_Herons"));
    const std::function<void()> end = Ending(&view, vm);
    return [self, vm, end] {
        // A new valid name: apply and reset on, the hint hidden; the current name upper-cased
        // with its level.
        EXPECT_TRUE(vm->canApply()->get_value());
        EXPECT_TRUE(self->ApplyChangesButton->get_isEnabled());
        EXPECT_TRUE(self->ResetNameButton->get_isEnabled());
        EXPECT_FALSE(self->InvalidNameIndicator->get_activeSelf());
        // Night_Owls in capitals, followed by the level 3 put into the text "(LVL {0})" and
        // wrapped in colour tags. This is the raw label text, so the tags are part of the
        // comparison.
        EXPECT_EQ(Text(self->NameLevelLabel->get_currentText()), "NIGHT_OWLS [39A2FA](LVL 3)[-]");
        EXPECT_EQ(Text(self->CostLabel->get_currentText()),
                  std::to_string(Shown()->rules->GetAllianceNameEditCostHC()));
        EXPECT_EQ(InputText(self->NameInput.Get()), "Night_Herons");
        EXPECT_TRUE(ShowsLiterally(self->NameInput.Get()));
        end();
    };
}

// Shows the summary form with stored terms and no edits, so its inputs can be compared with the
// alliance's state.
std::function<void()>
ShowSummaryEditor(Vorn::Tarnwick::UIIoC::Game::AllianceNew::EditSummaryView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace AN = UIIoC::Game::AllianceNew;
    InstallScreenshotCatalogues(
        {{"en",
          {{{"", "IDS_LVL_X_IN_BRACKETS"}, "(LVL {0})"},
           {{"", "IDS_BY_APPLICATION"}, "By application"},
           {{"", "IDS_PLAYERS_APPLY_FOR_MEMBERSHIP"}, "Players apply for membership"}}}});
    Shown() = std::make_shared<MemberListWorld>();
    Shown()->rules->AssignDefaultPlayState();
    // The state is filled in before the view model is made, as the digest never announces a later
    // change.
    auto state = Shown()->digest->rules->GetState();
    // Another member's description, with markup of its own, the alliance's banner (one of the
    // sample's) and its terms.
    state->description = S("[ff0000]Red[-] sky at night\\nOwls' delight");
    state->banner = S("ui_alliance_logo_0002");
    // Closed together with Applications is what the form words as by application; ShowSuggestions
    // uses the same pair for its second kind of alliance.
    state->recruitmentStatus = Game::Model::Alliances::Terms::RecruitmentStatus::Closed;
    state->recruitmentPolicy = Game::Model::Alliances::Terms::RecruitmentPolicy::Applications;
    // This and the battle rank below are checked as the texts 5 and 2 in the form's inputs.
    state->playerLevelRequired = 5;
    state->playerBattleRankRequired = 2;
    auto player = ferrox::New<MemberDigest>();
    player->rules = Shown()->digest->rules;
    AN::EditSummaryServices s;
    s.reference = Shown()->reference;
    s.info = Shown()->rules;
    s.digest = player;
    s.orders = ferrox::New<SilentAllianceOrders>();
    auto vm = AN::EditSummaryViewModel::New(s);
    ferrox::Ref<AN::EditSummaryView> self(&view);
    StartShownPictures(); // the banner, as content delivery gives it
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(ferrox::Ref<AN::IEditSummaryViewModel>(vm));
    const std::function<void()> end = Ending(&view, vm);
    return [self, vm, end] {
        // The description letter for letter (its two lines), the terms as stored, the policy's
        // texts; nothing changed yet, so apply is off.
        EXPECT_EQ(InputText(self->DescriptionInput.Get()),
                  "[ff0000]Red[-] sky at night\nOwls' delight");
        EXPECT_TRUE(ShowsLiterally(self->DescriptionInput.Get()));
        EXPECT_EQ(InputText(self->MinLevelInput.Get()), "5");
        EXPECT_EQ(InputText(self->MinRankInput.Get()), "2");
        EXPECT_EQ(Text(self->PolicyLabel->get_currentText()), "By application");
        EXPECT_EQ(Text(self->PolicyDescriptionLabel->get_currentText()),
                  "Players apply for membership");
        EXPECT_FALSE(self->ApplyButton->get_isEnabled());
        end();
    };
}

// Shows the search form filled in for a search by rank that has not been started, so there is no
// result list to build.
std::function<void()>
ShowSearch(Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::SearchAllianceView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace SA = UIIoC::Game::AllianceNew::SearchAlliance;
    Shown() = std::make_shared<MemberListWorld>();
    SA::SearchAllianceServices s;
    s.orders = ferrox::New<AnsweringOrders>();
    auto vm = SA::SearchAllianceViewModel::New(s);
    ferrox::Ref<SA::SearchAllianceView> self(&view);
    self->Setup(nullptr, nullptr); // no rows: nothing searched yet
    self->set_viewModel(ferrox::Ref<SA::ISearchAllianceViewModel>(vm));
    // A search by rank typed: ranks 1 to 5, open alliances only.
    vm->searchMode()->set_value(SA::SearchMode::ByRank);
    // The range is set on the bound model, so the inputs have to follow it; the closure reads 1
    // and 5 back from their labels.
    vm->minRank()->set_value(1);
    vm->maxRank()->set_value(5);
    vm->isFreeForJoinOnly()->set_value(true);
    const std::function<void()> end = Ending(&view, vm);
    return [self, vm, end] {
        EXPECT_EQ(InputText(self->MinRankInput.Get()), "1");
        EXPECT_EQ(InputText(self->MaxRankInput.Get()), "5");
        // A range without a name is enough to search in this mode. The minimum rank can be cleared
        // because it was set, and the name cannot because none was entered.
        EXPECT_TRUE(vm->canSearch()->get_value());
        EXPECT_TRUE(vm->canClearMinRank()->get_value());
        EXPECT_FALSE(vm->canClearName()->get_value());
        end();
    };
}

} // namespace Screenshots
