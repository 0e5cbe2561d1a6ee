// The automatic layout: options, measuring and placing of rows and columns, scroll groups and
// wrapped text, and the two-pass protocol through scripted passes.
#include "IMGUITest.h"

#include "IMGUI/GUIStyle.h"
#include "Player/PlayerSeams.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <limits>

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

namespace {
using Style = OndraEngine::GUIStyle;

// Pins the screen at 800 by 600, so that a root layout sized from the screen gives the same
// numbers on any machine.
class FixedScreen : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return 800; }
    int GetScreenHeight() override { return 600; }
};

::GUIStyle& Native(const ferrox::Ref<Style>& style) {
    // The cast is unchecked and the result is a reference into the native style behind the managed
    // one. Writing through it reaches fields such as margin and padding directly, so the caller
    // must keep the managed style alive while it uses the reference.
    return *static_cast<::GUIStyle*>(style->m_Ptr);
}
// A style that does not stretch, with the given margins.
ferrox::Ref<Style> MarginStyle(int left, int right, int top = 0, int bottom = 0) {
    auto style = Style::New();
    // A new style stretches in width by default, which would let an entry take spare room.
    // Clearing the flag keeps the margins the only influence the style has on the width.
    style->set_stretchWidth(false);
    Native(style).m_Margin = {left, right, top, bottom};
    return style;
}
// Minimum and maximum are the same on both axes, so placing clamps the entry to exactly this size
// however much room its group offers. Expected positions can then be added up by hand.
ferrox::Ref<GUILayoutEntry> Fixed(float width, float height, const ferrox::Ref<Style>& style) {
    auto entry = ferrox::New<GUILayoutEntry>();
    entry->Ctor(width, width, height, height, style.Get(), nullptr);
    return entry;
}
// Copies the list into a managed array in the same order. The order matters because a later option
// can override what an earlier one set.
GUILayoutOptions Options(std::initializer_list<ferrox::Ref<GUILayoutOption>> list) {
    auto options = GUILayoutOptions::New(static_cast<std::int32_t>(list.size()));
    std::int32_t i = 0;
    for (const auto& option : list)
        options[i++] = option;
    return options;
}
} // namespace

// Fixture that replaces the player's screen module with the fixed one for the length of a test,
// and runs bodies through the Layout pass followed by a replay pass.
class GUILayoutTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        // Install hands back the module that was there before, and TearDown needs it. m_Screen
        // dies with the fixture, so leaving it installed would leave the slot pointing at a
        // destroyed object.
        m_Previous = PlayerScreenModuleSlot().Install(&m_Screen);
    }
    void TearDown() override {
        PlayerScreenModuleSlot().Install(m_Previous);
        IMGUITest::TearDown();
    }
    // A Layout pass then an event of `type`, both with automatic layout.
    std::string Frame(const std::function<void()>& body, int type = InputEvent::kRepaint) {
        // The Layout pass records entries and measures them, and the next pass hands out the
        // resulting rectangles in the same order. The body therefore runs twice and must ask for
        // the same controls both times, unless a test wants a mismatch. An error in the first pass
        // comes back with the prefix "Layout: " and the second pass is skipped, so a result
        // without the prefix comes from the replay.
        const std::string layout = Pass(InputEvent::kLayout, Vector2f(0, 0), body, 1);
        if (!layout.empty())
            return "Layout: " + layout;
        return Pass(type, Vector2f(0, 0), body, 1);
    }
    FixedScreen m_Screen;
    PlayerScreenModule* m_Previous = nullptr;
};

TEST_F(GUILayoutTest, OptionsApplyInOrder) {
    struct Case {
        std::vector<ferrox::Ref<GUILayoutOption>> options;
        float minWidth, maxWidth;
        int stretchWidth;
    };
    // The entry starts at 10 to 20 wide. Width(50) sets both ends to 50, and MinWidth(80) after it
    // lifts the maximum along with the minimum, giving 80 to 80. In the reverse order Width(50)
    // comes last and wins. A maximum of 5 pulls the minimum of 10 down to 5, so the minimum does
    // not end up above the maximum.
    const Case cases[] = {
        {{GUILayout::Width(50), GUILayout::MinWidth(80)}, 80, 80, 0},
        {{GUILayout::MinWidth(80), GUILayout::Width(50)}, 50, 50, 0},
        {{GUILayout::ExpandWidth(true)}, 10, 20, 1},
        {{GUILayoutOption::New(GUILayoutOption::Type::maxWidth, ferrox::Box(5.0f))}, 5, 5, 0},
    };
    for (const Case& c : cases) {
        auto options = GUILayoutOptions::New(static_cast<std::int32_t>(c.options.size()));
        for (std::size_t i = 0; i < c.options.size(); ++i)
            options[static_cast<std::int32_t>(i)] = c.options[i];
        auto entry = ferrox::New<GUILayoutEntry>();
        auto style = Style::New();
        // With stretching off in the style, the 1 expected for ExpandWidth(true) can come from the
        // option alone.
        style->set_stretchWidth(false);
        entry->Ctor(10, 20, 0, 0, style.Get(), options);
        EXPECT_EQ(entry->minWidth, c.minWidth);
        EXPECT_EQ(entry->maxWidth, c.maxWidth);
        EXPECT_EQ(entry->stretchWidth, c.stretchWidth);
    }
    // A value of the wrong kind is an invalid cast.
    auto wrong = Options(
        {GUILayoutOption::New(GUILayoutOption::Type::fixedWidth, ferrox::Box(std::int32_t(3)))});
    const std::string raised =
        Raised([&] { ferrox::New<GUILayoutEntry>()->Ctor(0, 0, 0, 0, Style::New().Get(), wrong); });
    // Finding the text at position 0 is a test for a prefix: the kind of error is fixed here, the
    // rest of its message is not.
    EXPECT_EQ(raised.rfind("System.InvalidCastException", 0), 0u) << raised;
}

