/*
 * Shows one hero's details: model, quality, attack figures and two skill rows, with a growth
 * preview while the finger stays down, plus the level-up and use buttons. SetData is the centre:
 * it stores the record in r and the owned hero's level data in GrowupData, and redraws the page
 * from what it was given. OnPress lays the preview gains over that, and OnRelease wipes them by
 * calling SetData again with the stored values. The upgrade button only sends a request; the
 * server's answer reaches OnLevelUp, which updates the other pages and then redraws through
 * SetData.
 */
#include "heroes/UIHeroDetail.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroUpSD.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;
using hero_pd = Protocal::hero_pd;

namespace {

constexpr uint32_t kMaxLvl = UIheromainpage::Max_Lvl;

bool live(const GameObject* o) { return o && o->alive(); }

void shown(GameObject* o, bool on) {
    if (live(o)) o->set_active(on);
}

// Switches the component's whole object, children included. Where a child must stay visible,
// EmptyRow uses set_enabled on the component instead.
template <typename C>
void shown(C* c, bool on) {
    if (c && c->alive()) c->game_object()->set_active(on);
}

// Null for a dead component or an index past the last child; callers can hand the result straight
// to shown, which ignores null.
GameObject* child_of(const engine::Component* c, size_t i) {
    if (!c || !c->alive()) return nullptr;
    GameObject* o = c->game_object();
    return i < o->child_count() ? o->child(i) : nullptr;
}

void set_text(engine::ui::Text* t, const std::string& text) {
    if (t && t->alive()) t->set_text(text);
}

void bind(engine::ui::Text* t, std::string_view source) {
    if (t && t->alive())
        if (ModifyLanguage* lg = ModifyLanguage::get(t->game_object())) lg->SetLG(source);
}

float to_float(const std::string& s) { return UIHeroDetail::RuleNumber(s); }

// Strict: the whole string must be a number, so "2" gives 2 while "2x", " 2" and an empty string
// give 0. RuleNumber is laxer about what follows the number.
int to_int(const std::string& s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

const SkillsSD::Record* skill(int id) { return SkillsSD::inst ? SkillsSD::inst->find(id) : nullptr; }
// A missing skill counts as type 0, so the row selection passes over it just like a skill whose
// record says 0.
int skill_type(const SkillsSD::Record* s) { return s ? s->type : 0; }
std::vector<std::string> parts_of(const SkillsSD::Record* s) { return s ? s->AshowParts() : std::vector<std::string>{}; }

// Walks the whole tree, because setting the layer on the root alone would leave the model's child
// objects on their own layers.
void set_layer(GameObject* o, int layer) {
    o->set_layer(layer);
    for (size_t i = 0; i < o->child_count(); ++i) set_layer(o->child(i), layer);
}

void play(void (AudioMgr::*sound)()) {
    if (AudioMgr* audio = AudioMgr::inst) (audio->*sound)();
}

}  // namespace

// Reads the leading number and ignores what follows it: "1.5x" gives 1.5. Text without a number,
// an infinity or a NaN gives 0, so the arithmetic on rule parts starts from finite values.
float UIHeroDetail::RuleNumber(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end && end != text.c_str() && std::isfinite(v) ? v : 0.0f;
}

// Seven significant digits hide float noise, and %g drops trailing zeros: 1.2000000477 prints as
// 1.2 and 12.0 as 12.
std::string UIHeroDetail::Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(v));
    return buf;
}

std::string UIHeroDetail::Quality(int num) {
    switch (num) {
        case 1: return LocalLanguage::L("普通");
        case 2: return LocalLanguage::L("稀有");
        case 3: return LocalLanguage::L("史诗");
        case 4: return LocalLanguage::L("传说");
        default: return LocalLanguage::L("错误");
    }
}

std::string UIHeroDetail::TargetType(int num) {
    switch (num) {
        case 1: return LocalLanguage::L("前边");
        case 2: return LocalLanguage::L("随机");
        case 3: return LocalLanguage::L("强敌");
        default: return LocalLanguage::L("错误");
    }
}

// Looked up anew on each call through the handle, so a destroyed card gives null; callers must
// check.
UIHeroSlot* UIHeroDetail::Card() const {
    GameObject* o = mtSlot.get();
    return o ? o->get_component<UIHeroSlot>() : nullptr;
}

