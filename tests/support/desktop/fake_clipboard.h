/*
 * Keeps one piece of content in memory, either text or an image, with a number that rises at each
 * change. The program's reads and writes pass through a `FakeCall` that can fail or hold them,
 * while the test's own access goes straight to the state.
 */
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/base/guarded.h"
#include "platform/clipboard.h"
#include "tests/support/desktop/fake_call.h"

namespace mirel {

class FakeClipboard final : public Clipboard {
 public:
  using Content = std::variant<std::monostate, std::string, ClipboardImage>;

  // As the user would; these three pass by `reading` and `writing`.
  void copy(Content content);
  std::optional<std::string> text() { return held<std::string>(); }
  std::optional<ClipboardImage> image() { return held<ClipboardImage>(); }

  FakeCall reading;
  FakeCall writing;

  Result<std::string> read_text() override { return read<std::string>(); }
  Result<> write_text(std::string_view text) override { return write(std::string(text)); }
  Result<ClipboardImage> read_image() override { return read<ClipboardImage>(); }
  Result<> write_image(const ClipboardImage& image) override { return write(image); }
  std::uint32_t sequence_number() override { return state_.lock()->sequence_number; }

 private:
  struct State {
    Content content;
    std::uint32_t sequence_number;
  };

  template <class T>
  std::optional<T> held() {
    const auto state = state_.lock();
    const T* content = std::get_if<T>(&state->content);
    return content ? std::optional(*content) : std::nullopt;
  }

  template <class T>
  Result<T> read() {
    // The content is looked up only after the call is let through, so a held read returns what was
    // copied in the meantime.
    if (const auto entered = reading.enter(); !entered) return std::unexpected(entered.error());
    if (auto content = held<T>()) return *content;
    return failure("the clipboard holds nothing of that kind");
  }

  Result<> write(Content content);

  Guarded<State> state_;
};

}  // namespace mirel
