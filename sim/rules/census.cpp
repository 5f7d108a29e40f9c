// The census of a turn: the animals within the action radius of an object, from the nine cells around it.
#include "sim/rules/rules.h"

// The largest difference in x or in y at which an animal is seen at all, whatever the radius.
constexpr int kCensusReach = 8;

// The census looks at the rows above, at and below the object's cell (outer loop) and, in each, at the
// columns left of, at and right of it. A row or column beyond the grid is the one on the other side of the
// torus, and the object's position is shifted by the world's height or width so that it lies next to that
// cell. Every animal of the cell's list, from its head, within reach in x and in y and within the radius
// (dx + dy) is recorded in its slot's list, up to kCensusLimit of a slot; plants count nothing. An animal
// finds itself at distance 0 and counts itself in its own slot.
void takeCensus(const WorldObject* object) {
  for (int kind = 0; kind < kCensusKinds; kind++) {
    neighbourCount[kind] = 0;
  }
  const int radius = simulation.settings.actionRadius;
  const int cellRow = object->y / kCellSize;
  const int cellColumn = object->x / kCellSize;
  for (int dr = -1; dr <= 1; dr++) {
    int row = cellRow + dr;
    int y = object->y;
    if (row < 0) {
      row = kCellRows - 1;
      y += kWorldHeight;
    } else if (row >= kCellRows) {
      row = 0;
      y -= kWorldHeight;
    }
    for (int dc = -1; dc <= 1; dc++) {
      int column = cellColumn + dc;
      int x = object->x;
      if (column < 0) {
        column = kCellColumns - 1;
        x += kWorldWidth;
      } else if (column >= kCellColumns) {
        column = 0;
        x -= kWorldWidth;
      }
      for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
        // Plants are not counted (nor a record whose slot no list has, which only a damaged world holds).
        if (w->speciesIndex >= kSpeciesSlots) {
          continue;
        }
        const int dx = x > w->x ? x - w->x : w->x - x;
        const int dy = y > w->y ? y - w->y : w->y - y;
        if (dx > kCensusReach || dy > kCensusReach || dx + dy > radius) {
          continue;
        }
        int& count = neighbourCount[w->speciesIndex];
        if (count < kCensusLimit) {
          neighbours[w->speciesIndex][count] = w;
          count++;
        }
      }
    }
  }
}
