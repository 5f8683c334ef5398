// The drag-to-merge input on the board's own heroes: press on an own hero, an arrow follows the pointer
// over the stand points, release on another own hero asks the server to merge (46). While a drag runs
// the own heroes that cannot take the dragged one are drawn in black and white.
#pragma once

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "engine/object.h"

namespace engine {
class World;
}

class DragMerge {
public:
    using GoHandle = engine::Handle<engine::GameObject>;
    using Board = board::BattleBoard;
    static constexpr const char* kArrawTemplate = "actor/star/Arraw";
    static constexpr int GroundGridColliMask = 512;  // collision layer 9: the stand points

    explicit DragMerge(Board& board) : board_(board) {}
    DragMerge(const DragMerge&) = delete;
    DragMerge& operator=(const DragMerge&) = delete;

    GoHandle m_CopyToThis;  // the dragged hero's model
    GoHandle mArraw;        // the arrow while a drag runs

    // The dragged hero's model (none while no drag runs). Setting a model greys the own heroes that
    // cannot take it; setting none gives every own hero its normal material back.
    GoHandle mCopyToThis() const { return m_CopyToThis; }
    void mCopyToThis(engine::GameObject* go);

    // Whether s looks able to take the dragged hero f (a hint only: the server decides).
    static bool CanMergeOrShiftPos(const board::Hero& f, const board::Hero& s);
    void BlackwhiteHeros(engine::GameObject* model);
    void ResetHerosMat();
    // One frame of the drag in world's input. Nothing during a replay.
    void MakeTwoHeroSynthetize(engine::World& world);

private:
    Board& board_;
};
