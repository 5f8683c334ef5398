// The battle board's plain parts, without objects or drawing: the entities by id, both sides' stand
// grids, a side's team record, and the Board that holds one table, the grids and two records.
// scenesManager keeps one Board, keeps the scene's lifetime around it and binds the battle messages'
// handlers to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

// Both sides' stand grids: the hero standing on each cell (side, row, column), or null. A cell outside
// the grids reads as empty and is never written.
template <typename Hero>
class StandGrid {
public:
    static constexpr int kSides = 2;
    static constexpr int kRows = 5;
    static constexpr int kCols = 3;
    using Row = std::array<Hero*, kCols>;
    using Side = std::array<Row, kRows>;

    static bool Valid(int side, int row, int col) {
        return side >= 0 && side < kSides && row >= 0 && row < kRows && col >= 0 && col < kCols;
    }

    Hero* at(int side, int row, int col) const { return Valid(side, row, col) ? cells_[size_t(side)][size_t(row)][size_t(col)] : nullptr; }
    void put(int side, int row, int col, Hero* hero) {
        if (Valid(side, row, col)) cells_[size_t(side)][size_t(row)][size_t(col)] = hero;
    }
    // Empties the cell only while hero stands there: one that took the cell meanwhile stays.
    void take(int side, int row, int col, const Hero* hero) {
        if (Valid(side, row, col) && cells_[size_t(side)][size_t(row)][size_t(col)] == hero)
            cells_[size_t(side)][size_t(row)][size_t(col)] = nullptr;
    }
    void clear() {
        for (Side& side : cells_)
            for (Row& row : side) row.fill(nullptr);
    }
    // Empties every cell whose hero live(hero) refuses; returns how many.
    template <typename Live>
    int prune(Live&& live) {
        int pruned = 0;
        for (Side& side : cells_)
            for (Row& row : side)
                for (Hero*& cell : row)
                    if (cell && !live(cell)) {
                        cell = nullptr;
                        ++pruned;
                    }
        return pruned;
    }

    // A side's cells by row and column (side 0 or 1).
    const Side& operator[](size_t side) const { return cells_[side]; }
    typename std::array<Side, kSides>::const_iterator begin() const { return cells_.begin(); }
    typename std::array<Side, kSides>::const_iterator end() const { return cells_.end(); }

private:
    std::array<Side, kSides> cells_{};
};

// One battle's board: every hero and monster by id, both stand grids and both sides' records (side 0 own,
// side 1 the other side).
template <typename Entity, typename Hero, typename Team>
class Board {
public:
    Board(Team own, Team other) : teams{std::move(own), std::move(other)} {}

    EntityTable<Entity> entities;
    StandGrid<Hero> grid;
    std::array<Team, 2> teams;

    // 0 for the own side's record, 1 for any other.
    int SideOf(const Team* team) const { return team == &teams[0] ? 0 : 1; }
    // After a battle: no entity and no hero on the grids; the records stay.
    void Clear() {
        entities.clear();
        grid.clear();
    }
};

}  // namespace board
