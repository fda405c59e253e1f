// What the operations of live_session.h say to a session's task.
#pragma once

#include <string>
#include <variant>

#include "core/base/sender.h"
#include "core/live_client/live_types.h"

namespace mirel {
namespace live_command {

struct Audio {
  std::string pcm;
};

struct Finish {
  Sender<LiveSessionResult> reply;
  bool fast_finish = false;
};

struct Cancel {
  Sender<std::monostate> acknowledgement;  // given by dropping it
};

struct Conclude {};

}  // namespace live_command

using LiveCommand = std::variant<live_command::Audio, live_command::Finish, live_command::Cancel,
                                 live_command::Conclude>;

}  // namespace mirel
