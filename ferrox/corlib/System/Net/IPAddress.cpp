/*
 * Keeps IPv4 and IPv6 addresses as raw network-order bytes, converts them to and from text with
 * inet_pton and inet_ntop, and resolves host names with getaddrinfo. The byte count, 4 or 16, is
 * the only record of an address's family, and text form and comparison depend on it. TryParse
 * serves both Parse and the literal check in GetHostEntry, which in turn does the work for
 * GetHostAddresses and for the background lookup. That lookup passes through one shared async
 * result: BeginGetHostEntry queues it, ResolveWork completes it on a pool thread, and
 * EndGetHostEntry collects the entry or the exception.
 */
#include "ferrox/corlib/System/Net/IPAddress.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Net/Sockets/Socket.h"
#include "ferrox/corlib/System/Threading/ThreadPool.h"
#include "ferrox/runtime/MethodThunk.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <vector>

namespace System::Net {

using ferrox::Ref;
using Sockets::AddressFamily;

// --- IPAddress -------------------------------------------------------------------------------

IPAddress::IPAddress(ferrox::ArrayRef<std::uint8_t> address) {
    if (!address)
        ferrox::corlib::RaiseArgumentNull("address");
    // Besides rejecting bad input, this keeps the copy below within the 16 bytes of m_Bytes.
    if (address.Length() != 4 && address.Length() != 16)
        ferrox::RaiseArgument("An invalid IP address was specified.");
    m_Size = static_cast<std::size_t>(address.Length());
    std::memcpy(m_Bytes.data(), address->GetData(), m_Size);
}

// The caller guarantees that size is 4 or 16, as the calls in this file do with constants.
IPAddress::IPAddress(const std::uint8_t* bytes, std::size_t size) : m_Size(size) {
    std::memcpy(m_Bytes.data(), bytes, size);
}

bool IPAddress::TryParse(Ref<String> text, Ref<IPAddress>* address) {
    // Cleared first, so every failure leaves null behind. The pointer itself may be null when the
    // caller only wants to know whether the text is valid.
    if (address)
        *address = nullptr;
    if (!text)
        return false;
    std::string value = text->ToUtf8();
    // Accepts the bracketed form used in endpoints: "[::1]" becomes "::1". The size test leaves
    // "[]" as it is, and it then fails to parse.
    if (value.size() > 2 && value.front() == '[' && value.back() == ']')
        value = value.substr(1, value.size() - 2);
    std::uint8_t bytes[16];
    // inet_pton returns 1 only for a full match and wants all four decimal parts, so "127.1" is
    // refused. The buffer is sized for IPv6 and serves both attempts.
    if (inet_pton(AF_INET, value.c_str(), bytes) == 1) {
        if (address)
            *address = ferrox::New<IPAddress>(bytes, std::size_t{4});
        return true;
    }
    if (inet_pton(AF_INET6, value.c_str(), bytes) == 1) {
        if (address)
            *address = ferrox::New<IPAddress>(bytes, std::size_t{16});
        return true;
    }
    return false;
}

Ref<IPAddress> IPAddress::Parse(Ref<String> text) {
    if (!text)
        ferrox::corlib::RaiseArgumentNull("ipString");
    Ref<IPAddress> address;
    // Null text has already raised ArgumentNull above; text that is present but malformed raises a
    // format error here.
    if (!TryParse(text, &address))
        ferrox::corlib::RaiseFormat("An invalid IP address was specified.");
    return address;
}

// Each call makes a new object, so compare the result with Equals and not by reference.
Ref<IPAddress> IPAddress::get_Loopback() {
    static constexpr std::uint8_t kBytes[4] = {127, 0, 0, 1};
    return ferrox::New<IPAddress>(kBytes, std::size_t{4});
}

Ref<IPAddress> IPAddress::get_Any() {
    static constexpr std::uint8_t kBytes[4] = {0, 0, 0, 0};
    return ferrox::New<IPAddress>(kBytes, std::size_t{4});
}

Ref<IPAddress> IPAddress::get_IPv6Loopback() {
    std::uint8_t bytes[16] = {};
    bytes[15] = 1;
    return ferrox::New<IPAddress>(bytes, std::size_t{16});
}

AddressFamily IPAddress::get_AddressFamily() const {
    return m_Size == 4 ? AddressFamily::InterNetwork : AddressFamily::InterNetworkV6;
}

ferrox::ArrayRef<std::uint8_t> IPAddress::GetAddressBytes() const {
    return ferrox::corlib::NewBytes({m_Bytes.data(), m_Size});
}

Ref<String> IPAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    // inet_ntop needs the platform's own AF_ constants. AddressFamily has its own numbering
    // (InterNetworkV6 is 23), so its values can't be passed here.
    inet_ntop(m_Size == 4 ? AF_INET : AF_INET6, m_Bytes.data(), text, sizeof text);
    return ferrox::NewString(text);
}

