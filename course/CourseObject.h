#pragma once
// Carried by every object a spawner can place, and by every placed copy. It knows the
// object's extent along z and x (measured over its meshes), which keeps spawned rows apart
// and tells the streaming root when to switch the copy on and when to remove it. A copy also
// remembers where its spawner put it, and can tell the car once it has been passed.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CourseObject : public engine::Component {
 public:
  float boundX = 0;           // width in x of the union of the mesh bounds
  float boundZ = 0;           // length in z of that union
  float minToCenterDist = 0;  // from the union's near end (min z) to the pivot z
  float centerToMaxDist = 0;  // from the pivot z to the union's far end (max z)
  // Recorded on each copy by its spawner.
  int lineCount = 0;
  float lineWidth = 0;
  int lineIndex = 0;
  int sameLineCount = 0;
  engine::Ref<engine::Object> player;  // the player's car
  bool isPassScoreUpObject = false;    // tell the car when it passes this object
  bool isPassScoreUp = false;          // ... and it has been told
  // Room on the road before the object that nothing costing a life may be laid in, so that a
  // player steering for it has time to see the way is clear: (width across, centred on the
  // pivot; length along the road towards the start, from the object's near end). (0, 0): none.
  engine::Vec2 clearAhead{0, 0};

  // Measures the object over the mesh renderers among its descendants (switched off ones
  // too); leaves the extents as they are when there are none.
  void CalcBound();
  // Road or crossing surface (a direct child on the "Ground" layer): everything else stands on
  // it, so it takes no room from them.
  bool IsGround() const;
  // Whether this object, with its pivot at `at`, would stand in the room `other` takes where
  // it is now: their extents (x centred on the pivots, z as measured) overlap.
  bool Overlaps(engine::Vec3 at, const CourseObject& other) const;
  // Traffic, a walker, or anything on the obstacle layer: what costs the car a life on contact.
  bool CostsALife() const;
  // Whether this object, with its pivot at `at`, would reach into the room `keeper` keeps clear
  // before it (see `clearAhead`), where `keeper` stands at `there`.
  bool ReachesClearRoom(engine::Vec3 at, const CourseObject& keeper, engine::Vec3 there) const;

  void Update() override;

  static void Fields(engine::FieldList<CourseObject>& f);
};

}  // namespace game
