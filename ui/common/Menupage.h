// The more-menu of the top bar: a small panel over a dimmed background with the entries that have no tab
// of their own (the two rankings, the replay TV, the battle history, the notices, the settings, the mail
// and the redeem codes). Each entry opens its page, sends the request that page needs, and closes the menu.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class Menupage : public engine::SingleInstance<Menupage> {
public:
    // The pages of the entries.
    // The replay TV's last page (arena level 21 and above).
    static constexpr int kTvTopIndex = 20;
    enum class Entry { PvpRank, PveRank, ZhiwuTV, Combatlog, Notice, Mail, Duihuanma };

    // What the menu does in the pages, registered at start-up by app/.
    class Pages {
    public:
        // Shows the page of an entry; the replay TV also gets its page index.
        virtual void show_page(Entry) = 0;
        virtual void tv_page_index(int) = 0;
        // Opening the menu hides the hero swap overlay and the two hero popups.
        virtual void hide_hero_overlays() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    engine::ui::Button *DuizhanPM_btn = nullptr, *XietongPM_btn = nullptr, *ZhiwuTV_btn = nullptr,
                       *ZhandouJL_btn = nullptr, *Qiandao_btn = nullptr, *Set_btn = nullptr, *mail_btn = nullptr,
                       *duihuanma_btn = nullptr;
    // The dimmed background; a tap on it closes the menu.
    engine::GameObject* mGray_bg = nullptr;
    // The versions of the ranking lists last received (the ranking pages write them).
    uint32_t mVersionPVP = 0;
    uint32_t mVersionPVE = 0;

    void Close();
    // The entries, as their buttons run them.
    void OnPvpRank();
    void OnPveRank();
    void OnZhiwuTV();
    void OnCombatlog();
    void OnNotice();
    void OnSet();
    void OnMail();
    void OnDuihuanma();

protected:
    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void Build();
};
