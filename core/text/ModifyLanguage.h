// A text element that keeps its Chinese source text and shows it in the current language, again after
// every language change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ui/text.h"

class ModifyLanguage : public engine::Component {
public:
    // The text element of the same object, bound when the component is added.
    engine::Handle<engine::ui::Text> mText;
    // The source text; when empty at creation the element's own text becomes the key.
    std::string key;
    int type = 0;  // not read

    // Every live element, in creation order.
    static std::vector<ModifyLanguage*> msAll;

    ModifyLanguage() = default;
    // With a key set in advance, as a scene sets it.
    explicit ModifyLanguage(std::string source_key) : key(std::move(source_key)) {}

    // The object's ModifyLanguage, added when it has none (nullptr for no object).
    static ModifyLanguage* get(engine::GameObject* object);

    // Shows txt translated and keeps it as the key; nothing without a text element.
    void SetLG(std::string_view txt);
    // Shows L(a) + L(b) + c and keeps a + b + c as the key; nothing without a text element.
    void SetSSNLG(std::string_view a, std::string_view b, int c);

    // Shows L(key); nothing when the object is gone or has no text element.
    void RefreshText();
    static void RefreshAll();

    // The first-run choice from the system language (kept when a choice is stored), then RefreshAll.
    static void SetSystemLocalLanguage();

protected:
    void awake() override;
    void start() override { RefreshText(); }
    void on_destroy() override;
};
