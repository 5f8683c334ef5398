// The shop tab: one scrolling page with the daily list (six slots for coins, with a countdown to the next
// list and a refresh after an ad), free diamonds after ads, the emotes for sale, four chest tiles and the
// offers: the limited offer, VIP, the month card, the first-purchase pack, the diamond packs (real money)
// and the coin packs (diamonds).
//
// Real money never starts a payment here: a tile sends its request behind the purchase gate of PayMgr,
// the server answers with a pay order, and the goods come in the tile's own answer. The chest dialog, the
// purchase dialog, the reward popup, the in-battle emote panel, the trophy road and the lobby are reached
// through the seam `pages`.
//
// The page is built in code on the UI kit; it registers its fourteen answer handlers when it is created
// (the login flow shows and hides it once for that), binds its taps and shows its names and prices the
// first time the player opens it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"
#include "engine/resources.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;

// One daily slot: what it sells, its price and its sold-out cover.
class ShopEveryDayRewards : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    int mSlotNum = 0;
    UIHeroSlot* Heroslot = nullptr;
    engine::ui::Image* mIcon = nullptr;  // the coins or keys picture, in the card's place
    engine::ui::Text* mPrice = nullptr;
    engine::ui::Text* mName = nullptr;
    engine::ui::Text* mPZ = nullptr;
    engine::ui::Text* mCount = nullptr;
    engine::ui::Image* mPriceIcon = nullptr;  // the coin before the price (hidden for a free slot)
    engine::GameObject* Gray = nullptr;
    engine::ui::Button* mButton = nullptr;

    uint32_t mRewardsType = 0;
    uint32_t hero_sid = 0;
    uint32_t price = 0;
    uint32_t count = 0;
    std::optional<Protocal::hero_pd> mHero;
    SpriteRef icon;

    // Fills the slot. buy_count 1 shows the sold-out cover, 0 takes it away, any other value leaves it.
    void SetData(uint32_t type, const std::optional<Protocal::hero_pd>& hero, uint32_t coin, std::string_view name,
                 std::string_view pz, SpriteRef sprite, uint32_t buy_count, uint32_t shuliang);
    void BuyOut(bool out);
    [[nodiscard]] bool bought() const;
};

