// The reward fly-to-counter animation: sprites that fly from a start point to the counter of their kind.
// For now it keeps and logs what was asked to fly; the operations act on the live instance.
#pragma once

#include <vector>

#include "engine/single_instance.h"

class FlyCoinKey : public engine::SingleInstance<FlyCoinKey> {
public:
    // Kinds: 1 coins, 2 keys, 3 coins then keys, 4 co-op points, 6 coins and trophies, 7 growth-plan
    // points, 8 ad-task stars.
    struct Flight {
        int kind = 0;
        int count = 0;
        friend bool operator==(const Flight&, const Flight&) = default;
    };
    static constexpr int kMaxSprites = 15;

    // The flights asked for and not cleared.
    std::vector<Flight> mFlights;

    // Flies min(count, 15) sprites of kind from start (the kind's own start point when null).
    static void OpenFly(int kind, engine::GameObject* start, int count);
    // Ends every flight.
    static void CleanAll();
};
