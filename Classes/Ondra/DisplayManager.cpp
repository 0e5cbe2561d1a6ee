#include "Classes/Ondra/DisplayManager.h"

DisplayManager::DisplayManager() = default;

DisplayManager::~DisplayManager() {
    // The surface's GL objects go with the engine's shutdown (DestroyMainSurface); here only
    // the record is dropped.
}

void DisplayManager::SetSystemResolution(int width, int height) {
    m_SystemWidth = width;
    m_SystemHeight = height;
}

void DisplayManager::RequestRenderingResolution(int width, int height) {
    m_Width = width > 0 ? width : m_SystemWidth;
    m_Height = height > 0 ? height : m_SystemHeight;
}

bool DisplayManager::CreateMainSurface(int api, bool color32, bool depth24, int msaaSamples) {
    DestroyMainSurface();
    m_Caps = DetermineGlesSurfaceCaps(api);
    m_Surface = OndraDisplaySurfaceGLES();
    m_Surface.systemWidth = m_SystemWidth;
    m_Surface.systemHeight = m_SystemHeight;
    m_Surface.targetWidth = m_Width;
    m_Surface.targetHeight = m_Height;
    m_Surface.use32bitColor = color32;
    m_Surface.use24bitDepth = depth24;
    m_Surface.msaaSamples = msaaSamples;
    m_HasSurface = CreateAllBuffers(m_Surface, m_Caps);
    return m_HasSurface;
}

void DisplayManager::DestroyMainSurface() {
    if (m_HasSurface)
        DestroyAllBuffers(m_Surface);
    m_HasSurface = false;
    m_ReadyForScreenshot = false;
}

void DisplayManager::PrepareFrameRendering() {
    if (m_HasSurface)
        StartFrameRendering(m_Surface);
}

void DisplayManager::Present() {
    if (!m_HasSurface)
        return;
    PreparePresent(m_Surface, m_Caps);
    m_LastFrame = PresentSurface(m_Surface);
}
