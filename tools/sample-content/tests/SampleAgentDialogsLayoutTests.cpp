// The places of the agents' dossier and the agent picker, read from the
// prefabs' declarations with their layout files: each dialog fits the room under the main bar
// without being shrunk, every widget stays in its frame (a widget under a group or a button
// about that parent's place), no two texts that show together stand over each other, and the
// lists show whole rows in their windows.
#include "SampleAgentsPrefabs.h"
#include "SampleCommonScreensPrefabs.h"
#include "SampleDialogSlide.h"
#include "SampleScreenLayouts.h"
#include "SampleViewPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace sample_content;

ViewPrefabDeclaration LaidOut(const std::string& path) {
    std::vector<ViewPrefabDeclaration> all = SampleAgentsPrefabDeclarations();
    for (const ViewPrefabDeclaration& declared : SampleCommonScreensPrefabDeclarations())
        all.push_back(declared);
    auto found = std::find_if(all.begin(), all.end(),
                              [&path](const ViewPrefabDeclaration& d) { return d.path == path; });
    if (found == all.end()) {
        ADD_FAILURE() << "no prefab " << path;
        return {};
    }
    ViewPrefabDeclaration declared = *found;
    std::string error;
    EXPECT_TRUE(ApplyScreenLayout(declared, error)) << error;
    return declared;
}

const PlacedField* PlaceOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    const auto found = std::find_if(declared.placed.begin(), declared.placed.end(),
                                    [&field](const PlacedField& p) { return p.field == field; });
    return found == declared.placed.end() ? nullptr : &*found;
}

ViewPart PartOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    for (const ViewPartField& f : declared.fields)
        if (field == f.name)
            return f.part;
    return ViewPart::NotStored;
}

struct Box {
    float left, bottom, right, top;
};

