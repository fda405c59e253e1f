#include "platform/linux/page_process_environment.h"

#include <array>
#include <vector>

namespace mirel {
namespace {

struct Setting {
  const char* name;
  const char* value;
};

// For a transparent view the GPU puts the layers together. Painting them with it as well gains
// nothing and costs memory, and where it is emulated, seconds of compiling shaders.
constexpr Setting kPaintWithoutGpu{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"};

// Where the GPU is emulated, it puts the layers together on as many threads as there are cores, and
// wakes every one of them for each frame, however small. For the docked pill's few frames a second
// that was 15 threads woken well over 100 times a second, and a third of all that the pages'
// process spent; the one thread that asks now does it alone, in half the time that all of them
// took. A real GPU does not read this.
constexpr Setting kOneThreadForAnEmulatedGpu{"LP_NUM_THREADS", "0"};

// The engine's collector takes the young objects alone most of the time, and in about one run of
// five it then never took the old ones again: 3 full collections against 832 young ones in 200
// dictations, and 56 MB of garbage in the pages' process, which holds 4 MB of live objects. The
// pages' heap is small enough to be taken whole each time.
constexpr Setting kWholeHeapCollections{"JSC_useGenerationalGC", "0"};

// A full collection throws away the compiled code of each function that has not just run and was
// compiled more than a few seconds before; it is compiled again once it has run often enough.
// While the user dictates, that is all of the pages' code every 15 s or so, and what the compiler
// leaves behind each time grew by about 5 MB over 200 dictations. The interpreter alone costs the
// studio at rest the same, and the pages are ready as soon. Where a script goes through many
// objects at once it is slower: comparing the 10,000 recordings of a full vault entry by entry took
// 34 to 50 ms against 7 to 10 ms with the compiler. Since that work moved off the pages' thread,
// the pill's longest frame gap after a dictation with 10,000 recordings is 29 to 35 ms with the
// interpreter alone against 21 to 28 ms with the compiler, within the 50 ms that shows no stop.
constexpr Setting kInterpreterOnly{"JSC_useBaselineJIT", "0"};

constexpr std::array kSettings{kPaintWithoutGpu, kOneThreadForAnEmulatedGpu, kWholeHeapCollections,
                               kInterpreterOnly};

// The names that were not set before the program set them.
std::vector<const char*>& added_names() {
  static std::vector<const char*> names;
  return names;
}

}  // namespace

void set_page_process_environment() {
  for (const Setting& setting : kSettings) {
    if (g_getenv(setting.name)) continue;
    g_setenv(setting.name, setting.value, true);
    added_names().push_back(setting.name);
  }
}

void leave_out_page_process_environment(GAppLaunchContext* context) {
  for (const char* name : added_names()) g_app_launch_context_unsetenv(context, name);
}

}  // namespace mirel
