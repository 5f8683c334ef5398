// The account-level table: experience totals to account levels.
#pragma once

class AccountLvl {
public:
    struct Record {
        int id = 0;   // the experience total at which the level starts
        int lvl = 1;  // the account level
    };

    // The record of the level that exp reaches, or null. Until the table is loaded every total is level 1.
    static const Record* GetRecordByExp(int exp);
};
