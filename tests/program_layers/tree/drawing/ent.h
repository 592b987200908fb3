#pragma once

#include "core/core_fine.h"
