// Finishing a dictation of a given number of seconds, and the memory that it took to get there. The
// session's clock is moved on with the audio, so an hour passes in seconds.

#include <benchmark/benchmark.h>

#include <fstream>
#include <thread>

#include "tests/support/speech/session_rig.h"

namespace mirel {
namespace {

constexpr auto kChunkDuration = 100ms;

// Answers at once and keeps nothing, so that all the memory is the session's own.
class ForgetfulService final : public Network {
  struct Socket final : WebSocket {
    void send(std::string text) override {
      on_event({SocketEvent::Sent});
      if (text.starts_with(R"({"setup")")) on_event({SocketEvent::Text, R"({"setupComplete":{}})"});
      if (!text.contains(R"("activityEnd")")) return;
      on_event({SocketEvent::Text,
                R"({"serverContent":{"inputTranscription":{"text":"done"},"turnComplete":true}})"});
    }

    std::function<void(SocketEvent)> on_event;
  };

  std::unique_ptr<WebSocket> open_socket(const std::string&,
                                         std::function<void(SocketEvent)> on_event) override {
    auto socket = std::make_unique<Socket>();
    socket->on_event = std::move(on_event);
    socket->on_event({SocketEvent::Opened});
    return socket;
  }

  std::unique_ptr<HttpExchange> request(HttpRequest,
                                        std::function<void(Result<HttpResponse>)>) override {
    return nullptr;
  }
};

double peak_memory_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word && word != "VmHWM:";) continue;
  double kibibytes = 0;
  status >> kibibytes;
  return kibibytes * 1024;
}

Task<std::chrono::duration<double>> time_to_finish(LiveSessionHandle handle) {
  const auto begin = std::chrono::steady_clock::now();
  const auto result = co_await finish_live_session(std::move(handle), false);
  if (result.value().transcript != "done") throw std::runtime_error("the answer was lost");
  co_return std::chrono::steady_clock::now() - begin;
}

void finish_dictation(benchmark::State& state) {
  const std::chrono::seconds length(state.range());
  const std::string chunk(kChunkDuration / 1ms * kBytesPerMillisecond, '\x10');
  for (auto _ : state) {
    SessionRig rig(
        1, [](Runtime&) { return std::make_unique<ForgetfulService>(); }, "service");
    rig.start();
    for (auto chunks = length / kChunkDuration; chunks > 0; --chunks) {
      rig.feed(chunk);
      rig.runtime.advance(kChunkDuration);
    }
    // As in real use, the finish finds the processor at rest, not warm from the previous run.
    std::this_thread::sleep_for(kChunkDuration);
    state.SetIterationTime(rig.runtime.run(time_to_finish(*rig.handle)).count());
  }
  state.counters["audio_bytes"] = length / 1ms * kBytesPerMillisecond;
  state.counters["peak_bytes"] = peak_memory_bytes();
}
BENCHMARK(finish_dictation)->Arg(5)->Arg(3600)->Iterations(1)->Repetitions(7)->UseManualTime();

}  // namespace
}  // namespace mirel
