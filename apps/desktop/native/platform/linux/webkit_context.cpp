#include "platform/linux/webkit_context.h"

#include "platform/linux/page_process_environment.h"

namespace mirel {
namespace {

constexpr const char* kLocalScheme = "mirel";
constexpr const char* kServeKey = "mirel-serve";

// Once a minute the pages' process weighs its memory, and above the lower threshold gives back to
// the system what its allocator holds freed, which it would otherwise keep: after 200 dictations
// about 11 MB of the 90 MB held at rest. A process that has just started stays below that
// threshold, one that has been used does not. Caches and compiled code go only above the higher
// one. A check takes about 30 ms of a core.
constexpr double kMemoryCheckIntervalSeconds = 60;
constexpr unsigned kPagesMemoryLimitMb = 200;
constexpr double kReturnFreedMemoryAbove = 0.25;
constexpr double kDropCachesAbove = 0.9;

WebKitWebContext* new_context(const std::filesystem::path& folder) {
  set_page_process_environment();
  const GRef<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", (folder / "data").c_str(),
                                      "base-cache-directory", (folder / "cache").c_str(), nullptr));
  WebKitMemoryPressureSettings* const memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, kPagesMemoryLimitMb);
  webkit_memory_pressure_settings_set_strict_threshold(memory, kDropCachesAbove);
  webkit_memory_pressure_settings_set_conservative_threshold(memory, kReturnFreedMemoryAbove);
  webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryCheckIntervalSeconds);
  gpointer const context = g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                        storage.get(), "memory-pressure-settings", memory, nullptr);
  webkit_memory_pressure_settings_free(memory);
  return WEBKIT_WEB_CONTEXT(context);
}

GRef<WebKitSettings> new_settings() {
  GRef<WebKitSettings> settings(webkit_settings_new());
  // A document that came back from this cache would not announce itself again.
  webkit_settings_set_enable_page_cache(settings.get(), false);
  // With acceleration the smallest animation redraws the whole window, which takes most of a core
  // where the GPU is emulated.
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

std::optional<PageFile> page_file(WebKitURISchemeRequest* request, std::string_view path) {
  WebKitWebView* const view = webkit_uri_scheme_request_get_web_view(request);
  if (!view) return std::nullopt;
  const auto& serve =
      *static_cast<WebKitContext::Serve*>(g_object_get_data(G_OBJECT(view), kServeKey));
  return serve(path);
}

void answer_with_face(WebKitURISchemeRequest* request, const std::filesystem::path& path) {
  const GRef<GFile> file(g_file_new_for_path(path.c_str()));
  g_autoptr(GError) error = nullptr;
  const GRef<GFileInputStream> stream(g_file_read(file.get(), nullptr, &error));
  if (!stream) return webkit_uri_scheme_request_finish_error(request, error);
  std::error_code unknown;
  const auto size = std::filesystem::file_size(path, unknown);
  webkit_uri_scheme_request_finish(request, G_INPUT_STREAM(stream.get()),
                                   unknown ? -1 : static_cast<gint64>(size), "font/sfnt");
}

void answer(WebKitURISchemeRequest* request, gpointer context) {
  const std::string_view url = webkit_uri_scheme_request_get_uri(request);
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  const bool local = url.starts_with(std::string(kLocalOrigin) + '/');
  if (local) {
    const auto face = static_cast<WebKitContext*>(context)->system_faces().file_at(path);
    if (face) return answer_with_face(request, *face);
  }
  const auto file = local ? page_file(request, path) : std::nullopt;
  if (!file) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    return webkit_uri_scheme_request_finish_error(request, error);
  }
  g_autoptr(GBytes) bytes = g_bytes_new(file->bytes.data(), file->bytes.size());
  const GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  webkit_uri_scheme_request_finish(request, stream.get(), file->bytes.size(),
                                   file->mime_type.c_str());
}

}  // namespace

WebKitContext::WebKitContext(const std::filesystem::path& data_folder, bool share_web_process)
    : finding_faces_(std::async(std::launch::async, SystemFaces::find)),
      context_(new_context(data_folder)),
      share_web_process_(share_web_process) {
  // Keeps the web fonts on disk without a browser's appetite for memory.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

  webkit_web_context_register_uri_scheme(context_.get(), kLocalScheme, answer, this, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context_.get()), kLocalScheme);

  signals_.connect(context_.get(), "download-started", [this](WebKitDownload* download) {
    std::erase_if(downloads_, [](const auto& earlier) { return earlier->is_over(); });
    downloads_.push_back(std::make_unique<SaveAsDownload>(download));
  });
}

WebKitContext::~WebKitContext() {
  if (process_owner_) {
    g_object_remove_weak_pointer(G_OBJECT(process_owner_),
                                 reinterpret_cast<gpointer*>(&process_owner_));
  }
}

const SystemFaces& WebKitContext::system_faces() {
  if (!system_faces_) system_faces_ = finding_faces_.get();
  return *system_faces_;
}

GRef<WebKitWebView> WebKitContext::create_view(Serve serve) {
  // A recording starts to play only after it was fetched, when the click no longer counts.
  const GRef<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  // A related view would otherwise share the first one's settings and scripts: each view keeps
  // its own, so that the pages stay apart and only the process is common.
  const GRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // A related view takes its context from the view it shares a process with, and WebKit complains
  // of a context given as well.
  const char* const context_or_relative = process_owner_ ? "related-view" : "web-context";
  const gpointer relative = process_owner_ ? static_cast<gpointer>(process_owner_)
                                           : static_cast<gpointer>(context_.get());
  auto view = retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, context_or_relative, relative, "settings", new_settings().get(),
      "user-content-manager", content.get(), "website-policies", policies.get(), nullptr)));
  if (share_web_process_ && !process_owner_) {
    process_owner_ = view.get();
    g_object_add_weak_pointer(G_OBJECT(process_owner_),
                              reinterpret_cast<gpointer*>(&process_owner_));
  }
  g_object_set_data_full(G_OBJECT(view.get()), kServeKey, new Serve(std::move(serve)),
                         [](gpointer stored) { delete static_cast<Serve*>(stored); });
  return view;
}

}  // namespace mirel
