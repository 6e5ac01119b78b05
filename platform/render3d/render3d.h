// The 3D kit, whole: mathematics, memory, resources, scene and renderer.
#pragma once

#include "platform/render3d/kit_actors.h"
#include "platform/render3d/kit_math.h"
#include "platform/render3d/kit_memory.h"
#include "platform/render3d/kit_render.h"
#include "platform/render3d/kit_resources.h"
