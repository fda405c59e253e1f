#include "core/base/json_document.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kJsonWhiteSpace = " \t\n\r";

// The parser does not tell its listener where it is, so it reads through this.
struct TrackingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  std::uint32_t* bytes_read;

  reference operator*() const { return *at; }
  TrackingIterator& operator++() {
    ++at;
    ++*bytes_read;
    return *this;
  }
  bool operator==(const TrackingIterator&) const = default;
};

}  // namespace

class JsonDocument::Builder {
 public:
  Builder(std::string_view text, JsonDocument& document) : text_(text), document_(document) {}

  Result<> build() {
    const TrackingIterator begin{text_.data(), &bytes_read_};
    const TrackingIterator end{text_.data() + text_.size(), &bytes_read_};
    if (nlohmann::json::sax_parse(begin, end, this) && !text_.contains('\0')) return {};
    return std::unexpected(with_position(describe_fault(), text_, bytes_read_));
  }

  // The parser's listener.
  bool null() { return add(JsonKind::Null); }
  bool boolean(bool value) { return add(JsonKind::Boolean, value); }
  bool number_unsigned(std::uint64_t value) { return add_number(JsonKind::Unsigned, value); }
  bool number_integer(std::int64_t value) {
    return add_real(JsonKind::OtherInteger, static_cast<double>(value));
  }
  bool number_float(double value, const std::string& written) {
    const bool is_integer = written.find_first_not_of("-0123456789") == written.npos;
    return add_real(is_integer ? JsonKind::OtherInteger : JsonKind::Float, value);
  }
  bool string(const std::string& text) {
    auto& strings = document_.strings_;
    add(JsonKind::String, strings.size());
    document_.tokens_.back().length = static_cast<std::uint32_t>(text.size());
    strings.insert(strings.end(), text.begin(), text.end());
    return true;
  }
  bool key(const std::string& text) { return string(text); }
  bool binary(const nlohmann::json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(JsonKind::Object); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(JsonKind::Array); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) {
    ran_out_ = position > text_.size();
    return false;
  }

 private:
  bool add(JsonKind kind, std::uint64_t whole = 0) {
    document_.tokens_.push_back({kind, bytes_read_, 1, 0, {whole}});
    return true;
  }

  // The parser finds the end of a number by reading past it, possibly onto the next line.
  bool add_number(JsonKind kind, std::uint64_t whole = 0) {
    add(kind, whole);
    if (!is_ascii_digit(text_[bytes_read_ - 1])) --document_.tokens_.back().offset;
    return true;
  }

  bool add_real(JsonKind kind, double real) {
    add_number(kind);
    document_.tokens_.back().real = real;
    return true;
  }

  bool open(JsonKind kind) {
    open_.push_back(document_.tokens_.size());
    return add(kind);
  }

  bool close() {
    auto& tokens = document_.tokens_;
    tokens[open_.back()].extent = static_cast<std::uint32_t>(tokens.size() - open_.back());
    open_.pop_back();
    return true;
  }

  std::string_view describe_fault() const {
    if (open_.empty() && !document_.tokens_.empty()) return "trailing characters";
    if (ran_out_) return "EOF while parsing a value";
    const std::string_view read = text_.substr(0, bytes_read_);
    if (read.size() > 1 && (read.ends_with(']') || read.ends_with('}'))) {
      const std::size_t before = read.find_last_not_of(kJsonWhiteSpace, read.size() - 2);
      if (before != read.npos && read[before] == ',') return "trailing comma";
    }
    return "malformed JSON";
  }

  std::string_view text_;
  JsonDocument& document_;
  std::vector<std::size_t> open_;
  std::uint32_t bytes_read_ = 0;
  bool ran_out_ = false;
};

Result<JsonDocument> JsonDocument::parse(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) return failure("text too long");
  if (text.starts_with(kByteOrderMark)) {
    return std::unexpected(with_position("expected value", text, 1));
  }
  JsonDocument document;
  if (auto built = Builder(text, document).build(); !built) return std::unexpected(built.error());
  return document;
}

JsonValue JsonDocument::root() const { return {tokens_.data(), strings_.data()}; }

std::optional<bool> JsonValue::boolean() const {
  if (kind() != JsonKind::Boolean) return std::nullopt;
  return token_->whole != 0;
}

std::optional<std::uint64_t> JsonValue::unsigned_integer() const {
  if (kind() != JsonKind::Unsigned) return std::nullopt;
  return token_->whole;
}

std::optional<std::int64_t> JsonValue::signed_integer() const {
  if (kind() == JsonKind::Unsigned && std::in_range<std::int64_t>(token_->whole)) {
    return static_cast<std::int64_t>(token_->whole);
  }
  constexpr auto kLowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
  if (kind() == JsonKind::OtherInteger && token_->real <= 0 && token_->real >= kLowest) {
    return static_cast<std::int64_t>(token_->real);
  }
  return std::nullopt;
}

std::optional<double> JsonValue::number() const {
  if (kind() == JsonKind::Unsigned) return static_cast<double>(token_->whole);
  if (kind() == JsonKind::OtherInteger || kind() == JsonKind::Float) return token_->real;
  return std::nullopt;
}

std::optional<std::string_view> JsonValue::string() const {
  if (kind() != JsonKind::String) return std::nullopt;
  return std::string_view(strings_ + token_->whole, token_->length);
}

std::vector<JsonValue> JsonValue::children() const {
  const auto* const end = token_ + token_->extent;
  std::vector<JsonValue> children;
  children.reserve(std::min<std::size_t>(token_->extent - 1, 64));
  for (const auto* child = token_ + 1; child != end; child += child->extent) {
    children.push_back({child, strings_});
  }
  return children;
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
  if (kind() != JsonKind::Object) return std::nullopt;
  const auto members = children();
  for (std::size_t end = members.size(); end > 0; end -= 2) {
    if (members[end - 2].string() == key) return members[end - 1];
  }
  return std::nullopt;
}

std::optional<JsonValue> JsonValue::find_path(std::initializer_list<std::string_view> keys) const {
  std::optional<JsonValue> value = *this;
  for (const std::string_view key : keys) {
    if (value) value = value->find(key);
  }
  return value;
}

std::string with_position(std::string_view message, std::string_view text, std::size_t offset) {
  const std::string_view read = text.substr(0, offset);
  const std::size_t line_start = read.rfind('\n') + 1;
  return fmt::format("{} at line {} column {}", message, 1 + std::ranges::count(read, '\n'),
                     read.size() - line_start);
}

}  // namespace mirel
