// The Linux program's entry: a Qt application whose one window the run time builds.
#include <QApplication>

#include "app/program.h"
#include "app/qt/qt_window_layer.h"
#include "app/runtime.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  pelorin::qt::QtWindowLayer layer;
  pelorin::InstallWindowLayer(layer);
  pelorin::ProgramMain();
  return pelorin::EndProcessing(pelorin::Runtime::Current()->QuitCode());
}
