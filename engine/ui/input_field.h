// A one-line (or multi-line) text entry.
//
// Pressing the field selects it and starts editing; while editing, the text typed on the keyboard (Input)
// is added at the end, '\b' deletes the last character, and '\n' ends the edit of a single-line field.
// Editing also ends when the field loses the selection (pressing elsewhere). Each change raises
// on_value_changed; the end of an edit raises on_end_edit with the text.
// The content type filters what may be typed (and what set_text keeps), and the character limit counts
// code points (0: no limit).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

enum class ContentType {
    Standard,        // anything
    IntegerNumber,   // digits, with a '-' first
    DecimalNumber,   // digits, one '.', with a '-' first
    Alphanumeric,    // ASCII letters and digits
    Pin,             // digits, shown masked
    Password,        // anything, shown masked
};

enum class LineType { SingleLine, MultiLine };

class InputField : public Selectable, public PointerClickHandler, public UpdateSelectedHandler {
public:
    static constexpr char kMaskCharacter = '*';

    const std::string& text() const { return text_; }
    // Keeps what the content type allows, up to the character limit.
    void set_text(std::string_view text) { set(text, true); }
    void set_text_without_notify(std::string_view text) { set(text, false); }

    ContentType content_type() const { return content_type_; }
    void set_content_type(ContentType type);
    int character_limit() const { return character_limit_; }
    void set_character_limit(int limit);
    LineType line_type() const { return line_type_; }
    void set_line_type(LineType type) { line_type_ = type; }
    bool read_only() const { return read_only_; }
    void set_read_only(bool read_only) { read_only_ = read_only; }

    // Where the text shows (masked for Pin and Password), and what shows while it is empty.
    Text* text_component() const { return text_component_.get(); }
    void set_text_component(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void set_placeholder(Graphic* placeholder);

    Listeners<const std::string&>& on_value_changed() { return on_value_changed_; }
    Listeners<const std::string&>& on_end_edit() { return on_end_edit_; }

    bool is_focused() const { return focused_; }
    void activate_input_field();
    void deactivate_input_field();

    // Whether c may follow text for this content type.
    static bool accepts(ContentType type, std::string_view text, char32_t c);

    void on_select(PointerEventData& data) override;
    void on_deselect(PointerEventData& data) override;
    void on_pointer_click(PointerEventData& data) override;
    void on_update_selected(PointerEventData& data) override;

protected:
    void on_disable() override;

private:
    void set(std::string_view text, bool notify);
    // Adds one typed character; true when the text changed.
    bool type(char32_t c);
    void show();
    std::string validated(std::string_view text) const;

    std::string text_;
    ContentType content_type_ = ContentType::Standard;
    int character_limit_ = 0;
    LineType line_type_ = LineType::SingleLine;
    bool read_only_ = false;
    bool focused_ = false;
    Handle<Text> text_component_;
    Handle<Graphic> placeholder_;
    Listeners<const std::string&> on_value_changed_;
    Listeners<const std::string&> on_end_edit_;
};

}  // namespace engine::ui
