// An animal's own behaviour: metabolism arithmetic, the active gene, every allele and the movement step.
#include "tests/sim/sim_fixture.h"

using BehaviourTest = SimTest;

// The metabolism's arithmetic, in the plain rule and in the fast engine's copy of it.
using PayRule = void (*)(Animal*);
class MetabolismTest : public SimTest, public ::testing::WithParamInterface<PayRule> {};
INSTANTIATE_TEST_SUITE_P(PlainAndFast, MetabolismTest, ::testing::Values(payForMetabolism, payMetabolism),
                         [](const ::testing::TestParamInfo<PayRule>& info) {
                           return std::string(info.param == payForMetabolism ? "Plain" : "Fast");
                         });

struct MetabolismCase {
  int metabolism, speed, fraction;
  int loss, fractionAfter;
};

TEST_P(MetabolismTest, OfOneTurn) {
  const MetabolismCase cases[] =
      {
          {32, 32, 0, 1, 0},     {50, 50, 0, 1, 18}, {50, 50, 20, 2, 6}, {50, 0, 0, 0, 26},
          {50, 0, 10, 1, 4},     {1, 0, 31, 1, 0},   {1, 1, 30, 0, 31},  {100, 100, 31, 4, 3},
          {100, 7, 0, 3, 4},  // the cost follows the metabolism gene, not the speed used
          {0, 0, 0, 0, 1},    // a damaged gene of 0 still costs 1/32 while still
          {255, 255, 31, 8, 30},
      };
  for (const MetabolismCase& c : cases) {
    Animal a{};
    a.metabolism = static_cast<uint8_t>(c.metabolism);
    a.speed = static_cast<uint8_t>(c.speed);
    a.energyFraction = static_cast<uint8_t>(c.fraction);
    a.energy = 1000;
    GetParam()(&a);
    EXPECT_EQ(1000 - a.energy, c.loss) << c.metabolism << "/" << c.speed << "/" << c.fraction;
    EXPECT_EQ(a.energyFraction, c.fractionAfter);
  }
}

