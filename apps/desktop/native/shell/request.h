#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/base/json_document.h"
#include "core/base/result.h"

namespace mirel {

class PageCall;

// A page's call of a command. It may move to any thread and outlive the shell. The page gets
// exactly one answer: a request that is dropped without a reply rejects the call.
class Request {
 public:
  explicit Request(std::shared_ptr<PageCall> call) : call_(std::move(call)) {}
  Request(Request&&) = default;
  Request& operator=(Request&&) = default;

  // Both are valid for as long as the request. The arguments are always an object.
  std::string_view command() const;
  JsonValue arguments() const;

  // A JSON text resolves the call, an error text rejects it. Never waits; only the first counts.
  void reply(const Result<std::string>& answer);

 private:
  std::shared_ptr<PageCall> call_;
};

}  // namespace mirel
