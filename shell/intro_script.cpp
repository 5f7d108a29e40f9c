// The scenes of the introduction: one per page, each ended by 255, in page order.
#include "shell/intro.h"

namespace {

constexpr int8_t kGreen = 2;
constexpr int8_t kRed = 4;
constexpr int8_t kCyan = 11;
constexpr int8_t kWhite = 15;

constexpr uint8_t kDraw = 0;
constexpr uint8_t kStep = 1;
constexpr uint8_t kDeath = 2;
constexpr uint8_t kSpawn = 3;
constexpr uint8_t kFace = 4;
constexpr uint8_t kPassingFace = 5;
constexpr uint8_t kGeneGrid = 6;
constexpr uint8_t kClearGrid = 7;
constexpr uint8_t kMetabolismText = 8;
constexpr uint8_t kThresholdText = 9;
constexpr IntroEntry kEnd = {0, 0, 0, kEndOfScene};

}  // namespace

// The rows of steps are kept as the paths they draw.
// clang-format off
const IntroEntry introScript[kIntroScriptLength] = {
    // Pages 0 to 3: no scene.
    kEnd, kEnd, kEnd, kEnd,
    // Page 4: a red animal walks up to a plant.
    {12, 16, kGreen, kDraw},
    {0, 16, kRed, kStep}, {1, 16, kRed, kStep}, {2, 16, kRed, kStep}, {3, 16, kRed, kStep},
    {4, 16, kRed, kStep}, {5, 16, kRed, kStep}, {6, 16, kRed, kStep}, {7, 16, kRed, kStep},
    {8, 16, kRed, kStep}, {9, 16, kRed, kStep},
    {10, 16, kRed, kDraw},
    kEnd,
    // Page 5: the plant is eaten and the red animal is pleased.
    {12, 16, kGreen, kDeath}, {10, 16, kWhite, kDraw}, {10, 16, kRed, kFace},
    kEnd,
    // Page 6: two cyan hunters arrive, one from the right, one from below.
    {33, 15, kCyan, kStep}, {32, 15, kCyan, kStep}, {31, 15, kCyan, kStep}, {30, 15, kCyan, kStep},
    {29, 15, kCyan, kStep}, {28, 15, kCyan, kStep}, {27, 15, kCyan, kStep}, {26, 15, kCyan, kStep},
    {25, 15, kCyan, kStep}, {24, 15, kCyan, kStep}, {23, 15, kCyan, kStep}, {22, 15, kCyan, kStep},
    {21, 15, kCyan, kStep}, {20, 15, kCyan, kStep}, {19, 15, kCyan, kStep}, {18, 15, kCyan, kStep},
    {17, 15, kCyan, kStep}, {16, 15, kCyan, kStep}, {15, 15, kCyan, kStep}, {14, 15, kCyan, kStep},
    {13, 15, kCyan, kStep},
    {12, 15, kCyan, kDraw},
    {16, 19, kCyan, kStep}, {16, 18, kCyan, kStep}, {16, 17, kCyan, kStep},
    {15, 17, kCyan, kStep}, {14, 17, kCyan, kStep}, {13, 17, kCyan, kStep},
    {12, 17, kCyan, kDraw},
    kEnd,
    // Page 7: the third hunter comes from the lower left.
    {0, 19, kCyan, kStep}, {1, 18, kCyan, kStep}, {2, 17, kCyan, kStep}, {3, 16, kCyan, kStep},
    {4, 16, kCyan, kStep}, {5, 16, kCyan, kStep}, {6, 16, kCyan, kStep}, {7, 16, kCyan, kStep},
    {8, 16, kCyan, kDraw},
    kEnd,
    // Page 8: the red animal is hunted; the lucky hunter is pleased.
    {10, 16, kRed, kDeath}, {8, 16, kWhite, kDraw}, {8, 16, kCyan, kFace},
    kEnd,
    // Page 9: the hunter moves up and spawns.
    {8, 15, kCyan, kStep}, {8, 14, kCyan, kSpawn}, {8, 14, kCyan, kFace},
    kEnd,
    // Page 10: the two others starve; parent and child wander off.
    {12, 15, kCyan, kDeath}, {12, 17, kCyan, kDeath},
    {8, 14, kCyan, kPassingFace}, {7, 13, kCyan, kPassingFace}, {6, 12, kCyan, kPassingFace},
    {5, 11, kCyan, kPassingFace}, {4, 11, kCyan, kPassingFace}, {3, 11, kCyan, kPassingFace},
    {2, 11, kCyan, kPassingFace}, {1, 11, kCyan, kPassingFace}, {0, 11, kCyan, kPassingFace},
    {8, 16, kCyan, kPassingFace}, {9, 17, kCyan, kPassingFace}, {10, 18, kCyan, kPassingFace},
    {11, 19, kCyan, kPassingFace}, {12, 18, kCyan, kPassingFace}, {13, 17, kCyan, kPassingFace},
    {14, 16, kCyan, kPassingFace}, {15, 15, kCyan, kPassingFace}, {16, 14, kCyan, kPassingFace},
    {17, 14, kCyan, kPassingFace}, {18, 15, kCyan, kPassingFace}, {19, 16, kCyan, kPassingFace},
    {20, 16, kCyan, kFace},
    kEnd,
    // Page 11: the action-gene grid.
    {0, 0, 0, kGeneGrid},
    kEnd,
    // Page 12: no scene.
    kEnd,
    // Page 13: a red animal appears on the right; the cyan one turns and walks up to it.
    {33, 16, kRed, kStep}, {32, 16, kRed, kStep}, {31, 16, kRed, kDraw},
    {20, 16, kCyan, kPassingFace}, {21, 16, kCyan, kPassingFace}, {22, 16, kCyan, kPassingFace},
    {23, 16, kCyan, kPassingFace}, {24, 16, kCyan, kPassingFace}, {25, 16, kCyan, kPassingFace},
    {26, 16, kCyan, kPassingFace}, {27, 16, kCyan, kPassingFace}, {28, 16, kCyan, kPassingFace},
    {29, 16, kCyan, kFace},
    kEnd,
    // Page 14: with a foe near, the U turn takes it back to the left.
    {29, 16, kCyan, kPassingFace}, {28, 16, kCyan, kPassingFace}, {27, 16, kCyan, kPassingFace},
    {26, 16, kCyan, kPassingFace}, {25, 16, kCyan, kPassingFace}, {24, 16, kCyan, kPassingFace},
    {23, 16, kCyan, kPassingFace}, {22, 16, kCyan, kPassingFace}, {21, 16, kCyan, kPassingFace},
    {20, 16, kCyan, kFace},
    kEnd,
    // Page 15: the metabolism gene.
    {0, 0, 0, kClearGrid}, {0, 0, 0, kMetabolismText},
    kEnd,
    // Page 16: the spawn threshold gene.
    {0, 0, 0, kThresholdText},
    kEnd,
    // Page 17: a line of descendants.
    {0, 0, 0, kClearGrid},
    {20, 16, kCyan, kFace}, {19, 16, kCyan, kPassingFace}, {18, 16, kCyan, kFace},
    {17, 16, kCyan, kPassingFace}, {16, 16, kCyan, kFace}, {15, 16, kCyan, kPassingFace},
    {14, 16, kCyan, kFace},
    kEnd,
    // Page 18: the descendants move down and a red animal runs through them.
    {14, 16, kCyan, kPassingFace}, {14, 17, kCyan, kPassingFace}, {14, 18, kCyan, kPassingFace},
    {14, 19, kCyan, kPassingFace},
    {16, 16, kCyan, kPassingFace}, {16, 17, kCyan, kPassingFace}, {16, 18, kCyan, kPassingFace},
    {16, 19, kCyan, kPassingFace},
    {18, 16, kCyan, kPassingFace}, {18, 17, kCyan, kPassingFace}, {18, 18, kCyan, kPassingFace},
    {18, 19, kCyan, kPassingFace},
    {20, 16, kCyan, kPassingFace}, {20, 17, kCyan, kPassingFace}, {20, 18, kCyan, kPassingFace},
    {20, 19, kCyan, kPassingFace},
    {31, 16, kRed, kPassingFace}, {30, 16, kRed, kPassingFace}, {29, 16, kRed, kPassingFace},
    {28, 16, kRed, kPassingFace}, {27, 16, kRed, kPassingFace}, {26, 16, kRed, kPassingFace},
    {25, 17, kRed, kPassingFace}, {24, 18, kRed, kPassingFace}, {23, 19, kRed, kPassingFace},
    {22, 18, kRed, kPassingFace}, {21, 17, kRed, kPassingFace}, {20, 16, kRed, kPassingFace},
    {19, 15, kRed, kPassingFace}, {18, 14, kRed, kPassingFace}, {17, 14, kRed, kPassingFace},
    {18, 15, kRed, kPassingFace}, {19, 16, kRed, kPassingFace}, {20, 17, kRed, kPassingFace},
    {20, 18, kRed, kPassingFace}, {20, 19, kRed, kPassingFace},
    kEnd,
};
// clang-format on

// Friends 0 and foes 0: move east; friends 0 and foes 1: turn around.
const int introGenes[9] = {2, 1, 3, 12, 4, 13, 5, 8, 9};
