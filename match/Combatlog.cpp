/*
 * Keeps the battle history as a list in memory, mirrors it to the preferences and draws it as a
 * scrolling page. A finished battle passes through Record(), then SaveCombatLog(), which puts it
 * first and redraws the rows, then SavePlayerPrefs(), which writes the whole list again;
 * ReadPlayerPrefs() goes the other way. Load(), Store() and Keys() share one key layout and have
 * to change together. ReadPlayerPrefs() must run after login and before the first save, because
 * saving writes over the stored records from the list in memory.
 */
#include "match/Combatlog.h"

#include <charconv>

#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "heroes/UIHeroSlot.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "match/BattleReview.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// Player 42, field "mName", record 3 gives "42mName3". The fields begin with a letter, so the end
// of the player id stays clear.
std::string key(uint64_t pid, std::string_view field, size_t n) { return std::to_string(pid) + std::string(field) + std::to_string(n); }
// Hero 1 of record 3 gives "42mHero_sid31". The hero index is 0 to 4, a single digit, so the last
// digit is the hero and those before it the record; two different pairs cannot give the same key.
std::string key(uint64_t pid, std::string_view field, size_t n, size_t i) { return key(pid, field, n) + std::to_string(i); }

// The same names are spelled out in Load() and Store(); a field added there but not here would
// survive DeleteKeys().
constexpr std::array<std::string_view, 3> kHeroFields = {"_sid", "_lvl", "_cards"};

}  // namespace

// Lists what Store() writes for one record: 5 keys, then 2 sides * 3 fields * 5 heroes = 30, then
// 3 more, 38 in all.
std::vector<std::string> Combatlog::Keys(uint64_t pid, size_t n) {
    std::vector<std::string> keys = {key(pid, "mName", n), key(pid, "eName", n), key(pid, "mExp", n),
                                     key(pid, "eExp", n), key(pid, "mAddExp", n)};
    for (std::string_view side : {"mHero", "eHero"})
        for (std::string_view field : kHeroFields)
            for (size_t i = 0; i < 5; ++i) keys.push_back(key(pid, std::string(side) + std::string(field), n, i));
    keys.push_back(key(pid, "result", n));
    keys.push_back(key(pid, "Rounds", n));
    keys.push_back(key(pid, "ReviewName", n));
    return keys;
}

// The presence of "mName" marks a record. Reading stops at the first index without it, so records
// must be stored from 0 without gaps; anything behind a gap would not be found.
std::vector<Combatlog::Information> Combatlog::Load(const engine::Prefs& prefs, uint64_t pid) {
    std::vector<Information> out;
    for (size_t n = 0; prefs.has(key(pid, "mName", n)); ++n) {
        Information r;
        r.name = {prefs.get_string(key(pid, "mName", n)), prefs.get_string(key(pid, "eName", n))};
        r.Pvp_exp = {prefs.get_int(key(pid, "mExp", n)), prefs.get_int(key(pid, "eExp", n))};
        r.Pvp_add = prefs.get_int(key(pid, "mAddExp", n));
        for (size_t s = 0; s < 2; ++s) {
            const std::string side = s == 0 ? "mHero" : "eHero";
            for (size_t i = 0; i < 5; ++i) {
                Protocal::hero_pd& h = r.Slot[s].heros[i];
                // The store holds signed integers; this cast undoes the one in Store(), so the
                // full unsigned range survives the round trip.
                h.sid = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_sid", n, i)));
                h.lvl = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_lvl", n, i)));
                h.cards = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_cards", n, i)));
            }
        }
        r.result = prefs.get_int(key(pid, "result", n));
        r.Rounds = prefs.get_int(key(pid, "Rounds", n));
        r.ReviewName = prefs.get_string(key(pid, "ReviewName", n));
        out.push_back(std::move(r));
    }
    return out;
}

