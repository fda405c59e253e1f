// The claim is a lock on a named pipe, which the system lifts however its holder ends. A later
// start leaves a byte in the same pipe.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/files.h"
#include "core/base/system.h"
#include "platform/linux/main_loop.h"
#include "platform/port.h"

namespace mirel {
namespace {

class InstancePipe final : public SingleInstance {
 public:
  explicit InstancePipe(int descriptor) : descriptor_(descriptor) {}
  ~InstancePipe() override {
    watch_.reset();
    close(descriptor_);
  }

  bool lock() { return flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }

  // A full pipe means that the holder has been told already.
  bool tell_holder() { return write(descriptor_, "!", 1) == 1 || errno == EAGAIN; }

  void listen(std::function<void()> on_second_instance) override {
    watch_.reset(new MainLoopWatch(MainLoopWatch::for_input(descriptor_, [=, this] {
      char starts[64];
      if (read(descriptor_, starts, sizeof starts) > 0) on_second_instance();
    })));
  }

 private:
  int descriptor_;
  std::unique_ptr<MainLoopWatch> watch_;
};

std::unexpected<std::string> pipe_failure(const fs::path& path) {
  const std::error_code error(errno, std::generic_category());
  return failure("{}: {}", path_to_utf8(path), system_error_text(error));
}

}  // namespace

Result<std::unique_ptr<SingleInstance>> claim_single_instance(std::string_view identifier) {
  const fs::path folder = g_get_user_runtime_dir();
  const fs::path path = folder / fmt::format("{}.instance", identifier);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return pipe_failure(folder);
  if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return pipe_failure(path);
  const int descriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return pipe_failure(path);

  auto pipe = std::make_unique<InstancePipe>(descriptor);
  if (pipe->lock()) return pipe;
  if (errno != EWOULDBLOCK || !pipe->tell_holder()) return pipe_failure(path);
  return nullptr;
}

}  // namespace mirel
