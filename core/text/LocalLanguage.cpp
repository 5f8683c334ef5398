#include "core/text/LocalLanguage.h"

#include "core/platform/channel.h"
#include "core/text/LocalLanguageSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/world.h"

int LocalLanguage::mLocalLanguageType = 0;

std::string LocalLanguage::L(std::string_view txt) {
    if (!LocalLanguageSD::inst) return std::string(txt);
    return LocalLanguageSD::inst->Replace(txt, mLocalLanguageType);
}

void LocalLanguage::ModifyStaticText(int type) {
    mLocalLanguageType = type;
    if (channel::inst) channel::inst->changelanguage(SdkIndex(type), [] {});
    if (engine::World* world = engine::World::current()) {
        engine::Prefs& prefs = world->prefs();
        prefs.set_int(kPrefKey, type);
        if (!prefs.file().empty()) prefs.save();
    }
}

void LocalLanguage::start() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.has(kPrefKey)) {
        mLocalLanguageType = prefs.get_int(kPrefKey);
        if (channel::inst) channel::inst->Locallanguage(mLocalLanguageType + 1);
    }
    ModifyLanguage::RefreshAll();
}
