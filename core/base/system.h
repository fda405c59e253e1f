// The little that the core needs from the operating system.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace mirel {

// The per-user folder in which programs keep their local data.
std::optional<std::filesystem::path> local_app_data_folder();

// The name that debuggers and process monitors show for the calling thread.
void set_thread_name(std::string_view name);

// Hands back to the system the memory that the allocator kept from what has been freed. Costs a
// walk over the heap, so it is for after a burst of work, not for a loop.
void release_freed_memory();

// Runs `body` on a thread with a stack of this size, and waits for it. An exception that leaves
// `body` ends the process.
std::error_code run_on_new_thread(std::size_t stack_bytes, std::function<void()> body);

// Text in the system's own encoding; what is not valid Unicode becomes U+FFFD.
std::string native_to_utf8(std::basic_string_view<std::filesystem::path::value_type> text);
std::string system_error_text(std::error_code error);

// Returns once a new file with this content is on the disk.
std::error_code write_durably(const std::filesystem::path& path, std::string_view content);
// Replaces `to` in one step.
std::error_code rename_durably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace mirel
