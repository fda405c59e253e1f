// What every implementation of `Network` must do, shown over real TLS.
#include <gmock/gmock.h>

#include "core/live_client/client_messages.h"
#include "core/live_client/key_test.h"
#include "core/net/http.h"
#include "core/net/socket_stream.h"
#include "tests/support/stand_in/stand_in_rig.h"

namespace mirel {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr auto kAmple = 1min;
// The addresses are built from the host and the key, so an error text that quotes one would reveal
// both.
const auto kNamesNoAddress = AllOf(Not(HasSubstr("secret")), Not(HasSubstr("localhost")));

struct Client {
  Client(StandInRig& owner, const std::string& host)
      : rig(owner), socket(rig.runtime, *rig.transport, live_socket_url(host, test_key(1))) {}
  explicit Client(StandInRig& owner) : Client(owner, owner.service.host) {}

  SocketResult<> open() { return rig.wait_for(socket.opened(kAmple)); }
  SocketResult<> send(std::string text) {
    return rig.wait_for(socket.send(std::move(text), kAmple));
  }

  // The service's confirmation.
  SocketEvent set_up() {
    // value() throws on an error, so a failed step ends the test right there.
    open().value();
    send(frame_text(build_setup({}))).value();
    return receive().value();
  }

  SocketResult<SocketEvent> receive() {
    // Starts as a success without an event. An error or an event ends the wait, an empty poll
    // continues it, and **next then unwraps the result and the optional.
    SocketResult<std::optional<SocketEvent>> next;
    rig.wait_until([&] { return !(next = socket.poll()) || next->has_value(); });
    if (!next) return std::unexpected(next.error());
    return **next;
  }

  // Declared before the socket, whose construction reads it.
  StandInRig& rig;
  SocketStream socket;
};

Result<HttpResponse> probe(StandInRig& rig, const std::string& host, Duration timeout = kAmple) {
  const HttpRequest request{key_probe_url(host, test_key(1))};
  return rig.wait_for(fetch(rig.runtime, *rig.transport, request, timeout));
}

TEST(WebSocket, CarriesTextAndBinaryMessages) {
  StandInRig rig(R"({"sockets":[{},{"binary":true}]})");
  for (const auto kind : {SocketEvent::Text, SocketEvent::Binary}) {
    // The client is a temporary that goes at the end of this statement, so the second round opens
    // a new connection and meets the second entry of the plan, the binary one.
    const SocketEvent message = Client(rig).set_up();
    EXPECT_EQ(message.kind, kind);
    EXPECT_EQ(message.data, R"({"setupComplete":{}})");
  }
  const auto seen = rig.received().sockets.at(0);
  EXPECT_EQ(seen.key, test_key(1));
  EXPECT_EQ(seen.server_name, "localhost");
}

TEST(WebSocket, DeliversWhatWasWrittenAndSaysGoodbyeWhenDropped) {
  constexpr std::size_t kAudioBytes = 1 << 20;
  // Code 1006 stands for a connection that ended without a close frame; it is reported locally and
  // is not sent by a peer.
  constexpr std::uint32_t kClosedWithoutFrame = 1006;
  StandInRig rig;
  {
    Client client(rig);
    client.set_up();
    // The client is dropped right after the send reports success, so what was accepted must still
    // be delivered before the goodbye.
    EXPECT_TRUE(client.send(frame_text(build_audio_input(std::string(kAudioBytes, '\0')))));
  }
  rig.wait_until([&] { return rig.received().sockets.at(0).close_code.has_value(); });
  const auto seen = rig.received().sockets.at(0);
  EXPECT_EQ(seen.audio_bytes, kAudioBytes);
  EXPECT_NE(seen.close_code, kClosedWithoutFrame);
}

TEST(WebSocket, ARefusedHandshakeNamesItsStatus) {
  StandInRig rig(R"({"sockets":[{"refuse":403},{"refuse":429}]})");
  for (const char* status : {"403", "429"}) {
    const auto opened = Client(rig).open();
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.error().description, AllOf(HasSubstr(status), kNamesNoAddress));
  }
}

TEST(WebSocket, TellsAnOrderlyCloseFromAFailure) {
  for (const auto& [fault, kind] : {std::pair{"close", SocketFault::Closed},
                                    {"drop", SocketFault::Failed},
                                    {"oversized", SocketFault::Failed}}) {
    SCOPED_TRACE(fault);
    StandInRig rig(fmt::format(R"({{"sockets":[{{"fault":"{}","afterWords":1}}]}})", fault));
    Client client(rig);
    client.set_up();
    // The peer may end the connection during this send, so the outcome is left to receive().
    client.send(frame_text(build_audio_input(spoken_pcm("hello"))));
    auto next = client.receive();
    // The word may or may not come back before the fault; if it does, the error has to follow it.
    if (next && next->data.contains("hello")) next = client.receive();
    ASSERT_FALSE(next.has_value());
    EXPECT_EQ(next.error().kind, kind);
    // A broken connection must not read as a fault of the key.
    EXPECT_EQ(classify_error_text(next.error().description), KeyFailureKind::Transient);
  }
}