// Overwrites record n key by key and does not flush; the caller saves once after the last record.
void Combatlog::Store(engine::Prefs& prefs, uint64_t pid, size_t n, const Information& r) {
    prefs.set_string(key(pid, "mName", n), r.name[0]);
    prefs.set_string(key(pid, "eName", n), r.name[1]);
    prefs.set_int(key(pid, "mExp", n), r.Pvp_exp[0]);
    prefs.set_int(key(pid, "eExp", n), r.Pvp_exp[1]);
    prefs.set_int(key(pid, "mAddExp", n), r.Pvp_add);
    for (size_t s = 0; s < 2; ++s) {
        const std::string side = s == 0 ? "mHero" : "eHero";
        for (size_t i = 0; i < 5; ++i) {
            const Protocal::hero_pd& h = r.Slot[s].heros[i];
            prefs.set_int(key(pid, side + "_sid", n, i), static_cast<int>(h.sid));
            prefs.set_int(key(pid, side + "_lvl", n, i), static_cast<int>(h.lvl));
            prefs.set_int(key(pid, side + "_cards", n, i), static_cast<int>(h.cards));
        }
    }
    prefs.set_int(key(pid, "result", n), r.result);
    prefs.set_int(key(pid, "Rounds", n), r.Rounds);
    prefs.set_string(key(pid, "ReviewName", n), r.ReviewName);
}

void Combatlog::awake() {
    engine::SingleInstance<Combatlog>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 50);
    widgets::stretch(root, "dim")->add_component<engine::ui::Image>()->set_color(kit::palette::kDim);
    kit::Panel panel = kit::panel(root, "panel", "战斗记录", {1000, 1700}, {}, {.close_hides = false});
    mClose_btn = panel.close;
    // The list scrolls under a mask; its content grows downwards from the top with the rows.
    engine::GameObject* list = widgets::rect(panel.content, "list", {kRowSize.x, kListHeight});
    list->add_component<engine::ui::RectMask>();
    auto* scroll = list->add_component<engine::ui::ScrollRect>();
    scroll->set_horizontal(false);
    Content = widgets::rect(list, "Content", {kRowSize.x, kListHeight});
    auto* content = Content->get_component<engine::ui::RectTransform>();
    // Anchors and pivot sit at the top edge, so position 0 shows the first row and a larger height
    // extends downwards. RebuildRows() and on_disable() rely on this.
    content->set_anchors({0.5f, 1}, {0.5f, 1});
    content->set_pivot({0.5f, 1});
    content->set_anchored_position({0, 0});
    scroll->set_content(content);
    // Belongs to the panel and not to the scrolled content, so it neither moves nor gets masked
    // with the rows.
    mEmpty = kit::label(panel.content, "empty", "暂无战斗记录", {800, 80}, {0, 200});
}

void Combatlog::start() {
    mClose_btn->on_click().add_listener([this] {
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
        page::hide(this);
    });
}

void Combatlog::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

void Combatlog::on_enable() { GameMain::mSecPage = true; }

void Combatlog::on_disable() {
    // Scrolls back to the top, so the page opens on the newest battle next time.
    if (Content)
        if (auto* content = Content->get_component<engine::ui::RectTransform>())
            content->set_anchored_position({content->anchored_position().x, 0});
    GameMain::mSecPage = false;
}

void Combatlog::ReadPlayerPrefs() {
    mAllInformations = Load(world().prefs(), UILogin::loginRes.pid);
    // Cuts the list in memory only; the store is not written here.
    if (mAllInformations.size() > kMaxRecords) mAllInformations.resize(kMaxRecords);
    RebuildRows();
    engine::Log::info("Combatlog: ", mAllInformations.size(), " battles of ", UILogin::loginRes.pid);
}

// Makes the rows match mAllInformations from scratch. Old rows are destroyed first, and the
// alive() test skips those already gone, so this can be called again after every change of the
// list.
void Combatlog::RebuildRows() {
    for (CombatlogGroup* row : mAllGroups)
        if (row && row->alive()) world().destroy(row->game_object());
    mAllGroups.clear();
    engine::GameObject* parent = Content ? Content : game_object();
    for (size_t i = 0; i < mAllInformations.size(); ++i) {
        const Information& info = mAllInformations[i];
        // The name tells versus rows (result 1 or 2) from those of other modes (0).
        engine::GameObject* row = widgets::rect(parent, info.result != 0 ? "Pvp_Group" : "Pve_Group", kRowSize);
        auto* rt = row->get_component<engine::ui::RectTransform>();
        rt->set_anchors({0.5f, 1}, {0.5f, 1});
        // Places the row's centre below the content's top edge: row 0 at -150, row 1 at -150 - 316
        // = -466, each step being the height 300 plus the gap 16.
        rt->set_anchored_position({0, -kRowSize.y / 2 - (kRowSize.y + kRowGap) * float(i)});
        auto* group = row->add_component<CombatlogGroup>();
        group->SetData(info);
        mAllGroups.push_back(group);
    }
    // The content is never lower than the visible list. Four rows need 4 * 316 = 1264 and keep
    // 1480; five need 1580, and from there on the list has something to scroll.
    if (Content)
        if (auto* content = Content->get_component<engine::ui::RectTransform>())
            content->set_size_delta({kRowSize.x, std::max(kListHeight, (kRowSize.y + kRowGap) * float(mAllInformations.size()))});
    if (mEmpty) mEmpty->game_object()->set_active(mAllInformations.empty());
}

