// Registration of the script-side immediate-mode GUI classes and their internal-call bodies.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterIMGUIClasses(ferrox::Image& image);
// Script fields of type GUIStyle serialize through the native style (done by the above).
void RegisterGUIStyleFieldOps();
} // namespace OndraEngine