bool IPAddress::Equals(const IPAddress* other) const {
    return other && other->m_Size == m_Size &&
           std::memcmp(other->m_Bytes.data(), m_Bytes.data(), m_Size) == 0;
}

// --- IPEndPoint ------------------------------------------------------------------------------

IPEndPoint::IPEndPoint(Ref<IPAddress> address, std::int32_t port)
    : m_Address(std::move(address)), m_Port(port) {
    // Tests the member, because the parameter has already been moved from.
    if (!m_Address)
        ferrox::corlib::RaiseArgumentNull("address");
    if (port < 0 || port > 65535)
        ferrox::corlib::RaiseArgumentOutOfRange("port");
}

Ref<String> IPEndPoint::ToString() const {
    std::string address = ferrox::ToUtf8(m_Address->ToString().Get());
    // Without brackets the port would run into the address: "::1:80" is itself a valid IPv6
    // address.
    if (m_Address->Size() == 16)
        address = "[" + address + "]";
    return ferrox::NewString(address + ":" + std::to_string(m_Port));
}

// --- Dns -------------------------------------------------------------------------------------

Ref<IPHostEntry> Dns::GetHostEntry(Ref<String> hostNameOrAddress) {
    std::string host = ferrox::corlib::RequireUtf8(hostNameOrAddress.Get(), "hostNameOrAddress");
    auto entry = ferrox::New<IPHostEntry>();
    Ref<IPAddress> literal;
    // A literal returns before any resolver call, and its host name is the text exactly as given,
    // brackets included.
    if (IPAddress::TryParse(hostNameOrAddress, &literal)) {
        entry->m_HostName = hostNameOrAddress;
        entry->m_AddressList = ferrox::ArrayRef<Ref<IPAddress>>::New(1);
        entry->m_AddressList[0] = literal;
        return entry;
    }
    if (host.empty() || host.size() > 255)
        ferrox::RaiseArgument("The host name is empty or too long.");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // Only EAI_NONAME maps to 11001; other failures, such as EAI_AGAIN, share 11002 and differ
    // only in the gai_strerror text.
    if (status != 0)
        Sockets::RaiseSocketError(status == EAI_NONAME ? 11001 : 11002,
                                  std::string("No such host is known: ") + host + " (" +
                                      gai_strerror(status) + ")");
    std::vector<Ref<IPAddress>> v4, v6;
    // getaddrinfo sets the canonical name on the first entry only. It is copied into a string here
    // because the list is freed before the name is used.
    std::string canonical = found && found->ai_canonname ? found->ai_canonname : host;
    for (addrinfo* it = found; it; it = it->ai_next) {
        Ref<IPAddress> address;
        if (it->ai_family == AF_INET)
            address =
                ferrox::New<IPAddress>(reinterpret_cast<const std::uint8_t*>(
                                           &reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr),
                                       std::size_t{4});
        else if (it->ai_family == AF_INET6)
            address = ferrox::New<IPAddress>(
                reinterpret_cast<const std::uint8_t*>(
                    &reinterpret_cast<sockaddr_in6*>(it->ai_addr)->sin6_addr),
                std::size_t{16});
        else
            continue;
        // Duplicates are dropped within each family, and the first occurrence keeps its place in
        // the resolver's order.
        auto& list = address->Size() == 4 ? v4 : v6;
        bool seen = false;
        for (auto& existing : list)
            seen = seen || existing->Equals(address.Get());
        if (!seen)
            list.push_back(address);
    }
    // Nothing may point into the list after this; the IPAddress constructor has copied the bytes
    // out.
    freeaddrinfo(found);
    v4.insert(v4.end(), v6.begin(), v6.end());
    entry->m_HostName = ferrox::NewString(canonical);
    entry->m_AddressList =
        ferrox::ArrayRef<Ref<IPAddress>>::New(static_cast<std::int32_t>(v4.size()));
    for (std::size_t i = 0; i < v4.size(); ++i)
        entry->m_AddressList[static_cast<std::int32_t>(i)] = v4[i];
    return entry;
}

