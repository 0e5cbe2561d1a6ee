// The chat, mail and leaderboard prefabs as the builder lays them out: the rows' fields stand
// where their declarations place them, and each list's content scrolls inside its scroll view,
// whose panel is the one the chat's list reads its window from.
#include "SampleChatPrefabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using sample_content::LayoutNode;
using sample_content::ViewPrefab;

const ViewPrefab* PrefabAt(const std::vector<ViewPrefab>& prefabs, const std::string& path) {
    for (const ViewPrefab& prefab : prefabs)
        if (prefab.path == path)
            return &prefab;
    return nullptr;
}

// The node at a '/'-separated path below `root`, or null.
const LayoutNode* NodeAt(const LayoutNode& root, const std::string& path) {
    const LayoutNode* at = &root;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        const LayoutNode* found = nullptr;
        for (const LayoutNode& child : at->children)
            if (child.name == name)
                found = &child;
        at = found;
        start = end + 1;
    }
    return at;
}

class SampleChatPrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample_content::SampleChatPrefabs(prefabs, error)) << error;
    }
    const LayoutNode& Root(const char* path) {
        const ViewPrefab* prefab = PrefabAt(prefabs, path);
        EXPECT_NE(prefab, nullptr) << path;
        static const LayoutNode none;
        return prefab ? prefab->root : none;
    }
    std::vector<ViewPrefab> prefabs;
    std::string error;
};

TEST_F(SampleChatPrefabsTest, RowFieldsStandWhereTheirDeclarationsPlaceThem) {
    struct Place {
        const char* prefab;
        const char* node;
        float x, y;
    };
    // The chat row's text starts under its 152-unit header; the row's background at its corner.
    const Place kPlaces[] = {
        {"ChatItem", "MessageLabel", 100.0f, -152.0f},
        {"ChatItem", "NameLabel", 160.0f, -40.0f},
        {"ChatItem", "ResizableWidgets", 0.0f, 0.0f},
        {"AllianceLeaderboardItem", "NameLevelLabel", 165.0f, 0.0f},
        {"AllianceLeaderboardItem", "FundsValueLabel", 545.0f, -10.0f},
        {"MailboxView", "TemplateItem/TitleLabel", -220.0f, 28.0f},
        {"MailboxView", "TemplateItem/OpenButton", 250.0f, -22.0f},
        // The sender's training level under the portrait, its star at its left.
        {"MailboxView", "TemplateItem/LeaderTrainingLevelLabel", -268.0f, -43.0f},
        {"MailboxView", "TemplateItem/LeaderTrainingLevelLabel/Icon", -28.0f, 0.0f},
        // The leaderboard's list clips to its window of whole rows: its scroll view stays at the
        // root's origin and the rows hang from where the page's first row begins.
        {"AllianceLeaderboardScreen", "ScrollView", 0.0f, 0.0f},
        {"AllianceLeaderboardScreen", "ScrollView/ItemsLayout", -150.0f, 215.0f},
    };
    for (const Place& place : kPlaces) {
        const LayoutNode* node = NodeAt(Root(place.prefab), place.node);
        ASSERT_NE(node, nullptr) << place.prefab << ": " << place.node;
        EXPECT_EQ(node->position.x, place.x) << place.prefab << ": " << place.node;
        EXPECT_EQ(node->position.y, place.y) << place.prefab << ": " << place.node;
    }
}

