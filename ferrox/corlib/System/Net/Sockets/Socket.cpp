/*
 * Wraps BSD sockets in managed classes, turning failed system calls into exceptions that carry the
 * errno value. Work on a descriptor goes through a DescriptorUse, which counts operations in
 * progress so that Close can mark the socket closed at once yet leave the number open until the
 * last one ends. The Begin methods pack their operands into a SocketAsyncResult and queue a
 * worker, which runs the blocking method and hands its outcome to Complete; the End methods
 * collect it through Finish. NetworkStream makes its own recv and send calls on the socket's
 * descriptor and reports failures as IOException. The end of the file describes and registers the
 * types with the runtime.
 */
#include "ferrox/corlib/System/Net/Sockets/Socket.h"

#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Threading/ThreadPool.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace System::Net::Sockets {

using ferrox::Ref;
using Bytes = ferrox::ArrayRef<std::uint8_t>;

// Does not return. Callers pass errno or a code they chose, so a failed listen can read "Could not
// listen: Address already in use".
void RaiseSocketError(int error, std::string_view what) {
    std::string message(what);
    // Only codes from 1 to 4095 get the system's text appended; the raw code is stored in the
    // exception whatever its value.
    if (error > 0 && error < 4096)
        message += std::string(": ") + std::strerror(error);
    auto exception = ferrox::CreateException(ferrox::ClassOf<SocketException>(), message);
    static_cast<SocketException*>(exception.Get())->m_errorCode = error;
    ferrox::Raise(std::move(exception));
}

namespace {

// An address with the length the system calls need. The storage is large enough for either family
// and starts zeroed, so fields that ToNative does not set, such as the IPv6 scope, stay 0.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

SocketAddress ToNative(const IPEndPoint& endPoint) {
    SocketAddress address;
    const IPAddress& ip = *endPoint.get_Address().Get();
    // The byte count of the address picks the family: 4 means IPv4, and any other size is read as
    // 16 bytes of IPv6.
    if (ip.Size() == 4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&address.storage);
        in->sin_family = AF_INET;
        // Ports go out in network byte order: 80 is 0x0050 and is stored as the bytes 00 50. The
        // address bytes are copied unchanged, so IPAddress must hold them in network order
        // already.
        in->sin_port = htons(static_cast<std::uint16_t>(endPoint.get_Port()));
        std::memcpy(&in->sin_addr, ip.Bytes(), 4);
        address.length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<std::uint16_t>(endPoint.get_Port()));
        std::memcpy(&in6->sin6_addr, ip.Bytes(), 16);
        address.length = sizeof(sockaddr_in6);
    }
    return address;
}

// The reverse of ToNative, used for the addresses the kernel reports. A family other than IPv4 or
// IPv6 gives a null reference, which the end point getters pass on.
Ref<IPEndPoint> FromNative(const sockaddr_storage& storage) {
    if (storage.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);
        auto ip = ferrox::New<IPAddress>(reinterpret_cast<const std::uint8_t*>(&in->sin_addr),
                                         std::size_t{4});
        return ferrox::New<IPEndPoint>(ip, ntohs(in->sin_port));
    }
    if (storage.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&storage);
        auto ip = ferrox::New<IPAddress>(reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr),
                                         std::size_t{16});
        return ferrox::New<IPEndPoint>(ip, ntohs(in6->sin6_port));
    }
    return {};
}

// Sets a receive or send timeout, as chosen by option. Zero and negative values leave the timeval
// at zero, which the kernel takes as no timeout.
void SetTimeout(int fd, int option, std::int32_t milliseconds) {
    timeval tv{};
    if (milliseconds > 0) {
        tv.tv_sec = milliseconds / 1000;
        // The remainder keeps tv_usec below one million, as the call requires: 1500 ms becomes 1 s
        // and 500000 us.
        tv.tv_usec = (milliseconds % 1000) * 1000;
    }
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

} // namespace

// --- SocketAsyncResult -----------------------------------------------------------------------

Ref<SocketAsyncResult> SocketAsyncResult::Make(Threading::CallbackEntry callback,
                                               Ref<Object> target, Ref<Object> state) {
    // The event is manual-reset and starts unset: once Complete sets it, it stays set, so any
    // number of waiters get through, whether they come before or after.
    auto result = ferrox::New<SocketAsyncResult>();
    result->m_Callback = callback;
    result->m_CallbackTarget = std::move(target);
    result->m_AsyncState = std::move(state);
    result->m_Done = ferrox::New<Threading::ManualResetEvent>(false);
    return result;
}

