/* The Windows counterpart of reference_switch.c: the current folder, the
 * marker's CreateFileA, ReadFile and CloseHandle, a GetFileAttributesA of
 * the wanted set's folder, which must be a folder before anything is
 * renamed, and two MoveFileA, which never replace. Built with
 * IMPORT_USER32_GDI32 it also imports USER32 and GDI32, as every program
 * with windows does: what LevelSwap.exe's argument path is measured
 * against. Without them, it shows what binding them at start-up costs by
 * itself.
 * usage: reference_switch.exe SET */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  char folder[MAX_PATH], path[MAX_PATH + 32], line[64], parked[16], wanted[16];
  DWORD got = 0;
  if (argc < 2 || !GetCurrentDirectoryA(sizeof folder, folder)) return 11;
  snprintf(path, sizeof path, "%s\\Lev\\Levset.xdt", folder);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 11;
  const BOOL read = ReadFile(file, line, sizeof line - 1, &got, NULL);
  if (!CloseHandle(file) || !read || got == 0) return 11;
  line[got] = 0;
  snprintf(parked, sizeof parked, "Lev%d", atoi(line) & 255);
  snprintf(wanted, sizeof wanted, "Lev%d", atoi(argv[1]) & 255);
  const DWORD attributes = GetFileAttributesA(wanted);
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 11;
  if (!MoveFileA("Lev", parked) || !MoveFileA(wanted, "Lev")) return 11;
#ifdef IMPORT_USER32_GDI32
  if (argc > 2) MessageBoxA(NULL, argv[2], "", GetStockObject(DEFAULT_GUI_FONT) ? MB_OK : 0);
#endif
  return 0;
}
