/*
 * Builds the profile popup and keeps its figures as finished strings, which update() copies into
 * the labels whenever the two differ. Login, battle results and the ad bonus write the counts, and
 * refreshBroad() turns the counts into text; none of these methods touches a label, so they work
 * whether or not the page has been built. Login has to come first, because the later methods raise
 * the bests from what it stored. The rename answer goes through inst, since the lobby bar and the
 * stored login answer need the new name even without a page.
 */
#include "progression/JueseInfromation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

void JueseInfromation::awake() {
    engine::SingleInstance<JueseInfromation>::awake();
    NetSession::On<account_rn::res>(&JueseInfromation::OnRenameAnswer);
    engine::GameObject* root = game_object();
    kit::make_popup(root, 45, [] {
        AudioMgr::Click();
        page::hide(inst);
    });
    mPanel = kit::panel(root, "panel", "个人信息", {860, 1080}, {}, {.close_hides = false});
    mPanel.close->on_click().add_listener([] {
        AudioMgr::Click();
        page::hide(inst);
    });
    engine::GameObject* content = mPanel.content;
    mIdText = kit::label(content, "mIdText", "", {700, 60}, {0, 380}, kit::kSmallSize, false);
    mIdText->set_color(kit::palette::kSoil);
    mName_text = kit::label(content, "mName_text", "", {700, 80}, {0, 300}, kit::kTitleSize, false);
    mName_text->set_color(kit::palette::kInk);
    // Rows run down from y 190 in steps of 100, so the sixth sits at -310, above the rename button
    // at -420. The index i is the one link between a caption in kLines and its value label.
    for (size_t i = 0; i < std::size(kLines); ++i) {
        const float y = 190 - 100 * float(i);
        engine::ui::Text* name = kit::label(content, std::string("line") + std::to_string(i), kLines[i], {360, 80}, {-170, y});
        name->set_alignment(engine::ui::Alignment::MiddleLeft);
        name->set_color(kit::palette::kSoil);
        mValues[i] = kit::label(content, std::string("value") + std::to_string(i), "-", {300, 80}, {220, y}, kit::kBodySize, false);
        mValues[i]->set_alignment(engine::ui::Alignment::MiddleRight);
        mValues[i]->set_color(kit::palette::kInk);
    }
    if (!mRename_btn) mRename_btn = kit::labelled_button(content, "mRename_btn", "改名", {420, 110}, {0, -420}, kit::Tone::Action, "profile").button;
}

void JueseInfromation::update() {
    // Same order as kLines: a caption added or moved there needs the same change here, or a figure
    // appears beside the wrong caption.
    const std::string* values[] = {&mWins, &mLosses, &mWinRate, &mExpMax, &mRoundsMax, &mHeros};
    for (size_t i = 0; i < mValues.size(); ++i)
        if (mValues[i] && mValues[i]->text() != *values[i]) mValues[i]->set_text(values[i]->empty() ? "-" : *values[i]);
    if (mIdText && mIdText->text() != mId) mIdText->set_text(mId);
    if (mName_text && mName_text->text() != mNick) mName_text->set_text(mNick);
}

void JueseInfromation::start() {
    // Uses the button awake() left in mRename_btn. The seam is asked at the press, not here, so
    // without a registered page the press just makes its sound.
    mRename_btn->on_click().add_listener([] {
        if (AudioMgr::inst) AudioMgr::inst->PlayUIBtnDownSound();
        if (Pages* p = pages.get()) p->open_rename();
    });
}

std::string JueseInfromation::WinRate(uint32_t wins, uint32_t battles) {
    if (battles == 0) return "0%";
    // Multiplying by 100 again before rounding keeps two decimals: 2 wins in 3 battles give
    // 6666.67, rounded to 6667, so 66.67.
    const double rate = std::round(double(wins) * 100.0 / double(battles) * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rate);
    // Trailing zeros go first, then a bare point: "50.00" becomes "50." and then "50". The two
    // printed decimals stop the loop at the point, so "100.00" ends as "100" and not as "1".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s + "%";
}