// The main bar's mini chat strip over home: shown, its three lines, unread badge and hide button
// fill the band of home's left column between the lower plate (93 units below the middle) and
// the leader and chat buttons (195 below), left of home's tiles (296 left of the middle); hidden,
// it slides left until only its hide button shows, whole, at the screen's left edge. The count
// lies on its bubble, which the view shows only while a message is unread, on the button's top
// right corner.
TEST(SampleMiniChatStrip, ShownItStaysInHomesLeftBandHiddenOnlyItsButtonShows) {
    const sample_content::ViewPrefabDeclaration strip = sample_content::MiniChatStripDeclaration();
    auto placed = [&strip](const char* field) {
        const auto it = std::find_if(strip.placed.begin(), strip.placed.end(),
                                     [field](const auto& p) { return p.field == field; });
        EXPECT_NE(it, strip.placed.end()) << field;
        return it != strip.placed.end() ? *it : sample_content::PlacedField{};
    };
    const float slide = placed("TweenPosition").x;
    struct Box {
        const char* field;
        float left, right, bottom, top;
    };
    const auto list = placed("ScrollView");
    const auto hide = placed("HideButton");
    const auto bubble = placed("UnreadMessageCountBubble");
    auto badge = placed("UnreadMessageCountLabel");
    EXPECT_EQ(badge.under, "UnreadMessageCountBubble");
    badge.x += bubble.x; // its place is about the bubble's
    badge.y += bubble.y;
    // The list's place is its first line's middle; its lines go down from there.
    const Box boxes[] = {
        {"ScrollView", list.x - list.width / 2.0f, list.x + list.width / 2.0f,
         list.y + list.height / 2.0f - 3.0f * list.height, list.y + list.height / 2.0f},
        {"HideButton", hide.x - hide.width / 2.0f, hide.x + hide.width / 2.0f,
         hide.y - hide.height / 2.0f, hide.y + hide.height / 2.0f},
        {"UnreadMessageCountLabel", badge.x - badge.width / 2.0f, badge.x + badge.width / 2.0f,
         badge.y - badge.height / 2.0f, badge.y + badge.height / 2.0f},
    };
    EXPECT_TRUE(hide.sizesButton); // the button's face is its place's size
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.field);
        EXPECT_GE(box.left, -640.0f);
        EXPECT_LE(box.right, -296.0f);
        EXPECT_GE(box.bottom, -195.0f);
        EXPECT_LE(box.top, -93.0f);
    }
    // Hidden: the list has left the screen, the hide button stands whole inside it.
    EXPECT_LE(boxes[0].right + slide, -640.0f);
    EXPECT_GE(boxes[1].left + slide, -640.0f);
    EXPECT_LE(boxes[1].right + slide, -640.0f + 80.0f);
    // The list and the hide button never meet.
    EXPECT_LE(boxes[0].right, boxes[1].left);
    // The badge sits on the button's top right corner: its middle inside the button's right half,
    // above the button's middle, clear of the list.
    const float badgeX = (boxes[2].left + boxes[2].right) / 2.0f;
    const float badgeY = (boxes[2].bottom + boxes[2].top) / 2.0f;
    EXPECT_GT(badgeX, hide.x);
    EXPECT_LE(badgeX, boxes[1].right);
    EXPECT_GT(badgeY, hide.y);
    EXPECT_LE(boxes[0].right, boxes[2].left);
    // The bubble carries a sprite of its own under the count; the toggle shows the chat's
    // bubble on its face's middle, a sign that reads the same whether it hides or shows the
    // strip, under the badge.
    ASSERT_EQ(strip.icons.size(), 2u);
    EXPECT_EQ(strip.icons[0].field, "UnreadMessageCountBubble");
    EXPECT_EQ(strip.icons[1].field, "HideButton");
    EXPECT_EQ(strip.icons[1].sprite, "IconChat");
    EXPECT_EQ(strip.icons[1].x, 0.0f);
    EXPECT_EQ(strip.icons[1].y, 0.0f);
    EXPECT_LT(strip.icons[1].depth, strip.icons[0].depth);
}

