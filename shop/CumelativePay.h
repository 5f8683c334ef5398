// The cumulative-purchase page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class CumelativePay : public PageInst<CumelativePay> {};
