/*
 * Allocates a zeroed pixel buffer, packs it from four bytes per pixel to three on request, and
 * passes it to the PNG writer in either format.
 */
#include "Utilities/CaptureImage.h"

#include "Textures/Image.h"

CaptureImage::CaptureImage(int width, int height, Format format)
    : m_Width(width < 0 ? 0 : width), m_Height(height < 0 ? 0 : height), m_Format(format) {
    // Negative sizes are already zero here, so the unsigned product cannot wrap because of them.
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) *
                        static_cast<std::size_t>(BytesPerPixel()),
                    0);
}

void CaptureImage::ConvertToRGB24() {
    if (m_Format == kRGB24)
        return;
    const std::size_t count =
        static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        // Pixel 2 moves from bytes 8 to 10 down to 6 to 8, and byte 11 is dropped.
        rgb[i * 3 + 0] = m_Pixels[i * 4 + 0];
        rgb[i * 3 + 1] = m_Pixels[i * 4 + 1];
        rgb[i * 3 + 2] = m_Pixels[i * 4 + 2];
    }
    // Buffer and format must change together, as BytesPerPixel follows m_Format. Pointers obtained
    // earlier from GetPixels become invalid.
    m_Pixels.swap(rgb);
    m_Format = kRGB24;
}

bool CaptureImage::WriteToPNGFile(const std::string& path) const {
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    // Rows run bottom to top, as the image writer expects: it writes the last row first.
    const TextureFormat format = m_Format == kRGB24 ? kTexFormatRGB24 : kTexFormatRGBA32;
    const ImageReference image(m_Width, m_Height, m_Width * BytesPerPixel(), format,
                               const_cast<std::uint8_t*>(m_Pixels.data()));
    return Image::WriteToPNGFile(image, path);
}
