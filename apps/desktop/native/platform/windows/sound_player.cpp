#include "platform/windows/services.h"
#include "platform/windows/win32.h"

#include <mmsystem.h>

namespace mirel {
namespace {

class SystemSoundPlayer final : public SoundPlayer {
 public:
  void play(std::string_view wav) override {
    PlaySoundW(reinterpret_cast<const wchar_t*>(wav.data()), nullptr,
               SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
  }
};

}  // namespace

std::unique_ptr<SoundPlayer> make_sound_player() { return std::make_unique<SystemSoundPlayer>(); }

}  // namespace mirel
