/*
 * Makes the library's script classes known to a script image by passing each one, with the script
 * namespace it belongs to, to ferrox::RegisterClass. The single function keeps no state of its
 * own, so its whole effect lies in the image it is given.
 */
#include "Foundation/Plexa/PlexaRegistration.h"

#include "Foundation/Plexa/DateTime/Date.h"
#include "Foundation/Plexa/DateTime/Duration.h"
#include "Foundation/Plexa/DateTime/Time.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/MarkerAttributes.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/Randomizer.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Plexa {

void RegisterPlexaClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Randomizer>(image, "Vorn.Plexa");
    ferrox::RegisterClass<Random>(image, "Vorn.Plexa");
    ferrox::RegisterClass<DateTime::Date>(image, "Vorn.Plexa.DateTime");
    ferrox::RegisterClass<DateTime::Time>(image, "Vorn.Plexa.DateTime");
    ferrox::RegisterClass<DateTime::Duration>(image, "Vorn.Plexa.DateTime");
    ferrox::RegisterClass<Exceptions::RuntimeException>(image, "Vorn.Plexa.Exceptions");
    ferrox::RegisterClass<Exceptions::NotImplementedException>(image, "Vorn.Plexa.Exceptions");
    ferrox::RegisterClass<JavaCaptureType>(image, "Vorn.Plexa");
    ferrox::RegisterClass<Meta::JavaMutable>(image, "Vorn.Plexa.Meta");
    using namespace Meta::Mapping;
    // The namespace travels as text beside the C++ type, so moving a class to another C++
    // namespace leaves the registered text as it is until the string is changed too. The seven
    // mapping classes share this one constant and so can't drift apart.
    constexpr const char* kMapping = "Vorn.Plexa.Meta.Mapping";
    ferrox::RegisterClass<JavaClass>(image, kMapping);
    ferrox::RegisterClass<JavaImport>(image, kMapping);
    ferrox::RegisterClass<JavaMethod>(image, kMapping);
    ferrox::RegisterClass<JavaMethodArgumet>(image, kMapping);
    ferrox::RegisterClass<JavaOperator>(image, kMapping);
    ferrox::RegisterClass<JavaProperty>(image, kMapping);
    ferrox::RegisterClass<JavaReturnType>(image, kMapping);
}

} // namespace Vorn::Plexa
