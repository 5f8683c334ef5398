/*
 * Reads and writes merge counts by scanning the deck entries in order.
 */
#include "battle/Board.h"

namespace board {

uint32_t TeamRecord::getHeroMCount(uint32_t sid) const {
    for (const hero& h : heros)
        if (h.sid == sid) return h.mcount;
    return 0;
}

void TeamRecord::setHeroMCount(uint32_t sid, uint32_t mcount) {
    for (hero& h : heros)
        if (h.sid == sid) {
            h.mcount = mcount;
            return;
        }
    // Reached only after the whole deck was searched, so no kind is entered twice.
    for (hero& h : heros)
        if (h.sid == 0) {
            h.sid = sid;
            h.mcount = mcount;
            return;
        }
}

}  // namespace board
