#pragma once
// What the post-processing asks of the engine's shading: shader property IDs by name.

#include <string>

class RenderTexture;

namespace PostProcessing {

// The property ID of a name (added to the table when new).
int PropertyID(const std::string& name);
// A render texture by instance ID; null when it is gone.
RenderTexture* RenderTextureByID(int instanceID);

} // namespace PostProcessing
