#include "SampleChatPrefabs.h"

#include "SampleScreenLayouts.h"
#include "SampleTextInputs.h"
#include "SampleViewParts.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Screens/Common/Chat/ChatActions.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/Common/Mailbox/AllianceInfo.h"
#include "UI/Screens/Common/Mailbox/AllianceMails.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Screens/Common/Mailbox/PvpReportMail.h"
#include "UI/Screens/Common/Mailbox/ReportMails.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Widgets/UIWidget.h"

#include <cstring>
#include <memory>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace chat = Vorn::Tarnwick::UIIoC::Game::Common::Chat;
namespace mailbox = Vorn::Tarnwick::UIIoC::Game::Common::Mailbox;
namespace boards = Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards;
namespace message = Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage;

// Nested views the builder does not make are stored as empty references: the views skip what
// is missing (the mailbox's row and the alliance mail's panel are nested views). The kit's parts
// (scroll views, inputs, grids) are the shared builder's.
template <class T> struct ChatPartOf { static constexpr ViewPart value = ViewPartOf<T>::value; };
#define SAMPLE_CHAT_EMPTY_PART(type_)                                                              \
    template <> struct ChatPartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_CHAT_EMPTY_PART(
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents::DragEventProvider>)
#undef SAMPLE_CHAT_EMPTY_PART
// A row's widgets that follow its height (the chat row's background): one sprite.
template <> struct ChatPartOf<ferrox::ArrayRef<ferrox::Ref<UIWidget>>> {
    static constexpr ViewPart value = ViewPart::Widgets;
};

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

// A mail view's fields: the frame's, then its own (a base class's fields come first).
#define SAMPLE_NOTIFICATION_MAIL_FIELDS(F)                                                         \
    VORN_MAILMESSAGEVIEW_FIELDS(F) VORN_NOTIFICATIONMAILVIEW_FIELDS(F)
#define SAMPLE_PVP_REPORT_FIELDS(F) VORN_MAILMESSAGEVIEW_FIELDS(F) VORN_PVPREPORTVIEW_FIELDS(F)
#define SAMPLE_ALLIANCE_MAIL_FIELDS(F)                                                             \
    VORN_MAILMESSAGEVIEW_FIELDS(F)                                                                 \
    VORN_BASEALLIANCEMAILVIEW_FIELDS(F) VORN_ALLIANCEMAILVIEW_FIELDS(F)
#define SAMPLE_INVITE_MAIL_FIELDS(F)                                                               \
    VORN_MAILMESSAGEVIEW_FIELDS(F) VORN_ALLIANCEINVITEMAILVIEW_FIELDS(F)
#define SAMPLE_LEADERBOARD_MAIL_FIELDS(F)                                                          \
    VORN_MAILMESSAGEVIEW_FIELDS(F) VORN_LEADERBOARDGENERALMAILVIEW_FIELDS(F)
#define SAMPLE_SHARE_MAIL_FIELDS(F)                                                                \
    VORN_MAILMESSAGEVIEW_FIELDS(F) VORN_SHAREINFUSIONMAILVIEW_FIELDS(F)

// The dialog's message list, about the message area's top left corner: a window of six rows of
// the least height (a row of one line), as wide as the area inside its margins. The rows are
// drawn at the scale that fits those six rows into the window, and are as wide as the window at
// that scale, less the window's soft edges.
constexpr float kChatListLeft = 20.0f, kChatListTop = -5.0f;
constexpr float kChatListWidth = 1160.0f, kChatListHeight = 570.0f;
constexpr int32_t kChatListRows = 6;
constexpr float kChatRowScale =
    kChatListHeight / static_cast<float>(kChatListRows * chat::ChatItemView::MinimumSize);
constexpr int32_t kChatRowWidth = static_cast<int32_t>((kChatListWidth - 12.0f) / kChatRowScale);

