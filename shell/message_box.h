// The message box: every error, warning and question, on a flashing bar over the top of the environment.
#pragma once

// Flashes the bar (100, 18)-(500, 28) white and red four times with the speaker's two-tone beep, then
// leaves the text black on red and returns (about half a second). The engine's showMessage lands here.
void messageBox(const char* text);
// A yes/no question: the message box, then the pointer hidden and one key read into lastKey. Returns 1
// for "Y" or "y", 0 for any other key. The caller removes the question and shows the pointer again.
int askQuestion(const char* text);
// While on (1), every message shown also goes to standard error as "zoatrix: TEXT", for a start whose
// command line named a simulation: the terminal keeps what the screen shows only for a moment.
void setMessageEcho(int on);
