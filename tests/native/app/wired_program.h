// The whole program on a fake desktop and a fake network, with time in the test's hands. The test
// plays the user and the studio page.
#pragma once

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "tests/support/desktop/fake_desktop.h"
#include "tests/support/manual_runtime.h"
#include "tests/support/speech/fake_network.h"
#include "tests/support/temp_dir.h"

namespace mirel {

class App;
class Shell;

using Json = nlohmann::ordered_json;

inline constexpr KeyToken kRightAlt{KeyKind::RightAlt};
inline constexpr KeyToken kRightCtrl{KeyKind::RightCtrl};
inline constexpr KeyToken kEscape{KeyKind::Escape};
inline constexpr char kApiKey[] = "AIzaSyFirstKeyOfTheTests-0001";

class WiredProgram : public testing::Test, public FakeDesktop {
 protected:
  WiredProgram();
  ~WiredProgram() override;

  // Starts on whatever the data folder holds.
  void launch(bool autostart = false);
  // Starts with these settings and `kApiKey` in the first slot, and forgets the events so far.
  void launch_with(const Json& settings = Json::object());

  // Sends a command and returns its id, without letting the program run.
  int send(std::string_view command, const Json& arguments = Json::object());
  // {"value": …} or {"error": …}, once there is an answer; moves time on as that needs.
  Json answer_to(int id);
  // Each fails the test when the answer is of the other kind.
  Json call(std::string_view command, const Json& arguments = Json::object());
  std::string error_of(std::string_view command, const Json& arguments = Json::object());

  // The payloads of one event, named without "mirel://", oldest first.
  std::vector<Json> events(std::string_view name);
  // The names of all events but the audio levels, with the status for "hud-state".
  std::vector<std::string> event_trail();
  void forget_events();
  Json hud() { return events("hud-state").back(); }
  Json stored(std::string_view file) { return Json::parse(data.read(file)); }
  std::size_t recording_count();

  // Each lets the program do what it can without time passing.
  void press(KeyToken key);
  void release(KeyToken key);
  void tap_hands_free();
  // The words of tests/support/speech/tones.json, as fast as they would be spoken.
  void speak(std::string_view words);
  // Push-to-talk from the press to the outcome on the pill.
  void dictate(std::string_view words);
  void await_status(std::string_view status);
  // For when a blocking job is being held: runs the tasks, without waiting for that job.
  [[nodiscard]] bool poll_until(const std::function<bool()>& done);

  bool is_recording() { return microphone.recording_device().has_value(); }
  std::string editor_text() { return foreground.text_of(editor); }
  FakeWindow& studio() { return window_system.window("studio"); }
  FakeWindow& pill() { return window_system.window("overlay"); }
  FakeTrayIcon& tray() { return window_system.tray_icon(); }

  TempDir data;
  ManualRuntime runtime;
  FakeNetwork network;
  const WindowId editor;  // has the focus at first

 private:
  void read_messages();

  std::unique_ptr<Shell> shell_;
  std::unique_ptr<App> app_;
  int last_id_ = 0;
  std::map<int, Json> answers_;
  std::vector<std::pair<std::string_view, Json>> events_;
};

}  // namespace mirel
