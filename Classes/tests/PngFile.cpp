/*
 * Reads a PNG through libpng's simplified API, header first, then pixels; ok is set last.
 */
#include "PngFile.h"

#include <png.h>

RgbPng ReadRgbPng(const std::string& path) {
    RgbPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Set before PNG_IMAGE_SIZE, which works out the buffer size from this format.
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return out;
}
