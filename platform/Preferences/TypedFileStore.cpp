#include "Preferences/TypedFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>

namespace Tarnwick::Platform {

namespace {

constexpr const char* kHeader = "TarnwickStore 1";

// Reads "<count>:<bytes>" at `pos`; false when the text does not have that form.
bool ReadCounted(const std::string& text, std::size_t& pos, std::string& out) {
    const std::size_t colon = text.find(':', pos);
    if (colon == std::string::npos || colon == pos)
        return false;
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + colon, count);
    if (error != std::errc() || end != text.data() + colon || count > text.size() - colon - 1)
        return false;
    out.assign(text, colon + 1, count);
    pos = colon + 1 + count;
    return true;
}

void WriteCounted(std::string& out, const std::string& bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

bool WriteFully(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TypedFileStore::TypedFileStore(std::string path, unsigned directoryMode)
    : m_Path(std::move(path)), m_DirectoryMode(directoryMode) {
    Load();
}

void TypedFileStore::Load() {
    std::ifstream in(m_Path, std::ios::binary);
    if (!in)
        return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::size_t pos = text.find('\n');
    if (pos == std::string::npos || text.compare(0, pos, kHeader) != 0) {
        m_Skipped = text.empty() ? 0 : 1;
        return;
    }
    ++pos;
    while (pos < text.size()) {
        const std::size_t lineStart = pos;
        std::string key, value;
        const char type = text[pos];
        bool ok = pos + 2 < text.size() && text[pos + 1] == ' ';
        pos += 2;
        ok = ok && ReadCounted(text, pos, key) && pos < text.size() && text[pos] == ' ';
        ++pos;
        ok = ok && ReadCounted(text, pos, value) && pos < text.size() && text[pos] == '\n';
        if (ok) {
            ++pos;
            if (type == 's') {
                m_Values[key] = value;
                continue;
            }
            if (type == 'i') {
                std::int32_t number = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), number);
                if (error == std::errc() && end == value.data() + value.size()) {
                    m_Values[key] = number;
                    continue;
                }
            } else if (type == 'f') {
                float number = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), number);
                if (error == std::errc() && end == value.data() + value.size()) {
                    m_Values[key] = number;
                    continue;
                }
            }
        }
        // Skip the rest of a line that does not parse.
        ++m_Skipped;
        const std::size_t next = text.find('\n', lineStart);
        pos = next == std::string::npos ? text.size() : next + 1;
    }
}

std::optional<TypedFileStore::Value> TypedFileStore::Get(const std::string& key) const {
    std::lock_guard guard(m_Lock);
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return std::nullopt;
    return it->second;
}

std::string TypedFileStore::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value)
        if (const auto* text = std::get_if<std::string>(&*value))
            return *text;
    return defaultValue;
}

std::int32_t TypedFileStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value)
        if (const auto* number = std::get_if<std::int32_t>(&*value))
            return *number;
    return defaultValue;
}

float TypedFileStore::GetFloat(const std::string& key, float defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value)
        if (const auto* number = std::get_if<float>(&*value))
            return *number;
    return defaultValue;
}

void TypedFileStore::Set(const std::string& key, Value value) {
    std::lock_guard guard(m_Lock);
    m_Values[key] = std::move(value);
    m_Dirty = true;
}

bool TypedFileStore::HasKey(const std::string& key) const {
    std::lock_guard guard(m_Lock);
    return m_Values.count(key) != 0;
}

void TypedFileStore::DeleteKey(const std::string& key) {
    std::lock_guard guard(m_Lock);
    m_Dirty |= m_Values.erase(key) != 0;
}

void TypedFileStore::DeleteAll() {
    std::lock_guard guard(m_Lock);
    m_Dirty |= !m_Values.empty();
    m_Values.clear();
}

bool TypedFileStore::Save() {
    std::string contents;
    {
        std::lock_guard guard(m_Lock);
        if (!m_Dirty && std::filesystem::exists(m_Path))
            return true;
        contents = std::string(kHeader) + "\n";
        for (const auto& [key, value] : m_Values) {
            std::string text;
            char type = 's';
            if (const auto* s = std::get_if<std::string>(&value)) {
                text = *s;
            } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
                type = 'i';
                text = std::to_string(*i);
            } else {
                type = 'f';
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.9g",
                              static_cast<double>(std::get<float>(value)));
                text = buffer;
            }
            contents += type;
            contents += ' ';
            WriteCounted(contents, key);
            contents += ' ';
            WriteCounted(contents, text);
            contents += '\n';
        }
    }
    if (!WriteFile(contents))
        return false;
    std::lock_guard guard(m_Lock);
    m_Dirty = false;
    return true;
}

bool TypedFileStore::SetAndSave(const std::string& key, Value value) {
    Set(key, std::move(value));
    return Save();
}

bool TypedFileStore::WriteFile(const std::string& contents) {
    namespace fs = std::filesystem;
    const fs::path target(m_Path);
    std::error_code error;
    if (target.has_parent_path() && !fs::exists(target.parent_path(), error)) {
        fs::create_directories(target.parent_path(), error);
        if (error)
            return false;
        ::chmod(target.parent_path().c_str(), m_DirectoryMode);
    }
    const std::string temporary = m_Path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600); // whatever the umask
    const bool written = WriteFully(fd, contents) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), m_Path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (target.has_parent_path()) {
        const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

} // namespace Tarnwick::Platform