TEST_F(GUILayoutTest, RowMeasuresPaddingAndCollapsedMargins) {
    auto padded = Style::New();
    Native(padded).m_Padding = {4, 4, 0, 0};
    // With a style, the padding of 4 swallows the outer margins of 2: 4 + 50 + 2 + 50 + 2 + 50 + 4
    // = 162. Without one, the row is 3 * 50 + 2 * 2 = 154 wide and passes the outer margins up as
    // its own. In both cases neighbouring margins of 2 and 2 collapse to one gap of 2 and are not
    // added to 4.
    for (bool styled : {true, false}) {
        auto row = GUILayoutGroup::New();
        if (styled)
            row->set_style(padded.Get());
        // A new group is a column, so a row has to say so before it is measured.
        row->isVertical = false;
        auto margin = MarginStyle(2, 2);
        for (int i = 0; i < 3; ++i)
            row->Add(Fixed(50, 20, margin).Get());
        row->CalcWidth();
        EXPECT_EQ(row->minWidth, styled ? 162.0f : 154.0f);
        if (!styled) {
            EXPECT_EQ(row->m_Margin->left(), 2);
            EXPECT_EQ(row->m_Margin->right(), 2);
        }
    }
}

// Room goes first to bringing children from their minimum to their maximum, and what is left is
// shared by stretch weight. At 300 the two entries take 100 each, and the remaining 100 goes to
// the space, which is the one child that stretches; this puts b at 200.
TEST_F(GUILayoutTest, RowDistributesSpareRoomToAFlexibleSpace) {
    auto row = GUILayoutGroup::New();
    row->isVertical = false;
    auto plain = Style::New();
    plain->set_stretchWidth(false);
    auto a = ferrox::New<GUILayoutEntry>();
    a->Ctor(50, 100, 10, 10, plain.Get(), nullptr);
    auto b = ferrox::New<GUILayoutEntry>();
    b->Ctor(50, 100, 10, 10, plain.Get(), nullptr);
    auto flexible = GUILayout::ExpandWidth(true);
    // Replaces the option's boxed value with a far larger weight. It has to be a boxed 32-bit
    // integer, since the value is unboxed by its exact kind.
    flexible->value = ferrox::Box(std::int32_t(10000));
    auto space = ferrox::New<GUILayoutEntry>();
    space->Ctor(0, 0, 0, 0, GUILayoutUtility::get_spaceStyle().Get(), Options({flexible}));
    row->Add(a.Get());
    row->Add(space.Get());
    row->Add(b.Get());
    row->CalcWidth();
    row->SetHorizontal(0, 300);
    EXPECT_EQ(a->rect.x(), 0.0f);
    EXPECT_EQ(a->rect.width(), 100.0f);
    EXPECT_EQ(space->rect.width(), 100.0f);
    EXPECT_EQ(b->rect.x(), 200.0f);
    EXPECT_EQ(b->rect.width(), 100.0f);
    // Narrower than the minimum: every child gets its minimum and the row overflows.
    row->SetHorizontal(0, 60);
    // At 60 the minimums of 50 + 0 + 50 do not fit. Widths do not shrink below them, so the space
    // falls to 0, b starts at 50 and the row's contents end at 100.
    EXPECT_EQ(a->rect.width(), 50.0f);
    EXPECT_EQ(b->rect.x(), 50.0f);
}

TEST_F(GUILayoutTest, HugeStretchWeightsAddUpWithoutWrapping) {
    // Weights are options of any value: a group's sum of them holds at the type's largest.
    for (bool vertical : {false, true}) {
        auto group = GUILayoutGroup::New();
        group->isVertical = vertical;
        auto huge = vertical ? GUILayout::ExpandHeight(true) : GUILayout::ExpandWidth(true);
        huge->value = ferrox::Box(std::numeric_limits<std::int32_t>::max());
        // Two children at the largest weight are enough: a plain 32-bit sum of them would
        // overflow, and a negative total would then be used to share out the room.
        for (int i = 0; i < 2; ++i) {
            auto child = ferrox::New<GUILayoutEntry>();
            child->Ctor(10, 10, 10, 10, MarginStyle(0, 0).Get(), Options({huge}));
            group->Add(child.Get());
        }
        group->CalcWidth();
        group->CalcHeight();
        // The first value sums the children's weights along the group's axis, and the second is
        // the weight the group shows to its own parent. Both have to stop at the largest value.
        const std::int32_t along = vertical ? group->stretchableCountY : group->stretchableCountX;
        const std::int32_t weight = vertical ? group->stretchHeight : group->stretchWidth;
        EXPECT_EQ(along, std::numeric_limits<std::int32_t>::max()) << vertical;
        EXPECT_EQ(weight, std::numeric_limits<std::int32_t>::max()) << vertical;
        // Placing has no expected numbers here. It runs so that a group whose weights have reached
        // the limit goes through the sharing of spare room as well.
        group->SetHorizontal(0, 300);
        group->SetVertical(0, 300);
    }
}

