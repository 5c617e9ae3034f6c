#pragma once
// Code points of Material Design icons in MaterialIcons-Regular.ttf. Icons are drawn by putting the
// code point into a label's text ("\uE166" or Icons::Utf8(Icons::Undo)); labels fall back to the
// icon font for them. The font has no glyph names, so these are its published code points.
#include <string>

#include "platform/ui/Utf8.h"

namespace platform::Icons {

constexpr char32_t Add = 0xE145;
constexpr char32_t ArrowBack = 0xE5C4;
constexpr char32_t ArrowDownward = 0xE5DB;
constexpr char32_t ArrowForward = 0xE5C8;
constexpr char32_t ArrowUpward = 0xE5D8;
constexpr char32_t Brush = 0xE3AE;
constexpr char32_t Camera = 0xE3AF;
constexpr char32_t Category = 0xE574;
constexpr char32_t Check = 0xE5CA;
constexpr char32_t ChevronLeft = 0xE5CB;
constexpr char32_t ChevronRight = 0xE5CC;
constexpr char32_t Close = 0xE5CD;
constexpr char32_t ContentCopy = 0xE14D;
constexpr char32_t CreateNewFolder = 0xE2CC;
constexpr char32_t CropFree = 0xE3C2;
constexpr char32_t Delete = 0xE872;
constexpr char32_t Description = 0xE873;
constexpr char32_t DragHandle = 0xE25D;
constexpr char32_t Edit = 0xE3C9;
constexpr char32_t ExitToApp = 0xE879;
constexpr char32_t ExpandLess = 0xE5CE;
constexpr char32_t ExpandMore = 0xE5CF;
constexpr char32_t FolderOpen = 0xE2C8;
constexpr char32_t GridOn = 0xE3EC;
constexpr char32_t Help = 0xE887;
constexpr char32_t Home = 0xE88A;
constexpr char32_t Info = 0xE88E;
constexpr char32_t InsertDriveFile = 0xE24D;
constexpr char32_t Layers = 0xE53B;
constexpr char32_t Menu = 0xE5D2;
constexpr char32_t OpenWith = 0xE89F;
constexpr char32_t Palette = 0xE40A;
constexpr char32_t PanTool = 0xE925;
constexpr char32_t PhotoCamera = 0xE412;
constexpr char32_t Redo = 0xE15A;
constexpr char32_t Refresh = 0xE5D5;
constexpr char32_t Remove = 0xE15B;
constexpr char32_t RotateLeft = 0xE419;
constexpr char32_t RotateRight = 0xE41A;
constexpr char32_t Rotation3d = 0xE84D;
constexpr char32_t Save = 0xE161;
constexpr char32_t Search = 0xE8B6;
constexpr char32_t SelectAll = 0xE162;
constexpr char32_t Settings = 0xE8B8;
constexpr char32_t Share = 0xE80D;
constexpr char32_t Sort = 0xE164;
constexpr char32_t Star = 0xE838;
constexpr char32_t SwapVert = 0xE8D5;
constexpr char32_t ThumbUp = 0xE8DC;
constexpr char32_t TouchApp = 0xE913;
constexpr char32_t Undo = 0xE166;
constexpr char32_t ZoomIn = 0xE8FF;
constexpr char32_t ZoomOut = 0xE900;

// The icon as UTF-8 text for a label.
inline std::string Utf8(char32_t icon) {
    std::string s;
    AppendUtf8(icon, s);
    return s;
}

}  // namespace platform::Icons
