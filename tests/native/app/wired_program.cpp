/*
 * Runs the complete App against fakes and talks to it as the studio page would, in JSON messages
 * through the web view. send() numbers each command, and read_messages() sorts what comes back
 * into answers_, keyed by that number, and events_, kept in order of arrival. The waiting methods
 * move the manual clock until the wanted answer or status shows up. launch() or launch_with() has
 * to come first, since the other methods need the app and its studio window.
 */
#include "tests/native/app/wired_program.h"

#include "app/app.h"

namespace mirel {
namespace {

// The index of a name is the handler number that launch() registers for it, and read_messages()
// turns that number back into the name.
constexpr std::string_view kEventNames[]{"hud-state",    "audio-levels",  "config-updated",
                                         "keys-updated", "vault-updated", "hydrogen-updated"};
// A twentieth of a second of samples, matching the 50ms that speak() lets pass after each block.
constexpr std::size_t kBlockSamples = kSampleRateHz / 20;

}  // namespace

WiredProgram::WiredProgram()
    : editor(foreground.open(
          {.title = "Notes", .exe_name = "notes.exe", .window_icon = plain_icon()})) {}

WiredProgram::~WiredProgram() = default;

void WiredProgram::launch(bool autostart) {
  // The shell has to exist before the App that is given it. The members are destroyed in reverse
  // order, so the App goes first.
  shell_ = Shell::create(build_app_context({}).value(), window_system).value();
  app_ = std::make_unique<App>(runtime, network, "service.test", desktop, *shell_,
                               load_stored_state(data.path(), runtime.utc_now()).value());
  app_->setup_app(autostart);
  for (std::size_t i = 0; i < std::size(kEventNames); ++i) {
    call("plugin:event|listen",
         {{"event", fmt::format("mirel://{}", kEventNames[i])}, {"handler", i}});
  }
}

void WiredProgram::launch_with(const Json& settings) {
  // Written before launch(), which reads the stored state from the data folder.
  data.write("config.json", settings.dump());
  launch();
  call("set_api_key", {{"slot", 1}, {"key", kApiKey}});
  forget_events();
}

int WiredProgram::send(std::string_view command, const Json& arguments) {
  const Json message{
      {"document", "test"}, {"id", ++last_id_}, {"command", command}, {"args", arguments}};
  studio().web_view().send_from_page(message.dump());
  return last_id_;
}

Json WiredProgram::answer_to(int id) {
  runtime.advance_until([&] {
    read_messages();
    return answers_.contains(id);
  });
  // If time ran out without an answer, at() throws here and ends the test.
  return answers_.at(id);
}

Json WiredProgram::call(std::string_view command, const Json& arguments) {
  const Json answer = answer_to(send(command, arguments));
  EXPECT_TRUE(answer.contains("value")) << command << ": " << answer;
  return answer.value("value", Json());
}

std::string WiredProgram::error_of(std::string_view command, const Json& arguments) {
  const Json answer = answer_to(send(command, arguments));
  EXPECT_TRUE(answer.contains("error")) << command << ": " << answer;
  return answer.value("error", "");
}

void WiredProgram::read_messages() {
  for (const std::string& text : studio().web_view().take_messages()) {
    // Checked on answers and events alike: the API key must never reach the page.
    EXPECT_THAT(text, Not(testing::HasSubstr(kApiKey)));
    const Json message = Json::parse(text);
    if (message.contains("callbacks")) {
      events_.emplace_back(kEventNames[message["callbacks"][0].get<int>()], message["payload"]);
    } else {
      // emplace() refuses an id that is already there, so a second answer to one command fails the
      // test.
      EXPECT_TRUE(answers_.emplace(message["id"], message).second) << "answered twice: " << text;
    }
  }
}

std::vector<Json> WiredProgram::events(std::string_view name) {
  read_messages();
  std::vector<Json> payloads;
  for (const auto& [event, payload] : events_) {
    if (event == name) payloads.push_back(payload);
  }
  return payloads;
}

std::vector<std::string> WiredProgram::event_trail() {
  read_messages();
  std::vector<std::string> trail;
  for (const auto& [event, payload] : events_) {
    // A "hud-state" event stands in the trail as its status, any other event as its own name.
    const std::string step = event == "hud-state" ? payload["status"] : Json(event);
    // Repeats in a row count once: recording, audio-levels, recording, processing gives recording,
    // processing.
    if (step != "audio-levels" && (trail.empty() || trail.back() != step)) trail.push_back(step);
  }
  return trail;
}

void WiredProgram::forget_events() {
  read_messages();
  events_.clear();
}

std::size_t WiredProgram::recording_count() {
  return std::ranges::distance(fs::directory_iterator(data / "vault/recordings"));
}

void WiredProgram::press(KeyToken key) {
  keyboard.press(key);
  runtime.settle();
}

void WiredProgram::release(KeyToken key) {
  keyboard.release(key);
  runtime.settle();
}

void WiredProgram::tap_hands_free() {
  // Right Ctrl goes down first because Right Alt alone is what dictate() holds for push-to-talk.
  press(kRightCtrl);
  press(kRightAlt);
  release(kRightAlt);
  release(kRightCtrl);
}

void WiredProgram::speak(std::string_view words) {
  const auto samples = spoken_samples(words, kSampleRateHz);
  // Feeds blocks of at most 50 ms and lets 50 ms pass after each, even a shorter last one: 120 ms
  // of speech goes in as 50, 50 and 20 and takes 150 ms.
  for (std::span rest(samples); !rest.empty();) {
    const auto block = rest.first(std::min(rest.size(), kBlockSamples));
    microphone.feed(std::as_bytes(block));
    runtime.advance(50ms);
    rest = rest.subspan(block.size());
  }
}

void WiredProgram::dictate(std::string_view words) {
  press(kRightAlt);
  speak(words);
  release(kRightAlt);
  // The release has already settled, so this waits through "processing" for whichever status
  // follows, success or failure.
  EXPECT_TRUE(runtime.advance_until([&] { return hud()["status"] != "processing"; }));
}

void WiredProgram::await_status(std::string_view status) {
  EXPECT_TRUE(runtime.advance_until([&] { return hud()["status"] == status; })) << hud();
}

bool WiredProgram::poll_until(const std::function<bool()>& done) {
  return eventually([&] {
    runtime.poll();
    return done();
  });
}

}  // namespace mirel
