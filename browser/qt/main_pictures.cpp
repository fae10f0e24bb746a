// pelorin-pictures: the picture browser on Linux. Usage: pelorin-pictures [FOLDER | ARCHIVE]
#include <QApplication>
#include <optional>

#include "browser/qt/heap_setup.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qsettings_store.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/qt_translations.h"

int main(int argc, char* argv[]) {
  pelorin::browser::qt::UseOneHeapForAllThreads();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Pelorin"));
  QApplication::setApplicationName(QStringLiteral("pictures"));
  pelorin::browser::qt::InstallQtTranslations();

  std::optional<std::filesystem::path> command_line;
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) command_line = pelorin::browser::qt::PathOf(arguments.at(1));

  pelorin::browser::qt::QSettingsStore settings;
  pelorin::browser::qt::PicturesWindow window(settings);
  window.Start(command_line);
  return QApplication::exec();
}
