// Vorn.Localization's manager: the string tables of one locale's catalogue ("{locale}.txt",
// found through a string source), the locale listeners and the language table.
#pragma once

#include "Localization/LocalizationConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn::Localization {

using Text = std::optional<std::string>; // a text that may be null

class ILocaleListener {
public:
    virtual ~ILocaleListener() = default;
    virtual void HandleLocaleChanged(const std::string& locale) = 0;
};

namespace Internal {

struct MessageKeyHash {
    size_t operator()(const std::pair<std::string, std::string>& key) const noexcept {
        return std::hash<std::string>()(key.first) ^ std::hash<std::string>()(key.second);
    }
};

class StringManager {
public:
    // The plain table's text; null for a null id or a missing key.
    const std::string* GetString(const Text& id) const;
    // The context table's text; a null context finds nothing.
    const std::string* GetParticularString(const Text& context, const Text& id) const;
    // Replaces both tables with the catalogue's entries; false (tables unchanged) for a
    // malformed catalogue.
    bool Load(std::string_view bytes);
    void Reset();

private:
    std::unordered_map<std::string, std::string> strings;
    std::unordered_map<std::pair<std::string, std::string>, std::string, MessageKeyHash>
        contextStrings;
};

// Listeners held weakly, notified from the last registered to the first.
class LocaleListenerManager {
public:
    void RegisterListener(const std::shared_ptr<ILocaleListener>& listener);
    void UnregisterListener(const ILocaleListener* listener);
    int FindListener(const ILocaleListener* listener) const;
    void NotifyListeners(const std::string& locale);
    void GC();
    int Count() const { return static_cast<int>(m_Listeners.size()); }

private:
    struct Slot {
        const ILocaleListener* identity;
        std::weak_ptr<ILocaleListener> listener;
    };
    std::vector<Slot> m_Listeners;
};

} // namespace Internal

class LocalizationManager : public ILocaleListener {
public:
    using Decorator = std::function<Text(const Text& context, const Text& id, const Text& text)>;
    using UntranslatedHandler = std::function<Text(const Text& context, const Text& id)>;

    LocalizationManager();
    Text GetString(const Text& id) const;
    Text GetParticularString(const Text& context, const Text& id) const;
    // Loads "{locale}.txt" ("zh-HK" reads "zh-Hant"), else the English catalogue under the
    // locale's name; false (nothing changed) when neither is found.
    bool Load(const std::string& locale);
    void HandleLocaleChanged(const std::string& locale) override { Load(locale); }
    void ResetStrings();
    static std::string GetFileName(const std::string& locale) { return locale + ".txt"; }
    static bool LoadStrings(Internal::StringManager& strings, IStreamGetter* getter,
                            const std::string& fileName);

    void SetStringDecorator(Decorator decorator);
    void SetUntranslatedStringHandler(UntranslatedHandler handler);
    std::shared_ptr<IStreamGetter> StreamGetter;
    const std::string& Locale() const { return m_Locale; }
    Internal::StringManager& stringManager() { return m_Strings; }

private:
    Internal::StringManager m_Strings;
    Decorator m_Decorator;
    UntranslatedHandler m_Untranslated;
    std::string m_Locale;
};

namespace Utils {

// The engine's system languages (0 Afrikaans .. 39 Vietnamese, 40 Unknown) and ISO 639-1.
class LanguageTable {
public:
    static constexpr const char* English = "en";
    // The two-letter code; empty for Unknown and values outside the table.
    static std::string GetIso639FromLanguage(std::int32_t language);
    // The language of a code; 40 (Unknown) when none has it.
    static std::int32_t GetLanguageFromIso639(const std::string& code);
};

} // namespace Utils

} // namespace Vorn::Localization