// The column takes the smallest left margin, 4, as its own, and keeps the difference inside. The
// second child therefore sits 8 - 4 = 4 further in: the width is 4 + 100 = 104, and with the
// column at x 10 the children start at 10 and 14.
TEST_F(GUILayoutTest, UnstyledColumnHandsItsMarginsUp) {
    auto column = GUILayoutGroup::New();
    auto first = Fixed(100, 10, MarginStyle(4, 0));
    auto second = Fixed(100, 10, MarginStyle(8, 0));
    column->Add(first.Get());
    column->Add(second.Get());
    column->CalcWidth();
    EXPECT_EQ(column->minWidth, 104.0f);
    EXPECT_EQ(column->m_Margin->left(), 4);
    column->SetHorizontal(10, 104);
    EXPECT_EQ(first->rect.x(), 10.0f);
    EXPECT_EQ(first->rect.width(), 100.0f);
    EXPECT_EQ(second->rect.x(), 14.0f);
    EXPECT_EQ(second->rect.width(), 100.0f);
}

// Between the children the larger of the two facing margins counts, here 6 rather than 6 + 4. The
// height is 20 + 6 + 30 = 56 and the second child starts at 20 + 6 = 26.
TEST_F(GUILayoutTest, ColumnStacksWithCollapsedVerticalMargins) {
    auto column = GUILayoutGroup::New();
    auto first = Fixed(50, 20, MarginStyle(0, 0, 0, 6));
    auto second = Fixed(50, 30, MarginStyle(0, 0, 4, 0));
    column->Add(first.Get());
    column->Add(second.Get());
    column->CalcWidth();
    column->SetHorizontal(0, 50);
    // Heights are measured after widths have been placed. The order makes no difference to fixed
    // entries, but wrapped text takes its height from the width it was given.
    column->CalcHeight();
    EXPECT_EQ(column->minHeight, 56.0f);
    column->SetVertical(0, 56);
    EXPECT_EQ(first->rect.y(), 0.0f);
    EXPECT_EQ(second->rect.y(), 26.0f);
}

TEST_F(GUILayoutTest, GetNextPastTheEndNamesTheCursorAndTheEvent) {
    // The group holds one entry, so the first GetNext uses it up and the second finds the cursor
    // at index 1, past the end. The calls run inside a pass because the message names the current
    // event.
    auto group = GUILayoutGroup::New();
    group->Add(Fixed(1, 1, Style::New()).Get());
    std::string raised;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       group->GetNext();
                       raised = Raised([&] { group->GetNext(); });
                   }),
              "");
    EXPECT_EQ(raised, "System.ArgumentException: Getting control 1's position in a group with only "
                      "1 controls when doing Repaint\nAborting");
}

TEST_F(GUILayoutTest, ScrollGroupScrollsWhatDoesNotFit) {
    auto group = ferrox::New<GUIScrollGroup>();
    group->Ctor();
    group->resetCoords = true;
    group->horizontalScrollbar = Style::New();
    // A horizontal bar takes up height and a vertical bar takes up width, so the thickness of 15
    // goes in a different field for each.
    Native(group->horizontalScrollbar).m_FixedHeight = 15;
    group->verticalScrollbar = Style::New();
    Native(group->verticalScrollbar).m_FixedWidth = 15;
    group->Add(Fixed(500, 800, Style::New()).Get());
    group->CalcWidth();
    // The contents need 500, but the group reports a minimum of 32. A parent can thus make the
    // view narrower than its contents, which is what creates something to scroll.
    EXPECT_EQ(group->minWidth, 32.0f);
    group->SetHorizontal(0, 300);
    group->CalcHeight();
    group->SetVertical(0, 400);
    // 500 does not fit in 300, so a horizontal bar is needed. The client size keeps the full 500
    // by 800 of the contents, while the group's own rectangle stays at the 300 by 400 it was
    // given.
    EXPECT_TRUE(group->needsHorizontalScrollbar);
    EXPECT_EQ(group->clientWidth, 500.0f);
    EXPECT_EQ(group->clientHeight, 800.0f);
    EXPECT_EQ(group->rect.width(), 300.0f);
    EXPECT_EQ(group->rect.height(), 400.0f);

    auto fits = ferrox::New<GUIScrollGroup>();
    fits->Ctor();
    fits->horizontalScrollbar = group->horizontalScrollbar;
    fits->verticalScrollbar = group->verticalScrollbar;
    fits->Add(Fixed(100, 100, Style::New()).Get());
    fits->CalcWidth();
    fits->SetHorizontal(0, 300);
    fits->CalcHeight();
    fits->SetVertical(0, 400);
    EXPECT_FALSE(fits->needsHorizontalScrollbar);
    // Contents of 100 by 100 fit both ways, so the client area grows to the whole view. It is 300
    // wide and not 285, because no room is set aside for a vertical bar that is not needed.
    EXPECT_EQ(fits->clientWidth, 300.0f);
    EXPECT_EQ(fits->clientHeight, 400.0f);
}

