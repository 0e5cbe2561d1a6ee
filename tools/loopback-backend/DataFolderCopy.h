// The data folder copy the online player runs on: the sample tool's folder copied (hard links
// where the file system allows, so the copy costs little), then the files that differ online
// written anew in the copy (never through a link, so the sample folder stays as it was).
#pragma once

#include <filesystem>
#include <string>

namespace Tarnwick::LoopbackBackend {

// The app-info key the player reads its content server's address from.
inline constexpr const char* kContentServerKey = "TarnwickContentServer";
// The load balancer's answer, served beside the client configuration.
inline constexpr const char* kEdgeAnswerFile = "loopback-edge.json";

bool CopySampleFolder(const std::filesystem::path& sample, const std::filesystem::path& out,
                      std::string& error);

// The copy's online configuration for a backend whose files are served at `origin`
// ("http://127.0.0.1:PORT") and whose edge peer listens on `edgePort`: the served client
// configuration given the backend facade's three-part game identifier and the load balancer's
// address (a file that names the peer), and the content server's address in the app-info file.
bool WriteOnlineConfiguration(const std::filesystem::path& out, const std::string& origin,
                              int edgePort, std::string& error);

// A value of the copy's app-info file ("" when it has none).
std::string AppInfoValue(const std::filesystem::path& folder, const std::string& key);

} // namespace Tarnwick::LoopbackBackend
