/*
 * Runs the lucky wheel: server windows decide whether it is open and whether draws cost an ad or
 * diamonds, and the table's prizes fill the items around the disc. The server picks the prize; the
 * answer to a draw is stored as a callback in cb and runs at once when Jump is set, or after a
 * light has stepped round the items and stopped on the prize. update drives that light by a
 * countdown, while each item fades its own flash. The page's awake must run before login, since
 * login walks the built items. isMoving and mDrawPending together keep a second draw from
 * starting.
 */
#include "progression/flower_page.h"

#include <cmath>
#include <random>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/world.h"
#include "progression/RecRewards.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

// Goes through ModifyLanguage when the text's object carries one, as mTiptext does, and otherwise
// writes the text directly.
void set_label(engine::ui::Text* text, const std::string& value) {
    if (ModifyLanguage* lg = ModifyLanguage::get(text->game_object())) lg->SetLG(value);
    else text->set_text(value);
}

int ctt(int id) { return Ctt::GetInt(id); }

}  // namespace

// ---- an item ----

void flower_item::login() {
    // img doubles as the built flag, so the repeated calls from awake, the page's login and
    // SetData build the views once.
    if (img) return;
    GameObject* root = game_object();
    img = widgets::image(root, "img", {190, 190});
    img->set_sprite(progress::picture(root, "ui/common/button_orange"));
    // Alpha 0 hides the highlight; from here on only the alpha changes.
    img->set_color({1, 1, 1, 0});
    mHb_img = widgets::image(root, "mHb_img", {100, 100}, {0, 20});
    mCard_img = widgets::image(root, "mCard_img", {90, 110}, {0, 20});
    mTbox_point = widgets::rect(root, "mTbox_point", {110, 110}, {0, 20});
    widgets::image(mTbox_point, "model", {110, 110})->set_sprite(progress::picture(root, kit::icon_path("chest")));
    mHero_point = widgets::rect(root, "mHero_point", {110, 110}, {0, 20});
    // SetData finds this image as child 0 of mHero_point and gives it the hero's picture, so it
    // must stay the first child.
    widgets::image(mHero_point, "model", {110, 110});
    mCount = kit::label(root, "mCount", "", {170, 46}, {0, -60}, kit::kSmallSize, false);
    mCount->set_color(kit::palette::kInk);
    Clean();
}

void flower_item::Clean() {
    for (GameObject* o : {mHb_img->game_object(), mCard_img->game_object(), mTbox_point, mHero_point}) o->set_active(false);
}

void flower_item::SetData(const TurntableSD_Record& record) {
    login();
    Clean();
    // Keeps a pointer to the table's own row, not a copy, so the row has to outlive the item or
    // the next SetData.
    mRecord = &record;
    mCount->set_text("X" + std::to_string(record.count));
    flower_page* page = flower_page::inst;
    // The coin, diamond and card sprites belong to the page; without it only the count text is
    // set.
    if (!page) return;
    switch (record.item_type) {
        case 1: case 2:
            mHb_img->set_sprite(record.item_type == 1 ? page->mCoin : page->mDiamond);
            mHb_img->game_object()->set_active(true);
            break;
        case 3: case 4: case 5: case 6: {
            // Types 3 to 6 map to indexes 0 to 3, so type 5 shows mPthree.
            const progress::SpriteRef cards[] = {page->mPone, page->mPtwo, page->mPthree, page->mPfour};
            mCard_img->set_sprite(cards[record.item_type - 3]);
            mCard_img->game_object()->set_active(true);
            break;
        }
        case 7:
            // For a hero prize the count column holds the hero's id, not an amount, which is why
            // the label is then overwritten with "X1".
            if (const HeroSD_Record* hero = HeroSD::inst ? HeroSD::inst->find(record.count) : nullptr)
                mHero_point->child(0)->get_component<engine::ui::Image>()->set_sprite(progress::picture(game_object(), hero->icon));
            else Log::error("flower_item: no hero ", record.count);
            mHero_point->set_active(true);
            mCount->set_text("X1");
            break;
        case 8:
            mTbox_point->set_active(true);
            mCount->set_text("X1");
            break;
        default: break;
    }
}

// One flash: update fades it from full to nothing and it does not restart.
void flower_item::HitOn() {
    mLoop = false;
    mFlash = kFlashSeconds;
}

// Marks the prize: the flash restarts each time it runs out, until startHit or HitOn clears mLoop.
void flower_item::endHit() {
    mLoop = true;
    mFlash = kFlashSeconds;
}

void flower_item::startHit() {
    mLoop = false;
    mFlash = 0;
    if (img) img->set_color({1, 1, 1, 0});
}

bool flower_item::lit() const { return img && img->color().a > 0; }

