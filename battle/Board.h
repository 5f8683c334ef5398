// The battle board's plain parts, without objects or drawing: the entities by id and a side's team
// record. scenesManager keeps one table and two records, keeps the scene's lifetime around them and binds
// the battle messages' handlers to them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace board {

// Entities by id, in a dense array so the per-frame walk is a plain loop. Do not add or remove while
// iterating; collect the ids first. An entity keeps its own id in its field `id`.
template <typename Entity>
class EntityTable {
public:
    using Ptr = std::shared_ptr<Entity>;

    Entity* find(uint32_t id) const {
        const auto it = index_.find(id);
        return it == index_.end() ? nullptr : dense_[it->second].get();
    }
    Ptr get(uint32_t id) const {
        const auto it = index_.find(id);
        return it == index_.end() ? nullptr : dense_[it->second];
    }
    bool contains(uint32_t id) const { return index_.count(id) != 0; }
    // Adds or replaces; returns the entity it replaced (or null).
    Ptr insert(uint32_t id, Ptr entity) {
        const auto it = index_.find(id);
        if (it != index_.end()) {
            Ptr old = std::move(dense_[it->second]);
            dense_[it->second] = std::move(entity);
            return old;
        }
        index_.emplace(id, dense_.size());
        dense_.push_back(std::move(entity));
        return nullptr;
    }
    // Removes the entry; returns it (or null). The last entry takes its place in the walk.
    Ptr erase(uint32_t id) {
        const auto it = index_.find(id);
        if (it == index_.end()) return nullptr;
        const size_t at = it->second;
        index_.erase(it);
        Ptr out = std::move(dense_[at]);
        if (at + 1 != dense_.size()) {
            dense_[at] = std::move(dense_.back());
            index_[dense_[at]->id] = at;
        }
        dense_.pop_back();
        return out;
    }
    void clear() {
        dense_.clear();
        index_.clear();
    }
    size_t size() const { return dense_.size(); }
    bool empty() const { return dense_.empty(); }
    typename std::vector<Ptr>::const_iterator begin() const { return dense_.begin(); }
    typename std::vector<Ptr>::const_iterator end() const { return dense_.end(); }

private:
    std::vector<Ptr> dense_;
    std::unordered_map<uint32_t, size_t> index_;
};

// One side's record: hearts, player id and the five deck kinds with their merge counts.
class TeamRecord {
public:
    struct hero {
        uint32_t sid = 0;  // 0 = empty entry
        uint32_t mcount = 0;
    };

    int life = 0;
    uint64_t pid = 0;
    std::array<hero, 5> heros{};

    // The merge count of kind sid, 0 for a kind not in the deck.
    uint32_t getHeroMCount(uint32_t sid) const;
    // Sets kind sid's merge count; a kind not in the deck takes the first empty entry (none left: dropped).
    void setHeroMCount(uint32_t sid, uint32_t mcount);
};

}  // namespace board