void UIHeroDetail::ShowPrice(int coins) { set_text(needGradeupCoins, std::to_string(coins)); }

// ---- building ----

void UIHeroDetail::awake() {
    engine::SingleInstance<UIHeroDetail>::awake();
    // The widgets have to exist before the listener is set, since OnLevelUp writes to them.
    Build();
    mLevelUpAnswer = NetSession::Listen<Protocal::game_hero_lvlup_req::response>(
        [this](NetSession*, const Protocal::game_hero_lvlup_req::response& res) { OnLevelUp(res); });
}

// Creates only what is not already set, so preset widgets and sprites are kept. The click
// listeners at the end are added without such a check, so a second run on the same object would
// make each click act twice.
void UIHeroDetail::Build() {
    GameObject* root = game_object();
    auto& resources = world().service<engine::Resources>();
    auto sprite = [&resources](const char* path) {
        auto s = resources.load<engine::Sprite>(path);
        // A picture that fails to load is replaced by an empty 64 x 64 sprite carrying its path,
        // so these references are not left null.
        return s ? s : std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    };
    for (auto [ref, path] : {std::pair{&BlueBg, "ui/detail/blue"}, std::pair{&GreenBg, "ui/detail/green"},
                             std::pair{&PurpleBg, "ui/detail/purple"}, std::pair{&icon_BlueBg, "ui/detail/icon_blue"},
                             std::pair{&icon_GreenBg, "ui/detail/icon_green"},
                             std::pair{&icon_PurpleBg, "ui/detail/icon_purple"}})
        if (!*ref) *ref = sprite(path);
    if (MirrorColor.size() < 2) MirrorColor = {sprite("ui/detail/mirror"), sprite("ui/detail/mirror_preview")};
    if (QualitiyColors.empty()) QualitiyColors = {{1, 1, 1, 1}, {0.3f, 0.6f, 1, 1}, {0.7f, 0.3f, 1, 1}, {1, 0.7f, 0.1f, 1}};
    // The background has to be child 0: the tap that closes the page is attached to that index
    // below.
    if (child_of(this, 0) == nullptr) {
        // The background, whose tap closes the page.
        widgets::stretch(root, "bg")->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.6f});
    }
    widgets::ensure_canvas(root, kBaseOrder);
    if (!root->find("panel")) {
        // The panel behind the content (right after the dim, so it draws under everything else); the
        // page's own close button below is its X.
        GameObject* panel = kit::panel(root, "panel", "", {1040, 1660}, {0, 90}, {.closable = false}).root;
        panel->set_sibling_index(1);
    }
    auto stat_bg = [&](const char* name, engine::Vec2 pos) {
        engine::ui::Image* bg = widgets::image(root, name, {420, 90}, pos);
        widgets::image(bg->game_object(), "icon", {60, 60}, {-170, 0});
        // The child order is a contract with Background, which finds the icon at index 0 and the
        // marker at index 4. The three small objects fill indexes 1 to 3, and texts added later
        // land behind the marker.
        for (int i = 1; i <= 3; ++i) widgets::rect(bg->game_object(), "c" + std::to_string(i), {1, 1});
        widgets::image(bg->game_object(), "marker", {20, 90}, {200, 0})->game_object()->set_active(false);
        return bg;
    };
    // The placeholder becomes child 0 of the icon, name or value; EmptyRow shows it by that index
    // and FullRow hides it.
    auto with_placeholder = [](engine::Component* c) {
        widgets::rect(c->game_object(), "placeholder", {10, 10})->set_active(false);
    };
    if (!mModelTransform) mModelTransform = widgets::rect(root, "mModelTransform", {400, 400}, {0, 550});
    if (!mtSlot) mtSlot = UIHeroSlot::Make(root, "mtSlot", {180, 240}, {-380, 650}, UIHeroSlot::kStays, 0)->game_object();
    if (!heroQuality) heroQuality = widgets::text(root, "heroQuality", "", {300, 60}, {300, 700}, 34);
    if (!heroDesc) heroDesc = widgets::text(root, "heroDesc", "", {900, 120}, {0, 330}, 28);
    if (!heroAtkBg) heroAtkBg = stat_bg("heroAtkBg", {-230, 200});
    if (!heroAttack) heroAttack = widgets::text(heroAtkBg->game_object(), "heroAttack", "", {200, 60}, {0, 0}, 30);
    if (!heroAtk_lf) heroAtk_lf = widgets::text(heroAtkBg->game_object(), "heroAtk_lf", "", {120, 60}, {130, 0}, 26);
    if (!heroAtkSpeedBg) heroAtkSpeedBg = stat_bg("heroAtkSpeedBg", {230, 200});
    if (!heroAtkSpeed) heroAtkSpeed = widgets::text(heroAtkSpeedBg->game_object(), "heroAtkSpeed", "", {200, 60}, {0, 0}, 30);
    if (!heroAtki_lf) heroAtki_lf = widgets::text(heroAtkSpeedBg->game_object(), "heroAtki_lf", "", {120, 60}, {130, 0}, 26);
    if (!heroAtktype) heroAtktype = widgets::text(root, "heroAtktype", "", {420, 60}, {-230, 90}, 30);
    if (!heroTargetType) heroTargetType = widgets::text(root, "heroTargetType", "", {420, 60}, {230, 90}, 30);
    int row_index = 0;
    for (SkillRow* row : {&mSkill1, &mSkill2}) {
        // Taken before row_index is raised: the first row lies at -40 with names ending in _1, the
        // second at -160 with _2.
        const float y = row_index == 0 ? -40.0f : -160.0f;
        const std::string n = std::to_string(++row_index);
        if (!row->bg) row->bg = stat_bg(("SkillBg_" + n).c_str(), {0, y});
        if (!row->icon) {
            row->icon = widgets::image(row->bg->game_object(), "SkillIcon_" + n, {70, 70}, {-380, 0});
            with_placeholder(row->icon);
        }
        if (!row->name) {
            row->name = widgets::text(row->bg->game_object(), "Skillname_" + n, "", {300, 60}, {-180, 0}, 28);
            with_placeholder(row->name);
        }
        if (!row->value) {
            row->value = widgets::text(row->bg->game_object(), "SkillValue_" + n, "", {200, 60}, {60, 0}, 28);
            with_placeholder(row->value);
        }
        if (!row->add) row->add = widgets::text(row->bg->game_object(), "SkillAdd_" + n, "", {120, 60}, {150, 0}, 26);
    }
    if (!ShengjiJiangli) ShengjiJiangli = widgets::text(root, "ShengjiJiangli", "", {300, 60}, {0, -300}, 30);
    if (!mPressPage) mPressPage = widgets::rect(root, "mPressPage", {1000, 500}, {0, 80});
    // Fully transparent: the image is there to give the area something that receives the press,
    // not to be seen.
    mPressPage->get_or_add_component<engine::ui::Image>()->set_color({1, 1, 1, 0});
    if (!mTiptext) {
        mTiptext = widgets::text(root, "mTiptext", "", {600, 60}, {0, -380}, 28)->game_object();
        mTiptext->add_component<ModifyLanguage>(std::string("成长预览"))->RefreshText();
        mTiptext->set_active(false);
    }
    // The buttons are children of downPage, so hiding that one object during the preview hides
    // them both. They are made only together with it, which is why they are checked for null
    // before listeners are added.
    if (!downPage) {
        GameObject* down = widgets::rect(root, "downPage", {1000, 200}, {0, -600});
        downPage = down;
        if (!btnUpgrade) btnUpgrade = widgets::button(down, "btnUpgrade", "升级", {300, 110}, {-200, 0});
        if (!btnUse) btnUse = widgets::button(down, "btnUse", "使用", {300, 110}, {200, 0});
        if (!needGradeupCoins) needGradeupCoins = widgets::text(btnUpgrade->game_object(), "needGradeupCoins", "", {200, 40}, {0, -40}, 26);
    }
    if (!btnClose) {
        btnClose = widgets::button(root, "btnClose", "", {90, 90}, {450, 850});
        btnClose->game_object()->get_component<engine::ui::Image>()->set_sprite(resources.load<engine::Sprite>(kit::pictures::kClose));
    }
    if (btnUpgrade) btnUpgrade->on_click().add_listener([this] { OnUpgrade(); });
    if (btnUse) btnUse->on_click().add_listener([this] { OnUse(); });
    btnClose->on_click().add_listener([this] {
        AudioMgr::Click();
        game_object()->set_active(false);
    });
    // Closes like the button does, but without the click sound.
    TouchDownEL::get(child_of(this, 0))->onClick = [this] { game_object()->set_active(false); };
    TouchDownEL* press = TouchDownEL::get(mPressPage);
    press->onDown = [this] { OnPress(); };
    press->onUp = [this] { OnRelease(); };
}

