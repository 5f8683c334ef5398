// The versus ranking page, opened from the more-menu. For now only the page object; the list comes later.
#pragma once

#include "engine/single_instance.h"

class Rankinglist : public engine::SingleInstance<Rankinglist> {};