// Covers the entry whose height is unknown until it has a width: SetHorizontal must come before
// CalcHeight, and changing the width calls for CalcHeight again.
TEST_F(GUILayoutTest, WordWrapSizerMeasuresAtItsWidthUnlessHeightIsForced) {
    auto wrapping = Style::New();
    wrapping->set_wordWrap(true);
    auto text = OndraEngine::GUIContent::New(S("aaaa bbbb cccc dddd").Get());
    auto sizer = ferrox::New<GUIWordWrapSizer>();
    sizer->Ctor(wrapping.Get(), text.Get(), nullptr);
    sizer->CalcWidth();
    // Text that may wrap has a range of widths, not a single one, so that a parent can narrow it
    // and have it grow taller.
    EXPECT_GT(sizer->maxWidth, sizer->minWidth);
    sizer->SetHorizontal(0, 50);
    sizer->CalcHeight();
    const float narrow = sizer->minHeight;
    sizer->SetHorizontal(0, 400);
    sizer->CalcHeight();
    EXPECT_GT(narrow, sizer->minHeight);
    auto forced = ferrox::New<GUIWordWrapSizer>();
    // Height(40) fixes the height at both ends, and CalcHeight then leaves it alone. Even at a
    // width of 10, where the text would wrap hard, the result stays at 40.
    forced->Ctor(wrapping.Get(), text.Get(), Options({GUILayout::Height(40)}));
    forced->SetHorizontal(0, 10);
    forced->CalcHeight();
    EXPECT_EQ(forced->minHeight, 40.0f);
    EXPECT_EQ(forced->maxHeight, 40.0f);
}

TEST_F(GUILayoutTest, WrappedTextIsMeasuredAgainBesideTheVerticalScrollbar) {
    auto wrapping = Style::New();
    wrapping->set_wordWrap(true);
    // Words enough that the text wraps to more lines at 82 than at 100.
    ferrox::Ref<OndraEngine::GUIContent> text;
    std::string words;
    // Where lines break depends on the font, so the text is grown by a word at a time until the
    // two widths give different heights. The limit of 60 words ends the search if no such text
    // turns up.
    for (int n = 0; n < 60; ++n) {
        words += n ? " word" : "word";
        text = OndraEngine::GUIContent::New(S(words.c_str()).Get());
        if (wrapping->CalcHeight(text.Get(), 82) > wrapping->CalcHeight(text.Get(), 100))
            break;
    }
    // Stops the test here if the search failed: with equal heights, the comparisons below could
    // not tell a measurement at 82 from one at 100.
    ASSERT_GT(wrapping->CalcHeight(text.Get(), 82), wrapping->CalcHeight(text.Get(), 100));
    auto bar = Style::New();
    Native(bar).m_FixedWidth = 15;
    // The left margin is the gap between contents and bar, and it is taken off the client width
    // together with the bar's 15.
    Native(bar).m_Margin = {3, 0, 0, 0};
    // In a column 100 wide the text is measured at 100.
    auto column = ferrox::New<GUILayoutGroup>();
    column->Ctor();
    auto alone = ferrox::New<GUIWordWrapSizer>();
    alone->Ctor(wrapping.Get(), text.Get(), nullptr);
    column->Add(alone.Get());
    column->CalcWidth();
    column->SetHorizontal(0, 100);
    column->CalcHeight();
    EXPECT_EQ(alone->rect.width(), 100.0f);
    EXPECT_EQ(alone->minHeight, wrapping->CalcHeight(text.Get(), 100));
    // In a scroll view 100 wide whose contents overflow vertically only: again at 100 - 15 - 3.
    auto group = ferrox::New<GUIScrollGroup>();
    group->Ctor();
    group->horizontalScrollbar = Style::New();
    group->verticalScrollbar = bar;
    auto sizer = ferrox::New<GUIWordWrapSizer>();
    sizer->Ctor(wrapping.Get(), text.Get(), nullptr);
    group->Add(sizer.Get());
    // At 800 high this entry makes the contents overflow a view of 400 whatever the text needs,
    // and at 20 wide it does not cause a horizontal bar.
    group->Add(Fixed(20, 800, Style::New()).Get());
    group->CalcWidth();
    group->SetHorizontal(0, 100);
    group->CalcHeight();
    // At this point the view's height is still unknown, so the text has been measured as if no
    // vertical bar were needed.
    EXPECT_EQ(sizer->minHeight, wrapping->CalcHeight(text.Get(), 100));
    // The overflow comes to light here. SetVertical has to narrow the children to 82, measure
    // their heights again and then place them; without the second measurement the text would keep
    // a height too small for its extra lines.
    group->SetVertical(0, 400);
    EXPECT_FALSE(group->needsHorizontalScrollbar);
    EXPECT_EQ(group->clientWidth, 82.0f);
    EXPECT_EQ(sizer->rect.width(), 82.0f);
    EXPECT_EQ(sizer->minHeight, wrapping->CalcHeight(text.Get(), 82));
    // The bar takes its room from the client area inside, so the outer rectangle keeps the width
    // its parent gave.
    EXPECT_EQ(group->rect.width(), 100.0f);
    EXPECT_EQ(group->rect.height(), 400.0f);
}

TEST_F(GUILayoutTest, AScrollGroupWithoutItsScrollbarStyleFailsWhenItMustMakeRoom) {
    auto group = ferrox::New<GUIScrollGroup>();
    group->Ctor();
    group->Add(Fixed(500, 800, Style::New()).Get());
    group->CalcWidth();
    // Room for the horizontal bar is asked of a missing style.
    group->SetHorizontal(0, 300);
    // Placing the width only decides that a bar is needed, since 500 is more than 300. The bar's
    // style is first read when CalcHeight adds the height of the bar, so the error appears there.
    EXPECT_TRUE(group->needsHorizontalScrollbar);
    const std::string height = Raised([&] { group->CalcHeight(); });
    EXPECT_EQ(height.rfind("System.NullReferenceException", 0), 0u) << height;
    // And room for the vertical bar, when the contents must scroll only vertically.
    auto tall = ferrox::New<GUIScrollGroup>();
    tall->Ctor();
    // The horizontal style is supplied so that the vertical one is the one missing. Contents 50
    // wide fit in 300, and measuring goes through; the error waits until 800 is found not to fit
    // in 400.
    tall->horizontalScrollbar = Style::New();
    tall->Add(Fixed(50, 800, Style::New()).Get());
    tall->CalcWidth();
    tall->SetHorizontal(0, 300);
    tall->CalcHeight();
    const std::string vertical = Raised([&] { tall->SetVertical(0, 400); });
    EXPECT_EQ(vertical.rfind("System.NullReferenceException", 0), 0u) << vertical;
}

