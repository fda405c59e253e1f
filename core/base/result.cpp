/*
 * Turns a `CoreError` into the text for the user by putting a fixed lead-in for its kind before
 * the detail.
 */
#include "core/base/result.h"

namespace mirel {
namespace {

// Most lead-ins are open-ended and need a detail. Those for `NoApiKeys` and `Cancelled` are
// complete, so their detail should stay empty.
const char* lead_in(CoreError::Kind kind) {
  using enum CoreError::Kind;
  switch (kind) {
    case NoApiKeys:
      return "No Gemini API keys are configured. Add at least one Google AI Studio API key in "
             "Settings.";
    case AllKeysUnavailable:
      return "All configured API keys are currently unavailable or in cooldown: ";
    case InvalidApiKey: return "Invalid API key: ";
    case RateLimited: return "Rate limit exceeded (HTTP/WS 429): ";
    case WebSocket: return "WebSocket connection error: ";
    case Http: return "HTTP request error: ";
    case Protocol: return "Protocol error: ";
    case AudioVault: return "Audio vault error: ";
    case Config: return "Configuration error: ";
    case Timeout: return "Session timed out waiting for ";
    case Cancelled: return "Session cancelled by user";
    case Io: return "I/O error: ";
    case Json: return "JSON error: ";
  }
  std::unreachable();
}

}  // namespace

// `Timeout` with the detail "setup" gives "Session timed out waiting for setup".
std::string core_error_text(const CoreError& error) { return lead_in(error.kind) + error.detail; }

}  // namespace mirel
