#pragma once
// The pixel buffer a screen capture fills and hands to the writer thread: 8-bit RGBA
// (RGBA32) as read back from the device, converted to RGB (RGB24) before encoding. Rows run
// bottom to top, as the device reads them back.

#include <cstdint>
#include <string>
#include <vector>

class CaptureImage {
public:
    // OndraEngine.TextureFormat values.
    enum Format : int { kRGB24 = 3, kRGBA32 = 4 };

    CaptureImage(int width, int height, Format format);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    Format GetFormat() const { return m_Format; }
    int BytesPerPixel() const { return m_Format == kRGB24 ? 3 : 4; }
    std::uint8_t* GetPixels() { return m_Pixels.data(); }
    const std::uint8_t* GetPixels() const { return m_Pixels.data(); }
    std::uint8_t* PixelAt(int column, int row) {
        return m_Pixels.data() +
               (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Width) +
                static_cast<std::size_t>(column)) *
                   static_cast<std::size_t>(BytesPerPixel());
    }

    // Converts the pixels to RGB24 in place (dropping alpha); nothing when already RGB24.
    void ConvertToRGB24();
    // Encodes the image as PNG (top row first) and writes it to path.
    bool WriteToPNGFile(const std::string& path) const;

private:
    int m_Width;
    int m_Height;
    Format m_Format;
    std::vector<std::uint8_t> m_Pixels;
};
