// The lucky-wheel page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class flower_page : public PageInst<flower_page> {};
