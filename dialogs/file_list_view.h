// Drawing of the visible rows of the shared file list, for the species files block and the file dialog.
#pragma once

// Draws rows entries of the list, starting with entry fileListTop, the first with its baseline at (x, y) and
// each further one 10 pixels lower: the selected entry in plain black, the others white with a black shadow.
// Rows past the last entry are left untouched; the caller clears the list area before.
void drawFileList(int x, int y, int rows);
