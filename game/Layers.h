#pragma once
// The layers by which the game tells contacts apart. Scene files name the same layers; code
// always goes through these constants.
#include <string_view>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::layers {

inline constexpr std::string_view Car = "Car";                    // the car's physics body
inline constexpr std::string_view CarBody = "CarBody";            // the car's suspension body
inline constexpr std::string_view CarWheel = "CarWheel";          // the car's wheel spheres
inline constexpr std::string_view CarPass = "CarPass";            // the car's near-pass volumes
inline constexpr std::string_view NPCCar = "NPCCar";              // traffic cars
inline constexpr std::string_view NPC = "NPC";                    // things that crash traffic
inline constexpr std::string_view NPCCharacter = "NPCCharacter";  // pedestrians' course objects
inline constexpr std::string_view Obstacle = "Obstacle";          // cones, barriers, road works
inline constexpr std::string_view EndLine = "EndLine";            // the level's end line
inline constexpr std::string_view Ground = "Ground";              // the road and the ground
inline constexpr std::string_view RagDoll = "RagDoll";            // rider bones

// Every layer above, for scenes and tests built in code.
inline constexpr std::string_view All[] = {Car,          CarBody,  CarWheel, CarPass, NPCCar, NPC,
                                           NPCCharacter, Obstacle, EndLine,  Ground,  RagDoll};

// Whether `obj` lies on the layer of that name (false for no object, or a scene without the
// layer).
bool IsOn(const engine::Object* obj, std::string_view layer);
// The layer's index in the scene, or -1.
int Index(const engine::World& world, std::string_view layer);

}  // namespace game::layers
