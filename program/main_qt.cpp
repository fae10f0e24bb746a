// The Linux program's entry: a Qt application whose one window the run time builds.
#include <QApplication>
#include <QFontDatabase>
#include <cstdio>
#include <optional>
#include <string>

#include "program/program.h"
#include "app/qt/qt_text.h"
#include "app/qt/qt_window_layer.h"
#include "app/qt/start_checks.h"
#include "app/runtime.h"
#include "app/text.h"

int main(int argc, char* argv[]) {
  // The program's texts are GBK; without a converter every box would show garbage.
  if (std::string problem = pelorin::TextCodecProblem(); !problem.empty()) {
    std::fprintf(stderr, "pelorin cannot start: %s, so it cannot show or read its texts\n",
                 problem.c_str());
    return 1;
  }
  // The program reads no command line: the toolkit sees only the program's name, so options
  // such as -title or -geometry have no effect (the platform still comes from QT_QPA_PLATFORM).
  char fallbackName[] = "pelorin";
  char* toolkitArguments[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
  int toolkitArgumentCount = 1;
  std::optional<pelorin::qt::DisplayStartGuard> displayGuard(std::in_place);
  QApplication application(toolkitArgumentCount, toolkitArguments);
  displayGuard.reset();

  for (const std::string& line : pelorin::qt::MissingFontMessages([](const std::string& family) {
         return QFontDatabase::hasFamily(pelorin::qt::FromUtf8(family));
       })) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }

  pelorin::qt::QtWindowLayer layer;
  pelorin::InstallWindowLayer(layer);
  pelorin::ProgramMain();
  return pelorin::EndProcessing(pelorin::Runtime::Current()->QuitCode());
}