void Combatlog::SaveCombatLog(const Information& OnceGame) {
    // Makes room before inserting: with 10 records, the one at index 9 is the oldest, its replay
    // is deleted and 9 remain. The replay has to go first, since its name is lost with the record.
    if (mAllInformations.size() > kMaxRecords - 1) {
        if (BattleReview* review = BattleReview::inst) review->DeleteReview(mAllInformations[kMaxRecords - 1].ReviewName);
        mAllInformations.resize(kMaxRecords - 1);
    }
    // Inserting at the front moves every older record up by one index, which is why the whole list
    // is then stored again and not just the new record.
    mAllInformations.insert(mAllInformations.begin(), OnceGame);
    RebuildRows();
    SavePlayerPrefs(mAllInformations);
}

void Combatlog::SavePlayerPrefs(const std::vector<Information>& AllData) {
    engine::Prefs& prefs = world().prefs();
    const uint64_t pid = UILogin::loginRes.pid;
    for (size_t n = 0; n < AllData.size(); ++n) Store(prefs, pid, n, AllData[n]);
    // A store without a file name lives in memory only and has nothing to flush.
    if (!prefs.file().empty()) prefs.save();
}

void Combatlog::PlayReview(const Information& record) {
    BattleReview::Create();
    BattleReview* review = BattleReview::inst;
    // The busy text goes up before the replay is asked for, so every way of failing has to close
    // it again. When the replay starts, it is left up and only this page is hidden.
    TipsAlert::TipsText(LocalLanguage::L("视频加载中") + "...", true);
    // A missing player and a replay that does not start are treated alike.
    if (!review || review->PlayReview(record.ReviewName) != BattleReview::kPlaying) {
        TipsAlert::Close();
        MessageAlert::Show(LocalLanguage::L("视频不存在"));
        engine::Log::info("Combatlog: no replay to play for '", record.ReviewName, "'");
        return;
    }
    page::hide(this);
}

void CombatlogGroup::awake() {
    engine::GameObject* root = game_object();
    // Child 0: the background, the win or loss colour of a versus row.
    mBackground = widgets::image(root, "bg", Combatlog::kRowSize, {}, kit::palette::kCream);
    // The outcome line: the result, the trophies won or lost (points for the other modes), the replay.
    mResultText = kit::label(root, "mResult", "", {220, 70}, {-330, 100}, kit::kTitleSize, false);
    mCounts = kit::counter(root, "mJiangbeiCounts", "trophy", {220, 60}, {-80, 100});
    kit::LabelButton review = kit::labelled_button(root, "ReviewBtn", "观看回放", {260, 90}, {320, 100}, kit::Tone::Info, "tv");
    ReviewBtn = review.button;
    // Reads mData at the time of the tap, so the button plays the record last given to SetData().
    ReviewBtn->on_click().add_listener([this] {
        if (Combatlog* log = Combatlog::inst) log->PlayReview(mData);
    });
    // Each side: rank, name and trophies above its five heroes; the own side at the left.
    for (size_t s = 0; s < mSides.size(); ++s) {
        Side& side = mSides[s];
        // The sides are centred at -240 and 240. With cards 80 apart, the left team stands at x =
        // -400, -320, -240, -160 and -80, the right one at 80 to 400, which leaves the middle free
        // for the "VS" label.
        const float x = s == 0 ? -240.0f : 240.0f;
        side.rank = widgets::image(root, "duanweiIcon" + std::to_string(s), {64, 64}, {x - 180, 15});
        side.rank->set_preserve_aspect(true);
        side.name = kit::label(root, "name" + std::to_string(s), "", {220, 56}, {x - 30, 15}, kit::kSmallSize, false);
        side.trophies = kit::label(root, "jiangbei" + std::to_string(s), "", {110, 56}, {x + 150, 15}, kit::kSmallSize, false);
        for (size_t i = 0; i < side.cards.size(); ++i) {
            side.cards[i] = UIHeroSlot::Make(root, "slot" + std::to_string(s) + std::to_string(i), {76, 110},
                                             {x + 80.0f * (float(i) - 2), -85}, 0, 0);
            // The row shows bare hero cards: progress, name and quality band are switched off,
            // each only if the card has it.
            if (engine::GameObject* progress = side.cards[i]->mCards.get()) progress->set_active(false);
            side.cards[i]->mCards.reset();
            if (auto* name = side.cards[i]->heroName.get()) name->game_object()->set_active(false);
            if (engine::GameObject* band = side.cards[i]->game_object()->find("qualityBand")) band->set_active(false);
        }
    }
    kit::label(root, "vs", "VS", {60, 60}, {0, -85}, kit::kBodySize, false);
}

