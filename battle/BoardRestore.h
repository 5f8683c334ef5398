// The board of a rejoined battle: both decks with their merge counts, both sides' monsters (placed on
// their paths) and heroes, and the SP. It fills the board's entity table and team records; heroes are
// created through the board.
#pragma once

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "battle/MonsterPaths.h"
#include "core/protocol/BattleEntryMsg.h"

class scenesManager;

class BoardRestore {
public:
    using Board = board::BattleBoard;
    using Restore = Protocal::battle_restore_req::res;

    BoardRestore(scenesManager& scene, Board& board, MonsterPaths& paths)
        : scene_(scene), board_(board), paths_(paths) {}
    BoardRestore(const BoardRestore&) = delete;
    BoardRestore& operator=(const BoardRestore&) = delete;

    // Lists shorter than the five deck places leave the other places empty.
    void Init(const Restore& res);
    // The side's player id, its monsters and heroes; for the own side also the summon cost label.
    void SetTeamData(board::Team& team, const Restore::player& player);

private:
    scenesManager& scene_;  // the models' parent and world, the entities' board, hero creation
    Board& board_;
    MonsterPaths& paths_;
};