ferrox::ArrayRef<Ref<IPAddress>> Dns::GetHostAddresses(Ref<String> host) {
    // Blocks for the whole lookup, and raises the same exceptions as GetHostEntry.
    return GetHostEntry(std::move(host))->get_AddressList();
}

namespace {
void ResolveWork(Object* state) {
    auto* result = static_cast<Sockets::SocketAsyncResult*>(state);
    try {
        // The cast holds because BeginGetHostEntry stores a String as the operand.
        auto entry = Dns::GetHostEntry(Ref<String>(static_cast<String*>(result->m_Operand.Get())));
        result->Complete(0, entry, nullptr);
    } catch (const ferrox::ScriptException& e) {
        // A script exception is handed over in the result instead of leaving the pool thread, so
        // it reaches whoever calls EndGetHostEntry.
        result->Complete(0, nullptr, e.GetRef());
    }
}
} // namespace

Ref<Sockets::SocketAsyncResult> Dns::BeginGetHostEntry(Ref<String> host,
                                                       Threading::CallbackEntry callback,
                                                       Ref<Object> callbackTarget,
                                                       Ref<Object> state) {
    // Checked here so that a null host raises in the caller at once and not later through the
    // result.
    if (!host)
        ferrox::corlib::RaiseArgumentNull("hostNameOrAddress");
    auto result =
        Sockets::SocketAsyncResult::Make(callback, std::move(callbackTarget), std::move(state));
    // Must be set before the item is queued, since a pool thread may start ResolveWork
    // immediately.
    result->m_Operand = Ref<Object>(host.Get());
    Threading::ThreadPool::QueueUserWorkItem(&ResolveWork, Ref<Object>(result.Get()));
    return result;
}

Ref<IPHostEntry> Dns::EndGetHostEntry(Ref<Sockets::SocketAsyncResult> result) {
    if (!result)
        ferrox::corlib::RaiseArgumentNull("asyncResult");
    // Has to come before the result object is read: it waits for completion and raises a stored
    // exception.
    result->Finish();
    // The cast is unchecked, so the result must be one that BeginGetHostEntry returned.
    return Ref<IPHostEntry>(static_cast<IPHostEntry*>(result->ResultObject().Get()));
}

// --- registration ----------------------------------------------------------------------------

FERROX_DESCRIBE(IPAddress) {
    FERROX_METHOD(builder, Parse);
    FERROX_METHOD(builder, TryParse);
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, get_AddressFamily);
    FERROX_METHOD(builder, GetAddressBytes);
}
FERROX_DESCRIBE(IPEndPoint) {
    // Expands the same field list that declares the members in the class, so the two can't drift
    // apart. m_Port is declared outside that list and gets no record from it.
    FERROX_IPENDPOINT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Address);
    FERROX_METHOD(builder, get_Port);
}
FERROX_DESCRIBE(IPHostEntry) {
    FERROX_IPHOSTENTRY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_HostName);
    FERROX_METHOD(builder, get_AddressList);
}
FERROX_DESCRIBE(Dns) {
    // Sealed and abstract together are how .NET metadata marks a static class.
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    FERROX_METHOD(builder, GetHostEntry);
    FERROX_METHOD(builder, GetHostAddresses);
}

} // namespace System::Net