// Called by the worker when the operation has ended. The outcome is stored before the flag and the
// event are set, so a thread that sees either one finds the value and the error in place.
void SocketAsyncResult::Complete(std::int32_t value, Ref<Object> result,
                                 ferrox::ExceptionRef error) {
    m_Value = value;
    m_Result = std::move(result);
    m_Error = std::move(error);
    // Drops the reference that kept the socket alive, so a result the caller holds on to does not
    // hold the socket too. The workers must not use their plain socket pointer after this call.
    m_Owner = nullptr;
    m_Completed = true;
    m_Done->Set();
    // The callback runs last, so it can call EndConnect or EndReceive without blocking: the event
    // is already set. With neither a native nor a method entry there is nothing to run.
    if (m_Callback.native || m_Callback.method)
        Threading::RunCallbackReporting(m_Callback, m_CallbackTarget.Get(), this,
                                        "an asynchronous socket callback");
}

// Shared by the End methods. It blocks without limit until Complete has set the event, so End may
// be called before the work is done.
std::int32_t SocketAsyncResult::Finish() {
    m_Done->WaitOne(-1);
    if (m_Ended)
        ferrox::corlib::RaiseInvalidOperation("End was called twice for the same operation.");
    // Set before the error is raised, so a failed operation counts as ended too and a second End
    // reports the double call instead of the old error.
    m_Ended = true;
    if (m_Error)
        ferrox::Raise(m_Error);
    return m_Value;
}

// --- Socket ----------------------------------------------------------------------------------

Socket::Socket(AddressFamily family, SocketType type, ProtocolType protocol) : m_Family(family) {
    // Values without a native counterpart become -1 and are rejected below, before the kernel is
    // asked for a socket.
    int domain = family == AddressFamily::InterNetwork     ? AF_INET
                 : family == AddressFamily::InterNetworkV6 ? AF_INET6
                                                           : -1;
    int kind = type == SocketType::Stream  ? SOCK_STREAM
               : type == SocketType::Dgram ? SOCK_DGRAM
                                           : -1;
    if (domain < 0 || kind < 0)
        RaiseSocketError(EAFNOSUPPORT, "Unsupported address family or socket type");
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs started with exec. The protocol
    // needs no mapping, because the enum uses the IP protocol numbers: 6 for TCP, 17 for UDP.
    int fd = ::socket(domain, kind | SOCK_CLOEXEC, static_cast<int>(protocol));
    if (fd < 0)
        RaiseSocketError(errno, "Could not create the socket");
    m_Fd = fd;
}

Socket::~Socket() {
    // No use can be in progress: each holds a reference to the socket.
    int fd = m_Fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    // Covers a descriptor that Close put aside for a use to close.
    if (m_FdToClose >= 0)
        ::close(m_FdToClose);
}

// Reading the descriptor and counting the use happen under one lock, so Close either sees this use
// and waits for it or has already set the descriptor to -1.
Socket::DescriptorUse::DescriptorUse(const Socket& socket) : m_Socket(socket) {
    {
        std::lock_guard lock(socket.m_FdMutex);
        m_Fd = socket.m_Fd.load();
        if (m_Fd >= 0)
            ++socket.m_FdUsers;
    }
    // Raised outside the lock and without having counted. A constructor that throws gets no
    // destructor call, so the count stays balanced.
    if (m_Fd < 0)
        ferrox::corlib::RaiseObjectDisposed("System.Net.Sockets.Socket");
}

Socket::DescriptorUse::~DescriptorUse() {
    int toClose = -1;
    {
        std::lock_guard lock(m_Socket.m_FdMutex);
        // The last use out closes what Close left behind. For example, with one Receive running on
        // descriptor 7, Close sets m_Fd to -1 and m_FdToClose to 7; when Receive ends, the count
        // drops to 0 and 7 is closed here.
        if (--m_Socket.m_FdUsers == 0) {
            toClose = m_Socket.m_FdToClose;
            // Cleared in the same locked step that takes the number, so neither the destructor nor
            // a later use can close it a second time.
            m_Socket.m_FdToClose = -1;
        }
    }
    if (toClose >= 0)
        ::close(toClose);
}

