// The registered window messages by which the host side and Girderkit exchange shapes:
// Insert (a page hands a shape over), Change (step a shape through its catalogue) and
// Highlight (show a shape in its page), three per family.
#pragma once

#include "girderkit/gk_export.h"
#include "win/win_types.h"

GIRDERKIT_API extern const UINT nMsgInsertTubing;
GIRDERKIT_API extern const UINT nMsgChangeTubing;
GIRDERKIT_API extern const UINT nMsgHighlightTubing;
GIRDERKIT_API extern const UINT nMsgInsertPipe;
GIRDERKIT_API extern const UINT nMsgChangePipe;
GIRDERKIT_API extern const UINT nMsgHighlightPipe;
GIRDERKIT_API extern const UINT nMsgInsertAngle;
GIRDERKIT_API extern const UINT nMsgChangeAngle;
GIRDERKIT_API extern const UINT nMsgHighlightAngle;
GIRDERKIT_API extern const UINT nMsgInsertSBeam;
GIRDERKIT_API extern const UINT nMsgChangeSBeam;
GIRDERKIT_API extern const UINT nMsgHighlightSBeam;
GIRDERKIT_API extern const UINT nMsgInsertWBeam;
GIRDERKIT_API extern const UINT nMsgChangeWBeam;
GIRDERKIT_API extern const UINT nMsgHighlightWBeam;
GIRDERKIT_API extern const UINT nMsgInsertChannel;
GIRDERKIT_API extern const UINT nMsgChangeChannel;
GIRDERKIT_API extern const UINT nMsgHighlightChannel;
