// Reads the 8-bit RGB PNG files the headless host writes, for comparing screens with golden files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads path into width, height and rgb (3 bytes a pixel, row-major). Returns 0, or -1 with a reason.
int readRgbPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb, std::string* why);
