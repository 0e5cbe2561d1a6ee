/*
 * Builds the class records of the test classes and starts a run time that knows them.
 * EnsureRuntime gives the harness RegisterTestClasses as the image's registration callback, which
 * runs the first caller's extra registrations and then adds the classes described above it. The
 * header's field macros feed both the C++ members and the records, so the two stay in step.
 */
#include "JsonTestModel.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/Support/FieldFlags.h"

#include <gtest/gtest.h>

namespace Vorn::JsonTests {

FERROX_DESCRIBE(TestEntity){
    VORN_TEST_ENTITY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TestRegistry) {
    // Add and entities stay out of the record, so a lookup by class record does not find them.
    FERROX_METHOD(builder, Get);
}
FERROX_DESCRIBE(Priced){VORN_TEST_PRICED_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(Record) {
    VORN_TEST_RECORD_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Record::Ctor>();
}
FERROX_DESCRIBE(Order){VORN_TEST_ORDER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BuyOrder){
    VORN_TEST_BUYORDER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SellOrder) {}
FERROX_DESCRIBE(Basket){
    VORN_TEST_BASKET_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(WithProperty) {
    VORN_TEST_WITHPROPERTY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_level);
    // The setter stores ten times its argument: writing 3 and reading back 30 shows that it ran.
    FERROX_METHOD(builder, set_level);
}
FERROX_DESCRIBE(Other::SellOrder){
    VORN_TEST_OTHER_SELLORDER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Sparse) {
    // The fields have to be recorded first, since the loop can flag only what the class already
    // lists.
    VORN_TEST_SPARSE_FIELDS(FERROX_RECORD_FIELD)
    for (ferrox::Field& field : builder.GetClass().fields)
        if (field.name == "note")
            field.flags |= JsonSupport::kFieldOmittedWhenNull;
}

Ref<TestEntity> TestRegistry::Add(const char* id, std::int32_t power) {
    if (!entities)
        entities = Dictionary<Ref<String>, Ref<TestEntity>>::New();
    Ref<TestEntity> entity = ferrox::New<TestEntity>();
    entity->id = S(id);
    entity->power = power;
    entities->set_Item(entity->id, entity);
    return entity;
}

// An unknown id gives null, as do a null id and a registry to which nothing was added.
Ref<TestEntity> TestRegistry::Get(Ref<String> id) {
    if (!entities || !id)
        return {};
    Ref<TestEntity>* found = entities->Lookup(id);
    return found ? *found : Ref<TestEntity>();
}

namespace {
// The registration callback has no parameter for the extra function, so it travels through this
// variable, set before the run time starts.
void (*s_Extra)(ferrox::Image&) = nullptr;

void RegisterTestClasses(ferrox::Image& image) {
    if (s_Extra)
        s_Extra(image);
    const ferrox::Class& rank = ferrox::RegisterEnum<Rank>(image, "Vorn.JsonTests");
    ferrox::corlib::SetEnumConstants(&rank, {{"Rookie", 0}, {"Veteran", 1}, {"Legend", 5}});
    ferrox::RegisterClass<TestEntity>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<TestRegistry>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Record>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Priced>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Order>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<BuyOrder>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<SellOrder>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Basket>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<WithProperty>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Sparse>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Other::SellOrder>(image, "Vorn.JsonTests.Other");
}
} // namespace

void EnsureRuntime(void (*extra)(ferrox::Image&)) {
    // Runs on the first call only; a different function passed later is ignored.
    static const bool firstCall = [extra] {
        s_Extra = extra;
        return true;
    }();
    (void)firstCall;
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterTestClasses}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

Ref<String> S(const char* utf8) {
    return ferrox::NewString(utf8);
}

// The cast is unchecked, so the object must be a String.
std::string U(const System::Object* text) {
    return text ? ferrox::ToUtf8(static_cast<const String*>(text)) : std::string("<null>");
}

std::string U(const ferrox::StringRef& text) {
    return U(text.Get());
}

} // namespace Vorn::JsonTests
