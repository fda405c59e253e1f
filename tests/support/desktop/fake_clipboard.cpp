/*
 * Replaces the content and raises the sequence number under one lock; a write that `writing`
 * refuses changes neither.
 */
#include "tests/support/desktop/fake_clipboard.h"

namespace mirel {

void FakeClipboard::copy(Content content) {
  const auto state = state_.lock();
  state->content = std::move(content);
  ++state->sequence_number;
}

Result<> FakeClipboard::write(Content content) {
  auto entered = writing.enter();
  if (entered) copy(std::move(content));
  return entered;
}

}  // namespace mirel