TEST_F(SampleChatPrefabsTest, ListsScrollInsideTheirScrollViews) {
    struct Scrolled {
        const char* prefab;
        const char* content;
    };
    const Scrolled kScrolled[] = {
        {"ChatDialog", "MessagesArea/MessagesScrollView/MessagesRoot"},
        {"ChatDialog", "InterlocutorsGroup/InterlocutorsScroll/InterlocutorsGrid"},
        {"MailboxView", "ScrollView/Grid"},
        {"AllianceLeaderboardScreen", "ScrollView/ItemsLayout"}};
    for (const Scrolled& scrolled : kScrolled) {
        EXPECT_NE(NodeAt(Root(scrolled.prefab), scrolled.content), nullptr)
            << scrolled.prefab << ": " << scrolled.content;
        const std::string content = scrolled.content;
        EXPECT_EQ(NodeAt(Root(scrolled.prefab), content.substr(content.rfind('/') + 1)), nullptr)
            << scrolled.prefab << ": the content stayed under the root";
    }
    // The chat's list reads its window from the scroll view's own panel.
    const LayoutNode& chat = Root("ChatDialog");
    ASSERT_FALSE(chat.components.empty());
    bool panel = false;
    for (const auto& reference : chat.components.front().references) {
        EXPECT_NE(reference.node, "MessagesPanel");
        panel = panel ||
                (reference.node == "MessagesArea/MessagesScrollView" && reference.component == 0);
    }
    EXPECT_TRUE(panel);
    const LayoutNode* scroll = NodeAt(chat, "MessagesArea/MessagesScrollView");
    ASSERT_NE(scroll, nullptr);
    ASSERT_FALSE(scroll->components.empty());
    EXPECT_STREQ(scroll->components.front().className, "UIPanel");
}

// The chat's message list clips to its window inside the message area: as stored the window
// starts at the list's origin and goes right and down, holds six whole rows of a single line
// (the least a row is high) at the list's scale, and a row's background spans its width without
// being cut.
TEST_F(SampleChatPrefabsTest, TheChatWindowHoldsWholeRowsAcrossTheMessageArea) {
    const LayoutNode* area = NodeAt(Root("ChatDialog"), "MessagesArea");
    const LayoutNode* scroll = NodeAt(Root("ChatDialog"), "MessagesArea/MessagesScrollView");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_FALSE(scroll->components.empty());
    const std::vector<uint8_t>& fields = scroll->components.front().fields;
    ASSERT_GE(fields.size(), 20u);
    int32_t clipping = 0;
    float region[4] = {};
    std::memcpy(&clipping, fields.data(), sizeof clipping);
    std::memcpy(region, fields.data() + 4, sizeof region);
    EXPECT_NE(clipping, 0) << "the list does not clip";
    // The window about the scroll view's object, in the rows' own measures.
    const float left = region[0] - region[2] / 2.0f, top = region[1] + region[3] / 2.0f;
    EXPECT_FLOAT_EQ(left, 0.0f);
    EXPECT_FLOAT_EQ(top, 0.0f);
    constexpr float kOneLineRow = 238.0f; // the row's least height, a header and one line
    EXPECT_NEAR(region[3], 6.0f * kOneLineRow, 0.5f);
    // The row's right-hand widgets (the time by its right edge, the menu by its middle, 220
    // wide) stay inside the window's width, its soft edges left clear.
    const float scale = scroll->scale;
    ASSERT_GT(scale, 0.0f);
    const struct {
        const char* field;
        float rightOfPlace;
    } rightHand[] = {{"TimeStampLabel", 0.0f}, {"MenuButton", 110.0f}};
    for (const auto& widget : rightHand) {
        const LayoutNode* node = NodeAt(Root("ChatItem"), widget.field);
        ASSERT_NE(node, nullptr) << widget.field;
        EXPECT_GT(node->position.x, region[2] / 2.0f) << widget.field << " is not at the right";
        EXPECT_LE(node->position.x + widget.rightOfPlace, region[2] - 8.0f / scale) << widget.field;
    }
    // The window lies inside the message area (the list's place is about the area's corner).
    EXPECT_GE(scroll->position.x, 0.0f);
    EXPECT_LE(scroll->position.y, 0.0f);
    EXPECT_LE(scroll->position.x + region[2] * scale, 1200.0f);
    EXPECT_GE(scroll->position.y - region[3] * scale, -580.0f); // the area's height
}

