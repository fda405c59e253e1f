#include "platform/windows/event_loop.h"

namespace mirel {
namespace {

// Sent to a window rather than to the thread, so that they also arrive while a menu is open or a
// window is being dragged, when Windows runs a loop of its own.
constexpr UINT kJobWaits = WM_APP;
constexpr UINT kExit = WM_APP + 1;

// After five seconds Windows would tell the user that we are holding up the sign-out.
constexpr DWORD kSignOutGraceMs = 3000;

}  // namespace

EventLoop::Resident::Resident(std::shared_ptr<EventLoop> loop) : loop_(std::move(loop)) {
  loop_->residents_.push_back(this);
}

EventLoop::Resident::~Resident() {
  std::erase(loop_->residents_, this);
  const std::lock_guard lock(loop_->mutex_);
  std::erase_if(loop_->jobs_, [this](const QueuedJob& queued) { return queued.owner == this; });
}

Result<std::shared_ptr<EventLoop>> EventLoop::open() {
  auto loop = std::make_shared<EventLoop>();
  const auto created =
      loop->window_.create({}, [self = loop.get()](UINT message, WPARAM wparam, LPARAM) {
        return self->on_message(message, wparam);
      });
  if (!created) return std::unexpected(created.error());
  return loop;
}

Result<> EventLoop::run(std::function<void()> on_quit_request) {
  on_quit_request_ = std::move(on_quit_request);
  if (failure_ && on_quit_request_) on_quit_request_();
  for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  exit();
  end();
  if (failure_) return std::unexpected(*failure_);
  return *outcome_;
}

// A page may fail while a dictation is still finishing, which Quit lets end.
void EventLoop::fail(std::string reason) {
  if (failure_) return;
  failure_ = std::move(reason);
  if (on_quit_request_) on_quit_request_();
}

void EventLoop::exit(Result<> outcome) {
  const std::lock_guard lock(mutex_);
  if (outcome_) return;
  outcome_ = std::move(outcome);
  SetEvent(exit_requested_.get());
  PostMessageW(window_.handle(), kExit, 0, 0);
}

// One message stands for all waiting jobs: a thread's queue holds only ten thousand.
void EventLoop::post(const Resident* owner, Job job) {
  const std::lock_guard lock(mutex_);
  if (outcome_) return;
  if (jobs_.empty()) PostMessageW(window_.handle(), kJobWaits, 0, 0);
  jobs_.push_back({owner, std::move(job)});
}

// The next message is posted before this job runs, since the job may enter a loop of its own.
std::optional<EventLoop::Job> EventLoop::take_job() {
  const std::lock_guard lock(mutex_);
  if (outcome_ || jobs_.empty()) return std::nullopt;
  Job job = std::move(jobs_.front().job);
  jobs_.pop_front();
  if (!jobs_.empty()) PostMessageW(window_.handle(), kJobWaits, 0, 0);
  return job;
}

std::optional<LRESULT> EventLoop::on_message(UINT message, WPARAM wparam) {
  switch (message) {
    case kJobWaits:
      if (auto job = take_job()) (*job)();
      return 0;
    case kExit: PostQuitMessage(0); return 0;
    case WM_CLOSE:  // from `taskkill` or an installer
      if (on_quit_request_) on_quit_request_();
      return 0;
    case WM_ENDSESSION:
      if (!wparam || !on_quit_request_) return 0;
      // The process may be ended as soon as this message is answered.
      on_quit_request_();
      WaitForSingleObject(exit_requested_.get(), kSignOutGraceMs);
      return 0;
    default: return std::nullopt;
  }
}

// No window may stay: another thread that asks one for its title would wait for this one for ever.
void EventLoop::end() {
  for (Resident* resident : residents_) resident->leave_screen();
  window_.destroy();
}

}  // namespace mirel
