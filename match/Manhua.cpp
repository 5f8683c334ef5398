#include "match/Manhua.h"

Manhua* Manhua::inst = nullptr;

Manhua::~Manhua() {
    if (inst == this) inst = nullptr;
}
