/*
 * Edits a text at its end and mirrors it into a text component and a placeholder. Text set by code
 * passes through validated, typed characters through type, and both use accepts as the filter.
 * Selecting or clicking the field starts an edit, during which on_update_selected drains the
 * world's typed text. Deselecting, disabling or a line end in a single-line field finishes it and
 * notifies the listeners.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/input.h"
#include "engine/utf8.h"

namespace engine::ui {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// Judges c as an addition at the end of text: for a DecimalNumber, '.' may follow "15" but not
// "1.5", and '-' needs an empty text.
bool InputField::accepts(ContentType type, std::string_view text, char32_t c) {
    if (c == utf8::kReplacement) return false;
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password: return c >= 0x20 || c == '\n';
        case ContentType::IntegerNumber: return is_digit(c) || (c == '-' && text.empty());
        case ContentType::DecimalNumber:
            return is_digit(c) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string_view::npos);
        case ContentType::Alphanumeric: return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case ContentType::Pin: return is_digit(c);
    }
    return false;
}

std::string InputField::validated(std::string_view text) const {
    std::string out;
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        // Each character is tested against the text kept so far, not the raw input. For an
        // IntegerNumber, "a-5" loses the 'a', then keeps the '-' because out is still empty,
        // giving "-5".
        const char32_t c = utf8::next(text, at);
        if (character_limit_ > 0 && count >= static_cast<size_t>(character_limit_)) break;
        if (c == '\n' && line_type_ == LineType::SingleLine) continue;
        if (!accepts(content_type_, out, c)) continue;
        utf8::append(out, c);
        ++count;
    }
    return out;
}

void InputField::set(std::string_view text, bool notify) {
    // Built before text_ changes, because text may be a view of text_ itself, as when the content
    // type or limit is set.
    std::string value = validated(text);
    if (value == text_) return;
    text_ = std::move(value);
    show();
    if (notify) on_value_changed_.invoke(text_);
}

void InputField::set_content_type(ContentType type) {
    content_type_ = type;
    set(text_, true);
    // set returns early when the text stays the same, yet the masking may have to change.
    show();
}

void InputField::set_character_limit(int limit) {
    character_limit_ = limit < 0 ? 0 : limit;
    set(text_, true);
}

void InputField::set_text_component(Text* text) {
    text_component_ = text;
    show();
}

void InputField::set_placeholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    show();
}

void InputField::show() {
    if (Text* shown = text_component_.get()) {
        if (content_type_ == ContentType::Password || content_type_ == ContentType::Pin)
            shown->set_text(std::string(utf8::length(text_), kMaskCharacter));
        else
            shown->set_text(text_);
    }
    if (Graphic* placeholder = placeholder_.get()) placeholder->set_enabled(text_.empty());
}

bool InputField::type(char32_t c) {
    if (c == '\b') {
        if (text_.empty()) return false;
        utf8::pop_back(text_);
        return true;
    }
    // Checked after '\b', so a full field can still be shortened.
    if (character_limit_ > 0 && utf8::length(text_) >= static_cast<size_t>(character_limit_)) return false;
    if (!accepts(content_type_, text_, c)) return false;
    utf8::append(text_, c);
    return true;
}

void InputField::activate_input_field() {
    if (!is_interactable() || read_only_) return;
    focused_ = true;
}

void InputField::deactivate_input_field() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that calls this method again does not raise a
    // second end.
    focused_ = false;
    on_end_edit_.invoke(text_);
}

void InputField::on_disable() {
    Selectable::on_disable();
    deactivate_input_field();
}

void InputField::on_select(PointerEventData& data) {
    Selectable::on_select(data);
    activate_input_field();
}

void InputField::on_deselect(PointerEventData& data) {
    Selectable::on_deselect(data);
    deactivate_input_field();
}

void InputField::on_pointer_click(PointerEventData&) {
    // A click on the selected field after an edit ended starts a new one.
    if (!focused_) activate_input_field();
}

void InputField::on_update_selected(PointerEventData&) {
    if (!focused_) return;
    // Takes the whole batch: "ab\ncd" typed into a single-line Standard field adds "ab", ends the
    // edit and discards "cd".
    const std::string typed = world().service<Input>().take_typed_text();
    // focused_ is tested for each character because a value listener may end the edit.
    for (size_t at = 0; at < typed.size() && focused_;) {
        const char32_t c = utf8::next(typed, at);
        if ((c == '\n' || c == '\r') && line_type_ == LineType::SingleLine) {
            deactivate_input_field();
            break;
        }
        if (type(c == '\r' ? U'\n' : c)) {
            show();
            on_value_changed_.invoke(text_);
        }
    }
}

}  // namespace engine::ui