// A message row from its top left corner down, at the row's own measures: the header (photo,
// name, alliance, the leader's training level under the name, and at the row's right end the
// time, the delivery mark and the menu) over the text, which starts at the header's height and
// wraps at the measured width in the measured font size, growing downwards; the background
// follows the row's height across the whole row.
std::vector<PlacedField> ChatRowPlaces() {
    using Row = chat::ChatItemView;
    const float textTop = -static_cast<float>(Row::HeaderHeight);
    const float right = static_cast<float>(kChatRowWidth);
    PlacedField menu{"MenuButton", right - 400.0f, -100.0f, 220, 72};
    menu.sizesButton = true;
    return {
        {"Photo", 16.0f, -16.0f, 120, 120, LookPivot::TopLeft},
        {"PhotoBackground", 16.0f, -16.0f, 120, 120, LookPivot::TopLeft},
        {"NameLabel", 160.0f, -40.0f, 420, 48, LookPivot::Left, 40, 0, 1},
        {"AllianceName", 600.0f, -40.0f, 200, 48, LookPivot::Left, 36, 0, 1},
        {"TrainingLevelLabel", 310.0f, -110.0f, 120, 44, LookPivot::Left, 32, 0, 1},
        {"TimeStampLabel", right - 40.0f, -40.0f, 240, 44, LookPivot::Right, 32, 0, 3},
        {"DeliveredIndicator", right - 180.0f, -100.0f},
        menu,
        {"MessageLabel", 100.0f, textTop, Row::LabelWidth, Row::LabelLineHeight, LookPivot::TopLeft,
         Row::LabelFontSize, 3, 1},
        {"ResizableWidgets", 0.0f, 0.0f, kChatRowWidth, Row::MinimumSize, LookPivot::TopLeft, 20, 0,
         2, "Panel"},
    };
}

// The mailbox's rows: one entry a line, in the frame's right part beside the other widgets.
constexpr int32_t kMailRowWidth = 640;
constexpr int32_t kMailRowPitch = 120;

// A mail entry about its centre: the result mark or the agent's portrait with its level, the
// title over the summary, the time and the open button on the right.
std::shared_ptr<const ViewPrefabDeclaration> MailboxRowDeclaration() {
    ViewPrefabDeclaration row = WithPlaced(
        SAMPLE_CHAT_PREFAB("MailboxItemView", "MailboxItemView", mailbox::kMailboxNamespace,
                           VORN_MAILBOXITEMVIEW_FIELDS, 640.0f, 110.0f, false),
        {
            {"resultSprite", -280.0f, 10.0f, 64, 64, LookPivot::Center},
            {"AgentImage", -280.0f, 10.0f, 70, 70, LookPivot::Center},
            {"RarityFrame", -280.0f, 10.0f, 76, 76, LookPivot::Center},
            {"LeaderTrainingLevelLabel", -268.0f, -43.0f, 40, 22, LookPivot::Center, 18},
            {"AgentIconGroup", -280.0f, 0.0f},
            {"MoneyIcon", 200.0f, -30.0f},
            {"NewIndicator", -318.0f, 44.0f},
            {"TitleLabel", -220.0f, 28.0f, 330, 30, LookPivot::Left, 24, 0, 1},
            {"SummaryLabel", -220.0f, -16.0f, 380, 50, LookPivot::Left, 18, 0, 1},
            {"TimeStampLabel", 310.0f, 28.0f, 150, 26, LookPivot::Right, 18, 0, 3},
            {"OpenButton", 250.0f, -22.0f},
        });
    // The sender's training level reads under the portrait beside a star, as the agents' cards
    // show it: a bare number there said nothing.
    row.icons = {{"LeaderTrainingLevelLabel", "ui_agent_property_Star", -28.0f, 0.0f, 22, 22}};
    return std::make_shared<const ViewPrefabDeclaration>(std::move(row));
}

// A layout file of a nested view that does not read: the prefabs' writing fails with it.
std::string& ChatNestedLayoutError() {
    static std::string error;
    return error;
}