// ---- showing ----

void UIHeroDetail::on_enable() {
    page::hide(HeroLvlupPage::inst);
    GameMain::mSecPage = true;
}

// Runs on each way of closing, as they all deactivate the object. The model is destroyed here and
// made again by the next SetData; mSecPage, set in on_enable, is taken back.
void UIHeroDetail::on_disable() {
    if (GameObject* model = PlantModel.get()) world().destroy(model);
    PlantModel.reset();
    if (UIheromainpage* page = UIheromainpage::instance) page->RefreshRedPoint();
    GameMain::mSecPage = false;
}

void UIHeroDetail::update() {
    if (world().service<engine::ui::Input>().back_pressed()) game_object()->set_active(false);
}

// ---- the data ----

void UIHeroDetail::Background(engine::ui::Image* bg, const SpriteRef& pic, const SpriteRef& icon, int marker) {
    if (!bg || !bg->alive()) return;
    bg->set_sprite(pic);
    if (GameObject* c0 = child_of(bg, 0))
        if (auto* image = c0->get_component<engine::ui::Image>()) image->set_sprite(icon);
    GameObject* c4 = child_of(bg, 4);
    if (!c4) return;
    c4->set_active(marker >= 0);
    if (marker >= 0 && size_t(marker) < MirrorColor.size())
        if (auto* image = c4->get_component<engine::ui::Image>()) image->set_sprite(MirrorColor[size_t(marker)]);
}

