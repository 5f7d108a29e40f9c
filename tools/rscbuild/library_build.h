// Building the resource library from folders of sources, converting each source by its name.
//
//   NAME.BTN.txt  text pixel art of one 20 x 20 button icon     -> NAME.BTN (246 bytes)
//   NAME.ICN.txt  text pixel art of 1 to 32 frames of 32 x 32    -> NAME.ICN (2 + 518 bytes a frame)
//   NAME.VOC.txt  a sound-effect recipe (effect_recipe.h)        -> NAME.VOC, a Creative Voice file
//   NAME.MID.txt  a tune in the note notation (tune_notation.h)  -> NAME.MID, a Standard MIDI File
//   anything else is stored as it is, under its own name.
// Names starting with '.' are skipped. Element names have at most 12 characters, and no two sources may
// make the same element; the elements are stored in the order of their names' character codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The largest tune the program reads into its music buffer.
constexpr size_t kTuneMaxBytes = 11600;

// Converts one source file's text by the rules above. elementName gets the element's name.
// Returns 0, or -1 with the reason in err.
int convertSource(const std::string& fileName, const std::string& text, std::string& elementName,
                  std::vector<uint8_t>& element, std::string& err);

// Builds the library at outPath from every source in the folders. Returns 0, or -1 after a message on
// stderr naming the source at fault.
int buildLibrary(const char* outPath, const std::vector<std::string>& folders);