// The alliance panel of an alliance mail, laid out by its layout file
// (layouts/AllianceInfoView.layout), which the nested view's owner reads.
std::shared_ptr<const ViewPrefabDeclaration> AlliancePanelDeclaration() {
    namespace panel = Vorn::Tarnwick::UIIoC::Game::AllianceOld;
    ViewPrefabDeclaration declared =
        SAMPLE_CHAT_PREFAB("AllianceInfoView", "AllianceInfoView", panel::kAllianceOldNamespace,
                           VORN_ALLIANCEINFOVIEW_FIELDS, 640.0f, 100.0f, false);
    std::string error;
    if (!ApplyScreenLayout(declared, error) && ChatNestedLayoutError().empty())
        ChatNestedLayoutError() = error;
    return std::make_shared<const ViewPrefabDeclaration>(std::move(declared));
}

// The leaderboard's page: ten rows one a line beside the screen's other widgets.
constexpr int32_t kBoardRowWidth = 640;
constexpr int32_t kBoardRowPitch = 52;

// A leaderboard row from its left edge: the rank's icon and place, the banner, the name with its
// level, the members and the funds with their caption.
std::vector<PlacedField> BoardRowPlaces() {
    return {
        {"RankIcon", 20.0f, 0.0f, 36, 36, LookPivot::Center},
        {"PlaceLabel", 50.0f, 0.0f, 50, 30, LookPivot::Left, 22, 0, 1},
        {"Image", 130.0f, 0.0f, 44, 44, LookPivot::Center},
        {"NameLevelLabel", 165.0f, 0.0f, 270, 30, LookPivot::Left, 20, 0, 1},
        {"MembersLabel", 450.0f, 0.0f, 80, 30, LookPivot::Left, 20, 0, 1},
        {"FundsLabel", 545.0f, 11.0f, 90, 18, LookPivot::Left, 14, 0, 1},
        {"FundsValueLabel", 545.0f, -10.0f, 90, 22, LookPivot::Left, 18, 0, 1},
        {"NormalBackground", 320.0f, 0.0f},
    };
}

// The leaderboard screen: the page's rows in the middle, the date, the league, the rewards,
// the two boards' toggles and the paging in a column on the left, below the main bar's top
// strip (the builder's cells would put them under it).
std::vector<PlacedField> BoardScreenPlaces() {
    constexpr float kLeft = -550.0f, kRight = -400.0f;
    return {
        {"ScrollView", -320.0f, 215.0f, kBoardRowWidth, kBoardRowPitch},
        {"ItemsLayout", 0.0f, 0.0f, kBoardRowWidth, kBoardRowPitch},
        {"DateLabel", -475.0f, 195.0f, 300, 30, LookPivot::Center, 18},
        {"RankButton", kLeft, 150.0f, 140, 44},
        {"RankLabel", kRight, 150.0f, 140, 30, LookPivot::Center, 20},
        {"RewardsButton", kLeft, 100.0f, 140, 44},
        {"HelpButton", kRight, 100.0f, 140, 44},
        {"WarsToggle", kLeft, 50.0f, 140, 44},
        {"VillainsToggle", kRight, 50.0f, 140, 44},
        {"PreviousPageButton", kLeft, 0.0f, 140, 44},
        {"NextPageButton", kRight, 0.0f, 140, 44},
        {"PageLabel", -475.0f, -45.0f, 200, 30, LookPivot::Center, 20},
    };
}

