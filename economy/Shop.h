#pragma once
// The owner of the player's progress: gold, the chosen car and character, which cars and
// characters are owned, and the stage-clear prize, all kept in the save store. It is also the
// one place that turns the chosen car number into the car that is driven: at creation it copies
// the chosen model from the hidden car templates under `carsRoot`, paints it, dresses its rider
// and hands it to the stage, the streaming root and the follow camera.
//
// Car numbers run over (model, colour) pairs: the children of `carsRoot` in order, each with as
// many colours as its VehicleMaterial has materials (one without a VehicleMaterial, none with
// an empty one).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class StageManager;
class StreamingManager;
class CarFollow;
class vehicleController;
class UIManager;

class Shop : public engine::Component {
 public:
  engine::Ref<engine::Object> carsRoot;  // parent of the car templates, one per model
  engine::Ref<StageManager> stageManager;
  engine::Ref<StreamingManager> streamingManager;
  engine::Ref<CarFollow> carFollow;
  engine::Ref<UIManager> uiManager;
  int selectedCar = 0;
  int selectedCharacter = 0;
  engine::Ref<engine::Object> loadingPanel;  // shown while the game waits

  // The shop of the running scene; set at creation, never cleared.
  static engine::Ref<Shop> shopInstance;

  // --- gold ---
  // Stored gold stays within 0 to kMaxGold: gains saturate, and a save holding more (or less)
  // plays as the nearest end.
  int GetGold() const;
  void SetGold(int gold);
  void GainGold(int gainGold);
  // Spends `useGold` if the store holds that much; otherwise changes nothing.
  bool UseGold(int useGold);
  // The result screen's gold, kept apart until it is applied.
  void GainCurrentGold(int gainGold);
  int GetCurrentGold() const { return currentGold; }
  void ApplyCurrentGold();
  // The stored gold of a world without going through its shop (offline gold, the stage).
  static int StoredGold(engine::World& world);
  static void AddStoredGold(engine::World& world, std::int64_t gold);

  // --- cars and characters ---
  int GetCarCount() const;
  int IsCarUnlocked(int index) const;
  int IsCharacterUnlocked(int index) const;
  bool UnlockCar(int index);
  bool UnlockCharacter(int index);
  void SelectCar(int index);
  void SelectCharacter(int index);
  // Replaces the car in play by the chosen car, in the chosen colour, with the chosen rider.
  void ChangeCarToSelected();

  // --- the stage-clear prize ---
  int GetPrizeIndex() const;
  void UnlockPrize(bool select);
  // One chance in three of any car number; otherwise a model drawn evenly, then its colour.
  int GetRandomPrizeIndex();
  bool FindNextPrize();

  // --- the waiting panel ---
  void ActiveLoading();
  void EndLoading();

  // The copy of the chosen car that is in play, if any.
  engine::Object* CurrentCar() const { return currentCar.Get(); }
  // Characters of the rider template of the first car model (0 without one).
  int GetCharacterCount() const;

  void Awake() override;
  // The scene ends (a reload that did not go through the restart, or the game closing): the
  // gold the result screen credited is banked rather than lost.
  void OnDestroy() override;

  static void Fields(engine::FieldList<Shop>& f);

  // Store keys.
  static constexpr const char* kGold = "Gold";
  static constexpr const char* kSelectedCar = "selectedCar";
  static constexpr const char* kSelectedCharacter = "selectedCharacter";
  static constexpr const char* kPrizeIndex = "PrizeIndex";
  static std::string CarKey(int index) { return "Car" + std::to_string(index); }
  static std::string CharacterKey(int index) { return "Character" + std::to_string(index); }

  // What a fresh store starts with.
  static constexpr int kStartGold = 200;
  static constexpr int kStartCharacter = 17;
  static constexpr int kStartPrize = 16;
  static constexpr int kMaxGold = 2147483647;

 private:
  int Read(const std::string& key, int lo, int hi) const;
  int ReadOwned(const std::string& key) const;          // 0 or 1
  int ReadIndex(const std::string& key, int count) const;  // 0 to count - 1
  void Write(const std::string& key, int value);
  void CreateKey(const std::string& key, int value);
  // Builds car `number` if a model holds it; false when none does.
  bool BuildCar(int number);
  void BuildCopy(engine::Object& model, int colour, int colourCount);
  void HandOver(engine::Object& car, engine::Object* oldCar);
  void DressRider(vehicleController& car);
  void HideAnimatedParts();

  int currentGold = 0;
  engine::Ref<engine::Object> currentCar;
};

// Colours of one car model: its VehicleMaterial's materials, 1 without one.
int ColourCount(const engine::Object& model);

}  // namespace game
