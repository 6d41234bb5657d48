// The state of one command, as a view or the document reports it to the main window (UM_COMMAND_STATE,
// lParam = the record; sent, so the record may live on the sender's stack).
#pragma once

struct CommandUIState {
    int check = 0;      // 0 clear, 1 set, 2 indeterminate
    int enabled = 0;    // 1 enabled, 0 disabled
    int commandId = 0;

    CommandUIState() = default;
    explicit CommandUIState(int id) : commandId(id) {}
    void SetEnabled(int value) { enabled = value; }
    void SetCheck(int value) { check = value; }
};