// Shows a gain and colours its background; a gain of 0 hides the text and falls back to blue
// whatever was asked. The type picks the format: 1 turns 5 into "+5", 2 turns 0.1 into "-0.1s", 3
// turns -0.05 into "-5%", and 4 prints the number with its own sign.
void UIHeroDetail::GainDisplay(engine::ui::Text* text, float g, engine::ui::Image* bg, const SpriteRef& pic,
                               const SpriteRef& icon, int type, size_t marker) {
    if (g == 0) {
        shown(text, false);
        Background(bg, BlueBg, icon_BlueBg, -1);
        return;
    }
    shown(text, true);
    switch (type) {
        case 1: set_text(text, "+" + Num(g)); break;
        case 2: set_text(text, "-" + Num(g) + "s"); break;
        case 3: set_text(text, std::string(g > 0 ? "+" : "-") + Num(std::fabs(g) * 100) + "%"); break;
        case 4: set_text(text, Num(g)); break;
        default: break;
    }
    Background(bg, pic, icon, int(marker));
}

// Redraws the page for record sd. Without pd the figures are those of level 1. It is also the way
// back from the preview, so each part OnPress changes on a hero with skills must be repainted from
// here.
void UIHeroDetail::SetData(std::optional<hero_pd> pd, const HeroSD::Record& sd) {
    if (pd) {
        GrowupData = pd;
        if (pd->lvl < kMaxLvl) {
            const auto* crits = CritsGlobalSD::inst;
            const size_t lvl = pd->lvl;
            if (crits && lvl >= 1 && lvl < crits->records.size()) {
                // Record lvl - 1 belongs to the current level and record lvl to the next.
                // Multiplying by 100.1 instead of 100 keeps truncation from losing a point to
                // float error: 0.29 * 100 can come out just under 29 and be cut to 28, while
                // 29.029 is cut to 29. A step from 0.25 to 0.29 thus reads "+4%".
                const int gain = int(std::trunc(double(crits->records[lvl].add) * 100.1)) -
                                 int(std::trunc(double(crits->records[lvl - 1].add) * 100.1));
                set_text(ShengjiJiangli, "+" + std::to_string(gain) + "%");
            } else {
                set_text(ShengjiJiangli, "");
            }
        } else {
            set_text(ShengjiJiangli, "");
        }
    }
    ShowModel(sd);
    if (pd && btnUpgrade) {
        // The button is offered only below the top level and with enough cards. Coins are not
        // weighed here; a lack of them comes back as error 1 in OnLevelUp.
        bool can = false;
        if (pd->lvl < kMaxLvl) {
            uint32_t need = 0, coins = 0;
            if (HeroUpSD::inst) HeroUpSD::inst->GetLevelUpConsume(uint32_t(std::max(sd.quality, 0)), pd->lvl, need, coins);
            can = pd->cards >= need;
        }
        btnUpgrade->game_object()->set_active(can);
    }
    // Kept for OnPress and OnRelease. When OnRelease calls, sd is the record inside r itself, so
    // this assigns it to itself.
    r = sd;
    set_text(heroDesc, LocalLanguage::L(sd.desc));
    if (heroQuality && heroQuality->alive()) {
        static constexpr const char* kQualities[] = {"普通", "稀有", "史诗", "传说"};
        bind(heroQuality, sd.quality >= 1 && sd.quality <= 4 ? kQualities[sd.quality - 1] : "错误");
        heroQuality->set_color(QualityColor(sd.quality));
    }
    // Level 0 is raised to 1, because lvl - 1 is unsigned and would wrap to 4294967295 steps.
    const uint32_t lvl = pd ? std::max<uint32_t>(pd->lvl, 1) : 1;
    const float steps = float(lvl - 1);
    Background(heroAtkBg, GreenBg, icon_GreenBg, 0);
    // Growth is counted from level 1: attack 20 with 3 per level shows 20 + 3 * 3 = 29 at level 4.
    // The interval below shrinks instead: 1.5 with 0.1 per level shows "1.2s".
    set_text(heroAttack, Num(float(sd.atk) + sd.atk_lf * steps));
    GainDisplay(heroAtk_lf, sd.atk_lf, heroAtkBg, GreenBg, icon_GreenBg, 1, 0);
    set_text(heroAtkSpeed, Num(sd.atki - sd.atki_lf * steps) + "s");
    GainDisplay(heroAtki_lf, sd.atki_lf, heroAtkSpeedBg, GreenBg, icon_GreenBg, 2, 0);
    set_text(heroAtktype, LocalLanguage::L(sd.atkType));
    set_text(heroTargetType, TargetType(sd.targetType));
    SetSkillRows(sd, lvl);
}

