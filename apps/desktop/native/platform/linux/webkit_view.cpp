/*
 * Runs one page in a web view and carries messages between it and the application. The page's side
 * is a relay in a script world of its own: it sends envelopes to `receive`, and `deliver` calls
 * into it. Each document has an id, which marks outgoing messages when they are posted and sorts
 * out late incoming ones. When the web process dies the page is loaded again, unless it keeps
 * dying without a message in between.
 */
#include "platform/linux/webkit_view.h"

#include <optional>
#include <string>

#include "platform/linux/webkit_manners.h"

namespace mirel {
namespace {

constexpr const char* kRelayWorld = "mirel-relay";
constexpr const char* kRelayScript =
#include "page_relay.js.inc"
    ;
constexpr const char* kPortScript =
#include "page_port.js.inc"
    ;

// Crashes one to three load the page again and the fourth calls `on_unusable_`, unless a message
// from the current document has set the count back to 0.
constexpr int kMostCrashesInARow = 3;

std::optional<std::string> text_member(JSCValue* object, const char* name) {
  const GRef<JSCValue> member(jsc_value_object_get_property(object, name));
  // A missing property reads as undefined and gives no value, while an empty string is still text;
  // `receive` relies on that difference.
  if (!jsc_value_is_string(member.get())) return std::nullopt;
  return GText(jsc_value_to_string(member.get())).get();
}

}  // namespace

WebKitView::WebKitView(WebKitContext& context, WebViewSetup setup,
                       std::function<void()> on_unusable)
    : setup_(std::move(setup)),
      on_unusable_(std::move(on_unusable)),
      view_(context.create_view(setup_.serve)),
      input_order_(view_.get()) {
  // Scripts and signals must be in place before the load below, since the scripts run at the start
  // of the document.
  install_scripts(context.system_faces());
  behave_as_application(view_.get(), signals_);
  signals_.connect(view_.get(), "web-process-terminated",
                   [this](WebKitWebProcessTerminationReason) { recover_from_crash(); });
  webkit_web_view_load_uri(view_.get(), setup_.url.c_str());
}

// This needs hardware acceleration, even an emulated one: without it WebKit draws each frame over
// the earlier ones.
void WebKitView::make_transparent() {
  // Each view has settings of its own, so this changes no other view.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_.get()),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  constexpr GdkRGBA kClear{};
  webkit_web_view_set_background_color(view_.get(), &kClear);
}

void WebKitView::post_message(std::string message) {
  // The id is taken now, not when the queue gets to the message, so a message posted before a page
  // change stays addressed to the old document.
  queue_.post([this, document_id = *document_id_.lock(), message = std::move(message)] mutable {
    delivery_.add(document_id, std::move(message));
  });
}

void WebKitView::install_scripts(const SystemFaces& faces) {
  WebKitUserContentManager* const content = webkit_web_view_get_user_content_manager(view_.get());
  const auto add = [&](WebKitUserScript* script) {
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  };
  constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
  constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  add(webkit_user_script_new_for_world(kRelayScript, kFrames, kTime, kRelayWorld, {}, {}));
  // These run as one script in the page's own world, in this order, so an uncaught error in one
  // part keeps the later parts from running.
  const std::string page_script = kPortScript + faces.page_script() + setup_.script;
  add(webkit_user_script_new(page_script.c_str(), kFrames, kTime, {}, {}));

  // Connected before the handler is registered, so that no message can arrive unheard.
  signals_.connect(content, "script-message-received::relay", [this](WebKitJavascriptResult* sent) {
    receive(webkit_javascript_result_get_js_value(sent));
  });
  // A handler registered for this world does not exist for the page's own scripts.
  webkit_user_content_manager_register_script_message_handler_in_world(content, "relay",
                                                                       kRelayWorld);
  const auto on_seen = [&](const char* name, void (InputOrder::*seen)()) {
    signals_.connect(content, (std::string("script-message-received::") + name).c_str(),
                     [this, seen](WebKitJavascriptResult*) { (input_order_.*seen)(); });
    webkit_user_content_manager_register_script_message_handler_in_world(content, name,
                                                                         kRelayWorld);
  };
  on_seen("keySeen", &InputOrder::key_seen);
  on_seen("buttonSeen", &InputOrder::button_seen);
}

// An envelope without `text` announces a new document; one with it is a message. Once document B
// has announced itself, a late message from document A no longer matches the stored id and is
// dropped.
void WebKitView::receive(JSCValue* envelope) {
  const auto document_id = text_member(envelope, "documentId");
  const auto url = text_member(envelope, "url");
  const auto text = text_member(envelope, "text");
  if (!document_id || !url) return;
  if (!text) {
    // In this order, whatever was posted for the earlier document still bears its id.
    setup_.on_new_document();
    document_id_.store(*document_id);
    input_order_.forget_sent_input();
  } else if (document_id == document_id_.copy()) {
    // Reset by a message and not by the announcement, so a page that loads and then crashes at
    // once still uses up its attempts.
    crashes_in_a_row_ = 0;
    setup_.on_message(*url, *text);
  }
}

void WebKitView::deliver(const std::string& document_id, std::string_view piece, bool more) {
  // As arguments, so that no part of a message is ever read as script.
  GVariantDict members;
  g_variant_dict_init(&members, nullptr);
  g_variant_dict_insert_value(&members, "addressee", g_variant_new_string(document_id.c_str()));
  // The piece need not end in a zero, so exactly its length is copied, and the variant takes over
  // the copy. GLib wants valid UTF-8 here, so a piece must not end inside a character.
  g_variant_dict_insert_value(&members, "text",
                              g_variant_new_take_string(g_strndup(piece.data(), piece.size())));
  // WebKit passes on no truth value, but numbers.
  g_variant_dict_insert_value(&members, "more", g_variant_new_double(more ? 1 : 0));
  // The finished dictionary is a floating reference; sinking it gives `arguments` the one
  // reference it releases.
  g_autoptr(GVariant) arguments = g_variant_ref_sink(g_variant_dict_end(&members));
  webkit_web_view_call_async_javascript_function(view_.get(), "deliver(addressee, text, more)", -1,
                                                 arguments, kRelayWorld, {}, {}, {}, {});
}

void WebKitView::recover_from_crash() {
  // The dead process will report none of the input it was sent, and held events would otherwise
  // wait for it until the patience runs out.
  input_order_.forget_sent_input();
  if (++crashes_in_a_row_ > kMostCrashesInARow) return on_unusable_();
  webkit_web_view_load_uri(view_.get(), setup_.url.c_str());
}

}  // namespace mirel
