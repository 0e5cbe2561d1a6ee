#include "DataFolderSkin.h"

#include "DataFolderGUI.h"

#include "Core/BaseObject/Object.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "IMGUI/GUIStyle.h"
#include "Persistence/PersistentManager.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferFlags.h"

#include <string>
#include <vector>

namespace data_folder_writer {

namespace {

// Text anchors and clipping as the styles store them. The box, button, label and window
// offsets follow the engine's own authorization dialog skin; every background is the one box
// image the writer makes.
constexpr int32_t kUpperLeft = 0, kUpperCenter = 1, kMiddleLeft = 3, kMiddleCenter = 4;
constexpr int32_t kClip = 1;

const ColorRGBAf kText(0.9f, 0.9f, 0.9f, 1.0f);
const ColorRGBAf kBrightText(1.0f, 1.0f, 1.0f, 1.0f);

RectOffset Offset(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    RectOffset offset;
    offset.m_Left = left;
    offset.m_Right = right;
    offset.m_Top = top;
    offset.m_Bottom = bottom;
    return offset;
}

RectOffset Even(int32_t all) {
    return Offset(all, all, all, all);
}

// A style drawn on "GameSkin/box.png" (6-texel borders) in every state, brighter text when
// hovered or pressed.
GUIStyle Framed(int32_t box, const RectOffset& padding) {
    GUIStyle style;
    for (int state = 0; state < 8; ++state) {
        style.GetStyleState(state).m_Background.SetInstanceID(box);
        style.GetStyleState(state).m_TextColor = state % 4 == 0 ? kText : kBrightText;
    }
    style.m_Border = Even(6);
    style.m_Margin = Even(4);
    style.m_Padding = padding;
    return style;
}

// A bar or thumb of a slider or scroll bar: the box image only, a fixed thickness.
GUIStyle Bar(int32_t box, float width, float height) {
    GUIStyle style = Framed(box, Even(0));
    style.m_Border = Even(3);
    style.m_Margin = Even(2);
    style.m_ImagePosition = kImageOnly;
    style.m_FixedWidth = width;
    style.m_FixedHeight = height;
    style.m_StretchWidth = width == 0;
    style.m_StretchHeight = height == 0;
    return style;
}

GUIStyle Box(int32_t box) {
    GUIStyle style = Framed(box, Offset(6, 6, 4, 4));
    style.m_Alignment = kUpperCenter;
    return style;
}

GUIStyle Button(int32_t box) {
    GUIStyle style = Framed(box, Offset(8, 8, 4, 4));
    style.m_Alignment = kMiddleCenter;
    style.m_TextClipping = kClip;
    return style;
}

GUIStyle Toggle(int32_t box) {
    GUIStyle style = Framed(box, Offset(8, 8, 4, 4));
    style.m_Alignment = kMiddleLeft;
    style.m_TextClipping = kClip;
    return style;
}

GUIStyle Label(int32_t) {
    GUIStyle style;
    for (int state = 0; state < 8; ++state)
        style.GetStyleState(state).m_TextColor = kText;
    style.m_Padding = Offset(6, 6, 4, 4);
    style.m_Margin = Even(4);
    style.m_WordWrap = true;
    return style;
}

GUIStyle TextField(int32_t box) {
    GUIStyle style = Framed(box, Even(4));
    style.m_Alignment = kUpperLeft;
    style.m_TextClipping = kClip;
    return style;
}

GUIStyle TextArea(int32_t box) {
    GUIStyle style = TextField(box);
    style.m_WordWrap = true;
    return style;
}

// The title sits in the top padding; the border stays at the box image's 6 texels.
GUIStyle Window(int32_t box) {
    GUIStyle style = Framed(box, Offset(8, 8, 20, 5));
    for (int state = 0; state < 8; ++state)
        style.GetStyleState(state).m_TextColor = kBrightText;
    style.m_Margin = Even(0);
    style.m_Alignment = kUpperCenter;
    style.m_ContentOffset = Vector2f(0, -18);
    return style;
}

GUIStyle HorizontalSlider(int32_t box) {
    return Bar(box, 0, 12);
}
GUIStyle HorizontalSliderThumb(int32_t box) {
    return Bar(box, 12, 12);
}
GUIStyle VerticalSlider(int32_t box) {
    return Bar(box, 12, 0);
}
GUIStyle VerticalSliderThumb(int32_t box) {
    return Bar(box, 12, 12);
}
GUIStyle HorizontalScrollbar(int32_t box) {
    return Bar(box, 0, 15);
}
GUIStyle HorizontalScrollbarThumb(int32_t box) {
    return Bar(box, 0, 13);
}
GUIStyle VerticalScrollbar(int32_t box) {
    return Bar(box, 15, 0);
}
GUIStyle VerticalScrollbarThumb(int32_t box) {
    return Bar(box, 13, 0);
}

// The scroll bars' arrow buttons and the scroll view draw nothing.
GUIStyle Empty(int32_t) {
    return GUIStyle();
}

// The skin's styles in the order OndraEngine.GUISkin declares its fields (window after the text
// area), each with the name its style cache gives it.
struct StyleRow {
    const char* name;
    GUIStyle (*make)(int32_t box);
};
const StyleRow kStyles[] = {
    {"box", &Box},
    {"button", &Button},
    {"toggle", &Toggle},
    {"label", &Label},
    {"textfield", &TextField},
    {"textarea", &TextArea},
    {"window", &Window},
    {"horizontalslider", &HorizontalSlider},
    {"horizontalsliderthumb", &HorizontalSliderThumb},
    {"verticalslider", &VerticalSlider},
    {"verticalsliderthumb", &VerticalSliderThumb},
    {"horizontalscrollbar", &HorizontalScrollbar},
    {"horizontalscrollbarthumb", &HorizontalScrollbarThumb},
    {"horizontalscrollbarleftbutton", &Empty},
    {"horizontalscrollbarrightbutton", &Empty},
    {"verticalscrollbar", &VerticalScrollbar},
    {"verticalscrollbarthumb", &VerticalScrollbarThumb},
    {"verticalscrollbarupbutton", &Empty},
    {"verticalscrollbardownbutton", &Empty},
    {"scrollview", &Empty},
};
static_assert(sizeof(kStyles) / sizeof(kStyles[0]) == 20, "the skin's twenty fixed styles");

// OndraEngine.GUISettings' fields: two flags (each padded to 4 bytes), the cursor colour, its
// flash speed and the selection colour.
void WriteSettings(StreamedBinaryWrite& transfer) {
    bool doubleClickSelectsWord = true, tripleClickSelectsLine = true;
    ColorRGBAf cursor(1, 1, 1, 1), selection(0.24f, 0.48f, 0.9f, 1);
    float flashSpeed = -1;
    transfer.Transfer(doubleClickSelectsWord, "m_DoubleClickSelectsWord");
    transfer.Align();
    transfer.Transfer(tripleClickSelectsLine, "m_TripleClickSelectsLine");
    transfer.Align();
    for (float channel : {cursor.r, cursor.g, cursor.b, cursor.a})
        transfer.Transfer(channel, "m_CursorColor");
    transfer.Transfer(flashSpeed, "m_CursorFlashSpeed");
    for (float channel : {selection.r, selection.g, selection.b, selection.a})
        transfer.Transfer(channel, "m_SelectionColor");
}

int32_t BuiltinInstanceID(int32_t localIdentifier) {
    return GetPersistentManager()->InstanceIDFromPathAndLocalID(kBuiltinResourceFileName,
                                                                localIdentifier);
}

// The behaviour's own fields (game object, enabled flag, script, name), then the script's
// fields: the font, the styles, no custom styles, the settings.
std::vector<uint8_t> SkinBytes() {
    std::vector<uint8_t> bytes;
    int32_t font = BuiltinInstanceID(kBuiltinFontID);
    const int32_t script = BuiltinInstanceID(kBuiltinSkinScriptID);
    if (FindObjectByInstanceIDNoLock(font) == nullptr ||
        FindObjectByInstanceIDNoLock(script) == nullptr)
        return bytes;
    const int32_t box = FindObjectByInstanceIDNoLock(BuiltinInstanceID(kBuiltinBoxTextureID))
                            ? BuiltinInstanceID(kBuiltinBoxTextureID)
                            : 0;
    auto* skin = static_cast<FerroxBehaviour*>(CreateObjectFromClassID(
        FerroxBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (skin == nullptr)
        return bytes;
    // The writer has no script image: binding reports the class missing, which says nothing
    // about the file written (the player binds it from the engine image).
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char*, va_list) { return 0; });
    skin->SetScript(script);
    SetConsoleCallback(previous);
    skin->SetName("GameSkin");

    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(kTransferReadWriteFromSerializedFile);
    transfer.GetCachedWriter().InitWrite(sink);
    skin->TransferWrite(transfer);
    transfer.TransferPPtr(font, "Object", "m_Font", 0);
    for (const StyleRow& row : kStyles) {
        GUIStyle style = row.make(box);
        style.m_Name = row.name;
        transfer.Transfer(style, row.name);
    }
    int32_t customStyles = 0;
    transfer.Transfer(customStyles, "m_CustomStyles");
    WriteSettings(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    DestroySingleObject(skin);
    return bytes;
}

} // namespace

void AddBuiltinSkinScript(const DataFolderSpec::CreateObject& create) {
    if (auto* script =
            static_cast<FerroxScript*>(create(kBuiltinSkinScriptID, FerroxScript::kClassID))) {
        script->SetName("GUISkin");
        script->Init(std::string(), "GUISkin", "OndraEngine", "OndraEngine.dll", false);
    }
}

BuiltinObject BuiltinSkinObject() {
    BuiltinObject skin(kBuiltinSkinID, FerroxBehaviour::kClassID, "GameSkin");
    skin.makeBytes = &SkinBytes;
    return skin;
}

} // namespace data_folder_writer
