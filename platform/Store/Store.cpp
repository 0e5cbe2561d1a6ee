#include "Store/Store.h"

#include "Core/Files/ApplicationFolders.h"

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ios>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Tarnwick::Platform::Store {

namespace {

std::string ToUtf8(const UChar* text, std::int32_t length) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t needed = 0;
    u_strToUTF8(nullptr, 0, &needed, text, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
    return U_FAILURE(status) ? std::string() : out;
}

struct Formatter {
    explicit Formatter(const std::string& locale) {
        UErrorCode status = U_ZERO_ERROR;
        format = unum_open(UNUM_CURRENCY, nullptr, 0, locale.c_str(), nullptr, &status);
        if (U_FAILURE(status)) {
            unum_close(format);
            format = nullptr;
        }
    }
    ~Formatter() {
        if (format)
            unum_close(format);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    UNumberFormat* format = nullptr;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool ParseInt(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(parsed);
    return true;
}

// The highest price a product may have: more than any store's price tier, and exact as a float,
// which is what the game keeps of a price.
constexpr double kMaxPrice = 1000000;

// A non-negative decimal text with digits only and at most one point, up to kMaxPrice.
bool ParsePrice(const std::string& text, double& value) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return false;
    errno = 0;
    value = std::strtod(text.c_str(), nullptr);
    return errno == 0 && std::isfinite(value) && value <= kMaxPrice;
}

// A product identifier as stores allow them: letters, digits, ".", "_" and "-", at most 255.
bool ValidIdentifier(const std::string& text) {
    return !text.empty() && text.size() <= 255 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

// A locale identifier's characters ("en_US", "sr_Latn_RS", "de_DE@currency=EUR"), at most 64:
// nothing else reaches ICU.
bool ValidLocaleText(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '@' ||
               c == '=' || c == ';';
    });
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF) without
// control characters: a text shown to the player as it is.
bool ValidText(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ||
            (point >= 0x80 && point < 0xA0))
            return false;
        i += length;
    }
    return true;
}

// A field as an error message quotes it: at most 40 bytes, anything but printable ASCII as "?".
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text.substr(0, 40))
        out += c >= 0x20 && c < 0x7F ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

std::optional<StoreError> ParseError(const std::vector<std::string>& fields) {
    StoreError error;
    if (fields.size() != 3 || !ParseInt(fields[1], error.code) || !ValidText(fields[2]))
        return std::nullopt;
    error.localizedDescription = fields[2];
    return error;
}

// Queue file fields are tab-separated; these escapes keep tabs and line breaks inside them.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool Unhex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto nibble = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        };
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

std::string RandomBytes(std::size_t count) {
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard<std::mutex> guard(mutex);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(device() & 0xFF);
    return bytes;
}

std::mutex s_DefaultMutex;
std::unique_ptr<Store> s_Default;

} // namespace