// Swaps the model under the holder. A record with no model name or no matching template leaves the
// holder empty, but its transform is still taken from the record and replaces the position given
// in Build.
void UIHeroDetail::ShowModel(const HeroSD::Record& sd) {
    GameObject* holder = mModelTransform;
    if (!live(holder)) return;
    if (holder->child_count() > 0) world().destroy(holder->child(0));
    PlantModel.reset();
    auto& resources = world().service<engine::Resources>();
    if (!sd.model.empty() && resources.has_template(sd.model))
        if (GameObject* model = resources.instantiate(sd.model, holder)) {
            set_layer(model, kUiLayer);
            PlantModel = model;
        }
    holder->set_rotation(engine::Quat::euler(sd.rot_x, sd.rot_y, sd.rot_z));
    holder->set_local_position({sd.pos_x, sd.pos_y, sd.pos_z});
    holder->set_local_scale({sd.scale_x, sd.scale_y, sd.scale_z});
}

// Disables the components and not their objects, since an inactive object would hide its
// placeholder child as well.
void UIHeroDetail::EmptyRow(SkillRow& row) {
    for (engine::Component* c : std::initializer_list<engine::Component*>{row.icon, row.name, row.value}) {
        if (!c || !c->alive()) continue;
        c->set_enabled(false);
        shown(child_of(c, 0), true);
    }
    shown(row.add, false);
    Background(row.bg, BlueBg, icon_BlueBg, -1);
}

