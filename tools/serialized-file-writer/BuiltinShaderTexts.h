#pragma once
// The texts of Runtime/Shaders/BuiltinShaders, built into the writer.

#include <vector>

namespace data_folder_writer {

// "Internal-ErrorShader.shader" and "Internal-Clear.shader".
const char* BuiltinErrorShaderText();
const char* BuiltinClearShaderText();

// The lights' built-in shaders of Runtime/Lights/BuiltinShaders with their resource file
// identifiers.
struct BuiltinShaderText {
    int localIdentifier;
    const char* fileName;
    const char* text;
};
const std::vector<BuiltinShaderText>& BuiltinLightShaderTexts();

} // namespace data_folder_writer
