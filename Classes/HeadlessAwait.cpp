/*
 * Polls growing log files: Watch sets a byte offset per path, and each Take reopens the file,
 * reads on from there and searches the buffered whole lines.
 */
#include "Classes/HeadlessAwait.h"

#include <filesystem>
#include <fstream>
#include <ios>
#include <system_error>

void HeadlessLogWaits::Watch(const std::string& path) {
    // A second Watch must not move the offset, or lines added in between would be lost.
    if (m_Files.count(path) != 0)
        return;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file that does not exist yet starts at 0, so its first line counts.
    m_Files[path].read = error ? 0 : size;
}

bool HeadlessLogWaits::Take(const std::string& path, const std::string& text) {
    File& file = m_Files[path];
    std::ifstream in(path, std::ios::binary);
    if (in) {
        in.seekg(static_cast<std::streamoff>(file.read));
        char buffer[4096];
        // The final short read fails but still delivers bytes, hence the gcount test.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            file.pending.append(buffer, static_cast<size_t>(in.gcount()));
            file.read += static_cast<std::uintmax_t>(in.gcount());
        }
    }
    // The lines after the last one taken stay for the next wait unless this one takes them.
    for (size_t start = 0;;) {
        const size_t end = file.pending.find('\n', start);
        if (end == std::string::npos)
            return false;
        const std::string line = file.pending.substr(start, end - start);
        start = end + 1;
        if (start == file.pending.size() || file.pending.find('\n', start) == std::string::npos)
            file.last = line;
        if (line.find(text) != std::string::npos) {
            // Erased only on a match: taking "b" from "a\nb\nc" leaves "c"; a failed wait keeps
            // everything.
            file.pending.erase(0, start);
            return true;
        }
    }
}

std::string HeadlessLogWaits::LastLine(const std::string& path) const {
    const auto found = m_Files.find(path);
    return found == m_Files.end() ? std::string() : found->second.last;
}
