// Test support: puts a manager over in-memory catalogues in the Strings facade's place, so a
// test of game code sees its own texts. Destroy() in TearDown gives the facade back.
#pragma once

#include "Localization/PortableObject.h"
#include "Localization/Strings.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Vorn::Localization::Testing {

// Catalogue files by name ("en.txt").
class MemoryStreamGetter final : public IStreamGetter {
public:
    std::optional<std::string> GetStream(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::string, std::string> files;
};

// (context, key) -> text; the empty context holds the plain keys.
using Catalogue = std::map<std::pair<std::string, std::string>, std::string>;

inline std::string CatalogueText(const Catalogue& catalogue) {
    PortableObjectWriter writer;
    for (const auto& [key, text] : catalogue) {
        Entry entry;
        if (!key.first.empty())
            entry.Context = key.first;
        entry.Id = key.second;
        entry.String = text;
        writer.Write(entry);
    }
    return writer.Text();
}

// Installs a main manager over the catalogues (locale -> catalogue) and loads `locale`.
inline std::shared_ptr<MemoryStreamGetter>
InstallCatalogues(const std::map<std::string, Catalogue>& catalogues,
                  const std::string& locale = "en") {
    Strings::Destroy();
    auto files = std::make_shared<MemoryStreamGetter>();
    for (const auto& [name, catalogue] : catalogues)
        files->files[LocalizationManager::GetFileName(name)] = CatalogueText(catalogue);
    auto manager = std::make_shared<LocalizationManager>();
    manager->StreamGetter = files;
    Strings::SetManager(manager);
    Strings::RegisterLocaleListener(manager);
    Strings::SetLocale(locale);
    return files;
}

} // namespace Vorn::Localization::Testing
