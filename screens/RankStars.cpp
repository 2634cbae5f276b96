/*
 * Compares each sign's index with the rank: rank 2 turns signs 0 and 1 on and sign 2 off.
 */
#include "screens/RankStars.h"

#include "engine/core/Object.h"

namespace game {

void ShowRankStars(engine::Object* star1, engine::Object* star2, engine::Object* star3, int rank) {
  if (rank < 1 || rank > 3) return;
  engine::Object* stars[] = {star1, star2, star3};
  for (int i = 0; i < 3; ++i)
    if (stars[i]) stars[i]->SetActive(i < rank);
}

}  // namespace game
