// The first-purchase page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class FirstPayPage : public PageInst<FirstPayPage> {};
