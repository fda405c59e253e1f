// WinHTTP reports on threads of its own, sometimes from inside the very call that caused the
// report, and goes on using a handle's buffers for a while after the handle is closed. This keeps
// all of that away from the clients, which live on the runtime thread alone.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/base/runtime.h"

namespace mirel {

// A session or a connection. Whatever was opened below it shares in its ownership.
using ParentHandle = std::shared_ptr<void>;

struct Completion {
  DWORD status = 0;  // WINHTTP_CALLBACK_STATUS_...
  DWORD error = 0;   // of a failure
  DWORD bytes = 0;   // that a read put into the buffer
  WINHTTP_WEB_SOCKET_BUFFER_TYPE part{};
};

// A request or a socket. Dropping it never waits, and ends the reports.
class AsyncHandle {
 public:
  enum Kind { Request, Socket };
  using Listener = std::function<void(const Completion&)>;

  // Takes over `handle`, the result of the WinHTTP call just made. Null is reported as a failure.
  AsyncHandle(Runtime& runtime, Kind kind, HINTERNET handle, ParentHandle parent,
              Listener listener);
  AsyncHandle(const AsyncHandle&) = delete;
  ~AsyncHandle();

  HINTERNET get() const;
  DWORD_PTR context() const;
  const ParentHandle& parent() const;

  // Both stay valid for as long as WinHTTP may touch them.
  std::span<char> read_buffer();
  std::span<char> keep_for_writing(std::string bytes);

  // Takes the error code of a call that starts an operation, so that an operation which fails at
  // once is reported like one that fails later.
  void started(DWORD error);

  // Sends a socket's close frame. The handle then stays open, unowned, until the frame has left.
  void say_goodbye();

 private:
  struct State;

  static void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                                 DWORD length);

  std::shared_ptr<State> state_;
};

// The error code behind the result of a call that answers true or false.
inline DWORD error_of(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

std::string describe_winhttp_error(DWORD error);

}  // namespace mirel
