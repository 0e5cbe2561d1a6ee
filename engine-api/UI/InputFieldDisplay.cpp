// The input field's display: the shown window of the value around the caret, the caret object
// with its renderer, the caret and selection quads, the blink, and a point mapped to a
// character index.
#include "engine-api/UI/InputField.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Text.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/Plane.h"

#include <algorithm>
#include <cmath>

namespace OndraEngine::UI {

namespace {

// Asks the engine's own equality instead of comparing the pointer, so whatever op_Equality counts
// as equal to null is treated as missing.
bool DisplayMissing(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

// UpdateGeometry pairs this with m_HideMobileInput: on these platforms it builds no caret or
// selection quads unless that flag is set.
bool HasMobileKeyboardLine() {
    switch (Application::get_platform()) {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::BlackBerryPlayer:
        return true;
    default:
        return false;
    }
}

// Compares the squared distance, so the limit is a distance of 1e-5. An offset of 0.00002 on one
// axis gives 4e-10 and differs; 0.000005 gives 2.5e-11 and counts as equal.
bool VectorsDiffer(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy >= 1e-10f;
}
bool VectorsDiffer(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz >= 1e-10f;
}

} // namespace

// --- the shown text and its window ---

void InputField::UpdateLabel() {
    // The flag is raised around Populate below, so a call that comes back in while the text is
    // being laid out returns here instead of recursing. The component must be tested before its
    // font is asked for.
    if (DisplayMissing(m_TextComponent.Get()) ||
        DisplayMissing(m_TextComponent->get_font().Get()) || m_PreventFontCallback)
        return;
    // The composition is merged into a separate string, so the stored value stays as it was until
    // the input is committed elsewhere.
    const std::u16string value = Value();
    std::u16string fullText = value;
    ferrox::StringRef composition = Input::get_compositionString();
    if (composition != nullptr && composition->GetLength() > 0) {
        // The clamp keeps substr within the string. With the value "abcd", the caret at 2 and the
        // composition "xy", the shown text becomes "abxycd".
        const auto at = static_cast<std::size_t>(
            std::clamp<std::int32_t>(m_CaretPosition, 0, static_cast<std::int32_t>(value.size())));
        fullText = value.substr(0, at) + std::u16string(composition->View()) + value.substr(at);
    }
    // One mask character stands for each UTF-16 unit, the composition included, so an index into
    // the masked string means the same as one into the plain text.
    std::u16string processed = m_InputType == InputType::Password
                                   ? std::u16string(fullText.size(), m_AsteriskChar)
                                   : fullText;
    // Tested on the merged text, so the placeholder already disappears when a composition begins
    // in an empty field.
    const bool isEmpty = fullText.empty();
    if (!DisplayMissing(m_Placeholder.Get()))
        m_Placeholder->set_enabled(isEmpty);
    // Outside editing the window is reset to the whole stored text before it is fitted, so the
    // scroll position of an earlier edit does not carry over.
    if (!m_AllowInput) {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->GetLength();
    }
    if (!isEmpty) {
        const Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().size();
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // The window is chosen from measurements of the full text, so characters beyond the rect
        // must be laid out too.
        settings.generateOutOfBounds = true;
        m_PreventFontCallback = true;
        ferrox::StringRef processedString = ferrox::NewStringUtf16(processed);
        get_cachedInputTextGenerator()->Populate(processedString.Get(), settings);
        m_PreventFontCallback = false;
        // The window follows the selection end of the caret pair, the end that moves while
        // selecting. Both bounds are passed by reference and double as the previous window, which
        // decides how the new one is placed.
        SetDrawRangeToContainCaretPosition(get_cachedInputTextGenerator().Get(),
                                           get_caretSelectPositionInternal(), m_DrawStart,
                                           m_DrawEnd);
        const auto length = static_cast<std::int32_t>(processed.size());
        // The bounds can still belong to a longer, older text when the fitting returned early.
        // With length 5 and old bounds 8 and 12, both become 5 and substr yields an empty string
        // instead of throwing.
        const std::int32_t from = std::clamp(m_DrawStart, 0, length);
        const std::int32_t to = std::clamp(std::min(m_DrawEnd, length), from, length);
        processed =
            processed.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        // Restarts the blink, so the caret stays solid right after a change to the text.
        SetCaretVisible();
    }
    // The component receives just the window. Indices into its own generator therefore count from
    // m_DrawStart, which is why the caret and highlight code subtracts that value.
    m_TextComponent->set_text(ferrox::NewStringUtf16(processed).Get());
    MarkGeometryAsDirty();
}

// An out-of-range line is pulled to the nearest existing one, and a layout without lines gives 0.
std::int32_t InputField::GetLineStartPosition(TextGenerator* gen, std::int32_t line) {
    const std::int32_t count = gen->get_lineCount();
    if (count <= 0)
        return 0;
    line = std::clamp(line, 0, count - 1);
    return gen->get_lines()->get_Item(line).startCharIdx;
}

std::int32_t InputField::GetLineEndPosition(TextGenerator* gen, std::int32_t line) {
    line = std::max(line, 0);
    if (line + 1 < gen->get_lineCount())
        return gen->get_lines()->get_Item(line + 1).startCharIdx;
    return gen->get_characterCountVisible();
}

// A caret before the old drawEnd keeps the window's start where possible and refits its end; a
// caret at or past drawEnd fixes the end at the caret and refits the start. Multi-line fields are
// fitted by line heights, single-line fields by character widths.
void InputField::SetDrawRangeToContainCaretPosition(TextGenerator* gen, std::int32_t caretPos,
                                                    std::int32_t& drawStart,
                                                    std::int32_t& drawEnd) {
    const Vector2 extents = gen->get_rectExtents().size();
    const std::int32_t visible = gen->get_characterCountVisible();
    if (get_multiLine()) {
        ferrox::Ref<TextGenerator::List<UILineInfo>> lines = gen->get_lines();
        const std::int32_t lineCount = gen->get_lineCount();
        if (lineCount <= 0)
            return;
        // Line heights are whole numbers, so the fraction of the rect's height is dropped: 50.7
        // leaves room for 50.
        const auto height = static_cast<std::int32_t>(extents.y);
        const std::int32_t caretLine = DetermineCharacterLine(caretPos, gen);
        if (caretPos < drawEnd) {
            // A caret above the window pulls the start up to the beginning of the caret's line, so
            // the window begins on a line boundary.
            if (drawStart > caretPos)
                drawStart = GetLineStartPosition(gen, caretLine);
            const std::int32_t startLine = DetermineCharacterLine(drawStart, gen);
            std::int32_t endLine = startLine;
            std::int32_t topLine = startLine;
            drawEnd = GetLineEndPosition(gen, startLine);
            // The start line is kept even if it is taller than the rect; the remainder is then
            // negative and no line of positive height is added.
            std::int32_t remaining = height - lines->get_Item(startLine).height;
            for (;;) {
                if (endLine + 1 < lineCount) {
                    const std::int32_t h = lines->get_Item(endLine + 1).height;
                    if (h > remaining)
                        break;
                    ++endLine;
                    drawEnd = GetLineEndPosition(gen, endLine);
                    remaining -= h;
                } else if (topLine > 0) {
                    const std::int32_t h = lines->get_Item(topLine - 1).height;
                    if (h > remaining)
                        break;
                    --topLine;
                    drawStart = GetLineStartPosition(gen, topLine);
                    remaining -= h;
                } else {
                    break;
                }
            }
        } else {
            drawEnd = GetLineEndPosition(gen, caretLine);
            std::int32_t remaining = height;
            for (std::int32_t i = caretLine; i >= 0; --i) {
                remaining -= lines->get_Item(i).height;
                if (remaining < 0)
                    break;
                drawStart = GetLineStartPosition(gen, i);
            }
        }
        return;
    }
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    // Bounded by both counts, because the visible count and the length of the character list are
    // separate figures and get_Item needs a valid index.
    const std::int32_t count = std::min(visible, chars->Count());
    float width = extents.x;
    if (caretPos < drawEnd) {
        // A caret left of the window pulls the start back to it; otherwise the start stays, so
        // moving the caret inside the window does not scroll.
        drawStart = std::max(std::min(drawStart, caretPos), 0);
        drawEnd = count;
        for (std::int32_t i = drawStart; i < count; ++i) {
            width -= chars->get_Item(i).charWidth;
            // The character that overflows is left out. With width 100 and characters 30 wide,
            // three leave 10 and the fourth gives -20, so drawEnd is drawStart + 3.
            if (width < 0.0f) {
                drawEnd = i;
                break;
            }
        }
    } else {
        // The window now ends just before the caret and is filled backwards. With the caret at 10,
        // width 100 and characters 30 wide, 9, 8 and 7 fit and 6 does not, so drawStart becomes 7.
        // If everything fits, it stays 0.
        drawEnd = std::min(caretPos, count);
        drawStart = 0;
        for (std::int32_t i = drawEnd - 1; i >= 0; --i) {
            width -= chars->get_Item(i).charWidth;
            if (width < 0.0f) {
                drawStart = i + 1;
                break;
            }
        }
    }
}

// --- the caret object and its geometry ---

void InputField::MarkGeometryAsDirty() {
    // Merely queues the field; the quads are built when the registry later calls Rebuild.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void InputField::Rebuild(CanvasUpdate update) {
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

// Builds the caret as a separate object beside the text, with its own renderer, so caret and
// selection quads can change without touching the text's mesh.
void InputField::CreateCaretObject() {
    ferrox::Ref<GameObject> go =
        GameObject::New(ferrox::NewString(ferrox::ToUtf8(get_name().Get()) + " Input Caret").Get());
    // Keeps this generated object out of saved scenes; UpdateGeometry makes it again when it is
    // missing.
    go->set_hideFlags(HideFlags::DontSave);
    ferrox::Ref<Transform> caret = go->get_transform();
    // Sharing the text's parent lets AssignPositioningIfNeeded copy local values straight across.
    caret->SetParent(m_TextComponent->get_transform()->get_parent().Get());
    // Siblings are drawn in order, so the first place puts the selection behind the text.
    caret->SetAsFirstSibling();
    go->set_layer(get_gameObject()->get_layer());
    caretRectTrans = go->AddComponent<RectTransform>();
    m_CachedInputRenderer = go->AddComponent<CanvasRenderer>();
    m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial().Get(), nullptr);
    // Without this, a layout group on the parent would give the caret object a slot of its own.
    go->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    // Has to follow the assignment of caretRectTrans, since it returns early while that is
    // missing.
    AssignPositioningIfNeeded();
}

void InputField::UpdateGeometry() {
    if (HasMobileKeyboardLine() && !m_HideMobileInput)
        return;
    // The caret object is made on first need, and made again if it has gone while the text
    // component still exists.
    if (DisplayMissing(m_CachedInputRenderer.Get()) && !DisplayMissing(m_TextComponent.Get()))
        CreateCaretObject();
    if (DisplayMissing(m_CachedInputRenderer.Get()))
        return;
    // m_Vbo is a reused buffer that is expected to be empty here; the Clear at the end keeps that
    // true for the next call.
    OnFillVBO(m_Vbo.Get());
    const std::int32_t count = m_Vbo->Count();
    // No vertices means an unfocused field, a blinked-off caret or nothing to highlight. An empty
    // array is then sent, which removes the quads of the previous call.
    if (count == 0)
        m_CachedInputRenderer->SetVerticesArray(ferrox::ArrayRef<UIVertex>(), 0);
    else
        m_CachedInputRenderer->SetVerticesArray(m_Vbo->_items, count);
    m_Vbo->Clear();
}

// Keeps the caret's rect on top of the text's. The transform is written to only when some value
// differs, and then all eight are copied, so an unchanged layout causes no transform changes.
void InputField::AssignPositioningIfNeeded() {
    if (DisplayMissing(m_TextComponent.Get()) || DisplayMissing(caretRectTrans.Get()))
        return;
    RectTransform* text = m_TextComponent->get_rectTransform().Get();
    RectTransform* caret = caretRectTrans.Get();
    if (!VectorsDiffer(caret->get_localPosition(), text->get_localPosition()) &&
        !(caret->get_localRotation() != text->get_localRotation()) &&
        !VectorsDiffer(caret->get_localScale(), text->get_localScale()) &&
        !VectorsDiffer(caret->get_anchorMin(), text->get_anchorMin()) &&
        !VectorsDiffer(caret->get_anchorMax(), text->get_anchorMax()) &&
        !VectorsDiffer(caret->get_anchoredPosition(), text->get_anchoredPosition()) &&
        !VectorsDiffer(caret->get_sizeDelta(), text->get_sizeDelta()) &&
        !VectorsDiffer(caret->get_pivot(), text->get_pivot()))
        return;
    caret->set_localPosition(text->get_localPosition());
    caret->set_localRotation(text->get_localRotation());
    caret->set_localScale(text->get_localScale());
    caret->set_anchorMin(text->get_anchorMin());
    caret->set_anchorMax(text->get_anchorMax());
    caret->set_anchoredPosition(text->get_anchoredPosition());
    caret->set_sizeDelta(text->get_sizeDelta());
    caret->set_pivot(text->get_pivot());
}

// Adds nothing without focus, which makes UpdateGeometry clear the renderer.
void InputField::OnFillVBO(VertexList* vbo) {
    if (!get_isFocused() || DisplayMissing(m_TextComponent.Get()))
        return;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 size = rect.size();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    // The reference is the point of the rect that the text is anchored to: a pivot of (0.5, 1)
    // gives the middle of the top edge.
    const Vector2 reference(Mathf::Lerp(rect.xMin(), rect.xMax(), pivot.x),
                            Mathf::Lerp(rect.yMin(), rect.yMax(), pivot.y));
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    Vector2 offset(adjusted.x - reference.x + size.x * pivot.x,
                   adjusted.y - reference.y + size.y * pivot.y);
    // Leaves the signed distance to the nearest whole number, from -0.5 up to but not including
    // 0.5: 10.3 gives 0.3 and 10.7 gives -0.3. The quads are shifted by this remainder.
    offset.x = offset.x - std::floor(offset.x + 0.5f);
    offset.y = offset.y - std::floor(offset.y + 0.5f);
    // A selection replaces the caret, so the two are not drawn together.
    if (!get_hasSelection())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

// The best-fit size is in the generator's pixels and is divided by the pixels per unit: 28 at a
// scale of 2 gives 14. The plain font size is used as it is.
float InputField::DrawingHeight() {
    if (m_TextComponent->get_resizeTextForBestFit())
        return static_cast<float>(
                   m_TextComponent->get_cachedTextGenerator()->get_fontSizeUsedForBestFit()) /
               m_TextComponent->get_pixelsPerUnit();
    return static_cast<float>(m_TextComponent->get_fontSize());
}

void InputField::GenerateCursor(VertexList* vbo, Vector2 roundingOffset) {
    if (!m_CaretVisible)
        return;
    // The template vertices are built once and kept; later calls rewrite just their positions.
    if (!m_CursorVertsMade) {
        UIVertex v = UIVertex::simpleVert;
        v.color = Color32(m_TextComponent->get_color());
        v.uv0 = Vector2(0.0f, 0.0f);
        m_CursorVerts.fill(v);
        m_CursorVertsMade = true;
    }
    const float height = DrawingHeight();
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator().Get();
    // Turns the caret into an index within the window: caret 12 with m_DrawStart 7 gives 5. A
    // caret left of the window becomes 0.
    const std::int32_t i = std::max(0, get_caretPositionInternal() - m_DrawStart);
    Vector2 position(0.0f, 0.0f);
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    // An index equal to the visible count is allowed, because a caret after the last character
    // uses the entry behind it. The list's own length still guards the access.
    if (i <= gen->get_characterCountVisible() && i < chars->Count())
        position = chars->get_Item(i).cursorPos;
    position.x /= m_TextComponent->get_pixelsPerUnit();
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    // Pins the caret to the right edge when trailing characters run past the rect.
    position.x = std::min(position.x, rect.xMax());
    // The quad is one unit wide and hangs down from the cursor position, listed from bottom left
    // through bottom right and top right to top left.
    const Vector2 corners[4] = {{position.x, position.y - height},
                                {position.x + 1.0f, position.y - height},
                                {position.x + 1.0f, position.y},
                                {position.x, position.y}};
    const bool shift = roundingOffset.x != 0.0f || roundingOffset.y != 0.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        Vector2 p = corners[k];
        if (shift)
            p = Vector2(p.x + roundingOffset.x, p.y + roundingOffset.y);
        m_CursorVerts[k].position = Vector3(p.x, p.y, 0.0f);
        vbo->Add(m_CursorVerts[k]);
    }
    Input::set_compositionCursorPos(
        Vector2(position.x, static_cast<float>(Screen::get_height()) - position.y));
}

void InputField::GenerateHightlight(VertexList* vbo, Vector2 roundingOffset) {
    // Both ends are moved into the window, and an end left of it becomes 0. With ends 3 and 8 and
    // m_DrawStart 5, they are 0 and 3, so characters 0 to 2 are highlighted.
    const std::int32_t a = std::max(0, get_caretPositionInternal() - m_DrawStart);
    const std::int32_t b = std::max(0, get_caretSelectPositionInternal() - m_DrawStart);
    const std::int32_t first = std::min(a, b);
    // Inclusive, unlike the caret positions. If both ends lie left of the window this is -1 and
    // the loop below does not run.
    const std::int32_t last = std::max(a, b) - 1;
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator().Get();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    float height = DrawingHeight();
    ferrox::Ref<TextGenerator> input = get_cachedInputTextGenerator();
    // The first line's height in the input generator serves for each quad, unless best fit
    // supplies its own size below.
    if (input->get_lineCount() > 0)
        height = static_cast<float>(input->get_lines()->get_Item(0).height);
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(input->get_fontSizeUsedForBestFit());
    UIVertex vert = UIVertex::simpleVert;
    vert.uv0 = Vector2(0.0f, 0.0f);
    vert.color = Color32(m_SelectionColor);
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    const std::int32_t visible = std::min(gen->get_characterCountVisible(), chars->Count());
    std::int32_t line = DetermineCharacterLine(first, gen);
    std::int32_t lineEnd = GetLineEndPosition(gen, line);
    std::int32_t runStart = first;
    // Emits one quad per line touched by the selection. With lines ending at 5 and 9 and a
    // selection of 3 to 7, character 4 closes a quad for 3 to 4, and character 7 closes one for 5
    // to 7.
    for (std::int32_t c = first; c <= last && c < visible; ++c) {
        if (c + 1 != lineEnd && c != last)
            continue;
        const UICharInfo s = chars->get_Item(runStart);
        const UICharInfo e = chars->get_Item(c);
        const Vector2 start(s.cursorPos.x / ppu, s.cursorPos.y);
        Vector2 end((e.cursorPos.x + e.charWidth) / ppu, start.y - height / ppu);
        // A run that ends outside the rect horizontally is drawn up to the right edge.
        if (end.x > rect.xMax() || end.x < rect.xMin())
            end.x = rect.xMax();
        const Vector2 corners[4] = {
            {start.x, end.y}, {end.x, end.y}, {end.x, start.y}, {start.x, start.y}};
        for (const Vector2& p : corners) {
            vert.position = Vector3(p.x + roundingOffset.x, p.y + roundingOffset.y, 0.0f);
            vbo->Add(vert);
        }
        runStart = c + 1;
        ++line;
        lineEnd = GetLineEndPosition(gen, line);
    }
}

// --- the caret blink ---

void InputField::SetCaretVisible() {
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    // Moves the start of the blink phase to now, so CaretBlinkStep sees the visible half of the
    // period first.
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive() {
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f) {
        // A running routine is kept, so repeated calls do not stack up. The routine sets
        // m_BlinkCoroutine to null when it ends, which lets a later call start another.
        if (m_BlinkCoroutine == nullptr) {
            ferrox::Ref<System::Object> routine = CaretBlinkRoutine(this);
            m_BlinkCoroutine = StartCoroutine(routine.Get());
        }
    } else {
        // With a rate of zero or less there is no routine to show the caret, so it is simply left
        // on.
        m_CaretVisible = true;
    }
}

// One step of the blink routine; returning false ends it. The rate is tested before the division
// below, as it may change while the routine runs.
bool InputField::CaretBlinkStep() {
    if (!get_isFocused() || !(m_CaretBlinkRate > 0.0f))
        return false;
    const float period = 1.0f / m_CaretBlinkRate;
    // Visible during the first half of each period. At a rate of 2 the period is 0.5: after 0.3
    // seconds the caret is hidden, after 0.6 the phase is 0.1 and it shows.
    const bool visible =
        std::fmod(Time::get_unscaledTime() - m_BlinkStartTime, period) < period / 2.0f;
    // Geometry is rebuilt just on a flip, not on each frame the routine runs.
    if (visible != m_CaretVisible) {
        m_CaretVisible = visible;
        UpdateGeometry();
    }
    return true;
}

// --- points to characters ---

Vector2 InputField::ScreenToLocal(Vector2 screen) {
    ferrox::Ref<Canvas> canvas = m_TextComponent->get_canvas();
    // Without a canvas there is nothing to convert by, so the point comes back unchanged.
    if (DisplayMissing(canvas.Get()))
        return screen;
    Transform* text = m_TextComponent->get_transform().Get();
    Vector3 local(0.0f, 0.0f, 0.0f);
    // An overlay canvas uses screen pixels as world units, so the point needs no camera.
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay) {
        local = text->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
    } else {
        ferrox::Ref<Camera> camera = canvas->get_worldCamera();
        if (DisplayMissing(camera.Get()))
            return Vector2(0.0f, 0.0f);
        const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
        // For other canvases the point is where the camera's ray through the pixel meets the plane
        // the text lies in.
        const Plane plane(text->get_forward(), text->get_position());
        float distance = 0.0f;
        plane.Raycast(ray, distance);
        local = text->InverseTransformPoint(ray.GetPoint(distance));
    }
    return Vector2(local.x, local.y);
}

std::int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* gen) {
    // Returns -1 above the text and the line count below it, so the caller can tell both from a
    // real line. A single-line field gives 0 whatever the height of the point.
    if (!get_multiLine())
        return 0;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float top = rect.yMax();
    if (pos.y > top)
        return -1;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const std::int32_t count = gen->get_lineCount();
    ferrox::Ref<TextGenerator::List<UILineInfo>> lines = gen->get_lines();
    for (std::int32_t i = 0; i < count; ++i) {
        const float height = static_cast<float>(lines->get_Item(i).height) / ppu;
        if (pos.y <= top && pos.y > top - height)
            return i;
        top -= height;
    }
    return count;
}

// The result counts from the start of the shown window, because the text component's generator
// knows just that part.
std::int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos) {
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator().Get();
    if (gen->get_lineCount() == 0)
        return 0;
    const std::int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
    if (line < 0)
        return 0;
    if (line >= gen->get_lineCount())
        return gen->get_characterCountVisible();
    const std::int32_t start = gen->get_lines()->get_Item(line).startCharIdx;
    const std::int32_t end = GetLineEndPosition(gen, line);
    ferrox::Ref<TextGenerator::List<UICharInfo>> chars = gen->get_characters();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const std::int32_t limit = std::min(gen->get_characterCountVisible(), chars->Count());
    for (std::int32_t i = start; i < end && i < limit; ++i) {
        const UICharInfo info = chars->get_Item(i);
        const float x = info.cursorPos.x / ppu;
        // Picks the nearer edge of the character. For one at x 40 and 10 wide, 44 gives its own
        // index, while 45 and 46 move on to the next.
        if (pos.x - x < x + info.charWidth / ppu - pos.x)
            return i;
    }
    // A point to the right of the line's characters gives the exclusive line end.
    return end;
}

} // namespace OndraEngine::UI
