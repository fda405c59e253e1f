/*
 * Computes the sounds as 16-bit PCM instead of loading them. A builder hands render_wav a function
 * that gives one sample per frame, and render_wav writes it to every channel behind a WAV header.
 * The public functions return views of strings that are built once and stay valid.
 */
#include "dictation/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/audio_vault/wav_format.h"

namespace mirel {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kAttackSeconds = 0.005f;
constexpr float kLowNoteHz = 587.33f;
constexpr float kHighNoteHz = 880;

// `next_sample` is asked for each frame in turn, and gives a value between -1 and 1.
std::string render_wav(WavFormat format, int frames, auto next_sample) {
  // The header states the data size up front: the 263 ms sound has 12,624 frames, and with 2
  // channels of 2 bytes that makes 50,496 bytes.
  std::string wav = wav_header(format, frames * format.channels * kBytesPerSample);
  for (int frame = 0; frame < frames; ++frame) {
    // Clamped before scaling, as a larger value would not fit the 16 bits.
    const auto sample =
        static_cast<std::int16_t>(std::clamp(next_sample(frame), -1.f, 1.f) * 32767);
    for (int channel = 0; channel < format.channels; ++channel) {
      // WAV samples are stored low byte first.
      wav += {static_cast<char>(sample & 0xFF), static_cast<char>(sample >> 8)};
    }
  }
  return wav;
}

// A soft mallet stroke, `seconds` after it was struck.
float stroke(float pitch_hz, float seconds) {
  // The second note is asked for from the first frame on, and is silent until its 0.07 seconds
  // have passed.
  if (seconds < 0) return 0;
  // The short linear rise keeps the note from starting with a click.
  const float envelope = std::min(seconds / kAttackSeconds, 1.f) * std::exp(-24 * seconds);
  return std::sin(kTau * pitch_hz * seconds) * envelope * 0.11f;
}

std::string build_two_notes(float first_hz, float second_hz, int milliseconds) {
  constexpr WavFormat kFormat{.channels = 2, .sample_rate = 48'000};
  constexpr float kFadeOutFrames = 960;
  const int frames = milliseconds * kFormat.sample_rate / 1000;
  return render_wav(kFormat, frames, [&](int frame) {
    const float seconds = static_cast<float>(frame) / kFormat.sample_rate;
    // A float divisor keeps the fraction. The last 960 frames, 20 ms, fade evenly towards silence.
    const float fade_out = std::min((frames - frame) / kFadeOutFrames, 1.f);
    return (stroke(first_hz, seconds) + stroke(second_hz, seconds - 0.07f)) * fade_out;
  });
}

std::string build_cancel_chime() {
  constexpr WavFormat kFormat{.sample_rate = 44'100};
  constexpr int kFrames = 2646;
  float phase = 0;
  return render_wav(kFormat, kFrames, [&](int frame) {
    const float progress = static_cast<float>(frame) / kFrames;
    // The pitch sinks from 330 to 240 Hz, so the phase is summed step by step; this relies on
    // render_wav asking for frames in order.
    phase += kTau * (330 - 90 * progress) / kFormat.sample_rate;
    const float attack = std::min(frame / (kAttackSeconds * kFormat.sample_rate), 1.f);
    return std::sin(phase) * attack * std::exp(-6 * progress) * 0.16f;
  });
}

}  // namespace

// Never freed: the system may still be playing one from memory while the program exits.

std::string_view start_sound() {
  static const auto* const wav = new std::string(build_two_notes(kLowNoteHz, kHighNoteHz, 197));
  return *wav;
}

std::string_view stop_sound() {
  static const auto* const wav = new std::string(build_two_notes(kHighNoteHz, kLowNoteHz, 263));
  return *wav;
}

std::string_view cancel_chime() {
  static const auto* const wav = new std::string(build_cancel_chime());
  return *wav;
}

}  // namespace mirel
