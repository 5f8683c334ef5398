// The self-select chest dialogs: the player taps a hero card of the dialog's list to choose the hero the
// chest grants, and the open button claims the chest with that hero. Each is shown and hidden as an object.
//
// A dialog lists one card for every hero the kind of chest may grant (type 0 self-select: the heroes whose
// `select` is 1; type 1 super self-select: `superSelect` 1), in table order; a new fill leaves no card of
// the last one. The page that opens a dialog gives it OnOpen, which sends the claim (the dialog itself does
// not know which page's chest it shows) and hides it on success. Open without a choice shows the toast
// "请选择一个英雄" and sends nothing; a chest known to be claimed only relabels the button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;

namespace self_select {

// The widgets of one dialog.
struct View {
    kit::Popup popup;
    kit::Panel panel;
    engine::GameObject* mModle = nullptr;   // where the chest picture goes
    engine::GameObject* modle = nullptr;    // the chest picture shown (none without a pool row)
    engine::GameObject* pre_pos = nullptr;  // parent of the hero cards
    engine::GameObject* effect = nullptr;   // the mark over the chosen card
    kit::LabelButton btn_open;
};

// Builds the dialog's widgets under root; open and close run the dialog's own steps.
View Build(engine::GameObject* root, std::function<void()> open, std::function<void()> close);
// Fills the dialog: the button's label by rec, the title and the cards by type, the chest picture of the
// pool boxid (none when the pool has no row).
void Fill(View& view, int type, int boxid, bool rec);
// The static ids a dialog of that type lists, in table order.
std::vector<int> Heroes(int type);

}  // namespace self_select

template <typename T>
class SelfSelectAlert : public engine::SingleInstance<T> {
public:
    // Sends the claim of the chest shown with (cur_boxidx, cur_sid); set by the page that opens the dialog.
    std::function<void(int boxidx, int sid)> OnOpen;
    self_select::View view;
    // The selection mark and the chosen hero, which the open button sends.
    engine::Handle<engine::GameObject> mEffect;
    int cur_sid = 0;
    int cur_boxidx = 0;  // 0 self-select, 1 super self-select

    // Fills and shows the dialog: type 0 self-select, 1 super self-select; boxid the chest pool of the
    // picture; rec true when the chest is known to be claimed.
    void Init(int type, int boxid, bool rec) {
        if (!view.panel.root) Make();
        self_select::Fill(view, type, boxid, rec);
        cur_boxidx = type;
        page::show(this);
    }

    // Chooses hero sid, whose card object is hh: the mark shows on that card.
    void Set_effect(engine::GameObject* hh, int sid) {
        cur_sid = sid;
        engine::GameObject* effect = mEffect.get();
        if (!effect) return;
        if (!effect->active_self()) effect->set_active(true);
        if (hh && hh->alive()) effect->set_position(hh->position());
    }

    // The open button.
    void Open();

protected:
    void awake() override {
        engine::SingleInstance<T>::awake();
        Make();
    }
    void on_disable() override {
        if (engine::GameObject* effect = mEffect.get()) effect->set_active(false);
        cur_sid = 0;
        cur_boxidx = 0;
    }

private:
    void Make() {
        if (view.panel.root) return;
        view = self_select::Build(this->game_object(), [this] { Open(); }, [this] { page::hide(this); });
        mEffect = engine::Handle<engine::GameObject>(view.effect);
    }
};

namespace self_select {
// The toast of an open without a choice.
void NoChoice();
}  // namespace self_select

template <typename T>
void SelfSelectAlert<T>::Open() {
    if (cur_sid == 0) {
        self_select::NoChoice();
        return;
    }
    if (OnOpen) OnOpen(cur_boxidx, cur_sid);
}

// Of the purchase activity, the newer purchase activity, the two cumulative-purchase pages and the master
// tournament's card shop.
class buy_active_alert : public SelfSelectAlert<buy_active_alert> {};
class buy_active_alert_new : public SelfSelectAlert<buy_active_alert_new> {};
class Buy_active_alert2 : public SelfSelectAlert<Buy_active_alert2> {
public:
    int cur_idx = 0;  // which of the cumulative page's four boxes
    void Init(int type, int boxid, bool rec, int idx) {
        cur_idx = idx;
        SelfSelectAlert<Buy_active_alert2>::Init(type, boxid, rec);
    }
};
class Buy_active_alert3 : public SelfSelectAlert<Buy_active_alert3> {
public:
    int cur_idx = 0;
    void Init(int type, int boxid, bool rec, int idx) {
        cur_idx = idx;
        SelfSelectAlert<Buy_active_alert3>::Init(type, boxid, rec);
    }
};
// The master card shop's self-select chest (Buy_active_alert6) sits with the lobby and marks its own cards.
