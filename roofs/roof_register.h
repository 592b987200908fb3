// What the roof tool gives the rest of the program when it starts: the roof command and the
// walls command's projection of wall heights.
#pragma once

void roofs_register();
