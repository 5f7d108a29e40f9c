// zoalab --record: the run as an FLC animation, the world at 1:1 with the time and populations beneath.
#pragma once

#include <cstdint>
#include <string>

constexpr int kRecordWidth = 320;
constexpr int kRecordHeight = 200;
constexpr int kRecordWorldLeft = 24;  // the 272 x 160 world, centred across the frame
constexpr int kRecordWorldTop = 8;
constexpr uint32_t kRecordSpeedMs = 14;  // about 70 frames a second (an FLC counts whole milliseconds)

// Draws the environment as it is now into pixels (320 x 200 colour indexes of the 16-colour palette):
// black, every object one pixel in its species colour, the 20 newest explosion markers in white, and
// under the world "Time: T" and each active species' name and population in its colour.
void drawRecordFrame(uint8_t* pixels);

// Starts the animation file. 0, or -1 after a message on stderr.
int recordOpen(const char* path);
// Adds the frame of the environment as it is now. 0, or -1 after a message.
int recordFrame();
// Writes the ring frame and the header and closes the file. 0, or -1 after a message.
int recordClose(const char* path);

// The recording so far, for a world file's attachment: the writer's state and the bytes of the file at path.
// 0, or -1 when the file cannot be read back.
int recordSaveState(const char* path, std::string* state);
// Writes the file at path again from a state and continues the recording from there. 0, or -1 after a
// message.
int recordResume(const char* path, const std::string& state);
