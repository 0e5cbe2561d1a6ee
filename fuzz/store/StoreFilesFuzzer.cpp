// The store stand-in's two files on outside bytes, read from disk as the store opens them: a
// mode byte, then the file. Bit 0 clear: the products file (the catalogue or the documents'
// replacement); set: the payment queue file, beside an empty products file. A refused file is
// an answer with its reason; a read products file holds products with a well-formed identifier,
// a finite price in range, a locale with a currency and a title, each identifier once.
#include "Store/Store.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

namespace Store = Tarnwick::Platform::Store;

struct InputFiles {
    std::string products, queue, empty;
    InputFiles() {
        const char* dir = std::getenv("TMPDIR");
        const std::string stem = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                                 "/fuzz_store_files." + std::to_string(getpid());
        products = stem + ".products";
        queue = stem + ".queue";
        empty = stem + ".empty";
        if (std::FILE* file = std::fopen(empty.c_str(), "wb"))
            std::fclose(file);
    }
    ~InputFiles() {
        for (const std::string& path : {products, queue, queue + ".tmp", empty})
            std::remove(path.c_str());
    }
};

const InputFiles& Files() {
    static const InputFiles files;
    return files;
}

bool Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void CheckProducts(const std::string& path) {
    std::string error;
    std::optional<Store::StoreScript> script = Store::ReadProductsFile(path, &error);
    if (!script) {
        if (error.find(path) != 0)
            std::abort(); // a refusal names the file and says why
        return;
    }
    std::set<std::string> seen;
    for (const Store::ScriptedProduct& entry : script->products) {
        const Store::Product& product = entry.product;
        if (product.productIdentifier.empty() ||
            product.productIdentifier.find_first_of(" \t\r\n") != std::string::npos ||
            !seen.insert(product.productIdentifier).second)
            std::abort();
        if (!std::isfinite(product.price) || product.price < 0 || product.price > 1000000)
            std::abort();
        if (product.localizedTitle.empty() || product.priceLocale.currencyCode.size() != 3 ||
            product.priceLocale.countryCode.empty())
            std::abort();
    }
}

void CheckQueue(const std::string& path) {
    std::string error;
    std::unique_ptr<Store::Store> store = Store::Store::Open(Files().empty, path, &error);
    if (!store) {
        if (error.find(path) != 0)
            std::abort();
        return;
    }
    for (const Store::TransactionRef& t : store->Transactions())
        if (!t || static_cast<int>(t->state) < 0 || static_cast<int>(t->state) > 4)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool queue = (data[0] & 1) != 0;
    const std::string& path = queue ? Files().queue : Files().products;
    if (!Write(path, data + 1, size - 1))
        return 0;
    if (queue)
        CheckQueue(path);
    else
        CheckProducts(path);
    return 0;
}
