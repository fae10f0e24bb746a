// The fair yardstick for the program's start-up and memory: a minimal Qt window of the program's
// client size that draws what costs the program most to start, its two Chinese faces: one
// Chinese label in the 12-pixel stand-in for 宋体 (drawn crisp, as the program draws it) and one
// button in the stand-in for 楷体.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("PelorinV1.0 minimal");
  window.setFixedSize(445, 385);

  QFont song;
  song.setFamilies({"AR PL UMing CN"});
  song.setPixelSize(12);
  song.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferBitmap));
  QLabel label(QString::fromUtf8("文件名MON."), &window);
  label.setFont(song);
  label.setGeometry(25, 49, 53, 24);

  QFont kai;
  kai.setFamilies({"AR PL UKai CN"});
  kai.setPixelSize(29);
  kai.setBold(true);
  QPushButton button(QString::fromUtf8("计 算"), &window);
  button.setFont(kai);
  button.setGeometry(98, 146, 240, 48);

  window.show();
  return QApplication::exec();
}
