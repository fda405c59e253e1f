// The sounds that tell the user, who is looking elsewhere, what a key has done. Each is a WAV file
// made on first use, from any thread, and kept for the life of the program.
#pragma once

#include <string_view>

namespace mirel {

std::string_view start_sound();   // two notes, rising
std::string_view stop_sound();    // two notes, falling
std::string_view cancel_chime();  // one short sinking note

}  // namespace mirel
