// The experimental and elastic material types (being written).
#include "solver/parameters/parameter_reader.h"
