#pragma once
// The blur that softens a screen-space shadow texture: eight fixed offsets scaled by the
// light's softness and the window size, drawn with "Hidden/Shadow-ScreenBlurRotated" where it
// is supported, else "Hidden/Shadow-ScreenBlur". Main thread only.

class RenderTexture;

// Returns a new temporary texture holding the blurred shadows and releases the input to the
// pool; with neither blur shader it returns the input unblurred (nothing is logged).
RenderTexture* BlurScreenSpaceShadows(RenderTexture* input, int unused, float farPlane,
                                      float softness, float softnessFade);

// How much the blur offsets grow with the window: 1 up to a 640x480 window's area, then with
// the area up to twice as far.
float ShadowBlurWindowScale(float windowWidth, float windowHeight);
// The length the kernel's offsets are scaled by (before the texel size): the light's softness,
// four fifths of it for the rotated blur, times the window scale.
float ShadowBlurKernelScale(float softness, bool rotated, float windowWidth, float windowHeight);

// Forgets the cached blur materials (at engine shutdown: their instance IDs would name other
// objects after a restart).
void ResetShadowBlurMaterials();
