#pragma once
// The glyph sheet's layout, the one place it is written down: one row of
// cells of 20 x 100 pixels, each holding one character, in the order of
// `cellCharacters`. The font (draw/BitmapFont.h) draws from it, the media
// generator paints it and the tests paint their own sheets by it. Plain
// data, without SDL.
#include <array>

namespace glyphs {

constexpr int cellWidth = 20;    // pixels; also the advance from one character to the next
constexpr int cellHeight = 100;  // pixels

// The character of each cell, from the left.
constexpr char cellCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 1234567890,.-!?";

constexpr int cellCount = int(sizeof cellCharacters) - 1;  // 68
constexpr int sheetWidth = cellCount * cellWidth;          // pixels

// Every character without a cell of its own (other punctuation, control
// characters, bytes 127-255) is drawn with the cell of "z".
constexpr int fallbackCell = 51;
static_assert(cellCharacters[fallbackCell] == 'z');

namespace detail {
constexpr std::array<unsigned char, 256> cellTable() {
    std::array<unsigned char, 256> table{};
    for (auto& cell : table) cell = fallbackCell;
    for (int cell = 0; cell < cellCount; ++cell) table[static_cast<unsigned char>(cellCharacters[cell])] = cell;
    return table;
}
constexpr std::array<unsigned char, 256> cellOfByte = cellTable();
}  // namespace detail

// The cell a character is drawn with.
constexpr int glyphIndex(char ch) { return detail::cellOfByte[static_cast<unsigned char>(ch)]; }

}  // namespace glyphs
