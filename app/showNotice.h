// The second notice page of the login screen; it only closes.
#pragma once

#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class showNotice : public engine::SingleInstance<showNotice> {
public:
    engine::ui::Button* mBtn_close = nullptr;
    // The how-to-play text the panel shows (a source text, shown translated).
    static constexpr const char* kHowToPlay =
        "把英雄放上棋盘，守住花园的小路，别让怪物走到终点。\n两个星级相同的同种英雄拖到一起可以合成，星级越高越强。\n"
        "每场战斗消耗能量召唤英雄，击败怪物获得能量。\n赢得对战获得奖杯和宝箱，奖杯越多段位越高。";

protected:
    void awake() override;
    void start() override;
};
