// The chest dialog: one chest before it is opened, its model, name, level and what it holds at the
// player's level (a preview from the chest table; the server decides what the chest gives), and the one
// action that fits its kind: start the unlock timer (124), watch the countdown and speed it up by an ad
// (166) or for diamonds (196), both answered on 167; open a shop chest (126 from 3), the seed chest (126
// from 2), a master chest (126 from 6), or buy a card-pool chest (222, the cards come in 221 and go to the
// reveal). The open answer 127 belongs to the lobby.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/tbox_h.h"
#include "core/protocol/HeroMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

struct TboxSD_Record;
class UIHeroSlot;

class baoxiangpage : public engine::SingleInstance<baoxiangpage> {
public:
    static constexpr size_t kHeroCards = 10;
    static constexpr const char* kOntime = "Ontime";
    // The store key (after the login player id) of the seed chest's once-per-player bridge report.
    static constexpr const char* kSeedMarker = "cmpt_xsyd";
    // The constant with the diamond speed-up's price.
    static constexpr int kSpeedUpPriceId = 22;

    // The contents preview of a chest at an account level.
    struct Preview {
        std::string coins;                 // "X" + coins
        std::string key;                   // key chance, "5%" (empty for the coins-only chests from id 5)
        std::array<std::string, 3> cards;  // card counts of the three qualities
        std::string extra;                 // "1" when certain, else its chance, "0.1%"
    };
    [[nodiscard]] static Preview PreviewOf(const TboxSD_Record& box, int sid, int level);
    // A card factor times the level's count: its whole part above 1, "0" for none, else "1".
    [[nodiscard]] static std::string CardText(float v);
    // A number in its shortest default decimal form (3, 0.5, 6.5).
    [[nodiscard]] static std::string Decimal(double v);
    // The countdown text: hours and minutes.
    [[nodiscard]] static std::string ClockText(int hour, int min);

    // The first ten records of the card-pool table, shown on the pools' hero cards.
    std::vector<tbox_h::Record> mHeroCards;

    // The views (built on the kit when the dialog is created).
    kit::Panel mPanel;
    engine::GameObject* mModelpoint = nullptr;
    engine::Handle<engine::GameObject> mCurrentTbox;
    engine::ui::Text* mTitleName = nullptr;
    engine::ui::Text* mLevelLabel = nullptr;  // the account level + "阶宝箱"
    engine::GameObject* mValue1 = nullptr;
    engine::GameObject* mValue2 = nullptr;
    engine::GameObject* mOnlyCoinPage = nullptr;
    engine::GameObject* mCoinAndKeyPage = nullptr;
    engine::ui::Text* mCointext = nullptr;
    engine::ui::Text* mKeytext = nullptr;
    engine::ui::Text* mKeyTitle = nullptr;
    engine::ui::Text* mOnlyCointext = nullptr;
    engine::ui::Text* mPcardtext = nullptr;
    engine::ui::Text* mXcardtext = nullptr;
    engine::ui::Text* mYcardtext = nullptr;
    engine::ui::Text* mCcardtext = nullptr;
    kit::LabelButton mStartOnclickBtn;
    engine::ui::Text* mStartHours = nullptr;
    engine::GameObject* mDaojishiPage = nullptr;
    engine::ui::Text* mTimeDaojishi = nullptr;
    kit::LabelButton mEndOnclickBtn;     // speed-up for diamonds (opens the buy tip)
    kit::LabelButton mEndOnclickBtn_lg;  // speed-up by an ad
    engine::ui::Text* mEndOnclickDamionstext = nullptr;
    kit::Popup mBuytip;
    engine::GameObject* mBuytippage = nullptr;
    engine::ui::Button* btn_Buy = nullptr;
    engine::ui::Button* btn_Buyclose = nullptr;
    kit::LabelButton mShopOnclickBtn;
    engine::GameObject* mZhongziBtn = nullptr;
    engine::ui::Button* mBtnZhongzi = nullptr;
    engine::GameObject* mDashiBtn = nullptr;
    engine::ui::Button* mBtnDashi = nullptr;
    engine::ui::Text* DashiTxt = nullptr;
    kit::LabelButton mCardpoolBtn;
    std::vector<UIHeroSlot*> mV_four, mV_six;
    std::vector<engine::GameObject*> mLG_Objs, mNG_Objs;
    engine::ui::Button* mBtnclose = nullptr;

    // The position sent with unlock, speed-up and shop-open requests, the chest shown, the countdown.
    int mCurrentTboxIndex = 0;
    int curTboxId = 0;
    int mHour = 0, mMin = 0, mS = 0;

    void InitTbox_h();
    // Shows the chest sid: its unlock start (0: not started), its position and whether it is a card pool.
    void InitPage(int sid, uint64_t opent, int posIndex, bool CardPool);
    // The unlock of chest sid started at opent: the countdown shows.
    void StartOnclick(uint64_t opent, int sid);
    // Hides the countdown and the dialog.
    void BreakOntime();
    // Hides the start button (the shop's preview shows the chest only).
    void HideStart();
    void TimeCutdown(int s);
    // One countdown second.
    void Ontime();

    // The answers.
    void OnSpeedUp(const Protocal::ad_dec_opentime_req::res& res);
    void OnCardPool(const tbox_h_result& res);

    // The buttons.
    void OnStart();
    void OnDiamondSpeedUp();
    void OnBuySpeedUp();
    void OnAdSpeedUp();
    void OnShop();
    void OnSeed();
    void OnMaster();
    void OnCardPoolBuy();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void Build();
    void PlaceModel(const std::string& path);
    void SetLeft(int64_t left);
    void ShowOnly(engine::GameObject* action);

    void FirstRun();

    bool mRan = false;    // shown once: the edition's objects are set
    bool mShown = false;  // shown since the last hide
    engine::ui::Text* mBuyPrice = nullptr;
};
