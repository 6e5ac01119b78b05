// Placeholders of the space resources until they are built: the calls are
// logged and nothing opens.
#include "engine/core/placeholder_log.h"
#include "space/resources/space_resources.h"

void open_space_resources() { ves::placeholder_call("open_space_resources"); }

void close_space_resources() { ves::placeholder_call("close_space_resources"); }
