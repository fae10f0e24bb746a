// The Windows entry: OLE on the GUI thread, the Win32 window layer under the run time, the
// program's whole life in ProgramMain, then end processing and the exit code of the quit request.
#include <ole2.h>
#include <windows.h>

#include "program/program.h"
#include "app/runtime.h"
#include "app/win32/win32_layer.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  OleInitialize(nullptr);
  static pelorin::win32::Win32Layer layer(instance);
  pelorin::InstallWindowLayer(layer);
  pelorin::ProgramMain();
  int exitCode = pelorin::EndProcessing(pelorin::Runtime::Current()->QuitCode());
  layer.ExitProcess(exitCode);
}
