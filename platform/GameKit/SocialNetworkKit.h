// Stand-in for the social network's SDK: a local account instead of the network's servers. The
// account names the application id, the user who logs in and the user's friends, read from an
// account file of lines
//   app <application id>
//   user <user id> <name>
//   friend <user id> <name>
// (blank lines and lines starting with "#" are skipped). Initialisation completes, on a later
// turn of the main thread, only with an application id; login succeeds only once initialised and
// with a user in the account; the friend list is the logged-in user's. Every call is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Platform::Social {

struct SocialUser {
    std::string id;
    std::string name;
};

struct SocialAccount {
    std::string appId;
    bool hasUser = false;
    SocialUser user;
    std::vector<SocialUser> friends;
};

// Reads an account file; false with the reason (the line at fault) when it cannot be read or a
// line is malformed.
bool ReadSocialAccount(const std::string& path, SocialAccount& account, std::string& error);

class SocialNetworkKit {
public:
    // `post` runs a task on a later turn of the main thread.
    using Post = std::function<void(std::function<void()>)>;

    void SetAccount(SocialAccount account) { m_Account = std::move(account); }
    void SetPost(Post post) { m_Post = std::move(post); }

    // Starts the initialisation; `onComplete` runs once it completes (never without an
    // application id, or when asked again while it is still going).
    void Init(std::function<void()> onComplete);
    bool IsInitialized() const { return m_Initialized; }
    std::string AppId() const { return m_Account.appId; }
    bool IsLoggedIn() const { return m_LoggedIn; }
    // False (and logged out) before initialisation or without a user in the account.
    bool Login(const std::string& scope);
    void Logout();
    void ActivateApp();
    // The logged-in user and the user's friends; empty when nobody is logged in.
    SocialUser User() const { return m_LoggedIn ? m_Account.user : SocialUser{}; }
    std::vector<SocialUser> Friends() const {
        return m_LoggedIn ? m_Account.friends : std::vector<SocialUser>{};
    }

    // "init", "init completed", "init refused: ...", "login scope", "login refused: ...",
    // "logout", "activate".
    const std::vector<std::string>& Calls() const { return m_Calls; }
    void Reset();

private:
    SocialAccount m_Account;
    Post m_Post;
    bool m_Initializing = false;
    bool m_Initialized = false;
    bool m_LoggedIn = false;
    std::vector<std::string> m_Calls;
};

SocialNetworkKit& GetSocialNetworkKit();

} // namespace Tarnwick::Platform::Social
