// Pictures of the demo's models drawn by the 3D kit, for the booth's ship
// and equipment pictures: the model turned, lit from the upper left front and
// fitted to the picture, each material drawn on a 16-colour ramp of the
// booth palette that the caller chooses by its name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/common/png_image.h"
#include "tools/writers/space/model_writer.h"

namespace ves::demo {

struct ModelView {
  double yaw = 0;    // degrees about the model's Y axis, first
  double pitch = 0;  // then about X (90: seen from above, nose up)
  double radius = 0; // pixels the model's radius spans
};

// The picture (w x h, colour 0 where the model is not) with the model's
// centre at the picture's centre. ramp_base gives the first of the 16
// entries a material is lit on.
tools::IndexedImage model_picture(const tools::ModelSource& model, int32_t w, int32_t h, const ModelView& view,
                                  const std::function<uint8_t(const std::string& material)>& ramp_base);

}  // namespace ves::demo
