#include "core/data/AccountLvl.h"

const AccountLvl::Record* AccountLvl::GetRecordByExp(int exp) {
    (void)exp;
    static const Record first{0, 1};
    return &first;
}
