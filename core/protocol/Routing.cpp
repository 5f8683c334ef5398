#include "core/protocol/Routing.h"

namespace proto {

std::vector<uint32_t> answer_ids(uint32_t request_id) {
    switch (request_id) {
        // Requests nobody answers.
        case 10: case 176: case 189: case 225: case 232: case 242: case 244: case 245: case 250:
        case 319: case 338: case 339: case 143: case 157:
            return {};
        // Answered on the same id.
        case 223: case 241: case 243: case 336: case 337: case 592: case 593: case 595: case 596:
            return {request_id};
        case 588: return {588, 589};
        case 41: return {43};
        case 222: return {221};
        case 224: return {162};
        case 163: return {164};
        case 281: return {282, 283};
        // Economy variants answer on the classic answer ids.
        case 196: return {167};
        case 198: return {139};
        case 199: return {184};
        case 200: return {186};
        default: return {request_id + 1};
    }
}

}  // namespace proto
