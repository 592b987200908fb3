// The host's error numbers, as the system variable errno shows them after a refused call.
// The numbering is the host's own list of 85 error texts; only the ones this layer sets are named.
#pragma once

#include "ads.h"

namespace planx::db {

// What a database call answers: a status (RTNORM, RTKWORD, RTERROR) and, for a refusal, the
// host's error number, which the adapter of the call puts in errno.
struct Outcome {
    Outcome(int s = RTNORM) : status(s) {}  // a plain status converts
    int status;
    int error = 0;
};

inline Outcome refused(int code) {
    Outcome o(RTERROR);
    o.error = code;
    return o;
}

}  // namespace planx::db

namespace planx::db::err {

inline constexpr int kNone = 0;
inline constexpr int kBadTableName = 1;        // invalid symbol table name, or an entry that exists already
inline constexpr int kBadName = 2;             // invalid entity or selection-set name
inline constexpr int kBlockUse = 5;            // improper use of a block definition (inserting the one being defined)
inline constexpr int kEndOfDrawing = 8;        // entnext past the last entity
inline constexpr int kEndOfBlock = 9;          // entnext past ENDBLK
inline constexpr int kNoLastEntity = 10;       // entlast in a drawing without entities
inline constexpr int kBadHandle = 13;          // invalid handle
inline constexpr int kErasedEntity = 17;       // invalid use of an erased entity (entget, redraw)
inline constexpr int kBadTable = 18;           // invalid table name
inline constexpr int kBadArgument = 19;        // invalid argument to a table or redraw call
inline constexpr int kOutOfRange = 22;         // value out of range
inline constexpr int kChangeType = 24;         // entmod tried to change the entity type
inline constexpr int kBadLayer = 25;           // bad layer name
inline constexpr int kBadLinetype = 26;        // linetype that does not exist
inline constexpr int kBadColor = 27;           // colour outside 0..256
inline constexpr int kBadStyle = 28;           // text style that does not exist
inline constexpr int kModifyErased = 31;       // entmod/entdel of an erased entity
inline constexpr int kLockedLayer = 35;        // entity on a locked layer
inline constexpr int kBadEntityType = 36;      // kind the program cannot make or change
inline constexpr int kBadComplex = 37;         // VERTEX/ATTRIB/SEQEND out of sequence, or other entity inside one
inline constexpr int kIncompleteInBlock = 38;  // ENDBLK while a complex entity is open
inline constexpr int kBadBlockName = 39;       // INSERT of a block that does not exist, or an invalid block name
inline constexpr int kBadNormal = 42;          // zero extrusion vector
inline constexpr int kMissingBlockName = 43;    // BLOCK without group 2
inline constexpr int kAnonymous = 45;          // '*' name without the anonymous flag
inline constexpr int kBadBlockDef = 46;        // BLOCK while a definition is open, ENDBLK without BLOCK
inline constexpr int kMissingField = 47;       // a required group is missing
inline constexpr int kBadXdataType = 48;       // unknown code in extended data
inline constexpr int kXdataNesting = 49;       // unbalanced 1002 braces
inline constexpr int kXdataApp = 50;           // extended data before 1001, or of an application not registered
inline constexpr int kXdataTooLarge = 51;      // more than 16 KB of extended data on one entity
inline constexpr int kDuplicateApp = 53;       // regapp of a registered application
inline constexpr int kViewport = 54;           // make or modify of a VIEWPORT
inline constexpr int kNullPointer = 72;        // a required argument was NULL
inline constexpr int kBadSymbol = 83;          // invalid symbol (application) name

}  // namespace planx::db::err
