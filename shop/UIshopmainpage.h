// The shop page.
#pragma once

#include <cstdint>

#include "core/app/PageInst.h"

class UIshopmainpage : public PageInst<UIshopmainpage> {
public:
    // The shop-list version sent with the next shop-list request 134 (0 asks for the whole list).
    uint32_t version = 0;
};
