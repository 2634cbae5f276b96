#pragma once
// The three rank-star signs that the garage and the gift screen show for a car.
namespace engine {
class Object;
}

namespace game {

// 1, 2 or 3 shows that many stars from the first and hides the rest; any other rank (a
// template without one holds -1) leaves the signs as they are. Missing signs are skipped.
void ShowRankStars(engine::Object* star1, engine::Object* star2, engine::Object* star3, int rank);

}  // namespace game
