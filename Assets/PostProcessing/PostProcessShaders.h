#pragma once
// The shaders of the post-processing. The effect shaders are text files beside the sources
// ("Shaders/", loaded like any shader text); the compose shader is made here because it
// carries one program variant for every combination of the effects' compose keywords.

#include <string>

namespace PostProcessing {

inline constexpr const char* COMPOSE_SHADER = "Kelmira/Post Effect/Compose";

// The compose shader's text: "_MainTex" / "_MainTex_ST" and the properties of every visible
// effect, one variant per combination of "BLOOM_ENABLED" (with or without
// "BLOOM_ALPHA_MASK_ON"), "BLUR_ENABLED", "DEPTH_OF_FIELD_ENABLED" or
// "DEPTH_OF_FIELD_DEBUG_ENABLED", "COLOR_CORRECTION_ENABLED", "VIGNETTING_ENABLED",
// "CHROMATIC_ABERRATION_ENABLED" and "MOTION_BLUR_ENABLED".
const std::string& ComposeShaderText();
// Number of keyword combinations in that text (each with an OpenGL ES 2.0 and a 3.0 program).
int ComposeShaderVariantCount();

} // namespace PostProcessing
