#pragma once
// A cheap soft shadow under an object: a dark round spot on the ground (a flat plane at
// `groundHeight`), cast along the scene's first light, stretched to the object's footprint and
// turning with its heading (and scaled with the object). It grows fainter and wider as the object
// rises and is gone at `fadeHeight` above the ground. Put it on cars, riders, pedestrians and tall
// scenery:
//   {"type": "BlobShadow", "size": [2.1, 4.4], "opacity": 0.5}
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class BlobShadow : public Component {
 public:
  Vec2 size{1, 1};         // footprint across (object's x) and along (object's z), units
  float opacity = 0.5f;    // darkness at the centre while the object stands on the ground
  float softness = 0.7f;   // outer part of the radius over which the spot fades out, 0..1
  float groundHeight = 0;  // world y of the ground the shadow falls on
  float fadeHeight = 8;    // height above the ground at which the shadow is gone
  float lift = 0.03f;      // drawn this far above the ground, over the road's markings

  // The spot for a light travelling along `lightDirection` (unit); false when there is none
  // to draw (the object is under the ground, too high, or the shadow is fully faded).
  bool Spot(Vec3 lightDirection, Sprite& out) const;

  static void Fields(FieldList<BlobShadow>& f);
};

}  // namespace engine
