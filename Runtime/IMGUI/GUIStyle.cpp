// The style record's serialized form (read, write, remap, type tree).

#include "IMGUI/GUIStyle.h"

#include "Fonts/Font.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Textures/Texture2D.h"

#include <type_traits>

namespace {

// The type tree alone needs a named parent node opened and closed around the floats; the other
// transfers take the same floats with nothing between them.
template <class T> inline constexpr bool kIsTypeTreeTransfer = std::is_same_v<T, TypeTreeBuilder>;

template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBAf& color, const char* name) {
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.BeginTransfer(name, "ColorRGBA", &color, 0);
    transfer.Transfer(color.r, "r");
    transfer.Transfer(color.g, "g");
    transfer.Transfer(color.b, "b");
    transfer.Transfer(color.a, "a");
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.EndTransfer();
}

template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, Vector2f& v, const char* name) {
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.BeginTransfer(name, "Vector2f", &v, 0, kMetaCompactNode);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.EndTransfer();
}

} // namespace

// The ID is resolved on each call, so a font that no longer exists, or an object of another type,
// gives null and GetCurrentFont moves on to its fallbacks.
Font* GUIStyle::GetFont() const {
    return m_Font.IsNull() ? nullptr
                           : dynamic_cast<Font*>(ResolveInstanceID(m_Font.GetInstanceID()));
}

template <class TransferFunction> void RectOffset::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Left, "m_Left");
    transfer.Transfer(m_Right, "m_Right");
    transfer.Transfer(m_Top, "m_Top");
    transfer.Transfer(m_Bottom, "m_Bottom");
}

template <class TransferFunction> void GUIStyleState::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Background, "m_Background");
    TransferColor(transfer, m_TextColor, "m_TextColor");
}

// One body serves reading, writing, remapping and the type tree, so the order of these lines is
// the stored layout: moving or inserting a field shifts everything after it for data already
// written.
template <class TransferFunction> void GUIStyle::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Name, "m_Name");
    // The name can have any length, so the stream is brought back to its boundary before the
    // states.
    transfer.Align();
    // Each name belongs to the index GetStyleState(int) uses, which counts from m_Normal in
    // declaration order. Reordering the members or this list would store states under the wrong
    // names; the offset names below follow m_Border in the same way.
    static const char* const kStateNames[8] = {"m_Normal",   "m_Hover",    "m_Active",
                                               "m_Focused",  "m_OnNormal", "m_OnHover",
                                               "m_OnActive", "m_OnFocused"};
    for (int k = 0; k < 8; ++k)
        transfer.Transfer(GetStyleState(k), kStateNames[k]);
    static const char* const kOffsetNames[4] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};
    for (int k = 0; k < 4; ++k)
        transfer.Transfer(GetRectOffset(k), kOffsetNames[k]);
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    // The two flags before this may leave the stream off the boundary that the following int32
    // needs; the stretch flags at the end are padded for the same reason.
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    TransferVector2(transfer, m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

// The template body is visible just in this source file, so a further transfer type needs its own
// instantiation here or it will not link.
template void GUIStyle::Transfer(StreamedBinaryRead&);
template void GUIStyle::Transfer(StreamedBinaryWrite&);
template void GUIStyle::Transfer(RemapPPtrTransfer&);
template void GUIStyle::Transfer(TypeTreeBuilder&);
