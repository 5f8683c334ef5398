// The board's plain parts: the entity table's order and replacements, a team record's merge counts, the
// stand grids' cells, and the board that holds them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/Board.h"

namespace {

struct Piece {
    uint32_t id = 0;
};

std::vector<uint32_t> Walk(const board::EntityTable<Piece>& table) {
    std::vector<uint32_t> ids;
    for (const auto& p : table) ids.push_back(p->id);
    return ids;
}

// Removing an entry moves the last one into its place; the index follows, so every id is still found.
TEST(BoardEntityTable, InsertReplaceAndEraseKeepTheIndex) {
    board::EntityTable<Piece> table;
    for (uint32_t id : {7u, 8u, 9u}) EXPECT_EQ(table.insert(id, std::make_shared<Piece>(Piece{id})), nullptr);
    const auto replacement = std::make_shared<Piece>(Piece{8});
    const auto old = table.insert(8, replacement);
    ASSERT_NE(old, nullptr);
    EXPECT_NE(old, replacement) << "the replaced entity is handed back";
    EXPECT_EQ(table.find(8), replacement.get());
    EXPECT_EQ(Walk(table), (std::vector<uint32_t>{7, 8, 9}));

    ASSERT_NE(table.erase(7), nullptr);
    EXPECT_EQ(Walk(table), (std::vector<uint32_t>{9, 8}));
    EXPECT_EQ(table.find(9)->id, 9u);
    EXPECT_EQ(table.get(8), replacement);
    EXPECT_FALSE(table.contains(7));
    EXPECT_EQ(table.erase(7), nullptr) << "an absent id";
    EXPECT_EQ(table.find(7), nullptr);

    ASSERT_NE(table.erase(8), nullptr);  // the last entry: nothing moves
    EXPECT_EQ(Walk(table), (std::vector<uint32_t>{9}));
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(9), nullptr);
}

// A kind's merge count: set in its entry, a new kind in the first empty entry, none left: dropped.
TEST(BoardTeamRecord, MergeCountsByKind) {
    board::TeamRecord team;
    team.heros = {{{5, 1}, {0, 0}, {6, 2}, {0, 0}, {7, 0}}};
    struct Case {
        uint32_t sid, mcount;
        uint32_t read_back;
    };
    const Case cases[] = {{5, 3, 3}, {6, 0, 0}, {9, 4, 4}, {10, 1, 1}, {11, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid);
        team.setHeroMCount(c.sid, c.mcount);
        EXPECT_EQ(team.getHeroMCount(c.sid), c.read_back);
    }
    EXPECT_EQ(team.heros[1].sid, 9u);
    EXPECT_EQ(team.heros[3].sid, 10u);
}

// A cell is emptied only by the hero standing there (a swap's second hero may already have taken it);
// cells outside the grids read as empty and are never written.
TEST(BoardStandGrid, CellsKeepTheirHeroUntilThatHeroLeaves) {
    board::StandGrid<Piece> grid;
    Piece a{1}, b{2};
    grid.put(0, 2, 1, &a);
    grid.take(0, 2, 1, &b);
    EXPECT_EQ(grid.at(0, 2, 1), &a) << "another hero's leave";
    grid.put(0, 2, 1, &b);
    grid.take(0, 2, 1, &a);
    EXPECT_EQ(grid.at(0, 2, 1), &b);
    grid.take(0, 2, 1, &b);
    EXPECT_EQ(grid.at(0, 2, 1), nullptr);

    struct Cell {
        int side, row, col;
    };
    for (const Cell c : {Cell{2, 0, 0}, Cell{-1, 0, 0}, Cell{0, 5, 0}, Cell{1, -1, 2}, Cell{1, 4, 3}, Cell{0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.side << "," << c.row << "," << c.col);
        grid.put(c.side, c.row, c.col, &a);
        EXPECT_EQ(grid.at(c.side, c.row, c.col), nullptr);
        grid.take(c.side, c.row, c.col, &a);
    }
    for (const auto& side : grid)
        for (const auto& row : side)
            for (const Piece* cell : row) EXPECT_EQ(cell, nullptr) << "a write outside landed inside";
}

// The board's walk-and-repair and its end: prune empties the cells of heroes no longer live, Clear empties
// entities and grids and keeps both records.
TEST(BoardStandGrid, PruneAndTheBoardsClear) {
    struct Side : board::TeamRecord {};
    board::Board<Piece, Piece, Side> b{Side{}, Side{}};
    auto kept = std::make_shared<Piece>(Piece{1});
    Piece gone{2};
    b.entities.insert(1, kept);
    b.grid.put(0, 0, 0, kept.get());
    b.grid.put(1, 4, 2, &gone);
    b.grid.put(1, 3, 2, &gone);
    EXPECT_EQ(b.grid.prune([&](const Piece* p) { return b.entities.find(p->id) == p; }), 2);
    EXPECT_EQ(b.grid.at(0, 0, 0), kept.get());
    EXPECT_EQ(b.grid.at(1, 4, 2), nullptr);

    b.teams[1].pid = 9;
    EXPECT_EQ(b.SideOf(&b.teams[0]), 0);
    EXPECT_EQ(b.SideOf(&b.teams[1]), 1);
    EXPECT_EQ(b.SideOf(nullptr), 1) << "a record of neither side counts as the other side";
    b.Clear();
    EXPECT_TRUE(b.entities.empty());
    EXPECT_EQ(b.grid.at(0, 0, 0), nullptr);
    EXPECT_EQ(b.teams[1].pid, 9u);
}

}  // namespace
