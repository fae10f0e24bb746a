// The smallest Qt window we compare the program's start-up and memory against: one top-level
// widget of the same size with a title, shown and run.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("PelorinV1.0 minimal");
  window.setFixedSize(451, 410);
  window.show();
  return QApplication::exec();
}
