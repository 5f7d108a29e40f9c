// The census of a turn: the animals within the action radius of an object, from the nine cells around it.
#include "sim/rules/rules.h"

// The largest difference in x or in y at which an animal is seen at all, whatever the radius.
constexpr int CENSUS_REACH = 8;

// The census looks at the rows above, at and below the object's cell (outer loop) and, in each, at the
// columns left of, at and right of it. A row or column beyond the grid is the one on the other side of the
// torus, and the object's position is shifted by the world's height or width so that it lies next to that
// cell. Every animal of the cell's list, from its head, within reach in x and in y and within the radius
// (dx + dy) is recorded in its slot's list, up to CENSUS_LIMIT of a slot; plants count nothing. An animal
// finds itself at distance 0 and counts itself in its own slot.
void takeCensus(const WorldObject* object) {
  for (int kind = 0; kind < CENSUS_KINDS; kind++) {
    neighbourCount[kind] = 0;
  }
  const int radius = simulation.settings.actionRadius;
  const int cellRow = object->y / CELL_SIZE;
  const int cellColumn = object->x / CELL_SIZE;
  for (int dr = -1; dr <= 1; dr++) {
    int row = cellRow + dr;
    int y = object->y;
    if (row < 0) {
      row = CELL_ROWS - 1;
      y += WORLD_HEIGHT;
    } else if (row >= CELL_ROWS) {
      row = 0;
      y -= WORLD_HEIGHT;
    }
    for (int dc = -1; dc <= 1; dc++) {
      int column = cellColumn + dc;
      int x = object->x;
      if (column < 0) {
        column = CELL_COLUMNS - 1;
        x += WORLD_WIDTH;
      } else if (column >= CELL_COLUMNS) {
        column = 0;
        x -= WORLD_WIDTH;
      }
      for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
        // Plants are not counted (nor a record whose slot no list has, which only a damaged world holds).
        if (w->speciesIndex >= SPECIES_SLOTS) {
          continue;
        }
        const int dx = x > w->x ? x - w->x : w->x - x;
        const int dy = y > w->y ? y - w->y : w->y - y;
        if (dx > CENSUS_REACH || dy > CENSUS_REACH || dx + dy > radius) {
          continue;
        }
        int& count = neighbourCount[w->speciesIndex];
        if (count < CENSUS_LIMIT) {
          neighbours[w->speciesIndex][count] = w;
          count++;
        }
      }
    }
  }
}
