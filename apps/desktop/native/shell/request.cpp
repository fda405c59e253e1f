/*
 * Forwards to the shared PageCall, whose definition is needed here because request.h only declares
 * it.
 */
#include "shell/request.h"

#include "shell/page_call.h"

namespace mirel {

std::string_view Request::command() const { return call_->command(); }

JsonValue Request::arguments() const { return call_->arguments(); }

void Request::reply(const Result<std::string>& answer) { call_->answer(answer); }

}  // namespace mirel
