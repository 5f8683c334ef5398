/*
 * Lets shown texts follow the current language: an element keeps its source text as key, and a
 * refresh translates that key anew, not the text on screen. Elements enter the shared list msAll
 * in awake and leave it in on_destroy, and RefreshAll walks that list. The first-run choice is
 * made ahead of such a walk, so the walk comes after the language is set.
 */
#include "core/text/ModifyLanguage.h"

#include <algorithm>
#include <optional>

#include "core/text/LocalLanguage.h"
#include "engine/platform.h"
#include "engine/world.h"

std::vector<ModifyLanguage*> ModifyLanguage::msAll;

namespace {

std::optional<int> type_of(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::ChineseSimplified: return 0;
        case engine::SystemLanguage::ChineseTraditional: return 2;
        case engine::SystemLanguage::English: return 1;
        case engine::SystemLanguage::Japanese: return 3;
        case engine::SystemLanguage::Korean: return 4;
        case engine::SystemLanguage::Unknown: break;
    }
    // Any other language: English on channel 2, no choice elsewhere.
    const LocalLanguage::Sdk* sdk = LocalLanguage::sdk.get();
    // An unfilled seam counts like any other channel: no choice is made.
    if (sdk && sdk->ChannelId() == 2) return 1;
    return std::nullopt;
}

}  // namespace

ModifyLanguage* ModifyLanguage::get(engine::GameObject* object) {
    if (!object || !object->alive()) return nullptr;
    return object->get_or_add_component<ModifyLanguage>();
}

void ModifyLanguage::awake() {
    mText = game_object()->get_component<engine::ui::Text>();
    // Has to happen before start, whose RefreshText overwrites the element's text with the
    // translation.
    if (key.empty() && mText) key = mText->text();
    msAll.push_back(this);
}

void ModifyLanguage::on_destroy() {
    const auto it = std::find(msAll.begin(), msAll.end(), this);
    // The list holds raw pointers, so an element left in it would still be refreshed after its
    // end.
    if (it != msAll.end()) msAll.erase(it);
}

void ModifyLanguage::SetLG(std::string_view txt) {
    if (!mText) return;
    key = std::string(txt);
    mText->set_text(LocalLanguage::L(txt));
}

void ModifyLanguage::SetSSNLG(std::string_view a, std::string_view b, int c) {
    if (!mText) return;
    const std::string number = std::to_string(c);
    // A later refresh translates this joined text in one piece, while here a and b are translated
    // apart and the number is added as it is.
    key = std::string(a) + std::string(b) + number;
    mText->set_text(LocalLanguage::L(a) + LocalLanguage::L(b) + number);
}

void ModifyLanguage::RefreshText() {
    if (!alive() || !game_object() || !game_object()->alive() || !mText) return;
    mText->set_text(LocalLanguage::L(key));
}

void ModifyLanguage::RefreshAll() {
    // By index: a refresh may add elements (they go last and are refreshed too).
    for (size_t i = 0; i < msAll.size(); ++i) msAll[i]->RefreshText();
}

void ModifyLanguage::SetSystemLocalLanguage() {
    engine::World* world = engine::World::current();
    if (world && !world->prefs().has(LocalLanguage::kPrefKey)) {
        if (const std::optional<int> type = type_of(world->service<engine::Platform>().system_language()))
            LocalLanguage::ModifyStaticText(*type);
    }
    RefreshAll();
}
