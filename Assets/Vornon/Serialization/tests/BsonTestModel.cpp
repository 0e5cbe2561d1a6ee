/*
 * Makes the test model known to the script runtime and supplies the small text helpers the tests
 * share. Each description expands a field list from the header into a class record, which is what
 * the codec walks to find members. A fixture calls EnsureBsonRuntime, which hands
 * RegisterBsonTestClasses to the harness; objects of these classes can be made after that.
 */
#include "BsonTestModel.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace Vorn::BsonTests {

FERROX_DESCRIBE(Empty) {
    (void)builder;
}
FERROX_DESCRIBE(OneText){
    VORN_BSONTEST_ONETEXT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IntList){
    VORN_BSONTEST_INTLIST_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AllKinds) {
    VORN_BSONTEST_ALLKINDS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllKinds::Ctor>();
}
FERROX_DESCRIBE(NarrowInts){
    VORN_BSONTEST_NARROW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BaseRecord){
    VORN_BSONTEST_BASE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(DerivedRecord){
    VORN_BSONTEST_DERIVED_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GamePayload) {
    VORN_BSONTEST_PAYLOAD_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<CoreLib::Serialization::IJsonSerializable>());
}
FERROX_DESCRIBE(EmptyPayload) {
    builder.AddInterface(ferrox::ClassOf<CoreLib::Serialization::IJsonSerializable>());
}
FERROX_DESCRIBE(Holder) {
    VORN_BSONTEST_HOLDER_FIELDS(FERROX_RECORD_FIELD)
}

// The interface is registered before the payload classes that name it, the enum before the classes
// with a Colour field, and BaseRecord before DerivedRecord.
void RegisterBsonTestClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    const ferrox::Class& colour = ferrox::RegisterEnum<Colour>(image, "Vorn.BsonTests");
    // Repeats the enumerators of Colour by hand, so a change to the enum has to be made here too.
    ferrox::corlib::SetEnumConstants(&colour, {{"Red", 0}, {"Foo", 1}, {"DeepBlue", 7}});
    ferrox::RegisterClass<Empty>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<OneText>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<IntList>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<AllKinds>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<NarrowInts>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<BaseRecord>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<DerivedRecord>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<GamePayload>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<EmptyPayload>(image, "Vorn.BsonTests");
    ferrox::RegisterClass<Holder>(image, "Vorn.BsonTests");
}

// Returns void because ASSERT_TRUE needs that.
void EnsureBsonRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Vorn.BsonTests", &RegisterBsonTestClasses}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// The cast is unchecked, so the object must be a string. Null becomes "<null>", which keeps a
// failed comparison readable.
std::string U(const System::Object* text) {
    return text ? ferrox::ToUtf8(static_cast<const System::String*>(text)) : "<null>";
}

// Two digits for each byte, high half first, with spaces only between bytes: {14, 0} gives "0E
// 00", and no bytes give an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace Vorn::BsonTests