// The mini chat's entries: one line each, as wide as the strip's list.
constexpr int32_t kMiniChatRowWidth = 240;
constexpr int32_t kMiniChatRowHeight = 30;
// The strip's list window about the main bar's centre: its first line's middle. Its three lines
// fill the band of home's left column between the lower plate (93 units below the middle) and
// the leader and chat buttons (195 below), from the screen's left edge.
constexpr float kMiniChatListX = -640.0f + 15.0f + kMiniChatRowWidth / 2.0f;
constexpr float kMiniChatListY = -118.0f;
// The hide button at the list's right end, still in the plates' column (home's tiles start 296
// units left of the middle); the unread badge on its top right corner.
constexpr float kMiniChatButtonX = -352.0f, kMiniChatButtonY = -150.0f;
constexpr int32_t kMiniChatButtonWidth = 60, kMiniChatButtonHeight = 40;
// The badge: a small red plate holding the count, which shows only while a message is unread
// (the view shows the plate, the bubble, only then; the count is on it).
constexpr float kMiniChatBadgeX = kMiniChatButtonX + 24.0f, kMiniChatBadgeY = -128.0f;
constexpr int32_t kMiniChatBadgeWidth = 30, kMiniChatBadgeHeight = 24;
// Hidden, the strip slides left until only its hide button shows, at the screen's left edge,
// in a tenth of a second.
constexpr float kMiniChatSlide = -640.0f + 2.0f + kMiniChatButtonWidth / 2.0f - kMiniChatButtonX;
constexpr float kMiniChatSlideSeconds = 0.1f;

ViewPrefabDeclaration MiniChatStripDeclaration() {
    // About the main bar's centre: the list of three entries above the leader and chat buttons
    // in the bottom left corner, the hide button at its right end with the unread badge on its
    // corner. Hidden, the strip slides left until only the hide button (and its badge) shows.
    PlacedField hide{"HideButton",
                     kMiniChatButtonX,
                     kMiniChatButtonY,
                     kMiniChatButtonWidth,
                     kMiniChatButtonHeight,
                     LookPivot::Center,
                     18,
                     0,
                     2,
                     "ButtonBlue"};
    hide.sizesButton = true;
    // The count on its plate, drawn over it.
    PlacedField badge{
        "UnreadMessageCountLabel", 0.0f, 0.0f, kMiniChatBadgeWidth, kMiniChatBadgeHeight - 2,
        LookPivot::Center,         16};
    badge.under = "UnreadMessageCountBubble";
    badge.depth = 14;
    ViewPrefabDeclaration declared = WithPlaced(
        SAMPLE_CHAT_PREFAB("MiniChat", "MiniChatView",
                           Vorn::Tarnwick::UIIoC::Game::Chat::kChatNamespace,
                           VORN_MINICHATVIEW_FIELDS, 480.0f, 130.0f, false),
        {
            {"ScrollView", kMiniChatListX, kMiniChatListY, kMiniChatRowWidth, kMiniChatRowHeight},
            {"Grid", 0.0f, 0.0f, kMiniChatRowWidth, kMiniChatRowHeight},
            hide,
            {"UnreadMessageCountBubble", kMiniChatBadgeX, kMiniChatBadgeY, kMiniChatBadgeWidth,
             kMiniChatBadgeHeight},
            badge,
            {"TweenPosition", kMiniChatSlide, 0.0f},
        });
    declared.scrolled = {{"Grid", "ScrollView"}};
    // The toggle shows the chat's bubble, not a word: the same button hides the strip and shows
    // it again, and a caption ("Hide") would be wrong while it is hidden. Drawn over the face,
    // under the unread badge.
    declared.icons = {{"UnreadMessageCountBubble", "ButtonRed", 0.0f, 0.0f, kMiniChatBadgeWidth,
                       kMiniChatBadgeHeight},
                      {"HideButton", "IconChat", 0.0f, 0.0f, 30, 30, 4}};
    // The view slides a hidden strip out as soon as it is wired, from the shown place (a fresh
    // player's strip starts hidden): a quick slide is over before the first screen under the
    // main bar draws, so a hidden strip's texts never show at home's left edge.
    declared.numbers = {{"TweenPosition", kMiniChatSlideSeconds}};
    return declared;
}

