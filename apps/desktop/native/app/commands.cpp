// Every command that the pages can call.
#include "app/app.h"
#include "app/key_commands.h"
#include "app/retranscription.h"
#include "app/vault_commands.h"
#include "core/config/portable_bundle.h"
#include "overlay/glint.h"

namespace mirel {
namespace {

using Text = std::string;
using MaybeText = std::optional<std::string>;
using MaybeFlag = std::optional<bool>;
using MaybeSlot = std::optional<SlotNumber>;

}  // namespace

void App::add_commands() {
  commands_.add("get_app_snapshot", [this] { return get_app_snapshot(); });
  commands_.add("list_microphones", [this] { return list_input_devices(*desktop_.audio_input); });
  commands_.add("copy_to_clipboard", {"text"},
                [this](Text text) { return injector_.copy_text_to_clipboard(text); });
  add_dictation_commands();
  add_settings_commands();
  add_key_commands();
  add_vault_commands();
  add_learner_commands();
  add_window_commands();
}

void App::add_dictation_commands() {
  commands_.add("start_dictation", {"sourceText", "testPadMode"},
                [this](MaybeText source_text, MaybeFlag test_pad_mode) {
                  return dictation_.start_dictation_session(std::move(source_text), test_pad_mode);
                });
  commands_.add("stop_dictation", [this] { return dictation_.stop_dictation_session(); });
  commands_.add("cancel_dictation", [this] { return dictation_.cancel_dictation_session(); });
  commands_.add("toggle_dictation", [this] { return dictation_.toggle_dictation_session(); });
}

void App::add_settings_commands() {
  commands_.add("save_config", {"config"},
                [this](AppConfig config) { return apply_config(std::move(config)); });
  commands_.add("export_portable_config", [this] {
    return write_portable_config(state_.settings.current_config(), runtime_.utc_now());
  });
  commands_.add("import_portable_config", {"json"}, [this](Text json) {
    const auto config = read_portable_config(json);
    return config ? apply_config(*config) : config;
  });
  commands_.add("set_hotkeys_suspended", {"suspended"},
                [this](bool suspended) { hotkeys_.set_hotkey_suspension(suspended); });
}

void App::add_key_commands() {
  commands_.add("set_api_key", {"slot", "key", "label", "enabled"},
                [this](SlotNumber slot, MaybeText key, MaybeText label, MaybeFlag enabled) {
                  return set_api_key(state_, slot, key, label, enabled);
                });
  commands_.add("clear_api_key", {"slot"},
                [this](SlotNumber slot) { return clear_api_key(state_, slot); });
  commands_.add("set_rotation_strategy", {"strategy"}, [this](RotationStrategy strategy) {
    return set_rotation_strategy(state_, strategy);
  });
  commands_.add("test_api_key_slot", {"slot"},
                [this](SlotNumber slot) { return test_api_key_slot(state_, speech_, slot); });
  commands_.add("test_all_api_keys", [this] { return test_all_api_keys(state_, speech_); });
}

void App::add_vault_commands() {
  commands_.add("list_vault_entries", [this] { return list_vault_entries(*state_.audio_vault); });
  commands_.add("get_vault_audio_base64", {"id"},
                [this](Text id) { return get_vault_audio_base64(*state_.audio_vault, id); });
  commands_.add("delete_vault_entry", {"id"},
                [this](Text id) { return delete_vault_entry(state_, id); });
  commands_.add("retranscribe_vault_entry", {"id"}, [this](Text id) {
    return retranscribe_vault_entry(state_, speech_, std::move(id));
  });
  commands_.add("get_app_icons_map", [this] { return icons_.load_app_icons_map(); });
}

void App::add_learner_commands() {
  commands_.add("get_hydrogen_status", [this] { return learner_.hydrogen_status(); });
  commands_.add("run_hydrogen_vocab_sync_now",
                [this] { return learner_.run_hydrogen_vocab_sync(Learner::Forced); });
}

void App::add_window_commands() {
  commands_.add("show_studio_window", [this] { show_studio_window(); });
  commands_.add("hide_overlay_window", [this] { overlay_.hide_overlay(); });
  commands_.add("set_overlay_visible", {"visible"}, [this](bool visible) {
    const PillPosition position = state_.settings.current_config().pill_position;
    visible ? overlay_.show_overlay(position) : overlay_.hide_overlay();
  });
  commands_.add("set_overlay_hit_rect", {"x", "y", "width", "height"},
                [this](double x, double y, double width, double height) {
                  overlay_.store_overlay_hit_rect({x, y, width, height});
                });
  commands_.add("set_overlay_glint", {"glint"},
                [this](std::optional<Glint> glint) { return overlay_.show_overlay_glint(glint); });
  commands_.add(
      "simulate_hud_state",
      {"status", "message", "targetApp", "activeSlot", "fromSlot", "toSlot", "interimText",
       "finalText", "detectedLanguage", "mode"},
      [this](Text status, MaybeText message, MaybeText target_app, MaybeSlot active_slot,
             MaybeSlot from_slot, MaybeSlot to_slot, MaybeText interim_text, MaybeText final_text,
             MaybeText language, std::optional<TranscriptionMode> mode) {
        return show_hud_demo({status, message, target_app, active_slot, from_slot, to_slot,
                              interim_text, final_text, language, mode});
      });
}

// A task, because the pill belongs to the runtime thread.
Task<Result<HudState>> App::show_hud_demo(HudDemoRequest request) {
  co_return simulate_hud_state(request, hud_, state_, runtime_.utc_now());
}

}  // namespace mirel
