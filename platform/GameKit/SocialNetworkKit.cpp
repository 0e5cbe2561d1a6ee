/*
 * Plays a social network's login flow from a local account. ReadSocialAccount parses the account
 * file and knows nothing of the kit; its result takes effect once handed to SetAccount. Init needs
 * both an application id and a post function, and Login succeeds only after the task Init posts
 * has run. The calls that change the kit's state, and their refusals, go into one log in the order
 * they happen.
 */
#include "GameKit/SocialNetworkKit.h"

#include <fstream>
#include <istream>
#include <sstream>

namespace Tarnwick::Platform::Social {
namespace {

// "<id> <name>": the id is one word, the name the rest of the line (not empty).
bool ReadUser(std::istringstream& in, SocialUser& user) {
    if (!(in >> user.id))
        return false;
    // Skipping whitespace first keeps the separator out of the name: "7 Ann Lee" gives id "7" and
    // name "Ann Lee". With nothing after the id the name stays empty and the line is refused.
    std::getline(in >> std::ws, user.name);
    return !user.name.empty();
}

} // namespace

bool ReadSocialAccount(const std::string& path, SocialAccount& account, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // Filled locally and moved out at the end, so a malformed line leaves the caller's account
    // untouched.
    SocialAccount read;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Files with CRLF line ends leave a carriage return here, which would otherwise become
        // part of a name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#')
            continue;
        // Stays false for an unknown key, so a misspelt keyword is an error rather than a skipped
        // line.
        bool good = false;
        if (key == "app") {
            good = static_cast<bool>(in >> read.appId);
            std::string rest;
            // The id must be the last word: "app 12" passes, "app 12 x" fails.
            good = good && !(in >> rest);
        } else if (key == "user") {
            // A second user line is malformed, while friend lines may repeat.
            good = !read.hasUser && ReadUser(in, read.user);
            read.hasUser = good;
        } else if (key == "friend") {
            SocialUser user;
            good = ReadUser(in, user);
            if (good)
                read.friends.push_back(user);
        }
        if (!good) {
            error = path + ":" + std::to_string(number) + ": not an account line: " + line;
            return false;
        }
    }
    account = std::move(read);
    return true;
}

void SocialNetworkKit::Init(std::function<void()> onComplete) {
    m_Calls.push_back("init");
    if (m_Initialized || m_Initializing) {
        // Already set up: completes again at once for a late caller, as the SDK does.
        if (m_Initialized && onComplete && m_Post)
            m_Post(std::move(onComplete));
        return;
    }
    // A refusal leaves both flags false, so Init can be called again once the account and post
    // function are set.
    if (m_Account.appId.empty() || !m_Post) {
        m_Calls.push_back("init refused: no application id");
        return;
    }
    m_Initializing = true;
    // The task keeps a plain pointer to the kit, which must still exist when the task runs.
    m_Post([this, onComplete = std::move(onComplete)] {
        m_Initializing = false;
        m_Initialized = true;
        m_Calls.push_back("init completed");
        // Called after the flags are set, so the callback can log in straight away.
        if (onComplete)
            onComplete();
    });
}

// The scope is only recorded; it does not affect the outcome.
bool SocialNetworkKit::Login(const std::string& scope) {
    m_Calls.push_back("login " + scope);
    if (!m_Initialized) {
        m_Calls.push_back("login refused: not initialised");
        return false;
    }
    if (!m_Account.hasUser) {
        m_Calls.push_back("login refused: no user in the account");
        return false;
    }
    m_LoggedIn = true;
    return true;
}

void SocialNetworkKit::Logout() {
    m_Calls.push_back("logout");
    m_LoggedIn = false;
}

void SocialNetworkKit::ActivateApp() {
    m_Calls.push_back("activate");
}

// Also drops the account, the post function and the call log, so the first two must be set again
// before Init.
void SocialNetworkKit::Reset() {
    *this = SocialNetworkKit();
}

SocialNetworkKit& GetSocialNetworkKit() {
    static SocialNetworkKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::Social