// GetRect does two jobs: during Layout it records an entry and returns a placeholder, and during
// Repaint it returns the place worked out for the entry at the same position in the order.
TEST_F(GUILayoutTest, TwoPassesPlaceControlsFromTheTopOfTheScreen) {
    std::vector<Rect> rects;
    auto body = [&] {
        // The body runs once for each pass, so clearing keeps just the rectangles of the latest
        // one.
        rects.clear();
        auto fixedStyle = Style::New();
        rects.push_back(GUILayoutUtility::GetRect(120, 30, fixedStyle.Get(), nullptr));
        rects.push_back(GUILayoutUtility::GetRect(80, 20, fixedStyle.Get(), nullptr));
    };
    EXPECT_EQ(Pass(InputEvent::kLayout, Vector2f(0, 0), body, 1), "");
    EXPECT_EQ(rects[0].width(), 1.0f); // the dummy rectangle while recording
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(0, 0), body, 1), "");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].y(), 0.0f);
    EXPECT_EQ(rects[1].y(), 30.0f);
    // The root column stretches its children to the screen's width (800), clamped to max.
    EXPECT_EQ(rects[0].width(), 120.0f);
}

TEST_F(GUILayoutTest, GroupsSpacesAndFlexibleSpaces) {
    std::vector<Rect> rects;
    auto body = [&] {
        rects.clear();
        auto fixed = Style::New();
        fixed->set_stretchWidth(false);
        // Inside the 300 wide row the two controls take 50 each and the flexible space gets the
        // remaining 200, which puts the second control at 50 + 200 = 250.
        GUILayout::BeginHorizontal(Options({GUILayout::Width(300)}));
        rects.push_back(GUILayoutUtility::GetRect(50, 20, fixed.Get(), nullptr));
        GUILayout::FlexibleSpace();
        rects.push_back(GUILayoutUtility::GetRect(50, 20, fixed.Get(), nullptr));
        GUILayout::EndHorizontal();
        // A space runs along the axis of the group that is open. After EndHorizontal that is the
        // root column, so this one is vertical: the row's height of 20 plus 10 puts the last
        // control at y 30.
        GUILayout::Space(10);
        rects.push_back(GUILayoutUtility::GetRect(40, 20, fixed.Get(), nullptr));
    };
    EXPECT_EQ(Frame(body), "");
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].x(), 0.0f);
    EXPECT_EQ(rects[1].x(), 250.0f);
    EXPECT_EQ(rects[2].y(), 30.0f);
}

TEST_F(GUILayoutTest, MismatchesEndThePassWithTheirMessages) {
    int event = 0;
    // Records a plain control and then opens a group during the replay. The entry found in its
    // place is not a group, so the pass ends with the error.
    auto mismatched = [&] {
        auto style = Style::New();
        if (Event::get_current()->get_type() == EventType::Layout)
            GUILayoutUtility::GetRect(10, 10, style.Get(), nullptr);
        else
            GUILayout::BeginHorizontal(nullptr);
        ++event;
    };
    EXPECT_EQ(Frame(mismatched),
              "System.ArgumentException: GUILayout: Mismatched LayoutGroup.Repaint");
    // The replay asks for one control more than was recorded. The Layout pass succeeds, which is
    // why the expected text has no "Layout: " prefix.
    auto tooMany = [&] {
        auto style = Style::New();
        GUILayoutUtility::GetRect(10, 10, style.Get(), nullptr);
        if (Event::get_current()->get_type() != EventType::Layout)
            GUILayoutUtility::GetRect(10, 10, style.Get(), nullptr);
    };
    EXPECT_EQ(Frame(tooMany), "System.ArgumentException: Getting control 1's position in a group "
                              "with only 1 controls when doing Repaint\nAborting");
    // A plain group recorded where the replay opens a scroll view.
    auto scrollInPlaceOfGroup = [&] {
        // Both passes open a group, but of different kinds. A scroll view needs the scroll group's
        // own fields, so a plain group is refused even though it is a group.
        if (Event::get_current()->get_type() == EventType::Layout) {
            GUILayout::BeginHorizontal(nullptr);
            GUILayout::EndHorizontal();
        } else {
            GUILayout::BeginScrollView(Vector2(0, 0), nullptr);
            GUILayout::EndScrollView();
        }
    };
    EXPECT_EQ(Frame(scrollInPlaceOfGroup),
              "System.ArgumentException: GUILayout: Mismatched LayoutGroup.Repaint");
    // The next Layout rebuilds the cache: a matching frame works again.
    auto matching = [&] { GUILayoutUtility::GetRect(10, 10, Style::New().Get(), nullptr); };
    EXPECT_EQ(Frame(matching), "");
}

