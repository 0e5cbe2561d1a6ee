// The canvas UI's internal calls as registered: the names of both tables, each a well-formed
// internal-call name with a body.
#include "Ferrox/InternalCallRegistration.h"
#include "UI/ScriptBindings/UIBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

namespace TARNWICK_TEST_UNIT {

// Checks a table and returns its distinct names. The checks are EXPECT, so one bad entry does not
// end the loop and each bad entry is reported by its own name. The set drops the table's order and
// counts a repeated name once, so the tests below depend on neither.
std::set<std::string> Names(std::span<const InternalCallEntry> table) {
    std::set<std::string> names;
    for (const InternalCallEntry& entry : table) {
        // The name goes along with the failure message, because the expression alone would not say
        // which entry of the table failed.
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_NE(entry.function, nullptr) << entry.name;
        names.insert(entry.name);
    }
    return names;
}

TEST(UIBindings, TablesNameTheRectTransformAndCanvasGroupCalls) {
    // The sets are compared whole: a call added to the table fails the test just as a missing or
    // renamed one does, so this list changes together with the bindings.
    const std::set<std::string> rect = {
        "OndraEngine.RectTransform::INTERNAL_get_rect",
        "OndraEngine.RectTransform::INTERNAL_get_anchorMin",
        "OndraEngine.RectTransform::INTERNAL_set_anchorMin",
        "OndraEngine.RectTransform::INTERNAL_get_anchorMax",
        "OndraEngine.RectTransform::INTERNAL_set_anchorMax",
        "OndraEngine.RectTransform::INTERNAL_get_anchoredPosition",
        "OndraEngine.RectTransform::INTERNAL_set_anchoredPosition",
        "OndraEngine.RectTransform::INTERNAL_get_sizeDelta",
        "OndraEngine.RectTransform::INTERNAL_set_sizeDelta",
        "OndraEngine.RectTransform::INTERNAL_get_pivot",
        "OndraEngine.RectTransform::INTERNAL_set_pivot",
        "OndraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
        "OndraEngine.RectTransformUtility::INTERNAL_CALL_ScreenPointBox",
        "OndraEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
        "OndraEngine.RectTransformUtility::PixelAdjustRect",
    };
    EXPECT_EQ(Names(RectTransformInternalCalls()), rect);
    const std::set<std::string> group = {"OndraEngine.CanvasGroup::get_interactable",
                                         "OndraEngine.CanvasGroup::get_blocksRaycasts",
                                         "OndraEngine.CanvasGroup::get_ignoreParentGroups"};
    EXPECT_EQ(Names(CanvasGroupInternalCalls()), group);
}

TEST(UIBindings, TablesNameTheCanvasRendererAndCanvasCalls) {
    // For the renderer the number of distinct names is held, not the names: adding or removing a
    // call changes the 8, while renaming one does not.
    EXPECT_EQ(Names(CanvasRendererInternalCalls()).size(), 8u);
    const std::set<std::string> canvas = {
        "OndraEngine.Canvas::get_renderMode",
        "OndraEngine.Canvas::get_isRootCanvas",
        "OndraEngine.Canvas::get_worldCamera",
        "OndraEngine.Canvas::get_scaleFactor",
        "OndraEngine.Canvas::set_scaleFactor",
        "OndraEngine.Canvas::get_referencePixelsPerUnit",
        "OndraEngine.Canvas::set_referencePixelsPerUnit",
        "OndraEngine.Canvas::get_pixelPerfect",
        "OndraEngine.Canvas::get_renderOrder",
        "OndraEngine.Canvas::get_sortingOrder",
        "OndraEngine.Canvas::get_cachedSortingLayerValue",
        "OndraEngine.Canvas::GetDefaultCanvasMaterial",
        "OndraEngine.Canvas::GetDefaultCanvasTextMaterial",
        "OndraEngine.Canvas::INTERNAL_GetScreenChangeCount",
    };
    // Equality of std::set ignores the order in which the calls stand in the table.
    EXPECT_EQ(Names(CanvasInternalCalls()), canvas);
}

} // namespace TARNWICK_TEST_UNIT