void flower_item::update() {
    // An item with no flash left and no loop costs nothing per frame. The frame that ends a single
    // flash still gets past this test and writes alpha 0.
    if (!img || (mFlash <= 0 && !mLoop)) return;
    mFlash -= float(world().clock().delta_time());
    // Adding a full period instead of resetting keeps the overshoot, so the blink holds its rhythm
    // at uneven frame times.
    if (mFlash <= 0 && mLoop) mFlash += kFlashSeconds;
    img->set_color({1, 1, 1, std::max(mFlash, 0.0f) / kFlashSeconds});
}

// ---- the page ----

void flower_page::awake() {
    engine::SingleInstance<flower_page>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 32);
    mPanel = kit::panel(root, "panel", "幸运转盘", {1020, 1500}, {0, -20}, {.close_hides = false});
    btn_close = mPanel.close;
    // A tap during a spin is ignored, because on_disable would drop the prize callback waiting in
    // cb.
    btn_close->on_click().add_listener([this] {
        if (!isMoving) page::hide(this);
    });
    mCoin = progress::picture(root, kit::icon_path("coin"));
    mDiamond = progress::picture(root, kit::icon_path("gem"));
    for (auto [sprite, q] : {std::pair{&mPone, 1}, std::pair{&mPtwo, 2}, std::pair{&mPthree, 3}, std::pair{&mPfour, 4}})
        *sprite = progress::quality_cards(root, q);
    GameObject* wheel = widgets::rect(mPanel.content, "wheel", {900, 900}, {0, 200});
    widgets::image(wheel, "disc", {880, 880})->set_sprite(progress::picture(root, kit::icon_path("wheel")));
    for (size_t i = 0; i < kItems; ++i) {
        // Clockwise from the top.
        const float a = float(i) * 6.2831853f / float(kItems);
        // The first item sits at (0, 360) and one a quarter of the way round at (360, 0). The
        // names count from 1, like the prize ids that PlayMove maps to items.
        GameObject* o = widgets::rect(wheel, "item" + std::to_string(i + 1), {190, 190},
                                      {360 * std::sin(a), 360 * std::cos(a)});
        widgets::image(o, "bg", {170, 170})->set_sprite(progress::picture(root, "ui/common/frame"));
        items[i] = o->add_component<flower_item>();
        items[i]->login();
    }
    mTipbg = widgets::image(mPanel.content, "mTipbg", {700, 70}, {0, -330})->game_object();
    mTipbg->get_component<engine::ui::Image>()->set_color(kit::palette::kDim);
    mTiptext = kit::label(mTipbg, "mTiptext", "", {680, 60}, {}, kit::kSmallSize, false);
    mTiptext->game_object()->add_component<ModifyLanguage>();
    btn_ad = kit::labelled_button(mPanel.content, "btn_ad", "看广告抽奖", {460, 120}, {0, -450}, kit::Tone::Reward, "ad");
    btn_ad.button->on_click().add_listener([this] { DrawAd(); });
    // Shares its position with btn_ad, so only one of the two may be active; it stays off until
    // Init chooses.
    btn_diam = kit::labelled_button(mPanel.content, "btn_diam", "", {460, 120}, {0, -450}, kit::Tone::Reward, "gem");
    btn_diam.button->on_click().add_listener([this] { DrawDiamond(); });
    JumpAd = kit::labelled_toggle(mPanel.content, "JumpAd", "跳过动画", {620, 90}, {0, -590}, Jump, {"开启", "不跳过"});
    // Flips Jump rather than reading the passed value, then brings the toggle into line if the two
    // differ.
    JumpAd.toggle->on_value_changed().add_listener([this](bool) {
        Jump = !Jump;
        if (JumpAd.on() != Jump) JumpAd.set_on(Jump);
    });
    btn_diam.button->game_object()->set_active(false);
}

void flower_page::login() {
    for (flower_item* item : items) item->login();
    // The handlers reach the page through inst instead of capturing it, so an answer that comes
    // when there is no page is ignored. They are registered before the requests below are sent.
    NetSession::On<get_rewards_fp::res>([](NetSession*, const get_rewards_fp::res& res) {
        if (inst) inst->OnDraw(res);
    });
    // Both windows use the same message type and are told apart by id: 282 is the ad wheel (kind
    // 1), 283 the diamond wheel (kind 2).
    NetSession::On<get_activity_time, 282>([](NetSession*, const get_activity_time& res) {
        if (inst) inst->OnWindow(res, 1);
    });
    NetSession::On<get_activity_time, 283>([](NetSession*, const get_activity_time& res) {
        if (inst) inst->OnWindow(res, 2);
    });
    NetSession::On<flower_ad_counts>([](NetSession*, const flower_ad_counts& res) {
        if (inst) inst->OnAdCounts(res);
    });
    Servers::SendMsg<flower_time_req>();
    Servers::SendMsg<flower_ad_count_req>();
}

