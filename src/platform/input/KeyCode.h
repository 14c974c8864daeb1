// Key codes game code asks the input layer about. Letters are their lower-case ASCII codes and
// digits their ASCII codes; the rest follow the numbering game programmers know.
#pragma once

namespace vl::KeyCode {

inline constexpr int kNone = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;  // frees the cursor
inline constexpr int kSpace = 32;   // jump
inline constexpr int kMinus = '-';  // 45; also the keypad's
inline constexpr int kEquals = '='; // 61; the keypad's plus too
inline constexpr int kAlpha0 = 48;  // '0'..'9' are kAlpha0 + n
inline constexpr int kA = 'a';
inline constexpr int kB = 'b';
inline constexpr int kC = 'c';  // 99: crouch, slide
inline constexpr int kD = 'd';
inline constexpr int kE = 'e';  // 101: ability (held: ability wheel)
inline constexpr int kF = 'f';  // 102: secondary weapon
inline constexpr int kG = 'g';  // 103: fire
inline constexpr int kH = 'h';
inline constexpr int kI = 'i';
inline constexpr int kJ = 'j';
inline constexpr int kK = 'k';
inline constexpr int kL = 'l';
inline constexpr int kM = 'm';
inline constexpr int kN = 'n';
inline constexpr int kO = 'o';
inline constexpr int kP = 'p';
inline constexpr int kQ = 'q';  // 113: slow motion; commits the ability wheel on release
inline constexpr int kR = 'r';  // 114: reload
inline constexpr int kS = 's';
inline constexpr int kT = 't';  // 116: development key, time scale
inline constexpr int kU = 'u';
inline constexpr int kV = 'v';  // 118: bash
inline constexpr int kW = 'w';
inline constexpr int kX = 'x';  // 120: disarm
inline constexpr int kY = 'y';  // 121: development key, time scale
inline constexpr int kZ = 'z';  // 122: inventory screen
inline constexpr int kDelete = 127;
inline constexpr int kUpArrow = 273;
inline constexpr int kDownArrow = 274;
inline constexpr int kRightArrow = 275;
inline constexpr int kLeftArrow = 276;
inline constexpr int kPageUp = 280;
inline constexpr int kPageDown = 281;
inline constexpr int kF1 = 282;  // F1..F12 are kF1 + n
inline constexpr int kRightShift = 303;
inline constexpr int kLeftShift = 304;
inline constexpr int kRightControl = 305;
inline constexpr int kLeftControl = 306;
inline constexpr int kRightAlt = 307;
inline constexpr int kLeftAlt = 308;
inline constexpr int kMouse0 = 323;  // primary pointer button
inline constexpr int kMouse1 = 324;  // melee
inline constexpr int kMouse2 = 325;
inline constexpr int kMaxCode = 511;  // codes are 0..kMaxCode

}  // namespace vl::KeyCode