// Undoes EmptyRow for the icon, name and value. The gain text and the background are left to
// ValueDisplay and the caller.
void UIHeroDetail::FullRow(SkillRow& row) {
    for (engine::Component* c : std::initializer_list<engine::Component*>{row.icon, row.name, row.value}) {
        if (!c || !c->alive()) continue;
        c->set_enabled(true);
        shown(child_of(c, 0), false);
    }
}

// Used when the hero has a first skill but no second. Unlike EmptyRow it switches the icon's
// object off, which ShowSkill has to turn on again for the second row.
void UIHeroDetail::NoSecondSkill(SkillRow& row) {
    Background(row.bg, BlueBg, icon_BlueBg, -1);
    if (row.icon && row.icon->alive()) {
        row.icon->game_object()->set_active(false);
        shown(child_of(row.icon, 0), true);
    }
    if (row.name && row.name->alive()) {
        // The key is cleared along with the text, so the previous skill's name does not stay
        // behind as the label's source.
        if (ModifyLanguage* lg = row.name->game_object()->get_component<ModifyLanguage>()) lg->key.clear();
        row.name->set_text("");
        shown(child_of(row.name, 0), true);
    }
    shown(row.add, false);
    set_text(row.value, "");
    shown(child_of(row.value, 0), true);
}

// Writes a skill's number and its gain per level. Kind 1 is a plain number, kind 2 a fraction
// shown as percent, kind 3 has no numbers, and other kinds change nothing. For kind 2 with base
// 0.1 and 0.02 per level, level 6 shows 0.1 + 0.02 * 5 as "20%" with a gain of "+2%".
void UIHeroDetail::ValueDisplay(int kind, const std::vector<std::string>& parts, SkillRow& row, uint32_t lvl) {
    // A rule without its base and per-level numbers shows no numbers.
    if ((kind == 1 || kind == 2) && parts.size() < 3) kind = 3;
    if (kind == 3) {
        shown(row.value, false);
        shown(row.add, false);
        return;
    }
    if (kind != 1 && kind != 2) return;
    const float base = to_float(parts[1]), per = to_float(parts[2]);
    const float steps = float(lvl - 1);
    if (kind == 1) {
        set_text(row.value, Num(base + per * steps));
    } else {
        float v = base + per * steps;
        // Lifts a sum that float error left just under a whole number: 0.999995 becomes 1 and
        // shows "100%".
        if (v - std::trunc(v) > 0.99999f) v = std::trunc(v) + 1;
        set_text(row.value, Num(v * 100) + "%");
    }
    if (per == 0) {
        shown(row.add, false);
        Background(row.bg, BlueBg, icon_BlueBg, -1);
    } else {
        shown(row.add, true);
        // Num already writes the minus of a negative gain, so only the plus is added here. The
        // percent branch prints the absolute value and must put in either sign itself.
        if (kind == 1)
            set_text(row.add, (per > 0 ? "+" : "") + Num(per));
        else
            set_text(row.add, std::string(per > 0 ? "+" : "-") + Num(std::fabs(per) * 100) + "%");
        Background(row.bg, GreenBg, icon_GreenBg, 0);
    }
    // Needed after a skill of kind 3, which hid the value's object; FullRow only enables the
    // component.
    shown(row.value, true);
}

// Draws one skill into a row, or empties the row when the record is missing. FullRow must come
// before ValueDisplay, which then decides whether the value is seen.
void UIHeroDetail::ShowSkill(SkillRow& row, bool second, const SkillsSD::Record* s, uint32_t lvl) {
    if (!s) {
        EmptyRow(row);
        return;
    }
    Background(row.bg, GreenBg, icon_GreenBg, 0);
    if (second) {
        shown(row.add, true);
        shown(row.icon, true);
    }
    if (row.icon && row.icon->alive()) row.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(s->icon));
    bind(row.name, s->name);
    if (second) shown(child_of(row.name, 0), false);
    const std::vector<std::string> parts = parts_of(s);
    // This blue lasts only for a skill without numbers: for kinds 1 and 2 with both numbers
    // present, ValueDisplay repaints the background by the gain per level.
    if (!second && parts.size() != 4) Background(row.bg, BlueBg, icon_BlueBg, -1);
    FullRow(row);
    const int kind = parts.size() <= 1 ? 3 : to_int(parts[0]);
    ValueDisplay(kind, parts, row, lvl);
    if (second) shown(child_of(row.value, 0), false);
}

