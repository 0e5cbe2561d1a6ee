#pragma once
// The texts of Runtime/Shaders/BuiltinShaders, built into the writer.

namespace data_folder_writer {

// "Internal-ErrorShader.shader" and "Internal-Clear.shader".
const char* BuiltinErrorShaderText();
const char* BuiltinClearShaderText();

} // namespace data_folder_writer
