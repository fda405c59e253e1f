/*
 * Builds the prompt and the JSON request that ask a model for English terms, and turns the
 * response body back into a list of strings. The prompt text becomes a JSON string in the request,
 * next to a fixed configuration that asks for a JSON object with a "terms" array. Reading goes the
 * other way in two layers: the response is parsed as JSON to reach the model's text, and that text
 * is then parsed as JSON of its own.
 */
#include "core/hydrogen_vocab/hydrogen_messages.h"

#include <fmt/format.h>

#include "core/base/records.h"
#include "core/base/text.h"

namespace mirel {
namespace {

// A fmt format string: the first {} takes the saved vocabulary and the second the transcripts, in
// that order. Braces that should reach the model must be doubled, as in the JSON example of rule
// 5.
constexpr char kPromptFormat[] =
    R"prompt(You maintain a speech-recognition custom vocabulary for a bilingual Bengali+English dictation tool.

Already saved custom vocabulary (DO NOT repeat or return any of these, case-insensitive):
{}

Recent voice transcripts:
{}

Task:
Identify ONLY genuine English words, software/tech terms, or brand names that were spoken in English but transcribed in Bengali script (e.g. "ভিজ্যুয়াল স্টুডিও" -> "Visual Studio", "নোটিফিকেশন" -> "notification", "লেআউট" -> "layout", "হটকি" -> "hotkey", "রাইট শিফট" -> "Right Shift").
Rules:
1. Return their standard proper English spelling (ASCII/Latin characters only).
2. NEVER include native Bengali words.
3. NEVER include anything already present in the saved vocabulary above.
4. Keep multi-word brand/tool names intact (e.g. "Microsoft Teams", "Adobe Premiere Pro").
5. Return JSON matching {{"terms": ["..."]}}. If none are found, return {{"terms": []}}.)prompt";

// Holds the model to answering with a `TermsEnvelope`.
constexpr std::string_view kGenerationConfig =
    R"({"responseMimeType":"application/json","responseSchema":{)"
    R"("properties":{"terms":{"items":{"type":"STRING"},"type":"ARRAY"}},)"
    R"("required":["terms"],"type":"OBJECT"},"thinkingConfig":{"thinkingLevel":"LOW"}})";

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";

struct TermsEnvelope {
  std::vector<std::string> terms;
};

constexpr auto json_form(Of<TermsEnvelope>) {
  return record("TermsEnvelope", defaulted("terms", &TermsEnvelope::terms));
}

// Blanks at the ends are dropped, but line breaks within a transcript stay, so a bullet can run
// over several lines.
std::vector<std::string> format_term_bullets(const std::vector<std::string>& texts) {
  std::vector<std::string> bullets;
  for (const std::string& text : texts) bullets.push_back(fmt::format("- {}", trim(text)));
  return bullets;
}

// Looks at the first candidate only. A missing member, a value of the wrong kind and an empty
// candidate list all give nullopt, which the caller reports as one protocol failure.
std::optional<JsonValue> parts_of_first_candidate(JsonValue response) {
  const auto candidates = response.find("candidates");
  if (!candidates || candidates->kind() != JsonKind::Array) return std::nullopt;
  const auto list = candidates->children();
  const auto parts = list.empty() ? std::nullopt : list.front().find_path({"content", "parts"});
  return parts && parts->kind() == JsonKind::Array ? parts : std::nullopt;
}

std::string text_without_thoughts(JsonValue parts) {
  std::string text;
  for (const JsonValue part : parts.children()) {
    // The comparison is with an optional, so a part whose "thought" is absent or not a boolean is
    // kept; only an explicit true drops it.
    if (part.find("thought").and_then(&JsonValue::boolean) == true) continue;
    text += part.find("text").and_then(&JsonValue::string).value_or("");
  }
  return text;
}

// Even when asked for plain JSON, a model may dress it as a block of code.
std::string_view without_fences(std::string_view text) {
  // Trimming comes first because the fence tests look at the very ends of the text. The longer
  // opening fence is stripped before the plain one, which is also its beginning; the other way
  // round, the word "json" would be left in front of the object. The last trim removes the line
  // breaks that stood between the fences and the JSON.
  text = trim(text);
  while (text.starts_with(kJsonFence)) text.remove_prefix(kJsonFence.size());
  while (text.starts_with(kFence)) text.remove_prefix(kFence.size());
  while (text.ends_with(kFence)) text.remove_suffix(kFence.size());
  return trim(text);
}

}  // namespace

std::string build_hydrogen_prompt(const std::vector<std::string>& vocabulary,
                                  const std::vector<std::string>& transcripts) {
  const std::string known =
      vocabulary.empty() ? "None" : fmt::format("{}", fmt::join(vocabulary, ", "));
  return fmt::format(kPromptFormat, known, fmt::join(format_term_bullets(transcripts), "\n"));
}

// to_json supplies the quotes and escapes of the prompt, so its placeholder stands without quotes.
// The configuration is passed as an argument, not as part of the format, which is why its own
// braces are not doubled.
std::string build_hydrogen_request(std::string_view prompt) {
  return fmt::format(
      R"({{"contents":[{{"parts":[{{"text":{}}}],"role":"user"}}],"generationConfig":{}}})",
      to_json(prompt), kGenerationConfig);
}

CoreResult<std::vector<std::string>> parse_hydrogen_terms(std::string_view body) {
  const auto response = JsonDocument::parse(body);
  if (!response) return core_failure(CoreError::Json, response.error());
  const auto parts = parts_of_first_candidate(response->root());
  if (!parts) {
    return core_failure(CoreError::Protocol,
                        "Missing candidates[0].content.parts in Hydrogen response");
  }
  const std::string text = text_without_thoughts(*parts);
  // A model that wrote nothing but thoughts or blanks has suggested no terms. That is an empty
  // list, not a failure, and it must be caught here because blank text would not parse as JSON.
  if (is_blank(text)) return {};
  auto envelope = from_json<TermsEnvelope>(without_fences(text));
  if (!envelope) return core_failure(CoreError::Json, envelope.error());
  return std::move(envelope->terms);
}

}  // namespace mirel
