// Physical keys to Windows virtual-key codes. The scancode names the key's
// place on the board, so W A S D G P keep their codes under any layout.
#pragma once

// 0 for keys the game has no code for.
int ScancodeToVirtualKey(int sdlScancode);