TEST_F(GUILayoutTest, AUsedEventGetsDummyRectangles) {
    // The starting value differs from the placeholder, so the checks below fail if the body did
    // not write to it.
    Rect after(5, 5, 5, 5);
    auto body = [&] {
        auto style = Style::New();
        GUILayoutUtility::GetRect(10, 10, style.Get(), nullptr);
        // The event is used up during the replay alone, between the two requests. From then on
        // GetRect gives the placeholder of width 1, although the second control was recorded with
        // a width of 10.
        if (Event::get_current()->get_type() == EventType::MouseDown)
            Event::get_current()->Use();
        after = GUILayoutUtility::GetRect(10, 10, style.Get(), nullptr);
    };
    EXPECT_EQ(Frame(body, InputEvent::kMouseDown), "");
    EXPECT_EQ(after.x(), 0.0f);
    EXPECT_EQ(after.width(), 1.0f);
}

// Both groups have content and the empty style. The row draws its box because it has content,
// while the column looks at the style alone and draws nothing, so one text reaches the renderer.
TEST_F(GUILayoutTest, HorizontalBoxesDrawForContentButVerticalOnlyForStyle) {
    auto body = [&] {
        GUILayout::BeginHorizontal(OndraEngine::GUIContent::New(S("x").Get()).Get(),
                                   Style::get_none().Get(), nullptr);
        GUILayout::EndHorizontal();
        GUILayout::BeginVertical(OndraEngine::GUIContent::New(S("y").Get()).Get(),
                                 Style::get_none().Get(), nullptr);
        GUILayout::EndVertical();
    };
    // The renderer is shared between passes, so text drawn earlier has to be dropped for the count
    // to mean this frame.
    s_Renderer.Clear();
    EXPECT_EQ(Frame(body), "");
    EXPECT_EQ(s_Renderer.texts.size(), 1u);
}

// The window's options decide its size: 200 by 100 holds against both a child asking for 500 by
// 500 and the 800 by 600 screen. Layout is called inside the pass, while the window's group is the
// current one.
TEST_F(GUILayoutTest, ForcedWindowLaysOutAtItsSize) {
    std::string raised;
    EXPECT_EQ(Pass(InputEvent::kLayout,
                   [&] {
                       GUILayoutUtility::BeginWindow(
                           77, Style::New().Get(),
                           Options({GUILayout::Width(200), GUILayout::Height(100)}));
                       GUILayoutUtility::GetRect(500, 500, Style::New().Get(), nullptr);
                       GUILayoutUtility::Layout();
                   }),
              "");
    // The flag chooses between window caches and script caches, so looking up number 77 with true
    // finds what the pass above recorded.
    ferrox::Ref<LayoutCache> cache = GUILayoutUtility::SelectIDList(77, true);
    EXPECT_EQ(cache->topLevel->rect.width(), 200.0f);
    EXPECT_EQ(cache->topLevel->rect.height(), 100.0f);
    // Scripts and windows keep separate caches under the same number.
    EXPECT_NE(GUILayoutUtility::SelectIDList(77, false).Get(), cache.Get());
}

// The group's kind is passed as a type object and checked when the call runs. A plain entry is
// refused because it cannot hold children, while a kind derived from the group is created as
// exactly that kind.
TEST_F(GUILayoutTest, GroupKindsMustBeGroups) {
    EXPECT_EQ(Raised([] {
                  GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(
                      ferrox::TypeObjectOf(ferrox::ClassOf<GUILayoutEntry>()).Get());
              }),
              "System.ArgumentException: LayoutType needs to be of type GUILayoutGroup");
    auto scroll = GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(
        ferrox::TypeObjectOf(ferrox::ClassOf<GUIScrollGroup>()).Get());
    EXPECT_EQ(scroll->GetClass(), ferrox::ClassOf<GUIScrollGroup>());
    EXPECT_TRUE(static_cast<GUIScrollGroup*>(scroll.Get())->allowHorizontalScroll);
}

TEST_F(GUILayoutTest, LayoutScrollViewReportsItsContentSize) {
    Vector2 scroll(0, 0);
    auto body = [&] {
        auto skin = GUI::get_skin();
        auto fixed = Style::New();
        GUILayout::BeginScrollView(scroll, false, false, skin->get_horizontalScrollbar().Get(),
                                   skin->get_verticalScrollbar().Get(), Style::get_none().Get(),
                                   Options({GUILayout::Width(100), GUILayout::Height(100)}));
        GUILayoutUtility::GetRect(80, 300, fixed.Get(), nullptr);
        GUILayout::EndScrollView();
    };
    EXPECT_EQ(Frame(body), "");
    // The pass keeps its script layout under this number. The scroll view was the first thing
    // recorded, so it is child 0 of the root.
    ferrox::Ref<LayoutCache> cache = GUILayoutUtility::SelectIDList(4242, false);
    auto group = As<GUIScrollGroup>(cache->topLevel->At(0).Get());
    // The cast gives null for an entry of another kind, and the checks below read through the
    // pointer, so the test has to stop here in that case.
    ASSERT_NE(group, nullptr);
    // The view stays at its forced height of 100 while the client height follows the content's
    // 300. The difference of 200 is what can be scrolled.
    EXPECT_EQ(group->clientHeight, 300.0f);
    EXPECT_EQ(group->rect.height(), 100.0f);
}

