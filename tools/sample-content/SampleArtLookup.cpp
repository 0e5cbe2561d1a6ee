/*
 * Searches the generated pictures for an exact name and copies the first match out.
 */
#include "SampleArtLookup.h"

#include "SampleArt.h"

namespace sample_content {

bool FindSamplePicture(const std::string& name, LookedUpPicture& out) {
    for (const ArtPicture& picture : SampleArtPictures()) {
        if (picture.name != name)
            continue;
        // Pixels take four bytes each, so 2 by 3 needs 24; a mismatch ends the search.
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
            return false;
        out.width = picture.width;
        out.height = picture.height;
        out.pixels = picture.pixels;
        return true;
    }
    return false;
}

} // namespace sample_content
