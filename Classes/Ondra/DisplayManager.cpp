#include "Classes/Ondra/DisplayManager.h"

#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"

DisplayManager::DisplayManager() = default;
DisplayManager::~DisplayManager() = default;

void DisplayManager::SetSystemResolution(int width, int height) {
    m_SystemWidth = width;
    m_SystemHeight = height;
}

void DisplayManager::RequestRenderingResolution(int width, int height) {
    m_Width = width > 0 ? width : m_SystemWidth;
    m_Height = height > 0 ? height : m_SystemHeight;
}

bool DisplayManager::CreateMainSurface(bool color32) {
    DestroyMainSurface();
    auto surface = std::make_unique<HeadlessDisplayGLES20>();
    if (!surface->Create(m_Width, m_Height, color32))
        return false;
    m_Surface = std::move(surface);
    return true;
}

void DisplayManager::DestroyMainSurface() {
    m_Surface.reset();
    m_ReadyForScreenshot = false;
}

void DisplayManager::Present() {
    if (m_Surface)
        m_LastFrame = m_Surface->ReadPixels();
}