TEST_P(MetabolismTest, OverThirtyTwoTicks) {
  struct {
    int metabolism, speed, loss;
  } cases[] = {{32, 32, 32}, {50, 50, 50}, {50, 0, 26}, {1, 0, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    Animal a{};
    a.metabolism = static_cast<uint8_t>(c.metabolism);
    a.speed = static_cast<uint8_t>(c.speed);
    a.energy = 1000;
    for (int t = 0; t < 32; t++) {
      GetParam()(&a);
    }
    EXPECT_EQ(1000 - a.energy, c.loss) << c.metabolism << "/" << c.speed;
  }
}

TEST_P(MetabolismTest, SaturatesAtTheBottomOfTheEnergyRange) {
  Animal a{};
  a.metabolism = 100;
  a.speed = 100;
  a.energy = INT16_MIN + 1;
  GetParam()(&a);
  EXPECT_EQ(a.energy, INT16_MIN);
}

// The loss is taken from the energy in place: a borrow across 0 is an ordinary loss, and only a difference
// below the range's lower end stops there.
TEST_P(MetabolismTest, LossAcrossZeroAndAtTheBottom) {
  const int cases[][2] = {{0, -3},
                          {2, -1},
                          {-1, -4},
                          {INT16_MAX, INT16_MAX - 3},
                          {INT16_MIN + 3, INT16_MIN},
                          {INT16_MIN + 2, INT16_MIN},
                          {INT16_MIN, INT16_MIN}};
  for (const auto& c : cases) {
    Animal a{};
    a.metabolism = 96;  // a loss of 3 from a fraction of 0
    a.speed = 96;
    a.energy = static_cast<int16_t>(c[0]);
    GetParam()(&a);
    EXPECT_EQ(a.energy, c[1]) << c[0];
    EXPECT_EQ(a.energyFraction, 0) << c[0];
  }
}

TEST_F(BehaviourTest, ActiveGeneIndex) {
  const int cases[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 3}, {2, 2, 8}, {30, 29, 8}, {1, 5, 5}, {7, 0, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(activeGeneIndex(c[0], c[1]), c[2]) << c[0] << " foes, " << c[1] << " friends";
  }
}

struct AlleleCase {
  int allele;
  int heading, nextHeading, nextSpeed;  // before
  int wantHeading, wantSpeed;           // nextHeading and nextSpeed after
  int draws;                            // generator steps taken
};

TEST_F(BehaviourTest, AllelesWithoutCompany) {
  // metabolism 40; no friends, no foes.
  rngState = 1234;  // nextRandom(8) gives (38939 * 8) >> 16 = 4
  const AlleleCase cases[] = {
      {UPARROW, 3, 3, 0, 0, 40, 0}, {URARROW, 3, 3, 0, 1, 40, 0}, {RTARROW, 3, 3, 0, 2, 40, 0},
      {DRARROW, 3, 3, 0, 3, 40, 0}, {DNARROW, 3, 3, 0, 4, 40, 0}, {DLARROW, 3, 3, 0, 5, 40, 0},
      {LTARROW, 3, 3, 0, 6, 40, 0}, {ULARROW, 3, 3, 0, 7, 40, 0}, {STOP, 3, 5, 40, 5, 0, 0},
      {ANYDIR, 3, 3, 0, 4, 40, 1},  {LTURN, 0, 2, 0, 7, 0, 0},    {LTURN, 5, 2, 9, 4, 9, 0},
      {RTURN, 7, 2, 9, 0, 9, 0},    {RTURN, 2, 2, 9, 3, 9, 0},    {UTURN, 5, 0, 9, 1, 9, 0},
      {UTURN, 3, 0, 9, 7, 9, 0},    {JOIN, 3, 6, 12, 6, 12, 0},   {SPLIT, 3, 6, 12, 6, 12, 0},
      {CRUISE, 3, 6, 12, 6, 12, 0}, {16, 3, 6, 12, 6, 12, 0},     {255, 3, 6, 12, 6, 12, 0},
  };
  for (const AlleleCase& c : cases) {
    Animal a{};
    a.metabolism = 40;
    a.heading = static_cast<uint8_t>(c.heading);
    a.nextHeading = static_cast<uint8_t>(c.nextHeading);
    a.nextSpeed = static_cast<uint8_t>(c.nextSpeed);
    rngState = 1234;
    performAllele(&a, c.allele, TurnCensus{0, 0, -1});
    EXPECT_EQ(a.nextHeading, c.wantHeading) << "allele " << c.allele;
    EXPECT_EQ(a.nextSpeed, c.wantSpeed) << "allele " << c.allele;
    EXPECT_EQ(rngState, c.draws ? 38939 : 1234) << "allele " << c.allele;
  }
}

TEST_F(BehaviourTest, JoinFollowsOneOfTheFirstFriendsAndRaisesItsMetabolism) {
  Animal* a = addAnimal(0, 50, 50, 1000, 0, 30);
  Animal* f1 = addAnimal(0, 51, 50, 1000, 5, 70);
  Animal* f2 = addAnimal(0, 52, 50, 1000, 6, 20);
  addAnimal(0, 53, 50, 1000, 7, 90);
  f1->speed = 0;
  takeCensus(a);
  const TurnCensus census = chooseBestSpecies(a);
  ASSERT_EQ(census.friends, 3);
  // The draw picks among the first three census entries (friends clamped to 2, plus one).
  for (int r = 0; r < 3; r++) {
    const uint16_t start = findState([&] { return nextRandom(3) == r; });
    a->metabolism = 30;
    performAllele(a, JOIN, census);
    const Animal* leader = neighbours[0][r];
    ASSERT_NE(leader, neighbours[0][3]);
    EXPECT_EQ(a->nextHeading, leader->heading);
    EXPECT_EQ(a->nextSpeed, leader->speed);
    EXPECT_EQ(a->metabolism, leader->metabolism > 30 ? leader->metabolism : 30);
    const uint16_t after = rngState;
    rngState = start;
    nextRandom(3);
    EXPECT_EQ(after, rngState);  // exactly one draw
  }
  EXPECT_EQ(f1->metabolism, 70);
  EXPECT_EQ(f2->metabolism, 20);
}

TEST_F(BehaviourTest, SplitTurnsAgainstTheEnemysHeading) {
  Animal* a = addAnimal(1, 50, 50, 1000, 0, 30);
  addAnimal(0, 51, 50, 1000, 2, 70);
  takeCensus(a);
  const TurnCensus census = chooseBestSpecies(a);
  rngState = 1234;
  performAllele(a, SPLIT, census);
  EXPECT_EQ(a->nextHeading, 6);
  EXPECT_EQ(a->nextSpeed, 30);
  EXPECT_EQ(rngState, 38939);
}

struct StepCase {
  int x, y, heading, speed, fraction;
  int wantX, wantY, wantFraction;
};

TEST_F(BehaviourTest, MovementStepWrapsOntoTheTorus) {
  const StepCase cases[] = {
      {270, 10, 2, 128, 0, 2, 10, 0},  // east 4 pixels across the right edge
      {10, 1, 0, 96, 0, 10, 158, 0},   // north 3 pixels across the top edge
      {0, 0, 7, 32, 0, 271, 159, 0},   // northwest across both edges
      {271, 159, 3, 32, 0, 0, 0, 0},   // southeast across both edges
      {50, 50, 4, 31, 0, 50, 50, 31},  // not yet a whole pixel
      {50, 50, 4, 31, 1, 50, 51, 0},    {50, 50, 6, 0, 17, 50, 50, 17},  // stopped
      {3, 50, 5, 255, 31, 267, 58, 30},  // a damaged metabolism of 255: 8 pixels
  };
  for (const StepCase& c : cases) {
    WorldObject a{};
    a.x = static_cast<int16_t>(c.x);
    a.y = static_cast<int16_t>(c.y);
    a.nextHeading = static_cast<uint8_t>(c.heading);
    a.nextSpeed = static_cast<uint8_t>(c.speed);
    a.stepFraction = static_cast<uint8_t>(c.fraction);
    int x = 0;
    int y = 0;
    movementStep(&a, &x, &y);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " h" << c.heading;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " h" << c.heading;
    EXPECT_EQ(a.stepFraction, c.wantFraction);
    EXPECT_EQ(a.heading, c.heading);
    EXPECT_EQ(a.speed, c.speed);
  }
}

TEST_F(BehaviourTest, FiftyPixelsInThirtyTwoTicksAtMetabolismFifty) {
  WorldObject a{};
  a.x = 10;
  a.nextHeading = 2;
  a.nextSpeed = 50;
  for (int t = 0; t < 32; t++) {
    int x = 0;
    int y = 0;
    movementStep(&a, &x, &y);
    a.x = static_cast<int16_t>(x);
    a.y = static_cast<int16_t>(y);
  }
  EXPECT_EQ(a.x, 60);
  EXPECT_EQ(a.stepFraction, 0);
}
