#include "generators/generators_register.h"

// The layout generators register nothing yet: their commands answer that they are not available.
void generators_register() {}
