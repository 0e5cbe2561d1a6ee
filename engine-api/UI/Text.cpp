/*
 * Turns a string and its font settings into scaled vertices, and regenerates them when the text, a
 * setting or the font's glyph texture changes. Setters store a changed value and mark the graphic
 * dirty; OnFillVBO later populates the cached generator and appends its vertices to the output
 * list. The tracker maps each font to its texts, and the callback it installs on the font calls
 * FontTextureChanged on them. Since the tracker finds a text's list through the text's current
 * font, a text has to be untracked before its font is replaced. A flag on the text suppresses that
 * callback while vertices are being generated.
 */
#include "engine-api/UI/Text.h"

#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace OndraEngine::UI {

namespace {

// Uses the engine's own conversion to bool rather than a null test, because a non-null reference
// may still count as gone; FontTextureChanged even applies it to `this`.
bool TextAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

// Both ends are inclusive: -5 becomes 0, 300 stays and 500 becomes 300.
std::int32_t ClampFontSize(std::int32_t size) {
    return std::clamp(size, 0, 300);
}

bool StringsEqual(System::String* a, System::String* b) {
    return ferrox::corlib::ObjectEquals(a, b);
}

// Appends the generator's vertices to the list with the unit scale (and the pixel snap's shift)
// applied, growing the list's array at most once and writing the elements in place; the list's
// count and version end as `count` single additions would leave them.
void AppendScaled(VertexList& list, const UIVertex* source, std::int32_t count, float scale,
                  Vector2 offset, bool shifted) {
    // With nothing to add, the list keeps its array, count and version.
    if (count <= 0)
        return;
    const std::int32_t size = list._size;
    const std::int32_t needed = size + count;
    if (list.get_Capacity() < needed) {
        // Doubles the capacity, but never goes below 4 or below what is needed. With capacity 4,
        // size 3 and 10 new vertices, needed is 13 and the choice is among 8, 4 and 13, so 13 is
        // allocated.
        const std::int32_t capacity = std::max({list.get_Capacity() * 2, 4, needed});
        auto grown = ferrox::ArrayRef<UIVertex>::New(capacity);
        if (size > 0)
            std::memcpy(static_cast<void*>(grown.begin()), list._items.begin(),
                        sizeof(UIVertex) * static_cast<std::size_t>(size));
        // Installed only after the copy, which still reads the old array. The caller's source must
        // not point into this list, because the old array may be released here.
        list._items = std::move(grown);
    }
    // Taken after any growth, so it points into the array now in use, just past the existing
    // elements.
    UIVertex* out = list._items.begin() + size;
    const float dx = shifted ? offset.x : 0.0f;
    const float dy = shifted ? offset.y : 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        UIVertex v = source[i];
        // Scaling comes before the shift because the offset is already in the scaled units. With
        // scale 0.5 and dx 0.25, an x of 10 becomes 5.25; shifting first would halve the offset
        // too.
        v.position.x = v.position.x * scale;
        v.position.y = v.position.y * scale;
        v.position.z = v.position.z * scale;
        if (shifted) {
            v.position.x += dx;
            v.position.y += dy;
        }
        out[i] = v;
    }
    list._size = needed;
    list._version += count;
}

} // namespace

// --- FontData ---

ferrox::Ref<FontData> FontData::get_defaultFontData() {
    ferrox::Ref<FontData> data = ferrox::New<FontData>();
    // Every field but m_Font is set, so a text with these defaults generates no vertices until it
    // is given a font.
    data->m_FontSize = 14;
    data->m_FontStyle = FontStyle::Normal;
    data->m_BestFit = false;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_Alignment = TextAnchor::UpperLeft;
    data->m_RichText = true;
    data->m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    data->m_VerticalOverflow = VerticalWrapMode::Truncate;
    data->m_LineSpacing = 1.0f;
    return data;
}

