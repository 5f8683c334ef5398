/*
 * Translates texts into the current language and carries a language change to the SDK and the
 * preferences. start() brings a saved choice back.
 */
#include "core/text/LocalLanguage.h"

#include "core/text/LocalLanguageSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/world.h"

int LocalLanguage::mLocalLanguageType = 0;

engine::Seam<LocalLanguage::Sdk> LocalLanguage::sdk("texts' platform SDK (LocalLanguage::Sdk)");

std::string LocalLanguage::L(std::string_view txt) {
    // Before the table is loaded, the text comes back untranslated.
    if (!LocalLanguageSD::inst) return std::string(txt);
    return LocalLanguageSD::inst->Replace(txt, mLocalLanguageType);
}

void LocalLanguage::ModifyStaticText(int type) {
    mLocalLanguageType = type;
    if (Sdk* link = sdk.get()) link->ChangeLanguage(SdkIndex(type));
    if (engine::World* world = engine::World::current()) {
        engine::Prefs& prefs = world->prefs();
        prefs.set_int(kPrefKey, type);
        // Preferences without a file keep the choice in memory only.
        if (!prefs.file().empty()) prefs.save();
    }
}

void LocalLanguage::start() {
    engine::Prefs& prefs = world().prefs();
    // With no saved choice the type keeps its present value, initially 0, and the SDK is not
    // called.
    if (prefs.has(kPrefKey)) {
        mLocalLanguageType = prefs.get_int(kPrefKey);
        if (Sdk* link = sdk.get()) link->RestoreLanguage(mLocalLanguageType + 1);
    }
    // Runs after the restore so that the refresh meets the saved language type.
    ModifyLanguage::RefreshAll();
}
