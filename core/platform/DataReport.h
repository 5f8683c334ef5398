// The records of the analytics events that pages build. They have no destination: Report() sends
// nothing.
#pragma once

#include <array>
#include <string>

#include "engine/object.h"

// Groups the event records and the ad position table. The records are plain values without links
// to each other or to a component instance, so a page can build one on the spot, fill its fields
// and drop it.
class DataReport : public engine::Component {
public:
    // The values index AdPosNames directly, so they must stay contiguous from 0. A new position
    // needs its row in the same place and a larger kAdPositions; without the larger count, value
    // 10 is logged and gets no texts.
    enum class AdPosition : int {
        refresh_shop = 0,
        tbox_cd = 1,
        refresh_task = 2,
        task_double = 3,
        rand_battle_relife = 4,
        rand_battle_refresh_hero = 5,
        pvp_lvl_reward_double = 6,
        pvp_double = 7,
        pve_times = 8,
        getkeys_shop = 9,
    };
    // Sizes the table and bounds the constructor's check. Raising it without adding a row still
    // compiles, and the extra row then holds two empty strings.
    static constexpr size_t kAdPositions = 10;

    // Row = position: ad_position, then ad_position_type.
    static const std::array<std::array<std::string, 2>, kAdPositions> AdPosNames;

    struct PlayerInfo {
        std::string user_id;
        std::string user_name;
        std::string extra_2;
        std::string extra_3;
        std::string extra_4;

        PlayerInfo() = default;
        // exp, versus level and the highest battle round as decimal text.
        PlayerInfo(std::string uid, std::string nick, int exp, int pvp_level, int round_max);
        void Report() {}
    };

    struct AdRequest {
        std::string ad_type;
        int rit_id = 0;
        void Report() {}
    };

    struct AdResponse {
        std::string ad_type;
        int rit_id = 0;
        std::string ad_code;
        void Report() {}
    };

    // Base of the ad records below. Report() is not virtual, so a body given to it in a derived
    // record would not run through a reference to this class.
    class AdButtonShow {
    public:
        AdButtonShow() = default;
        // A position outside the table leaves both texts empty (logged).
        explicit AdButtonShow(AdPosition position, int rit = 0);
        void Report() {}

        std::string ad_type = "激励视频";
        std::string ad_position;
        std::string ad_position_type;
        int rit_id = 0;
    };

    // Same fields and constructors as the show record; only the type tells a click from a show.
    class AdButtonClick : public AdButtonShow {
    public:
        using AdButtonShow::AdButtonShow;
    };

    class AdShow : public AdButtonShow {
    public:
        // Passes 0 as rit, so rit_id starts at 0 here and rit_scene is a separate number the page
        // sets afterwards.
        explicit AdShow(AdPosition position) : AdButtonShow(position, 0) {}
        int rit_scene = 0;
    };

    class AdShowResult : public AdButtonShow {
    public:
        AdShowResult(AdPosition position, std::string r) : AdButtonShow(position, 0), result(std::move(r)) {}
        std::string result;
    };

    struct UserGuid {
        int guide_id = 0;
        std::string guide_name;
        void Report() {}
    };

    struct StartPlay {
        std::string play_type;
        void Report() {}
    };

    struct EndPlay {
        std::string play_type;
        void Report() {}
    };

    struct Mission {
        std::string mission_type;
        int mission_id = 0;
        std::string mission_name;
        int mission_lev = 0;
        void Report() {}
    };

    struct MissionReward {
        std::string mission_type;
        int mission_id = 0;
        std::string mission_name;
        void Report() {}
    };
};