ferrox::Ref<FontData> FontData::Copy() {
    ferrox::Ref<FontData> copy = ferrox::New<FontData>();
// Expanding the field list means a field added there is copied without a change here. The font is
// copied as a reference, so both records point to the same font.
#define ONDRA_COPY_FONT_DATA_FIELD(Type_, Name_, Flags_) copy->Name_ = Name_;
    ONDRA_FONT_DATA_FIELDS(ONDRA_COPY_FONT_DATA_FIELD)
#undef ONDRA_COPY_FONT_DATA_FIELD
    return copy;
}

void FontData::OnAfterDeserialize() {
    m_FontSize = ClampFontSize(m_FontSize);
    m_MinSize = ClampFontSize(m_MinSize);
    m_MaxSize = ClampFontSize(m_MaxSize);
}

// --- Text ---

void Text::Ctor() {
    // The font data and the string are set before the base constructor runs, so neither is null if
    // that code reaches back into this object. Many methods here dereference both without a check.
    m_FontData = FontData::get_defaultFontData();
    m_Text = ferrox::NewString("");
    Graphic::Ctor();
}

ferrox::Ref<TextGenerator> Text::get_cachedTextGenerator() {
    // Created on first use, with the string's length at that moment when it is not empty. Later
    // strings of other lengths reuse the same generator.
    if (m_TextCache == nullptr) {
        const std::int32_t length = m_Text->GetLength();
        m_TextCache = length != 0 ? TextGenerator::New(length) : TextGenerator::New();
    }
    return m_TextCache;
}

ferrox::Ref<TextGenerator> Text::get_cachedTextGeneratorForLayout() {
    // Measuring uses its own generator, so asking for a preferred size does not overwrite the
    // layout that OnFillVBO draws from.
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = TextGenerator::New();
    return m_TextCacheForLayout;
}

