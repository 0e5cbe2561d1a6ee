/*
 * Hands out one process-wide MediaFake, created on the first call.
 */
#include "Media/MediaFake.h"

namespace Tarnwick::Platform {

MediaFake& GetMediaFake() {
    static MediaFake media;
    return media;
}

} // namespace Tarnwick::Platform
