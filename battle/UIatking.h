// The battle HUD. Shown and hidden as an object.
//
// What the board and the SP counter use so far: the SP text and its place on screen, the deck cards, the
// hearts, the summon button and the boss tip. The references are set by whoever builds the page (scene
// content); any of them may be empty, and the code that uses them checks.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/app/PageInst.h"
#include "engine/object.h"
#include "engine/ui/text.h"

class UIHeroSlot;

class UIatking : public PageInst<UIatking> {
public:
    using GoHandle = engine::Handle<engine::GameObject>;

    static constexpr int kDeck = 5;
    static constexpr double kBossTipSeconds = 1.5;

    // The own and the other side's hearts, index 0..2.
    std::vector<GoHandle> mybloodHeart, enemybloodHeart;
    GoHandle mBloodObj1, mBloodObj2;
    // Deck cards: each carries a hero card widget (UIHeroSlot) naming its kind; an own card's sixth
    // child's first child is the count label.
    std::array<GoHandle, kDeck> myHeroSlot{}, enemyHeroSlot{};
    // The summon button; its child "Text" is the cost label.
    GoHandle btnCreatHero;
    engine::Handle<engine::ui::Text> mBtnCreatHeroSptext;
    // The shown SP.
    engine::Handle<engine::ui::Text> allNengliang;
    // The SP counter on screen: where the SP orbs fly.
    GoHandle UISpPosition;
    // The boss warning banner and its effect.
    GoHandle mBossTip, mEffect_bosstip;
    // Battle type: 0 versus, 1 co-op, 2 random arena, 3 master tournament.
    int mCurrentGametype = 0;
    // Seconds of game time since the last summon request.
    float t = 0;

    // Hides the hearts from index life on (a life past the last heart hides none; below 0 counts as 0).
    static void LoseBlood(int life, const std::vector<GoHandle>& hearts);
    // Toggles the boss banner: shown, it hides itself again after 1.5 s.
    void BossTip();

    // The kind shown by a deck card (its hero card widget's record), 0 for none.
    static int CardKind(const engine::GameObject* card);
    // The widget on a card (on the card or below it), or null.
    static UIHeroSlot* CardSlot(const engine::GameObject* card);
};