// Turns the record into display texts and then draws them. Pvp_add is stored without a sign; the
// sign comes from the result, so 25 reads "-25" after a loss, "+25" after a win and "25" in
// another mode.
void CombatlogGroup::SetData(const Combatlog::Information& information) {
    switch (information.result) {
        case 2:
            mResult = LocalLanguage::L("失败");
            mResultColor = {1, 0, 0, 1};
            mJiangbeiCounts = "-" + std::to_string(information.Pvp_add);
            mLoseBg = true;
            mWinBg = false;
            break;
        case 1:
            mResult = LocalLanguage::L("胜利");
            mResultColor = {0, 0.8f, 1, 1};
            mJiangbeiCounts = "+" + std::to_string(information.Pvp_add);
            mWinBg = true;
            mLoseBg = false;
            break;
        // Shows the rounds in place of an outcome. Neither background flag is touched; both are
        // still false because RebuildRows() makes a new row for each record.
        default:
            mResult = std::to_string(information.Rounds);
            mJiangbeiCounts = std::to_string(information.Pvp_add);
            break;
    }
    F_name = information.name[0];
    S_name = information.name[1];
    F_jiangbei = std::to_string(information.Pvp_exp[0]);
    S_jiangbei = std::to_string(information.Pvp_exp[1]);
    F_slots = information.Slot[0].heros;
    S_slots = information.Slot[1].heros;
    // Must be set before Show(), which takes the rank icons from mData.
    mData = information;
    Show();
}

void CombatlogGroup::Show() {
    if (mResultText) {
        mResultText->set_text(mResult);
        // Both flags false means a row without win or loss, which gets the neutral ink colour;
        // mResultColor is not set for it.
        mResultText->set_color(mWinBg || mLoseBg ? mResultColor : kit::palette::kInk);
    }
    if (mCounts.value) mCounts.value->set_text(mJiangbeiCounts);
    // Versus rows count trophies, the others points; the rounds reached stand where the outcome does.
    if (mCounts.icon && !(mWinBg || mLoseBg))
        mCounts.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("coop")));
    if (mBackground)
        mBackground->set_color(mWinBg ? engine::ui::Color{0.82f, 0.93f, 1, 1}
                               : mLoseBg ? engine::ui::Color{1, 0.86f, 0.84f, 1}
                                         : kit::palette::kCream);
    // Pointer tables let one loop fill both sides from the separately named fields without copying
    // them.
    const std::array<const std::string*, 2> names{&F_name, &S_name};
    const std::array<const std::string*, 2> trophies{&F_jiangbei, &S_jiangbei};
    const std::array<const std::array<Protocal::hero_pd, 5>*, 2> teams{&F_slots, &S_slots};
    for (size_t s = 0; s < mSides.size(); ++s) {
        Side& side = mSides[s];
        if (side.name) side.name->set_text(*names[s]);
        if (side.trophies) side.trophies->set_text(*trophies[s]);
        // Uses the number in mData, not the trophies text; without GameMain the icon is left as it
        // is.
        if (side.rank && GameMain::inst) side.rank->set_sprite(GameMain::inst->GetLvlIconByExp(mData.Pvp_exp[s]));
        for (size_t i = 0; i < side.cards.size(); ++i) {
            UIHeroSlot* card = side.cards[i];
            if (!card) continue;
            const Protocal::hero_pd& hero = (*teams[s])[i];
            // A hero id of 0 is an empty place, as in a team of fewer than five. Its card is
            // hidden and gets no data.
            card->game_object()->set_active(hero.sid != 0);
            if (hero.sid != 0) card->SetData(std::optional<Protocal::hero_pd>(hero));
        }
    }
}