TEST_F(GUILayoutTest, UnstyledRowHandsItsMarginsToAStyledColumn) {
    // The row's outer margins 2 come back out of the column: 2 in from its inner edge and 4
    // narrower than the column.
    auto row = GUILayoutGroup::New();
    row->isVertical = false;
    auto margin = MarginStyle(2, 2);
    for (int i = 0; i < 3; ++i)
        row->Add(Fixed(50, 20, margin).Get());
    auto column = GUILayoutGroup::New();
    // Having a style is what makes the column keep its children's margins inside itself. The row
    // has none and hands its margins on, so the column measures 154 + 2 + 2 = 158.
    column->set_style(Style::New().Get());
    column->Add(row.Get());
    column->CalcWidth();
    EXPECT_EQ(row->minWidth, 154.0f);
    EXPECT_EQ(column->minWidth, 158.0f);
    column->SetHorizontal(10, 200);
    EXPECT_EQ(row->rect.x(), 12.0f);
    EXPECT_EQ(row->rect.width(), 196.0f);
    // Along the row: the first child at the row's x, the next after the collapsed margin 2.
    EXPECT_EQ(row->At(0)->rect.x(), 12.0f);
    // The row starts at 12, its first child is 50 wide and the gap is 2, which gives 64.
    EXPECT_EQ(row->At(1)->rect.x(), 64.0f);
}

TEST_F(GUILayoutTest, UnevenRoomGivesWholeNumbersRoundedApart) {
    // Three stretching children share 100: each 33 wide at 0, 33 and 67 (66.67 rounded), so
    // the second ends one unit before the third begins.
    auto row = GUILayoutGroup::New();
    row->isVertical = false;
    std::vector<ferrox::Ref<GUILayoutEntry>> children;
    for (int i = 0; i < 3; ++i) {
        auto child = ferrox::New<GUILayoutEntry>();
        child->Ctor(0, 0, 10, 10, Style::New().Get(), nullptr);
        // The entries have a minimum and maximum of 0, so their width comes entirely from
        // stretching. The equal shares expected below depend on a new style having weight 1.
        ASSERT_EQ(child->stretchWidth, 1);
        row->Add(child.Get());
        children.push_back(child);
    }
    row->CalcWidth();
    row->SetHorizontal(0, 100);
    // Positions are rounded from a running sum that is itself kept exact. Adding up the rounded
    // widths would put the third child at 66 and let the error grow along the row.
    const float x[] = {0, 33, 67};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i]->rect.x(), x[i]) << i;
        EXPECT_EQ(children[i]->rect.width(), 33.0f) << i;
    }
}

TEST_F(GUILayoutTest, MeasuringAgainStopsTheGroupStretching) {
    // The first sweep leaves a maximum that is no longer 0: the second sets the weight to 0.
    for (bool widths : {true, false}) {
        auto column = GUILayoutGroup::New();
        auto child = ferrox::New<GUILayoutEntry>();
        auto stretching = Style::New();
        // A new style stretches in width but not in height, so the height case needs this for the
        // child to count there too.
        stretching->set_stretchHeight(true);
        child->Ctor(10, 20, 10, 20, stretching.Get(), nullptr);
        column->Add(child.Get());
        auto measure = [&] { widths ? column->CalcWidth() : column->CalcHeight(); };
        auto weight = [&] { return widths ? column->stretchWidth : column->stretchHeight; };
        measure();
        // The group's own 1 from none's stretchWidth grows by the child's 1 and again by 1 for
        // none's stretchWidth; none does not stretch in height.
        EXPECT_EQ(weight(), widths ? 3 : 1) << widths;
        EXPECT_EQ(widths ? column->maxWidth : column->maxHeight, 20.0f) << widths;
        // Measuring is not repeatable for a group's weight. Code that measures a group a second
        // time on one axis takes away its stretching there, and a parent would then place it
        // differently.
        measure();
        EXPECT_EQ(weight(), 0) << widths;
    }
}

TEST_F(GUILayoutTest, GroupOptionsFlagTheOtherAxisAndSetSpacing) {
    struct Case {
        ferrox::Ref<GUILayoutOption> option;
        bool userWidth, userHeight;
        float spacing;
    };
    // The flags are crossed: an option about width sets the height flag, and one about height sets
    // the width flag. ExpandWidth sets neither, and spacing touches just the gap, turning the
    // boxed integer 6 into 6.0.
    const Case cases[] = {
        {GUILayout::Width(50), false, true, 0},
        {GUILayout::MinWidth(50), false, true, 0},
        {GUILayoutOption::New(GUILayoutOption::Type::maxWidth, ferrox::Box(50.0f)), false, true, 0},
        {GUILayout::Height(50), true, false, 0},
        {GUILayoutOption::New(GUILayoutOption::Type::minHeight, ferrox::Box(50.0f)), true, false,
         0},
        {GUILayoutOption::New(GUILayoutOption::Type::maxHeight, ferrox::Box(50.0f)), true, false,
         0},
        {GUILayoutOption::New(GUILayoutOption::Type::spacing, ferrox::Box(std::int32_t(6))), false,
         false, 6},
        {GUILayout::ExpandWidth(true), false, false, 0},
    };
    for (const Case& c : cases) {
        auto group = GUILayoutGroup::New();
        group->ApplyOptions(Options({c.option}));
        EXPECT_EQ(group->userSpecifiedWidth, c.userWidth) << int(c.option->type);
        EXPECT_EQ(group->userSpecifiedHeight, c.userHeight) << int(c.option->type);
        EXPECT_EQ(group->spacing, c.spacing) << int(c.option->type);
    }
    auto group = GUILayoutGroup::New();
    // A null array means no options and is accepted, unlike a null element inside an array.
    group->ApplyOptions(nullptr);
    EXPECT_FALSE(group->userSpecifiedWidth);
    // A null element is the null-reference error, raised while the entry is made.
    auto withNull = GUILayoutOptions::New(1);
    const std::string raised = Raised(
        [&] { ferrox::New<GUILayoutEntry>()->Ctor(0, 0, 0, 0, Style::New().Get(), withNull); });
    EXPECT_EQ(raised.rfind("System.NullReferenceException", 0), 0u) << raised;
    // So is a null style given with options.
    const std::string noStyle =
        Raised([&] { ferrox::New<GUILayoutEntry>()->Ctor(0, 0, 0, 0, nullptr, nullptr); });
    EXPECT_EQ(noStyle.rfind("System.NullReferenceException", 0), 0u) << noStyle;
}