// Chooses which skills fill the two rows. If the first skill has a type other than 0 it takes row
// 1 and the last skill takes row 2. If its type is 0 it is passed over: with three skills of types
// 0, 1 and 1, the second goes to row 1 and the third to row 2.
void UIHeroDetail::SetSkillRows(const HeroSD::Record& sd, uint32_t lvl) {
    const auto& S = sd.skills;
    const size_t n = S.size();
    if (n == 0) {
        EmptyRow(mSkill1);
        EmptyRow(mSkill2);
        return;
    }
    const SkillsSD::Record* s0 = skill(S[0]);
    const SkillsSD::Record* s1 = n >= 2 ? skill(S[1]) : nullptr;
    if (skill_type(s0) != 0) {
        ShowSkill(mSkill1, false, s0, lvl);
        if (n >= 2)
            ShowSkill(mSkill2, true, skill(S[n - 1]), lvl);
        else
            NoSecondSkill(mSkill2);
    } else if (n < 2) {
        EmptyRow(mSkill1);
    } else if (skill_type(s1) != 0) {
        ShowSkill(mSkill1, false, s1, lvl);
        if (n == 3)
            ShowSkill(mSkill2, true, skill(S[2]), lvl);
        else
            EmptyRow(mSkill2);
    } else {
        EmptyRow(mSkill1);
        EmptyRow(mSkill2);
    }
}

// ---- the growth preview ----

void UIHeroDetail::PreviewRow(SkillRow& row, const SkillsSD::Record* s) {
    const std::vector<std::string> parts = parts_of(s);
    // The preview gain is the fourth part.
    if (parts.size() < 4) return;
    const int kind = to_int(parts[0]);
    const float x = to_float(parts[3]);
    // A negative gain uses format 4, because format 1 would put a plus before the minus and print
    // "+-3".
    if (kind == 1) GainDisplay(row.add, x, row.bg, PurpleBg, icon_PurpleBg, x < 0 ? 4 : 1, 1);
    if (kind == 2) GainDisplay(row.add, x, row.bg, PurpleBg, icon_PurpleBg, 3, 1);
}

// Replaces the per-level gains with the preview gains in purple while the finger is down. Row 1 is
// matched to a skill by the same type test as in SetSkillRows, so the gain lands on the skill
// displayed there. Nothing happens before the first SetData.
void UIHeroDetail::OnPress() {
    if (!r) return;
    GainDisplay(heroAtk_lf, r->atk_ff, heroAtkBg, PurpleBg, icon_PurpleBg, 1, 1);
    const auto& S = r->skills;
    const size_t n = S.size();
    const SkillsSD::Record* s0 = n >= 1 ? skill(S[0]) : nullptr;
    const SkillsSD::Record* s1 = n >= 2 ? skill(S[1]) : nullptr;
    if (n == 0) {
        EmptyRow(mSkill1);
        EmptyRow(mSkill2);
    } else if (skill_type(s0) != 0) {
        PreviewRow(mSkill1, s0);
        if (n == 2) {
            // Painted before PreviewRow, which returns early for a skill with fewer than four
            // parts; the row then still turns purple.
            Background(mSkill2.bg, PurpleBg, icon_PurpleBg, 1);
            PreviewRow(mSkill2, s1);
        }
    } else if (n < 2) {
        EmptyRow(mSkill1);
    } else if (skill_type(s1) != 0) {
        PreviewRow(mSkill1, s1);
        EmptyRow(mSkill2);
    } else {
        EmptyRow(mSkill1);
        EmptyRow(mSkill2);
    }
    shown(mTiptext, true);
    // The preview has no figure for attack speed, so its gain is hidden and its background goes
    // neutral until SetData repaints them.
    shown(heroAtki_lf, false);
    Background(heroAtkSpeedBg, BlueBg, icon_BlueBg, -1);
    if (OpenDownPage) shown(downPage.get(), false);
}

