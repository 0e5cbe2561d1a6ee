// Registers the UI library's classes with the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

// RectTransform, RectTransformUtility and CanvasGroup of OndraEngine; OndraEngine.EventSystems
// and OndraEngine.UI: the UI behaviour base, the event handler
// interfaces, the canvas element contract and the graphic's modifier interfaces.
void RegisterUIClasses(ferrox::Image& image);

} // namespace OndraEngine