std::string FormatPrice(double price, const std::string& localeIdentifier) {
    Formatter formatter(localeIdentifier);
    if (!formatter.format)
        return {};
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        unum_formatDouble(formatter.format, price, buffer, 128, nullptr, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return ToUtf8(buffer, length);
}

std::optional<PriceLocale> PriceLocaleFor(const std::string& localeIdentifier, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<PriceLocale> {
        if (error)
            *error = "locale \"" + localeIdentifier + "\": " + why;
        return std::nullopt;
    };
    PriceLocale locale;
    locale.localeIdentifier = localeIdentifier;
    char country[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getCountry(localeIdentifier.c_str(), country, ULOC_COUNTRY_CAPACITY, &status);
    if (U_FAILURE(status) || country[0] == '\0')
        return fail("names no country");
    locale.countryCode = country;
    UChar code[4] = {};
    status = U_ZERO_ERROR;
    const std::int32_t codeLength = ucurr_forLocale(localeIdentifier.c_str(), code, 4, &status);
    if (U_FAILURE(status) || codeLength != 3)
        return fail("has no currency");
    locale.currencyCode = ToUtf8(code, codeLength);
    Formatter formatter(localeIdentifier);
    if (!formatter.format)
        return fail("has no currency format");
    UChar symbol[32];
    status = U_ZERO_ERROR;
    const std::int32_t symbolLength =
        unum_getSymbol(formatter.format, UNUM_CURRENCY_SYMBOL, symbol, 32, &status);
    if (U_FAILURE(status))
        return fail("has no currency symbol");
    locale.currencySymbol = ToUtf8(symbol, symbolLength);
    return locale;
}

std::optional<StoreScript> ParseProducts(const std::string& text, std::string* error) {
    StoreScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) -> std::optional<StoreScript> {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields[0] == "!request-error" || fields[0] == "!restore-error") {
            std::optional<StoreError> parsed = ParseError(fields);
            if (!parsed)
                return fail(fields[0] + " needs a code and a message");
            (fields[0] == "!request-error" ? script.requestError : script.restoreError) = parsed;
            continue;
        }
        if (fields[0] == "!payments-disabled" && fields.size() == 1) {
            script.paymentsDisabled = true;
            continue;
        }
        if (fields[0].starts_with("!"))
            return fail("unknown directive \"" + Printable(fields[0]) + "\"");
        if (fields.size() != 6)
            return fail("a product needs 6 tab-separated fields, found " +
                        std::to_string(fields.size()));
        ScriptedProduct entry;
        Product& product = entry.product;
        product.productIdentifier = fields[0];
        if (product.productIdentifier.empty())
            return fail("empty product identifier");
        if (!ValidIdentifier(product.productIdentifier))
            return fail("product identifier \"" + Printable(product.productIdentifier) +
                        "\" holds more than letters, digits, \".\", \"_\" and \"-\"");
        if (!ParsePrice(fields[1], product.price))
            return fail("price \"" + Printable(fields[1]) +
                        "\" is no decimal number up to 1000000");
        if (!ValidLocaleText(fields[2]))
            return fail("locale \"" + Printable(fields[2]) + "\" is no locale identifier");
        std::string why;
        std::optional<PriceLocale> locale = PriceLocaleFor(fields[2], &why);
        if (!locale)
            return fail(why);
        product.priceLocale = *locale;
        const std::string& outcome = fields[3];
        if (outcome == "purchased") {
            entry.outcome = ScriptedProduct::Outcome::Purchased;
        } else if (outcome == "purchased-no-receipt") {
            entry.outcome = ScriptedProduct::Outcome::PurchasedNoReceipt;
        } else if (outcome == "deferred") {
            entry.outcome = ScriptedProduct::Outcome::Deferred;
        } else if (outcome == "cancelled") {
            entry.outcome = ScriptedProduct::Outcome::Cancelled;
            entry.failure = {2, "The payment was cancelled"};
        } else if (outcome.starts_with("failed:")) {
            const std::size_t colon = outcome.find(':', 7);
            if (colon == std::string::npos ||
                !ParseInt(outcome.substr(7, colon - 7), entry.failure.code))
                return fail("outcome \"" + outcome + "\" is not failed:<code>:<message>");
            entry.outcome = ScriptedProduct::Outcome::Failed;
            entry.failure.localizedDescription = outcome.substr(colon + 1);
            if (!ValidText(entry.failure.localizedDescription))
                return fail("the failure's message is no UTF-8 text");
        } else {
            return fail("unknown outcome \"" + Printable(outcome) + "\"");
        }
        product.localizedTitle = fields[4];
        product.localizedDescription = fields[5];
        if (product.localizedTitle.empty())
            return fail("product \"" + product.productIdentifier + "\" has no title");
        if (!ValidText(product.localizedTitle) || !ValidText(product.localizedDescription))
            return fail("product \"" + product.productIdentifier +
                        "\": the title and the description must be UTF-8 text");
        for (const ScriptedProduct& other : script.products)
            if (other.product.productIdentifier == product.productIdentifier)
                return fail("product \"" + product.productIdentifier + "\" listed twice");
        script.products.push_back(std::move(entry));
    }
    return script;
}

std::optional<StoreScript> ReadProductsFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT)
            return StoreScript{}; // no products file: a store that sells nothing
        if (error)
            *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<StoreScript> script = ParseProducts(text.str(), &why);
    if (!script && error)
        *error = path + ": " + why;
    return script;
}

