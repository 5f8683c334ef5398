/*
 * Hero message lines; with one part, none is left without a reading.
 */
#include "core/protocol/HeroMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(hero, 0, 1)
