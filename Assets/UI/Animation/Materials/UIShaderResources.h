// Where the UI animation shaders and the distortion ramp are found: through the script mapper
// and the resources when the content lists them, else in the built-in resource file, which
// always holds the library's own ("Pelt/UI/UI-Colored-Highlight" as
// "UI-Colored-Highlight.shader", ...; "GUI/Common/Textures/DistortionRampHome").
#pragma once

#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"

namespace Vorn::UIAnimation {

inline constexpr const char* kDistortionRampPath = "GUI/Common/Textures/DistortionRampHome";

// The shader of that name (Shader.Find), else the built-in shader filed under the name's last
// part with ".shader"; null when neither exists.
ferrox::Ref<OndraEngine::Shader> FindUIShader(System::String* name);

// The texture at that path (Resources.Load), else the built-in one of that name; null when
// neither exists.
ferrox::Ref<OndraEngine::Texture2D> LoadUITexture(System::String* path);

} // namespace Vorn::UIAnimation
