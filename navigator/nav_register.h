// What the block library navigator gives the rest of the program when it starts: its part of the
// drawing-info record.
#pragma once

void navigator_register();