// Store

std::unique_ptr<Store> Store::Open(const std::string& productsPath, const std::string& queuePath,
                                   std::string* error) {
    std::optional<StoreScript> script = ReadProductsFile(productsPath, error);
    if (!script)
        return nullptr;
    auto store = std::make_unique<Store>(std::move(*script), queuePath);
    if (!store->LoadQueue(error))
        return nullptr;
    return store;
}

Store::Store(StoreScript script, std::string queuePath)
    : m_Script(std::move(script)), m_QueuePath(std::move(queuePath)) {
    m_Thread = std::thread([this] { Run(); });
}

Store::~Store() {
    {
        std::lock_guard<std::mutex> guard(m_TaskMutex);
        m_Stopping = true;
    }
    m_TaskSignal.notify_all();
    m_Thread.join();
}

void Store::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> guard(m_TaskMutex);
        m_Tasks.push_back(std::move(task));
    }
    m_TaskSignal.notify_all();
}

void Store::Run() {
    std::unique_lock<std::mutex> lock(m_TaskMutex);
    for (;;) {
        m_TaskSignal.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
        if (m_Tasks.empty()) // stopping with nothing left
            return;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        m_Busy = true;
        lock.unlock();
        {
            std::lock_guard<std::mutex> calling(m_CallMutex);
            task();
        }
        lock.lock();
        m_Busy = false;
        if (m_Tasks.empty())
            m_IdleSignal.notify_all();
    }
}

void Store::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_TaskMutex);
    m_IdleSignal.wait(lock, [this] { return m_Tasks.empty() && !m_Busy; });
}

bool Store::WaitIdleFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_TaskMutex);
    return m_IdleSignal.wait_for(lock, limit, [this] { return m_Tasks.empty() && !m_Busy; });
}

const ScriptedProduct* Store::Find(const std::string& identifier) const {
    for (const ScriptedProduct& entry : m_Script.products)
        if (entry.product.productIdentifier == identifier)
            return &entry;
    return nullptr;
}

void Store::StartProductsRequest(std::set<std::string> identifiers,
                                 ProductsRequestDelegate* delegate) {
    if (!delegate)
        return;
    Post([this, identifiers = std::move(identifiers), delegate] {
        if (m_Script.requestError) {
            delegate->DidFail(*m_Script.requestError);
            return;
        }
        std::vector<Product> products;
        for (const ScriptedProduct& entry : m_Script.products)
            if (identifiers.count(entry.product.productIdentifier))
                products.push_back(entry.product);
        delegate->DidReceiveResponse(products);
    });
}

void Store::AddTransactionObserver(PaymentTransactionObserver* observer) {
    std::lock_guard<std::mutex> guard(m_Mutex);
    if (observer &&
        std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void Store::RemoveTransactionObserver(PaymentTransactionObserver* observer) {
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        std::erase(m_Observers, observer);
    }
    // An answer already running for it finishes before the caller may let it go.
    if (std::this_thread::get_id() != m_Thread.get_id()) {
        std::lock_guard<std::mutex> guard(m_CallMutex);
    }
}

std::vector<TransactionRef> Store::Transactions() const {
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Queue;
}

bool Store::CanMakePayments() const {
    return !m_Script.paymentsDisabled;
}

bool Store::QueueSaved() const {
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Saved;
}

std::shared_ptr<Transaction> Store::NewTransaction(const Payment& payment, TransactionState state) {
    auto transaction = std::make_shared<Transaction>();
    transaction->transactionIdentifier = Hex(RandomBytes(8));
    transaction->payment = payment;
    transaction->state = state;
    return transaction;
}

// Puts the new state of a transaction in the queue (in its old place) and saves the queue.
void Store::Replace(const std::shared_ptr<Transaction>& transaction) {
    std::lock_guard<std::mutex> guard(m_Mutex);
    auto it = std::find_if(m_Queue.begin(), m_Queue.end(), [&](const TransactionRef& t) {
        return t->transactionIdentifier == transaction->transactionIdentifier;
    });
    if (it == m_Queue.end())
        m_Queue.push_back(transaction);
    else
        *it = transaction;
    SaveQueueLocked();
}

void Store::Update(const std::vector<TransactionRef>& transactions) {
    std::vector<PaymentTransactionObserver*> observers;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        observers = m_Observers;
    }
    for (PaymentTransactionObserver* observer : observers)
        observer->UpdatedTransactions(transactions);
}

