#include "platform/windows/services.h"
#include "platform/windows/win32.h"

#include <mmsystem.h>

namespace mirel {
namespace {

class SystemSoundPlayer final : public SoundPlayer {
 public:
  // A sound that is still playing as the process ends is cut off in any case, and the player's own
  // threads, ended with it in the middle of their work, could crash the process on the way out.
  // Stopping it first waits for them.
  ~SystemSoundPlayer() override { PlaySoundW(nullptr, nullptr, 0); }

  void play(std::string_view wav) override {
    PlaySoundW(reinterpret_cast<const wchar_t*>(wav.data()), nullptr,
               SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
  }
};

}  // namespace

std::unique_ptr<SoundPlayer> make_sound_player() { return std::make_unique<SystemSoundPlayer>(); }

}  // namespace mirel