// A centred place's rectangle about the root: a place under another field's child is about
// that field's place (a clipped scroll view's object stays at the root's origin).
Box RootBoxOf(const ViewPrefabDeclaration& declared, const PlacedField& place) {
    float x = place.x, y = place.y;
    if (!place.under.empty())
        if (const PlacedField* parent = PlaceOf(declared, place.under);
            parent && !parent->clipsToPlace) {
            x += parent->x;
            y += parent->y;
        }
    const float w = static_cast<float>(place.width) / 2.0f;
    const float h = static_cast<float>(place.height) / 2.0f;
    return {x - w, y - h, x + w, y + h};
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Shows(ViewPart part) {
    return part == ViewPart::Button || part == ViewPart::Toggle || part == ViewPart::Label ||
           part == ViewPart::LocalizedLabel || part == ViewPart::Sprite ||
           part == ViewPart::Texture || part == ViewPart::ProgressBar;
}

bool Reads(ViewPart part) {
    return part == ViewPart::Button || part == ViewPart::Label || part == ViewPart::LocalizedLabel;
}

// `declared` fits the room a slid dialog gets (so the slide shrinks nothing), each widget it
// shows has a place inside its frame, and no two of its texts overlap unless both belong to
// one of `apart`'s sets: widgets the view never shows at once.
void ExpectLaidOutInItsFrame(const ViewPrefabDeclaration& declared,
                             const std::vector<std::set<std::string>>& apart) {
    SCOPED_TRACE(declared.path);
    EXPECT_LE(declared.height, RoomUnderTheMainBar());
    const Box frame{-declared.width / 2.0f, -declared.height / 2.0f, declared.width / 2.0f,
                    declared.height / 2.0f};
    for (const ViewPartField& field : declared.fields) {
        if (!Shows(field.part))
            continue;
        const PlacedField* place = PlaceOf(declared, field.name);
        ASSERT_NE(place, nullptr) << field.name << " has no place";
        EXPECT_EQ(place->pivot, LookPivot::Center) << field.name;
        EXPECT_TRUE(Inside(RootBoxOf(declared, *place), frame)) << field.name;
    }
    const auto exclusive = [&apart](const std::string& a, const std::string& b) {
        return std::any_of(apart.begin(), apart.end(), [&](const std::set<std::string>& s) {
            return s.count(a) && s.count(b);
        });
    };
    for (const PlacedField& a : declared.placed)
        for (const PlacedField& b : declared.placed) {
            if (&a >= &b || !Reads(PartOf(declared, a.field)) ||
                !Reads(PartOf(declared, b.field)) || exclusive(a.field, b.field))
                continue;
            EXPECT_FALSE(Overlap(RootBoxOf(declared, a), RootBoxOf(declared, b)))
                << a.field << " over " << b.field;
        }
}

TEST(SampleAgentDialogsLayout, EachDialogFitsItsFrame) {
    // The dossier shows one of its actions at a time (its mode and the agent's state choose
    // it), the heal and buy prices on their buttons' rows.
    const std::set<std::string> actions = {"AssignButton",     "HealButton",        "BuyButton",
                                           "OkButton",         "HealingPriceLabel", "PriceLabel",
                                           "RemainingSecLabel"};
    const struct {
        const char* path;
        std::vector<std::set<std::string>> apart;
    } cases[] = {
        {"AgentsDossierView", {actions}},
        {"AgentPicker", {}},
    };
    for (const auto& c : cases)
        ExpectLaidOutInItsFrame(LaidOut(c.path), c.apart);
}

// The about dialog's four debug buttons are what shows its debug group, so they cannot lie in
// it: tap areas that draw nothing, inside the frame, clear of the close button. The version and
// the debug line each go with their group.
TEST(SampleAgentDialogsLayout, TheAboutDialogsDebugButtonsAreHiddenTapAreas) {
    const ViewPrefabDeclaration about = LaidOut("AboutGameDialog");
    const Box frame{-about.width / 2.0f, -about.height / 2.0f, about.width / 2.0f,
                    about.height / 2.0f};
    const PlacedField* close = PlaceOf(about, "closeButton");
    ASSERT_NE(close, nullptr);
    for (const char* button : {"debugButton1", "debugButton2", "debugButton3", "debugButton4"}) {
        SCOPED_TRACE(button);
        const PlacedField* place = PlaceOf(about, button);
        ASSERT_NE(place, nullptr);
        EXPECT_TRUE(place->clear);
        EXPECT_TRUE(place->under.empty());
        EXPECT_TRUE(Inside(RootBoxOf(about, *place), frame));
        EXPECT_FALSE(Overlap(RootBoxOf(about, *place), RootBoxOf(about, *close)));
    }
    for (const auto& [field, group] :
         {std::pair{"gameVersion", "normalGroup"}, std::pair{"debugInfo", "debugGroup"}}) {
        const PlacedField* place = PlaceOf(about, field);
        ASSERT_NE(place, nullptr) << field;
        EXPECT_EQ(place->under, group) << field;
    }
}

// The dossier's texts that the view shows or hides with a group (the lock, the training
// levels' blocks) or with an action (the prices, the countdown) stand under that group or
// button, so they go with it.
TEST(SampleAgentDialogsLayout, TheDossierGroupsItsTexts) {
    const ViewPrefabDeclaration dossier = LaidOut("AgentsDossierView");
    const struct {
        const char* field;
        const char* under;
    } cases[] = {
        {"LockReasonLabel", "LockGroup"},
        {"CurrentTrainingLevelCaptionLabel", "CurrentTrainingLevelGroup"},
        {"CurrentOffenseLabel", "CurrentTrainingLevelGroup"},
        {"CurrentDefenseLabel", "CurrentTrainingLevelGroup"},
        {"TalentEffectLabel", "CurrentTrainingLevelGroup"},
        {"NextOffenseLabel", "NextTrainingLevelGroup"},
        {"NextDefenseLabel", "NextTrainingLevelGroup"},
        {"TalentEffectNextLabel", "NextTrainingLevelGroup"},
        {"NextTrainingLevelLabel", "NextTrainingLevelGroup"},
        {"HealingPriceLabel", "HealButton"},
        {"RemainingSecLabel", "HealButton"},
        {"PriceLabel", "BuyButton"},
        // The portrait's setter puts it at its parent's origin (with the crop's shift): its
        // parent is the background in the portrait's place, not the dossier's root.
        {"Photo", "PhotoBackground"},
    };
    for (const auto& c : cases) {
        const PlacedField* place = PlaceOf(dossier, c.field);
        ASSERT_NE(place, nullptr) << c.field;
        EXPECT_EQ(place->under, c.under) << c.field;
    }
    // The gear row stands about the clipped window's middle: one item in the middle, and up to
    // four whole items side by side (centred about the grid's origin) still fit the window.
    const ViewPrefabDeclaration item = LaidOut("AgentGearView");
    const PlacedField* window = PlaceOf(dossier, "ScrollView");
    const PlacedField* grid = PlaceOf(dossier, "GearGrid");
    ASSERT_TRUE(window && grid);
    EXPECT_TRUE(window->clipsToPlace && grid->sideways && grid->middle);
    EXPECT_EQ(grid->x, window->x);
    EXPECT_GE(grid->step, item.width);
    const Box view = RootBoxOf(dossier, *window);
    for (int count = 1; count <= 4; ++count)
        for (int i = 0; i < count; ++i) {
            const float middle =
                grid->x + grid->step * (static_cast<float>(i) - (count - 1) / 2.0f);
            EXPECT_TRUE(Inside({middle - item.width / 2.0f, grid->y - item.height / 2.0f,
                                middle + item.width / 2.0f, grid->y + item.height / 2.0f},
                               view))
                << "gear item " << i << " of " << count;
        }
}

// A dossier's gear item shows its icon in its frame and its button apart, all inside the item:
// a button over the icon hides the gear it opens.
TEST(SampleAgentDialogsLayout, TheGearItemsButtonLiesClearOfItsIcon) {
    const ViewPrefabDeclaration item = LaidOut("AgentGearView");
    const Box whole{-item.width / 2.0f, -item.height / 2.0f, item.width / 2.0f, item.height / 2.0f};
    const PlacedField* button = PlaceOf(item, "OpenButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(Inside(RootBoxOf(item, *button), whole));
    for (const char* picture : {"Icon", "RarityFrame"}) {
        const PlacedField* place = PlaceOf(item, picture);
        ASSERT_NE(place, nullptr) << picture;
        EXPECT_TRUE(Inside(RootBoxOf(item, *place), whole)) << picture;
        EXPECT_FALSE(Overlap(RootBoxOf(item, *button), RootBoxOf(item, *place))) << picture;
    }
}

// A locked team slot takes no tap: its group, stored hidden (the view shows it while the slot is
// locked), covers the slot button's "Assign" with a plate drawn over that caption and a padlock
// over the plate.
TEST(SampleAgentDialogsLayout, ALockedSlotCoversItsAssignUnderAPadlock) {
    const ViewPrefabDeclaration slot = LaidOut("TeamSlot");
    const PlacedField* group = PlaceOf(slot, "LockedGroup");
    const PlacedField* button = PlaceOf(slot, "SlotButton");
    ASSERT_TRUE(group && button);
    EXPECT_NE(std::find(slot.hidden.begin(), slot.hidden.end(), "LockedGroup"), slot.hidden.end());
    const auto caption =
        std::find_if(slot.captions.begin(), slot.captions.end(),
                     [](const FieldCaption& c) { return c.field == "SlotButton"; });
    ASSERT_NE(caption, slot.captions.end());
    const Box assign{button->x + caption->x - caption->width / 2.0f,
                     button->y + caption->y - caption->height / 2.0f,
                     button->x + caption->x + caption->width / 2.0f,
                     button->y + caption->y + caption->height / 2.0f};
    constexpr int32_t kCaptionDepth = 12;
    const FieldIcon* plate = nullptr;
    const FieldIcon* padlock = nullptr;
    for (const FieldIcon& icon : slot.icons) {
        if (icon.field != "LockedGroup")
            continue;
        const Box box{group->x + icon.x - icon.width / 2.0f, group->y + icon.y - icon.height / 2.0f,
                      group->x + icon.x + icon.width / 2.0f,
                      group->y + icon.y + icon.height / 2.0f};
        if (icon.sprite == "ui_icons_MIS_unavailable")
            padlock = &icon;
        else if (Inside(assign, box) && icon.depth > kCaptionDepth)
            plate = &icon;
    }
    ASSERT_NE(plate, nullptr) << "nothing covers the slot's Assign caption";
    ASSERT_NE(padlock, nullptr);
    EXPECT_GT(padlock->depth, plate->depth);
}

// The picker's window holds whole rows: two or more of its pitch.
TEST(SampleAgentDialogsLayout, ThePickerShowsWholeRows) {
    const ViewPrefabDeclaration picker = LaidOut("AgentPicker");
    const PlacedField* scroll = PlaceOf(picker, "ItemsScroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->clipsToPlace);
    ASSERT_GT(scroll->step, 0.0f);
    const float rows = static_cast<float>(scroll->height) / scroll->step;
    EXPECT_EQ(rows, static_cast<float>(static_cast<int>(rows)));
    EXPECT_GE(rows, 2.0f);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
