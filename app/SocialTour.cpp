/*
 * Plays a scripted visit to the social pages for one of two players, as a list of named steps that
 * frame() works through in order. The constructor fills the list for the host or the guest. A step
 * looks at the pages' static instances, does what it can and returns true once it may be left;
 * until then it is run again, so waiting for a page and waiting for the other player look the
 * same. Many steps use pages that an earlier step has found up, so their order matters. tap() and
 * type_into() do the input and report failure by returning false.
 */
#include "app/SocialTour.h"

#include "progression/BaoxiangAlert.h"
#include "app/Login_bg.h"
#include "app/TourActions.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/protocol/HeroMsg.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "match/UIfightmainpage.h"
#include "progression/QiandaoPage.h"
#include "social/ConversationPage.h"
#include "social/GuildChat.h"
#include "social/GuildPage.h"
#include "social/Notice.h"
#include "engine/ui/input_field.h"
#include "ui/common/UIselectbtns.h"

using engine::GameObject;
using engine::Log;

namespace {

using tour::shown;

// Null, destroyed and hidden pages all count as not up. The order of the tests matters: the object
// is asked for only after alive() has passed. A page that is itself active but stands under a
// hidden parent is not up either.
template <typename P>
bool page_up(const P* p) {
    return p && p->alive() && p->game_object()->active_in_hierarchy();
}
// Turns a page's component pointer into the object that tap() and type_into() take. A null or
// destroyed component gives null, which type_into() answers with false.
const GameObject* obj(const engine::Component* c) { return c && c->alive() ? c->game_object() : nullptr; }

// The newest bubble of a kind with that text (any text when empty), or null.
ConversationGroup* bubble(const std::vector<ConversationGroup*>& list, chat::Kind kind, const std::string& text = {}) {
    // Walks from the back, so with two equal lines in the list the later one is returned.
    // Destroyed bubbles may still be listed and are skipped before their kind is read.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        ConversationGroup* g = *it;
        if (!g || !g->alive() || g->kind != kind) continue;
        if (text.empty() || (g->mTalk_text && g->mTalk_text->text() == text)) return g;
    }
    return nullptr;
}

// The lobby page is built already shown with the main scene, so its being up does not tell that
// the login is over; the login flag has to hold as well.
bool lobby_up() { return UILogin::LoginCmpt && page_up(UIfightmainpage::inst); }

}  // namespace

// The steps are built once and capture this. A tour must therefore stay where it was constructed:
// steps in a copied or moved tour would still work on the first object.
SocialTour::SocialTour(engine::World& world, bool host) : world_(world), ui_(world) {
    if (host) host_steps();
    else guest_steps();
}

// Returns true only when the driver made the tap, so a step can end with "return tap(...)" and be
// tried again after a failure. It does not tell whether the tap had its effect; steps that need to
// know look at the pages on a later run.
bool SocialTour::tap(const GameObject* object, const char* what) {
    if (!shown(object)) return false;
    // A tap lands on whatever is in front: one that would land on another page is not made but logged.
    if (const auto at = engine::ui::Driver::center_of(object)) {
        // The front hit may be the object itself or something inside it, such as a button's label.
        // Anything else in front refuses the tap. No hit at all does not refuse it: the driver
        // then decides.
        const auto hits = ui_.events().raycast_all(*at);
        const GameObject* front = hits.empty() ? nullptr : hits.front().object();
        if (front && front != object && !front->is_child_of(object)) {
            Log::error("social tour: ", what, " is covered by ", front->name());
            return false;
        }
    }
    if (!ui_.tap(object)) {
        Log::error("social tour: cannot tap ", what);
        return false;
    }
    return true;
}

// Usually takes two runs of a step: the first taps the field and returns false, the next finds it
// focused and types. A field that already holds the text returns true without needing the focus,
// so a step can call this again while it waits for something else.
bool SocialTour::type_into(const GameObject* field, const std::string& text) {
    auto* input = field ? field->get_component<engine::ui::InputField>() : nullptr;
    if (!input) return false;
    if (input->text() == text) return true;
    // A tap focuses the field; the text is typed in a later frame, once it has the focus.
    if (!input->is_focused()) {
        tap(field, "an input field");
        return false;
    }
    // Emptied first, so that what stood in the field does not end up in front of the typed text.
    input->set_text("");
    ui_.type(text);
    // Compared rather than assumed: if the field did not take the text as given, the step stays
    // and types anew on its next run.
    return input->text() == text;
}

