// What the hero tab page shows around its model: the owned and not-owned grids in rows of four with their
// row pools and the title between them, the three team toggles and rows, the tab badge, the crit popup and
// the two information boxes, and the answer to a team change (121) with the two cards flying to each
// other's places. It sits on the page's object and is the model's View.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/single_instance.h"
#include "core/net/NetSession.h"
#include "core/protocol/HeroMsg.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "heroes/UIheromainpage.h"

class UIHeroSlot;

class HeroPageView : public engine::SingleInstance<HeroPageView>, public UIheromainpage::View {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    // Makes a row of four cards of a kind (0 owned, 1 not owned) as the last child of the content.
    using RowTemplate = std::function<engine::GameObject*(engine::GameObject* content, int kind)>;

    static constexpr int kRowCards = 4;
    // The height of the scrolling list.
    static constexpr float kListHeight = 1110;
    static constexpr float kSwapSeconds = 0.45f;
    static constexpr double kLockSeconds = 0.7;
    // What an accepted change writes on the two cards: the values of a grid card and of a team card.
    static constexpr float kOwnedOffset = 1.05f;
    static constexpr float kTeamOffset = 0.5f;

    // The list (its vertical scrolling goes off while the swap overlay is open) and its content.
    engine::ui::ScrollRect* mScrolView = nullptr;
    engine::GameObject* content = nullptr;
    // The team toggles, their images and the two images they take.
    std::array<engine::ui::Toggle*, UIheromainpage::kTeams> mToggles{};
    std::array<engine::ui::Image*, UIheromainpage::kTeams> mToggleImages{};
    SpriteRef checkSpirte, notcheckSpite;
    // The row and title templates (built in code unless the scene gives others).
    RowTemplate mRowTemplate;
    std::function<engine::GameObject*(engine::GameObject* content)> mTitleTemplate;
    // Row pools by kind (0 owned, 1 not owned): rows ready for reuse and rows in use.
    std::array<std::vector<engine::Handle<engine::GameObject>>, 2> mHeroUICache{}, mHeroUIUsing{};
    // The cards of both grids in display order, and the title.
    std::vector<engine::Handle<engine::GameObject>> mAllGethero, mAllNotGethero;
    engine::Handle<engine::GameObject> mNotGetheroTitle;
    engine::ui::Button* btn_GlobalCrits = nullptr;
    engine::GameObject* readMes = nullptr;
    engine::GameObject* readMes2 = nullptr;
    engine::GameObject* scrollViewBG = nullptr;
    // The upper and the lower bound of the visible list area, that the hero popups keep inside.
    engine::GameObject* listTop = nullptr;
    engine::GameObject* listBottom = nullptr;
    // The hero tab's badge; its first child holds the count text.
    engine::GameObject* RedPoint = nullptr;
    // The incoming and the outgoing card of the change being animated.
    engine::Handle<engine::GameObject> tFrom, tTo;

    UIheromainpage* Page() const;

    // ---- View ----
    void ReturnAllRows() override;
    void ShowOwnedHero(size_t i, const UIheromainpage::hero_pd& h) override;
    void ShowNotOwnedHero(size_t i, const UIheromainpage::hero_pd& h) override;
    void CreateNotGetTitle() override;
    void DestroyNotGetTitle() override;
    void RefreshTwoGroupHeros() override;
    void RefreshRedPoint() override;
    void SetTeamToggle(int index) override;
    void ResetView() override;
    // Puts the list back at its top.
    void ScrollToTop();
    // The local y of the list's content when the list is at its top.
    float TopLocalY() const;
    void SetListScrolling(bool on) override;

    // Locked not-owned cards show the account level that unlocks them.
    void RefreshThirdGroupName();
    engine::GameObject* CloneHeroUIGroup(int kind);
    void DestroyHeroUIGroups(int kind);
    void DestroyHeroUIGroup(engine::GameObject* row, int kind);
    // The handler of team toggle k.
    void OnTeamToggle(int k, bool ison);
    void CheckReadMesIsShow();
    // The answer to a team change.
    void OnTeamChanged(const Protocal::set_enter_fight_hero_req::res& res);
    void ChangeHeroState();

    // The cards of the grid row that card i of a grid belongs to.
    UIHeroSlot* GridCard(int kind, size_t i) const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    void Build();
    engine::GameObject* TakeRow(int kind, size_t i);
    void ShowGridHero(int kind, size_t i, const UIheromainpage::hero_pd& h);
    // Without animation: the team row and both grids drawn again from the model.
    void Redraw(int team);

    NetSession::Listener mChangeAnswer;
};
