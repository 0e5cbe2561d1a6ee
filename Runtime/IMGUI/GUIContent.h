#pragma once
// The native GUI content: text, tooltip and image (by instance ID) that drawing, measuring and
// windows work with, and the one shared temporary content that script calls convert into.

#include "Text/Markup/UTF16String.h"

#include <cstdint>

class Texture;

struct GUIContent {
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0;

    Texture* GetImage() const;

    // Fills the shared temporary from a script content's text, tooltip (borrowed) and image;
    // null content logs "GUIContent is null. Use GUIContent.none." and gives empty content. The
    // script bindings read the script object's fields and hand them over.
    static GUIContent& TempFromScripting(const uint16_t* text, int textLength,
                                         const uint16_t* tooltip, int tooltipLength,
                                         int32_t imageInstanceID, bool isNull);
};

// The shared temporary content (overwritten by every conversion).
GUIContent& GetTempGUIContent();