TEST_F(GUILayoutTest, DebugDumpIndentsChildrenUnderTheirGroup) {
    auto named = Style::New();
    named->set_name(S("box").Get());
    named->set_stretchWidth(false);
    auto entry = ferrox::New<GUILayoutEntry>();
    entry->Ctor(12.5f, 40, 10, 10, named.Get(), nullptr);
    // The dump prints edges and not sizes: x 2 with width 12.5 reads 2-14.5, and y 3 with height
    // 10 reads 3-13.
    entry->SetHorizontal(2, 12.5f);
    entry->SetVertical(3, 10);
    const std::string entryText =
        "OndraEngine.GUILayoutEntry-box (x:2-14.5, y:3-13)   -   W: 12.5-40, H: 10-10";
    EXPECT_EQ(Text(entry->ToString()), entryText);
    // A stretching entry is marked on each axis that stretches.
    auto stretching = ferrox::New<GUILayoutEntry>();
    stretching->Ctor(0, 0, 0, 0, Style::New().Get(), Options({GUILayout::ExpandHeight(true)}));
    EXPECT_EQ(Text(stretching->ToString()),
              "OndraEngine.GUILayoutEntry- (x:0-0, y:0-0)   -   W: 0-0+, H: 0-0+");

    auto inner = GUILayoutGroup::New();
    inner->Add(entry.Get());
    auto outer = GUILayoutGroup::New();
    outer->Add(inner.Get());
    // The indent is a static counter shared by the dumps. It starts from 0 here because the
    // expected text counts spaces exactly: the level grows by 4, so the entry two groups down is
    // written at 8.
    GUILayoutEntry::indent = 0;
    const std::string margins = " Margins: RectOffset (l:0 r:0 t:0 b:0) {\n";
    // A new group takes none's stretchWidth.
    const std::string group = "OndraEngine.GUILayoutGroup- (x:0-0, y:0-0)   -   W: 0-0+, H: 0-0";
    // The inner group's line carries its indent twice: its own text and the entry dump's.
    EXPECT_EQ(Text(outer->ToString()), group + margins + "        " + group + margins + "        " +
                                           entryText + "\n    }\n}");
    // The dump has to undo each step of indent it made, or later dumps would start shifted to the
    // right.
    EXPECT_EQ(GUILayoutEntry::indent, 0);
}

// The layout's controls and entry points are script methods: a script finds each form by name
// and parameter count.
TEST_F(GUILayoutTest, ControlsAndEntryPointsAreReachableByName) {
    struct Case {
        const ferrox::Class* cls;
        const char* name;
        int params;
    };
    // Overloads are told apart by their number of parameters, so a name such as GetRect appears
    // once for each count that has to be found.
    const Case cases[] = {
        {ferrox::ClassOf<GUILayout>(), "Label", 2},
        {ferrox::ClassOf<GUILayout>(), "Label", 3},
        {ferrox::ClassOf<GUILayout>(), "DoLabel", 3},
        {ferrox::ClassOf<GUILayout>(), "Button", 2},
        {ferrox::ClassOf<GUILayout>(), "DoButton", 3},
        {ferrox::ClassOf<GUILayout>(), "TextField", 3},
        {ferrox::ClassOf<GUILayout>(), "TextArea", 3},
        {ferrox::ClassOf<GUILayout>(), "DoTextField", 5},
        {ferrox::ClassOf<GUILayout>(), "BeginHorizontal", 1},
        {ferrox::ClassOf<GUILayout>(), "BeginHorizontal", 2},
        {ferrox::ClassOf<GUILayout>(), "BeginHorizontal", 3},
        {ferrox::ClassOf<GUILayout>(), "BeginVertical", 1},
        {ferrox::ClassOf<GUILayout>(), "BeginVertical", 3},
        {ferrox::ClassOf<GUILayout>(), "BeginScrollView", 2},
        {ferrox::ClassOf<GUILayout>(), "BeginScrollView", 7},
        {ferrox::ClassOf<GUILayoutUtility>(), "BeginWindow", 3},
        {ferrox::ClassOf<GUILayoutUtility>(), "GetRect", 2},
        {ferrox::ClassOf<GUILayoutUtility>(), "GetRect", 3},
        {ferrox::ClassOf<GUILayoutUtility>(), "GetRect", 4},
        {ferrox::ClassOf<GUILayoutUtility>(), "DoGetRect", 3},
        {ferrox::ClassOf<GUILayoutUtility>(), "DoGetRect", 6},
        {ferrox::ClassOf<GUILayoutUtility>(), "BeginLayoutGroup", 3},
    };
    // The forms share one loop, so the failure text names the form and its count; a bare null
    // would not show which row failed.
    for (const Case& c : cases)
        EXPECT_NE(ferrox::FindMethod(c.cls, c.name, c.params), nullptr)
            << c.name << " with " << c.params << " parameters";
}

} // namespace TARNWICK_TEST_UNIT
