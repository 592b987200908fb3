// What the layout generators give the rest of the program when it starts.
#pragma once

void generators_register();