// Makes at most one attempt per kStepGap, also right after a step that succeeded, which gives the
// pages time to react between two taps. at_ starts at -1, so the first call runs without a gap.
// Once the list is through, calls do nothing.
void SocialTour::frame() {
    if (next_ >= steps_.size()) return;
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    at_ = now();
    if (!steps_[next_].run()) {
        // A step that waits long says where.
        if (now() - step_since_ >= kWaitReport * double(waits_reported_ + 1)) {
            ++waits_reported_;
            Log::info("social tour: still at '", steps_[next_].what, "'");
        }
        return;
    }
    ++next_;
    step_since_ = now();
    waits_reported_ = 0;
    if (next_ == steps_.size()) Log::info("social tour: done");
}

// ---- shared pieces ----

namespace {

ConversationPage* world_chat() { return ConversationPage::inst && ConversationPage::inst->alive() ? ConversationPage::inst : nullptr; }

}  // namespace

SocialTour::Step SocialTour::lobby_step() {
    return {"lobby", [] {
                if (!lobby_up()) return false;
                Log::info("social tour: in the lobby as ", UIselectbtns::inst ? UIselectbtns::inst->mNameShown : "");
                return true;
            }};
}

// Each run makes at most one move and returns false; a later run sees its effect. A chest's reveal
// goes before the tab, since it covers the pages below it.
SocialTour::Step SocialTour::back_to_lobby_step() {
    return {"lobby again", [this] {
                // The reveal gives back the pages it covered: the guild page too, which the battle tab closes.
                if (lobby_up() && !page_up(GuildPage::inst)) return true;
                // A chest's reveal is tapped through to its end (a tap counts after the reveal's gap).
                if (BaoxiangAlert* reveal = BaoxiangAlert::inst; page::shown(reveal)) {
                    if (reveal->t > BaoxiangAlert::kTapGap) tour::press(reveal->mBgButton);
                    return false;
                }
                if (UIselectbtns* tabs = UIselectbtns::inst) tap(obj(tabs->UIfightToggle), "the battle tab");
                return false;
            }};
}

// The step before has just tapped the chat's close button, so this waits until the chat is gone;
// the tab is not tapped from behind it.
SocialTour::Step SocialTour::guild_tab_step() {
    return {"guild tab", [this] {
                if (page_up(world_chat())) return false;
                if (page_up(GuildPage::inst)) return true;
                if (UIselectbtns* tabs = UIselectbtns::inst) tap(obj(tabs->UITeamToggle), "the guild tab");
                return false;
            }};
}

// Does one thing per call and returns true on a later call that finds the chat up.
// UIfightmainpage::inst is used without a test, so the lobby must be known to be up: the first
// call comes after lobby_step(), and "chat again" asks lobby_up() before it.
bool SocialTour::open_chat() {
    // What covers the lobby after the login goes as a player makes it go, the upper first: the login
    // notice, the daily sign-in (open while today is unclaimed), then the login background by a tap.
    if (page_up(Notice::inst)) {
        tap(obj(Notice::inst->mBtn_close), "the notice's close button");
        return false;
    }
    if (page_up(QiandaoPage::inst)) {
        tap(obj(QiandaoPage::inst->Close_btn), "the sign-in's close button");
        return false;
    }
    if (page_up(Login_bg::inst)) {
        tap(obj(Login_bg::inst), "the login background");
        return false;
    }
    if (!page_up(world_chat())) {
        tap(obj(UIfightmainpage::inst->mConversationBtn), "the chat ticker");
        return false;
    }
    Log::info("social tour: world chat open");
    return true;
}