// Redraws from the stored record and level instead of restoring single widgets; this also builds
// the model again.
void UIHeroDetail::OnRelease() {
    if (r) SetData(GrowupData, *r);
    shown(mTiptext, false);
    if (OpenDownPage) shown(downPage.get(), true);
}

// ---- level-up and use ----

void UIHeroDetail::OnUpgrade() {
    if (!GameMain::PassClickGate()) return;
    const UIHeroSlot* card = Card();
    Protocal::game_hero_lvlup_req req;
    req.h_sid = card ? uint32_t(std::max(card->HeroId(), 0)) : 0;
    Servers::SendMsg(req);
}

// Reads the hero from the card and opens the swap overlay for it before the popup and this page
// are closed.
void UIHeroDetail::OnUse() {
    AudioMgr::Click();
    const UIHeroSlot* card = Card();
    UIChangeHero::Open(card ? uint32_t(std::max(card->HeroId(), 0)) : 0);
    if (UIHeroPopup2* popup = UIHeroPopup2::inst) popup->game_object()->set_active(false);
    game_object()->set_active(false);
}

// Errors 1 to 4 show a toast and stop, and an unlisted code stops silently. On success the new
// level and card count are passed to the cards and pages that show this hero.
void UIHeroDetail::OnLevelUp(const Protocal::game_hero_lvlup_req::response& res) {
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("金币不够")); AudioMgr::Click(); return;
        case 2: MessageAlert::Show(LocalLanguage::L("英雄卡不够")); AudioMgr::Click(); return;
        case 3: MessageAlert::Show(LocalLanguage::L("找不到英雄")); AudioMgr::Click(); return;
        case 4: MessageAlert::Show(LocalLanguage::L("已到满级")); AudioMgr::Click(); return;
        default: return;
    }
    // Every step below goes on when an earlier one has nothing to work on.
    play(&AudioMgr::PlayLevelUpSound);
    const hero_pd hero{res.h_sid, res.lvl, res.cards};
    if (HeroLvlupPage* panel = HeroLvlupPage::inst) panel->Set(hero);
    UIHeroSlot* own = Card();
    if (own) own->SetData(std::optional<hero_pd>(hero));
    if (UIHeroSlot* opener = mCurrentSlot.get()) {
        opener->SetData(std::optional<hero_pd>(hero));
        opener->UpdateHeroDyncData();
    }
    UIheromainpage* page = UIheromainpage::instance;
    if (page) page->RefreshUIHeros({hero});
    // Child 1 of the overlay's card holds the level text, hence the check for more than one child.
    if (UIChangeHero* overlay = UIChangeHero::inst)
        if (GameObject* slot = overlay->mCheckSlot.get(); slot && slot->child_count() > 1)
            if (auto* text = slot->child(1)->get_component<engine::ui::Text>()) text->set_text(std::to_string(hero.lvl));
    // Read only now, after the card was given the new level above.
    if (own) ShowPrice(own->mGradeUpCoins);
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(std::string_view(std::to_string(res.coins)));
    const HeroSD::Record* record = nullptr;
    // The stored record serves if it is still the hero that was levelled; otherwise the table is
    // searched. The range check keeps a large unsigned id from turning negative in the cast.
    if (r && uint32_t(std::max(r->id, 0)) == hero.sid) record = &*r;
    else if (HeroSD::inst && hero.sid <= uint32_t(INT32_MAX)) record = HeroSD::inst->find(int(hero.sid));
    if (record) {
        // SetData assigns to r, and record may point into r, so it gets a copy of its own.
        const HeroSD::Record copy = *record;
        SetData(hero, copy);
    }
    if (!page) return;
    // Read before UpdateGlobalCrits, so that the old and new totals can be compared below.
    const int old_crit = page->GlobalCritsNum;
    const int new_crit = page->UpdateGlobalCrits();
    if (channel* bridge = channel::inst; bridge && bridge->alive()) {
        channel::roleinfo info = bridge->getinfo();
        info.power = new_crit;
        bridge->roleupgrade_data(info);
        // Reports only when a full hundred is crossed: from 198 to 205 the quotient goes from 1 to
        // 2 and 2 is sent, while 205 to 230 sends nothing.
        if (old_crit / 100 < new_crit / 100) bridge->critLevel_data(new_crit / 100);
    }
}
