// OndraEngine.Screen (size, DPI, full screen, resolution requests), OndraEngine.Resolution,
// OndraEngine.QualitySettings (texture limit, colour space) and the camera enumerations that
// scripts share with the renderers.
#pragma once

#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

enum class CameraClearFlags : std::int32_t {
    Skybox = 1,
    Color = 2,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4
};
FERROX_ENUM(CameraClearFlags);

enum class TransparencySortMode : std::int32_t { Default = 0, Perspective = 1, Orthographic = 2 };
FERROX_ENUM(TransparencySortMode);

enum class ColorSpace : std::int32_t { Uninitialized = -1, Gamma = 0, Linear = 1 };
FERROX_ENUM(ColorSpace);

struct Resolution {
    std::int32_t m_Width;
    std::int32_t m_Height;
    std::int32_t m_RefreshRate; // hertz

    std::int32_t width() const { return m_Width; }
    void set_width(std::int32_t value) { m_Width = value; }
    std::int32_t height() const { return m_Height; }
    void set_height(std::int32_t value) { m_Height = value; }
    std::int32_t refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(std::int32_t value) { m_RefreshRate = value; }
};
FERROX_VALUE_TYPE(Resolution);

class Screen : public System::Object {
    FERROX_CLASS(Screen, System::Object)
public:
    Screen() = default;
    static std::int32_t get_width();
    static std::int32_t get_height();
    static float get_dpi();
    static bool get_fullScreen();
    // A request for the current state reaches nothing.
    static void set_fullScreen(bool value);
    static void SetResolution(std::int32_t width, std::int32_t height, bool fullscreen,
                              std::int32_t preferredRefreshRate);
    static void SetResolution(std::int32_t width, std::int32_t height, bool fullscreen);
};

class QualitySettings : public Object {
    FERROX_CLASS(QualitySettings, Object)
public:
    QualitySettings() = default;
    static void set_masterTextureLimit(std::int32_t value);
    static ColorSpace get_activeColorSpace();
};

} // namespace OndraEngine