// The steps that look for other_talk bubbles, the applicant's red point or the application's row
// are the places where the host waits for the guest. Adding or moving one means checking
// guest_steps() too, or both players may wait for each other.
void SocialTour::host_steps() {
    steps_ = {
        lobby_step(),
        {"notice", [this] {
             // Has to come before "open chat", which would close the notice without logging its
             // text.
             Notice* n = Notice::inst;
             if (!page_up(n)) return false;
             Log::info("social tour: notice '", n->mTopText ? n->mTopText->text() : "", "': ",
                       n->mMiddleText ? n->mMiddleText->text() : "", " / ", n->qq_text ? n->qq_text->text() : "");
             return tap(obj(n->mBtn_close), "the notice's close button");
         }},
        {"open chat", [this] { return open_chat(); }},
        {"greet", [this] {
             ConversationPage* c = world_chat();
             // If the send tap fails, the next run finds the text already in the field and only
             // taps again.
             if (!page_up(c) || !type_into(obj(c->mWriteText), "你好")) return false;
             return tap(obj(c->btn_Send), "send");
         }},
        {"own line", [] {
             ConversationPage* c = world_chat();
             if (!c || !bubble(c->mAllMessages, chat::own_talk, "你好")) return false;
             Log::info("social tour: said 你好");
             return true;
         }},
        {"answer", [this] {
             ConversationPage* c = world_chat();
             ConversationGroup* g = c ? bubble(c->mAllMessages, chat::other_talk, "B到了") : nullptr;
             if (!g) return false;
             Log::info("social tour: saw 'B到了' from ", g->mNmae ? g->mNmae->text() : "");
             return tap(obj(c->btn_Close), "the chat's close button");
         }},
        guild_tab_step(),
        {"guild list", [this] {
             // Opened pages are checked first and tapped for second: the run that taps returns
             // false, and a later one confirms that the page came.
             if (page_up(gh_create::inst)) return true;
             gh_list* l = gh_list::inst;
             if (page_up(l)) tap(obj(l->btn_Create), "create a guild");
             return false;
         }},
        {"create", [this] {
             gh_create* c = gh_create::inst;
             if (!page_up(c)) return false;
             // With nothing filled in, run 1 focuses the name; run 2 types it and focuses the
             // description; run 3 passes the name, which already matches, types the description
             // and goes on to the buttons.
             if (!type_into(obj(c->mName), kGuild) || !type_into(obj(c->mDesc), "种花的人")) return false;
             // Chosen before the guild is created, because the steps after it count on the guest
             // having to apply and be accepted.
             if (!tap(obj(c->btn_typeR), "by approval")) return false;
             return tap(obj(c->btn_Create), "create");
         }},
        {"guild home", [] {
             // The steps that follow use gh_conversation::inst without a null test; this one is
             // what they rely on.
             gh_conversation* h = gh_conversation::inst;
             if (!page_up(h)) return false;
             Log::info("social tour: guild ", h->mNick ? h->mNick->text() : "", " founded");
             return true;
         }},
        {"applicant", [] {
             if (!gh_conversation::inst->redPoint2.shown()) return false;
             Log::info("social tour: someone applied");
             return true;
         }},
        {"application list", [this] {
             // Two pages deep: the guild header opens gh_data, whose button opens the list. An
             // open list without rows is not enough, since "accept" takes the first row.
             if (page_up(gh_applyfor::inst) && !gh_applyfor::inst->mObjs.empty()) return true;
             gh_data* d = gh_data::inst;
             if (!page_up(d)) tap(gh_conversation::inst->mTopObj, "the guild header");
             else tap(obj(d->btn_joinList), "the application list");
             return false;
         }},
        {"accept", [this] {
             gh_applyfor* a = gh_applyfor::inst;
             if (!page_up(a) || a->mObjs.empty()) return false;
             const GameObject* accept = a->mObjs.front()->find("trailing/btn_right");
             if (!tap(accept, "accept")) return false;
             Log::info("social tour: accepted");
             return true;
         }},
        {"guild line", [this] {
             gh_conversation* h = gh_conversation::inst;
             if (!bubble(h->mAllMessages, chat::other_talk, "谢谢会长")) return false;
             Log::info("social tour: guild chat: 谢谢会长");
             // Put away here because "welcome" does not write until the application list is down.
             page::hide(gh_applyfor::inst);
             return true;
         }},
        {"welcome", [this] {
             gh_conversation* h = gh_conversation::inst;
             if (page_up(gh_applyfor::inst)) return false;
             // gh_data was opened on the way to the applications and is put away before the
             // guild's text field is tapped.
             page::hide(gh_data::inst);
             if (!type_into(obj(h->mWriteText), "欢迎")) return false;
             return tap(obj(h->mSend), "send in the guild");
         }},
        {"notice editor", [this] {
             gh_conversation* h = gh_conversation::inst;
             // The welcome must have appeared as an own line before the notice is begun. After
             // that the way is the same as to the applications: header first, then the button on
             // gh_data.
             if (!bubble(h->mAllMessages, chat::own_talk, "欢迎")) return false;
             if (page_up(gh_notice::inst)) return true;
             if (!page_up(gh_data::inst)) tap(h->mTopObj, "the guild header");
             else tap(obj(gh_data::inst->btn_ModifyDesc), "the notice button");
             return false;
         }},
        {"notice", [this] {
             gh_notice* n = gh_notice::inst;
             if (!page_up(n) || !type_into(obj(n->mInput), kNotice)) return false;
             return tap(obj(n->btn_sure), "the notice's OK");
         }},
        {"notice saved", [] {
             gh_data* d = gh_data::inst;
             // Saved means both that the editor has closed and that gh_data shows the new text.
             // gh_data is hidden only then, as its text is what is read.
             if (page_up(gh_notice::inst) || !d->mDesc || d->mDesc->text() != kNotice) return false;
             Log::info("social tour: guild notice ", d->mDesc->text());
             page::hide(d);
             return true;
         }},
        {"chest", [] {
             // Sent as a message rather than by taps, and not waited for here;
             // back_to_lobby_step() taps through the reveal.
             Protocal::tbox_open_new_req req;
             req.from = 1;
             req.boxidx = 0;
             Servers::SendMsg(req);
             Log::info("social tour: chest opened");
             return true;
         }},
        back_to_lobby_step(),
        {"chat again", [this] { return lobby_up() && open_chat(); }},
        {"create room", [this] {
             ConversationPage* c = world_chat();
             if (page_up(c->mConversationSelectRoom)) return true;
             if (page_up(c)) tap(obj(c->btn_CreateRoom), "create a room");
             return false;
         }},
        {"versus", [this] {
             ConversationSelectRoom* d = world_chat()->mConversationSelectRoom;
             if (shown(d->SetLvlPage)) return true;
             tap(obj(d->btn_Duizhan), "versus");
             return false;
         }},
        {"words", [this] {
             ConversationSelectRoom* d = world_chat()->mConversationSelectRoom;
             if (!shown(d->SetLvlPage) || !type_into(obj(d->InputText), "来一局")) return false;
             return tap(obj(d->btn_send), "create the room");
         }},
        {"invitation", [] {
             ConversationPage* c = world_chat();
             // No text is given, so any own versus bubble will do, whatever its words.
             if (!bubble(c->mAllMessages, chat::own_versus)) return false;
             // The waiting panel shows until the guest's join starts the battle.
             Log::info("social tour: invitation posted, ", shown(c->WaitOhterPage) ? "waiting" : "already joined");
             return true;
         }},
    };
}

