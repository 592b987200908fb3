// Layer states through the host's LAYER command: the control layer frozen and locked (or
// unlocked while the program rewrites its records), a new layer with its properties, several
// properties at once; and the names of the current drawing and menu.
#pragma once

#include <string>

// Modes of control_layer_state.
enum {
    CTRL_LAYER_LOCK = 10,       // frozen and locked, made when missing
    CTRL_LAYER_UNLOCK = 11,     // frozen and unlocked, made when missing
    CTRL_LAYER_QUIET_LOCK = 12, // frozen and locked only when it exists, without messages
};

// The current layer is never frozen. 1, or 0 after the alert.
int control_layer_state(const char* layer, int mode);
// The control layer unlocked for as long as it lives, for a routine that may run inside a tool
// that has unlocked it already: at the end it is locked again only when it was locked (or
// missing) before.
class control_layer_unlocked {
public:
    control_layer_unlocked();
    ~control_layer_unlocked();
    control_layer_unlocked(const control_layer_unlocked&) = delete;
    control_layer_unlocked& operator=(const control_layer_unlocked&) = delete;
    // 1 when the layer could be unlocked.
    int ok() const { return ok_; }

private:
    bool was_locked_ = true;
    int ok_ = 0;
};

// Makes a layer that does not exist (an existing one is left as it is). An empty linetype is
// CONTINUOUS; a linetype that cannot be loaded and a colour outside 1..255 are replaced with a notice.
int layer_create(const char* layer, int colour, const char* linetype, int frozen, int off, int locked);
// Makes the layer when missing and sets its properties: colour -1 and a null linetype leave them;
// frozen, off and locked are -1 leave, 0 clear, 1 set. With in_command set the caller has started
// the LAYER command and ends it.
int layer_set(int in_command, const char* layer, int colour, const char* linetype, int frozen, int off, int locked);

// The file name of MENUNAME, upper case; 0 when no menu is loaded.
int menu_base_name(std::string& out);
// DWGNAME upper case without directory and extension; with prefix set DWGPREFIX in front.
int drawing_name(std::string& out, int prefix);
