/*
 * Decides whether a captured PNG still matches its reference, and explains the mismatch when it
 * does not. CheckAgainstReference drives the rest: it reads the shot, then either copies it over
 * the reference or reads the reference, counts the differing pixels and writes a diff picture. The
 * pictures in memory are tightly packed RGB with the top row first, and sizes are compared before
 * two buffers are walked together.
 */
#include "ScreenshotComparison.h"

#include "Classes/tests/PngFile.h"
#include "Utilities/CaptureImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace Screenshots {

// Only an unset variable, "" and exactly "0" mean no; a value such as "false" or "00" also asks
// for the rewrite.
bool RewriteRequested() {
    const char* value = std::getenv(kRewriteVariable);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool ReadPicture(const std::string& path, Picture& picture) {
    RgbPng png = ReadRgbPng(path);
    // Cleared before the result is checked, so a failed read leaves an empty picture and not the
    // caller's old pixels.
    picture = Picture{};
    if (!png.ok)
        return false;
    picture.width = png.width;
    picture.height = png.height;
    picture.rgb = std::move(png.rgb);
    return true;
}

// Refuses a picture whose buffer does not fit its size, since the row copies below rely on it: 2 x
// 2 needs exactly 12 bytes. An empty picture is refused too.
bool WritePicture(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != size_t(picture.width) * size_t(picture.height) * 3)
        return false;
    // The engine's encoder takes rows bottom first.
    CaptureImage image(picture.width, picture.height, CaptureImage::kRGB24);
    const size_t row = size_t(picture.width) * 3;
    // Turns the rows upside down: with a height of 3, row 0 goes to row 2 and row 2 to row 0.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.PixelAt(0, picture.height - 1 - y), &picture.rgb[size_t(y) * row], row);
    return image.WriteToPNGFile(path);
}

Comparison Compare(const Picture& shot, const Picture& reference, int tolerance) {
    Comparison result;
    result.sameSize = shot.width == reference.width && shot.height == reference.height &&
                      shot.rgb.size() == reference.rgb.size();
    // `pixels` is still 0 here, which makes Fraction 1 and Matches false whatever the bounds are.
    if (!result.sameSize)
        return result;
    result.pixels = size_t(shot.width) * size_t(shot.height);
    // Most shots are the reference's bytes exactly.
    if (shot.rgb.empty() ||
        std::memcmp(shot.rgb.data(), reference.rgb.data(), shot.rgb.size()) == 0)
        return result;
    // Plain pointers and comparisons: the test programs compile unoptimised, where every
    // element access and std::max of a million pixels would be a call.
    const uint8_t* a = shot.rgb.data();
    const uint8_t* b = reference.rgb.data();
    for (size_t p = 0; p < result.pixels; ++p, a += 3, b += 3) {
        // A pixel is judged by its worst channel and counted at most once. With a tolerance of 8,
        // channels off by 3, 8 and 5 still match, while a single channel off by 9 makes the pixel
        // differ.
        int pixelWorst = 0;
        for (int c = 0; c < 3; ++c) {
            const int difference = a[c] > b[c] ? a[c] - b[c] : b[c] - a[c];
            if (difference > pixelWorst)
                pixelWorst = difference;
        }
        // Taken over all pixels, including those within the tolerance, so the report shows how
        // close the rest came.
        if (pixelWorst > result.worst)
            result.worst = pixelWorst;
        if (pixelWorst > tolerance)
            ++result.differing;
    }
    return result;
}

Picture DiffPicture(const Picture& shot, const Picture& reference, int tolerance) {
    Picture diff;
    if (shot.width != reference.width || shot.height != reference.height ||
        shot.rgb.size() != reference.rgb.size())
        return diff;
    diff.width = reference.width;
    diff.height = reference.height;
    diff.rgb.resize(reference.rgb.size());
    for (size_t p = 0; p * 3 < reference.rgb.size(); ++p) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c)
            differs = differs || std::abs(int(shot.rgb[p * 3 + c]) -
                                          int(reference.rgb[p * 3 + c])) > tolerance;
        // Dimmed channels reach at most 85 (255 / 3), so the full red of a differing pixel stands
        // out even on a white reference.
        for (size_t c = 0; c < 3; ++c)
            diff.rgb[p * 3 + c] =
                differs ? (c == 0 ? 255 : 0) : uint8_t(reference.rgb[p * 3 + c] / 3);
    }
    return diff;
}

std::string CheckAgainstReference(const std::string& shotPath, const std::string& referencePath,
                                  const std::string& diffPath, const Bounds& bounds) {
    namespace fs = std::filesystem;
    Picture shot;
    if (!ReadPicture(shotPath, shot))
        return "the screenshot " + shotPath + " cannot be read";
    // Tested after the shot was read, so an unreadable screenshot cannot replace a reference. In
    // this mode nothing is compared and no diff is written.
    if (RewriteRequested()) {
        std::error_code error;
        fs::create_directories(fs::path(referencePath).parent_path(), error);
        // Copies the file itself, not the decoded pixels. It also sets `error` anew, so a folder
        // that could not be made shows up as this copy's failure.
        fs::copy_file(shotPath, referencePath, fs::copy_options::overwrite_existing, error);
        return error ? "cannot write the reference " + referencePath + ": " + error.message()
                     : std::string();
    }
    Picture reference;
    if (!ReadPicture(referencePath, reference))
        return "no reference picture " + referencePath + " (set " + kRewriteVariable +
               "=1 to write it)";
    const Comparison comparison = Compare(shot, reference, bounds.tolerance);
    // With the default bounds, a shot of 1334 x 750 (1,000,500 pixels) may have about 2,001
    // differing pixels.
    if (comparison.Matches(bounds))
        return "";
    std::ostringstream text;
    // Returns before the diff step, because DiffPicture gives an empty picture for unequal sizes.
    if (!comparison.sameSize) {
        text << "the screenshot is " << shot.width << "x" << shot.height << ", the reference "
             << reference.width << "x" << reference.height;
        return text.str();
    }
    // A diff that cannot be written only changes the end of the message; the mismatch is reported
    // either way.
    const bool written = WritePicture(diffPath, DiffPicture(shot, reference, bounds.tolerance));
    text << comparison.differing << " of " << comparison.pixels << " pixels differ (fraction "
         << comparison.Fraction() << ", allowed " << bounds.mismatchFraction
         << "; largest channel difference " << comparison.worst << "); "
         << (written ? "diff written to " + diffPath : "the diff could not be written");
    return text.str();
}

} // namespace Screenshots