void Socket::Connect(Ref<IPEndPoint> remote) {
    if (!remote)
        ferrox::corlib::RaiseArgumentNull("remoteEP");
    // Held to the end of the method, so the copied number below stays valid even if another thread
    // calls Close during the connect.
    DescriptorUse use(*this);
    const int fd = use.Fd();
    SocketAddress address = ToNative(*remote);
    int status;
    do {
        status = ::connect(fd, reinterpret_cast<sockaddr*>(&address.storage), address.length);
    } while (status != 0 && errno == EINTR);
    if (status != 0)
        RaiseSocketError(errno, "Could not connect to " + ferrox::ToUtf8(remote->ToString().Get()));
    // Reached only on success. NetworkStream refuses a socket without this flag.
    m_Connected = true;
}

void Socket::Connect(Ref<IPAddress> address, std::int32_t port) {
    Connect(ferrox::New<IPEndPoint>(std::move(address), port));
}

// Port 0 lets the kernel choose a free port, which get_LocalEndPoint then reports.
void Socket::Bind(Ref<IPEndPoint> local) {
    if (!local)
        ferrox::corlib::RaiseArgumentNull("localEP");
    DescriptorUse use(*this);
    const int fd = use.Fd();
    SocketAddress address = ToNative(*local);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address.storage), address.length) != 0)
        RaiseSocketError(errno, "Could not bind to " + ferrox::ToUtf8(local->ToString().Get()));
}

void Socket::Listen(std::int32_t backlog) {
    DescriptorUse use(*this);
    if (::listen(use.Fd(), backlog) != 0)
        RaiseSocketError(errno, "Could not listen");
}

Ref<Socket> Socket::Accept() {
    DescriptorUse use(*this);
    const int fd = use.Fd();
    int client;
    do {
        // The peer's address is not asked for here, since get_RemoteEndPoint can fetch it later.
        // The close-on-exec flag has to be given again because an accepted descriptor does not
        // inherit it.
        client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    } while (client < 0 && errno == EINTR);
    if (client < 0)
        RaiseSocketError(errno, "Could not accept a connection");
    // The default constructor opens no descriptor, so the new object takes over the accepted one
    // and closes it in its own Close or destructor.
    auto accepted = ferrox::New<Socket>();
    accepted->m_Fd = client;
    accepted->m_Family = m_Family;
    accepted->m_Connected = true;
    return accepted;
}

std::int32_t Socket::Send(Bytes buffer, std::int32_t offset, std::int32_t size, SocketFlags flags) {
    // The range is checked before the descriptor is taken, so bad arguments are reported first
    // even on a closed socket.
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), offset, size);
    DescriptorUse use(*this);
    const int fd = use.Fd();
    std::size_t done = 0;
    // The kernel may take only part of the data, so the loop continues from where it stopped: if
    // 600 of 1000 bytes go out, the next call offers the last 400. An empty range makes no system
    // call and returns 0.
    while (done < range.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it,
        // SIGPIPE would by default end the process.
        ssize_t n = ::send(fd, range.data() + done, range.size() - done,
                           MSG_NOSIGNAL | static_cast<int>(flags));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            // A send timeout or a full buffer in non-blocking mode says nothing against the
            // connection, so only other errors clear the connected flag.
            if (error != EAGAIN && error != EWOULDBLOCK)
                m_Connected = false;
            RaiseSocketError(error, "Could not send");
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int32_t>(done);
}

std::int32_t Socket::Send(Bytes buffer) {
    if (!buffer)
        ferrox::corlib::RaiseArgumentNull("buffer");
    return Send(buffer, 0, buffer.Length(), SocketFlags::None);
}

std::int32_t Socket::Receive(Bytes buffer, std::int32_t offset, std::int32_t size,
                             SocketFlags flags) {
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), offset, size);
    DescriptorUse use(*this);
    const int fd = use.Fd();
    for (;;) {
        // Makes one successful read at most and does not try to fill the range. The flags go to
        // the kernel unchanged; Peek has the value of MSG_PEEK on Linux and leaves the data
        // queued.
        ssize_t n = ::recv(fd, range.data(), range.size(), static_cast<int>(flags));
        if (n >= 0)
            return static_cast<std::int32_t>(n);
        if (errno == EINTR)
            continue;
        int error = errno;
        // The kernel gives the same error for an expired timeout and for an empty non-blocking
        // socket. m_Blocking tells them apart: a blocking socket reports ETIMEDOUT, a non-blocking
        // one EWOULDBLOCK. The connected flag is left alone in both cases.
        if (error == EAGAIN || error == EWOULDBLOCK)
            RaiseSocketError(m_Blocking ? ETIMEDOUT : EWOULDBLOCK,
                             "Receive timed out or would block");
        m_Connected = false;
        RaiseSocketError(error, "Could not receive");
    }
}

