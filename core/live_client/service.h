// Where the speech service is, which models it is asked for, and what it takes to reach it.
#pragma once

#include <string>
#include <string_view>

namespace mirel {

class KeyStore;
class Network;
class Runtime;

inline constexpr std::string_view kServiceHost = "generativelanguage.googleapis.com";
inline constexpr std::string_view kLiveModel = "gemini-transcribe-live-1";
inline constexpr std::string_view kHydrogenModel = "gemini-4-hydrogen";

// Operations take this by reference: it, and all it refers to, must outlive them.
struct SpeechService {
  Runtime& runtime;
  Network& network;
  KeyStore& keys;
  std::string host;  // name[:port]
};

// These addresses hold the key, so they must never be stored, shown or logged.
std::string live_socket_url(std::string_view host, std::string_view key);
std::string key_probe_url(std::string_view host, std::string_view key);
std::string hydrogen_generate_url(std::string_view host, std::string_view key);

}  // namespace mirel
