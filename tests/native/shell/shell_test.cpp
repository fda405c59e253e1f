/*
 * Runs a real Shell on a fake window system and plays the pages' side by hand. A Page sends JSON
 * messages; the shell deals with plugin commands itself and hands others to the handler that
 * ShellTest installs, which stores them so a test can reply when it likes. Answers and events come
 * back through the same fake web view, marked with the token of the document they are meant for.
 * Tests drain them with received() before they make a call whose single answer they want.
 */
#include "shell/shell.h"

#include <gmock/gmock.h>

#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "shell/arguments.h"
#include "tests/support/desktop/fake_window_system.h"

namespace mirel {
namespace {

using namespace std::string_view_literals;
using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

// The text "<p>hi".
constexpr auto kCompressed = "\x78\x9c\xb3\x29\xb0\xcb\xc8\x04\x00\x04\xe4\x01\xbc"sv;
// The 5 is the length of the text once decompressed. kCompressed has to stay a string_view
// literal, as a plain C string would end at the zero byte inside it.
constexpr Asset kAssets[] = {
    {"/index.html", kCompressed, 5},
    {"/assets/main.js", kCompressed, 5},
};

// Plays the bridge script of one window.
struct Page {
  FakeWebView& view;
  // A copy, so a test can change the address a message claims to come from without touching the
  // view.
  std::string url = view.setup.url;
  std::string token = "first";
  int last_id = 0;

  void call(std::string_view command, json arguments = json::object()) {
    const json message{
        {"document", token}, {"id", ++last_id}, {"command", command}, {"args", arguments}};
    view.setup.on_message(url, message.dump());
  }

  // Without the token, which it checks.
  std::vector<json> received() {
    std::vector<json> messages;
    for (const std::string& text : view.take_messages()) {
      json& message = messages.emplace_back(json::parse(text));
      EXPECT_EQ(message["document"], token);
      message.erase("document");
    }
    return messages;
  }

  json answer_to(std::string_view command, json arguments = json::object()) {
    call(command, std::move(arguments));
    const auto messages = received();
    // An event still waiting in the view would count as a second message and fail this.
    EXPECT_EQ(messages.size(), 1u) << command;
    EXPECT_EQ(messages.at(0).at("id"), last_id);
    return messages.at(0);
  }

  json error_of(std::string_view command, json arguments = json::object()) {
    return answer_to(command, std::move(arguments))["error"];
  }

  // Returns the id under which the shell knows the listener, which unlisten takes as eventId; the
  // callback number is the page's own.
  int listen(std::string_view event, int callback, bool held_while_hidden = false) {
    json arguments{{"event", event}, {"handler", callback}};
    if (held_while_hidden) arguments["heldWhileHidden"] = true;
    return answer_to("plugin:event|listen", std::move(arguments)).at("value");
  }

  void set_hidden(bool hidden) {
    view.setup.on_message(url, json{{"document", token}, {"hidden", hidden}}.dump());
  }

  // Ids start again from 1 in the new document, so the token is what tells a late answer to the
  // old one apart.
  void reload() {
    view.setup.on_new_document();
    token = "second";
    last_id = 0;
  }
};

json event_for(std::vector<int> callbacks, json payload) {
  return {{"callbacks", callbacks}, {"payload", payload}};
}

// The members depend on their order: the shell refers to the window system and the pages refer to
// its views, so window_system comes first and is destroyed last.
struct ShellTest : testing::Test {
  ShellTest() {
    shell->set_invoke_handler([this](Request request) {
      if (request.command() == "unknown") return false;
      // A "dropped" request is destroyed on return without a reply, which the shell has to turn
      // into an error for the page.
      if (request.command() != "dropped") requests.push_back(std::move(request));
      return true;
    });
  }

