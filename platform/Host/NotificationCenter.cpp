/*
 * Delivers named notifications to observers that take either text fields or a platform value. Post
 * and PostValue both lead to Deliver, which passes the posted form straight to observers of that
 * form and converts it for the others. The conversion functions at the end lose information in one
 * direction: only top-level texts survive from value to text.
 */
#include "Host/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace Tarnwick::Platform {

int NotificationCenter::AddObserver(const std::string& name, Observer observer) {
    // Both kinds of observer draw from one counter, so a token identifies an entry whichever way
    // it was added.
    const int token = m_NextToken++;
    m_Entries.push_back({token, name, std::move(observer), nullptr});
    return token;
}

int NotificationCenter::AddValueObserver(const std::string& name, ValueObserver observer) {
    const int token = m_NextToken++;
    m_Entries.push_back({token, name, nullptr, std::move(observer)});
    return token;
}

void NotificationCenter::RemoveObserver(int token) {
    // An unknown or already removed token matches nothing and is harmless.
    std::erase_if(m_Entries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::Post(const std::string& name, const UserInfo& userInfo) {
    Deliver(name, &userInfo, nullptr);
}

void NotificationCenter::PostValue(const std::string& name, const PlatformValue& userInfo) {
    Deliver(name, nullptr, &userInfo);
}

void NotificationCenter::Deliver(const std::string& name, const UserInfo* text,
                                 const PlatformValue* value) {
    // Iterating over a copy lets an observer add or remove observers without invalidating the
    // loop; one removed during the post is still called this time.
    const std::vector<Entry> snapshot = m_Entries;
    // The other form is made once, when an observer asks for it.
    UserInfo madeText;
    PlatformValue madeValue;
    bool made = false;
    for (const Entry& entry : snapshot) {
        if (entry.name != name)
            continue;
        // Exactly one of the two pointers is null, so at most one conversion is ever needed and a
        // single flag covers both forms. A text post heard by three value observers converts once,
        // at the first of them.
        if (!made &&
            ((entry.observer && text == nullptr) || (entry.valueObserver && value == nullptr))) {
            if (text == nullptr)
                madeText = UserInfoFromValue(*value);
            else
                madeValue = UserInfoToValue(*text);
            made = true;
        }
        if (entry.observer)
            entry.observer(name, text != nullptr ? *text : madeText);
        else if (entry.valueObserver)
            entry.valueObserver(name, value != nullptr ? *value : madeValue);
    }
}

void NotificationCenter::RemoveAll() {
    m_Entries.clear();
}

NotificationCenter& DefaultNotificationCenter() {
    static NotificationCenter center;
    return center;
}

PlatformValue UserInfoToValue(const UserInfo& userInfo) {
    if (userInfo.empty())
        return PlatformValue();
    PlatformValue value = PlatformValue::Dictionary();
    // The map iterates in key order, so the entries come out sorted by key.
    for (const auto& [key, text] : userInfo)
        value.entries.push_back({key, PlatformValue::String(text)});
    return value;
}

UserInfo UserInfoFromValue(const PlatformValue& value) {
    UserInfo userInfo;
    if (value.kind != PlatformValue::kDictionary)
        return userInfo;
    // Entries of other kinds are skipped: {"aps": dictionary, "game": "level 2"} yields only
    // "game". For a repeated key emplace keeps the first text.
    for (const PlatformValueEntry& entry : value.entries)
        if (entry.value.kind == PlatformValue::kString)
            userInfo.emplace(entry.key, entry.value.text);
    return userInfo;
}

} // namespace Tarnwick::Platform
