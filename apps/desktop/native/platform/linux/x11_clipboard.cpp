#include <algorithm>
#include <array>
#include <mutex>

#include "core/base/text.h"
#include "platform/linux/services.h"
#include "platform/linux/x11_clipboard_owner.h"
#include "platform/linux/x11_clipboard_reader.h"

namespace mirel {
namespace {

// The best first.
constexpr std::array kTextTargets{"UTF8_STRING", "text/plain;charset=utf-8", "STRING",
                                  "text/plain"};
constexpr auto kLosslessImageTarget = "image/png";

std::string to_latin1(std::string_view text) {
  std::string latin1;
  while (!text.empty()) {
    const char32_t character = take_character(text);
    latin1 += character <= 0xFF ? static_cast<char>(character) : '?';
  }
  return latin1;
}

ClipboardOwner::Offer text_offer(std::string_view text) {
  const auto utf8 = std::make_shared<const std::string>(text);
  ClipboardOwner::Offer offer;
  for (const char* target : kTextTargets) offer[target] = {target, utf8};
  offer["TEXT"] = offer["UTF8_STRING"];
  offer["STRING"].bytes = std::make_shared<const std::string>(to_latin1(text));
  return offer;
}

class X11Clipboard final : public Clipboard {
 public:
  X11Clipboard(XConnection for_owning, XConnection for_reading)
      : reader_(std::move(for_reading)), owner_(std::move(for_owning)) {}

  Result<std::string> read_text() override {
    const std::lock_guard lock(reader_mutex_);
    const auto targets = reader_.targets();
    const auto best = std::ranges::find_first_of(kTextTargets, targets);
    if (best == kTextTargets.end()) return failure("the clipboard holds no text");
    const auto content = reader_.read(*best);
    if (!content) return std::unexpected(content.error());
    return property_text(*content);
  }

  Result<ClipboardImage> read_image() override {
    const std::lock_guard lock(reader_mutex_);
    const auto targets = reader_.targets();
    auto best = std::ranges::find(targets, kLosslessImageTarget);
    if (best == targets.end()) {
      best = std::ranges::find_if(targets, [](auto& name) { return name.starts_with("image/"); });
    }
    if (best == targets.end()) return failure("the clipboard holds no picture");
    auto content = reader_.read(*best);
    if (!content) return std::unexpected(content.error());
    return ClipboardImage{.format = *best, .bytes = std::move(content->bytes)};
  }

  Result<> write_text(std::string_view text) override { return write(text_offer(text)); }

  Result<> write_image(const ClipboardImage& image) override {
    const auto bytes = std::make_shared<const std::string>(image.bytes);
    return write({{image.format, {image.format, bytes}}});
  }

  std::uint32_t sequence_number() override {
    const std::lock_guard lock(reader_mutex_);
    return reader_.changes();
  }

 private:
  Result<> write(const ClipboardOwner::Offer& offer) {
    if (!owner_.own(offer)) return failure("another program took the clipboard");
    return {};
  }

  std::mutex reader_mutex_;
  ClipboardReader reader_;
  ClipboardOwner owner_;
};

}  // namespace

Result<std::unique_ptr<Clipboard>> open_x11_clipboard() {
  auto for_reading = XConnection::open();
  if (!for_reading) return std::unexpected(for_reading.error());
  return open_with_connection<X11Clipboard>(std::move(*for_reading));
}

}  // namespace mirel
