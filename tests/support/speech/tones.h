// Speech for tests: every word of tones.json is one tone, followed by a pause. The fake service
// and the stand-in both hear the words back, so audio that is lost or doubled changes the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio_vault/pcm.h"

namespace mirel {

// The words of `text`, separated by blanks, as mono samples from -1 to 1; 300 ms for each word.
// Throws for a word that has no tone.
std::vector<float> spoken_samples(std::string_view text, std::uint32_t sample_rate);
// The same as 16-bit PCM.
std::string spoken_pcm(std::string_view text, std::uint32_t sample_rate = kSampleRateHz);

// Hears words in a stream of 16 kHz PCM, each 140 ms into its tone.
class Ear {
 public:
  // The words that `pcm` completes.
  std::vector<std::string> hear(std::string_view pcm);

 private:
  std::string rest_;
  std::size_t word_ = 0;
  int frames_of_word_ = 0;
};

}  // namespace mirel