TEST(WebSocket, ASendToAStalledPeerCanBeGivenUp) {
  StandInRig rig(R"({"sockets":[{"fault":"stall"}]})");
  Client client(rig);
  client.set_up();
  const std::string frame(4 << 20, ' ');
  SocketResult<> sent;
  // Buffers on the way can take the first frames, so the same 4 MiB frame is sent until one send
  // fails; 50 rounds, or 200 MiB, is the limit.
  for (int i = 0; sent && i < 50; ++i) sent = rig.wait_for(client.socket.send(frame, 200ms));
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().kind, SocketFault::TimedOut);
}

TEST(Network, RefusesACertificateThatIsUntrustedOrForAnotherHost) {
  StandInRig rig;
  for (const std::string& host : {rig.untrusted_host(), rig.misnamed_host()}) {
    const auto opened = Client(rig, host).open();
    const auto response = probe(rig, host);
    ASSERT_FALSE(opened || response);
    for (const std::string& description : {opened.error().description, response.error()}) {
      EXPECT_THAT(description, AllOf(HasSubstr("certificate"), kNamesNoAddress));
    }
  }
  // The connection has to fail during the TLS handshake, before a request that holds the key goes
  // out.
  EXPECT_THAT(rig.received().sockets, IsEmpty());
  EXPECT_THAT(rig.received().requests, IsEmpty());
}

TEST(Network, ReportsAHostThatIsNotListening) {
  StandInRig rig;
  const auto opened = Client(rig, "localhost:1").open();
  const auto response = probe(rig, "localhost:1");
  ASSERT_FALSE(opened || response);
  EXPECT_EQ(opened.error().kind, SocketFault::Failed);
  EXPECT_THAT(opened.error().description + response.error(), kNamesNoAddress);
}

TEST(Network, WorkCanBeDroppedAtAnyStage) {
  StandInRig rig;
  // Raising the limit from 0 to 11 ms lets the exchange be abandoned at different points, and the
  // client goes without its opening being awaited. The rig must still work afterwards.
  for (auto delay = 0ms; delay < 12ms; ++delay) {
    const Client client(rig);
    probe(rig, rig.service.host, delay);
  }
  EXPECT_EQ(Client(rig).set_up().kind, SocketEvent::Text);
}

TEST(Http, PostsJsonAndReadsAnyStatus) {
  StandInRig rig(R"({"requests":[{"status":429,"body":"বলি"}]})");
  const HttpRequest request{hydrogen_generate_url(rig.service.host, test_key(1)), R"(["আমি"])"};
  const auto response = rig.wait_for(fetch(rig.runtime, *rig.transport, request, kAmple)).value();
  // An HTTP error status still counts as a response; judging it is left to the caller.
  EXPECT_EQ(response.status, 429);
  EXPECT_EQ(response.body, "বলি");

  const auto seen = rig.received().requests.at(0);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.key, test_key(1));
  EXPECT_EQ(seen.content_type, "application/json");
  EXPECT_EQ(seen.body, request.json_body);
}

TEST(Http, ReadsALargeBodyButNotAnOversizedOne) {
  // Entries are used in order: 300,000 bytes must come through whole, one byte over the limit must
  // fail.
  StandInRig rig(fmt::format(R"({{"requests":[{{"bodyBytes":300000}},{{"bodyBytes":{}}}]}})",
                             kLargestMessageBytes + 1));
  EXPECT_EQ(probe(rig, rig.service.host).value().body.size(), 300'000);
  EXPECT_FALSE(probe(rig, rig.service.host).has_value());
}

TEST(Http, KnowsTheStatusBeforeTheBodyHasCome) {
  StandInRig rig(R"({"requests":[{"status":429,"stall":true}]})");
  // The body is held back, so the callback must not run. status() is 0 until the status is known,
  // which is what the wait below relies on.
  const auto exchange = rig.transport->request({key_probe_url(rig.service.host, test_key(1))},
                                               [](auto) { ADD_FAILURE() << "It has ended"; });
  rig.wait_until([&] { return exchange->status() != 0; });
  EXPECT_EQ(exchange->status(), 429);
}

TEST(Http, GivesUpOnAMuteServer) {
  StandInRig rig(R"({"requests":[{"mute":true}]})");
  // Started without waiting, because the clock has to be moved once the request has arrived. The
  // timeout then comes without ten real seconds passing.
  const auto result = rig.runtime.start(test_api_key(rig.service, 1, test_key(1)));
  rig.wait_until([&] { return !rig.received().requests.empty(); });
  rig.runtime.advance(10s);
  EXPECT_EQ(result->value().message, "Network error reaching Gemini API: The request timed out");
}

TEST(KeyTest, VerifiesAKeyOverBothProtocols) {
  StandInRig rig;
  const KeyTestResult result = rig.wait_for(test_api_key(rig.service, 1, test_key(1)));
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace mirel
