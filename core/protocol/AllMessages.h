// Every message of the catalogue, family by family.
#pragma once

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RankMsg.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ServerMsg.h"
#include "core/protocol/ShopMsg.h"
#include "core/protocol/SocialMsg.h"

namespace proto {

// Calls f(tag<Record>{}, id, name, direction) once per message of every family.
template <typename F>
void for_each_message(F&& f) {
    for_each_servers_message(f);
    for_each_login_message(f);
    for_each_battle_entry_message(f);
    for_each_battle_message(f);
    for_each_battle_notice_message(f);
    for_each_hero_message(f);
    for_each_progression_message(f);
    for_each_shop_message(f);
    for_each_reward_shop_message(f);
    for_each_social_message(f);
    for_each_rank_message(f);
    for_each_replay_social_message(f);
}

}  // namespace proto
