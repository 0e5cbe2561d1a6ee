// Script classes both codec test suites read and write: a flat record with one member of each
// kind, a small polymorphic family, reference-entity stand-ins with their registry, and the
// start of a run time that knows them.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <functional>

namespace Vorn::JsonTests {

using ferrox::Ref;
using System::String;
template <class T> using List = System::Collections::Generic::List<T>;
template <class K, class V> using Dictionary = System::Collections::Generic::Dictionary<K, V>;

enum class Rank : std::int32_t { Rookie = 0, Veteran = 1, Legend = 5 };
FERROX_ENUM(Rank);

// A reference entity: its id is what travels.
#define VORN_TEST_ENTITY_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(std::int32_t, power, ferrox::kFieldPublic)

class TestEntity : public System::Object {
    FERROX_CLASS(TestEntity, System::Object)
public:
    VORN_TEST_ENTITY_FIELDS(FERROX_DECLARE_FIELD)
    TestEntity() = default;
};

// The registry the codec looks ids up in.
class TestRegistry final : public System::Object {
    FERROX_CLASS(TestRegistry, System::Object)
public:
    TestRegistry() = default;
    Ref<TestEntity> Add(const char* id, std::int32_t power);
    Ref<TestEntity> Get(Ref<String> id);
    Ref<Dictionary<Ref<String>, Ref<TestEntity>>> entities;
};

#define VORN_TEST_RECORD_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, text, ferrox::kFieldPublic)                                     \
    F(std::int32_t, count, ferrox::kFieldPublic)                                                   \
    F(std::int64_t, big, ferrox::kFieldPublic)                                                     \
    F(float, ratio, ferrox::kFieldPublic)                                                          \
    F(double, precise, ferrox::kFieldPublic)                                                       \
    F(bool, flag, ferrox::kFieldPublic)                                                            \
    F(System::DateTime, when, ferrox::kFieldPublic)                                                \
    F(Vorn::JsonTests::Rank, rank, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<Vorn::JsonTests::List<ferrox::Ref<System::String>>>, tags, ferrox::kFieldPublic) \
    F(ferrox::ArrayRef<std::int32_t>, scores, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<Vorn::JsonTests::TestEntity>, entity, ferrox::kFieldPublic)                      \
    F(std::int32_t, hidden, ferrox::kFieldPrivate)

class Record : public System::Object {
    FERROX_CLASS(Record, System::Object)
public:
    VORN_TEST_RECORD_FIELDS(FERROX_DECLARE_FIELD)
    Record() = default;
    void Ctor() { count = 7; }
};

// A decimal member, written and read as an exact number.
#define VORN_TEST_PRICED_FIELDS(F) F(System::Decimal, amount, ferrox::kFieldPublic)

class Priced final : public System::Object {
    FERROX_CLASS(Priced, System::Object)
public:
    VORN_TEST_PRICED_FIELDS(FERROX_DECLARE_FIELD)
    Priced() = default;
};

// A polymorphic family: Order is the listed base, BuyOrder and SellOrder derive from it.
#define VORN_TEST_ORDER_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::String>, orderId, ferrox::kFieldPublic)                                  \
    F(std::int32_t, amount, ferrox::kFieldPublic)

class Order : public System::Object {
    FERROX_CLASS(Order, System::Object)
public:
    VORN_TEST_ORDER_FIELDS(FERROX_DECLARE_FIELD)
    Order() = default;
};

#define VORN_TEST_BUYORDER_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, item, ferrox::kFieldPublic)                                     \
    F(float, price, ferrox::kFieldPublic)

class BuyOrder : public Order {
    FERROX_CLASS(BuyOrder, Order)
public:
    VORN_TEST_BUYORDER_FIELDS(FERROX_DECLARE_FIELD)
    BuyOrder() = default;
};

class SellOrder final : public Order {
    FERROX_CLASS(SellOrder, Order)
public:
    SellOrder() = default;
};

using StockMap = Dictionary<Ref<String>, std::int32_t>;

// Holds polymorphic values and a text map.
#define VORN_TEST_BASKET_FIELDS(F)                                                                 \
    F(ferrox::Ref<Vorn::JsonTests::List<ferrox::Ref<Vorn::JsonTests::Order>>>, orders,             \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<Vorn::JsonTests::StockMap>, stock, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<Vorn::JsonTests::Basket>, next, ferrox::kFieldPublic)

class Basket final : public System::Object {
    FERROX_CLASS(Basket, System::Object)
public:
    VORN_TEST_BASKET_FIELDS(FERROX_DECLARE_FIELD)
    Basket() = default;
};

// A class with a property pair besides a field.
class WithProperty final : public System::Object {
    FERROX_CLASS(WithProperty, System::Object)
public:
#define VORN_TEST_WITHPROPERTY_FIELDS(F) F(std::int32_t, plain, ferrox::kFieldPublic)
    VORN_TEST_WITHPROPERTY_FIELDS(FERROX_DECLARE_FIELD)
    std::int32_t backing = 0;
    WithProperty() = default;
    std::int32_t get_level() const {
        return backing;
    }
    void set_level(std::int32_t value) {
        backing = value * 10;
    }
};

// Its one field is left out of the written object while it holds null.
#define VORN_TEST_SPARSE_FIELDS(F) F(ferrox::Ref<System::String>, note, ferrox::kFieldPublic)

class Sparse final : public System::Object {
    FERROX_CLASS(Sparse, System::Object)
public:
    VORN_TEST_SPARSE_FIELDS(FERROX_DECLARE_FIELD)
    Sparse() = default;
};

// A class of the same simple name as `SellOrder`, in another namespace (not an `Order`, so the
// lists of classes derived from `Order` stay as they are).
#define VORN_TEST_OTHER_SELLORDER_FIELDS(F) F(std::int32_t, units, ferrox::kFieldPublic)
namespace Other {
class SellOrder final : public System::Object {
    FERROX_CLASS(SellOrder, System::Object)
public:
    VORN_TEST_OTHER_SELLORDER_FIELDS(FERROX_DECLARE_FIELD)
    SellOrder() = default;
};
} // namespace Other

// Starts the run time once with the codecs' classes, `extra` and the classes above.
void EnsureRuntime(void (*extra)(ferrox::Image&));

Ref<String> S(const char* utf8);
std::string U(const System::Object* text);
std::string U(const ferrox::StringRef& text);

} // namespace Vorn::JsonTests
