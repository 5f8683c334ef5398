// The battle HUD: both players' names, rank icons and five-card decks, the hearts, the SP counter, the
// summon button, the in-battle level-up of hero kinds, the exit buttons, the boss timer and the layouts of
// the modes. Shown and hidden as an object; it lives as long as the main scene.
//
// The references are set by whoever builds the page (scene content); any of them may be empty, and the
// code that uses them checks. A deck card comes with the parts the HUD writes (DeckCard): the level
// label; on an own card also the picture drawn grey with the card, the cost label with its SP icon and
// the count label; an own card plays the clip "SPshake" of its Animation.
//
// The HUD only asks (32 summon, 41 level-up); it applies the level-up answer 43 itself, the board the
// summon answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "engine/object.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UIHeroSlot;
class NetSession;
class ByteStream;

class UIatking : public engine::SingleInstance<UIatking> {
public:
    using GoHandle = engine::Handle<engine::GameObject>;
    using TextHandle = engine::Handle<engine::ui::Text>;
    using ImageHandle = engine::Handle<engine::ui::Image>;
    using ButtonHandle = engine::Handle<engine::ui::Button>;
    using EnterRes = Protocal::battle_enter_req::res;
    using RestoreRes = Protocal::battle_restore_req::res;
    using DataRes = Protocal::fight_enter_data_req::res;

    // What the HUD opens and hides in the pages above it: the emote page (social/) and the lobby (match/).
    // app/ registers it at start-up.
    class Pages {
    public:
        // The emote button: the emote page's selection opens.
        virtual void OpenEmotes() = 0;
        // The HUD is shown: the lobby hides.
        virtual void HideLobby() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    static constexpr int kDeck = 5;
    static constexpr int kMaxLvl = 5;
    static constexpr double kBossTipSeconds = 1.5;
    static constexpr float kSummonGap = 0.2f;  // seconds of game time between two summon requests
    // The hero detail page opened from a card: above the HUD (50), the round banners (55) and the boss panel (60).
    static constexpr int kDetailOrder = 65;
    // A deck card and the parts of it that the HUD writes, as its builder hands them over.
    struct DeckCard {
        GoHandle card;         // carries the hero card widget (UIHeroSlot) naming its kind
        TextHandle lvl;        // the level label
        ImageHandle picture;   // own cards: drawn grey with the card
        TextHandle cost;       // own cards: the level-up cost label...
        ImageHandle costIcon;  // ...and its SP icon
        TextHandle count;      // own cards: the number of heroes of this kind on the board

        engine::GameObject* get() const { return card.get(); }
        engine::GameObject* operator->() const { return card.get(); }
    };

    // The own and the other side's hearts, index 0..2.
    std::vector<GoHandle> mybloodHeart, enemybloodHeart;
    GoHandle mBloodObj1, mBloodObj2;
    // Deck cards: each carries a hero card widget (UIHeroSlot) naming its kind.
    std::array<DeckCard, kDeck> myHeroSlot{}, enemyHeroSlot{};
    // Drawn on an own card while its level-up is not affordable.
    std::shared_ptr<engine::ui::Material> mBlackWhiteMaterial;
    // The summon button; its child "Text" is the cost label.
    GoHandle btnCreatHero;
    ButtonHandle btnExit, btnConversation;
    // The replay mask and its buttons.
    GoHandle Mask_Image;
    ButtonHandle Mask_btnexit, Mask_fastForward;
    // The shown SP.
    TextHandle allNengliang;
    // The summon cost label (the first child of btnCreatHero, taken at the first start when not set).
    TextHandle mBtnCreatHeroSptext;
    TextHandle mName, eName;
    // Battle type: 0 versus, 1 co-op, 2 random arena, 3 master tournament.
    int mCurrentGametype = 0;
    ImageHandle eExpIcon, mExpIcon;
    // Seconds of game time since the last summon request.
    float t = 0;
    // The information button of each own card.
    std::array<ButtonHandle, kDeck> HeroMes{};
    // The SP counter on screen: where the SP orbs fly.
    GoHandle UISpPosition;
    // The co-op round and points panel.
    GoHandle Pve_round_jf;
    TextHandle Pve_round_text, Pve_jf_text;
    // The boss warning banner and its effect.
    GoHandle mBossTip, mEffect_bosstip;
    // The master-tournament panel: timer, the other side's score, the own score.
    GoHandle dashiObj;
    TextHandle dashiTime, dashidfjf, dashiwfjf;
    // Replay speed state: both false at scale 1, the first set at 2, both set at 4.
    bool mask_Fast_fir = false, mask_Fast_sec = false;
    // The co-op chat: its send button, the button that opens the chat page and the one that closes it,
    // the input, the list the bubbles go into, the partner's line alert, and the bubble templates.
    GoHandle mBtn_send;
    ButtonHandle mBtn_conversation_sec, mConv_closebtn;
    engine::Handle<engine::ui::InputField> mConv_text;
    GoHandle mConversationPage, mScrollView, mEnemyAlert;
    std::string talk_mine = "battle/talk_mine", talk_other = "battle/talk_other";
    static constexpr double kEnemyAlertSeconds = 3.0;
    // The colour the boss timer text starts with.
    engine::ui::Color gray = engine::ui::Color::white();
    // The boss timer panel.
    ImageHandle NextBossIcon;
    TextHandle NextBossText;
    GoHandle timeBg;
    // The layout: 1 versus and random arena, 2 co-op, 3 master tournament.
    int mType = 0;
    // The boss countdown and the master-tournament countdown.
    int mHour = 0, mMin = 0, mS = 0;
    int dashiMin = 0, dashiS = 0;
    // Chat bubbles of this battle.
    std::vector<GoHandle> mItems;

