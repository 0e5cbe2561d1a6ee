// Vorn.ClientKit.Reference.Reference: the registry of reference entities. ParseTables turns the
// records of an XML document of tables into entities (found by class name among the classes
// whose full name contains "Game.Model."), registers each under its class and every ancestor,
// and links them all. Ids are ordered ordinally, so every device gets the same order.
#pragma once

#include "ClientKit/Reference/EntityRef.h"
#include "ClientKit/Reference/IReference.h"
#include "Foundation/Logging/LoggerSingleton.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn::ClientKit::Reference {

class Reference final : public System::Object, public IReference, public IReferenceWriter {
    FERROX_CLASS(Reference, System::Object)
public:
    // The per-class logger "Reference".
    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Reference";
        Logger() { SetLoggerName("Reference"); }
    };

    Reference();
    ~Reference() override;
    // Constructs and parses the built-in text resource of that name.
    static ferrox::Ref<Reference> FromResource(const RString& xmlFilename);

    // IReferenceWriter
    void ParseTables(ferrox::Ref<System::IO::Stream> xmlReference) override;
    void AddEntity(ferrox::Ref<EntityRef> refEntity) override;
    void LinkEntities() override;
    void Reset() override;
    // Parses a document held in memory (UTF-8).
    void ParseTablesBytes(std::span<const std::uint8_t> xml);

    // IReference
    const std::vector<EntityRef*>& SortedEntities(const ferrox::Class* cls) override;
    const std::vector<EntityRef*>* TrySortedEntities(const ferrox::Class* cls) override;
    EntityRef* FindEntity(const ferrox::Class* cls, std::u16string_view id) override;
    ferrox::Ref<System::Object> CachedList(const ferrox::Class* cls) override;
    void StoreList(const ferrox::Class* cls, ferrox::Ref<System::Object> list) override;
    ferrox::Ref<System::Object> CachedDictionary(const ferrox::Class* cls) override;
    void StoreDictionary(const ferrox::Class* cls, ferrox::Ref<System::Object> map) override;

    // Number of entities registered under the class (0 when none).
    std::int32_t CountOf(const ferrox::Class* cls) const;

    struct Registry;

private:
    void ParseDocument(const ferrox::Ref<System::Object>& document);
    std::unique_ptr<Registry> m_Registry;
};

void RegisterReferenceClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Reference
