/*
 * Converts script content into one shared native GUIContent and looks up its image by instance ID.
 */
#include "IMGUI/GUIContent.h"

#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Textures/Texture.h"

namespace {
// A reference to this stays usable, but its contents last only until the next conversion.
GUIContent g_Temp;
}

// Resolves the ID on each call; one that no longer gives a Texture yields null.
Texture* GUIContent::GetImage() const {
    return image != 0 ? dynamic_cast<Texture*>(ResolveInstanceID(image)) : nullptr;
}

GUIContent& GetTempGUIContent() {
    return g_Temp;
}

GUIContent& GUIContent::TempFromScripting(const uint16_t* text, int textLength,
                                          const uint16_t* tooltip, int tooltipLength,
                                          int32_t imageInstanceID, bool isNull) {
    if (isNull) {
        ONDRA_WARNING("GUIContent is null. Use GUIContent.none.");
        g_Temp.text.Clear();
        g_Temp.tooltip.Clear();
        g_Temp.image = 0;
        return g_Temp;
    }
    g_Temp.text.AssignFromScriptString(text, textLength);
    g_Temp.tooltip.AssignFromScriptString(tooltip, tooltipLength);
    g_Temp.image = imageInstanceID;
    // An ID without a texture is stored as 0.
    if (g_Temp.GetImage() == nullptr)
        g_Temp.image = 0;
    return g_Temp;
}
