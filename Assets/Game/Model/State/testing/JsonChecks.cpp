/*
 * Writes the text to a temporary file, lets python3 load it as JSON, and reports success only when
 * the command's status is zero.
 */
#include "JsonChecks.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <unistd.h>

bool PythonAcceptsJson(const std::string& text) {
    char path[] = "/tmp/state-json-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    {
        // The inner scope closes the stream, so the whole text is in the file before python3 opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    const std::string command =
        std::string("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' ") + path;
    const int status = std::system(command.c_str());
    std::remove(path);
    return status == 0;
}
