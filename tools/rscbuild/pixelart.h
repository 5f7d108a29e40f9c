// Text pixel art of the resource sources, converted to .BTN and .ICN elements.
//
// One hexadecimal digit a pixel (a colour index 0..F), one line a row; frames follow one another,
// separated by a blank line; lines starting with '#' are comments. A .BTN element is one 20 x 20 frame in
// the screen image layout (246 bytes). A .ICN element is a 16-bit little-endian last-frame index L, then
// L + 1 frames of 32 x 32 (518 bytes each); at most 32 frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum PixelArtKind { kPixelArtButton, kPixelArtIcon };

// Converts the text of a *.BTN.txt or *.ICN.txt source into its element. Returns 0, or -1 with the reason
// (naming the line) in err.
int pixelArtToElement(const std::string& text, PixelArtKind kind, std::vector<uint8_t>& element,
                      std::string& err);
