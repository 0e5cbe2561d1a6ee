#pragma once
// The texts of the built-in shader directories, built into the writer.

#include <vector>

namespace data_folder_writer {

// "Internal-ErrorShader.shader" and "Internal-Clear.shader".
const char* BuiltinErrorShaderText();
const char* BuiltinClearShaderText();

// The lights' built-in shaders of Runtime/Lights/BuiltinShaders with their resource file
// identifiers.
struct BuiltinShaderText {
    int localIdentifier;
    const char* fileName; // the resource name
    const char* text;
};
const std::vector<BuiltinShaderText>& BuiltinLightShaderTexts();
// The cameras' built-in shaders of Runtime/Camera/BuiltinShaders ("Internal-BlitCopy.shader",
// the depth-texture shaders and "Internal-GUITexture.shader").
const std::vector<BuiltinShaderText>& BuiltinCameraShaderTexts();
// The widget kit's shaders of Assets/UI/Widgets/Shaders (plain, hard- and soft-clipped, text).
const std::vector<BuiltinShaderText>& BuiltinWidgetShaderTexts();
// The canvas's shaders of Runtime/UI/BuiltinShaders ("UI/Default" and "UI/Default Font").
const std::vector<BuiltinShaderText>& BuiltinCanvasShaderTexts();
// The post-processing's effect shaders of Assets/PostProcessing/Shaders and the dialogs'
// background blur pass of Assets/UI/Shell/Scene/Shaders.
const std::vector<BuiltinShaderText>& BuiltinPostProcessingShaderTexts();

} // namespace data_folder_writer
