#pragma once

#include <string_view>

namespace mirel {

// The program from start to Quit, on this system's desktop; call it on the main thread. Returns the
// exit code: 0, or 101 after saying why it could not start. `service_host` is
// "name[:port]".
int run(int argc, char** argv, std::string_view service_host);

}  // namespace mirel
