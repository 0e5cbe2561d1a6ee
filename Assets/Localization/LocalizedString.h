// Vorn.Localization.LocalizedString: a text named by its key (and context) that shows its
// current translation; data files carry it in an XML form of its own.
#pragma once

#include "Localization/LocalizationManager.h"

#include <string>

struct _xmlTextWriter;
struct _xmlTextReader;

namespace Vorn::Localization {

class LocalizedString {
public:
    LocalizedString() = default;
    explicit LocalizedString(std::string id) : id(std::move(id)) {}
    LocalizedString(std::string context, std::string id)
        : id(std::move(id)), context(std::move(context)) {}

    // Null for an empty text.
    Text Id() const { return OrNull(id); }
    Text Context() const { return OrNull(context); }
    Text Comment() const { return OrNull(comment); }
    void SetComment(std::string value) { comment = std::move(value); }

    // The translation: by context and id when there is a context, else by id.
    std::string ToString() const;
    // The empty text for a null string.
    static std::string ToText(const LocalizedString* value) {
        return value == nullptr ? std::string() : value->ToString();
    }

    // Child elements "context", "id", "comment", in this order, each only when not empty.
    // Returns false when the writer fails.
    bool WriteXml(_xmlTextWriter* writer) const;
    // Reads the element the reader stands on: its attributes "context", "id" and "comment",
    // then (unless it is empty) either its text as the id or those child elements (others
    // skipped), then its end; the first occurrence of each value wins. Leaves the reader past
    // the element. False when the document ends or breaks inside it.
    bool ReadXml(_xmlTextReader* reader);
    static constexpr const char* XmlRootName = "LocalizedString";

    std::string id;
    std::string context;
    std::string comment;

private:
    static Text OrNull(const std::string& text) { return text.empty() ? Text() : Text(text); }
};

} // namespace Vorn::Localization