// Login replaces the bests outright instead of taking a maximum, so figures of a previously
// logged-in account do not linger.
void JueseInfromation::SetInformationData(const Protocal::login::res& answer) {
    mId = "ID :" + std::to_string(answer.pid);
    mNick = answer.nick;
    wintimes = answer.fight_win_times;
    // A server that counts more wins than battles gives no negative losses.
    losetimes = answer.fight_times >= answer.fight_win_times ? answer.fight_times - answer.fight_win_times : 0;
    mMostExp = answer.exp_max;
    mMostRounds = answer.pvp_rounds_max;
    refreshBroad();
    // Without the hero table the total reads 0, as in "12/0".
    const size_t table = HeroSD::inst ? HeroSD::inst->records.size() : 0;
    mHeros = std::to_string(answer.heros.size()) + "/" + std::to_string(table);
}

// Case 0 is the one that closes the nickname page; after a refusal it stays open, so the player
// can try another name.
void JueseInfromation::OnRenameAnswer(NetSession*, const account_rn::res& res) {
    switch (res.error) {
        case 0:
            if (inst) inst->mNick = res.nick;
            if (Pages* p = pages.get()) p->close_rename();
            MessageAlert::Show(LocalLanguage::L("改名成功"));
            if (UIselectbtns::inst) {
                UIselectbtns::inst->RefreshName(res.nick);
                UIselectbtns::inst->RefreshDiamonds(wallet::Set{res.cur_daimonds});
            }
            // Keeps the stored login answer in step, so later readers of it get the new name.
            UILogin::loginRes.nick = res.nick;
            break;
        case 1: MessageAlert::Show(LocalLanguage::L("名字长度有问题")); break;
        case 2: MessageAlert::Show(LocalLanguage::L("名称和以前的一样")); break;
        case 3: MessageAlert::Show(LocalLanguage::L("名称重复")); break;
        case 4: MessageAlert::Show(LocalLanguage::L("钻石不够")); break;
        default: engine::Log::info("rename answer ", res.error, " ignored"); break;
    }
}

void JueseInfromation::RefreshData(const Protocal::battle_result_nt& res) {
    const Protocal::fight_result_save_datas& sd = res.sd;
    // The server's count is unsigned and Exp takes an int: anything above INT32_MAX is held at
    // that limit instead of turning negative.
    Playerdata::Exp = int(std::min<uint32_t>(sd.cur_exp, INT32_MAX));
    mExp = std::to_string(sd.cur_exp);
    wintimes = sd.fight_win_times;
    // 10 battles with 6 wins give 4 losses; 5 battles with 7 wins give 0 instead of wrapping to a
    // huge unsigned number.
    losetimes = sd.fight_times >= sd.fight_win_times ? sd.fight_times - sd.fight_win_times : 0;
    // The bests only rise.
    mMostRounds = std::max(mMostRounds, sd.rounds);
    mMostExp = std::max(mMostExp, sd.cur_exp);
    refreshBroad();
}

void JueseInfromation::RefreshExp_on_AdResult(uint32_t exp) {
    mExp = std::to_string(exp);
    // The bonus may make a new best: shown and kept, so that the next battle compares with it.
    mMostExp = std::max(mMostExp, exp);
    refreshBroad();
}

void JueseInfromation::refreshBroad() {
    mWins = std::to_string(wintimes);
    mLosses = std::to_string(losetimes);
    // The battle count is rebuilt from wins and losses, so 3 wins and 1 loss read "75%". Where the
    // losses were held at 0, the rate reads "100%" and stays within range.
    mWinRate = WinRate(wintimes, wintimes + losetimes);
    mExpMax = std::to_string(mMostExp);
    mRoundsMax = std::to_string(mMostRounds);
}