void flower_page::OnWindow(const get_activity_time& res, int kind) {
    progress::Lobby* lobby = progress::lobby.get();
    // An error or an end time already past both hide the lobby's button, and nothing else on the
    // page changes.
    if (res.error != 0 || res.end_time < Util::GetUTCTimeStamp()) {
        if (lobby) lobby->wheel_button(false);
        Log::info(res.error != 0 ? "flower_page: the wheel is not open" : "flower_page: the wheel has ended");
        return;
    }
    if (lobby) lobby->wheel_button(true);
    Init(kind);
    mEndTime = res.end_time;
    if (lobby) lobby->wheel_window(mEndTime);
    Version = kind;
}

void flower_page::Init(int kind) {
    // Runs once: the first open window fills the items and picks the button.
    if (InitCmpt) return;
    size_t k = 0;
    if (TurntableSD* table = TurntableSD::inst)
        for (const auto& r : table->records)
            if (r.type == kind && k < kItems) items[k++]->SetData(r);
    // The ad button and the tip with today's draws belong to kind 1; other kinds show the diamond
    // button with its price from the constants table.
    const bool ads = kind == 1;
    mTipbg->set_active(ads);
    btn_ad.button->game_object()->set_active(ads);
    btn_diam.button->game_object()->set_active(!ads);
    if (!ads) btn_diam.label->set_text(std::to_string(ctt(kPriceId)));
    InitCmpt = true;
}

// With 2 draws left the button ends in "(2/3)"; the tip shows today's draws against the kLimitId
// constant.
void flower_page::AdTexts(int left, int today) {
    set_label(btn_ad.label, LocalLanguage::L("看广告抽奖") + "(" + std::to_string(left) + "/3)");
    set_label(mTiptext, LocalLanguage::L("今日抽奖次数：") + "(" + std::to_string(today) + "/" + std::to_string(ctt(kLimitId)) + ")");
}

void flower_page::OnAdCounts(const flower_ad_counts& res) {
    // The counts concern the ad wheel only; on_enable asks for them again at every show.
    if (Version != 1) return;
    ad_v_counts = int(res.ad_draws_left);
    AdTexts(ad_v_counts, int(res.draws_today));
    if (progress::Lobby* lobby = progress::lobby.get())
        lobby->wheel_red_point(res.ad_draws_left != 0 && uint32_t(ctt(kLimitId)) != res.draws_today);
}

void flower_page::DrawAd() {
    // mDrawPending covers the time from the tap to the answer, isMoving the spin after it.
    if (isMoving || mDrawPending) return;
    if (ad_v_counts == 0) {
        MessageAlert::Show(LocalLanguage::L("剩余次数不足") + "!");
        return;
    }
    channel* bridge = channel::inst;
    if (!bridge) return;
    GameMain::ReportAdStart("转盘广告");
    mDrawPending = true;
    // The draw request, type 0, is sent from the callback handed to ShowAd, not from this method.
    // Type 1 is the diamond draw.
    bridge->ShowAd(
        [] {
            get_rewards_fp req;
            req.type = 0;
            Servers::SendMsg(req);
        },
        "转盘", "随机奖励");
}

void flower_page::DrawDiamond() {
    if (isMoving || mDrawPending) return;
    mDrawPending = true;
    get_rewards_fp req;
    req.type = 1;
    Servers::SendMsg(req);
}

void flower_page::OnDraw(const get_rewards_fp::res& res) {
    // Cleared before the error checks, so a refused draw frees the buttons too.
    mDrawPending = false;
    static constexpr const char* kRefusals[] = {"钻石不够", "数据类型错误", "次数不足", "次数已达上限"};
    // Codes 1 to 4 index the texts from 0, so 3 shows "次数不足"; any other error ends the draw
    // without a toast.
    if (res.error >= 1 && res.error <= 4) progress::toast(kRefusals[res.error - 1]);
    if (res.error != 0) return;
    // A chest prize shows no popup (the chest system opens it); its totals and counts still apply.
    cb = [this, res] { rec_rewrard(res); };
    // The exchange empties cb before running it, so one answer is paid out once. On the other path
    // update does the same when the spin ends.
    if (Jump) std::exchange(cb, nullptr)();
    else PlayMove(int(res.id));
    if (Version == 1)
        if (GameMain* main = GameMain::inst) main->ReportAd("转盘广告", "抽奖", "成功");
}

