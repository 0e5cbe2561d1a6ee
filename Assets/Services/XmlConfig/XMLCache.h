// XMLCache: the XML documents shipped as text resources, parsed once and shared by every
// component that names them.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Services {

class XMLCache final : public System::Object {
    FERROX_CLASS(XMLCache, System::Object)
public:
    using DocumentMap =
        System::Collections::Generic::Dictionary<ferrox::StringRef,
                                                 ferrox::Ref<System::Xml::XmlDocument>>;

    XMLCache() = default;

    // The parsed document of the text resource at the path; null when there is no such text
    // or it is not well-formed (the parse error is logged and nothing is kept, so the next
    // caller tries again).
    static ferrox::Ref<System::Xml::XmlDocument> GetXMLDocument(ferrox::StringRef path);
    static void Clear();

    static inline ferrox::Ref<DocumentMap> documents;
};

} // namespace Vorn::Tarnwick::Services
