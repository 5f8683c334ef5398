#include "core/text/LocalLanguage.h"

#include "core/text/LocalLanguageSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/world.h"

int LocalLanguage::mLocalLanguageType = 0;

LocalLanguage::Sdk* LocalLanguage::sdk(std::string_view asking) {
    if (!sdk_ && !sdk_reported_) {
        sdk_reported_ = true;
        engine::Log::error(asking, ": the texts' link to the platform SDK is not connected");
    }
    return sdk_;
}

std::string LocalLanguage::L(std::string_view txt) {
    if (!LocalLanguageSD::inst) return std::string(txt);
    return LocalLanguageSD::inst->Replace(txt, mLocalLanguageType);
}

void LocalLanguage::ModifyStaticText(int type) {
    mLocalLanguageType = type;
    if (Sdk* link = sdk("language choice")) link->ChangeLanguage(SdkIndex(type));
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
        if (Sdk* link = sdk("stored language")) link->RestoreLanguage(mLocalLanguageType + 1);
    }
    ModifyLanguage::RefreshAll();
}
