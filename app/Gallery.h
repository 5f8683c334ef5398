// The gallery: every page of the game opened in a fixed order against the stand-in server and drawn off
// screen, one PNG per page, for the people who lay the pages out to look at. It stands in for the player
// as the headless player does, and logs each page as "gallery: ...":
//   "<name> written to <file>"    the page was up and settled; its picture
//   "<name> did not open"         the page did not come up within kOpenSeconds (an error; the rest go on)
//   "done: <n> pages, <m> missing"
// In a language other than Simplified Chinese only the pages with text are drawn, their files named
// <name>_<language>.png (for instance lobby_en.png).
//
// The pages are one table (Gallery::Pages()): a page that is added to the game adds one row there, at the
// place of the road where it can be reached.
#pragma once

#include "core/protocol/RankMsg.h"
#include "core/protocol/SocialMsg.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/window_module.h"
#include "engine/world.h"

class Gallery {
public:
    // A page's row. While up() is false, go() takes the next step toward the page (a tap, a button's
    // click), at most every kStepGap seconds; once up() holds for kSettle seconds of game time the page
    // is drawn, then leave() (when set) takes it away again for the next row.
    struct Page {
        std::string_view name;
        // Drawn again in the other languages.
        bool text = true;
        std::function<void()> go = nullptr;
        std::function<bool()> up = nullptr;
        std::function<void()> leave = nullptr;
        // Seconds of real time it may take to come up (the road to a battle's end takes long).
        double open_seconds = 0;
    };
    static const std::vector<Page>& Pages();
    // A replay TV page of two battles, for the rows' picture.
    static on_plant_tv_req::res SampleTvPage();
    // Chat lines of other players and the own one (on channel), for the bubbles' picture: a talk line, a
    // team share, a versus invitation and an own line.
    static std::vector<chatmsg::rec> SampleChatLines(uint32_t channel, uint64_t own_pid, const std::string& own_name);
    // A legendary card's marquee push whose player name holds markup, which shows as typed.
    static rec_horseracelamp SampleMarquee();

    static constexpr double kStepGap = 0.4;
    static constexpr double kSettle = 1.5;
    static constexpr double kOpenSeconds = 20;

    // Language 0 draws every page; the others only the pages with text.
    Gallery(engine::World& world, engine::render::Surface& screen, std::filesystem::path dir, int language);

    // Once per frame; true once every row was drawn or given up.
    bool frame();
    size_t written() const { return written_; }
    size_t missing() const { return missing_; }

    // The file of a page: <name>.png, or <name>_<code>.png in another language (en, tw, ja, ko).
    static std::string FileName(std::string_view page, int language);

private:
    double now() const { return world_.clock().realtime_since_startup(); }
    void next_row();

    engine::World& world_;
    engine::render::Surface& screen_;
    std::filesystem::path dir_;
    int language_;
    size_t row_ = 0;
    bool started_ = false;
    double row_since_ = 0;
    double last_step_ = -1;
    double up_since_ = -1;
    size_t written_ = 0, missing_ = 0;
};
