#include "Utilities/CaptureImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

CaptureImage::CaptureImage(int width, int height, Format format)
    : m_Width(width < 0 ? 0 : width), m_Height(height < 0 ? 0 : height), m_Format(format) {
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
        rgb[i * 3 + 0] = m_Pixels[i * 4 + 0];
        rgb[i * 3 + 1] = m_Pixels[i * 4 + 1];
        rgb[i * 3 + 2] = m_Pixels[i * 4 + 2];
    }
    m_Pixels.swap(rgb);
    m_Format = kRGB24;
}

namespace {

// libpng reports errors by long jump; keep the writing in a function without objects
// that need destruction between setjmp and the jump.
bool EncodePNG(std::FILE* file, int width, int height, int channels, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool CaptureImage::WriteToPNGFile(const std::string& path) const {
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::size_t stride =
        static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(BytesPerPixel());
    std::vector<png_bytep> rows(static_cast<std::size_t>(m_Height));
    for (int row = 0; row < m_Height; ++row)
        rows[static_cast<std::size_t>(m_Height - 1 - row)] =
            const_cast<png_bytep>(m_Pixels.data() + static_cast<std::size_t>(row) * stride);
    const bool encoded = EncodePNG(file, m_Width, m_Height, BytesPerPixel(), rows);
    const bool closed = std::fclose(file) == 0;
    return encoded && closed;
}
