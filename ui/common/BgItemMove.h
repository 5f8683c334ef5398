// The lobby decoration. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class BgItemMove : public PageInst<BgItemMove> {};