// Without a running world there is no store to reach, and nothing happens.
void Combatlog::DeleteAll(std::string_view tpid) {
    if (engine::World* w = engine::World::current()) DeleteAll(w->prefs(), tpid);
}

void Combatlog::DeleteAll(engine::Prefs& prefs, std::string_view tpid) {
    DeleteKeys(prefs, tpid);
    // Written through, so that a stop before the next save cannot bring the records back.
    if (!prefs.file().empty()) prefs.save();
}

// Removes only the stored keys. The list in memory and the replays are not touched, and flushing
// is left to DeleteAll().
void Combatlog::DeleteKeys(engine::Prefs& prefs, std::string_view tpid) {
    uint64_t pid = 0;
    const auto [end, ec] = std::from_chars(tpid.data(), tpid.data() + tpid.size(), pid);
    // The whole text must be one decimal number that fits 64 bits. "42x" stops early, "-1" does
    // not parse as unsigned, and a number too large reports an error; each is refused, so no other
    // player's records are deleted by a partial match.
    if (tpid.empty() || ec != std::errc() || end != tpid.data() + tpid.size()) {
        engine::Log::error("Combatlog: no player id in '", tpid, "', no history deleted");
        return;
    }
    size_t n = 0;
    // Walks the records as Load() does. Deleting record n does not affect the test for n + 1, so
    // the loop ends at the first index that was never stored.
    for (; prefs.has(key(pid, "mName", n)); ++n)
        for (const std::string& k : Keys(pid, n)) prefs.delete_key(k);
    engine::Log::info("Combatlog: deleted ", n, " battles of ", pid);
}

// Builds the record from the server's result alone and changes no state, so it can be used without
// the page.
Combatlog::Information Combatlog::Record(const Protocal::battle_result_nt& res, const std::string& reviewName) {
    // Caps values at the largest int instead of letting them turn negative: 3000000000 becomes
    // 2147483647.
    auto clamp = [](uint64_t v) { return static_cast<int>(std::min<uint64_t>(v, INT32_MAX)); };
    const Protocal::fight_result_save_datas& sd = res.sd;
    Information r;
    r.name = {sd.nick, sd.o_nick};
    r.Pvp_exp = {clamp(sd.cur_exp), clamp(sd.o_exp)};
    // Bounded by both lists: extra heroes are ignored, and missing ones keep the id 0 that Show()
    // treats as an empty place. The card count is stored as 0.
    for (size_t i = 0; i < r.Slot[0].heros.size() && i < sd.heros.size(); ++i)
        r.Slot[0].heros[i] = {sd.heros[i].sid, sd.heros[i].lvl, 0};
    for (size_t i = 0; i < r.Slot[1].heros.size() && i < sd.o_heros.size(); ++i)
        r.Slot[1].heros[i] = {sd.o_heros[i].sid, sd.o_heros[i].lvl, 0};
    r.Rounds = clamp(sd.rounds);
    r.ReviewName = reviewName;
    // The mode is tested before the outcome, so a lost battle of another mode is still recorded as
    // 0 with its points.
    if (sd.type != 0) {
        r.result = 0;
        r.Pvp_add = clamp(sd.pve_points_add);
    } else if (res.fail != 0) {
        r.result = 2;
        r.Pvp_add = clamp(res.fail_exp);
    } else {
        r.result = 1;
        // Widened to 64 bits before adding, so the sum is formed in full and then capped. Rewards
        // of 20, 5 and 10 are recorded as 35.
        r.Pvp_add = clamp(uint64_t(res.reward_exp_base) + res.reward_exp_keep + res.reward_exp_ad);
    }
    return r;
}

void Combatlog::SetData(const Protocal::battle_result_nt& res, const std::string& reviewName) {
    SaveCombatLog(Record(res, reviewName));
}
