/*
 * Passes one image to the registration function of each service family in turn, so the families
 * all end up in the same image.
 */
#include "ferrox/corlib/System/IO/ServicesRegistration.h"

#include "ferrox/corlib/System/IO/BinaryReader.h"
#include "ferrox/corlib/System/IO/File.h"
#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/corlib/System/Net/IPAddress.h"
#include "ferrox/corlib/System/Security/Cryptography/Aes.h"
#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"

namespace ferrox::corlib {

void RegisterServiceClasses(Image& image) {
    System::Text::RegisterEncodingClasses(image);
    System::Text::RegularExpressions::RegisterRegexClasses(image);
    // Adds only the two exceptions declared in IOException.h; IOException itself belongs to the
    // core classes registered earlier.
    System::IO::RegisterIOExceptionClasses(image);
    // Also registers the enums SeekOrigin, FileMode and FileAccess, which the stream methods take
    // as parameters.
    System::IO::RegisterStreamClasses(image);
    System::IO::RegisterFileSystemClasses(image);
    System::IO::RegisterTextIOClasses(image);
    System::IO::RegisterBinaryIOClasses(image);
    System::Security::Cryptography::RegisterCryptographyClasses(image);
    System::Security::Cryptography::RegisterCipherClasses(image);
    System::Threading::RegisterThreadingClasses(image);
    System::Net::RegisterNetClasses(image);
    System::Xml::RegisterXmlClasses(image);
}

} // namespace ferrox::corlib
