// The catalog messages: their text forms, and the sort orders on the wire as names in the
// order given, read back whatever their letter case.
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Vornon {
namespace {

using CoreLib::Serialization::Bson;
using Bytes = std::vector<std::uint8_t>;
template <class T> using List = System::Collections::Generic::List<T>;

ferrox::Ref<List<ferrox::StringRef>> Names(std::initializer_list<const char*> items) {
    auto list = List<ferrox::StringRef>::New();
    for (const char* item : items)
        list->Add(ferrox::NewString(item));
    return list;
}

ferrox::Ref<List<CatalogSort>> Sorts(std::initializer_list<CatalogSort> items) {
    auto list = List<CatalogSort>::New();
    for (CatalogSort item : items)
        list->Add(item);
    return list;
}

ferrox::Ref<CatalogProduct> Product(const char* name, std::int32_t customOrder) {
    auto data = ferrox::ArrayRef<std::uint8_t>::New(2);
    data[0] = 7;
    data[1] = 9;
    return ferrox::New<CatalogProduct>(ferrox::NewString(name), 10, ferrox::NewString("HC"), 8,
                                       ferrox::NewString("SC"), data, customOrder);
}

TEST(CatalogMessageTextTest, EachClassWritesItsExactText) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a product: indented, no class line, no final line break, data as its type name",
         [] { return ferrox::ObjectRef(Product("Gold", 3).Get()); },
         "    name: Gold\n    basePrice: 10\n    basePriceCurrency: HC\n    currentPrice: 8\n"
         "    currentPriceCurrency: SC\n    data: System.Byte[]\n    customOrder: 3"},
        {"a request: names and sort orders each followed by a blank",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetCatalogRequest>(
                                          ferrox::NewString("base"), Names({"spring", "vip"}),
                                          Sorts({CatalogSort::PRICE_DESC, CatalogSort::NAME_ASC}),
                                          2, 20, ferrox::NewString("p-1"))
                                          .Get());
         },
         "GetCatalogRequest: \n  baseCatalogName: base\n  variantCatalogNames: spring vip \n"
         "  sorting: PRICE_DESC NAME_ASC \n  pageIndex: 2\n  productsPerPage: 20\n"
         "  passthrough: p-1"},
        {"a response: each product followed by a line break, the page right after",
         [] {
             auto r = ferrox::New<GetCatalogResponse>();
             r->products = List<ferrox::Ref<CatalogProduct>>::New();
             r->products->Add(Product("Gold", 1));
             r->products->Add(Product("Gems", 2));
             r->pageIndex = 1;
             r->totalNumberOfPages = 4;
             r->totalNumberOfProducts = 31;
             return ferrox::ObjectRef(r.Get());
         },
         "GetCatalogResponse: \n  products: \n"
         "    name: Gold\n    basePrice: 10\n    basePriceCurrency: HC\n    currentPrice: 8\n"
         "    currentPriceCurrency: SC\n    data: System.Byte[]\n    customOrder: 1\n"
         "    name: Gems\n    basePrice: 10\n    basePriceCurrency: HC\n    currentPrice: 8\n"
         "    currentPriceCurrency: SC\n    data: System.Byte[]\n    customOrder: 2\n"
         "  pageIndex: 1\n  totalNumberOfPages: 4\n  totalNumberOfProducts: 31\n  Status: Success"},
        {"a response without products: the page directly after the label's line",
         [] {
             auto r = ferrox::New<GetCatalogResponse>();
             r->products = List<ferrox::Ref<CatalogProduct>>::New();
             return ferrox::ObjectRef(r.Get());
         },
         "GetCatalogResponse: \n  products: \n  pageIndex: 0\n  totalNumberOfPages: 0\n"
         "  totalNumberOfProducts: 0\n  Status: Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(ferrox::corlib::ObjectToString(object.Get())->ToUtf8(), c.text) << c.what;
    }
}

TEST(CatalogMessageBsonTest, SortOrdersTravelAsNamesInTheOrderGiven) {
    auto request = ferrox::New<GetCatalogRequest>(
        ferrox::NewString("base"), Names({}),
        Sorts({CatalogSort::PRICE_DESC, CatalogSort::NAME_ASC}), 0, 20);
    const Bytes written = Bson::SerializeToByteArray(request.Get());
    bson_t read;
    ASSERT_TRUE(bson_init_static(&read, written.data(), written.size()));
    bson_iter_t it, item;
    ASSERT_TRUE(bson_iter_init_find(&it, &read, "sorting"));
    ASSERT_TRUE(BSON_ITER_HOLDS_ARRAY(&it));
    ASSERT_TRUE(bson_iter_recurse(&it, &item));
    std::vector<std::string> names;
    while (bson_iter_next(&item)) {
        ASSERT_TRUE(BSON_ITER_HOLDS_UTF8(&item));
        names.emplace_back(bson_iter_utf8(&item, nullptr));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"PRICE_DESC", "NAME_ASC"}));
    // The empty list of variants is written (it counts as set).
    ASSERT_TRUE(bson_iter_init_find(&it, &read, "variantCatalogNames"));
    EXPECT_TRUE(BSON_ITER_HOLDS_ARRAY(&it));

    // Names read back without regard to letter case, in their order.
    bson_t* doc = bson_new();
    bson_t list;
    BSON_APPEND_UTF8(doc, "baseCatalogName", "base");
    BSON_APPEND_ARRAY_BEGIN(doc, "sorting", &list);
    BSON_APPEND_UTF8(&list, "0", "custom_desc");
    BSON_APPEND_UTF8(&list, "1", "Currency_Asc");
    bson_append_array_end(doc, &list);
    const Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    auto back = Bson::DeserializeFromBson(bytes, ferrox::ClassOf<GetCatalogRequest>());
    auto* decoded = dynamic_cast<GetCatalogRequest*>(back.Get());
    ASSERT_TRUE(decoded && decoded->sorting);
    ASSERT_EQ(decoded->sorting->Count(), 2);
    EXPECT_EQ(decoded->sorting->get_Item(0), CatalogSort::CUSTOM_DESC);
    EXPECT_EQ(decoded->sorting->get_Item(1), CatalogSort::CURRENCY_ASC);
}

} // namespace
} // namespace Vorn::Vornon
