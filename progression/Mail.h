// The mail page; it asks for its list itself when shown.
#pragma once

#include "engine/single_instance.h"

class Mail : public engine::SingleInstance<Mail> {
public:
    // A new-mail notice arrived since the list was last read.
    bool mNewMail = false;

    // Registers the handler of the new-mail notice 240, replacing any earlier one.
    void Init();
};