void ClipMiniChatListToItsPlace(LayoutNode& strip) {
    // The builder gives a list outside its view's frame a window as wide as the frame: the
    // strip's list lies left of it, and that window would stand off the list and cut its line.
    // The list's panel clips to the list's own place instead, from the list's first line (its
    // place) down.
    constexpr int32_t kListsQueue = 3100; // the views' lists draw after their screens
    // Three lines from the list's place down (the newest texts the strip shows), inside the
    // soft edges, where the list resets its rows.
    constexpr int32_t kLines = 3;
    const float softness = PanelWindow{}.softness;
    const float height = kLines * kMiniChatRowHeight + 2.0f * softness;
    for (LayoutNode& child : strip.children) {
        if (child.name != "ScrollView")
            continue;
        for (LayoutComponent& component : child.components) {
            if (std::strcmp(component.className, "UIPanel") != 0)
                continue;
            component.fields.clear();
            FieldRecord record(component.fields);
            PanelFields(record,
                        SoftClipWindow(-kMiniChatRowWidth / 2.0f,
                                       kMiniChatRowHeight / 2.0f + softness, kMiniChatRowWidth,
                                       height),
                        static_cast<int32_t>(UIPanelRenderQueue::Automatic), kListsQueue);
        }
    }
}

// The chat dialog: the three category tabs along the top, each with its unread badge (the count
// inside the badge's group, so it hides with it), and below them the message region: the big
// container spans the frame, the small one leaves the room list its column on the left. The
// message area (a panel under the rows) is anchored to one of them and carries the message list
// at its top left corner, so the list moves with it. The containers lie under the backdrop: they
// only give the area its place. The input line and its button along the bottom, between the
// area and the frame's lower rim, clear of both.
std::vector<PlacedField> ChatDialogPlaces() {
    constexpr float kTop = 300.0f, kLeft = -600.0f, kRoomColumn = 270.0f, kTabsY = 332.0f;
    constexpr int32_t kWidth = 1200, kHeight = 580, kUnderBackdrop = -30, kUnderRows = -5;
    constexpr float kInputY = -318.0f;
    std::vector<PlacedField> places;
    const char* const tabs[][3] = {
        {"GeneralToggle", "GeneralMessagesIndicatorGroup", "GeneralMessagesLabel"},
        {"AllianceToggle", "AllianceMessagesIndicatorGroup", "AllianceMessagesLabel"},
        {"PrivateToggle", "PrivateMessagesIndicatorGroup", "PrivateMessagesLabel"}};
    float x = kLeft + 70.0f;
    for (const auto& tab : tabs) {
        places.push_back({tab[0], x, kTabsY, 140, 44});
        places.push_back({tab[1], x + 62.0f, kTabsY + 14.0f, 2, 2});
        PlacedField count{tab[2], 0.0f, 0.0f, 40, 26, LookPivot::Center, 18};
        count.under = tab[1];
        places.push_back(count);
        x += 160.0f;
    }
    PlacedField big{"BigContainer", kLeft, kTop, kWidth, kHeight, LookPivot::TopLeft};
    big.depth = kUnderBackdrop;
    const int32_t smallWidth = kWidth - static_cast<int32_t>(kRoomColumn);
    PlacedField small{"SmallContainer", kLeft + kRoomColumn, kTop, smallWidth,
                      kHeight,          LookPivot::TopLeft};
    small.depth = kUnderBackdrop;
    PlacedField area{"MessagesArea", kLeft, kTop, kWidth, kHeight, LookPivot::TopLeft};
    area.sprite = "Panel";
    area.depth = kUnderRows;
    PlacedField list{"MessagesScrollView", kChatListLeft, kChatListTop,
                     static_cast<int32_t>(kChatListWidth), static_cast<int32_t>(kChatListHeight)};
    list.under = "MessagesArea";
    PlacedField rooms{"InterlocutorsGroup", kLeft, kTop, 2, 2, LookPivot::TopLeft};
    PlacedField roomList{"InterlocutorsScroll", 130.0f, -static_cast<float>(kHeight) / 2.0f, 250,
                         kHeight};
    roomList.under = "InterlocutorsGroup";
    places.insert(places.end(), {big,
                                 small,
                                 area,
                                 list,
                                 rooms,
                                 roomList,
                                 {"MessageInput", -100.0f, kInputY, 900, 40},
                                 {"SubmitButton", 480.0f, kInputY, 160, 40},
                                 {"CloseButton", 540.0f, kTabsY, 140, 44}});
    return places;
}

