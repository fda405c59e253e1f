// GLib's references and signals in C++ terms.
#pragma once

#include <glib-object.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/linux/release_with.h"

namespace mirel {

// Takes over one reference.
template <class T>
using GRef = std::unique_ptr<T, ReleaseWith<g_object_unref>>;

using GText = std::unique_ptr<char, ReleaseWith<g_free>>;

// Takes a reference of its own, or the floating one of a new object.
template <class T>
GRef<T> retain(T* object) {
  return GRef<T>(static_cast<T*>(g_object_ref_sink(object)));
}

// Signal handlers that stay connected for as long as this lives.
class Signals {
 public:
  Signals() = default;
  Signals(const Signals&) = delete;
  ~Signals() {
    // Destroying a widget has disconnected its handlers already.
    for (const auto& [source, id] : connections_) {
      if (g_signal_handler_is_connected(source.get(), id)) {
        g_signal_handler_disconnect(source.get(), id);
      }
    }
  }

  // `handler` takes exactly the signal's arguments, without the emitting object.
  void connect(gpointer source, const char* signal, auto handler) {
    connect_function(source, signal, std::function(std::move(handler)), {});
  }
  // After the object's own handler.
  void connect_after(gpointer source, const char* signal, auto handler) {
    connect_function(source, signal, std::function(std::move(handler)), G_CONNECT_AFTER);
  }

 private:
  template <class R, class... Args>
  void connect_function(gpointer source, const char* signal, std::function<R(Args...)> handler,
                        GConnectFlags flags) {
    using Handler = std::function<R(Args...)>;
    const auto call = +[](gpointer, Args... args, gpointer stored) {
      return (*static_cast<Handler*>(stored))(args...);
    };
    const auto release = [](gpointer stored, GClosure*) { delete static_cast<Handler*>(stored); };
    const gulong id = g_signal_connect_data(source, signal, G_CALLBACK(call),
                                            new Handler(std::move(handler)), release, flags);
    connections_.emplace_back(retain(G_OBJECT(source)), id);
  }

  std::vector<std::pair<GRef<GObject>, gulong>> connections_;
};

}  // namespace mirel
