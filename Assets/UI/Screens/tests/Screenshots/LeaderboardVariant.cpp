/*
 * Shows the alliance leaderboard with a made-up page of entries and hands back the function that
 * undoes it. The test world and the spawn function go into one static state first, since the
 * digest and row factories capture nothing and read them from there. The view model is then built
 * over order and digest doubles and the entries are handed to the orders' answer handler, before
 * the view is set up and bound. As that state is shared, undo one leaderboard before showing the
 * next.
 */
#include "LeaderboardVariant.h"
#include "ScreenshotCatalogues.h"

#include "BoardDoubles.h"
#include "ChatTestWorld.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"

#include <memory>
#include <string>

namespace Screenshots {
namespace Boards = Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Doubles = Boards::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GroupEntry = Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
using Entries = Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<GroupEntry>>;
using SeasonRef = Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef;
using LeagueRef = Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef;

// What the static factories read while the leaderboard shows.
struct Shown {
    std::shared_ptr<Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::World> world;
    SpawnView spawn;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

// Alliance rules of `name` in league `league` of season s1.
ferrox::Ref<Doubles::AllianceRules> Alliance(const std::string& name, const char* league,
                                             std::int32_t level, std::int32_t members) {
    auto& world = *Current().world;
    auto rules = Doubles::AllianceRules::New(nullptr, world.reference.Get());
    rules->SetTimeProvider(world.clock.Get());
    // The defaults come first, because the lines below write into the state they set up, its
    // season state included.
    rules->ApplyDefaultAllianceState();
    auto state = rules->GetState();
    state->name = ferrox::NewString(name.c_str());
    state->displayName = state->name;
    state->banner = ferrox::NewString("banner_fox");
    state->level = level;
    state->membersCount = members;
    state->bastion = nullptr;
    // A null league leaves the season fields as the defaults made them; both calls in this file
    // pass "gold".
    if (league) {
        state->allianceSeasonState->lastActiveSeason =
            world.reference->Get<SeasonRef>(ferrox::NewString("s1"));
        state->allianceSeasonState->lastActiveLeague =
            world.reference->Get<LeagueRef>(ferrox::NewString(league));
    }
    return rules;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleLeaderboard(Boards::LeaderboardView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_RANK"}, "Rank"},
                                   {{"", "IDS_PAGE"}, "Page"},
                                   {{"", "IDS_LEADERBOARDS_RESETS_ON"}, "Resets on"},
                                   {{"", "IDS_LVL_X_IN_BRACKETS"}, "(Lv {0})"},
                                   {{"", "IDS_ALLIANCE_LEADERBOARD_ITEM_FUNDS"}, "Funds"}}}},
                                "en-US");
    Shown& shown = Current();
    shown.spawn = std::move(spawn);
    shown.world = std::make_shared<Tarnwick::UIIoC::Game::Common::Chat::Testing::World>(
        false, 6, Doubles::kBoardLeagues);
    auto orders = ferrox::New<Doubles::BoardOrders>();
    auto home = ferrox::New<Doubles::BoardDigest>();
    // Made only now that shown.world is set, as Alliance() dereferences it for the reference
    // tables and the clock.
    home->rules = Alliance("Home", "gold", 4, 7);
    home->validSummary = true;

    Boards::LeaderboardServices services;
    services.playInfo = shown.world->rules;
    services.orders = orders;
    services.allianceDigest = home;
    services.itemFactory = Boards::AllianceLeaderboardItemViewModelFactory::Static(
        [](ObjectRef alliance, std::int32_t score, std::int32_t place, Boards::Mode mode) {
            return ObjectRef(Boards::LeaderboardItemViewModel::New(alliance, score, place, mode));
        });
    // Each row's alliance with its summary: level and members by its name's length.
    services.allianceDigestFactory = Boards::BoardDigestFactory::Static([](ferrox::StringRef name) {
        auto digest = ferrox::New<Doubles::BoardDigest>();
        const std::string text = ferrox::ToUtf8(name.Get());
        const auto size = static_cast<std::int32_t>(text.size());
        // The length is in UTF-8 bytes and counts colour markup. The remainders keep the level
        // within 6 to 12 and the members within 1 to 5: "Ravens" has 6 bytes, so level 12 - 6 = 6
        // and 1 + 1 = 2 members; "[e8833e]Owls[-]" has 15, so level 11 and 1 member.
        digest->rules = Alliance(text, "gold", 12 - size % 7, 1 + size % 5);
        digest->validSummary = true;
        return ObjectRef(digest);
    });
    auto vm = Boards::LeaderboardViewModel::New(services);
    // The page's answer: ten alliances, scored from 98,000 down.
    const char* const names[] = {"Ravens", "[e8833e]Owls[-]", "Foxes",  "Moles",  "Herons",
                                 "Lynxes", "Badgers",         "Otters", "Wolves", "Stoats"};
    auto entries = Entries::New();
    for (std::int32_t i = 0; i < 10; ++i) {
        auto entry = ferrox::New<GroupEntry>();
        entry->groupName = ferrox::NewString(names[i]);
        // Falls by 7,350 a place, from 98,000 at i = 0 to 98,000 - 66,150 = 31,850 at i = 9, so
        // the scores agree with ranks 1 to 10.
        entry->score = 98000 - 7350 * i;
        entry->rank = i + 1;
        entries->Add(entry);
    }
    // Comes after the view model is made, so that a handler left in the orders during its
    // construction gets the page. With no handler the entries go nowhere.
    if (orders->answer)
        orders->answer->Invoke(entries);

    ferrox::Ref<Boards::LeaderboardView> self(&view);
    self->Setup(Boards::LeaderboardItemFactory::Static([]() -> ObjectRef {
        System::Object* made =
            Current().spawn ? Current().spawn(Boards::kLeaderboardItemPrefab, "LeaderboardItemView")
                            : nullptr;
        // A null, or a view of another class, fails the cast and is returned below without a
        // Setup.
        if (auto* row = dynamic_cast<Boards::LeaderboardItemView*>(made))
            row->Setup(nullptr);
        return ObjectRef(made);
    }));
    self->set_viewModel(vm);
    // The view lets go of the view model before that is destroyed, and the static state is emptied
    // after both, since the factories read it. The captures keep the doubles alive until then.
    return [self, vm, orders, home] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