const std::vector<ViewPrefabDeclaration>& SampleChatPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithScrolledContent(
        WithFullscreenSlides(
            WithDialogs(
                {
                    WithPlaced(SAMPLE_CHAT_PREFAB(chat::kChatDialogPrefab, "ChatView",
                                                  chat::kChatNamespace, VORN_CHATVIEW_FIELDS,
                                                  1280.0f, 720.0f, true),
                               ChatDialogPlaces()),
                    WithPlaced(SAMPLE_CHAT_PREFAB(
                                   chat::kChatItemPrefab, "ChatItemView", chat::kChatNamespace,
                                   VORN_CHATITEMVIEW_FIELDS, static_cast<float>(kChatRowWidth),
                                   static_cast<float>(chat::ChatItemView::MinimumSize), false),
                               ChatRowPlaces()),
                    SAMPLE_CHAT_PREFAB(chat::kChatInterlocutorPrefab, "ChatRoomButtonView",
                                       chat::kChatNamespace, VORN_CHATROOMBUTTONVIEW_FIELDS, 240.0f,
                                       60.0f, false),
                    WithNested(
                        WithPlaced(
                            SAMPLE_CHAT_PREFAB(mailbox::kMailboxPrefab, "MailboxView",
                                               mailbox::kMailboxNamespace, VORN_MAILBOXVIEW_FIELDS,
                                               1280.0f, 720.0f, true),
                            {{"ScrollView", 0.0f, 220.0f, kMailRowWidth, kMailRowPitch},
                             {"Grid", 0.0f, 0.0f, kMailRowWidth, kMailRowPitch},
                             // The tabs over the list's left end, below the main bar's
                             // top strip, each with its unread count at its right end.
                             {"ReportsToggle", -150.0f, 185.0f, 140, 44},
                             {"ReportsCountLabel", -90.0f, 200.0f, 40, 26, LookPivot::Center, 18},
                             {"NotificationsToggle", 70.0f, 185.0f, 140, 44},
                             {"NotificationsCountLabel", 130.0f, 200.0f, 40, 26, LookPivot::Center,
                              18}}),
                        {{"TemplateItem", MailboxRowDeclaration()}}),
                    WithPlaced(SAMPLE_CHAT_PREFAB(boards::kLeaderboardPrefab, "LeaderboardView",
                                                  boards::kLeaderboardsNamespace,
                                                  VORN_LEADERBOARDVIEW_FIELDS, 1280.0f, 720.0f,
                                                  true),
                               BoardScreenPlaces()),
                    WithPlaced(
                        SAMPLE_CHAT_PREFAB(boards::kLeaderboardItemPrefab, "LeaderboardItemView",
                                           boards::kLeaderboardsNamespace,
                                           VORN_LEADERBOARDITEMVIEW_FIELDS, 640.0f, 50.0f, false),
                        BoardRowPlaces()),
                    SAMPLE_CHAT_PREFAB(
                        boards::kLeaderboardSortPrefab, "AllianceLeaderboardSortView",
                        boards::kLeaderboardsNamespace, VORN_ALLIANCELEADERBOARDSORTVIEW_FIELDS,
                        680.0f, 560.0f, true),
                    SAMPLE_CHAT_PREFAB(
                        boards::kLeaderboardSortItemPrefab, "AllianceLeaderboardSortItemView",
                        boards::kLeaderboardsNamespace, VORN_ALLIANCELEADERBOARDSORTITEMVIEW_FIELDS,
                        600.0f, 70.0f, false),
                    SAMPLE_CHAT_PREFAB("RankingsRewardsView", "RankingsRewardsView",
                                       boards::RankingsRewards::kRankingsRewardsNamespace,
                                       VORN_RANKINGSREWARDSVIEW_FIELDS, 680.0f, 560.0f, true),
                    SAMPLE_CHAT_PREFAB("LeagueRewardsView", "LeagueRewardsView",
                                       boards::RankingsRewards::kRankingsRewardsNamespace,
                                       VORN_LEAGUEREWARDSVIEW_FIELDS, 600.0f, 60.0f, false),
                    SAMPLE_CHAT_PREFAB(
                        Vorn::Tarnwick::UIIoC::Game::Common::ChatActions::kChatActionsPrefab,
                        "ChatActionsView",
                        Vorn::Tarnwick::UIIoC::Game::Common::ChatActions::kChatActionsNamespace,
                        VORN_CHATACTIONSVIEW_FIELDS, 560.0f, 420.0f, true),
                    SAMPLE_CHAT_PREFAB(Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions::
                                           kPrivateRoomActionsPrefab,
                                       "ChatPrivateRoomActionsView",
                                       Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions::
                                           kPrivateRoomActionsNamespace,
                                       VORN_CHATPRIVATEROOMACTIONSVIEW_FIELDS, 560.0f, 300.0f,
                                       true),
                    WithPlaced(
                        SAMPLE_CHAT_PREFAB(Vorn::Tarnwick::UIIoC::Game::Chat::kMiniChatItemPrefab,
                                           "MiniChatItemView",
                                           Vorn::Tarnwick::UIIoC::Game::Chat::kChatNamespace,
                                           VORN_MINICHATITEMVIEW_FIELDS, kMiniChatRowWidth,
                                           kMiniChatRowHeight, false),
                        // The grid puts an entry's origin at the bottom of its line.
                        {{"ContentsLabel", 0.0f, kMiniChatRowHeight / 2.0f, kMiniChatRowWidth,
                          kMiniChatRowHeight, LookPivot::Center, 20, 0, 1}}),
                    SAMPLE_CHAT_PREFAB("NotificationMailView", "NotificationMailView",
                                       "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.Notification",
                                       SAMPLE_NOTIFICATION_MAIL_FIELDS, 680.0f, 480.0f, true),
                    SAMPLE_CHAT_PREFAB(
                        "PvpReportView", "PvpReportView",
                        "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.PvpReportMessage",
                        SAMPLE_PVP_REPORT_FIELDS, 680.0f, 480.0f, true),
                    WithNested(SAMPLE_CHAT_PREFAB("AllianceMailView", "AllianceMailView",
                                                  message::kAllianceMailNamespace,
                                                  SAMPLE_ALLIANCE_MAIL_FIELDS, 680.0f, 480.0f,
                                                  true),
                               {{"allianceInfoView", AlliancePanelDeclaration()}}),
                    SAMPLE_CHAT_PREFAB("AllianceInviteMailView", "AllianceInviteMailView",
                                       message::kAllianceMailNamespace, SAMPLE_INVITE_MAIL_FIELDS,
                                       680.0f, 480.0f, true),
                    SAMPLE_CHAT_PREFAB("LeaderboardGeneralMailView", "LeaderboardGeneralMailView",
                                       message::kLeaderboardMailNamespace,
                                       SAMPLE_LEADERBOARD_MAIL_FIELDS, 680.0f, 480.0f, true),
                    SAMPLE_CHAT_PREFAB("ShareInfusionMailView", "ShareInfusionMailView",
                                       message::kShareInfusionMailNamespace,
                                       SAMPLE_SHARE_MAIL_FIELDS, 680.0f, 480.0f, true),
                },
                // What the shell opens as dialogs (the chat dialog full-screen).
                {chat::kChatDialogPrefab,
                 Vorn::Tarnwick::UIIoC::Game::Common::ChatActions::kChatActionsPrefab,
                 Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions::
                     kPrivateRoomActionsPrefab,
                 boards::kLeaderboardSortPrefab, "RankingsRewardsView", "NotificationMailView",
                 "PvpReportView", "AllianceMailView", "AllianceInviteMailView",
                 "LeaderboardGeneralMailView", "ShareInfusionMailView"}),
            {chat::kChatDialogPrefab}),
        {{chat::kChatDialogPrefab, "MessagesRoot", "MessagesScrollView"},
         {chat::kChatDialogPrefab, "InterlocutorsGrid", "InterlocutorsScroll"},
         {mailbox::kMailboxPrefab, "Grid", "ScrollView"},
         {boards::kLeaderboardPrefab, "ItemsLayout", "ScrollView"}});
    return declarations;
}
#undef SAMPLE_CHAT_PREFAB
#undef SAMPLE_NOTIFICATION_MAIL_FIELDS
#undef SAMPLE_PVP_REPORT_FIELDS
#undef SAMPLE_ALLIANCE_MAIL_FIELDS
#undef SAMPLE_INVITE_MAIL_FIELDS
#undef SAMPLE_LEADERBOARD_MAIL_FIELDS
#undef SAMPLE_SHARE_MAIL_FIELDS
#undef SAMPLE_CHAT_PART_FIELD

