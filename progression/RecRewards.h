// The shared reward popup: one thing a claim granted, a hero card with its count or a resource with its
// icon, name and count. OK hides it and runs the callback it was given (first CallBack, else CallBack2),
// once; without one it closes the hero popups too. It changes no currency: callers set the counters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/single_instance.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"

class UIHeroSlot;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class RecRewards : public engine::SingleInstance<RecRewards> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    using Callback = std::function<void()>;

    engine::ui::Button* mBtn = nullptr;
    // What the popup shows: a hero (with the type mark and card bar) or a resource.
    bool mShowsHero = false;
    Protocal::hero_pd mHero{};
    SpriteRef mImage;
    std::string mName, mDesc, mCount;
    // The shared icons of the resources.
    SpriteRef mCoinSprite, mKeySprite, mPointSprite, mDashi, mPveCountsSprite;
    Callback CallBack, CallBack2;
    // What shows it: the hero card with its type mark and card bar (hero items only), the resource
    // icon, the name, the description and the count.
    UIHeroSlot* Heroslot = nullptr;
    engine::GameObject* heroType = nullptr;
    engine::GameObject* heroCards = nullptr;
    engine::ui::Image* mImageView = nullptr;
    engine::ui::Text* mNameView = nullptr;
    engine::ui::Text* mDescView = nullptr;
    engine::ui::Text* mCountView = nullptr;

    // A hero record as it is, with num as the count.
    void Set(const Protocal::hero_pd& hero, int num);
    // A hero gained from a chest or a claim: shown at its owned level with the owned cards plus the gained
    // ones, which the hero collection then takes.
    void Set(const Protocal::tbox_reward::hero& hero);
    void Set(int herosid, int cards);
    // A resource; a given callback replaces the kept one, a missing one keeps it.
    void Set(SpriteRef sprite, const std::string& name, int num, Callback cb = {}, Callback cb2 = {});
    void get_points(int num);
    void get_pveCount(int num);
    // OK.
    void OnOk();
    // Forgets the callbacks (the player data are cleared).
    void Reset();

protected:
    void awake() override;

private:
    // Puts what the popup holds on its views.
    void Draw();
    void ShowResource(SpriteRef sprite, const std::string& name, int num);
};
