// The headless host's waits for a log line: a run's "-await FILE=TEXT" step passes once a line
// holding TEXT has been added to FILE (a backend's log, say) since the run started. Lines already
// there at the start do not count, and each wait of a file reads on from the line the wait before
// it took (two waits for the same text wait for two lines; a wait's text in a line that came
// before the previous wait's line is not found).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class HeadlessLogWaits {
public:
    // Notes how long the file is now: only what is added later is read.
    void Watch(const std::string& path);
    // True once a line holding `text` was added after the last line a wait took; the lines up to
    // it are then taken. Reads what was added since the last call (a line still being written
    // waits).
    bool Take(const std::string& path, const std::string& text);
    // The last whole line read from the file ("" if none), for a report of what a wait saw.
    std::string LastLine(const std::string& path) const;

private:
    struct File {
        std::uintmax_t read = 0; // bytes read
        std::string pending;     // whole lines read and not yet taken, then a partial one
        std::string last;
    };
    std::map<std::string, File> m_Files;
};
