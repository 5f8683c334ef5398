/*
 * Defines add_social_0, the first of three parts sharing the social records.
 */
#include "core/protocol/SocialMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(social, 0, 3)
