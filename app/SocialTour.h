// Two headless players meeting through the social pages, by the taps a player makes. The host (A) and the
// guest (B) run side by side against one stand-in; each waits for what the other did before going on:
//   guest: opens the world chat and waits; answers A's greeting with "B到了"
//   host:  reads the login notice, greets in the world chat ("你好"), waits for "B到了"
//   host:  founds the guild "绿叶会" (by approval); guest: finds it by search and applies
//   host:  accepts the application; guest: joined, writes "谢谢会长" in the guild chat
//   host:  answers "欢迎", edits the guild notice, then opens a lobby chest (a legendary card: the
//          marquee of both shows it)
//   host:  creates a versus room from the world chat; guest: joins it from the invitation's bubble
// Each step is logged as "social tour: ...".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/driver.h"
#include "engine/world.h"

class SocialTour {
public:
    static constexpr double kStepGap = 0.4;
    static constexpr double kWaitReport = 10;
    static constexpr const char* kGuild = "绿叶会";
    static constexpr const char* kNotice = "明天一起打团";

    SocialTour(engine::World& world, bool host);

    // Once per frame.
    void frame();

private:
    // A step runs every frame (after the gap) until it returns true.
    struct Step {
        const char* what;
        std::function<bool()> run;
    };

    double now() const { return world_.clock().realtime_since_startup(); }
    bool tap(const engine::GameObject* object, const char* what);
    bool type_into(const engine::GameObject* field, const std::string& text);
    // Closes the login notice when it shows, then opens the world chat from the lobby's ticker; true once
    // it shows.
    bool open_chat();
    // Steps both players take: the lobby after the login, back to it by the battle tab, the guild tab.
    Step lobby_step();
    Step back_to_lobby_step();
    Step guild_tab_step();
    void host_steps();
    void guest_steps();

    engine::World& world_;
    engine::ui::Driver ui_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double at_ = -1;
    double step_since_ = 0;
    int waits_reported_ = 0;
};
