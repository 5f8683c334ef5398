#include "core/protocol/Routing.h"

#include <unordered_map>

#include "core/protocol/AllMessages.h"

namespace proto {
namespace {

template <typename T>
concept AnsweredByRes = requires { typename T::res; } && HasId<typename T::res>;
template <typename T>
concept AnsweredByResponse = requires { typename T::response; } && HasId<typename T::response>;
template <typename T>
concept AnsweredByRet = requires { typename T::ret; } && HasId<typename T::ret>;

// The answer ids of request record T sent under `request_id`: its nested answer record's (`res`,
// `response` or `ret`), the n-th of the answer's ids for the n-th of the request's ids (so 258 and 328
// are answered on 259 and 329), and the answer's own id for the diamond economy's variant.
template <typename T, typename A>
std::vector<uint32_t> paired_answer(uint32_t request_id) {
    constexpr auto sent = send_ids_of<T>;
    constexpr auto answers = receive_ids_of<A>;
    for (size_t i = 0; i < sent.size() && i < answers.size(); ++i)
        if (sent[i] == request_id) return {answers[i]};
    return {id_of<A>};
}

template <typename T>
std::vector<uint32_t> nested_answer(uint32_t request_id) {
    if constexpr (!HasId<T>) return {};
    else if constexpr (AnsweredByRes<T>) return paired_answer<T, typename T::res>(request_id);
    else if constexpr (AnsweredByResponse<T>) return paired_answer<T, typename T::response>(request_id);
    else if constexpr (AnsweredByRet<T>) return paired_answer<T, typename T::ret>(request_id);
    else return {};
}

// The economy's alternate ids are the records' own.
static_assert(economy_id(Protocal::ad_dec_opentime_req::id, 2) == send_id_for<Protocal::ad_dec_opentime_req>(2));
static_assert(economy_id(shop_buy_emojis_req::id, 2) == send_id_for<shop_buy_emojis_req>(2));
static_assert(economy_id(ad_re_fight_req::id, 2) == send_id_for<ad_re_fight_req>(2));
static_assert(economy_id(ad_refresh_select_heros_req::id, 2) == send_id_for<ad_refresh_select_heros_req>(2));

using AnswerMap = std::unordered_map<uint32_t, std::vector<uint32_t>>;

// Requests whose answer is not a record nested in their own: answered by a record of its own name, or
// requests without a record class (their ids are written here, their answers' come from the records).
AnswerMap other_answers() {
    return {
        {id_of<version_check_req>, {id_of<version_check_res>}},
        {171, {id_of<battle_server_list_res>}},
        {83, {id_of<battle_players_count>}},
        {Protocal::battle_enter_cancel_id, {id_of<Protocal::battle_enter_cancel_response>}},
        {id_of<Protocal::fight_result_save>, {}},  // declared, never sent
        {id_of<Protocal::tbox_unlock_req>, {id_of<Protocal::tbox_unlock_res>}},
        {id_of<tbox_h_open>, {id_of<tbox_h_result>}},
        {id_of<download_video_req>, {id_of<download_video_res>}},
        {id_of<chatmsg>, {id_of<chatmsg::rec>}},
        {id_of<seek_guild>, {id_of<seek_guild::get_guilds>}},
        {id_of<Protocal::dashi_range>, {id_of<Protocal::dashi_range::rank>, id_of<Protocal::dashi_range::pre_rank>}},
        {id_of<Protocal::records_req>, {id_of<Protocal::records_req>}},
        {id_of<Protocal::dashi_recharge>, {id_of<Protocal::dashi_recharge>}},
        {id_of<get_top_rewards3>, {receive_ids_of<get_top_rewards2::res>[1]}},
        {223, {id_of<Over_ad>}},
        {163, {id_of<Protocal::ad_dec_pve_res>}},
        {230, {receive_ids_of<get_activity_time>[0]}},
        {272, {receive_ids_of<get_activity_time>[1]}},
        {281, {receive_ids_of<get_activity_time>[2], receive_ids_of<get_activity_time>[3]}},
        {246, {id_of<get_data_list>}},
        {254, {id_of<FPget_data_list>}},
        {256, {receive_ids_of<get_list>[0]}},
        {326, {receive_ids_of<get_list>[1]}},
        {262, {id_of<ps_get_list>}},
        {264, {id_of<pve_mc_try_res>}},
        {266, {id_of<ps_get_rewards>}},
        {268, {id_of<ad_task_datalist>}},
        {277, {id_of<restricted_refresh_res>}},
        {284, {id_of<flower_ad_counts>}},
        {293, {id_of<get_applylist_res>}},
        {305, {id_of<guild_leave_res>}},
        {307, {id_of<rand_get_guilds>}},
        {336, {receive_ids_of<pay_active_box_counts>[0]}},
        {337, {receive_ids_of<pay_active_box_counts>[1]}},
    };
}

const AnswerMap& answers() {
    static const AnswerMap map = [] {
        AnswerMap m = other_answers();
        // Every other request of the catalogue: its nested answer, or none. The first record listed under
        // an id decides (595 is the shop's, answered on 595; the score query sent under it listens on 93).
        for_each_message([&m](auto t, uint32_t id, const char*, Dir dir) {
            using T = typename decltype(t)::type;
            if (dir != Dir::to_server || m.count(id)) return;
            m.emplace(id, nested_answer<T>(id));
        });
        return m;
    }();
    return map;
}

}  // namespace

std::vector<uint32_t> answer_ids(uint32_t request_id) {
    const auto it = answers().find(request_id);
    return it == answers().end() ? std::vector<uint32_t>{} : it->second;
}

}  // namespace proto