void Store::AddPayment(const Product& product, std::int32_t quantity) {
    const Payment payment{product.productIdentifier, quantity};
    Post([this, payment] {
        std::shared_ptr<Transaction> purchasing =
            NewTransaction(payment, TransactionState::Purchasing);
        Replace(purchasing);
        Update({purchasing});

        auto next = std::make_shared<Transaction>(*purchasing);
        const ScriptedProduct* entry = Find(payment.productIdentifier);
        const ScriptedProduct::Outcome outcome =
            entry ? entry->outcome : ScriptedProduct::Outcome::Failed;
        if (outcome == ScriptedProduct::Outcome::Deferred) {
            next->state = TransactionState::Deferred;
            Replace(next);
            Update({next});
            next = std::make_shared<Transaction>(*next); // approved later
        }
        switch (outcome) {
        case ScriptedProduct::Outcome::Purchased:
        case ScriptedProduct::Outcome::Deferred:
            next->receipt = RandomBytes(24) + payment.productIdentifier;
            [[fallthrough]];
        case ScriptedProduct::Outcome::PurchasedNoReceipt:
            next->state = TransactionState::Purchased;
            {
                std::lock_guard<std::mutex> guard(m_Mutex);
                m_Purchases.push_back({payment});
            }
            break;
        case ScriptedProduct::Outcome::Cancelled:
        case ScriptedProduct::Outcome::Failed:
            next->state = TransactionState::Failed;
            next->error = entry ? entry->failure
                                : StoreError{0, "Product " + payment.productIdentifier +
                                                    " is not sold by this store"};
            break;
        }
        Replace(next);
        Update({next});
    });
}

void Store::FinishTransaction(const TransactionRef& transaction) {
    if (!transaction)
        return;
    std::vector<PaymentTransactionObserver*> observers;
    TransactionRef removed;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        auto it = std::find_if(m_Queue.begin(), m_Queue.end(), [&](const TransactionRef& t) {
            return t->transactionIdentifier == transaction->transactionIdentifier;
        });
        if (it == m_Queue.end())
            return;
        removed = *it;
        m_Queue.erase(it);
        SaveQueueLocked();
        observers = m_Observers;
    }
    Post([observers = std::move(observers), removed, this] {
        std::vector<PaymentTransactionObserver*> still;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            still = m_Observers;
        }
        for (PaymentTransactionObserver* observer : observers)
            if (std::find(still.begin(), still.end(), observer) != still.end())
                observer->RemovedTransactions({removed});
    });
}

void Store::RestoreCompletedTransactions() {
    Post([this] {
        std::vector<PaymentTransactionObserver*> observers;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            observers = m_Observers;
        }
        if (m_Script.restoreError) {
            for (PaymentTransactionObserver* observer : observers)
                observer->RestoreCompletedTransactionsFailed(*m_Script.restoreError);
            return;
        }
        std::vector<Purchase> purchases;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            purchases = m_Purchases;
        }
        std::vector<TransactionRef> restored;
        for (const Purchase& purchase : purchases) {
            std::shared_ptr<Transaction> t =
                NewTransaction(purchase.payment, TransactionState::Restored);
            t->receipt = RandomBytes(24) + purchase.payment.productIdentifier;
            Replace(t);
            restored.push_back(t);
        }
        if (!restored.empty())
            Update(restored);
        for (PaymentTransactionObserver* observer : observers)
            observer->RestoreCompletedTransactionsFinished();
    });
}

