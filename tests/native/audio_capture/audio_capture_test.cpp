/*
 * Checks the life of a capture, from choosing and opening a fake microphone to closing it,
 * including drivers that fail, hang or report errors midway. The fixture's start() passes the
 * shared fake and the callbacks to start_audio_capture(), and chunk_sizes records the bytes of
 * each chunk that comes out. Destroying the returned handle is what stops the capture. Tests about
 * timing hold one of the fake's gates, wait until a caller is stuck there, act, and then release
 * it.
 */
#include "audio_capture/audio_capture.h"

#include <thread>

#include <gmock/gmock.h>

#include "audio_capture/input_devices.h"
#include "core/base/records.h"
#include "tests/support/captured_log.h"
#include "tests/support/desktop/fake_audio_input.h"
#include "tests/support/desktop/fake_clock.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AudioCaptureTest : public testing::Test {
 protected:
  // The one-minute default keeps the timeout out of the way of tests that are not about it.
  Result<AudioCaptureHandle> start(std::optional<std::string> device = {},
                                   Duration timeout = 1min) {
    return start_audio_capture(microphone, clock, device, callbacks, timeout);
  }

  std::shared_ptr<FakeAudioInput> microphone = std::make_shared<FakeAudioInput>();
  FakeClock clock;
  // Sizes are in bytes: 100 ms at 16,000 samples a second and 2 bytes a sample make a full chunk
  // of 3200.
  std::vector<std::size_t> chunk_sizes;
  CaptureCallbacks callbacks{[this](std::string_view pcm) { chunk_sizes.push_back(pcm.size()); },
                             [](const AudioLevels&) {}};
};

TEST_F(AudioCaptureTest, StoppingClosesTheMicrophoneAndHandsOverTheLastAudio) {
  auto capture = start().value();
  // 130 ms make 4160 bytes: one full chunk goes out at once, and the other 960 wait for the stop.
  microphone->speak(130ms);
  EXPECT_THAT(chunk_sizes, ElementsAre(3200));
  capture.reset();
  EXPECT_THAT(chunk_sizes, ElementsAre(3200, 960));
  EXPECT_EQ(microphone->recording_device(), std::nullopt);
}

TEST_F(AudioCaptureTest, KeepsTheAudioThatArrivesWhileTheStreamCloses) {
  auto capture = start().value();
  microphone->closing.hold();
  // reset() blocks while closing is held, so it needs a thread of its own.
  std::thread stop([&] { capture.reset(); });
  // Without this wait the speech could arrive before the closing has begun, and the test would
  // prove nothing.
  EXPECT_TRUE(eventually([&] { return microphone->closing.has_waiting_caller(); }));
  microphone->speak(20ms);
  microphone->closing.release();
  stop.join();
  EXPECT_THAT(chunk_sizes, ElementsAre(640));
}

TEST_F(AudioCaptureTest, UsesTheNamedMicrophoneOrElseTheDefaultOne) {
  microphone->set_devices({"Built-in", "Headset", "Padded "});
  // Spaces around a wanted name are forgiven, yet a device whose own name ends in a space is still
  // found. Case counts, so "headset" falls back to the default, as do a blank name and none at
  // all.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {" Headset ", "Headset"}, {"Padded ", "Padded "},     {"headset", "Built-in"},
      {" ", "Built-in"},        {std::nullopt, "Built-in"},
  };
  for (const auto& [name, device] : cases) {
    // The handle lives for one round of the loop, so each capture is closed before the next one
    // starts.
    const auto capture = start(name);
    EXPECT_EQ(microphone->recording_device(), device);
  }
}

TEST_F(AudioCaptureTest, SaysWhichStepOfTheStartFailed) {
  // The failures are set from the last step of the start back to the first. Each new one strikes
  // before the steps that were made to fail earlier, so its message is the one that shows.
  microphone->starting.fail_with("busy");
  EXPECT_EQ(start().error(), "Unable to start microphone playback stream: busy");
  microphone->opening.fail_with("denied");
  EXPECT_EQ(start().error(), "Unable to open microphone input stream: denied");
  // A driver that throws is reported in the same words as one that returns an error.
  microphone->opening.throw_with("broken");
  EXPECT_EQ(start().error(), "Unable to open microphone input stream: broken");
  microphone->set_config({48'000, 2, SampleFormat::U8});
  EXPECT_EQ(start().error(), "Unsupported microphone sample format: u8");
  microphone->reading_config.fail_with("gone");
  EXPECT_EQ(start().error(), "Failed to read default microphone configuration: gone");
  microphone->set_devices({});
  EXPECT_EQ(start().error(), "No microphone input device found on this system.");
}

TEST_F(AudioCaptureTest, LeavesAHangingDriverBehindAndClosesItUnheardWhenItAnswers) {
  microphone->starting.hold();
  microphone->closing.hold();
  // With starting held, the 1 ms timeout runs out and the caller gets its error while the driver
  // call is still stuck.
  EXPECT_EQ(start({}, 1ms).error(), "Timed out waiting for microphone input stream to start.");

  microphone->starting.release();
  EXPECT_TRUE(eventually([&] { return microphone->closing.has_waiting_caller(); }));
  // More than a full chunk, so audio that was wrongly listened to would show up at once in
  // chunk_sizes.
  microphone->speak(150ms);
  microphone->closing.release();
  // A count of 1 leaves just the fixture's own pointer: the abandoned start has let go of the
  // microphone, and the results can be checked.
  EXPECT_TRUE(eventually([&] { return microphone.use_count() == 1; }));
  EXPECT_EQ(microphone->recording_device(), std::nullopt);
  EXPECT_THAT(chunk_sizes, IsEmpty());
}

TEST_F(AudioCaptureTest, GoesOnAfterAStreamError) {
  CapturedLog log;
  const auto capture = start();
  microphone->report_error("overrun");
  microphone->speak(100ms);
  EXPECT_THAT(log.messages(), ElementsAre("overrun"));
  EXPECT_THAT(chunk_sizes, ElementsAre(3200));
}

TEST_F(AudioCaptureTest, KeepsACallbacksExceptionFromTheSoundSystem) {
  // Replaced before start(), which passes the callbacks on.
  callbacks.on_chunk = [](std::string_view) { throw std::runtime_error("full"); };
  CapturedLog log;
  const auto capture = start();
  // 250 ms hold two full chunks, yet the failure is logged once.
  microphone->speak(250ms);
  EXPECT_THAT(log.messages(), ElementsAre("Audio processing failed: full"));
}

TEST_F(AudioCaptureTest, ListsTheMicrophonesForThePages) {
  microphone->set_devices({"A", "B"});
  EXPECT_EQ(to_json(list_input_devices(*microphone)),
            R"([{"id":"A","name":"A","isDefault":true},{"id":"B","name":"B","isDefault":false}])");
}

}  // namespace
}  // namespace mirel
