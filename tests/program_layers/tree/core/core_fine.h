#pragma once

#include "core/core_up.h"
