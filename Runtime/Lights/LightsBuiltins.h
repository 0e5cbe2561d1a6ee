#pragma once
// The lights' built-in shaders and light-volume meshes. A shader is looked up by its name among
// the loaded shaders (the script mapper), then in the built-in resource file under its file
// name; a volume mesh comes from the built-in resource file. Main thread only.

class Mesh;
class Shader;

// The shader of that name ("Hidden/Internal-PrePassLighting", ...), or null when neither the
// loaded shaders nor the built-in resource file have it.
Shader* FindLightsShader(const char* shaderName);
// The built-in resource file name of a lights shader ("Internal-PrePassLighting.shader"), or
// null for a name that is not one of them.
const char* LightsShaderFileName(const char* shaderName);
// The light-volume mesh of a `LightVolumeKind` from the built-in resource file, or null when
// the file does not hold it (no built-in resources registered).
Mesh* FindBuiltinLightVolumeMesh(int kind);
