#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA pixels (rows top first) as a PNG file. The image data goes in stored (uncompressed)
// deflate blocks: icons are small, and the tool needs no compression library.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
