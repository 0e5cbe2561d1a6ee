// The social network stand-in's account file on outside bytes, read from disk as the
// application reads it. A refused file is an answer with its reason; a read one holds what its
// lines said: an application id of one word, a user and friends with an id and a name each.
#include "GameKit/SocialNetworkKit.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct InputFile {
    std::string path;
    InputFile() {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
               "/fuzz_social_account." + std::to_string(getpid());
    }
    ~InputFile() { std::remove(path.c_str()); }
};

const std::string& InputPath() {
    static const InputFile file;
    return file.path;
}

bool WriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool OneWord(const std::string& text) {
    return !text.empty() && text.find_first_of(" \t\n") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteInput(data, size))
        return 0;
    Tarnwick::Platform::Social::SocialAccount account;
    std::string error;
    if (!Tarnwick::Platform::Social::ReadSocialAccount(InputPath(), account, error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (!account.appId.empty() && !OneWord(account.appId))
        std::abort();
    if (account.hasUser && (!OneWord(account.user.id) || account.user.name.empty()))
        std::abort();
    for (const auto& user : account.friends)
        if (!OneWord(user.id) || user.name.empty())
            std::abort();
    // The kit answers from the account as read.
    Tarnwick::Platform::Social::SocialNetworkKit kit;
    kit.SetAccount(account);
    if (kit.AppId() != account.appId || kit.IsLoggedIn() || !kit.Friends().empty())
        std::abort();
    return 0;
}
