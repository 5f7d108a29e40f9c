// Stepping an action gene through the sixteen alleles, skipping those its grid position can never use.
#include "dialogs/species_editor.h"

namespace {

constexpr int kFollowFriend = 13;
constexpr int kAvoidEnemy = 14;

}  // namespace

int nextAllele(int allele, int friends, int foes) {
  allele = (allele + 1) & 15;
  if (friends == 0 && allele == kFollowFriend) {
    allele = kAvoidEnemy;
  }
  if (foes == 0 && allele == kAvoidEnemy) {
    allele = 15;
  }
  return allele;
}

int previousAllele(int allele, int friends, int foes) {
  allele = (allele + 15) & 15;
  if (foes == 0 && allele == kAvoidEnemy) {
    allele = kFollowFriend;
  }
  if (friends == 0 && allele == kFollowFriend) {
    allele = 12;
  }
  return allele;
}
