/*
 * Checks address parsing, end points, host lookups and TCP sockets, with the connections kept on
 * the loopback interface. Tests that just need two connected sockets take them from Connect, which
 * listens on a port the system picks, connects to it and hands back both ends. Errors are observed
 * as the class name of the raised exception, through RaisedClass, or by a catch where the error
 * code matters too. The asynchronous tests pair each Begin call with an End call, which yields the
 * result or raises the error.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/Net/IPAddress.h"
#include "ferrox/corlib/System/Net/Sockets/Socket.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace System::Net;
using namespace System::Net::Sockets;
using ferrox::NewString;

ferrox::Ref<Socket> NewTcp() {
    return ferrox::New<Socket>(AddressFamily::InterNetwork, SocketType::Stream, ProtocolType::Tcp);
}

// A connected pair of TCP sockets on 127.0.0.1.
struct SocketPair {
    ferrox::Ref<Socket> client;
    ferrox::Ref<Socket> server;
};

// Runs on one thread: the system completes the handshake for a listening socket and queues the
// connection, so Connect can return before Accept is called. Closing the listener at the end
// leaves the accepted socket open, as that one has a descriptor of its own.
SocketPair Connect() {
    auto listener = NewTcp();
    listener->Bind(ferrox::New<IPEndPoint>(IPAddress::get_Loopback(), 0));
    listener->Listen(1);
    // Bind was given port 0, which asks the system for a free port, so the real number has to be
    // read back after Bind.
    std::int32_t port = listener->get_LocalEndPoint()->get_Port();
    auto client = NewTcp();
    client->Connect(IPAddress::get_Loopback(), port);
    auto server = listener->Accept();
    listener->Close();
    return {client, server};
}

// For a rejected text, normal and family are not compared.
struct AddressCase {
    const char* text;
    bool valid;
    const char* normal;
    AddressFamily family;
};

class AddressTest : public ServicesTest, public ::testing::WithParamInterface<AddressCase> {};

INSTANTIATE_TEST_SUITE_P(
    Table, AddressTest,
    ::testing::Values(AddressCase{"127.0.0.1", true, "127.0.0.1", AddressFamily::InterNetwork},
                      AddressCase{"10.1.2.255", true, "10.1.2.255", AddressFamily::InterNetwork},
                      AddressCase{"::1", true, "::1", AddressFamily::InterNetworkV6},
                      AddressCase{"[fe80::1]", true, "fe80::1", AddressFamily::InterNetworkV6},
                      AddressCase{"256.1.1.1", false, "", AddressFamily::Unspecified},
                      AddressCase{"edge.example.com", false, "", AddressFamily::Unspecified},
                      AddressCase{"", false, "", AddressFamily::Unspecified}));

// 256 does not fit in a byte and a host name is no address, so both are refused. Brackets around
// an IPv6 address are accepted and dropped: [fe80::1] comes back as fe80::1.
TEST_P(AddressTest, ParsesLiteralAddressesOnly) {
    ferrox::Ref<IPAddress> address;
    EXPECT_EQ(IPAddress::TryParse(NewString(GetParam().text), &address), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(address->ToString()->ToUtf8(), GetParam().normal);
        EXPECT_EQ(address->get_AddressFamily(), GetParam().family);
        EXPECT_TRUE(IPAddress::Parse(NewString(GetParam().text))->Equals(address.Get()));
    } else {
        EXPECT_EQ(address, nullptr);
        // GetParam is static, so the lambda reaches the current row without a capture.
        EXPECT_EQ(RaisedClass([] { IPAddress::Parse(NewString(GetParam().text)); }),
                  "System.FormatException");
    }
}

TEST_F(ServicesTest, EndPointsAndLiteralHostEntries) {
    auto endPoint = ferrox::New<IPEndPoint>(IPAddress::Parse(NewString("1.2.3.4")), 80);
    EXPECT_EQ(endPoint->ToString()->ToUtf8(), "1.2.3.4:80");
    // The brackets keep the colon before the port apart from the colons of the IPv6 address.
    EXPECT_EQ(ferrox::New<IPEndPoint>(IPAddress::get_IPv6Loopback(), 5)->ToString()->ToUtf8(),
              "[::1]:5");
    // Ports are 16 bits wide, so 65535 is the largest and 65536 the first one refused.
    EXPECT_EQ(RaisedClass([] { ferrox::New<IPEndPoint>(IPAddress::get_Loopback(), 65536); }),
              "System.ArgumentOutOfRangeException");
    auto entry = Dns::GetHostEntry(NewString("127.0.0.1"));
    ASSERT_EQ(entry->get_AddressList().Length(), 1);
    EXPECT_EQ(entry->get_AddressList()[0]->ToString()->ToUtf8(), "127.0.0.1");
    auto local = Dns::GetHostEntry(NewString("localhost"));
    ASSERT_GE(local->get_AddressList().Length(), 1);
    // A system may know localhost under both families; the IPv4 address has to come first in the
    // list.
    EXPECT_EQ(local->get_AddressList()[0]->get_AddressFamily(), AddressFamily::InterNetwork);
    // The top-level name "invalid" is reserved so that it does not resolve, which makes this
    // lookup fail on any properly set up network.
    EXPECT_EQ(RaisedClass([] { Dns::GetHostEntry(NewString("no-such-host.invalid")); }),
              "System.Net.Sockets.SocketException");
}

TEST_F(ServicesTest, SocketPairExchangesBytesBothWays) {
    SocketPair pair = Connect();
    EXPECT_TRUE(pair.client->get_Connected());
    pair.client->set_NoDelay(true);
    EXPECT_TRUE(pair.client->get_NoDelay());
    EXPECT_EQ(pair.client->Send(BytesOfText("ping")), 4);
    auto buffer = ByteArray::New(16);
    std::int32_t got = 0;
    // TCP carries a stream of bytes without message borders, so one Receive may return fewer than
    // the 4 bytes sent. The loop appends at offset got until all are there.
    while (got < 4)
        got += pair.server->Receive(buffer, got, 16 - got, SocketFlags::None);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "ping");
    EXPECT_EQ(pair.server->get_RemoteEndPoint()->get_Port(),
              pair.client->get_LocalEndPoint()->get_Port());

    // The second argument makes the stream own the socket. The client's stream below is made
    // without it, so the client socket is closed by hand at the end.
    auto serverStream = ferrox::New<NetworkStream>(pair.server, true);
    serverStream->Write(BytesOfText("pong!"), 0, 5);
    auto clientStream = ferrox::New<NetworkStream>(pair.client);
    got = 0;
    while (got < 5)
        got += clientStream->Read(buffer, got, 5 - got);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), "pong!");
    EXPECT_EQ(RaisedClass([&] { clientStream->get_Length(); }), "System.NotSupportedException");

    // Closing the owning stream closes the server socket: the client reads the end.
    serverStream->Close();
    EXPECT_EQ(pair.client->Receive(buffer), 0);
    pair.client->Close();
    EXPECT_FALSE(pair.client->get_Connected());
    EXPECT_EQ(RaisedClass([&] { pair.client->Send(BytesOfText("x")); }),
              "System.ObjectDisposedException");
}

// The probe binds a free port and gives it back, so the number is a real one on which nothing
// listens, and the loopback interface refuses the connection.
TEST_F(ServicesTest, ConnectingToAClosedPortRaisesSocketException) {
    auto probe = NewTcp();
    probe->Bind(ferrox::New<IPEndPoint>(IPAddress::get_Loopback(), 0));
    std::int32_t port = probe->get_LocalEndPoint()->get_Port();
    probe->Close();
    auto client = NewTcp();
    try {
        client->Connect(IPAddress::get_Loopback(), port);
        FAIL() << "connected to a closed port";
    } catch (const ferrox::ScriptException& e) {
        // This has to be an ASSERT: the static_cast below is unchecked, so the test must stop here
        // if the object is of another class.
        ASSERT_EQ(e.Get()->GetClass()->FullName(), "System.Net.Sockets.SocketException");
        EXPECT_EQ(static_cast<SocketException*>(e.Get())->get_ErrorCode(), ECONNREFUSED);
    }
}

std::atomic<int> g_callbacks{0};

// The operation has to be marked completed before its callback runs, so that a callback may call
// the matching End method without waiting.
void OnReceived(System::Object* result) {
    EXPECT_TRUE(static_cast<SocketAsyncResult*>(result)->get_IsCompleted());
    g_callbacks.fetch_add(1);
}

TEST_F(ServicesTest, AsynchronousConnectAndReceive) {
    auto listener = NewTcp();
    listener->Bind(ferrox::New<IPEndPoint>(IPAddress::get_Loopback(), 0));
    listener->Listen(1);
    auto target = ferrox::New<IPEndPoint>(IPAddress::get_Loopback(),
                                          listener->get_LocalEndPoint()->get_Port());
    auto client = NewTcp();
    auto connecting = client->BeginConnect(target, {}, nullptr, nullptr);
    // Accept takes the connection that BeginConnect started; EndConnect then waits for the
    // client's side to finish.
    auto server = listener->Accept();
    client->EndConnect(connecting);
    EXPECT_TRUE(client->get_Connected());

    g_callbacks = 0;
    auto buffer = ByteArray::New(8);
    // The buffer doubles as the state object, which lets the test compare by identity what
    // get_AsyncState gives back.
    auto state = ferrox::Ref<System::Object>(buffer.Get());
    auto receiving = client->BeginReceive(buffer, 0, 8, SocketFlags::None, {&OnReceived, nullptr},
                                          nullptr, state);
    EXPECT_EQ(receiving->get_AsyncState().Get(), buffer.Get());
    server->Send(BytesOfText("abc"));
    // A receive ends with what has come, not when the buffer is full: 8 bytes were asked for and 3
    // are returned.
    EXPECT_EQ(client->EndReceive(receiving), 3);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "abc");
    receiving->get_AsyncWaitHandle()->WaitOne(-1);
    // A result can be ended once; the second EndReceive on it raises.
    EXPECT_EQ(RaisedClass([&] { client->EndReceive(receiving); }),
              "System.InvalidOperationException");

    // A receive pending when the socket is closed ends with 0 bytes or an error, never hangs.
    auto pending = client->BeginReceive(buffer, 0, 8, SocketFlags::None, {}, nullptr, nullptr);
    // Gives the receive a chance to start blocking, but does not guarantee it, which is why
    // several outcomes are accepted below.
    std::this_thread::yield();
    client->Close();
    std::string raised = RaisedClass([&] { EXPECT_EQ(client->EndReceive(pending), 0); });
    EXPECT_TRUE(raised.empty() || raised == "System.Net.Sockets.SocketException" ||
                raised == "System.ObjectDisposedException")
        << raised;
    server->Close();
    listener->Close();
}

bool DescriptorIsOpen(int fd) {
    // F_GETFD changes nothing on the descriptor and fails when the number is not open.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST_F(ServicesTest, CloseKeepsTheDescriptorTakenUntilTheOperationsOnItEnd) {
    SocketPair pair = Connect();
    // Saved before Close, since Descriptor gives -1 from then on.
    const int fd = pair.client->Descriptor();
    ASSERT_GE(fd, 0);
    {
        // An operation in progress on another thread holds the descriptor this way.
        Socket::DescriptorUse use(*pair.client);
        pair.client->Close();
        EXPECT_EQ(pair.client->Descriptor(), -1);
        EXPECT_EQ(RaisedClass([&] { pair.client->Receive(ByteArray::New(1)); }),
                  "System.ObjectDisposedException");
        // Shut down, not closed: a new file cannot get the number while the use lasts.
        EXPECT_TRUE(DescriptorIsOpen(fd));
        // dup returns the lowest free number. Had Close released fd, this call could have been
        // given it.
        const int other = ::dup(STDERR_FILENO);
        EXPECT_NE(other, fd);
        ::close(other);
        auto buffer = ByteArray::New(4);
        // Calls recv directly, because the Socket's own Receive already raises at this point,
        // while the use still gives the real number.
        EXPECT_EQ(::recv(use.Fd(), buffer.begin(), 4, 0), 0); // the shutdown ended the read
    }
    // The end of the block destroyed the last use, and that is what really closed the descriptor.
    EXPECT_FALSE(DescriptorIsOpen(fd));
    pair.client->Close(); // a second close does nothing
}

TEST_F(ServicesTest, CloseWakesAReceiveBlockedOnAnotherThread) {
    SocketPair pair = Connect();
    // Starts at -2, a value Receive does not return here, so a result of 0 can be told from a
    // receive that raised.
    std::atomic<int> got{-2};
    std::string raised;
    std::thread reader(
        [&] { raised = RaisedClass([&] { got = pair.client->Receive(ByteArray::New(8)); }); });
    pair.client->Close();
    // The join must come before the checks: the reader writes raised without a lock.
    reader.join();
    // Depending on whether the receive began before the close: the end (0) or disposed.
    EXPECT_TRUE((raised.empty() && got == 0) || raised == "System.ObjectDisposedException")
        << raised << " " << got;
}

TEST_F(ServicesTest, AsynchronousLookupGivesTheEntry) {
    auto lookup = Dns::BeginGetHostEntry(NewString("127.0.0.1"), {}, nullptr, nullptr);
    auto entry = Dns::EndGetHostEntry(lookup);
    EXPECT_EQ(entry->get_AddressList()[0]->ToString()->ToUtf8(), "127.0.0.1");
    // Begin does not raise for the unknown name; the failure is kept in the result until
    // EndGetHostEntry raises it.
    auto failing = Dns::BeginGetHostEntry(NewString("no-such-host.invalid"), {}, nullptr, nullptr);
    EXPECT_EQ(RaisedClass([&] { Dns::EndGetHostEntry(failing); }),
              "System.Net.Sockets.SocketException");
}

} // namespace
