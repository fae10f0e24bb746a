// pelorin-pictures: the picture browser on Linux.
// Usage: pelorin-pictures [FOLDER | ARCHIVE] [--monsters TABLE] [--items TABLE] | --help |
//        --version
#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "browser/qt/heap_setup.h"
#include "browser/qt/monster_pane.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qsettings_store.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/qt_translations.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"

namespace {

// --help and --version answer on the terminal without a window (nor a display).
bool AnsweredWithoutWindow(int argc, char* argv[]) {
  // argv[0] is the program's name and is skipped.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const pelorin::browser::PicturesCommandLine asked =
      pelorin::browser::ParsePicturesCommandLine(arguments);
  // --help is answered before --version when both are asked; either way main returns 0 before any
  // QApplication exists, so no display is needed.
  if (asked.wants_help) {
    std::fputs(pelorin::browser::texts::kPicturesUsage.data(), stdout);
  } else if (asked.wants_version) {
    std::printf("pelorin-pictures %s\n", PELORIN_VERSION_TEXT);
  }
  return asked.wants_help || asked.wants_version;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnsweredWithoutWindow(argc, argv)) return 0;
  pelorin::browser::qt::UseOneHeapForAllThreads();
  QApplication application(argc, argv);
  // The organization and application names are set before the settings store is created.
  QApplication::setOrganizationName(QStringLiteral("Pelorin"));
  QApplication::setApplicationName(QStringLiteral("pictures"));
  pelorin::browser::qt::InstallQtTranslations();

  std::vector<std::string> arguments;
  // The arguments are parsed again from QApplication's list, converted to UTF-8, skipping the
  // program name.
  for (const QString& argument : QApplication::arguments().mid(1)) {
    arguments.push_back(pelorin::browser::qt::Utf8(argument));
  }
  const pelorin::browser::PicturesCommandLine command_line =
      pelorin::browser::ParsePicturesCommandLine(arguments);

  pelorin::browser::qt::QSettingsStore settings;
  pelorin::browser::qt::PicturesWindow window(settings);
  // The window starts on its folder or archive before the panes open their tables; the item view
  // is switched to only when an item table was named.
  window.Start(command_line.pictures);
  window.monsters()->Start(command_line.monster_table);
  window.items()->Start(command_line.item_table);
  if (command_line.item_table) window.ShowItems(true);
  // A problem with the command line is reported through the monster pane after the tables are
  // open.
  if (command_line.problem) window.monsters()->ShowCommandLineProblem(*command_line.problem);
  return QApplication::exec();
}
