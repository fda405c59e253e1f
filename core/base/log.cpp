#include "core/base/log.h"

#include "core/base/guarded.h"

namespace mirel {
namespace {

Guarded<std::function<void(const LogEvent&)>> log_sink;

}  // namespace

void set_log_sink(std::function<void(const LogEvent&)> sink) { log_sink.store(std::move(sink)); }

void Log::write(LogLevel level, std::string message) const {
  if (const auto sink = log_sink.lock(); sink && *sink)
    (*sink)({level, target, std::move(message)});
}

}  // namespace mirel