    // ---- called by the entry and restore routines, the entry dialog and the replay player ----
    // Stores the layout and shows the panels of type (1 versus and random arena, 2 co-op, 3 master).
    void Pvp_Pve(int type);
    // The own name and the five own deck cards of the fight data, each at level 1.
    void SetMySlotData(const DataRes& res);
    // The other name, deck and both rank icons of a battle start.
    void SetEnemySlotData(const EnterRes& res);
    // Names, rank icons, both decks and their battle levels of a restored battle.
    void SetEnemySlotData(const RestoreRes& res);
    // The own cards from mine and both sides' battle levels.
    void CheckHero_lvlmax(const RestoreRes::player& mine, const RestoreRes::player& other);
    // The boss timer of a restored battle (nothing without a boss warning).
    void RestoreReq(const RestoreRes& res);

    // ---- called by the board ----
    // Hides the hearts from index life on (a life past the last heart hides none; below 0 counts as 0).
    static void LoseBlood(int life, const std::vector<GoHandle>& hearts);
    // Toggles the boss banner: shown, it hides itself again after 1.5 s.
    void BossTip();
    // Stops the boss countdown.
    void Result_nt();
    // Writes the summon cost into the summon button's label "Text".
    void SetCreatHeroCost(uint32_t cost);

    // ---- the boss timer ----
    // Starts the timer of the next boss: a countdown of cd seconds (versus layout) or its round (co-op).
    void SetNextBoss_nt(uint32_t boss_sid, uint32_t cd, bool hideEffect = true);
    void TimeCutdown(int s);
    // One second of the boss countdown.
    void Ontime();
    // The master-tournament countdown set to the server's seconds left, unless the local one runs and is
    // less than 4 s away.
    void DashiResync(uint32_t cd);
    // One second of the master-tournament countdown.
    void DashiOntime();

    // Notices of the HUD, dropped while no board exists: boss warning 82, master-tournament time 87,
    // own score 90, the other side's score 91.
    static void OnBossWarning(NetSession* ns, const battle_boss_warning_nt& msg);
    static void OnMasterTime(NetSession* ns, const battle_great_pvp_rtime& msg);
    // The own (90) or the opponent's (91) tournament score.
    static void OnMasterScore(bool own, uint32_t score);
    // The round start 57: the round banner of the mode, and in co-op the round and its points.
    static void OnRoundStart(NetSession* ns, const Protocal::battle_start_round_nt& nt);
    void RoundStart(const Protocal::battle_start_round_nt& nt);

    // ---- replay speed and chat ----
    // The replay mask's speed button: 1 -> 2 -> 4 -> 1; its label names the speed of the next click.
    void Mask_fastForwardClick();
    // A chat bubble: 2 an own line (echoed by the server), 1 the partner's (also shown as an alert for
    // 3 s after the latest one); any other type nothing.
    void SetConversation(int type, const std::string& content);
    void HideAlert();
    void OpenConversation();
    void CloseConversation();
    // Sends the input as a chat line when it is not empty; the input is cleared either way.
    void SendConversation();

    // ---- buttons ----
    // The summon button: asks for a summon when the shown SP covers the cost, no replay plays and more
    // than 0.2 s of game time passed since the previous request.
    void CreatHeroBtn();
    // The press on own card i: asks for the level-up of its kind.
    void OnCardPress(size_t i);
    // The information button of own card i: the hero detail page without its upgrade area.
    void OnHeroMes(size_t i);
    void OnExit();
    void OnReplayExit();

    // Greys the own cards whose next level the real SP does not cover.
    void RefreshCardsGray();
    // The level-up answer 43.
    static void OnLvlUpAnswer(NetSession* ns, const Protocal::battle_hero_lvlup_req::res& res);
    void ApplyLvlUp(const Protocal::battle_hero_lvlup_req::res& res);
    // The toast text of a level-up error, empty for none.
    static std::string LvlUpErrorText(uint32_t error);

    // The kind shown by a deck card (its hero card widget's record), 0 for none.
    static int CardKind(const engine::GameObject* card);
    // The widget on a card (on the card or below it), or null.
    static UIHeroSlot* CardSlot(const engine::GameObject* card);
    // The level label text of a battle level: "+" (live) or "+ " (restore) and the level, "MAX" at 5.
    static std::string LvlLabel(int lvl, bool restored);
    // The integer value of a label ("0" and unreadable texts give 0).
    static int LabelValue(const engine::ui::Text* text);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    // The card widget shows kind sid's record (or no record).
    static void ShowKind(engine::GameObject* card, uint32_t sid);
    // An own card's cost label and SP icon enabled or not, with text.
    static void SetCost(const DeckCard& card, const std::string& text, bool enabled, bool shown);
    static void SetRankIcon(const ImageHandle& icon, uint32_t exp);
    bool wired_ = false;
};
