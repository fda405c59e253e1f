/*
 * Carries WinHTTP's completions from its threads to a listener on the runtime thread. `on_status`
 * translates a notification, and `State::report` posts it unless the owner has gone. The buffers
 * live in `State`, which also holds a reference to itself until WinHTTP announces that the handle
 * is closing, so they outlast the `AsyncHandle`.
 */
#include "core/net/winhttp/handle.h"

#include <array>
#include <mutex>

#include <fmt/core.h>

#include "core/base/system.h"

namespace mirel {
namespace {

constexpr std::size_t kReadBufferBytes = 16 << 10;

// Nothing for a report of mere progress.
std::optional<Completion> read_completion(AsyncHandle::Kind kind, DWORD status,
                                          const void* information, DWORD length) {
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      return Completion{status, static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError};
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: {
      // For a request the byte count is the callback's length argument; for a socket it is in the
      // structure that `information` points to.
      if (kind == AsyncHandle::Request) return Completion{.status = status, .bytes = length};
      const auto* read = static_cast<const WINHTTP_WEB_SOCKET_STATUS*>(information);
      return Completion{
          .status = status, .bytes = read->dwBytesTransferred, .part = read->eBufferType};
    }
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
    case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_SHUTDOWN_COMPLETE: return Completion{status};
    default: return std::nullopt;
  }
}

}  // namespace

struct AsyncHandle::State : std::enable_shared_from_this<State> {
  State(Runtime& owner, Kind kind, HINTERNET handle, ParentHandle parent, Listener listener)
      : kind(kind),
        handle(handle),
        parent(std::move(parent)),
        listener(std::move(listener)),
        runtime(&owner) {}

  void report(const Completion& completion) {
    // Held while posting, so the destructor cannot finish and let the runtime go in the middle of
    // it.
    const std::lock_guard lock(mutex);
    if (!runtime) return;
    runtime->post([self = shared_from_this(), completion] {
      // Drops a completion that was posted before the owner went but runs afterwards.
      if (self->runtime) self->listener(completion);
    });
  }

  // The owner holds the handle open, and so does a close frame on its way.
  void let_go() {
    // With a goodbye the count goes from 1 to 2, the destructor brings it back to 1, and the end
    // of the shutdown brings it to 0 and closes the handle.
    if (--holders == 0 && handle) WinHttpCloseHandle(handle);
  }

  void end_goodbye() {
    // The exchange gives the goodbye's share back once, even if a failed call and a callback both
    // get here.
    if (saying_goodbye.exchange(false)) let_go();
  }

  const Kind kind;
  const HINTERNET handle;
  const ParentHandle parent;
  const Listener listener;
  std::array<char, kReadBufferBytes> incoming;
  std::string outgoing;

  // A deliberate cycle, broken in `on_status` by the closing notification, the last one for a
  // handle.
  std::shared_ptr<State> until_closed;  // WinHTTP's share
  std::atomic<int> holders = 1;
  std::atomic<bool> saying_goodbye = false;

  std::mutex mutex;
  Runtime* runtime;  // null once the owner has gone; only the owner's thread changes it
};

AsyncHandle::AsyncHandle(Runtime& runtime, Kind kind, HINTERNET handle, ParentHandle parent,
                         Listener listener) {
  // Read before anything else can overwrite the thread's last error.
  const DWORD opening_error = error_of(handle != nullptr);
  state_ = std::make_shared<State>(runtime, kind, handle, std::move(parent), std::move(listener));
  started(opening_error);
  if (!handle) return;

  // The self-reference and the context must be in place before the callback is installed, since a
  // notification may follow immediately.
  state_->until_closed = state_;
  DWORD_PTR state = context();
  WinHttpSetOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &state, sizeof state);
  WinHttpSetStatusCallback(handle, on_status, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0);
}

AsyncHandle::~AsyncHandle() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->runtime = nullptr;
  }
  // Outside the lock, because closing may call back on this same thread, and `report` takes the
  // same mutex.
  state_->let_go();
}

HINTERNET AsyncHandle::get() const { return state_->handle; }

DWORD_PTR AsyncHandle::context() const { return reinterpret_cast<DWORD_PTR>(state_.get()); }

const ParentHandle& AsyncHandle::parent() const { return state_->parent; }

std::span<char> AsyncHandle::read_buffer() { return state_->incoming; }

std::span<char> AsyncHandle::keep_for_writing(std::string bytes) {
  // Replaces the previous bytes, so the write that used them must have ended.
  return state_->outgoing = std::move(bytes);
}

void AsyncHandle::started(DWORD error) {
  if (error != ERROR_SUCCESS) state_->report({WINHTTP_CALLBACK_STATUS_REQUEST_ERROR, error});
}

void AsyncHandle::say_goodbye() {
  // Counted before the call, since its completion may arrive from inside it.
  ++state_->holders;
  state_->saying_goodbye = true;
  if (WinHttpWebSocketShutdown(get(), WINHTTP_WEB_SOCKET_SUCCESS_CLOSE_STATUS, nullptr, 0) !=
      ERROR_SUCCESS) {
    state_->end_goodbye();
  }
}

void CALLBACK AsyncHandle::on_status(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                                     DWORD length) {
  if (!context) return;
  // This share keeps the state alive to the end of the function, even when the reset below drops
  // the last other one.
  const auto state = reinterpret_cast<State*>(context)->shared_from_this();
  if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) return state->until_closed.reset();

  if (const auto completion = read_completion(state->kind, status, information, length)) {
    state->report(*completion);
  }
  if (status == WINHTTP_CALLBACK_STATUS_SHUTDOWN_COMPLETE ||
      status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
    state->end_goodbye();
  }
}

std::string describe_winhttp_error(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "Host not found";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "The server could not be reached";
    case ERROR_WINHTTP_TIMEOUT: return "The connection timed out";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "The connection was cut off";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "The server's answer could not be read";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "The server's certificate was refused, or no secure connection could be made";
  }
  // WinHTTP's messages are in its own module, not in the system's table, so these codes are shown
  // as numbers.
  if (error > WINHTTP_ERROR_BASE && error <= WINHTTP_ERROR_LAST) {
    return fmt::format("WinHTTP error {}", error);
  }
  return system_error_text({static_cast<int>(error), std::system_category()});
}

}  // namespace mirel