class UIshopmainpage : public engine::SingleInstance<UIshopmainpage> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr size_t kSlots = 6;
    static constexpr size_t kEmojiTiles = 8;
    static constexpr size_t kDiamondPacks = 6;
    static constexpr size_t kCoinPacks = 6;
    // Item types of a daily slot.
    static constexpr uint32_t kCoins = 1;
    static constexpr uint32_t kKeys = 6;
    // The fixed product rows.
    static constexpr int kMonthCardRow = 1;
    static constexpr int kFirstPackRow = 2;
    static constexpr int kVipRow = 4;
    static constexpr int kPoolRows[2] = {7, 8};
    static constexpr uint32_t kFirstPackHero = 39;
    static constexpr uint32_t kMonthCardDays = 30;
    static constexpr uint32_t kOfferRefreshes = 10;
    static constexpr int64_t kEarlyFirstPaySeconds = 3'659'999;
    static constexpr std::string_view kCreateTimeKey = "CreateRoleUTCtime";

    // What the page asks of the pages above it, filled by app/.
    class Pages {
    public:
        // The chest dialog for chest sid (pos: 1, 2 the card pools, 6, 7 the premium chests, 0 the preview).
        virtual void open_chest(int sid, uint64_t opent, int pos, bool pool) = 0;
        // The chest dialog's start button hidden (the preview shows the chest only).
        virtual void hide_chest_start() = 0;
        // The purchase dialog: a daily slot (mode 1), an emote (mode 2), a diamond pack (mode 3) or a coin
        // pack (mode 4); hero is set for a hero-card slot, sprite otherwise.
        virtual void buy_item(int mode, int slot, const std::optional<Protocal::hero_pd>& hero, SpriteRef sprite,
                              uint32_t count, double price) = 0;
        virtual void buy_emoji(uint32_t sid) = 0;
        virtual void hide_buy() = 0;
        // The reward popup: a resource, or a hero's cards.
        virtual void reward(SpriteRef sprite, std::string_view name, int count) = 0;
        virtual void reward_hero(const Protocal::hero_pd& hero, int cards) = 0;
        // An emote bought: the in-battle emote panel offers it.
        virtual void add_emoji(uint32_t sid) = 0;
        // VIP bought: the trophy road opens its VIP rewards.
        virtual void vip_bought() = 0;
        // The lobby's co-op tries.
        virtual void pve_count(int cur, int max) = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    // ---- state ----
    uint32_t version = 0;
    uint32_t KeyCounts = 0;
    bool ShopBtnStata = true;
    int64_t mTimeInTop = 0;
    int64_t mTimeRefreshBtn = 0;
    int priceId = 0;
    int64_t mRectictedShopCutTime = 0;
    bool mc_ = false;
    bool mFirstShown = false;
    // The emote ids of the tiles in order (0: a tile without an emote).
    std::vector<uint32_t> mOwnedEmojis;

    // ---- widgets ----
    engine::GameObject* mContent = nullptr;
    engine::ui::ScrollRect* mScroll = nullptr;
    std::vector<ShopEveryDayRewards*> mSlots;
    engine::ui::Text* mDjsTime = nullptr;
    kit::LabelButton btn_shop;
    kit::LabelButton btn_LGkeys;
    engine::GameObject* btn_LGkeys_ad = nullptr;  // the ad mark
    engine::ui::Text* LgCountsText = nullptr;
    kit::RedPoint mSmallRedPoint;
    struct EmojiTile {
        uint32_t sid = 0;
        engine::GameObject* root = nullptr;
        engine::ui::Button* button = nullptr;
        engine::ui::Image* picture = nullptr;
        engine::ui::Image* currency = nullptr;
        engine::ui::Text* price = nullptr;
        engine::GameObject* owned = nullptr;
    };
    std::vector<EmojiTile> mBQ;
    SpriteRef mCoinSmallIcon, mKeySmallIcon, mCoinSprite, mKeySprite;
    std::shared_ptr<engine::ui::Material> mBlackWhite;
    struct ChestTile {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* name = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Image* currency = nullptr;
    };
    ChestTile mFirTbox, mSecTbox, mThirTbox, mFourTbox;
    engine::ui::Button* mLook_LG_Obj = nullptr;
    engine::ui::Text* tbox_tip = nullptr;

    // The limited offer.
    engine::GameObject* mRestrictedShopObj = nullptr;
    engine::GameObject* mRestrictedShopBg = nullptr;
    UIHeroSlot* mPlantslot = nullptr;
    engine::ui::Image* mPlantImage = nullptr;
    engine::ui::Image* mCoinOrDaimondSprite = nullptr;
    engine::ui::Text* mCount = nullptr;
    kit::LabelButton mRestrictedPrice;
    engine::ui::Text* mLBtime = nullptr;
    kit::LabelButton btn_re_Restrict;
    engine::GameObject* btn_re_Restrict_ad = nullptr;
    // VIP.
    engine::GameObject* mVIPObj = nullptr;
    engine::ui::Button* mVIPButton = nullptr;
    engine::ui::Image* mVIPImage = nullptr;
    engine::ui::Image* mVIPImage2 = nullptr;
    engine::ui::Text* mVipPriceText = nullptr;
    // The month card.
    engine::GameObject* mMonthCardObj = nullptr;
    engine::ui::Text* mDayCount = nullptr;
    kit::LabelButton btn_RecRewards;
    // The first-purchase pack.
    engine::GameObject* mShouchongObj = nullptr;
    engine::GameObject* mShouchongBg = nullptr;
    engine::GameObject* mShouchongFly = nullptr;
    UIHeroSlot* mShouchongHero = nullptr;
    kit::LabelButton mShouchongPrice;
    engine::ui::Button* hero_info_btn = nullptr;
    // Diamond packs (real money) and coin packs (diamonds).
    engine::GameObject* mDiamondObj = nullptr;
    std::vector<engine::ui::Button*> mDiamond_slots;
    std::vector<engine::ui::Text*> mDiamond_count;
    std::vector<engine::ui::Text*> mDiamond_price;
    engine::GameObject* mCoinObj = nullptr;
    std::vector<engine::ui::Button*> mCoin_slots;
    std::vector<engine::ui::Text*> mCoin_count;
    std::vector<engine::ui::Text*> mPay_diamond_count;
    SpriteRef mSpriteDiamond, mSpriteCoin;

    // ---- operations ----
    // The login answer: the emote tiles and what is owned, the free-diamond tries asked (194), the offers'
    // flags.
    void SetEmoji(const Protocal::login::res& answer);
    void SetRestrictedShop(const shoplist_req::res& answer);
    void setRestrictMoney(int priceId);
    // Shows every hero slot again with the hero's owned level and cards.
    void RefreshHeroSlots();

    // The taps.
    void OnSlotTap(size_t slot);
    void OnRefreshTap();
    void OnKeysTap();
    void OnEmojiTap(size_t tile);
    void OnChestTap(int tile);  // 0..3 the four chest tiles, 4 the preview
    void OnOfferBuyTap();
    void OnOfferRefreshTap();
    void OnVipTap();
    void OnMonthCardTap();
    void OnFirstPackTap();
    void OnFirstPackHeroTap();
    void OnDiamondTap(size_t pack);
    void OnCoinTap(size_t pack);

    // What the purchase dialog sends on "buy".
    void SendSlotBuy(uint32_t slot) const;
    static void SendEmojiBuy(uint32_t sid);
    // Through the purchase gate; false when a purchase is in progress.
    static bool SendDiamondPack(size_t pack);
    static void SendCoinPack(size_t pack);

    // The answers.
    void OnShopList(const shoplist_req::res& answer);
    void OnBuyItem(const shop_buy_item::res& answer);
    void OnBuyEmoji(const shop_buy_emojis_req::res& answer);
    void OnAdRefresh(const shop_ad_refresh::res& answer);
    void OnKeyCounts(const shop_getkey_counts::res& answer);
    void OnGetKey(const shop_lg_getkey::res& answer);
    void OnOfferBuy(const restricted_shops_buy::res& answer);
    void OnOfferRefresh(const restricted_refresh_res& answer);
    void OnVipBuy(const vip_buy::res& answer);
    void OnMonthCardBuy(const buy_mc::res& answer);
    void OnMonthCardClaim(const rec_mc::res& answer);
    void OnFirstPay(const on_first_pay::res& answer);
    void OnDiamondPack(const on_shop_diamond::res& answer);
    void OnCoinPack(const on_shop_coin::res& answer);

    // The timed methods (run every second while counting).
    void PageTopCutTime();
    void RefreshLG_btn();
    void RectictedShopTime();

    // The content's scroll (its local y) that shows the coin packs at the top, and the largest scroll (the
    // diamond packs at the bottom in view).
    [[nodiscard]] float CoinSectionScroll() const;
    [[nodiscard]] float BottomScroll() const;

    // Whether an image shows the grey material.
    [[nodiscard]] bool Greyed(const engine::ui::Image* image) const;
    [[nodiscard]] bool OfferBought() const { return Greyed(mPlantImage); }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void Build();
    void BuildDaily(engine::GameObject* content, float& y);
    void BuildEmojisAndChests(engine::GameObject* content, float& y);
    void BuildOffers(engine::GameObject* content, float& y);
    void BuildPacks(engine::GameObject* content, float& y);
    void RegisterHandlers();
    void FirstShow();
    void ApplyEdition();
    void ShowChestNames();
    void ShowPacks();
    void Grey(engine::ui::Image* image, bool grey) const;
    void GreyUnder(engine::GameObject* root, bool grey) const;
    void GreyRefreshButton(bool grey);
    void GreyOfferRefresh(bool grey);
    void StartRefreshCooldown(int64_t seconds);
    void ShowKeyTries(uint32_t remain);
    void SetRefreshLabel(std::string_view source);
    void SetMonthCardLabel(std::string_view text, bool translate);
};
