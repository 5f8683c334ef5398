// The ad-task page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class AdTask : public PageInst<AdTask> {};