LayoutClassFields SampleChatClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleChatPrefabDeclarations())
        AddDeclaredClassFields(declared, classes);
    return classes;
}

namespace {

LayoutNode* ChildNamed(LayoutNode& parent, const std::string& name) {
    for (LayoutNode& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// The dialog's message list (under the message area): its rows (under "MessagesRoot", moved under
// the scroll view) at the list's scale, the scroll view's own panel the one the list reads its
// window from, clipped to the list's window (from the list's place to the right and down).
bool PlaceChatMessages(ViewPrefab& dialog, std::string& error) {
    LayoutNode* area = ChildNamed(dialog.root, "MessagesArea");
    LayoutNode* scroll = area ? ChildNamed(*area, "MessagesScrollView") : nullptr;
    if (!scroll || scroll->components.empty() ||
        std::string(scroll->components.front().className) != "UIPanel") {
        error = "ChatView: no panel on MessagesScrollView";
        return false;
    }
    scroll->scale = kChatRowScale;
    std::vector<uint8_t>& fields = scroll->components.front().fields;
    // The window as the builder wrote it, then its clipping and region replaced (the softness
    // and the queues kept), in the parent's units and then over the scale.
    const PanelWindow window = SoftClipWindow(0.0f, 0.0f, kChatListWidth, kChatListHeight);
    const float region[] = {window.x, window.y, window.width, window.height};
    constexpr size_t kClipping = 0, kRegion = 4;
    if (fields.size() < kRegion + sizeof region) {
        error = "ChatView: a short panel record on MessagesScrollView";
        return false;
    }
    for (int i = 0; i < 4; ++i)
        fields[kClipping + i] = static_cast<uint8_t>(window.clipping >> (8 * i));
    std::memcpy(fields.data() + kRegion, region, sizeof region);
    ScalePanelWindow(fields, scroll->scale);
    for (LayoutReference& reference : dialog.root.components.front().references)
        if (reference.node == "MessagesPanel") {
            reference.node = "MessagesArea/MessagesScrollView";
            reference.component = 0;
            return true;
        }
    error = "ChatView: no reference to MessagesPanel";
    return false;
}

} // namespace

bool SampleChatPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleChatClassFields();
    prefabs.clear();
    if (!ChatNestedLayoutError().empty()) {
        error = ChatNestedLayoutError();
        return false;
    }
    for (const ViewPrefabDeclaration& declared : SampleChatPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
        if (declared.path == chat::kChatDialogPrefab && !PlaceChatMessages(prefabs.back(), error))
            return false;
        // The message line takes a tap and shows what is typed into it, as the name fields do.
        if (declared.path == chat::kChatDialogPrefab) {
            ShowInputsOnTheirLabels(prefabs.back().root, "");
            if (!MakeInputsFocusable(prefabs.back(), declared, error))
                return false;
        }
        // The mailbox's row is the template its entries are copied from: stored hidden.
        if (declared.path == mailbox::kMailboxPrefab)
            if (LayoutNode* row = ChildNamed(prefabs.back().root, "TemplateItem"))
                row->active = false;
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
