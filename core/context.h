// The command context's services that tools call on their own.
#pragma once

// 1 when the host's APPID table already holds the name or it can be registered; otherwise the
// alert and 0.
int reg_app(const char* name);
