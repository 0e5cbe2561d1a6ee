#pragma once
// The look of the widget kit's widgets as prefabs store it: a widget's tint, pivot, size and
// depth; a label's text and type settings; a sprite's atlas and sprite name. Each writer appends
// the stored fields of its class in the order the kit declares them (the base's first), so the
// class's field check (SameFields) still catches a renamed or reordered field.

#include "ScriptFieldBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

struct WidgetColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// The kit's pivots (UIWidgetPivot), top left to bottom right.
enum class LookPivot : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

struct WidgetLook {
    WidgetColor color;
    LookPivot pivot = LookPivot::Center;
    int32_t width = 100;
    int32_t height = 100;
    int32_t depth = 0;
    // The widget resizes its box collider with itself (buttons).
    bool fitCollider = false;
};

struct LabelLook {
    std::string text;
    int32_t fontSize = 24;
    // UILabelAlignment: 2 centred.
    int32_t alignment = 2;
    // UILabelOverflow: 0 shrinks the text into the box.
    int32_t overflow = 0;
    int32_t maxLineCount = 0;
    // UILabelEffect: 1 a shadow.
    int32_t effect = 0;
};

// The stored field names of the kit's widget classes, as the engine selects them.
const std::vector<std::string>& StoredWidgetFields();
const std::vector<std::string>& StoredLabelFields();
const std::vector<std::string>& StoredSpriteFields();
const std::vector<std::string>& StoredTextureFields();
const std::vector<std::string>& StoredAtlasFields();
// An atlas's sprite record (not a behaviour: checked inside the atlas's record).
const std::vector<std::string>& StoredSpriteDataFields();

void ColorRecord(FieldRecord& record, const char* name, const WidgetColor& color);
// The base widget's stored fields.
void WidgetLookFields(FieldRecord& record, const WidgetLook& look);
// A label's: its widget's, then the label's own with no font (the label then draws with the
// engine's built-in font).
void LabelLookFields(FieldRecord& record, const WidgetLook& look, const LabelLook& label);
// A sprite's: its widget's, its picture settings (none stored), its atlas reference and sprite
// name. Returns where the atlas reference's path ID is, for the caller to complete.
size_t SpriteLookFields(FieldRecord& record, const WidgetLook& look, int32_t atlasFileID,
                        int32_t atlasPathID, const std::string& spriteName);

} // namespace sample_content