// Queue file: "T" lines (state, identifier, product, quantity, error code, error text or "-",
// receipt in hex) for unfinished transactions, "P" lines (product, quantity) for purchases.
bool Store::LoadQueue(std::string* error) {
    std::ifstream in(m_QueuePath, std::ios::binary);
    if (!in) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = m_QueuePath + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = m_QueuePath + ": line " + std::to_string(number) + ": " + why;
        return false;
    };
    std::lock_guard<std::mutex> guard(m_Mutex);
    while (std::getline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        std::vector<std::string> fields = SplitTabs(line);
        for (std::string& field : fields)
            if (!Unescape(std::string(field), field))
                return fail("bad escape");
        if (fields[0] == "P" && fields.size() == 3) {
            Purchase purchase;
            purchase.payment.productIdentifier = fields[1];
            if (!ParseInt(fields[2], purchase.payment.quantity))
                return fail("bad quantity");
            m_Purchases.push_back(purchase);
            continue;
        }
        if (fields[0] != "T" || fields.size() != 8)
            return fail("not a transaction or a purchase");
        auto t = std::make_shared<Transaction>();
        std::int32_t state = 0;
        if (!ParseInt(fields[1], state) || state < 0 || state > 4)
            return fail("bad state");
        t->state = static_cast<TransactionState>(state);
        t->transactionIdentifier = fields[2];
        t->payment.productIdentifier = fields[3];
        StoreError storeError;
        if (!ParseInt(fields[4], t->payment.quantity) || !ParseInt(fields[5], storeError.code))
            return fail("bad number");
        if (fields[6] != "-") {
            if (!fields[6].starts_with("="))
                return fail("bad error text");
            storeError.localizedDescription = fields[6].substr(1);
            t->error = storeError;
        }
        if (!Unhex(fields[7], t->receipt))
            return fail("bad receipt");
        m_Queue.push_back(t);
    }
    return true;
}

void Store::SaveQueueLocked() {
    std::string text;
    for (const TransactionRef& t : m_Queue) {
        text += "T\t" + std::to_string(static_cast<int>(t->state)) + "\t" +
                Escape(t->transactionIdentifier) + "\t" + Escape(t->payment.productIdentifier) +
                "\t" + std::to_string(t->payment.quantity) + "\t" +
                std::to_string(t->error ? t->error->code : 0) + "\t" +
                (t->error ? Escape("=" + t->error->localizedDescription) : std::string("-")) +
                "\t" + Hex(t->receipt) + "\n";
    }
    for (const Purchase& p : m_Purchases)
        text += "P\t" + Escape(p.payment.productIdentifier) + "\t" +
                std::to_string(p.payment.quantity) + "\n";
    // Written beside and renamed over: a crash leaves the old queue or the new one.
    const std::string temporary = m_QueuePath + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), m_QueuePath.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "Store: could not write the payment queue %s: %s\n",
                     m_QueuePath.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    m_Saved = ok;
}

std::string CatalogueFilePath(std::string dataFolder) {
    if (dataFolder.empty())
        dataFolder = GetDataFolderPath();
    return (std::filesystem::path(dataFolder) / "Store" / "products.txt").string();
}

bool InstallStore(std::string folder, std::string* error, std::string dataFolder) {
    if (folder.empty())
        folder = GetPersistentDataPath();
    if (folder.empty()) {
        if (error)
            *error = "no folder for the store";
        return false;
    }
    const std::string dir = folder + "/Store";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        if (error)
            *error = dir + ": " + made.message();
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    // The store's own products file, when there is one, replaces the catalogue whole.
    std::string products = dir + "/products.txt";
    std::error_code missing;
    if (!std::filesystem::exists(products, missing) && !missing)
        products = CatalogueFilePath(std::move(dataFolder));
    std::unique_ptr<Store> store = Store::Open(products, dir + "/paymentqueue.db", error);
    if (!store)
        return false;
    SetDefaultStore(std::move(store));
    return true;
}

void UninstallStore() {
    SetDefaultStore(nullptr);
}

Store* DefaultStore() {
    std::lock_guard<std::mutex> guard(s_DefaultMutex);
    return s_Default.get();
}

void SetDefaultStore(std::unique_ptr<Store> store) {
    std::unique_ptr<Store> old;
    {
        std::lock_guard<std::mutex> guard(s_DefaultMutex);
        old = std::move(s_Default);
        s_Default = std::move(store);
    }
}

} // namespace Tarnwick::Platform::Store
