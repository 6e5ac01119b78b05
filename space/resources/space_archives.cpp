// The model and texture archives: two file objects built before the
// program's main function, open as BIGF archives for the whole run.
#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"

IFF_FILE space_geo_file;
IFF_FILE space_tex_file;
