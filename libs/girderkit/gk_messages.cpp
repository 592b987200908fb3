// The eighteen message ids, registered while the library loads, in this order.
#include "girderkit/gk_messages.h"

#include "win/win_api.h"

// Windows gives the same id for the same string throughout a session, so separate modules agree on
// a message through its spelling alone. Changing a string here cuts the link to any sender that
// still uses the old one. The ids are known only at run time and cannot serve as case labels.
const UINT nMsgInsertTubing = RegisterWindowMessage("Nrv_InsertTubing");
// The Change messages are the ones the catalogue windows answer, with the arguments in WPARAM and
// the record to alter in LPARAM.
const UINT nMsgChangeTubing = RegisterWindowMessage("Nrv_ChangeTubing");
const UINT nMsgHighlightTubing = RegisterWindowMessage("Nrv_HighlightTubing");
const UINT nMsgInsertPipe = RegisterWindowMessage("Nrv_InsertPipe");
const UINT nMsgChangePipe = RegisterWindowMessage("Nrv_ChangePipe");
const UINT nMsgHighlightPipe = RegisterWindowMessage("Nrv_HighlightPipe");
const UINT nMsgInsertAngle = RegisterWindowMessage("Nrv_InsertAngle");
const UINT nMsgChangeAngle = RegisterWindowMessage("Nrv_ChangeAngle");
const UINT nMsgHighlightAngle = RegisterWindowMessage("Nrv_HighlightAngle");
const UINT nMsgInsertSBeam = RegisterWindowMessage("Nrv_InsertSBeam");
const UINT nMsgChangeSBeam = RegisterWindowMessage("Nrv_ChangeSBeam");
const UINT nMsgHighlightSBeam = RegisterWindowMessage("Nrv_HighlightSBeam");
const UINT nMsgInsertWBeam = RegisterWindowMessage("Nrv_InsertWBeam");
const UINT nMsgChangeWBeam = RegisterWindowMessage("Nrv_ChangeWBeam");
const UINT nMsgHighlightWBeam = RegisterWindowMessage("Nrv_HighlightWBeam");
const UINT nMsgInsertChannel = RegisterWindowMessage("Nrv_InsertChannel");
const UINT nMsgChangeChannel = RegisterWindowMessage("Nrv_ChangeChannel");
const UINT nMsgHighlightChannel = RegisterWindowMessage("Nrv_HighlightChannel");
