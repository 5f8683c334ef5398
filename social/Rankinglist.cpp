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
    mName->set_text(name);
    mJiangbeiCounts->set_text(kit::counter_text(trophies));
    if (GameMain* main = GameMain::inst) mIconduanwei->set_sprite(main->GetLvlIconByExp(trophies));
    for (size_t i = 0; i < mSlots.size(); ++i) rank_rows::show_hero(mSlots[i], heros[i]);
}

RangkinglistGroup* RangkinglistGroup::Make(engine::GameObject* parent, size_t index) {
    engine::ui::Image* frame = widgets::image(parent, "mGroup" + std::to_string(index), {rank_rows::kRowWidth, 188});
    engine::GameObject* row = frame->game_object();
    auto* g = row->add_component<RangkinglistGroup>();
    g->badge = rank_rows::make_badge(row, {-420, 0});
    g->mIconduanwei = widgets::image(row, "mIconduanwei", {70, 70}, {-320, 30});
    g->mName = kit::label(row, "mName", "", {300, 60}, {-140, 40}, kit::kBodySize, false);
    g->mName->set_alignment(engine::ui::Alignment::MiddleLeft);
    g->mName->set_color(kit::palette::kInk);
    kit::Counter trophies = kit::counter(row, "mJiangbei", "trophy", {240, 56}, {-160, -40});
    g->mJiangbeiCounts = trophies.value;
    g->mSlots = rank_rows::make_cards(row, "mSlot", {250, 0}, 104);
    return g;
}

void Rankinglist::awake() {
    engine::SingleInstance<Rankinglist>::awake();
    rank_rows::ListPage page = rank_rows::make_page(game_object(), "对战排行");
    mContent = page.content;
    mClosebtn = page.close;
    mClosebtn->on_click().add_listener([this] {
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
        page::hide(this);
    });
    NetSession::On<pvp_rank_req::res>([](NetSession*, const pvp_rank_req::res& res) {
        if (inst) inst->OnAnswer(res);
    });
}

void Rankinglist::OnAnswer(const pvp_rank_req::res& res) {
    if (res.stat != pvp_rank_req::res::unchanged)
        if (Menupage* menu = Menupage::inst) menu->mVersionPVP = res.version;
    page::show(this);
    if (res.stat == pvp_rank_req::res::unchanged) return;
    for (RangkinglistGroup* g : Groups)
        if (g && g->alive()) {
            g->game_object()->set_active(false);
            world().destroy(g->game_object());
        }
    Groups.clear();
    for (size_t i = 0; i < res.players.size(); ++i) {
        RangkinglistGroup* g = RangkinglistGroup::Make(mContent, i);
        const auto& p = res.players[i];
        g->SetData(int(i + 1), p.nick, int(p.exp), p.heros);
        Groups.push_back(g);
    }
    rank_rows::lay_out(mContent, kRowHeight);
    engine::Log::info("Rankinglist: ", Groups.size(), " rows, version ", res.version);
}

void Rankinglist::on_enable() { GameMain::mSecPage = true; }

void Rankinglist::on_disable() {
    if (mContent) mContent->set_local_position({mContent->local_position().x, 0, 0});
    GameMain::mSecPage = false;
}

void Rankinglist::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}
