#pragma once

#include "drawing/ent.h"
