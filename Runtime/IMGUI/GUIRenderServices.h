#pragma once
// What style drawing asks of the rendering side: nine-sliced textures and text meshes drawn
// with the GUI clip materials (made from the built-in clip shaders with the clip texture).
// Installed by the default-skin module with the built-in resources; null: nothing is drawn,
// though rectangles, states, colours and tooltips are still worked out.

#include "Core/Math/Rect.h"
#include "Utilities/Gradient.h" // ColorRGBA32
#include "seams/ServiceSlot.h"

class Font;
class Texture;
class TextMeshGenerator;

class GUIRenderServices {
public:
    virtual ~GUIRenderServices() = default;
    // DrawClippedGUITexture: the texture nine-sliced into the rectangle, borders unscaled.
    virtual void DrawTexture(const Rectf& rect, Texture& texture, ColorRGBA32 color, int left,
                             int right, int top, int bottom) = 0;
    // GUIStyle::DrawText: the entry's mesh at its offset in the text rectangle, with the font's
    // texture on the clip-text material.
    virtual void DrawText(const Rectf& textRect, TextMeshGenerator& entry, Font* font) = 0;
};

class NullGUIRenderServices : public GUIRenderServices {
public:
    void DrawTexture(const Rectf&, Texture&, ColorRGBA32, int, int, int, int) override {}
    void DrawText(const Rectf&, TextMeshGenerator&, Font*) override {}
};

ServiceSlot<GUIRenderServices>& GUIRenderServicesSlot();
