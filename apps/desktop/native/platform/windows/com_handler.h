#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "platform/windows/win32.h"

#include <wrl/client.h>

namespace mirel {

// Makes COM objects that implement a callback interface, whose one method is `Invoke`, by a
// function. Whoever is given one keeps it for as long as it likes, so the functions are called only
// while their maker lives. For one thread.
class ComHandlers {
 public:
  ComHandlers() = default;
  ComHandlers(const ComHandlers&) = delete;

  // `id` is passed in because MinGW's `__uuidof` knows only the interfaces of its own headers.
  template <class Interface, class Function>
  Microsoft::WRL::ComPtr<Interface> make(const IID& id, Function function) {
    Microsoft::WRL::ComPtr<Interface> handler;
    // Not by `Attach`, which in MinGW's headers takes a second reference.
    *handler.GetAddressOf() = new Handler<Interface, Function>(id, std::move(function), alive_);
    return handler;
  }

 private:
  template <class Interface, class Function, class Method = decltype(&Interface::Invoke)>
  class Handler;

  const std::shared_ptr<void> alive_ = std::make_shared<bool>();
};

// COM interfaces have no virtual destructor: their objects delete themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class Interface, class Function, class... Arguments>
class ComHandlers::Handler<Interface, Function, HRESULT (Interface::*)(Arguments...)> final
    : public Interface {
 public:
  Handler(const IID& id, Function function, std::weak_ptr<void> maker)
      : id_(id), function_(std::move(function)), maker_(std::move(maker)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    if (!maker_.expired()) call_from_system([&] { function_(arguments...); });
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID wanted, void** object) override {
    *object =
        wanted == id_ || wanted == __uuidof(IUnknown) ? static_cast<Interface*>(this) : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  const IID id_;
  Function function_;
  const std::weak_ptr<void> maker_;
  std::atomic<ULONG> references_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace mirel
