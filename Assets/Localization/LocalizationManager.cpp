/*
 * Holds the loaded translations and answers lookups from them. Load fetches a catalogue through
 * the stream getter, has it parsed into two maps, one for plain keys and one for keys with a
 * context, and swaps them in only when the whole file is valid. A lookup that finds nothing goes
 * to the untranslated handler, and either answer then passes through the decorator if one is set.
 * Locale listeners are kept weakly and told from last to first. A table at the end translates
 * between language numbers and codes.
 */
#include "Localization/LocalizationManager.h"

#include "Localization/PortableObject.h"

#include <algorithm>

namespace Vorn::Localization {

namespace Internal {

// The pointer leads into the map and is good only until the next successful Load or Reset.
const std::string* StringManager::GetString(const Text& id) const {
    if (!id)
        return nullptr;
    auto it = strings.find(*id);
    return it == strings.end() ? nullptr : &it->second;
}

const std::string* StringManager::GetParticularString(const Text& context, const Text& id) const {
    if (!context || !id)
        return nullptr;
    auto it = contextStrings.find({*context, *id});
    return it == contextStrings.end() ? nullptr : &it->second;
}

// Fills local maps first, so a malformed entry halfway through the file leaves the previous
// strings untouched. When a key occurs twice, the later entry wins.
bool StringManager::Load(std::string_view bytes) {
    std::unordered_map<std::string, std::string> plain;
    std::unordered_map<std::pair<std::string, std::string>, std::string, MessageKeyHash> contexts;
    try {
        Parser parser(bytes);
        while (std::optional<Entry> entry = parser.Next()) {
            // Even an empty context, if present, puts the entry in the context map, where the
            // plain lookup does not see it.
            if (entry->Context)
                contexts[{*entry->Context, *entry->Id}] = std::move(*entry->String);
            else
                plain[*entry->Id] = std::move(*entry->String);
        }
    } catch (const InvalidDataException&) {
        return false;
    }
    strings = std::move(plain);
    contextStrings = std::move(contexts);
    return true;
}

void StringManager::Reset() {
    strings.clear();
    contextStrings.clear();
}

// Null and already listed listeners are ignored, so registering twice does not lead to two
// notifications.
void LocaleListenerManager::RegisterListener(const std::shared_ptr<ILocaleListener>& listener) {
    if (!listener || FindListener(listener.get()) >= 0)
        return;
    m_Listeners.push_back({listener.get(), listener});
}

void LocaleListenerManager::UnregisterListener(const ILocaleListener* listener) {
    const int index = FindListener(listener);
    if (index >= 0)
        m_Listeners.erase(m_Listeners.begin() + index);
}

// The expiry test matters because a new listener may be allocated at a dead one's address; the
// address alone would take the old entry for the new listener. Expired entries stay until
// NotifyListeners or GC removes them.
int LocaleListenerManager::FindListener(const ILocaleListener* listener) const {
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        if (m_Listeners[i].identity == listener && !m_Listeners[i].listener.expired())
            return static_cast<int>(i);
    return -1;
}

void LocaleListenerManager::NotifyListeners(const std::string& locale) {
    // Going backwards lets the current entry be erased without shifting those still to be visited.
    for (size_t i = m_Listeners.size(); i-- > 0;) {
        if (i >= m_Listeners.size())
            continue; // a listener unregistered others while it was told
        // The locked pointer keeps the listener alive through its call, even if it unregisters
        // itself or its owner lets go of it.
        std::shared_ptr<ILocaleListener> listener = m_Listeners[i].listener.lock();
        if (!listener) {
            m_Listeners.erase(m_Listeners.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        listener->HandleLocaleChanged(locale);
    }
}

void LocaleListenerManager::GC() {
    for (size_t i = m_Listeners.size(); i-- > 0;)
        if (m_Listeners[i].listener.expired())
            m_Listeners.erase(m_Listeners.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace Internal

LocalizationManager::LocalizationManager() {
    SetStringDecorator(nullptr);
    SetUntranslatedStringHandler(nullptr);
}

void LocalizationManager::SetStringDecorator(Decorator decorator) {
    // Without a decorator a lookup returns the text as found, with no second copy of it.
    m_Decorator = std::move(decorator);
}

// A null handler brings back the default, which shows the key itself. The lookups call the handler
// without testing it, so it must never be left empty; the constructor sees to that at the start.
void LocalizationManager::SetUntranslatedStringHandler(UntranslatedHandler handler) {
    m_Untranslated = handler ? std::move(handler) : [](const Text&, const Text& id) { return id; };
}

Text LocalizationManager::GetString(const Text& id) const {
    const std::string* found = m_Strings.GetString(id);
    Text answer = found ? Text(*found) : m_Untranslated(std::nullopt, id);
    if (!m_Decorator)
        return answer;
    return m_Decorator(std::nullopt, id, answer);
}

// A miss does not fall back to the plain string with the same key; it goes to the handler together
// with its context.
Text LocalizationManager::GetParticularString(const Text& context, const Text& id) const {
    const std::string* found = m_Strings.GetParticularString(context, id);
    Text answer = found ? Text(*found) : m_Untranslated(context, id);
    if (!m_Decorator)
        return answer;
    return m_Decorator(context, id, answer);
}

// A null getter, a missing file and a malformed one all give false and leave the strings as they
// were.
bool LocalizationManager::LoadStrings(Internal::StringManager& strings, IStreamGetter* getter,
                                      const std::string& fileName) {
    if (getter == nullptr)
        return false;
    const std::optional<std::string> stream = getter->GetStream(fileName);
    if (!stream)
        return false;
    return strings.Load(*stream);
}

// A locale whose file is missing or malformed gets the English strings but is still recorded as
// the current locale: "zh-HK" without a usable file ends with English text and the locale
// "zh-Hant". If English fails too, strings and locale stay unchanged.
bool LocalizationManager::Load(const std::string& requested) {
    const std::string locale = requested == "zh-HK" ? std::string("zh-Hant") : requested;
    if (!LoadStrings(m_Strings, StreamGetter.get(), GetFileName(locale))) {
        if (locale == Utils::LanguageTable::English ||
            !LoadStrings(m_Strings, StreamGetter.get(), GetFileName(Utils::LanguageTable::English)))
            return false;
    }
    m_Locale = locale;
    return true;
}

void LocalizationManager::ResetStrings() {
    m_Strings.Reset();
    m_Locale.clear();
}

namespace Utils {

namespace {
// The position is the language number, for example 0 for "af" and 10 for "en", so inserting or
// reordering entries changes the meaning of existing numbers.
constexpr const char* kCodes[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",
                                  "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
                                  "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
                                  "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
// One past the last index of the 40 codes; it has to move if the table grows, or it would name a
// real language.
constexpr std::int32_t kUnknown = 40;
} // namespace

// Numbers outside the table, kUnknown among them, give an empty code.
std::string LanguageTable::GetIso639FromLanguage(std::int32_t language) {
    if (language < 0 || language >= static_cast<std::int32_t>(std::size(kCodes)))
        return std::string();
    return kCodes[language];
}

// Needs an exact match, so "en" gives 10 while a longer tag such as "zh-Hant" gives kUnknown.
std::int32_t LanguageTable::GetLanguageFromIso639(const std::string& code) {
    for (size_t i = 0; i < std::size(kCodes); ++i)
        if (code == kCodes[i])
            return static_cast<std::int32_t>(i);
    return kUnknown;
}

} // namespace Utils

} // namespace Vorn::Localization
