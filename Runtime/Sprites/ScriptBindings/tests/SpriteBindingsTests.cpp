// The sprite's internal calls as registered: names, and every call named by an internal-call
// name of the script classes it serves.
#include "Ferrox/InternalCallRegistration.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks the table alone, without starting a script run time, so a mistyped name or an empty
// function entry shows up here first.
TEST(SpriteBindings, TableNamesTheSpriteAndDataUtilityCalls) {
    std::set<std::string> names;
    for (const InternalCallEntry& entry : SpriteInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_NE(entry.function, nullptr);
        names.insert(entry.name);
    }
    // Comparing whole sets fails on a missing name as well as on an extra one, so a new binding
    // must be added here too. A name listed twice would collapse into one entry and not show.
    const std::set<std::string> expected = {
        "OndraEngine.Sprite::get_rect",
        "OndraEngine.Sprite::get_pixelsPerUnit",
        "OndraEngine.Sprite::get_texture",
        "OndraEngine.Sprite::get_textureRect",
        "OndraEngine.Sprite::get_border",
        "OndraEngine.SpriteRenderer::SetSprite_INTERNAL",
        "OndraEngine.Sprites.DataUtility::GetInnerUV",
        "OndraEngine.Sprites.DataUtility::GetOuterUV",
        "OndraEngine.Sprites.DataUtility::GetPadding",
        "OndraEngine.Sprites.DataUtility::Internal_GetMinSize",
    };
    EXPECT_EQ(names, expected);
}
