// The media kit's opening of a movie's container, shared by the video and audio readers: the
// address of a path or URL, the protocols it may use, the containers a movie may come in and
// the stall time-out. Inside the media kit only.
#pragma once

#include <string>

struct AVFormatContext;

namespace Tarnwick::Platform {

// Opens and probes the container of a local file (`isURL` false) or of a file, HTTP or HTTPS
// URL; null with the reason in `error` (prefixed by the path or URL) when it cannot.
AVFormatContext* OpenMediaContainer(const std::string& pathOrURL, bool isURL, std::string& error);
// The library's text for an error code.
std::string MediaErrorText(int code);
// The decoders' own complaints about damaged data go nowhere; our errors say what failed.
void QuietMediaLibraryLog();

} // namespace Tarnwick::Platform
