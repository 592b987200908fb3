// Services of the program core that the drawing layer calls but that the core does not offer
// yet: typed system-variable access and the variable stack, the linetype check, and the
// registration of an extended-data application. The declarations are the core's own; the
// definitions behind them are weak, so the core's take their place once it is linked with them.
// When the core provides them, include its headers instead and delete this file and its source.
#pragma once

#include "ads.h"

#include <string>

// Typed reads of host variables; a failed read reports -2010 and leaves the output unchanged.
int getvar_int(const char* name, int* out);
void getvar_str(const char* name, std::string& out);
// Saves the variable's value on the variable stack (-2011 when it cannot be read), then sets it.
void var_push_int(const char* name, int v);
// Restores the newest saved value of the variable and drops it from the stack.
void var_pop(const char* name);

// 1 when the linetype can be used in the drawing; an xref-dependent name becomes "CONTINUOUS".
int ltype_ensure_loaded(std::string& name, int checking);

// 1 when the application is registered or could be; else the alert and 0.
int reg_app(const char* name);
