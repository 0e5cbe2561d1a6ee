#include "SampleChatPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace chat = Vorn::Tarnwick::UIIoC::Game::Common::Chat;
namespace mailbox = Vorn::Tarnwick::UIIoC::Game::Common::Mailbox;
namespace boards = Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards;

// The kit parts the builder does not lay out (a plain scroll view, an input, a widget grid, a
// virtual scroll view, a grid) are stored as empty references: the views skip what is missing.
template <class T> struct ChatPartOf { static constexpr ViewPart value = ViewPartOf<T>::value; };
#define SAMPLE_CHAT_EMPTY_PART(type_)                                                              \
    template <> struct ChatPartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<UIScrollView>)
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<UIInput>)
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<::UIWidgetGrid>)
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<::UIVirtualScrollView>)
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<UIGrid>)
SAMPLE_CHAT_EMPTY_PART(ferrox::Ref<mailbox::MailboxItemView>)
#undef SAMPLE_CHAT_EMPTY_PART

#define SAMPLE_CHAT_PART_FIELD(type_, name_, flags_)                                               \
    ::sample_content::ViewPartField{#name_, ::sample_content::StoredFieldNames(                    \
                                                {::sample_content::DeclaredField{#name_, flags_}}) \
                                                    .empty()                                       \
                                                ? ::sample_content::ViewPart::NotStored            \
                                                : ChatPartOf<type_>::value},
#define SAMPLE_CHAT_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)         \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_CHAT_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleChatPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = {
        SAMPLE_CHAT_PREFAB(chat::kChatDialogPrefab, "ChatView", chat::kChatNamespace,
                           VORN_CHATVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_CHAT_PREFAB(mailbox::kMailboxPrefab, "MailboxView", mailbox::kMailboxNamespace,
                           VORN_MAILBOXVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_CHAT_PREFAB(boards::kLeaderboardPrefab, "LeaderboardView",
                           boards::kLeaderboardsNamespace, VORN_LEADERBOARDVIEW_FIELDS, 1280.0f,
                           720.0f, true),
        SAMPLE_CHAT_PREFAB(boards::kLeaderboardItemPrefab, "LeaderboardItemView",
                           boards::kLeaderboardsNamespace, VORN_LEADERBOARDITEMVIEW_FIELDS, 1100.0f,
                           90.0f, false),
        SAMPLE_CHAT_PREFAB(boards::kLeaderboardSortPrefab, "AllianceLeaderboardSortView",
                           boards::kLeaderboardsNamespace, VORN_ALLIANCELEADERBOARDSORTVIEW_FIELDS,
                           680.0f, 560.0f, true),
        SAMPLE_CHAT_PREFAB(boards::kLeaderboardSortItemPrefab, "AllianceLeaderboardSortItemView",
                           boards::kLeaderboardsNamespace,
                           VORN_ALLIANCELEADERBOARDSORTITEMVIEW_FIELDS, 600.0f, 70.0f, false),
        SAMPLE_CHAT_PREFAB("RankingsRewardsView", "RankingsRewardsView",
                           boards::RankingsRewards::kRankingsRewardsNamespace,
                           VORN_RANKINGSREWARDSVIEW_FIELDS, 680.0f, 560.0f, true),
        SAMPLE_CHAT_PREFAB("LeagueRewardsView", "LeagueRewardsView",
                           boards::RankingsRewards::kRankingsRewardsNamespace,
                           VORN_LEAGUEREWARDSVIEW_FIELDS, 600.0f, 60.0f, false),
    };
    return declarations;
}
#undef SAMPLE_CHAT_PREFAB
#undef SAMPLE_CHAT_PART_FIELD

LayoutClassFields SampleChatClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleChatPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleChatPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleChatClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleChatPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddChatPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleChatPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