std::int32_t Socket::Receive(Bytes buffer) {
    if (!buffer)
        ferrox::corlib::RaiseArgumentNull("buffer");
    return Receive(buffer, 0, buffer.Length(), SocketFlags::None);
}

void Socket::Shutdown(SocketShutdown how) {
    DescriptorUse use(*this);
    const int fd = use.Fd();
    int mode = how == SocketShutdown::Receive ? SHUT_RD
               : how == SocketShutdown::Send  ? SHUT_WR
                                              : SHUT_RDWR;
    // ENOTCONN is ignored, so shutting down a socket that is not connected, or whose peer has
    // already gone, is not an error.
    if (::shutdown(fd, mode) != 0 && errno != ENOTCONN)
        RaiseSocketError(errno, "Could not shut down the socket");
}

// May be called repeatedly: the exchange hands the descriptor to the first caller only, and later
// calls see -1 and return.
void Socket::Close() {
    int fd;
    {
        std::lock_guard lock(m_FdMutex);
        fd = m_Fd.exchange(-1);
        m_Connected = false;
        if (fd < 0)
            return;
        // Wakes a receive or accept blocked on another thread; the number stays taken until
        // that operation has ended.
        ::shutdown(fd, SHUT_RDWR);
        // With uses in progress the number is handed to the last of them to close. New uses find
        // m_Fd at -1 and raise, so the count can only fall from here.
        if (m_FdUsers > 0) {
            m_FdToClose = fd;
            return;
        }
    }
    ::close(fd);
}

namespace {

// Runs on a pool thread. A script exception must not escape here, so it is stored in the result
// and raised again by EndConnect on the caller's thread.
void ConnectWork(Object* state) {
    auto* result = static_cast<SocketAsyncResult*>(state);
    auto* socket = static_cast<Socket*>(result->m_Owner.Get());
    try {
        socket->Connect(Ref<IPEndPoint>(static_cast<IPEndPoint*>(result->m_Operand.Get())));
        result->Complete(0, nullptr, nullptr);
    } catch (const ferrox::ScriptException& e) {
        result->Complete(0, nullptr, e.GetRef());
    }
}

void ReceiveWork(Object* state) {
    auto* result = static_cast<SocketAsyncResult*>(state);
    auto* socket = static_cast<Socket*>(result->m_Owner.Get());
    try {
        // The result's m_Operand holds the array as a plain Object, so BeginReceive must store a
        // byte array there for this cast to be valid.
        Bytes buffer(static_cast<System::Array*>(result->m_Operand.Get()));
        std::int32_t n = socket->Receive(buffer, result->m_Offset, result->m_Size, result->m_Flags);
        // The byte count becomes the value that EndReceive returns; 0 still means that the peer
        // has shut down its side.
        result->Complete(n, nullptr, nullptr);
    } catch (const ferrox::ScriptException& e) {
        result->Complete(0, nullptr, e.GetRef());
    }
}

} // namespace

Ref<SocketAsyncResult> Socket::BeginConnect(Ref<IPEndPoint> remote,
                                            Threading::CallbackEntry callback,
                                            Ref<Object> callbackTarget, Ref<Object> state) {
    if (!remote)
        ferrox::corlib::RaiseArgumentNull("remoteEP");
    { const DescriptorUse check(*this); } // raises when closed
    // The check above does not keep the descriptor in use while the work waits in the queue.
    // Connect takes its own use when it runs, so a Close in between is noticed there.
    auto result = SocketAsyncResult::Make(callback, std::move(callbackTarget), std::move(state));
    // The result refers to the socket until Complete clears this, so the socket outlives the
    // pending work even if the caller drops it.
    result->m_Owner = Ref<Object>(this);
    result->m_Operand = Ref<Object>(remote.Get());
    // Queued last, because a pool thread may start at once and read the fields set above.
    Threading::ThreadPool::QueueUserWorkItem(&ConnectWork, Ref<Object>(result.Get()));
    return result;
}

void Socket::EndConnect(Ref<SocketAsyncResult> result) {
    if (!result)
        ferrox::corlib::RaiseArgumentNull("asyncResult");
    result->Finish();
}

