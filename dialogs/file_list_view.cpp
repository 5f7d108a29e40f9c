// Drawing of the visible rows of the shared file list.
#include "dialogs/file_list_view.h"

#include "dialogs/panel_text.h"
#include "persist/file_list.h"

void drawFileList(int x, int y, int rows) {
  for (int i = fileListTop; i < fileListTop + rows; i++) {
    if (i >= 0 && i < fileCount) {
      if (i == fileListSelected) {
        plainTextLeft(x, y, fileNames[i]);
      } else {
        shadowTextLeft(x, y, fileNames[i]);
      }
    }
    y += 10;
  }
}
