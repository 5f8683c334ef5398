/*
 * Defines add_hero_0, keeping the whole hero family in one part.
 */
#include "core/protocol/HeroMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(hero, 0, 1)
