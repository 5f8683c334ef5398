/*
 * Shows the versus ranking: an answer from the server becomes one row per player, put together
 * from the shared rank_rows parts. awake builds the page and registers the handler; OnAnswer shows
 * the page itself, so an answer is enough to open it. A changed list replaces all the rows, and
 * none is updated in place.
 */
#include "social/Rankinglist.h"

#include "core/app/GameMain.h"
#include "core/net/NetSession.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Menupage.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

void RangkinglistGroup::SetData(int rank, const std::string& name, int trophies, const std::array<rank_hero, 5>& heros) {
    rank_rows::show_rank(badge, rank);
    // The block is put together again from the row's fields in the order of PlayerBlock: icon,
    // name, trophies.
    rank_rows::show_player({mIconduanwei, mName, mJiangbeiCounts}, name, trophies);
    for (size_t i = 0; i < mSlots.size(); ++i) rank_rows::show_hero(mSlots[i], heros[i]);
}

RangkinglistGroup* RangkinglistGroup::Make(engine::GameObject* parent, size_t index) {
    // The frame is 14 lower than the row step, which leaves a gap between neighbouring rows.
    engine::ui::Image* frame =
        widgets::image(parent, "mGroup" + std::to_string(index), {rank_rows::kRowWidth, Rankinglist::kRowHeight - 14});
    engine::GameObject* row = frame->game_object();
    auto* g = row->add_component<RangkinglistGroup>();
    g->badge = rank_rows::make_badge(row, {-430, 0});
    const rank_rows::PlayerBlock player = rank_rows::make_player(row, "", 0);
    g->mIconduanwei = player.icon;
    g->mName = player.name;
    g->mJiangbeiCounts = player.trophies;
    g->mSlots = rank_rows::make_cards(row, "mSlot", 0);
    return g;
}

void Rankinglist::awake() {
    engine::SingleInstance<Rankinglist>::awake();
    rank_rows::ListPage page = rank_rows::make_page(game_object(), "对战排行");
    mContent = page.content;
    mClosebtn = page.close;
    mEmpty = page.empty;
    mClosebtn->on_click().add_listener([this] {
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
        page::hide(this);
    });
    NetSession::On<pvp_rank_req::res>([](NetSession*, const pvp_rank_req::res& res) {
        // The page is looked up when the answer comes, not captured, so an answer with no page
        // present is dropped.
        if (inst) inst->OnAnswer(res);
    });
}

void Rankinglist::OnAnswer(const pvp_rank_req::res& res) {
    // An unchanged answer leaves the stored version alone, as it leaves the rows.
    if (res.stat != pvp_rank_req::res::unchanged)
        if (Menupage* menu = Menupage::inst) menu->mVersionPVP = res.version;
    page::show(this);
    if (res.stat == pvp_rank_req::res::unchanged) return;
    for (RangkinglistGroup* g : Groups)
        if (g && g->alive()) {
            // Hidden before it is destroyed, because lay_out counts and places active children: an
            // old row still under the content then takes no place.
            g->game_object()->set_active(false);
            world().destroy(g->game_object());
        }
    Groups.clear();
    for (size_t i = 0; i < res.players.size(); ++i) {
        RangkinglistGroup* g = RangkinglistGroup::Make(mContent, i);
        const auto& p = res.players[i];
        // The order of the answer is the ranking: entry 0 is shown as rank 1.
        g->SetData(int(i + 1), p.nick, int(p.exp), p.heros);
        Groups.push_back(g);
    }
    rank_rows::lay_out(mContent, mEmpty, kRowHeight);
    engine::Log::info("Rankinglist: ", Groups.size(), " rows, version ", res.version);
}

void Rankinglist::on_enable() { GameMain::mSecPage = true; }

void Rankinglist::on_disable() {
    rank_rows::to_top(mContent);
    GameMain::mSecPage = false;
}

void Rankinglist::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}
