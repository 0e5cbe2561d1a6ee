#pragma once
// What the post-processing's files still written over the engine's own classes ask of it:
// shader property IDs by name, and the step between an engine object and its script handle
// while the rest of the package moves onto the script classes.

#include <string>

class Camera;
class RenderTexture;
class Shader;
namespace Ondra {
class Material;
}
namespace OndraEngine {
class Camera;
class Material;
class RenderTexture;
class Shader;
} // namespace OndraEngine

namespace PostProcessing {

// The property ID of a name (added to the table when new).
int PropertyID(const std::string& name);
// A render texture by instance ID; null when it is gone.
RenderTexture* RenderTextureByID(int instanceID);
// The script handle of an engine material or render texture (null for null).
OndraEngine::Material* ScriptMaterial(Ondra::Material* material);
OndraEngine::RenderTexture* ScriptRenderTexture(RenderTexture* texture);
OndraEngine::Shader* ScriptShader(Shader* shader);
OndraEngine::Camera* ScriptCamera(Camera* camera);
// The engine camera behind a script handle; null for null or a destroyed one.
Camera* NativeCamera(OndraEngine::Camera* camera);
// The engine render texture behind a script handle; null for null or a destroyed one.
RenderTexture* NativeRenderTexture(OndraEngine::RenderTexture* texture);

} // namespace PostProcessing