  FakeWindowSystem window_system;
  std::unique_ptr<Shell> shell =
      Shell::create(build_context_on_thread(kAssets).value(), window_system).value();
  Page studio{window_system.window("studio").web_view()};
  Page overlay{window_system.window("overlay").web_view()};
  std::vector<Request> requests;
};

TEST_F(ShellTest, OpensEachPageInItsWindowAndReportsWhichShouldClose) {
  EXPECT_EQ(studio.url, "mirel://localhost/index.html");
  EXPECT_EQ(overlay.url, "mirel://localhost/overlay.html");
  EXPECT_TRUE(shell->window("studio")->is_visible());
  EXPECT_FALSE(shell->window("overlay")->is_visible());
  EXPECT_EQ(shell->window("other"), nullptr);

  std::string closing;
  shell->set_close_request_handler([&](std::string_view label) { closing = label; });
  window_system.window("overlay").request_close();
  EXPECT_EQ(closing, "overlay");
}

TEST(Shell, CreatesNoFurtherWindowAfterOneFails) {
  FakeWindowSystem window_system;
  window_system.creating_window.fail_with("no web view");
  EXPECT_EQ(Shell::create(build_app_context({}).value(), window_system).error(),
            "Failed to setup app: no web view");
  EXPECT_EQ(window_system.creating_window.count(), 1);
}

TEST_F(ShellTest, ServesFilesDecompressedAndByExactPath) {
  const auto& serve = studio.view.setup.serve;
  EXPECT_EQ(serve("/index.html").value().bytes, "<p>hi");
  EXPECT_EQ(serve("/index.html").value().mime_type, "text/html");
  EXPECT_EQ(serve("/assets/main.js").value().mime_type, "text/javascript");
  // Paths are not tidied up before the lookup: no index page for "/", no added slash, no change of
  // case and no resolving of "..".
  for (const char* path : {"/", "index.html", "/Index.html", "/assets/../index.html"}) {
    EXPECT_FALSE(serve(path)) << path;
  }
}

TEST_F(ShellTest, AnswersComeFromAnyThreadInAnyOrderAndOnlyOnce) {
  studio.call("first", {{"text", "বাংলা"}});
  studio.call("second");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(studio.received(), IsEmpty());

  // The join makes the replies complete before they are read. The second request is answered first
  // and so arrives first; the extra reply "2" and the destruction of answered requests must send
  // nothing more.
  std::thread([this] {
    requests[1].reply(failure("\"); alert(1); //\n"));
    requests[0].reply(to_json(read_argument<std::string>(requests[0], "text").value()));
    requests[0].reply("2");
    requests.clear();
  }).join();

  EXPECT_THAT(studio.received(), ElementsAre(json{{"id", 2}, {"error", "\"); alert(1); //\n"}},
                                             json{{"id", 1}, {"value", "বাংলা"}}));
  EXPECT_THAT(overlay.received(), IsEmpty());
}

TEST_F(ShellTest, RejectsWhatItCannotRun) {
  const struct {
    std::string_view command;
    json arguments;
    std::string_view error;
  } cases[] = {
      {"unknown", json::object(), "Command unknown not found"},
      {"dropped", json::object(), "Command dropped ended without an answer"},
      {"plugin:window|title", json::object(), "Command plugin:window|title not found"},
      {"plugin:window|set_title", json::object(),
       "Command plugin:window|set_title not allowed by ACL"},
      {"plugin:event|listen",
       {{"event", "tick"}},
       "invalid args `handler` for command `plugin:event|listen`: "
       "command plugin:event|listen missing required key handler"},
      {"any", json::array(), "A call needs a command name and an argument object"},
  };
  for (const auto& [command, arguments, error] : cases) {
    EXPECT_EQ(studio.error_of(command, arguments), error);
  }
  EXPECT_THAT(requests, IsEmpty());
}

TEST_F(ShellTest, IgnoresMessagesThatNameNoCaller) {
  // Without a document and a usable id there is nobody to answer, so the shell stays silent. The
  // long run of brackets tries deep nesting.
  for (const std::string& message :
       {std::string(), std::string("null"), std::string("{\"id\":"), std::string("\xFF"),
        std::string(100'000, '['), std::string(R"({"id":1,"command":"any","args":{}})"),
        std::string(R"({"document":"first","id":-1,"command":"any","args":{}})")}) {
    studio.view.send_from_page(message);
  }
  EXPECT_THAT(studio.received(), IsEmpty());
  EXPECT_THAT(requests, IsEmpty());
}

TEST_F(ShellTest, RefusesEveryCommandOfAPageThatOnlyLooksLocal) {
  // The local address appears here inside a path, as the start of a longer host, as the user part
  // before an @, with a port and inside a blob address, so comparing prefixes would let some
  // through.
  for (const char* url :
       {"https://example.com/mirel://localhost/", "mirel://localhost.example.com/index.html",
        "mirel://localhost@example.com/", "mirel://localhost:81/", "blob:mirel://localhost/1",
        "about:blank", ""}) {
    studio.url = url;
    for (const char* command : {"save_config", "plugin:event|listen"}) {
      EXPECT_EQ(studio.error_of(command, {{"event", "tick"}, {"handler", 1}}),
                fmt::format("Command {} not allowed by ACL", command))
          << url;
    }
  }
  // Shows that the refused listen calls left no listener behind.
  shell->emit("tick", "1");
  EXPECT_THAT(studio.received(), IsEmpty());
  EXPECT_THAT(requests, IsEmpty());
}

TEST_F(ShellTest, EventsReachOnlyThoseWhoListenAtTheTime) {
  shell->emit("tick", "0");
  const int first = studio.listen("tick", 10);
  studio.listen("tick", 11);
  overlay.listen("tock", 10);
  shell->emit("tick", R"({"n":1})");
  shell->emit("tock", "2");
  // One message carries both callbacks of a page. The overlay's callback 10 is separate from the
  // studio's, since the numbers belong to a page.
  EXPECT_THAT(studio.received(), ElementsAre(event_for({10, 11}, {{"n", 1}})));
  EXPECT_THAT(overlay.received(), ElementsAre(event_for({10}, 2)));

  studio.answer_to("plugin:event|unlisten", {{"event", "tick"}, {"eventId", first}});
  shell->emit("tick", "3");
  EXPECT_THAT(studio.received(), ElementsAre(event_for({11}, 3)));
}

TEST_F(ShellTest, EventsFromSeveralThreadsKeepTheOrderOfEach) {
  constexpr int kEach = 500;
  studio.listen("tick", 1);
  const auto count_up = [this](int thread) {
    for (int n = 0; n < kEach; ++n) shell->emit("tick", json{thread, n}.dump());
  };
  {
    // Both threads are joined at the end of this block, before the messages are read. Until then
    // the listen calls change the listeners while events go out.
    const std::jthread first(count_up, 0), second(count_up, 1);
    for (int n = 0; n < kEach; ++n) overlay.listen("tock", n);
  }
  std::vector<int> next{0, 0};
  for (const json& event : studio.received()) {
    // next holds the number due from each thread: after [1,0] the next from thread 1 must be
    // [1,1], so a lost, repeated or swapped event fails.
    ASSERT_EQ(event["payload"][1], next[event["payload"][0]]++);
  }
  EXPECT_THAT(next, ElementsAre(kEach, kEach));
}

TEST_F(ShellTest, AHiddenPageGetsOnlyTheNewestOfWhatIsHeldForItOnceShown) {
  const int held = studio.listen("list", 1, true);
  studio.listen("list", 2, true);
  studio.listen("tick", 3);
  studio.set_hidden(true);
  shell->emit("list", "[1]");
  shell->emit("tick", "1");
  shell->emit("list", "[1,2]");
  EXPECT_THAT(studio.received(), ElementsAre(event_for({3}, 1)));

  studio.set_hidden(false);
  // Held payloads go out listener by listener, hence two messages where an event sent live needs
  // one. [1] is gone because [1,2] replaced it.
  EXPECT_THAT(studio.received(), ElementsAre(event_for({1}, {1, 2}), event_for({2}, {1, 2})));
  shell->emit("list", "[3]");
  EXPECT_THAT(studio.received(), ElementsAre(event_for({1, 2}, {3})));

  // Nothing held is sent to a listener that has gone, or to a later document.
  studio.set_hidden(true);
  shell->emit("list", "[4]");
  // Answers are not held back from a hidden page. answer_to expects one message, so this also
  // shows that "[4]" is still waiting.
  studio.answer_to("plugin:event|unlisten", {{"event", "list"}, {"eventId", held}});
  studio.set_hidden(false);
  EXPECT_THAT(studio.received(), ElementsAre(event_for({2}, {4})));
  studio.set_hidden(true);
  shell->emit("list", "[5]");
  studio.reload();
  studio.listen("list", 2, true);
  studio.set_hidden(false);
  EXPECT_THAT(studio.received(), IsEmpty());
}

TEST_F(ShellTest, NoHeldPayloadOvertakesANewerOneWhileThePageIsHiddenAndShown) {
  constexpr int kLists = 2000;
  studio.listen("list", 1, true);
  {
    const std::jthread emitting([this] {
      for (int n = 0; n < kLists; ++n) shell->emit("list", json{n}.dump());
    });
    for (int n = 0; n < kLists; ++n) studio.set_hidden(n % 2 == 0);
  }
  studio.set_hidden(false);
  int last = -1;
  for (const json& event : studio.received()) {
    // Greater, not next in line, because a payload replaced while the page was hidden is skipped;
    // the last one, 1999, must still arrive.
    ASSERT_GT(event["payload"][0], last);
    last = event["payload"][0];
  }
  EXPECT_EQ(last, kLists - 1);
}

TEST_F(ShellTest, ALaterDocumentGetsNothingThatWasMeantForAnEarlierOne) {
  studio.listen("tick", 1);
  studio.call("slow");
  studio.reload();
  // Callback 1 is in use again, so an event for the old document's tick listener would run the
  // wrong callback if it were still delivered.
  studio.listen("tock", 1);

  requests.at(0).reply("\"secret\"");
  shell->emit("tick", "1");
  shell->emit("tock", "2");
  EXPECT_THAT(studio.received(), ElementsAre(event_for({1}, 2)));
}

TEST_F(ShellTest, ARequestMayOutliveTheShell) {
  studio.call("slow", {{"slot", 3}});
  shell.reset();
  EXPECT_EQ(read_argument<std::uint64_t>(requests.at(0), "slot"), 3u);
  requests.at(0).reply("null");
}

}  // namespace
}  // namespace mirel
