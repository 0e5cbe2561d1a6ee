/*
 * Lists the stored field names of the kit's widget, atlas and sprite data classes, and writes the
 * stored fields of a widget, a label or a sprite. The name functions run the kit's field list
 * macros through StoredFieldNames; the writers append to the caller's FieldRecord, which keeps
 * each name beside its bytes. The two sides are written separately, so a writer's names and order
 * must follow the lists for SameFields to accept them. Label and sprite writers call
 * WidgetLookFields first, since the base's fields come first.
 */
#include "SampleWidgetLook.h"

#include "SampleAtlas.h"

#include "UI/Widgets/UIWidget.h"

#include <cstring>

namespace sample_content {
namespace {

// The type is dropped because the selection reads only name and flags. The trailing comma lets
// several classes' lists stand side by side in one braced list.
#define SAMPLE_LOOK_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_LOOK_MARKED(name_) #name_,

// WidgetLookFields stores a LookPivot as its plain number, so the numbers must be the kit's;
// Center (4) and BottomRight (8) are compared at compile time.
static_assert(static_cast<int32_t>(LookPivot::BottomRight) ==
              static_cast<int32_t>(UIWidgetPivot::BottomRight));
static_assert(static_cast<int32_t>(LookPivot::Center) ==
              static_cast<int32_t>(UIWidgetPivot::Center));

} // namespace

const std::vector<std::string>& StoredWidgetFields() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIWIDGET_FIELDS(SAMPLE_LOOK_FIELD)}, {VORN_UIWIDGET_STORED(SAMPLE_LOOK_MARKED)});
    return names;
}

const std::vector<std::string>& StoredLabelFields() {
    // StoredFieldNames keeps the order of its first list, so the widget's fields must precede the
    // label's. The second list is only searched by name.
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIWIDGET_FIELDS(SAMPLE_LOOK_FIELD) VORN_UILABEL_FIELDS(SAMPLE_LOOK_FIELD)},
        {VORN_UIWIDGET_STORED(SAMPLE_LOOK_MARKED) VORN_UILABEL_STORED(SAMPLE_LOOK_MARKED)});
    return names;
}

const std::vector<std::string>& StoredSpriteFields() {
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIWIDGET_FIELDS(SAMPLE_LOOK_FIELD) VORN_UIBASICSPRITE_FIELDS(SAMPLE_LOOK_FIELD)
             VORN_UISPRITE_FIELDS(SAMPLE_LOOK_FIELD)},
        {VORN_UIWIDGET_STORED(SAMPLE_LOOK_MARKED) VORN_UIBASICSPRITE_STORED(SAMPLE_LOOK_MARKED)
             VORN_UISPRITE_STORED(SAMPLE_LOOK_MARKED)});
    return names;
}

const std::vector<std::string>& StoredTextureFields() {
    // No marked list is given for the texture's own fields, so the marked names come from its two
    // bases.
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIWIDGET_FIELDS(SAMPLE_LOOK_FIELD) VORN_UIBASICSPRITE_FIELDS(SAMPLE_LOOK_FIELD)
             VORN_UITEXTURE_FIELDS(SAMPLE_LOOK_FIELD)},
        {VORN_UIWIDGET_STORED(SAMPLE_LOOK_MARKED) VORN_UIBASICSPRITE_STORED(SAMPLE_LOOK_MARKED)});
    return names;
}

const std::vector<std::string>& StoredAtlasFields() {
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIATLAS_FIELDS(SAMPLE_LOOK_FIELD)}, {VORN_UIATLAS_STORED(SAMPLE_LOOK_MARKED)});
    return names;
}

const std::vector<std::string>& StoredSpriteDataFields() {
    static const std::vector<std::string> names =
        StoredFieldNames({VORN_UISPRITEDATA_FIELDS(SAMPLE_LOOK_FIELD)});
    return names;
}

#undef SAMPLE_LOOK_MARKED
#undef SAMPLE_LOOK_FIELD

// One name covers four floats, 16 bytes in the order r, g, b, a. Copying the bits keeps the exact
// value: 1.0f is 0x3F800000, appended as 00 00 80 3F.
void ColorRecord(FieldRecord& record, const char* name, const WidgetColor& color) {
    record.Named(name);
    for (float channel : {color.r, color.g, color.b, color.a}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &channel, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
}

void WidgetLookFields(FieldRecord& record, const WidgetLook& look) {
    ColorRecord(record, "mColor", look.color);
    record.Int("mPivot", static_cast<int32_t>(look.pivot));
    record.Int("mWidth", look.width);
    record.Int("mHeight", look.height);
    record.Int("mDepth", look.depth);
    record.Bool("autoResizeBoxCollider", look.fitCollider);
    record.Bool("hideIfOffScreen", false);
}

void LabelLookFields(FieldRecord& record, const WidgetLook& look, const LabelLook& label) {
    WidgetLookFields(record, look);
    record.Reference("mTrueTypeFont", 0, 0);
    record.String("mText", label.text);
    record.Int("mFontSize", label.fontSize);
    record.Int("mFontStyle", 0);
    record.Int("mAlignment", label.alignment);
    record.Bool("mEncoding", true);
    record.Int("mMaxLineCount", label.maxLineCount);
    record.Int("mEffectStyle", label.effect);
    ColorRecord(record, "mEffectColor", {0.0f, 0.0f, 0.0f, 1.0f});
    // Two floats under one name, so the name is recorded once, before the loop.
    record.Named("mEffectDistance");
    for (float d : {1.0f, 1.0f}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
    record.Int("mOverflow", label.overflow);
    record.Int("mSpacingX", 0);
    record.Int("mSpacingY", 0);
}

size_t SpriteLookFields(FieldRecord& record, const WidgetLook& look, int32_t atlasFileID,
                        int32_t atlasPathID, const std::string& spriteName) {
    WidgetLookFields(record, look);
    // A sprite of the sample atlas with a border is sliced by it; any other is drawn whole.
    const AtlasSprite* drawn = FindAtlasSprite(spriteName);
    // The null test comes first, so a name the sample atlas lacks gives Simple, as does a border
    // of 0.
    record.Int("mType", static_cast<int32_t>(drawn != nullptr && drawn->border > 0
                                                 ? UIBasicSpriteType::Sliced
                                                 : UIBasicSpriteType::Simple));
    // An offset, not a pointer, so it stays right when later appends, such as the sprite name,
    // make the byte vector reallocate.
    const size_t at = record.Reference("mAtlas", atlasFileID, atlasPathID);
    record.String("mSpriteName", spriteName);
    return at;
}

} // namespace sample_content