void flower_page::rec_rewrard(const get_rewards_fp::res& res) {
    ad_v_counts = int(res.count);
    AdTexts(int(res.count), int(res.dcount));
    RecRewards* popup = RecRewards::inst;
    switch (res.item_type) {
        case 1:
            if (popup) popup->Set(popup->mCoinSprite, LocalLanguage::L("金币"), int(res.value));
            break;
        case 2:
            if (popup) popup->Set(popup->mKeySprite, LocalLanguage::L("钻石"), int(res.value));
            break;
        // For card prizes value is the hero's id, and the number of cards comes from the table row
        // with the answer's id; a missing row or a negative count gives 0.
        case 3: case 4: case 5: case 6: {
            const TurntableSD_Record* r = TurntableSD::inst ? TurntableSD::inst->find(int(res.id)) : nullptr;
            const uint32_t n = r ? uint32_t(std::max(r->count, 0)) : 0;
            const Protocal::hero_pd hero = progress::owned_plus(res.value, n);
            // The popup is optional, but the hero is merged either way.
            if (popup) popup->Set(hero, int(n));
            progress::merge_hero(hero);
            break;
        }
        case 7: {
            // The owned level when owned (the base level otherwise), one card more.
            const Protocal::hero_pd hero = progress::owned_plus(res.value, 1);
            if (popup) popup->Set(hero, 1);
            progress::merge_hero(hero);
            break;
        }
        default: break;
    }
    // These are totals from the server, not gains, so they are set rather than added, and for
    // every prize type.
    progress::set_coins(res.c_coin);
    progress::set_keys(res.c_daimond);
}

// Lists the pauses of a whole spin by the rule Step follows. With turns 0, id 3, end_cut 3, start
// 0.1 and change 0.05 the result is 0.1, 0.15, kPrizeWait: the pause at the cut is still the old
// one and growth shows from the next.
std::vector<float> flower_page::SpinWaits(int id, int end_cut, float start, float change, int turns) {
    std::vector<float> waits;
    const int n = turns * int(kItems) + id;
    float s = start;
    bool slowing = false;
    for (int k = 0; k < n; ++k) {
        if (n - k == end_cut) slowing = true;
        if (k < n - 1) {
            waits.push_back(s);
            if (slowing) s += change;
        } else {
            waits.push_back(kPrizeWait);
        }
    }
    return waits;
}

void flower_page::PlayMove(int id) {
    if (isMoving) return;
    // Also stops the last prize's blinking, which would otherwise go on through the new spin.
    for (flower_item* item : items) item->startHit();
    speed = start_speed;
    static std::mt19937 random{std::random_device{}()};
    // The light starts slowing 5 to 9 steps before the end, both included, so spins differ.
    endCut = std::uniform_int_distribution<int>(5, 9)(random);
    isMoving = true;
    // The last step has index spin_steps_ - 1, so after qcount full rounds the light rests on
    // items[id - 1]: id 3 stops on the third item. An id below 1 counts as 1.
    spin_steps_ = qcount * int(kItems) + std::max(id, 1);
    spin_k_ = 0;
    slowing_ = false;
    wait_ = 0;
    Step();
}

void flower_page::Step() {
    const int k = spin_k_;
    flower_item* item = items[size_t(k) % kItems];
    if (spin_steps_ - k == endCut) slowing_ = true;
    if (k < spin_steps_ - 1) {
        item->HitOn();
        // The pause is taken before speed grows, so slowing shows from the following step.
        wait_ = speed;
        if (slowing_) speed += changeValueb;
    } else {
        item->endHit();
        wait_ = kPrizeWait;
    }
}

void flower_page::update() {
    if (!isMoving) return;
    wait_ -= float(world().clock().delta_time());
    // A loop, because one long frame may cover several steps.
    while (isMoving && wait_ <= 0) {
        if (++spin_k_ >= spin_steps_) {
            isMoving = false;
            // cb is emptied before it runs; isMoving is already false by then, so the callback
            // sees a finished spin.
            if (std::function<void()> run = std::exchange(cb, nullptr)) run();
            return;
        }
        const float carry = wait_;
        Step();
        // Carries the overshoot into the next pause: at -0.07 with a pause of 0.1, 0.03 remains,
        // so the spin's length does not depend on the frame rate.
        wait_ += carry;
    }
}

void flower_page::needOpen(bool move) {
    if (!page::shown(this)) return;
    if (!move) Servers::SendMsg<flower_ad_count_req>();
    // The page is shifted in depth rather than hidden, so on_disable does not run and a spin with
    // its waiting prize goes on. Coming back also refreshes the ad counts.
    game_object()->set_local_position({0, 0, move ? -4000.0f : -474.0f});
}

void flower_page::on_enable() {
    isMoving = false;
    Servers::SendMsg<flower_ad_count_req>();
}

void flower_page::on_disable() {
    Servers::SendMsg<flower_ad_count_req>();
    isMoving = false;
    // A prize callback must not outlive the showing it belongs to, or a later spin could run it.
    cb = nullptr;
    for (flower_item* item : items)
        if (item) item->startHit();
}