Ref<SocketAsyncResult> Socket::BeginReceive(Bytes buffer, std::int32_t offset, std::int32_t size,
                                            SocketFlags flags, Threading::CallbackEntry callback,
                                            Ref<Object> callbackTarget, Ref<Object> state) {
    // Checked here so that a bad range raises on the caller's thread at once. Receive checks it
    // again when the work runs.
    ferrox::corlib::CheckedRange(buffer.Get(), offset, size);
    { const DescriptorUse check(*this); } // raises when closed
    auto result = SocketAsyncResult::Make(callback, std::move(callbackTarget), std::move(state));
    result->m_Owner = Ref<Object>(this);
    result->m_Operand = Ref<Object>(buffer.Get());
    result->m_Offset = offset;
    result->m_Size = size;
    result->m_Flags = flags;
    Threading::ThreadPool::QueueUserWorkItem(&ReceiveWork, Ref<Object>(result.Get()));
    return result;
}

std::int32_t Socket::EndReceive(Ref<SocketAsyncResult> result) {
    if (!result)
        ferrox::corlib::RaiseArgumentNull("asyncResult");
    return result->Finish();
}

// Reports the bytes that can be read without blocking; 0 does not tell an idle connection from one
// the peer has closed.
std::int32_t Socket::get_Available() const {
    int count = 0;
    DescriptorUse use(*this);
    if (::ioctl(use.Fd(), FIONREAD, &count) != 0)
        RaiseSocketError(errno, "Could not query the available bytes");
    return count;
}

bool Socket::get_NoDelay() const {
    int value = 0;
    socklen_t size = sizeof value;
    DescriptorUse use(*this);
    ::getsockopt(use.Fd(), IPPROTO_TCP, TCP_NODELAY, &value, &size);
    // If the option cannot be read, value keeps its initial 0 and the answer is false.
    return value != 0;
}

void Socket::set_NoDelay(bool value) {
    int flag = value ? 1 : 0;
    DescriptorUse use(*this);
    if (::setsockopt(use.Fd(), IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag) != 0)
        RaiseSocketError(errno, "Could not set NoDelay");
}

void Socket::set_ReceiveTimeout(std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    // The temporary use lives until the end of this statement, so it covers the whole SetTimeout
    // call. On a closed socket it raises before the stored timeout changes.
    SetTimeout(DescriptorUse(*this).Fd(), SO_RCVTIMEO, milliseconds);
    m_ReceiveTimeout = milliseconds;
}

void Socket::set_SendTimeout(std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    SetTimeout(DescriptorUse(*this).Fd(), SO_SNDTIMEO, milliseconds);
    m_SendTimeout = milliseconds;
}

void Socket::set_Blocking(bool value) {
    DescriptorUse use(*this);
    const int fd = use.Fd();
    // The current flags are read first so that only O_NONBLOCK changes and the other status flags
    // survive.
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, value ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
    // Receive reads this to choose between a timeout and a would-block error, so it has to match
    // the descriptor's mode.
    m_Blocking = value;
}

