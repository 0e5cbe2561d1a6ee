// A screenshot checked against its reference picture: both 8-bit RGB, top row first. A pixel
// differs when one of its channels is off by more than the tolerance; the pictures match when
// they have the same size and the differing pixels are at most the allowed fraction of all. On
// a mismatch a diff picture is written beside the screenshot: differing pixels red, the rest
// the reference dimmed to a third. With the rewrite switch set the screenshot becomes the
// reference instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Screenshots {

// The environment variable that, set to anything but "" or "0", writes the references.
inline constexpr const char* kRewriteVariable = "TARNWICK_REWRITE_SCREENSHOTS";
bool RewriteRequested();

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top row first, three bytes a pixel
};

// False when the file is missing or not a PNG libpng can read.
bool ReadPicture(const std::string& path, Picture& picture);
bool WritePicture(const std::string& path, const Picture& picture);

struct Bounds {
    int tolerance = 8;               // largest channel difference that still matches
    double mismatchFraction = 0.002; // differing pixels allowed, as a fraction of all pixels
};

struct Comparison {
    bool sameSize = false;
    size_t differing = 0;
    size_t pixels = 0;
    int worst = 0; // largest channel difference seen
    double Fraction() const { return pixels == 0 ? 1.0 : double(differing) / double(pixels); }
    bool Matches(const Bounds& bounds) const {
        return sameSize && pixels > 0 && Fraction() <= bounds.mismatchFraction;
    }
};

Comparison Compare(const Picture& shot, const Picture& reference, int tolerance);
// The diff picture (the reference's size; empty when the sizes differ).
Picture DiffPicture(const Picture& shot, const Picture& reference, int tolerance);

// The whole check of a captured file against a reference file. "" when they match (or when
// the reference was rewritten); else what failed, naming the diff written at `diffPath`.
std::string CheckAgainstReference(const std::string& shotPath, const std::string& referencePath,
                                  const std::string& diffPath, const Bounds& bounds);

} // namespace Screenshots
