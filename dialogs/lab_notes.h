// The lab notes editor: the simulation's 14 lines of notes on a ruled yellow notepad page.
#pragma once

// always 1 (File/LabNotes): shows the notes in any case. always 0 (after a load, in the demonstration):
// shows them only when a line is not empty, else returns at once without drawing.
// Edits go into the simulation's labNotes line by line; there is no cancel. The notepad is left on the
// screen: the caller redraws.
void openLabNotes(int always);

// The line moves of the editor, on the simulation's labNotes:
// opens an empty line k (0..13): lines k..12 move down one, the old line 13 is lost.
void insertLabNoteLine(int k);
// removes line c (0..13): the lines below move up one and line 13 becomes empty.
void removeLabNoteLine(int c);
