/*
 * Makes enums, value types and Random of the System namespace known to a runtime image.
 * RegisterValueClasses is the entry point; it hands each value type a Describe callback that lists
 * its fields on a ClassBuilder.
 */
#include "ferrox/corlib/System/ValueRegistration.h"

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Guid.h"
#include "ferrox/corlib/System/Math.h"
#include "ferrox/corlib/System/Random.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace ferrox::corlib {

namespace {
// The field names here have to match the members of the struct, because the macro is given the
// type and the member itself.
void DescribeTimeSpan(ClassBuilder& builder) {
    FERROX_VALUE_FIELD(builder, System::TimeSpan, _ticks)
}
void DescribeDateTime(ClassBuilder& builder) {
    FERROX_VALUE_FIELD(builder, System::DateTime, _dateData)
}
void DescribeDecimal(ClassBuilder& builder) {
    FERROX_VALUE_FIELD(builder, System::Decimal, _flags)
    FERROX_VALUE_FIELD(builder, System::Decimal, _hi)
    FERROX_VALUE_FIELD(builder, System::Decimal, _lo)
}
void DescribeGuid(ClassBuilder& builder) {
    FERROX_VALUE_FIELD(builder, System::Guid, _a)
    FERROX_VALUE_FIELD(builder, System::Guid, _b)
    FERROX_VALUE_FIELD(builder, System::Guid, _c)
}
} // namespace

// Adds its entries to the image that the caller passes in.
void RegisterValueClasses(Image& image) {
    using namespace System;
    // The enum class has to be registered first, since its constants are attached to the class
    // that RegisterEnum returns. The numbers are written out by hand and must stay equal to those
    // of the C++ enum.
    const Class& kind = RegisterEnum<DateTimeKind>(image, "System");
    SetEnumConstants(&kind, {{"Unspecified", 0}, {"Utc", 1}, {"Local", 2}});
    const Class& day = RegisterEnum<DayOfWeek>(image, "System");
    SetEnumConstants(&day, {{"Sunday", 0},
                            {"Monday", 1},
                            {"Tuesday", 2},
                            {"Wednesday", 3},
                            {"Thursday", 4},
                            {"Friday", 5},
                            {"Saturday", 6}});
    const Class& rounding = RegisterEnum<MidpointRounding>(image, "System");
    SetEnumConstants(&rounding, {{"ToEven", 0}, {"AwayFromZero", 1}});
    RegisterValueType<TimeSpan>(image, "System", &DescribeTimeSpan);
    RegisterValueType<DateTime>(image, "System", &DescribeDateTime);
    RegisterValueType<Guid>(image, "System", &DescribeGuid);
    RegisterValueType<Decimal>(image, "System", &DescribeDecimal);
    // Random is registered as a class, without a field callback.
    RegisterClass<Random>(image, "System");
}

} // namespace ferrox::corlib