ferrox::Ref<Material> Text::get_defaultMaterial() {
    // The material is shared by all texts through a static and fetched again once the held one is
    // no longer alive.
    if (!TextAlive(s_DefaultText.Get()))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

ferrox::Ref<Texture> Text::get_mainTexture() {
    // The font's material comes first because its texture holds the glyphs. If any link in that
    // chain is missing, the text's own material is tried and then the base class.
    Font* font = m_FontData->m_Font.Get();
    if (TextAlive(font)) {
        ferrox::Ref<Material> material = font->get_material();
        if (TextAlive(material.Get())) {
            ferrox::Ref<Texture> texture = material->get_mainTexture();
            if (TextAlive(texture.Get()))
                return texture;
        }
    }
    if (TextAlive(m_Material.Get()))
        return m_Material->get_mainTexture();
    return Graphic::get_mainTexture();
}

void Text::FontTextureChanged() {
    // A text that is gone but still listed takes itself out when its font calls back.
    if (!TextAlive(this)) {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    // Populating the generator can itself bring a callback here; invalidating at that point would
    // discard the layout being made.
    if (m_DisableFontTextureChangedCallback)
        return;
    // Done before the activity check, so an inactive text does not keep glyph coordinates for the
    // old texture. String and settings are unchanged, so without this the generator could reuse
    // its cached result.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // During a canvas rebuild the geometry is updated at once; outside it, marking everything
    // dirty leaves the work to the next rebuild.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::set_font(Font* value) {
    if (OndraEngine::Object::op_Equality(m_FontData->m_Font.Get(), value))
        return;
    // Must precede the assignment: UntrackText looks up the list by the current font, so
    // afterwards it would search the new font's list and leave this text in the old one.
    FontUpdateTracker::UntrackText(this);
    m_FontData->m_Font = value;
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

void Text::set_text(System::String* value) {
    // Null and empty are treated alike and stored as an empty string, which keeps m_Text non-null
    // for the unchecked GetLength calls.
    if (value == nullptr || value->GetLength() == 0) {
        if (m_Text->GetLength() == 0)
            return;
        m_Text = ferrox::NewString("");
        SetVerticesDirty();
        return;
    }
    // Equal content leaves the cached vertices and the layout alone.
    if (StringsEqual(m_Text.Get(), value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

// This setter and those below hand the field by reference to SetFontSetting, which does nothing
// when the value is equal. Assigning font size 14 over 14 therefore triggers no rebuild.
void Text::set_supportRichText(bool value) {
    SetFontSetting(m_FontData->m_RichText, value);
}
void Text::set_resizeTextForBestFit(bool value) {
    SetFontSetting(m_FontData->m_BestFit, value);
}
void Text::set_resizeTextMinSize(std::int32_t value) {
    SetFontSetting(m_FontData->m_MinSize, value);
}
void Text::set_resizeTextMaxSize(std::int32_t value) {
    SetFontSetting(m_FontData->m_MaxSize, value);
}
void Text::set_alignment(TextAnchor value) {
    SetFontSetting(m_FontData->m_Alignment, value);
}
void Text::set_fontSize(std::int32_t value) {
    SetFontSetting(m_FontData->m_FontSize, value);
}
void Text::set_horizontalOverflow(HorizontalWrapMode value) {
    SetFontSetting(m_FontData->m_HorizontalOverflow, value);
}
void Text::set_verticalOverflow(VerticalWrapMode value) {
    SetFontSetting(m_FontData->m_VerticalOverflow, value);
}
void Text::set_lineSpacing(float value) {
    SetFontSetting(m_FontData->m_LineSpacing, value);
}
void Text::set_fontStyle(FontStyle value) {
    SetFontSetting(m_FontData->m_FontStyle, value);
}

float Text::get_pixelsPerUnit() {
    // Gives the generator's pixels per canvas unit. OnFillVBO and the preferred sizes divide by
    // the result.
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (!TextAlive(canvas.Get()))
        return 1.0f;
    Font* font = m_FontData->m_Font.Get();
    if (TextAlive(font) && !font->get_dynamic()) {
        // A font that is not dynamic has glyphs of one size, so the ratio of sizes does the
        // scaling: a font made at 32 and shown at 16 gives 2, and the vertices are later halved.
        // Requiring both sizes to be positive avoids a division by zero here and a zero result for
        // callers.
        const std::int32_t fontSize = font->get_fontSize();
        if (fontSize > 0 && m_FontData->m_FontSize > 0)
            return static_cast<float>(fontSize) / static_cast<float>(m_FontData->m_FontSize);
        return 1.0f;
    }
    // Also reached when there is no live font. With a dynamic font, glyphs are generated at the
    // canvas scale and scaled back down afterwards.
    return canvas->get_scaleFactor();
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    // The text was not tracked while disabled and may have missed a texture rebuild, so the cached
    // layout is dropped.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable() {
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}

void Text::UpdateGeometry() {
    // Without a live font the base update is skipped altogether.
    if (TextAlive(m_FontData->m_Font.Get()))
        Graphic::UpdateGeometry();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) {
    return GenerationSettings(extents, get_pixelsPerUnit());
}

TextGenerationSettings Text::GenerationSettings(Vector2 extents, float pixelsPerUnit) {
    TextGenerationSettings settings{};
    Font* font = m_FontData->m_Font.Get();
    const bool dynamic = TextAlive(font) && font->get_dynamic();
    settings.font = font;
    settings.color = get_color();
    // Size settings apply to dynamic fonts only. For others the size and both best-fit limits are
    // passed as 0, and the wanted size takes effect through the scale factor instead.
    settings.fontSize = dynamic ? m_FontData->m_FontSize : 0;
    settings.lineSpacing = m_FontData->m_LineSpacing;
    settings.richText = m_FontData->m_RichText;
    settings.scaleFactor = pixelsPerUnit;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.textAnchor = m_FontData->m_Alignment;
    settings.resizeTextForBestFit = m_FontData->m_BestFit;
    settings.resizeTextMinSize = dynamic ? m_FontData->m_MinSize : 0;
    settings.resizeTextMaxSize = dynamic ? m_FontData->m_MaxSize : 0;
    settings.updateBounds = false;
    settings.verticalOverflow = m_FontData->m_VerticalOverflow;
    settings.horizontalOverflow = m_FontData->m_HorizontalOverflow;
    settings.generationExtents = extents;
    // This is the rect's own pivot, not the alignment pivot from GetTextAnchorPivot.
    settings.pivot = get_rectTransform()->get_pivot();
    settings.generateOutOfBounds = false;
    return settings;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor) {
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. A value
    // outside the enum falls through to the lower left corner.
    switch (anchor) {
    case TextAnchor::UpperLeft:
        return Vector2(0.0f, 1.0f);
    case TextAnchor::UpperCenter:
        return Vector2(0.5f, 1.0f);
    case TextAnchor::UpperRight:
        return Vector2(1.0f, 1.0f);
    case TextAnchor::MiddleLeft:
        return Vector2(0.0f, 0.5f);
    case TextAnchor::MiddleCenter:
        return Vector2(0.5f, 0.5f);
    case TextAnchor::MiddleRight:
        return Vector2(1.0f, 0.5f);
    case TextAnchor::LowerLeft:
        return Vector2(0.0f, 0.0f);
    case TextAnchor::LowerCenter:
        return Vector2(0.5f, 0.0f);
    case TextAnchor::LowerRight:
        return Vector2(1.0f, 0.0f);
    }
    return Vector2(0.0f, 0.0f);
}

void Text::OnFillVBO(VertexList* vbo) {
    if (!TextAlive(m_FontData->m_Font.Get()))
        return;
    // Set until the end of the method, so a return added in between would have to clear it, or
    // later font texture changes would be ignored.
    m_DisableFontTextureChangedCallback = true;
    const Rect rect = get_rectTransform()->get_rect();
    const Vector2 extents(rect.width(), rect.height());
    // Read once, so that the scale given to the generator and the inverse applied to its vertices
    // agree.
    const float pixelsPerUnit = get_pixelsPerUnit();
    ferrox::Ref<TextGenerator> generator = get_cachedTextGenerator();
    generator->Populate(m_Text.Get(), GenerationSettings(extents, pixelsPerUnit));
    const Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
    // Picks a rect corner for measuring the pixel snap. Only a pivot of exactly 1 in x selects the
    // right edge and exactly 0 in y the bottom; centred values fall to the left and top.
    // MiddleCenter in a rect from (-50, -10) to (50, 10) uses (-50, 10).
    const Vector2 reference(pivot.x == 1.0f ? rect.xMax() : rect.xMin(),
                            pivot.y == 0.0f ? rect.yMin() : rect.yMax());
    const Vector2 adjusted = PixelAdjustPoint(reference);
    // Only the movement of that corner is kept and applied to all vertices alike, so the text
    // shifts as a whole without distortion. A corner moved from 10.3 to 10.5 shifts everything by
    // 0.2.
    const Vector2 offset(adjusted.x - reference.x, adjusted.y - reference.y);
    // Converts generated pixels back to canvas units: at 2 pixels per unit, a vertex at 100 lands
    // at 50.
    const float unitsPerPixel = 1.0f / pixelsPerUnit;
    const bool shifted = offset != Vector2(0.0f, 0.0f);
    // The vertices come from the generator's list when that is already filled (what a caller
    // of `verts` did to it since the layout shows) or is the list to fill; otherwise they are
    // read in place from the native generator, which is what the list would be filled with.
    ferrox::Ref<VertexList> verts;
    const UIVertex* source = nullptr;
    std::int32_t count = 0;
    if (generator->m_CachedVerts || vbo == generator->m_Verts.Get()) {
        verts = generator->get_verts();
        count = verts->Count();
        source = count > 0 ? verts->_items.begin() : nullptr;
    } else {
        source = generator->VertexData(count);
    }
    if (count > 0) {
        // A null output raises only when there are vertices to write; an empty result passes
        // without touching it.
        if (vbo == nullptr)
            ferrox::RaiseNullReference();
        // The generator's own list handed back as the output: its elements are copied first,
        // as growing the list moves them.
        std::vector<UIVertex> copy;
        if (vbo == verts.Get()) {
            copy.assign(source, source + count);
            source = copy.data();
        }
        AppendScaled(*vbo, source, count, unitsPerPixel, offset, shifted);
    }
    m_DisableFontTextureChangedCallback = false;
}

float Text::get_preferredWidth() {
    // The extents are zero because the width is what is being asked for. The generator answers in
    // pixels, so 200 at 2 pixels per unit is returned as 100.
    const TextGenerationSettings settings = GetGenerationSettings(Vector2(0.0f, 0.0f));
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text.Get(), settings) /
           get_pixelsPerUnit();
}

float Text::get_preferredHeight() {
    // Passes the rect's current width, since wrapped text gets taller as it gets narrower. The
    // answer therefore depends on the width being set first.
    const TextGenerationSettings settings =
        GetGenerationSettings(Vector2(get_rectTransform()->get_rect().width(), 0.0f));
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text.Get(), settings) /
           get_pixelsPerUnit();
}

// --- FontUpdateTracker ---

ferrox::Ref<FontUpdateTracker::Tracked>& FontUpdateTracker::TrackedMap() {
    if (m_Tracked == nullptr)
        m_Tracked = Tracked::New();
    return m_Tracked;
}

ferrox::Ref<FontUpdateTracker::TextList> FontUpdateTracker::TrackedFor(Font* f) {
    ferrox::Ref<TextList> list;
    // Only looks up: an unknown font gets no list, and a null font never reaches the dictionary.
    if (f == nullptr || !TrackedMap()->TryGetValue(ferrox::Ref<Font>(f), &list))
        return nullptr;
    return list;
}

void FontUpdateTracker::TrackText(Text* t) {
    if (t == nullptr)
        ferrox::RaiseNullReference();
    ferrox::Ref<Font> font = t->get_font();
    // A text without a live font is not listed; set_font tracks it again once one is assigned.
    if (!TextAlive(font.Get()))
        return;
    ferrox::Ref<TextList> list;
    // The callback is installed together with the font's list. UntrackText leaves an emptied list
    // in the map, so a font whose texts come and go is not given a second callback.
    if (!TrackedMap()->TryGetValue(font, &list)) {
        list = TextList::New();
        TrackedMap()->Add(font, list);
        // Combined with the existing delegate, so callbacks already on the font are kept.
        font->set_textureRebuildCallback(
            ferrox::corlib::Combine(font->get_textureRebuildCallback(), RebuildForFont(font.Get()))
                .Get());
    }
    // OnEnable and set_font can both track the same text. A second entry would rebuild it twice
    // per change and survive UntrackText, which removes one entry.
    for (std::int32_t i = 0; i < list->Count(); ++i)
        if (OndraEngine::Object::op_Equality(list->get_Item(i).Get(), t))
            return;
    list->Add(ferrox::Ref<Text>(t));
}

void FontUpdateTracker::UntrackText(Text* t) {
    if (t == nullptr)
        ferrox::RaiseNullReference();
    ferrox::Ref<Font> font = t->get_font();
    if (!TextAlive(font.Get()))
        return;
    ferrox::Ref<TextList> list = TrackedFor(font.Get());
    if (list != nullptr)
        list->Remove(ferrox::Ref<Text>(t));
}

ferrox::Ref<Font::FontTextureRebuildCallback> FontUpdateTracker::RebuildForFont(Font* f) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    return Font::FontTextureRebuildCallback::Bind(
        Capture(ferrox::Ref<Font>(f)), [](Closure* closure) {
            // The closure holds the font, not its list, so the list is looked up anew on each
            // call.
            ferrox::Ref<TextList> list = TrackedFor(closure->Get<Font>(0));
            if (list == nullptr)
                return;
            // The count is read before every step: a text may untrack itself meanwhile.
            for (std::int32_t i = 0; i < list->Count(); ++i) {
                ferrox::Ref<Text> text = list->get_Item(i);
                if (text == nullptr)
                    ferrox::RaiseNullReference();
                text->FontTextureChanged();
            }
        });
}

// --- reflection ---

FERROX_DESCRIBE(FontData) {
    // The list that declares the fields also records them, so the two cannot drift apart. Methods
    // are listed by hand, and a new one must be added to be recorded.
    ONDRA_FONT_DATA_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_defaultFontData);
    FERROX_METHOD(builder, get_font);
    FERROX_METHOD(builder, set_font);
    FERROX_METHOD(builder, get_fontSize);
    FERROX_METHOD(builder, set_fontSize);
    FERROX_METHOD(builder, get_fontStyle);
    FERROX_METHOD(builder, set_fontStyle);
    FERROX_METHOD(builder, get_bestFit);
    FERROX_METHOD(builder, set_bestFit);
    FERROX_METHOD(builder, get_minSize);
    FERROX_METHOD(builder, set_minSize);
    FERROX_METHOD(builder, get_maxSize);
    FERROX_METHOD(builder, set_maxSize);
    FERROX_METHOD(builder, get_alignment);
    FERROX_METHOD(builder, set_alignment);
    FERROX_METHOD(builder, get_richText);
    FERROX_METHOD(builder, set_richText);
    FERROX_METHOD(builder, get_horizontalOverflow);
    FERROX_METHOD(builder, set_horizontalOverflow);
    FERROX_METHOD(builder, get_verticalOverflow);
    FERROX_METHOD(builder, set_verticalOverflow);
    FERROX_METHOD(builder, get_lineSpacing);
    FERROX_METHOD(builder, set_lineSpacing);
    FERROX_METHOD(builder, OnBeforeSerialize);
    FERROX_METHOD(builder, OnAfterDeserialize);
}

FERROX_DESCRIBE(Text) {
    using ferrox::kMethodVirtual;
    ONDRA_TEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Text::Ctor>();
    // ILayoutElement is recorded explicitly, beside the C++ inheritance. In the entries below,
    // kMethodVirtual marks the methods the class declares virtual or override, and the flag has to
    // follow if such a declaration changes.
    builder.AddInterface(ferrox::ClassOf<ILayoutElement>());
    FERROX_METHOD(builder, get_cachedTextGenerator);
    FERROX_METHOD(builder, get_cachedTextGeneratorForLayout);
    FERROX_METHOD(builder, get_defaultMaterial, kMethodVirtual);
    FERROX_METHOD(builder, get_mainTexture, kMethodVirtual);
    FERROX_METHOD(builder, FontTextureChanged);
    FERROX_METHOD(builder, get_font);
    FERROX_METHOD(builder, set_font);
    FERROX_METHOD(builder, get_text, kMethodVirtual);
    FERROX_METHOD(builder, set_text, kMethodVirtual);
    FERROX_METHOD(builder, get_supportRichText);
    FERROX_METHOD(builder, set_supportRichText);
    FERROX_METHOD(builder, get_resizeTextForBestFit);
    FERROX_METHOD(builder, set_resizeTextForBestFit);
    FERROX_METHOD(builder, get_resizeTextMinSize);
    FERROX_METHOD(builder, set_resizeTextMinSize);
    FERROX_METHOD(builder, get_resizeTextMaxSize);
    FERROX_METHOD(builder, set_resizeTextMaxSize);
    FERROX_METHOD(builder, get_alignment);
    FERROX_METHOD(builder, set_alignment);
    FERROX_METHOD(builder, get_fontSize);
    FERROX_METHOD(builder, set_fontSize);
    FERROX_METHOD(builder, get_horizontalOverflow);
    FERROX_METHOD(builder, set_horizontalOverflow);
    FERROX_METHOD(builder, get_verticalOverflow);
    FERROX_METHOD(builder, set_verticalOverflow);
    FERROX_METHOD(builder, get_lineSpacing);
    FERROX_METHOD(builder, set_lineSpacing);
    FERROX_METHOD(builder, get_fontStyle);
    FERROX_METHOD(builder, set_fontStyle);
    FERROX_METHOD(builder, get_pixelsPerUnit);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, UpdateGeometry, kMethodVirtual);
    FERROX_METHOD(builder, GetGenerationSettings);
    FERROX_METHOD(builder, GetTextAnchorPivot);
    FERROX_METHOD(builder, OnFillVBO, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, get_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_layoutPriority, kMethodVirtual);
}

FERROX_DESCRIBE(FontUpdateTracker) {
    // The map and its lookup helpers are not recorded; only these three methods are.
    FERROX_METHOD(builder, TrackText);
    FERROX_METHOD(builder, UntrackText);
    FERROX_METHOD(builder, RebuildForFont);
}

} // namespace OndraEngine::UI
