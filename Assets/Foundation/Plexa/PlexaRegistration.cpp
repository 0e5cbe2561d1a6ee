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
    ferrox::RegisterClass<Randomizer>(image, "Vorn.Plexa", "Randomizer");
    ferrox::RegisterClass<Random>(image, "Vorn.Plexa", "Random");
    ferrox::RegisterClass<DateTime::Date>(image, "Vorn.Plexa.DateTime", "Date");
    ferrox::RegisterClass<DateTime::Time>(image, "Vorn.Plexa.DateTime", "Time");
    ferrox::RegisterClass<DateTime::Duration>(image, "Vorn.Plexa.DateTime", "Duration");
    ferrox::RegisterClass<Exceptions::RuntimeException>(image, "Vorn.Plexa.Exceptions",
                                                        "RuntimeException");
    ferrox::RegisterClass<Exceptions::NotImplementedException>(image, "Vorn.Plexa.Exceptions",
                                                               "NotImplementedException");
    ferrox::RegisterClass<JavaCaptureType>(image, "Vorn.Plexa", "JavaCaptureType");
    ferrox::RegisterClass<Meta::JavaMutable>(image, "Vorn.Plexa.Meta", "JavaMutable");
    using namespace Meta::Mapping;
    constexpr const char* kMapping = "Vorn.Plexa.Meta.Mapping";
    ferrox::RegisterClass<JavaClass>(image, kMapping, "JavaClass");
    ferrox::RegisterClass<JavaImport>(image, kMapping, "JavaImport");
    ferrox::RegisterClass<JavaMethod>(image, kMapping, "JavaMethod");
    ferrox::RegisterClass<JavaMethodArgumet>(image, kMapping, "JavaMethodArgumet");
    ferrox::RegisterClass<JavaOperator>(image, kMapping, "JavaOperator");
    ferrox::RegisterClass<JavaProperty>(image, kMapping, "JavaProperty");
    ferrox::RegisterClass<JavaReturnType>(image, kMapping, "JavaReturnType");
}

} // namespace Vorn::Plexa
