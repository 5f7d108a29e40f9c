// The pixel art of the programs' window icons, compiled in from dist/icons by the build.
#pragma once

// One drawing: `side` rows of `side` characters, '.' transparent, '0'..'F' a colour of the 16-colour
// palette.
struct WindowIconArt {
  const char* program;  // the program whose window shows it: "zoatrix" or "reelshow"
  int side;             // 16 or 32
  const char* const* rows;
};

extern const WindowIconArt kWindowIconArt[];
extern const int kWindowIconArtCount;
