// Controls the pointer can press and select, and the plain button.
//
// A selectable becomes the selected object when pressed (if interactable). Its visual state (normal,
// highlighted, pressed, selected, disabled) is data: tint() is the colour a renderer multiplies its target
// graphic by; the graphic's own colour is left alone.
#pragma once

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/types.h"

namespace engine::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = {0.96f, 0.96f, 0.96f, 1};
    Color pressed = {0.78f, 0.78f, 0.78f, 1};
    Color selected = {0.96f, 0.96f, 0.96f, 1};
    Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable);
    // Interactable, alive and shown.
    bool is_interactable() const { return interactable_ && is_active_and_enabled(); }

    // The graphic that shows its state; by default the one on its own object.
    Graphic* target_graphic() const { return target_graphic_.get(); }
    void set_target_graphic(Graphic* graphic) { target_graphic_ = graphic; }
    ColorBlock colors;

    SelectionState state() const;
    Color tint() const;
    bool is_pressed() const { return pressed_; }
    bool is_hovered() const { return hovered_; }
    // Makes it the selected object of the event system.
    void select();

    void on_pointer_down(PointerEventData& data) override;
    void on_pointer_up(PointerEventData& data) override;
    void on_pointer_enter(PointerEventData& data) override;
    void on_pointer_exit(PointerEventData& data) override;
    void on_select(PointerEventData& data) override;
    void on_deselect(PointerEventData& data) override;

protected:
    void awake() override;
    void on_disable() override;

private:
    Handle<Graphic> target_graphic_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    bool has_selection_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    // Raised on a click while interactable.
    Listeners<>& on_click() { return on_click_; }

    void on_pointer_click(PointerEventData& data) override;

private:
    Listeners<> on_click_;
};

}  // namespace engine::ui