// Here "greeting", "search", "joined", "welcome" and "invitation" wait for the host, and each has
// its counterpart in host_steps(). The texts are compared exactly, so a line changed in one list
// has to be changed in the other.
void SocialTour::guest_steps() {
    steps_ = {
        lobby_step(),
        {"open chat", [this] { return open_chat(); }},
        {"greeting", [this] {
             ConversationPage* c = world_chat();
             ConversationGroup* g = c ? bubble(c->mAllMessages, chat::other_talk, "你好") : nullptr;
             if (!g) return false;
             Log::info("social tour: saw '你好' from ", g->mNmae ? g->mNmae->text() : "");
             if (!type_into(obj(c->mWriteText), "B到了")) return false;
             return tap(obj(c->btn_Send), "send");
         }},
        {"own line", [this] {
             ConversationPage* c = world_chat();
             if (!bubble(c->mAllMessages, chat::own_talk, "B到了")) return false;
             return tap(obj(c->btn_Close), "the chat's close button");
         }},
        guild_tab_step(),
        {"search", [this] {
             gh_list* l = gh_list::inst;
             if (!page_up(l)) return false;
             // Search is tapped on every run, so the guest keeps asking until the host has founded
             // the guild. The rows may still be those of an earlier tap; the step ends when the
             // first one carries the guild's name.
             if (l->mSeekGuild->text() != kGuild && !type_into(obj(l->mSeekGuild), kGuild)) return false;
             if (!tap(obj(l->btn_Seek), "search")) return false;
             // The count is tested first, because items[0] is read straight after it.
             return l->rows.shown() > 0 && l->rows.items[0]->row.title->text() == kGuild;
         }},
        {"open guild", [this] {
             if (page_up(gh_data_second::inst)) return true;
             tap(obj(gh_list::inst->rows.items[0]), "the guild's row");
             return false;
         }},
        {"apply", [this] {
             gh_data_second* d = gh_data_second::inst;
             if (!page_up(d)) return false;
             Log::info("social tour: guild ", d->mNick->text(), " needs ", d->need_exp->text(), " trophies");
             if (!tap(obj(d->btn_join), "apply")) return false;
             Log::info("social tour: applied");
             return true;
         }},
        {"joined", [this] {
             gh_conversation* h = gh_conversation::inst;
             // The guild's own page coming up is the sign that the host has accepted; until then
             // the guest stays here.
             if (!page_up(h)) return false;
             Log::info("social tour: joined ", h->mNick ? h->mNick->text() : "");
             if (!type_into(obj(h->mWriteText), "谢谢会长")) return false;
             return tap(obj(h->mSend), "send in the guild");
         }},
        {"welcome", [] {
             gh_conversation* h = gh_conversation::inst;
             if (!bubble(h->mAllMessages, chat::other_talk, "欢迎")) return false;
             Log::info("social tour: guild chat: 欢迎");
             return true;
         }},
        back_to_lobby_step(),
        {"chat again", [this] { return lobby_up() && open_chat(); }},
        {"invitation", [this] {
             ConversationPage* c = world_chat();
             ConversationGroup* g = c && page_up(c) ? bubble(c->mAllMessages, chat::other_versus) : nullptr;
             if (!g || !g->btn_join) return false;
             // Scrolled to the end of the list, where the newest bubble stands, so that its join
             // button is in view for the tap.
             c->mScrollView->set_vertical_normalized_position(0);
             Log::info("social tour: invitation to room ", g->mJoinRoom, ": ", g->mTalk_text ? g->mTalk_text->text() : "");
             return tap(obj(g->btn_join), "join");
         }},
    };
}