// The chat dialog's input line and its button sit along the bottom inside the frame: clear of
// the message area above them and of the frame's lower rim (4 units) below them, by a margin.
TEST(SampleChatDialog, TheInputAndSubmitSitInsideTheFrameClearOfTheArea) {
    const auto& declarations = sample_content::SampleChatPrefabDeclarations();
    const auto dialog =
        std::find_if(declarations.begin(), declarations.end(),
                     [](const auto& declared) { return declared.path == "ChatDialog"; });
    ASSERT_NE(dialog, declarations.end());
    auto placed = [&dialog](const char* field) {
        const auto it = std::find_if(dialog->placed.begin(), dialog->placed.end(),
                                     [field](const auto& p) { return p.field == field; });
        EXPECT_NE(it, dialog->placed.end()) << field;
        return it != dialog->placed.end() ? *it : sample_content::PlacedField{};
    };
    const auto area = placed("MessagesArea"); // pivoted at its top left corner
    const float areaBottom = area.y - static_cast<float>(area.height);
    const float frameBottom = -dialog->height / 2.0f, frameLeft = -dialog->width / 2.0f;
    constexpr float kRim = 4.0f, kMargin = 12.0f;
    for (const char* field : {"MessageInput", "SubmitButton"}) {
        const auto line = placed(field); // about its centre
        const float half = static_cast<float>(line.height) / 2.0f;
        const float halfWidth = static_cast<float>(line.width) / 2.0f;
        EXPECT_LE(line.y + half + kMargin, areaBottom) << field << " touches the message area";
        EXPECT_GE(line.y - half - kMargin, frameBottom + kRim) << field << " touches the rim";
        EXPECT_GE(line.x - halfWidth, frameLeft + kRim + kMargin) << field;
        EXPECT_LE(line.x + halfWidth, -frameLeft - kRim - kMargin) << field;
    }
}

// The chat opens on the dialog stack, whose click blocker dims the screen behind every dialog
// once: its frame carries its rim but no dim of its own (a dialog opened over it adds none).
TEST_F(SampleChatPrefabsTest, TheChatDialogIsFramedWithoutADimOfItsOwn) {
    const LayoutNode* backdrop = NodeAt(Root("ChatDialog"), "Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NE(NodeAt(*backdrop, "FrameTop"), nullptr);
    EXPECT_NE(NodeAt(*backdrop, "FrameBottom"), nullptr);
    EXPECT_EQ(NodeAt(*backdrop, "Dim"), nullptr);
}

TEST_F(SampleChatPrefabsTest, TheMailboxRowIsAHiddenTemplateCarryingItsView) {
    const LayoutNode* row = NodeAt(Root("MailboxView"), "TemplateItem");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->active);
    ASSERT_FALSE(row->components.empty());
    EXPECT_STREQ(row->components.front().className, "MailboxItemView");
}

// The alliance mail's panel is its own view on the field's child, shown with the mail.
TEST_F(SampleChatPrefabsTest, TheAllianceMailCarriesItsPanelsView) {
    const LayoutNode* panel = NodeAt(Root("AllianceMailView"), "allianceInfoView");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->active);
    ASSERT_FALSE(panel->components.empty());
    EXPECT_STREQ(panel->components.front().className, "AllianceInfoView");
    EXPECT_NE(NodeAt(*panel, "allianceNameLabel"), nullptr);
}

// The report and notification mails lay out the fields their views wire, under those names.
TEST_F(SampleChatPrefabsTest, TheReportMailsLayOutTheFieldsTheirViewsWire) {
    struct Field {
        const char* prefab;
        const char* node;
    };
    const Field kFields[] = {
        {"PvpReportView", "reportTitleLabel"},
        {"PvpReportView", "SummaryLabel"},
        {"PvpReportView", "SoloPVPButton"},
        {"PvpReportView", "SocialPVPButton"},
        {"PvpReportView", "LeaderTrainingLevelLabel"},
        {"PvpReportView", "AgentImage"},
        {"PvpReportView", "RarityFrame"},
        {"PvpReportView", "deleteButton"},
        {"PvpReportView", "closeButton"},
        {"NotificationMailView", "TitleLabel"},
        {"NotificationMailView", "SummaryLabel"},
    };
    for (const Field& field : kFields)
        EXPECT_NE(NodeAt(Root(field.prefab), field.node), nullptr)
            << field.prefab << ": " << field.node;
    ASSERT_FALSE(Root("PvpReportView").components.empty());
    EXPECT_STREQ(Root("PvpReportView").components.front().className, "PvpReportView");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
