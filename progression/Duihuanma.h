// The redeem-code page, opened from the more-menu. For now only the page object.
#pragma once

#include "engine/single_instance.h"

class Duihuanma : public engine::SingleInstance<Duihuanma> {};