Ref<IPEndPoint> Socket::get_LocalEndPoint() const {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    DescriptorUse use(*this);
    if (::getsockname(use.Fd(), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return {};
    return FromNative(storage);
}

// Returns null, not an exception, when there is no peer; a closed socket still raises through
// DescriptorUse.
Ref<IPEndPoint> Socket::get_RemoteEndPoint() const {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    DescriptorUse use(*this);
    if (::getpeername(use.Fd(), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return {};
    return FromNative(storage);
}

// --- NetworkStream ---------------------------------------------------------------------------

NetworkStream::NetworkStream(Ref<Socket> socket, bool ownsSocket)
    : m_Socket(std::move(socket)), m_OwnsSocket(ownsSocket) {
    // The null test must come first, since the next check calls into the socket.
    if (!m_Socket)
        ferrox::corlib::RaiseArgumentNull("socket");
    if (!m_Socket->get_Connected())
        ferrox::Throw<IO::IOException>("The operation is not allowed on non-connected sockets.");
}

bool NetworkStream::get_DataAvailable() const {
    return m_Socket->get_Available() > 0;
}

std::int64_t NetworkStream::get_Length() {
    ferrox::corlib::RaiseNotSupported("This stream does not support seek operations.");
}
std::int64_t NetworkStream::get_Position() {
    ferrox::corlib::RaiseNotSupported("This stream does not support seek operations.");
}
void NetworkStream::set_Position(std::int64_t) {
    ferrox::corlib::RaiseNotSupported("This stream does not support seek operations.");
}
std::int64_t NetworkStream::Seek(std::int64_t, IO::SeekOrigin) {
    ferrox::corlib::RaiseNotSupported("This stream does not support seek operations.");
}
void NetworkStream::SetLength(std::int64_t) {
    ferrox::corlib::RaiseNotSupported("This stream does not support seek operations.");
}

// Works on the span directly instead of going through Socket::Receive, so errors, including an
// expired receive timeout, surface as IOException and the socket's connected flag is not touched.
// A result of 0 marks the end of the stream.
std::int32_t NetworkStream::ReadSpan(std::span<std::uint8_t> out) {
    CheckOpen("System.Net.Sockets.NetworkStream");
    Socket::DescriptorUse use(*m_Socket);
    const int fd = use.Fd();
    for (;;) {
        ssize_t n = ::recv(fd, out.data(), out.size(), 0);
        if (n >= 0)
            return static_cast<std::int32_t>(n);
        if (errno != EINTR)
            ferrox::Throw<IO::IOException>(std::string("Unable to read data from the transport "
                                                       "connection: ") +
                                           std::strerror(errno));
    }
}

// Returns only when the whole span has been handed to the kernel, continuing after partial sends
// as Socket::Send does.
void NetworkStream::WriteSpan(std::span<const std::uint8_t> data) {
    CheckOpen("System.Net.Sockets.NetworkStream");
    Socket::DescriptorUse use(*m_Socket);
    const int fd = use.Fd();
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ferrox::Throw<IO::IOException>(std::string("Unable to write data to the transport "
                                                       "connection: ") +
                                           std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

void NetworkStream::CloseCore() {
    // A stream that does not own its socket leaves it open for the caller. The null test covers a
    // stream made with the default constructor.
    if (m_OwnsSocket && m_Socket)
        m_Socket->Close();
}

// --- registration ----------------------------------------------------------------------------

FERROX_DESCRIBE(SocketException) {
    // The field list is the macro that also declares the fields in the header, so a field added
    // there is recorded here too.
    FERROX_SOCKETEXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_ErrorCode);
}
FERROX_DESCRIBE(SocketAsyncResult) {
    FERROX_SOCKETASYNCRESULT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_AsyncState);
    FERROX_METHOD(builder, get_IsCompleted);
}
FERROX_DESCRIBE(Socket) {
    // Connect, Send and Receive are overloaded, so the casts pick the one form to expose; the
    // shorter overloads are not described here.
    builder.Def<static_cast<void (Socket::*)(Ref<IPEndPoint>)>(&Socket::Connect)>("Connect");
    builder
        .Def<static_cast<std::int32_t (Socket::*)(Bytes, std::int32_t, std::int32_t, SocketFlags)>(
            &Socket::Send)>("Send");
    builder
        .Def<static_cast<std::int32_t (Socket::*)(Bytes, std::int32_t, std::int32_t, SocketFlags)>(
            &Socket::Receive)>("Receive");
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, get_Connected);
    FERROX_METHOD(builder, EndConnect);
    FERROX_METHOD(builder, EndReceive);
}
FERROX_DESCRIBE(NetworkStream) {
    FERROX_NETWORKSTREAM_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace System::Net::Sockets

namespace System::Net {

// Registers the address and name lookup classes along with the socket types. NetworkStream names
// this function as a friend.
void RegisterNetClasses(ferrox::Image& image) {
    using namespace Sockets;
    ferrox::RegisterEnum<AddressFamily>(image, "System.Net.Sockets");
    ferrox::RegisterEnum<SocketType>(image, "System.Net.Sockets");
    ferrox::RegisterEnum<ProtocolType>(image, "System.Net.Sockets");
    ferrox::RegisterEnum<SocketShutdown>(image, "System.Net.Sockets");
    ferrox::RegisterEnum<SocketFlags>(image, "System.Net.Sockets");
    ferrox::RegisterClass<IPAddress>(image, "System.Net");
    ferrox::RegisterClass<IPEndPoint>(image, "System.Net");
    ferrox::RegisterClass<IPHostEntry>(image, "System.Net");
    ferrox::RegisterClass<Dns>(image, "System.Net");
    ferrox::RegisterClass<SocketException>(image, "System.Net.Sockets");
    ferrox::RegisterClass<SocketAsyncResult>(image, "System.Net.Sockets");
    ferrox::RegisterClass<Socket>(image, "System.Net.Sockets");
    ferrox::RegisterClass<NetworkStream>(image, "System.Net.Sockets");
}

} // namespace System::Net
