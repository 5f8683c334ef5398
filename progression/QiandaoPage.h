// The daily sign-in page.
#pragma once

#include <cstdint>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class QiandaoPage : public engine::SingleInstance<QiandaoPage> {
public:
    // False while today's sign-in reward can be claimed.
    bool dayRec = true;
    // Days already signed, from the last login answer.
    uint32_t mSignedDays = 0;
    // The sign-in red point.
    bool mRedPoint = false;

    // Reads the sign-in state of the answer (low 8 bits: days signed; bits 8 to 23: the UTC day of the last
    // sign-in); when the last sign-in was not today, today's reward becomes claimable.
    void LoginRefreshGroup(const Protocal::login::res& answer);
};
