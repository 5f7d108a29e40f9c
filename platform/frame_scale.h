// Enlarging a composed frame into a window's own pixels, for windows drawn without a graphics renderer.
#pragma once

#include <cstdint>

// Scales the srcW x srcH frame `src` (0xAARRGGBB, srcW words a row) by nearest sampling into the area
// (areaX, areaY, areaW, areaH) of the output `dst` (outW x outH pixels, dstPitch bytes a row, the same
// pixel format), and paints the rest of the output black. Every output pixel shows the frame pixel whose
// area covers its centre. The area must lie within the output.
void scaleFrameNearest(const uint32_t* src, int srcW, int srcH, uint32_t* dst, int dstPitch, int outW, int outH,
                       int areaX, int areaY, int areaW, int areaH);
